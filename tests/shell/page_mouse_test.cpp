// The main window's side of the mouse on the page: the pop-up menus a right click asks for, the
// links a double click follows and the hint of a hovered page link, the property dialogs, and the
// snap switches of the status bar with their keys in the settings file.
#include "editor/page.h"
#include "editor/rulerguide.h"
#include "objects/dimension.h"
#include "objects/shapes.h"
#include "objects/text.h"
#include "shell/inifile.h"
#include "shell/mainwindow.h"
#include "shell/pagepopups.h"
#include "shell/pagetabs.h"
#include "shell/pageview.h"
#include "shell_support.h"
#include "support/object_builders.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QInputDialog>
#include <QMenu>
#include <QMouseEvent>
#include <QToolButton>

#include <cmath>

namespace korvo::test {
namespace {

// Each case gives a kind, a point count and the node under the mouse. In this table removing a
// node needs more than two polyline points or more than three polygon points. The split item shows
// only for polylines. It is enabled only for an inner node: with three points node 1 counts, while
// node 0, node 2 (the last) and -1 do not.
TEST(NodePopup, RemovingAndSplittingNeedEnoughPointsAndAnInnerNode) {
    struct Case {
        std::uint8_t kind;
        int points;
        int node;
        TNodePopupState expected;
    };
    const Case cases[] = {
        {tcPolyline, 2, 0, {false, true, false}}, // two points: nothing to take away or split
        {tcPolyline, 3, 1, {true, true, true}},   {tcPolyline, 3, 0, {true, true, false}}, // the first node
        {tcPolyline, 3, 2, {true, true, false}},                                           // the last node
        {tcPolyline, 5, -1, {true, true, false}},                                          // no node known
        {tcPolygon, 3, 1, {false, false, false}}, {tcPolygon, 4, 1, {true, false, false}},
    };
    for (const Case& c : cases) {
        const TNodePopupState state = NodePopupState(c.kind, c.points, c.node);
        EXPECT_EQ(state.DeleteNodeEnabled, c.expected.DeleteNodeEnabled) << int(c.kind) << ' ' << c.points;
        EXPECT_EQ(state.SplitLineVisible, c.expected.SplitLineVisible) << int(c.kind) << ' ' << c.points;
        EXPECT_EQ(state.SplitLineEnabled, c.expected.SplitLineEnabled)
            << int(c.kind) << ' ' << c.points << ' ' << c.node;
    }
    // Checked case by case: with the first argument false, Properties is allowed for a count of 1
    // but not for 0 or 2. With the first argument true, a count of 3 is still allowed.
    EXPECT_FALSE(PopupPropertiesAllowed(false, 0));
    EXPECT_FALSE(PopupPropertiesAllowed(false, 2));
    EXPECT_TRUE(PopupPropertiesAllowed(false, 1));
    EXPECT_TRUE(PopupPropertiesAllowed(true, 3));
}

// Start swaps the window's ShowPopupMenu hook, so a pop-up never runs its own event loop and
// blocks the test. Each recorded pair holds the menu and the global point, and tests compare the
// menu pointer against w.Menu for the place they expect.
class PageMouse : public MainWindowTest {
protected:
    // Pop-up menus are recorded instead of shown.
    TMainWindow& Start() {
        TMainWindow& w = StartWindow(1);
        w.ShowPopupMenu = [this](QMenu& menu, QPoint at) { popups_.emplace_back(&menu, at); };
        return w;
    }
    // AddObject hands back the page's element as its base type. The cast is sound only because the
    // object just moved in was made as a TElemText, and the page holds it from then on.
    static TElemText& AddText(TEditor& page, const QString& text, TPointF at) {
        auto made = std::make_unique<TElemText>();
        made->SetText(text);
        made->SetPosition(at);
        return static_cast<TElemText&>(page.AddObject(std::move(made)));
    }

