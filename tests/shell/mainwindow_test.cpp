// The main window: start-up, layout and texts in the three languages, command routing and
// enabling, page notifications, keys, help and shutdown.
#include "dialogs/pagepropertiesdialog.h"
#include "document/document.h"
#include "editor/pagestream.h"
#include "objects/binarystream.h"
#include "objects/shapes.h"
#include "objects/text.h"
#include "shell/commands.h"
#include "shell/folders.h"
#include "shell/pagetabs.h"
#include "shell/pageview.h"
#include "shell/texts.h"
#include "shell_support.h"
#include "support/fake_element.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLibraryInfo>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QWindow>

namespace korvo::test {
namespace {

// The colour the screenshot test counts. It must fill more than a quarter of the drawing area and
// must not appear anywhere in the top 20 pixel rows of the window.
constexpr QRgb kSheetColour = qRgb(255, 254, 242); // $00F2FEFF

// Adds a fake element with the given type code, spanning 50 units across from x and lying between
// 100 and 150 vertically. Boxes placed at 100, 300, 500 and 700 therefore sit side by side without
// touching. It returns the reference that AddObject hands back, so the caller can select the box
// later.
TElement& AddBox(TEditor& page, std::uint8_t code, float x) {
    return page.AddObject(std::make_unique<FakeElement>(code, TPointF{x, 100}, TPointF{x + 50, 150}));
}

// Replaces the selection with exactly the objects given; an empty list only deselects. The
// state-change call at the end is what the tests rely on to have the window re-read the page
// before the next Enabled check.
void Select(TEditor& page, std::initializer_list<TElement*> objects) {
    page.DeselectAll();
    for (TElement* e : objects) {
        page.SelectObject(*e, true);
    }
    page.ShowSelectionFrame();
    page.OnStateChanged();
}

// Whether the item of a command is enabled: its menu or tool-bar item, or its pop-up item.
bool Enabled(TMainWindow& w, CommandId id, bool popup = false) {
    // The pop-up item is a separate action from the menu or tool-bar item, so it is looked up
    // separately. A missing item fails the check with the command's index and counts as disabled.
    QAction* a = popup ? w.PopupAction(id) : w.Action(id);
    EXPECT_NE(a, nullptr) << Index(id);
    return a != nullptr && a->isEnabled();
}

// Compares only red, green and blue. The alpha byte is masked off on both sides with 0xFFFFFF, so
// a grab that carries an alpha channel still matches the colour.
int CountPixels(const QImage& image, QRgb colour) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            count += (image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF);
        }
    }
    return count;
}

using MainWindow = MainWindowTest;

// --- Start-up and layout ------------------------------------------------------------------------

TEST_F(MainWindow, StartsWithOneNamedPageCaptionFoldersAndEditMode) {
    // One case per language: its index, the name the first page gets, and the tail the template
    // folder path must end with. Only the German case has its own template folder name.
    struct Case {
        int language;
        const char* pageName;
        const char* templates;
    };
    // Each case starts a fresh window and resets it at the end, so the next StartWindow builds a
    // window from nothing.
    for (const Case c : {Case{0, "Neues Blatt", "/Vorlagen/"}, Case{1, "New page", "/Templates/"},
                         Case{2, "Nouvelle page", "/Templates/"}}) {
        TMainWindow& w = StartWindow(c.language);
        EXPECT_EQ(State().LanguageIndex, c.language);
        EXPECT_EQ(State().FileVersion, 70);
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Korvo 7.0"));
        ASSERT_EQ(w.Pages.size(), 1u);
        EXPECT_EQ(Page().PageName, QString::fromUtf8(c.pageName));
        auto* tabs = w.findChild<TPageTabs*>("PageTabs");
        ASSERT_NE(tabs, nullptr);
        // The tab shows the page name followed by one space.
        EXPECT_EQ(tabs->tabText(0), QString::fromUtf8(c.pageName) + " ");
        EXPECT_TRUE(tabs->isVisible());
        EXPECT_GT(tabs->height(), 10);
        EXPECT_TRUE(QDir(w.Folders().DataFolder).exists());
        EXPECT_TRUE(w.Folders().TemplateFolder.endsWith(QString::fromLatin1(c.templates)));
        EXPECT_TRUE(w.Folders().LibraryFolder.endsWith("/BIBO/"));
        EXPECT_TRUE(QDir(w.Folders().LibraryFolder).exists());
        EXPECT_EQ(Page().Mode(), PageMode::Edit);
        EXPECT_TRUE(w.Action(CommandId::EditMode)->isChecked());
        // The two status labels carry the hints of drawing mode 0, the edit mode checked just
        // above, in the window's language.
        EXPECT_EQ(w.findChild<QLabel*>("ModeHintLabel")->text(), ModeHints(0, c.language).Description);
        EXPECT_EQ(w.findChild<QLabel*>("ModeKeysLabel")->text(), ModeHints(0, c.language).Keys);
        EXPECT_TRUE(messages_.empty());
        window_.reset();
    }
}

TEST_F(MainWindow, SplashCoversTheFirst900Milliseconds) {
    // The window is built here rather than through StartWindow, with an empty argument list, so it
    // starts with its one new page and its own splash timing.
    TMainWindow::TStartOptions options;
    options.LanguageIndex = 1;
    options.Arguments = QStringList{};
    TMainWindow w(options);
    EXPECT_TRUE(w.isMaximized() || w.windowState().testFlag(Qt::WindowMaximized));
    EXPECT_TRUE(w.SplashVisible());
    w.show();
    ASSERT_TRUE(WaitFor([&] { return w.windowHandle() && w.windowHandle()->isExposed(); }));
    TEditor& page = *w.CurrentPage();
    EXPECT_TRUE(page.NoPaint); // hidden behind the splash
    const float zoomBefore = page.Zoom;
    // Half a second in is still inside the 900 ms the splash covers, so the splash must not have
    // ended yet.
    Pause(500);
    EXPECT_FALSE(w.SplashEnded());
    // Then the splash ends within three seconds, after which painting resumes and the page is
    // zoomed.
    ASSERT_TRUE(WaitFor([&] { return w.SplashEnded(); }, 3000));
    EXPECT_FALSE(w.SplashVisible());
    EXPECT_FALSE(page.NoPaint);
    EXPECT_NE(page.Zoom, zoomBefore); // zoomed to fit the drawing area
}

TEST_F(MainWindow, ComponentEditorHasNoTabsSplashOrCaption) {
    // No language is passed in the options, so the one in the run's state is set before the editor
    // is built.
    State().LanguageIndex = 2;
    TMainWindow::TStartOptions options;
    options.ComponentEditor = true;
    options.Arguments = QStringList{};
    TMainWindow editor(options);
    EXPECT_FALSE(editor.SplashVisible());
    EXPECT_EQ(editor.Language(), 2); // the language of the run
    editor.show();
    ASSERT_TRUE(WaitFor([&] { return editor.windowHandle() && editor.windowHandle()->isExposed(); }));
    // Without a splash, the splash counts as ended as soon as the window is shown.
    EXPECT_TRUE(editor.SplashEnded());
    EXPECT_FALSE(editor.findChild<TPageTabs*>("PageTabs")->isVisible());
    ASSERT_NE(editor.CurrentPage(), nullptr);
    EXPECT_FALSE(editor.CurrentPage()->NoPaint);
    // The title does not carry the program's caption and version.
    EXPECT_FALSE(editor.windowTitle().startsWith("Korvo 7.0"));
}

TEST_F(MainWindow, LayoutHoldsEveryCommandAndEveryTextOfTheLanguage) {
    for (int language = 0; language < 3; ++language) {
        TMainWindow& w = StartWindow(language);
        // Every item of a command carries the captions and hint of its language.
        for (const TCommand& command : Commands()) {
            QAction* action = w.Action(command.Id);
            if (action == nullptr) {
                // Only the library panel's buttons are not built yet.
                EXPECT_EQ(command.WaitsFor, Pending::Library) << Index(command.Id);
                continue;
            }
            const QString caption = command.Caption.In(language);
            const QString hint = command.Hint.In(language);
            // A command with an empty caption shows its hint as its text instead.
            EXPECT_EQ(action->text(), caption.isEmpty() ? hint : caption) << Index(command.Id);
            if (!hint.isEmpty()) {
                EXPECT_EQ(action->toolTip(), hint) << Index(command.Id);
            }
            // A pop-up text is checked only for commands that have a non-empty English pop-up
            // caption.
            if (!command.PopupCaption.en.empty()) {
                EXPECT_EQ(w.PopupAction(command.Id)->text(), command.PopupCaption.In(language));
            }
            // A command with no shortcut must leave the item's shortcut empty, so no stray key is
            // bound to it.
            EXPECT_EQ(action->shortcut(),
                      command.HasShortcut() ? QKeySequence(command.Shortcut) : QKeySequence());
        }
        for (const TPlace& place : Places()) {
            // Button bars have no menu at all. Pop-up menus must exist, but they have no title to
            // compare.
            if (place.Kind != PlaceKind::ButtonBar) {
                ASSERT_NE(w.Menu(place.Id), nullptr) << place.Name;
                if (place.Kind != PlaceKind::PopupMenu) {
                    EXPECT_EQ(w.Menu(place.Id)->title(), place.Caption.In(language)) << place.Name;
                }
            }
        }
        for (const char* name : {"CommandToolBar", "DrawingModeToolBar", "PageTabs", "HorizontalRuler",
                                 "VerticalRuler", "RulerCorner", "LibraryPanel", "StatusBar", "CursorXLabel",
                                 "CursorYLabel", "DeltaXLabel", "DeltaYLabel", "ZoomLabel", "DesignatorLabel",
                                 "ValueLabel", "ModeHintLabel", "ModeKeysLabel"}) {
            EXPECT_NE(w.findChild<QWidget*>(name), nullptr) << name;
        }
        // Both rulers are 22 pixels thick in every language.
        EXPECT_EQ(w.findChild<QWidget*>("HorizontalRuler")->height(), 22);
        EXPECT_EQ(w.findChild<QWidget*>("VerticalRuler")->width(), 22);
        EXPECT_EQ(w.findChild<QToolBar*>("DrawingModeToolBar")->actions().size(), 14);
        window_.reset();
    }
}

TEST_F(MainWindow, ScreenshotInEachLanguageShowsMenusAndTheSheet) {
    // The first three menu titles for each language, where & marks the mnemonic letter. The arrays
    // are indexed by language: 0 German, 1 English, 2 French.
    const char* file[] = {"&Datei", "&File", "&Fichier"};
    const char* edit[] = {"&Bearbeiten", "&Edit", "É&dition"};
    const char* page[] = {"B&latt", "&Page", "&Page"};
    for (int language = 0; language < 3; ++language) {
        TMainWindow& w = StartWindow(language);
        // A short pause lets the window lay itself out and paint before it is grabbed.
        Pause(50);
        const QList<QAction*> menus = w.menuBar()->actions();
        ASSERT_GE(menus.size(), 9);
        EXPECT_EQ(menus[0]->text(), QString::fromUtf8(file[language]));
        EXPECT_EQ(menus[1]->text(), QString::fromUtf8(edit[language]));
        EXPECT_EQ(menus[2]->text(), QString::fromUtf8(page[language]));
        const QImage shot = w.grab().toImage();
        // The grab is saved for inspection by hand. None of the checks below read the file.
        shot.save(QStringLiteral("/tmp/korvo_mainwindow_%1.png").arg(language));
        // The sheet colour fills a good part of the drawing area.
        const QRect view(w.PageView()->mapTo(&w, QPoint(0, 0)), w.PageView()->size());
        // The view's rectangle is in logical pixels, so it is scaled by the grab's device pixel
        // ratio before it is cut out of the image.
        const QImage area =
            shot.copy(QRect(view.topLeft() * shot.devicePixelRatio(), view.size() * shot.devicePixelRatio()));
        EXPECT_GT(CountPixels(area, kSheetColour), area.width() * area.height() / 4) << language;
        // The window's top 20 pixel rows must contain none of the sheet colour, so the sheet is
        // not painted over the top of the window.
        EXPECT_EQ(CountPixels(w.grab(w.rect().adjusted(0, 0, 0, -(w.height() - 20))).toImage(), kSheetColour),
                  0);
        window_.reset();
    }
}

TEST_F(MainWindow, QtDialogTextsFollowTheLanguage) {
    // Qt's own German catalogue must be installed for this check to mean anything; without it the
    // test is skipped.
    const QString german = QDir(QLibraryInfo::path(QLibraryInfo::TranslationsPath)).filePath("qtbase_de.qm");
    if (!QFile::exists(german)) {
        GTEST_SKIP() << "Qt's German translations are not installed";
    }
    // The untranslated text is read before any window exists, so it can be compared again after
    // the German window is gone.
    const QString english = QCoreApplication::translate("QPlatformTheme", "Cancel");
    StartWindow(0);
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Abbrechen"));
    // Resetting the German window takes its translation away again.
    window_.reset();
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), english);
    // The English window installs no German text.
    StartWindow(1);
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), english);
}