    // Recorded pop-ups in the order they were asked for; each test indexes this list by the count
    // of pop-ups so far.
    std::vector<std::pair<QMenu*, QPoint>> popups_;
};

TEST_F(PageMouse, ARightClickOpensTheMenuThePageAsksForAtTheMouse) {
    TMainWindow& w = Start();
    TEditor& page = Page();
    ASSERT_TRUE(page.OnPopup);
    // The device point is in viewport coordinates. The expected global point maps the same (150,
    // 120) through the page view's viewport, which is the conversion the window must make.
    const TPoint device{150, 120};
    const QPoint global = w.PageView()->viewport()->mapToGlobal(QPoint(150, 120));

    page.OnPopup(PagePopup::Page, device);
    ASSERT_EQ(popups_.size(), 1u);
    EXPECT_EQ(popups_[0].first, w.Menu(CommandPlace::PagePopup));
    EXPECT_EQ(popups_[0].second, global);
    // Nothing is selected on the page yet, so the menu's Properties item is expected to be
    // disabled.
    EXPECT_FALSE(w.PopupAction(CommandId::Properties)->isEnabled());

    // The node pop-up over a selected polygon offers no split; over a polyline it does.
    auto polygon = std::make_unique<TElemPolygon>();
    // A four-point polygon: the NodePopup table above shows that a polygon never offers a split,
    // whatever the point count.
    for (const TPointF p : {TPointF{0, 0}, TPointF{100, 0}, TPointF{100, 100}, TPointF{0, 100}}) {
        polygon->AddPoint(p);
    }
    TElement& shape = page.AddObject(std::move(polygon));
    page.SelectObject(shape, true);
    page.OnPopup(PagePopup::Node, device);
    ASSERT_EQ(popups_.size(), 2u);
    EXPECT_EQ(popups_[1].first, w.Menu(CommandPlace::NodePopup));
    EXPECT_EQ(popups_[1].second, global);
    EXPECT_FALSE(w.PopupAction(CommandId::SplitLine)->isVisible());

    // The polygon is deselected first, so that only the three-point polyline is selected when the
    // node pop-up is asked for again.
    page.SelectObject(shape, false);
    TElement& line = page.AddObject(Polyline({{0, 0}, {50, 50}, {100, 0}}));
    page.SelectObject(line, true);
    page.OnPopup(PagePopup::Node, device);
    ASSERT_EQ(popups_.size(), 3u);
    EXPECT_TRUE(w.PopupAction(CommandId::SplitLine)->isVisible());
}

TEST_F(PageMouse, ADoubleClickedLinkIsFollowedByItsKind) {
    TMainWindow& w = Start();
    TEditor& first = Page();
    TElemText& source = AddText(first, "to the motor", {100, 100});
    source.LinkTarget = "MOTOR";
    TElemText& web = AddText(first, "maker", {100, 300});
    web.ExternalLink = "https://example.org/motor";
    TEditor& second = w.AddPage("Two");
    TElemText& target = AddText(second, "MOTOR", {500, 500});
    target.IsLinkTarget = true;
    // The first tab is made current before any link is followed, so that each jump below can be
    // seen as a page change.
    w.findChild<TPageTabs*>("PageTabs")->setCurrentIndex(0);
    ASSERT_EQ(w.CurrentPage(), &first);

    // Kind 2, a text with a link name: its target is selected on the target's page.
    first.HoverLink = &source;
    first.HoverLinkKind = 2;
    ASSERT_TRUE(first.OnFollowLink);
    first.OnFollowLink();
    EXPECT_EQ(w.CurrentPage(), &second);
    EXPECT_TRUE(target.Selected);

    // Kind 1, a jump target: the text that jumps to it is found.
    second.HoverLink = &target;
    second.HoverLinkKind = 1;
    second.OnFollowLink();
    EXPECT_EQ(w.CurrentPage(), &first);
    EXPECT_TRUE(source.Selected);

    // Kind 3, an external link: opened only after Yes.
    std::vector<QUrl> opened;
    w.OpenUrl = [&](const QUrl& url) {
        opened.push_back(url);
        return true;
    };
    // The lambda captures the reply by reference, so changing answer between the two follows
    // switches No to Yes without setting a new hook.
    QMessageBox::StandardButton answer = QMessageBox::No;
    w.QuestionSink = [&](const QString&, const QString&, QMessageBox::StandardButtons) { return answer; };
    first.HoverLink = &web;
    first.HoverLinkKind = 3;
    first.OnFollowLink();
    EXPECT_TRUE(opened.empty());
    answer = QMessageBox::Yes;
    first.OnFollowLink();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], QUrl("https://example.org/motor"));

    // A remembered text that is no longer on the page is not followed.
    auto gone = std::make_unique<TElemText>();
    gone->LinkTarget = "MOTOR";
    first.HoverLink = gone.get();
    first.HoverLinkKind = 2;
    first.OnFollowLink();
    EXPECT_EQ(w.CurrentPage(), &first);
    EXPECT_TRUE(messages_.empty());
}