TEST_F(MainWindow, EveryItemIsACommandThatIsRoutedOrWaitsForItsFeature) {
    TMainWindow& w = StartWindow(1);
    for (const TCommand& command : Commands()) {
        // A command is routed exactly when the table marks it as waiting for nothing. The message
        // tells which way a mismatch went.
        EXPECT_EQ(w.IsRouted(command.Id), command.WaitsFor == Pending::None)
            << "command " << Index(command.Id)
            << (w.IsRouted(command.Id) ? " is routed but marked as waiting" : " has no route");
    }
    // Every item of every menu, pop-up and bar stands for a command of the table; the only other
    // items are separators and submenus.
    std::vector<QAction*> items;
    // Items are gathered from every menu place, every tool bar, and the default actions of the
    // status bar's tool buttons.
    for (const TPlace& place : Places()) {
        if (QMenu* menu = w.Menu(place.Id)) {
            const QList<QAction*> actions = menu->actions();
            items.insert(items.end(), actions.begin(), actions.end());
        }
    }
    for (QToolBar* bar : w.findChildren<QToolBar*>()) {
        const QList<QAction*> actions = bar->actions();
        items.insert(items.end(), actions.begin(), actions.end());
    }
    for (QToolButton* button : w.statusBar()->findChildren<QToolButton*>()) {
        items.push_back(button->defaultAction());
    }
    // Requiring more than 150 items guards against the gathering finding nothing and the loop
    // below passing without checking anything.
    ASSERT_GT(items.size(), 150u);
    for (QAction* item : items) {
        if (item->isSeparator() || item->menu() != nullptr) {
            continue;
        }
        // CommandOf maps an item back to its command id. Every item that is neither a separator
        // nor a submenu must map to one.
        const std::optional<CommandId> id = TMainWindow::CommandOf(item);
        ASSERT_TRUE(id.has_value()) << item->text().toStdString();
        // A routed item is enabled or disabled by the page's state; an item waiting for its
        // feature is disabled whatever the state.
        if (!w.IsRouted(*id)) {
            EXPECT_FALSE(item->isEnabled()) << item->text().toStdString();
        }
    }
}

// --- Commands -------------------------------------------------------------------------------------

TEST_F(MainWindow, CommandStatesFollowTheSelection) {
    TMainWindow& w = StartWindow(1);
    TEditor& page = Page();
    // Two rectangles, a group and a component. The window tells them apart only by their type
    // codes.
    TElement& a = AddBox(page, tcRect, 100);
    TElement& b = AddBox(page, tcRect, 300);
    TElement& group = AddBox(page, tcGroup, 500);
    TElement& component = AddBox(page, tcComponent, 700);

    using enum CommandId;
    // With nothing selected, only commands that need objects on the page, not a selection, are
    // enabled.
    Select(page, {});
    EXPECT_FALSE(Enabled(w, Group));
    EXPECT_FALSE(Enabled(w, Delete));
    EXPECT_TRUE(Enabled(w, SelectAll)); // the page has objects
    EXPECT_TRUE(Enabled(w, ZoomElements));
    EXPECT_FALSE(Enabled(w, ZoomSelection));

    // A single object can be deleted, reordered and zoomed to. It cannot be grouped, and since it
    // is not a group it cannot be ungrouped either.
    Select(page, {&a});
    EXPECT_FALSE(Enabled(w, Group));
    EXPECT_TRUE(Enabled(w, Delete));
    EXPECT_TRUE(Enabled(w, Delete, true));
    EXPECT_TRUE(Enabled(w, BringToFront));
    EXPECT_TRUE(Enabled(w, ZoomSelection));
    EXPECT_FALSE(Enabled(w, Ungroup));

    // Group needs at least two objects, on both the menu item and the pop-up item.
    Select(page, {&a, &b});
    EXPECT_TRUE(Enabled(w, Group));
    EXPECT_TRUE(Enabled(w, Group, true));

    // A selected group enables Ungroup. It is not a component, so Split stays off.
    Select(page, {&group});
    EXPECT_TRUE(Enabled(w, Ungroup));
    EXPECT_TRUE(Enabled(w, Ungroup, true));
    EXPECT_FALSE(Enabled(w, SplitComponent));

    // Split component: exactly one selected object, a component. Adding components to the
    // library: its menu item is enabled and its pop-up item shows exactly while a component is
    // selected.
    EXPECT_FALSE(w.PopupAction(AddComponentsToLibrary)->isVisible());
    Select(page, {&component});
    EXPECT_TRUE(Enabled(w, SplitComponent));
    EXPECT_TRUE(Enabled(w, AddComponentsToLibrary));
    EXPECT_TRUE(w.PopupAction(AddComponentsToLibrary)->isVisible());
    // A second object beside the component turns Split off again.
    Select(page, {&component, &a});
    EXPECT_FALSE(Enabled(w, SplitComponent));

    // A selected guide line alone enables delete.
    Select(page, {});
    // The guide is marked highlighted directly, then OnStateChanged is called by hand so the
    // window re-reads the page.
    page.HorizontalGuides.push_back(std::make_unique<TGuideLine>());
    page.HorizontalGuides.back()->Highlighted = true;
    page.OnStateChanged();
    EXPECT_TRUE(Enabled(w, Delete));
    EXPECT_FALSE(Enabled(w, Group));

    // Copy and cut follow the selection; undo and redo the page's history.
    Select(page, {&a, &b});
    EXPECT_TRUE(Enabled(w, Copy));
    EXPECT_TRUE(Enabled(w, Cut));
    EXPECT_TRUE(Enabled(w, Rotate));
    EXPECT_TRUE(Enabled(w, Align));
    EXPECT_FALSE(Enabled(w, Undo));
    // PushUndo records one step, and the state-change call makes the Undo item follow. Nothing has
    // been undone, so Redo stays off.
    page.PushUndo();
    page.OnStateChanged();
    EXPECT_TRUE(Enabled(w, Undo));
    EXPECT_FALSE(Enabled(w, Redo));
    // Picture export and the clipboard copy need an object on the page.
    for (const CommandId id : {ExportImage, ClipboardExport, Print}) {
        EXPECT_TRUE(Enabled(w, id)) << Index(id);
    }
}

TEST_F(MainWindow, RoutedCommandsActOnTheCurrentPage) {
    TMainWindow& w = StartWindow(1);
    TEditor& page = Page();
    TElement& a = AddBox(page, tcRect, 100);
    TElement& b = AddBox(page, tcRect, 300);
    AddBox(page, tcRect, 500);

    Select(page, {&a});
    // Bring to front puts the object last in the page's list, and send to back puts it first.
    w.Action(CommandId::BringToFront)->trigger();
    EXPECT_EQ(page.Objects.back().get(), &a);
    w.Action(CommandId::SendToBack)->trigger();
    EXPECT_EQ(page.Objects.front().get(), &a);

    w.Action(CommandId::SelectAll)->trigger();
    // Select All picks all three boxes.
    EXPECT_EQ(page.SelectedCount(), 3);

    Select(page, {&b});
    // Delete removes only the selected box. The selection goes with it, which turns Delete off.
    w.Action(CommandId::Delete)->trigger();
    EXPECT_EQ(page.Objects.size(), 2u);
    EXPECT_FALSE(Enabled(w, CommandId::Delete)); // nothing selected any more

    // The zoom that fits the whole page is the reference for both zoom commands below.
    page.ZoomPage();
    const float zoom = page.Zoom;
    Select(page, {&a});
    w.Action(CommandId::ZoomSelection)->trigger();
    EXPECT_GT(page.Zoom, zoom);
    const float zoomed = page.Zoom;
    w.Action(CommandId::ZoomPage)->trigger();
    EXPECT_LT(page.Zoom, zoomed);
    EXPECT_NEAR(page.Zoom, zoom, zoom * 0.03); // the fit depends on the scroll bars shown before
}

TEST_F(MainWindow, PasteFloatsWithTheMouseUntilAClickOrEscape) {
    TMainWindow& w = StartWindow(1);
    TEditor& page = Page();
    auto rect = std::make_unique<TElemRect>();
    rect->SetRect({100, 100, 200, 150});
    TElement& original = page.AddObject(std::move(rect));
    Select(page, {&original});
    // Copy fills the clipboard, and that is what enables Paste.
    w.Action(CommandId::Copy)->trigger();
    ASSERT_TRUE(Enabled(w, CommandId::Paste));

    // Escape takes the floating copy away and leaves no undo step.
    w.Action(CommandId::Paste)->trigger();
    ASSERT_EQ(page.Mode(), PageMode::FloatingPlacement);
    SendKey(w.PageView()->viewport(), QEvent::KeyPress, Qt::Key_Escape);
    EXPECT_EQ(page.Mode(), PageMode::Edit);
    EXPECT_EQ(page.Objects.size(), 1u);
    EXPECT_FALSE(page.CanUndo());

    // A left click on the page puts the copy down there, as one undo step.
    w.Action(CommandId::Paste)->trigger();
    const QPoint at = w.PageView()->viewport()->rect().center();
    // A move first brings the floating copy under the pointer; the press then puts it down there.
    // Both events carry local and global positions so the view can map the pointer.
    QMouseEvent move(QEvent::MouseMove, QPointF(at), QPointF(w.PageView()->viewport()->mapToGlobal(at)),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w.PageView()->viewport(), &move);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(at),
                      QPointF(w.PageView()->viewport()->mapToGlobal(at)), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(w.PageView()->viewport(), &press);
    EXPECT_EQ(page.Mode(), PageMode::Edit);
    ASSERT_EQ(page.Objects.size(), 2u);
    const TRectF placed = page.Objects[1]->GetBounds(nullptr);
    // The pointer's device point converted into page units, to compare with the centre of the
    // placed copy.
    const TPointF centre = page.DeviceToPage({at.x(), at.y()});
    // The copy moves in grid steps: its centre lands within half a step of the pointer.
    EXPECT_NEAR((placed.Left + placed.Right) / 2, centre.X, page.Grid / 2.0 + 0.5);
    EXPECT_TRUE(page.CanUndo());
    EXPECT_TRUE(Enabled(w, CommandId::Undo));
}

// The page as its record stores it: every object and setting.
QByteArray PageBytes(const TEditor& page) {
    StreamWriter out;
    WritePageRecord(out, page, false);
    return out.TakeData();
}

TEST_F(MainWindow, SwitchingPagesEndsAFloatingPasteAndHandsOnTheDrawingMode) {
    TMainWindow& w = StartWindow(1);
    TEditor& first = Page();
    auto rect = std::make_unique<TElemRect>();
    rect->SetRect({100, 100, 200, 150});
    TElement& original = first.AddObject(std::move(rect));
    // AddPage shows the new page, which is why the first tab is picked again afterwards.
    TEditor& second = w.AddPage("Two");
    auto* tabs = w.findChild<TPageTabs*>("PageTabs");
    tabs->setCurrentIndex(0);
    Select(first, {&original});
    w.Action(CommandId::Copy)->trigger();
    first.DeselectAll();
    // The record taken before pasting. After the tab switch the page must equal it byte for byte.
    const QByteArray before = PageBytes(first);
    ASSERT_FALSE(w.Document.IsDirty());

    // The paste floats; the user picks the other page's tab: the paste is taken away as Escape
    // would, leaving the page as it was, with no undo step and the document unchanged.
    w.Action(CommandId::Paste)->trigger();
    ASSERT_EQ(first.Mode(), PageMode::FloatingPlacement);
    ASSERT_EQ(first.Objects.size(), 2u);
    tabs->setCurrentIndex(1);
    EXPECT_EQ(w.CurrentPage(), &second);
    EXPECT_EQ(first.Mode(), PageMode::Edit);
    EXPECT_EQ(second.Mode(), PageMode::Edit);
    EXPECT_EQ(PageBytes(first), before);
    EXPECT_FALSE(first.CanUndo());
    EXPECT_FALSE(w.Document.IsDirty());
    EXPECT_TRUE(w.Action(CommandId::EditMode)->isChecked());

    // A duplicate placed once and floating again: what was placed keeps its undo step, the
    // floating copy goes, and the document counts as changed.
    tabs->setCurrentIndex(0);
    Select(first, {&original});
    // With DuplicatePlacement set, each click puts a copy down and the next copy floats at once,
    // as the check after the click shows.
    first.DuplicatePlacement = true;
    first.DuplicateSelection();
    ASSERT_EQ(first.Mode(), PageMode::FloatingPlacement);
    // One click places the first copy. There are now three objects: the original, the placed copy
    // and the floating one.
    first.PlacingClick(TPoint{300, 300});
    ASSERT_EQ(first.Mode(), PageMode::FloatingPlacement); // the next copy floats at once
    ASSERT_EQ(first.Objects.size(), 3u);
    tabs->setCurrentIndex(1);
    EXPECT_EQ(first.Mode(), PageMode::Edit);
    // Only the floating copy is removed. The original, the placed copy and the placement's one
    // undo step remain.
    EXPECT_EQ(first.Objects.size(), 2u);
    EXPECT_EQ(first.UndoList.size(), 1u);
    EXPECT_TRUE(w.Document.IsDirty());

    // The page shown next takes over the drawing mode of the page left.
    tabs->setCurrentIndex(0);
    w.SelectDrawingMode(2); // rectangle
    ASSERT_EQ(first.Mode(), PageMode::Rectangle);
    tabs->setCurrentIndex(1);
    // The second page gets the rectangle mode that the first page had.
    EXPECT_EQ(second.Mode(), PageMode::Rectangle);
    // Edit mode is chosen again before going back, so the first page ends in edit mode too.
    w.SelectDrawingMode(0);
    tabs->setCurrentIndex(0);
    EXPECT_EQ(first.Mode(), PageMode::Edit);
}

TEST_F(MainWindow, DrawingBusyLocksTheWindowAndModeFinishedReturnsToEdit) {
    TMainWindow& w = StartWindow(0);
    TEditor& page = Page();
    // A multi-point creation under way, announced through OnDrawingBusy, disables every menu
    // title, both tool bars, the tabs, the library panel and the status bar.
    page.CreationInProgress = true;
    page.OnDrawingBusy();
    for (QAction* menu : w.menuBar()->actions()) {
        EXPECT_FALSE(menu->isEnabled());
    }
    EXPECT_FALSE(w.findChild<QToolBar*>("CommandToolBar")->isEnabled());
    EXPECT_FALSE(w.findChild<QToolBar*>("DrawingModeToolBar")->isEnabled());
    EXPECT_FALSE(w.findChild<TPageTabs*>("PageTabs")->isEnabled());
    EXPECT_FALSE(w.findChild<QWidget*>("LibraryPanel")->isEnabled());
    EXPECT_FALSE(w.statusBar()->isEnabled());
    // Clearing the flag and announcing it again enables the menus, the command bar and the tabs.
    page.CreationInProgress = false;
    page.OnDrawingBusy();
    for (QAction* menu : w.menuBar()->actions()) {
        EXPECT_TRUE(menu->isEnabled());
    }
    EXPECT_TRUE(w.findChild<QToolBar*>("CommandToolBar")->isEnabled());
    EXPECT_TRUE(w.findChild<TPageTabs*>("PageTabs")->isEnabled());

    // Mode 7 is the zoom tool, as the PageMode check below shows. In German its key hint label
    // stays empty.
    w.SelectDrawingMode(7);
    EXPECT_EQ(page.Mode(), PageMode::Zoom);
    EXPECT_EQ(w.findChild<QLabel*>("ModeHintLabel")->text(), ModeHints(7, 0).Description);
    EXPECT_TRUE(w.findChild<QLabel*>("ModeKeysLabel")->text().isEmpty());
    // OnModeFinished returns the page to edit mode and checks the Edit item in the window.
    page.OnModeFinished();
    EXPECT_EQ(page.Mode(), PageMode::Edit);
    EXPECT_TRUE(w.Action(CommandId::EditMode)->isChecked());
}