TEST_F(PageMouse, TheHintOfAHoveredJumpTargetNamesTheTextThatJumpsThere) {
    TMainWindow& w = Start();
    TEditor& first = Page();
    TElemText& target = AddText(first, "MOTOR", {100, 100});
    target.IsLinkTarget = true;
    TElemText& lonely = AddText(first, "PUMP", {100, 300});
    lonely.IsLinkTarget = true;
    TEditor& second = w.AddPage("Two");
    TElemText& source = AddText(second, "motor, see page 1", {500, 500});
    source.LinkTarget = "MOTOR";
    w.findChild<TPageTabs*>("PageTabs")->setCurrentIndex(0);

    // MOTOR is named by a text on the second page, so the hint of the first-page target is that
    // text's caption, found across pages.
    first.HoverLink = &target;
    first.HoverLinkKind = 1;
    ASSERT_TRUE(first.OnLinkHover);
    first.OnLinkHover();
    EXPECT_EQ(first.HoverLinkHint, "motor, see page 1");
    // No text anywhere has PUMP as its link name, so the hint falls back to the fixed wording.
    first.HoverLink = &lonely;
    first.OnLinkHover();
    EXPECT_EQ(first.HoverLinkHint, "Not linked");
    EXPECT_EQ(w.CurrentPage(), &first); // a hover never switches pages
}

TEST_F(PageMouse, ThePropertiesOfAnObjectGoToTheDialogOfItsKind) {
    TMainWindow& w = Start();
    TEditor& page = Page();
    ASSERT_TRUE(page.OnProperties);
    std::vector<std::string> shown;
    int answer = QDialog::Rejected;
    // The hook stands in for the modal exec. It records each dialog's class name and returns the
    // current answer, so every kind can be driven without a window appearing.
    w.ExecDialog = [&](QDialog& dialog) {
        shown.emplace_back(dialog.metaObject()->className());
        return answer;
    };

    auto block = std::make_unique<TElemTextBlock>();
    block->SetLines({QStringLiteral("a")});
    block->SetFrameRect({0, 0, 100, 50});
    auto dimension = std::make_unique<TElemDimension>();
    dimension->A = {0, 0};
    dimension->B = {100, 0};
    struct Case {
        TElement* object;
        const char* dialog; // null: no dialog for this kind yet
    };
    const Case cases[] = {
        {&page.AddObject(Line({0, 0}, {100, 0})), "korvo::LineDialog"},
        {&page.AddObject(Curve(10)), "korvo::LineDialog"},
        {&page.AddObject(Rect(0, 0, 100, 100)), "korvo::ShapeDialog"},
        {&page.AddObject(Dot({5, 5})), "korvo::ShapeDialog"},
        {&AddText(page, QStringLiteral("T"), {0, 0}), "korvo::TextDialog"},
        {&page.AddObject(std::move(block)), "korvo::TextBlockDialog"},
        {&page.AddObject(std::move(dimension)), "korvo::DimensionDialog"},
        {&page.AddObject(Contact({0, 0}, QStringLiteral("1"))), "korvo::ContactDialog"},
    };
    // For each object the list is cleared first, so exactly one dialog, of that object's kind, is
    // expected per call.
    for (const Case& c : cases) {
        shown.clear();
        page.OnProperties(c.object);
        EXPECT_EQ(shown,
                  c.dialog != nullptr ? std::vector<std::string>{c.dialog} : std::vector<std::string>{})
            << int(c.object->TypeCode);
    }
    // Each dialog in the loop returned Rejected, so no object change may reach the page's undo
    // list.
    EXPECT_FALSE(page.CanUndo()); // every dialog was cancelled
    answer = QDialog::Accepted;
    // cases[2] is the rectangle; accepting its ShapeDialog must leave exactly one undo entry, not
    // one per changed property.
    page.OnProperties(cases[2].object);
    EXPECT_EQ(page.UndoList.size(), 1u); // OK is one step of the page

    // Set, the window's hook takes the place of the dialogs.
    std::vector<TElement*> asked;
    // With ObjectProperties set, the window calls it instead of any dialog. A null object reaches
    // neither the hook nor a dialog, so only the line is recorded.
    w.ObjectProperties = [&](TElement& object) { asked.push_back(&object); };
    page.OnProperties(cases[0].object);
    page.OnProperties(nullptr);
    EXPECT_EQ(asked, std::vector<TElement*>{cases[0].object});
}