TEST_F(MainWindow, StatusNotificationsAndPageSwitching) {
    TMainWindow& w = StartWindow(1);
    TEditor& first = Page();
    // The four cursor and delta texts land in their labels exactly as given.
    first.OnStatus("X: 10.0", "Y: 20.0", "dX: 1", "dY: 2", TPoint{5, 5}, 0.3f);
    EXPECT_EQ(w.findChild<QLabel*>("CursorXLabel")->text(), QStringLiteral("X: 10.0"));
    EXPECT_EQ(w.findChild<QLabel*>("DeltaYLabel")->text(), QStringLiteral("dY: 2"));
    EXPECT_EQ(w.findChild<QLabel*>("ZoomLabel")->text(), QStringLiteral("Zoom:   1.00"));
    // The colour 0x0000FF shows up as pure red in the value label, so the number is read with red
    // in its low byte and blue in its high byte.
    first.OnHintText("R12", 0x0000FF, "4k7");
    EXPECT_EQ(w.findChild<QLabel*>("DesignatorLabel")->text(), QStringLiteral("R12"));
    EXPECT_EQ(w.findChild<QLabel*>("ValueLabel")->palette().color(QPalette::WindowText), QColor(255, 0, 0));

    TEditor& second = w.AddPage("Two");
    // An ampersand in a page name is doubled in the tab so Qt shows it as a character rather than
    // a mnemonic. The tab also gets the trailing space.
    w.AddPage("Three & more");
    auto* tabs = w.findChild<TPageTabs*>("PageTabs");
    EXPECT_EQ(tabs->tabText(2), QStringLiteral("Three && more "));
    // AddPage shows the newest page, which here is index 2.
    EXPECT_EQ(tabs->currentIndex(), 2);
    // Ctrl+Tab on the page: next page, wrapping from the last to the first; with Shift backwards.
    SendKey(w.PageView(), QEvent::KeyPress, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(tabs->currentIndex(), 0);
    EXPECT_EQ(w.CurrentPage(), &first);
    EXPECT_EQ(w.PageView()->Page(), &first);
    SendKey(w.PageView(), QEvent::KeyPress, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(tabs->currentIndex(), 2);
    tabs->setCurrentIndex(1);
    EXPECT_EQ(w.PageView()->Page(), &second);

    // "Goto page" lists the pages as the Page menu opens, the current one checked.
    QMetaObject::invokeMethod(w.findChild<QMenu*>("PageMenu"), "aboutToShow");
    const QList<QAction*> items = w.findChild<QMenu*>("GotoPageMenu")->actions();
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items[2]->text(), QStringLiteral("Three && more"));
    // Page 1 is current after the tab switch above, so only its item is checked.
    EXPECT_TRUE(items[1]->isChecked());
    EXPECT_FALSE(items[0]->isChecked());
    items[0]->trigger();
    EXPECT_EQ(w.CurrentPage(), &first);

    // After the middle page is removed, the view must still show whichever page is now current.
    w.RemovePage(1);
    EXPECT_EQ(w.Pages.size(), 2u);
    EXPECT_EQ(tabs->count(), 2);
    EXPECT_EQ(w.PageView()->Page(), w.CurrentPage());
}

// --- Keys -----------------------------------------------------------------------------------------

TEST_F(MainWindow, SpaceHeldZoomsTemporarily) {
    TMainWindow& w = StartWindow(1);
    TEditor& page = Page();
    QWidget* view = w.PageView();

    // Holding Space switches to the zoom tool for the time being and checks the zoom item.
    SendKey(view, QEvent::KeyPress, Qt::Key_Space);
    EXPECT_EQ(page.Mode(), PageMode::Zoom);
    EXPECT_TRUE(w.SpaceZoomActive);
    EXPECT_TRUE(w.Action(CommandId::ZoomMode)->isChecked());
    // Auto-repeat while held changes nothing, in either direction.
    SendKey(view, QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, true);
    SendKey(view, QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, true);
    EXPECT_EQ(page.Mode(), PageMode::Zoom);
    EXPECT_TRUE(w.SpaceZoomActive);
    // The real release returns to edit mode, with its item checked and its hints shown.
    SendKey(view, QEvent::KeyRelease, Qt::Key_Space);
    EXPECT_EQ(page.Mode(), PageMode::Edit);
    EXPECT_FALSE(w.SpaceZoomActive);
    EXPECT_TRUE(w.Action(CommandId::EditMode)->isChecked());
    EXPECT_EQ(w.findChild<QLabel*>("ModeHintLabel")->text(), ModeHints(0, 1).Description);

    // Held while the zoom tool itself is active: nothing changes.
    w.SelectDrawingMode(7);
    SendKey(view, QEvent::KeyPress, Qt::Key_Space);
    // Space starts no temporary zoom while zoom is already the mode, so the release leaves the
    // zoom tool in place.
    EXPECT_FALSE(w.SpaceZoomActive);
    SendKey(view, QEvent::KeyRelease, Qt::Key_Space);
    EXPECT_EQ(page.Mode(), PageMode::Zoom);
    w.SelectDrawingMode(0);

    // Refused while the left button is down or a multi-point creation is under way.
    page.LeftDown = true;
    SendKey(view, QEvent::KeyPress, Qt::Key_Space);
    EXPECT_EQ(page.Mode(), PageMode::Edit);
    page.LeftDown = false;
    page.CreationInProgress = true;
    SendKey(view, QEvent::KeyPress, Qt::Key_Space);
    EXPECT_EQ(page.Mode(), PageMode::Edit);
    page.CreationInProgress = false;
    // A release with no temporary zoom active leaves edit mode alone.
    SendKey(view, QEvent::KeyRelease, Qt::Key_Space);
    EXPECT_EQ(page.Mode(), PageMode::Edit);
}

TEST_F(MainWindow, ArrowKeysNudgeTheSelectionByTheGridOrWithCtrlByOneUnit) {
    TMainWindow& w = StartWindow(1);
    TEditor& page = Page();
    QWidget* view = w.PageView();
    auto rect = std::make_unique<TElemRect>();
    rect->SetRect({100, 100, 150, 150});
    TElement& box = page.AddObject(std::move(rect));
    page.DeselectAll();
    page.SelectObject(box, true);
    page.ShowSelectionFrame();
    const TRectF before = box.GetBounds(nullptr);
    // Right moves the selection by one grid step and Ctrl+Down by one unit. For example, with a
    // grid of 10, Left goes from 100 to 110 and Top from 100 to 101.
    KeyClick(view, Qt::Key_Right);
    KeyClick(view, Qt::Key_Down, Qt::ControlModifier);
    const TRectF after = box.GetBounds(nullptr);
    EXPECT_EQ(after.Left - before.Left, float(page.Grid));
    EXPECT_EQ(after.Top - before.Top, 1.0f);
    // Each nudge is one undo step (undo makes the objects anew).
    page.Undo();
    const TRectF undone = page.Objects.back()->GetBounds(nullptr);
    // Undo took back only the last nudge, the Ctrl+Down. The top is back where it was, while the
    // left keeps its grid step.
    EXPECT_EQ(undone.Top, before.Top);
    EXPECT_EQ(undone.Left, after.Left);
}

TEST_F(MainWindow, PageKeysActAndAreSwallowedWhileTheButtonIsDown) {
    TMainWindow& w = StartWindow(1);
    TEditor& page = Page();
    QWidget* view = w.PageView();
    TElement& a = AddBox(page, tcRect, 100);
    TElement& b = AddBox(page, tcRect, 300);
    int moved = 0, lastDirection = 0, followed = 0, cancelled = 0;
    // The window's hooks are replaced by counters, so the keys can be checked without moving
    // objects, opening links or cancelling anything real.
    w.MoveSelection = [&](int direction) { ++moved, lastDirection = direction; };
    w.FollowSelectedLink = [&] { ++followed; };
    w.CancelOperation = [&] { ++cancelled; };

    // Tab selects the next object, Shift+Tab the previous one.
    page.DeselectAll();
    KeyClick(view, Qt::Key_Tab);
    EXPECT_TRUE(a.Selected);
    KeyClick(view, Qt::Key_Tab);
    EXPECT_TRUE(b.Selected && !a.Selected);
    KeyClick(view, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(a.Selected && !b.Selected);

    // The move hook receives direction 4 for Up and 1 for Right.
    KeyClick(view, Qt::Key_Up);
    EXPECT_EQ(lastDirection, 4);
    KeyClick(view, Qt::Key_Right);
    EXPECT_EQ(lastDirection, 1);
    // F8 goes to the follow-link hook and Escape to the cancel hook, each once.
    KeyClick(view, Qt::Key_F8);
    KeyClick(view, Qt::Key_Escape);
    EXPECT_EQ(followed, 1);
    EXPECT_EQ(cancelled, 1);
    // "Follow link" in the Functions menu is enabled as F8 is, and does what F8 does.
    QAction* follow = w.Action(CommandId::FollowLink);
    EXPECT_TRUE(w.Menu(CommandPlace::FunctionsMenu)->actions().contains(follow));
    EXPECT_TRUE(follow->isEnabled());
    follow->trigger();
    EXPECT_EQ(followed, 2);

    page.ZoomPage();
    const float zoom = page.Zoom;
    // Keypad plus multiplies the zoom by 1.4, and keypad minus divides it back.
    KeyClick(view, Qt::Key_Plus, Qt::KeypadModifier);
    EXPECT_NEAR(page.Zoom, zoom * 1.4, 1e-4);
    KeyClick(view, Qt::Key_Minus, Qt::KeypadModifier);
    EXPECT_NEAR(page.Zoom, zoom, 1e-4);
    // F7 zooms in and F6 zooms out. F5 fits the page again, to within 3 percent.
    KeyClick(view, Qt::Key_F7);
    const float zoomed = page.Zoom;
    EXPECT_GT(zoomed, zoom);
    KeyClick(view, Qt::Key_F6);
    EXPECT_LT(page.Zoom, zoomed);
    KeyClick(view, Qt::Key_F5);
    EXPECT_NEAR(page.Zoom, zoom, zoom * 0.03);

    // The page's own keys are kept from the menus' shortcuts (Delete is also the menu item's);
    // the menus' keys pass on to them.
    EXPECT_TRUE(ShortcutOverrideTaken(view, Qt::Key_Delete));
    EXPECT_TRUE(ShortcutOverrideTaken(view, Qt::Key_F5));
    EXPECT_TRUE(ShortcutOverrideTaken(view, Qt::Key_Space));
    EXPECT_FALSE(ShortcutOverrideTaken(view, Qt::Key_A, Qt::ControlModifier));
    EXPECT_FALSE(ShortcutOverrideTaken(view, Qt::Key_F1));
    // Ctrl+A is not taken by the page, so it reaches the shortcut of the Select All item.
    EXPECT_EQ(w.Action(CommandId::SelectAll)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_A));

    // While the left button is down every shortcut key is swallowed, menus' ones too.
    page.LeftDown = true;
    EXPECT_TRUE(ShortcutOverrideTaken(view, Qt::Key_A, Qt::ControlModifier));
    EXPECT_TRUE(ShortcutOverrideTaken(view, Qt::Key_F1));
    // A lone modifier key is not a shortcut, so it is not swallowed even while the button is down.
    EXPECT_FALSE(ShortcutOverrideTaken(view, Qt::Key_Control, Qt::ControlModifier));
    page.ShowSelectionFrame();
    // Neither Delete nor Up acts while the button is down. Both objects stay, and the move count
    // stays at the two earlier nudges.
    KeyClick(view, Qt::Key_Delete);
    KeyClick(view, Qt::Key_Up);
    EXPECT_EQ(page.Objects.size(), 2u);
    EXPECT_EQ(moved, 2);
    // Escape still cancels the drag.
    KeyClick(view, Qt::Key_Escape);
    EXPECT_EQ(cancelled, 2);
    page.LeftDown = false;

    page.ShowSelectionFrame();
    // With the button up, Delete removes the selected box a, leaving only b.
    KeyClick(view, Qt::Key_Delete);
    EXPECT_EQ(page.Objects.size(), 1u);
    EXPECT_EQ(page.Objects.front().get(), &b);

    // While pasted objects are placed only Escape acts.
    auto rect = std::make_unique<TElemRect>();
    rect->SetRect({100, 100, 150, 150});
    TElement& c = page.AddObject(std::move(rect));
    page.SelectObject(c, true);
    // Duplicating the selection starts a floating placement. From then on Tab selects nothing, and
    // only Escape reaches the cancel hook.
    page.DuplicateSelection();
    ASSERT_EQ(page.Mode(), PageMode::FloatingPlacement);
    KeyClick(view, Qt::Key_Tab);
    EXPECT_FALSE(c.Selected);
    KeyClick(view, Qt::Key_Escape);
    EXPECT_EQ(cancelled, 3);
    // The cancel hook is only a counter, so the page itself ends the floating duplicate here.
    page.EndOrCancel();
}

TEST_F(MainWindow, AnExternalLinkIsAskedForUnderItsOwnCaption) {
    TMainWindow& w = StartWindow(1);
    TEditor& page = Page();
    auto text = std::make_unique<TElemText>();
    text->SetText(QStringLiteral("Data sheet"));
    text->ExternalLink = QStringLiteral("https://example.org/sheet.pdf");
    TElement& link = page.AddObject(std::move(text));
    Select(page, {&link});
    QStringList asked;
    w.QuestionSink = [&asked](const QString& caption, const QString& text,
                              QMessageBox::StandardButtons buttons) {
        // The question offers only Yes and No. Its text is the link followed by a newline.
        EXPECT_EQ(buttons, QMessageBox::Yes | QMessageBox::No);
        asked << caption << text;
        return QMessageBox::No;
    };
    int opened = 0;
    w.OpenUrl = [&opened](const QUrl&) { return ++opened, true; };
    w.Action(CommandId::FollowLink)->trigger();
    EXPECT_EQ(asked, (QStringList{"Execute external link", "https://example.org/sheet.pdf\n"}));
    EXPECT_EQ(opened, 0); // No opens nothing
}

// --- Command line, help, shutdown ----------------------------------------------------------------

TEST_F(MainWindow, CommandLineDocumentGoesToTheLoader) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("my plan.krv7");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // The document reader says that an empty file is no drawing; the document stays untitled.
    StartWindow(1, {dir.filePath("my"), "plan.krv7"});
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0].first, QMessageBox::Critical);
    EXPECT_EQ(messages_[0].second, QStringLiteral("my plan.krv7 has not the Korvo file format."));
    EXPECT_TRUE(window_->DocumentFileName.isEmpty());
    EXPECT_EQ(window_->windowTitle(), QStringLiteral("Korvo 7.0"));
    window_.reset();

    // A real document: the window is named after it, shows its page and lists it first.
    {
        TDocument document;
        document.AddPage("Motors").AddObject(std::make_unique<TElemRect>());
        ASSERT_TRUE(SaveDocumentFile(document, path, DocumentFileMode::Document).Ok);
    }
    TMainWindow& w = StartWindow(1, {path});
    EXPECT_EQ(w.DocumentFileName, path);
    EXPECT_EQ(w.windowTitle(), "Korvo 7.0 - [" + path + "]");
    ASSERT_EQ(w.Pages.size(), 1u);
    EXPECT_EQ(Page().PageName, "Motors");
    EXPECT_EQ(Page().Objects.size(), 1u);
    // The opened file is placed at the head of the recent-files list.
    EXPECT_EQ(w.RecentFiles.Items().front(), path);
}

TEST_F(MainWindow, HelpOpensThePageOfTheTopicOrSaysWhatIsMissing) {
    TMainWindow& w = StartWindow(2);
    QList<QUrl> opened;
    bool openSucceeds = true;
    // OpenUrl is replaced so that help opens nothing real. The flag decides whether the open
    // reports success.
    w.OpenUrl = [&](const QUrl& url) {
        opened.push_back(url);
        return openSucceeds;
    };
    // Help contents opens the index page as a local file.
    w.Action(CommandId::HelpContents)->trigger();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(opened[0].isLocalFile());
    EXPECT_TRUE(opened[0].toLocalFile().endsWith("/help/index.html"));
    EXPECT_TRUE(messages_.empty());

    // An unknown topic has no page, so nothing opens and a French message names the missing file.
    w.ShowHelpTopic(987654);
    EXPECT_EQ(opened.size(), 1);
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_TRUE(messages_[0].second.startsWith(QStringLiteral("La page d'aide est introuvable")));
    EXPECT_TRUE(messages_[0].second.contains("987654.html"));

    // When opening fails, topic 0 reports the index page it could not open.
    openSucceeds = false;
    w.ShowHelpTopic(0);
    ASSERT_EQ(messages_.size(), 2u);
    EXPECT_TRUE(messages_[1].second.contains("index.html"));
}