TEST_F(PageMouse, FixAndUnfixDimensionFollowWhatTheSelectionHolds) {
    TMainWindow& w = Start();
    TEditor& page = Page();
    auto measuring = std::make_unique<TElemDimension>();
    measuring->A = {0, 0};
    measuring->B = {254, 0};
    TElement& dimension = page.AddObject(std::move(measuring));
    page.SelectObject(dimension, true);
    // The pop-up is asked for each time, because the enabled state of the Fix and Unfix items is
    // worked out from the selection when the menu is prepared.
    page.OnPopup(PagePopup::Page, {10, 10});
    EXPECT_TRUE(w.PopupAction(CommandId::FixDimension)->isEnabled());
    EXPECT_FALSE(w.PopupAction(CommandId::UnfixDimension)->isEnabled());
    w.PopupAction(CommandId::FixDimension)->trigger();
    // Fixing clears AutoValue and unfixing sets it again. Each is its own undo step, which gives
    // the count of 2 below.
    EXPECT_FALSE(static_cast<TElemDimension&>(dimension).AutoValue);
    page.OnPopup(PagePopup::Page, {10, 10});
    EXPECT_FALSE(w.PopupAction(CommandId::FixDimension)->isEnabled());
    EXPECT_TRUE(w.PopupAction(CommandId::UnfixDimension)->isEnabled());
    w.PopupAction(CommandId::UnfixDimension)->trigger();
    EXPECT_TRUE(static_cast<TElemDimension&>(dimension).AutoValue);
    EXPECT_EQ(page.UndoList.size(), 2u);
}

TEST_F(PageMouse, SnapSwitchesAreTheWindowsAndEveryPageFollowsThem) {
    TMainWindow& w = Start();
    TEditor& second = w.AddPage("Two");
    // Both pages hold a pointer to the window's single SnapSettings, so one switch reaches every
    // page with nothing to copy.
    EXPECT_EQ(Page().Snap, &w.Snap());
    EXPECT_EQ(second.Snap, &w.Snap());
    ASSERT_EQ(w.Snap(), DefaultSnapSettings());

    // A member pointer names the field each command drives, so one loop checks all three switches
    // against the same SnapSettings.
    struct Toggle {
        CommandId command;
        bool SnapSettings::*field;
    };
    for (const Toggle t : {Toggle{CommandId::SnapToGrid, &SnapSettings::GridSnap},
                           Toggle{CommandId::RubberBand, &SnapSettings::RubberBand},
                           Toggle{CommandId::SnapToConnections, &SnapSettings::ConnectionSnap}}) {
        QAction* button = w.Action(t.command);
        ASSERT_TRUE(button->isEnabled());
        // All three start on, as the defaults have them. The icon's cache key is kept so the loop
        // can see that the button's image changes when it is switched off.
        const qint64 onImage = button->icon().cacheKey();
        button->trigger();
        EXPECT_FALSE(w.Snap().*t.field);
        EXPECT_FALSE(button->isChecked());
        EXPECT_NE(button->icon().cacheKey(), onImage);
        button->trigger();
        EXPECT_TRUE(w.Snap().*t.field);
        EXPECT_TRUE(button->isChecked());
    }
}