TEST_F(MainWindow, EveryHelpTopicHasItsPage) {
    TMainWindow& w = StartWindow(1);
    QStringList opened;
    w.OpenUrl = [&opened](const QUrl& url) {
        opened << url.toLocalFile();
        return true;
    };
    // Each topic must map to a help page that exists on disk, and each call must open exactly one
    // URL.
    for (const int topic : HelpTopics()) {
        w.ShowHelpTopic(topic);
        ASSERT_EQ(opened.size(), 1) << topic;
        EXPECT_TRUE(opened[0].endsWith("/help/" + HelpPageName(topic))) << topic;
        EXPECT_TRUE(QFile::exists(opened[0])) << topic;
        opened.clear();
    }
    // The help button of the page-properties dialog opens its page.
    w.ExecDialog = [](QDialog& dialog) {
        if (auto* properties = qobject_cast<PagePropertiesDialog*>(&dialog)) {
            properties->HelpButton()->click();
        }
        return int(QDialog::Rejected);
    };
    w.Action(CommandId::PageProperties)->trigger();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(opened[0].endsWith("/help/1400.html"));
    EXPECT_TRUE(messages_.empty());
}

TEST_F(MainWindow, ShutdownAsksFirstThenFreesPagesAndWritesSettings) {
    TMainWindow& w = StartWindow(0);
    bool allow = false;
    int written = 0;
    // CloseQuery decides whether the window may close. While it answers no, the pages stay and the
    // settings are not written.
    w.CloseQuery = [&] { return allow; };
    w.WriteSettings = [&] { ++written; };
    EXPECT_FALSE(w.close());
    EXPECT_EQ(w.Pages.size(), 1u);
    EXPECT_EQ(written, 0);
    allow = true;
    // Once closing is allowed, the pages are freed, the view is left with no page, and the
    // settings are written exactly once.
    EXPECT_TRUE(w.close());
    EXPECT_TRUE(w.Pages.empty());
    EXPECT_EQ(w.PageView()->Page(), nullptr);
    EXPECT_EQ(written, 1);
}

// --- The program under a real X server ----------------------------------------------------------

TEST(Program, StartsUnderXvfbAndPaintsItsWindow) {
    // The built program is looked for relative to the test binary's folder. Without it or
    // xvfb-run, the test is skipped.
    const QString korvo = QCoreApplication::applicationDirPath() + "/../src/app/korvo";
    const QString xvfbRun = QStandardPaths::findExecutable("xvfb-run");
    if (xvfbRun.isEmpty() || !QFile::exists(korvo)) {
        GTEST_SKIP() << "needs xvfb-run and the korvo program";
    }
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // QT_QPA_PLATFORM is removed so the program uses the X server that xvfb-run provides, not the
    // platform the tests run on.
    env.remove("QT_QPA_PLATFORM");
    // With this variable set, the test expects the program to print its first-paint line and to
    // end by itself with exit code 0.
    env.insert("KORVO_STARTUP_BENCH", "1");
    QTemporaryDir home;
    // Config and data go to a temporary home, so the run does not touch the user's own folders.
    // The data folder check at the end looks there.
    env.insert("XDG_CONFIG_HOME", home.filePath("config"));
    env.insert("XDG_DATA_HOME", home.filePath("data"));
    process.setProcessEnvironment(env);
    // The -a option picks a free display number, and the server screen is 1280x800 at 24 bits.
    process.start(xvfbRun, {"-a", "-s", "-screen 0 1280x800x24", korvo});
    ASSERT_TRUE(process.waitForFinished(60000));
    const QString output = QString::fromLocal8Bit(process.readAllStandardOutput());
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    EXPECT_TRUE(output.contains("korvo first paint:")) << output.toStdString();
    EXPECT_TRUE(QDir(home.filePath("data/korvo/korvo")).exists()); // the data folder was created
}