TEST_F(PageMouse, AngleSnapButtonsDropDownTheAngleMenuForTheirOwnValue) {
    TMainWindow& w = Start();
    // One menu serves both buttons. On aboutToShow it checks the item that matches the value of
    // whichever button opened it.
    QMenu* menu = w.Menu(CommandPlace::AngleSnapPopup);
    EXPECT_EQ(w.Action(CommandId::AngleSnap)->iconText(), "45°");
    EXPECT_EQ(w.Action(CommandId::RotationSnap)->iconText(), "15°");

    w.Action(CommandId::AngleSnap)->trigger();
    ASSERT_EQ(popups_.size(), 1u);
    EXPECT_EQ(popups_[0].first, menu);
    emit menu->aboutToShow();
    EXPECT_TRUE(w.Action(CommandId::AngleSnap45)->isChecked());
    EXPECT_FALSE(w.Action(CommandId::AngleSnap15)->isChecked());
    w.Action(CommandId::AngleSnap10)->trigger();
    // Values are kept in tenths of a degree: 10° is stored as 100 and 15° as 150. Picking an item
    // changes only the button that opened the menu.
    EXPECT_EQ(w.Snap().AngleSnap, 100);
    EXPECT_EQ(w.Snap().RotationAngleSnap, 150);
    EXPECT_EQ(w.Action(CommandId::AngleSnap)->iconText(), "10°");

    // The rotation button: "Off", then a value of its own through the dialog, in degrees.
    w.Action(CommandId::RotationSnap)->trigger();
    emit menu->aboutToShow();
    EXPECT_TRUE(w.Action(CommandId::AngleSnap15)->isChecked());
    w.Action(CommandId::AngleSnapOff)->trigger();
    // The value 0 means off, and the button caption reads Off instead of 0°.
    EXPECT_EQ(w.Snap().RotationAngleSnap, 0);
    EXPECT_EQ(w.Action(CommandId::RotationSnap)->iconText(), "Off");
    EXPECT_EQ(w.Snap().AngleSnap, 100);

    QString title;
    double shown = -1;
    // The dialog must be a QInputDialog for this cast. The hook records its title and starting
    // value, then answers 12.5, which is stored as 125.
    w.ExecDialog = [&](QDialog& dialog) {
        auto& input = static_cast<QInputDialog&>(dialog);
        title = input.windowTitle();
        shown = input.doubleValue();
        input.setDoubleValue(12.5);
        return int(QDialog::Accepted);
    };
    w.Action(CommandId::RotationSnap)->trigger();
    w.Action(CommandId::AngleSnapOther)->trigger();
    EXPECT_EQ(title, "Rotational angle snap ... °");
    // The dialog starts from the current value, and rotation snap was just turned off, hence 0.
    EXPECT_DOUBLE_EQ(shown, 0);
    EXPECT_EQ(w.Snap().RotationAngleSnap, 125);
    EXPECT_EQ(w.Action(CommandId::RotationSnap)->iconText(), QLocale().toString(12.5) + "°");
    emit menu->aboutToShow();
    EXPECT_TRUE(w.Action(CommandId::AngleSnapOther)->isChecked()); // no item has 12.5°
    // A cancelled dialog changes nothing.
    w.ExecDialog = [](QDialog&) { return int(QDialog::Rejected); };
    w.Action(CommandId::AngleSnap)->trigger();
    w.Action(CommandId::AngleSnapOther)->trigger();
    EXPECT_EQ(w.Snap().AngleSnap, 100);
}

TEST_F(PageMouse, SnapSwitchesAreReadFromAndWrittenToTheSettingsFile) {
    const QString path = TMainWindow::SettingsFilePath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The keys are written in a different case from the ones read back below, so reading must
        // ignore case. AngleSnap 300 is shown as 30°, and a negative rotation value as Off.
        f.write("[General]\r\nAutospeichern=0\r\nrasterfang=0\r\nWinkelFang=300\r\nDrehWinkelFang=-5\r\n");
    }
    TMainWindow& w = Start();
    SnapSettings expected = DefaultSnapSettings();
    expected.GridSnap = false;
    expected.AngleSnap = 300;
    expected.RotationAngleSnap = -5;
    EXPECT_EQ(w.Snap(), expected);
    EXPECT_FALSE(w.Action(CommandId::SnapToGrid)->isChecked());
    EXPECT_EQ(w.Action(CommandId::AngleSnap)->iconText(), "30°");
    EXPECT_EQ(w.Action(CommandId::RotationSnap)->iconText(), "Off");

    w.Action(CommandId::RubberBand)->trigger();
    // CloseQuery returning true lets the close go ahead, and closing is when the snap switches are
    // written back to the file.
    w.CloseQuery = [] { return true; };
    w.close();
    const TIniReader ini = TIniReader::FromFile(path);
    // The key the window does not own keeps its value. RubberBand, switched off before the close,
    // is now saved off, and AnschlussFang keeps its default of on.
    EXPECT_EQ(ini.ReadInteger("General", "Autospeichern", -1), 0); // other keys stay
    EXPECT_FALSE(ini.ReadBool("General", "RasterFang", true));
    EXPECT_FALSE(ini.ReadBool("General", "Gummiband", true));
    EXPECT_TRUE(ini.ReadBool("General", "AnschlussFang", false));
    EXPECT_EQ(ini.ReadInteger("General", "WinkelFang", 0), 300);
    EXPECT_EQ(ini.ReadInteger("General", "DrehWinkelFang", 0), -5);
    // The settings file is removed so that later tests start from the default switches.
    QFile::remove(path);
}