// The real program driven by the keyboard and mouse through xdotool: a paste floats, the user
// picks the other page's tab, saves and quits; the saved file holds no stray copy.
TEST(Program, AFloatingPasteKeepsTheMouseInTheDrawingAreaAndTheSavedFileHoldsWhatWasPlaced) {
    const QString korvo = QCoreApplication::applicationDirPath() + "/../src/app/korvo";
    const QString xvfbRun = QStandardPaths::findExecutable("xvfb-run");
    const QString xdotool = QStandardPaths::findExecutable("xdotool");
    if (xvfbRun.isEmpty() || xdotool.isEmpty() || !QFile::exists(korvo)) {
        GTEST_SKIP() << "needs xvfb-run, xdotool and the korvo program";
    }
    // Qt's test mode keeps the offscreen window below away from the user's standard folders.
    QStandardPaths::setTestModeEnabled(true);
    ScopedValue<int> languageGuard(State().LanguageIndex, State().LanguageIndex);
    QTemporaryDir dir;
    const QString path = dir.filePath("two pages.krv7");
    {
        // Two pages, the first holding one rectangle, saved with the first page current.
        TDocument document;
        TEditor& first = document.AddPage("One");
        auto rect = std::make_unique<TElemRect>();
        rect->SetRect({1000, 1000, 2000, 1500});
        first.AddObject(std::move(rect));
        document.AddPage("Two");
        document.CurrentPageIndex = 0;
        ASSERT_TRUE(SaveDocumentFile(document, path, DocumentFileMode::Document).Ok);
    }
    // Where the second tab lies in a window of the size the program gets: the same window laid
    // out here, offscreen.
    constexpr int kWidth = 1200;
    constexpr int kHeight = 760;
    QPoint firstTab;
    QPoint secondTab;
    {
        TMainWindow::TStartOptions options;
        options.LanguageIndex = 0;
        options.Arguments = QStringList{path};
        // A short splash so the wait below ends quickly.
        options.SplashMilliseconds = 10;
        TMainWindow w(options);
        // The window is unmaximised and sized like the program's window in the script, so the tab
        // centres measured here match where xdotool clicks.
        w.setWindowState(Qt::WindowNoState);
        w.resize(kWidth, kHeight);
        w.show();
        ASSERT_TRUE(WaitFor([&] { return w.SplashEnded() && w.Pages.size() == 2; }));
        auto* tabs = w.findChild<TPageTabs*>("PageTabs");
        // The tab centres are mapped to window coordinates, which are the coordinates xdotool's
        // --window moves use.
        firstTab = tabs->mapTo(&w, tabs->tabRect(0).center());
        secondTab = tabs->mapTo(&w, tabs->tabRect(1).center());
    }
    const QString script = dir.filePath("drive.sh");
    {
        QFile f(script);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The script starts the program, sizes its window, selects the rectangle with Tab and
        // copies it. It pastes, clicks the second tab while the paste floats, saves, and keeps a
        // copy of that file. Then it clicks the first tab, pastes again, places the copy with a
        // click, saves and kills the program. The placeholders %1 to %6 are the window size and
        // the two tab centres.
        f.write(QStringLiteral(R"(#!/bin/sh
"$1" "$2" &
pid=$!
win=$(xdotool search --sync --onlyvisible --name 'Korvo 7.0 - ' | head -n 1)
xdotool windowmove --sync "$win" 0 0 windowsize --sync "$win" %1 %2
sleep 2
xdotool windowfocus --sync "$win"
sleep 0.3
xdotool key Tab
sleep 0.2
xdotool key ctrl+c
sleep 0.2
xdotool mousemove --window "$win" 600 300
xdotool key ctrl+v
sleep 0.3
xdotool mousemove --window "$win" 620 320
sleep 0.2
xdotool mousemove --window "$win" %3 %4 click 1
sleep 0.3
xdotool key ctrl+s
sleep 1
cp "$2" "$2.first"
xdotool mousemove --window "$win" %5 %6 click 1
sleep 0.3
xdotool mousemove --window "$win" 600 300
xdotool key ctrl+v
sleep 0.3
xdotool mousemove --window "$win" 640 340
sleep 0.2
xdotool click 1
sleep 0.3
xdotool key ctrl+s
sleep 1
kill "$pid"
wait "$pid" 2>/dev/null
exit 0
)")
                    .arg(kWidth)
                    .arg(kHeight)
                    .arg(secondTab.x())
                    .arg(secondTab.y())
                    .arg(firstTab.x())
                    .arg(firstTab.y())
                    .toUtf8());
    }
    // xvfb-run runs the script directly, so the script must be executable.
    QFile::setPermissions(script, QFile::permissions(script) | QFileDevice::ExeOwner);
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("QT_QPA_PLATFORM");
    env.insert("XDG_CONFIG_HOME", dir.filePath("config"));
    env.insert("XDG_DATA_HOME", dir.filePath("data"));
    process.setProcessEnvironment(env);
    // The script receives the program as $1 and the document path as $2.
    process.start(xvfbRun, {"-a", "-s", "-screen 0 1280x800x24", script, korvo, path});
    ASSERT_TRUE(process.waitForFinished(60000));

    // The first save: while the paste floated the mouse stayed in the drawing area, so the click
    // aimed at the second page's tab put the copy down at the area's edge, and the tab stayed.
    TDocument first;
    ASSERT_TRUE(LoadDocumentFile(first, path + ".first", DocumentLoadMode::Document).Ok)
        << process.readAllStandardError().toStdString();
    ASSERT_EQ(first.Pages.size(), 2u);
    EXPECT_EQ(first.CurrentPageIndex, 0);
    // The first page holds the rectangle and the copy that the tab click put down.
    EXPECT_EQ(first.Pages[0]->Objects.size(), 2u);
    EXPECT_TRUE(first.Pages[1]->Objects.empty());
    // The second save: with nothing floating the tab click acts (the first page stays shown), and
    // the next paste placed by a click stays too.
    TDocument second;
    ASSERT_TRUE(LoadDocumentFile(second, path, DocumentLoadMode::Document).Ok);
    EXPECT_EQ(second.CurrentPageIndex, 0);
    // The final file adds the copy from the second paste. Page two still holds no object.
    EXPECT_EQ(second.Pages[0]->Objects.size(), 3u);
    EXPECT_TRUE(second.Pages[1]->Objects.empty());
}

} // namespace
} // namespace korvo::test