TEST_F(PageMouse, AGuideLineIsDraggedFromARulerOntoThePage) {
    TMainWindow& w = Start();
    TEditor& page = Page();
    QWidget* viewport = w.PageView()->viewport();
    // The rulers keep the mouse while the button is held: every event goes to the ruler pressed.
    const auto drag = [&](const char* rulerName, std::initializer_list<QPoint> viewportPoints,
                          QPoint releaseGlobal) {
        auto* ruler = w.findChild<QWidget*>(QString::fromLatin1(rulerName));
        ASSERT_NE(ruler, nullptr);
        const auto send = [ruler](QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons,
                                  QPoint global) {
            QMouseEvent event(type, QPointF(ruler->mapFromGlobal(global)), QPointF(global), button, buttons,
                              Qt::NoModifier);
            QCoreApplication::sendEvent(ruler, &event);
        };
        // The press lands inside the ruler. Every move and the release go to that same ruler with
        // global points, so the ruler has to map them onto the viewport itself.
        send(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, ruler->mapToGlobal(QPoint(60, 10)));
        for (const QPoint p : viewportPoints) {
            send(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, viewport->mapToGlobal(p));
        }
        send(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, releaseGlobal);
    };

    // From the horizontal ruler a horizontal line, dropped where the mouse let go, on the grid.
    drag("HorizontalRuler", {{100, 40}, {100, 133}}, viewport->mapToGlobal(QPoint(100, 133)));
    ASSERT_EQ(page.HorizontalGuides.size(), 1u);
    EXPECT_TRUE(page.VerticalGuides.empty());
    // The dropped position is rounded to the grid: with a grid of 10, for example, a page y of 47
    // becomes 50.
    const float y = page.DeviceToPage({100, 133}).Y;
    EXPECT_EQ(page.HorizontalGuides[0]->Position, std::nearbyint(y / page.Grid) * page.Grid);
    EXPECT_TRUE(page.CanUndo());
    EXPECT_TRUE(w.Document.IsDirty());

    // A drag from the vertical ruler that goes back to it before the button comes up leaves nothing.
    auto* vertical = w.findChild<QWidget*>("VerticalRuler");
    const std::size_t steps = page.UndoList.size();
    // The release point is over the vertical ruler itself, so the drag is dropped without a guide
    // and without an undo step, as the unchanged count shows.
    drag("VerticalRuler", {{200, 100}, {250, 100}}, vertical->mapToGlobal(QPoint(10, 100)));
    EXPECT_TRUE(page.VerticalGuides.empty());
    EXPECT_EQ(page.UndoList.size(), steps);

    // While guide lines are fixed the drop only says so.
    DisplaySettings fixed;
    fixed.GuidesFixed = true;
    page.Display = &fixed;
    drag("VerticalRuler", {{200, 100}}, viewport->mapToGlobal(QPoint(200, 100)));
    EXPECT_TRUE(page.VerticalGuides.empty());
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0].second, GuidesLockedMessage().replace(u'\r', u'\n'));
    // fixed is a local, so the page's pointer is set back before it goes out of scope.
    page.Display = &DefaultDisplaySettings();
}

TEST(IniValues, KeysAreSetInTheirSectionAndEverythingElseStays) {
    struct Case {
        const char* before;
        std::vector<std::pair<QString, QString>> entries;
        const char* after;
    };
    const Case cases[] = {
        // A key found ignoring case keeps its spelling and takes the value; a new key ends the
        // section.
        {"[General]\r\nLineale=1\r\nrasterfang=1\r\n[MRU]\r\nMRU0=/a\r\n",
         {{"RasterFang", "0"}, {"WinkelFang", "450"}},
         "[General]\r\nLineale=1\r\nrasterfang=0\r\nWinkelFang=450\r\n[MRU]\r\nMRU0=/a\r\n"},
        // A missing section is added at the end.
        {"[MRU]\nMRU0=/a\n", {{"Gummiband", "1"}}, "[MRU]\r\nMRU0=/a\r\n[General]\r\nGummiband=1\r\n"},
        // The section last in the file; a key of another section with the same name stays.
        {"[BIBO]\r\nRasterFang=7\r\n[general]\r\nx=y\r\n",
         {{"RasterFang", "1"}},
         "[BIBO]\r\nRasterFang=7\r\n[general]\r\nx=y\r\nRasterFang=1\r\n"},
    };
    // The output is compared byte for byte. In these cases the section name is matched ignoring
    // case, and every line comes out ending in CRLF even when the input used bare newlines.
    for (const Case& c : cases) {
        EXPECT_EQ(SetIniValues(c.before, "General", c.entries), QByteArray(c.after)) << c.before;
    }
}

} // namespace
} // namespace korvo::test
