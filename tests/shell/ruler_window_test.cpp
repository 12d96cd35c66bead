// The rulers and status labels of the main window: the grid menu from the grid label, the zoom
// label's dialog, the zero point dragged from the corner and set from the corner menu, the zoom
// menu, and what a ruler draws.
#include "dialogs/valueinputdialog.h"
#include "editor/page.h"
#include "shell/mainwindow.h"
#include "shell/pageview.h"
#include "shell_support.h"
#include "support/object_builders.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QContextMenuEvent>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QToolBar>
#include <QToolButton>

namespace korvo::test {
namespace {

class RulerWindow : public MainWindowTest {
protected:
    void TearDown() override {
        window_.reset();
        QFile::remove(TMainWindow::SettingsFilePath());
    }

    static void WriteIni(const QByteArray& text) {
        const QString path = TMainWindow::SettingsFilePath();
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }

    // A window whose pop-up menus are recorded instead of shown.
    TMainWindow& Start() {
        TMainWindow& w = StartWindow(1);
        w.ShowPopupMenu = [this](QMenu& menu, QPoint at) { popups_.emplace_back(&menu, at); };
        return w;
    }

    QLabel* Label(const char* name) { return window_->findChild<QLabel*>(QLatin1StringView(name)); }

    // A click of the left button on a widget, at its centre.
    static void Click(QWidget* widget) {
        const QPoint local = widget->rect().center();
        const QPoint global = widget->mapToGlobal(local);
        QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, {});
        QCoreApplication::sendEvent(widget, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, {});
        QCoreApplication::sendEvent(widget, &release);
    }

    static void SendMouse(QWidget* widget, QEvent::Type type, QPoint global,
                          Qt::KeyboardModifiers mods = Qt::NoModifier) {
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, widget->mapFromGlobal(global), global, button, held, mods);
        QCoreApplication::sendEvent(widget, &event);
    }

    std::vector<std::pair<QMenu*, QPoint>> popups_;
};

TEST_F(RulerWindow, TheGridLabelOpensTheGridMenuAndAChoiceSetsTheGrid) {
    // The grid is switched off in the settings: a grid chosen from the menu shows.
    WriteIni("[General]\r\nKontrast=0\r\n");
    TMainWindow& w = Start();
    ASSERT_EQ(w.Display().GridContrast, 0);
    EXPECT_EQ(Label("GridLabel")->text(), QStringLiteral("Grid:     1 mm"));
    EXPECT_EQ(Label("ScaleLabel")->text(), QStringLiteral("1:1"));
    EXPECT_EQ(Label("UnitLabel")->text(), QStringLiteral("mm"));

    Click(Label("GridLabel"));
    ASSERT_EQ(popups_.size(), 1u);
    QMenu* menu = popups_[0].first;
    EXPECT_EQ(menu, w.GridMenu());
    EXPECT_EQ(popups_[0].second, Label("GridLabel")->mapToGlobal(Label("GridLabel")->rect().center()));
    // The grid button drops the same menu down.
    QToolButton* button = nullptr;
    for (QToolButton* b : w.findChildren<QToolButton*>()) {
        if (b->defaultAction() == w.Action(CommandId::Grid)) {
            button = b;
        }
    }
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->menu(), menu);
    EXPECT_TRUE(w.IsRouted(CommandId::Grid));

    const auto captions = [&] {
        emit menu->aboutToShow();
        QStringList texts;
        QStringList checked;
        for (QAction* item : menu->actions()) {
            texts << item->text();
            if (item->isChecked()) {
                checked << item->text();
            }
        }
        return std::pair{texts, checked};
    };
    auto [texts, checked] = captions();
    EXPECT_EQ(texts, QStringList({"0.1 mm", "0.2 mm", "0.5 mm", "1 mm", "2 mm", "2.5 mm", "5 mm", "10 mm"}));
    EXPECT_EQ(checked, QStringList({"1 mm"}));

    // At scale 100 in centimetres the captions show real lengths.
    Page().Scale = 100;
    Page().UnitDivisor = 10;
    std::tie(texts, checked) = captions();
    EXPECT_EQ(texts.mid(4, 2), QStringList({"200 cm", "250 cm"}));

    Page().Scale = 1;
    Page().UnitDivisor = 1;
    menu->actions()[5]->trigger(); // 2.5 mm
    EXPECT_EQ(Page().Grid, 25);
    EXPECT_EQ(w.Display().GridContrast, 1);
    EXPECT_EQ(Label("GridLabel")->text(), QStringLiteral("Grid:     2.5 mm"));
    std::tie(texts, checked) = captions();
    EXPECT_EQ(checked, QStringList({"2.5 mm"}));
}

TEST_F(RulerWindow, LabelsTurnRedUnderTheMouse) {
    TMainWindow& w = Start();
    (void)w;
    const auto colour = [this](const char* name) {
        return Label(name)->palette().color(QPalette::WindowText);
    };
    QEvent enter(QEvent::Enter);
    QEvent leave(QEvent::Leave);
    // The scale and unit labels turn red together.
    QCoreApplication::sendEvent(Label("UnitLabel"), &enter);
    EXPECT_EQ(colour("ScaleLabel"), QColor(Qt::red));
    EXPECT_EQ(colour("UnitLabel"), QColor(Qt::red));
    QCoreApplication::sendEvent(Label("UnitLabel"), &leave);
    EXPECT_EQ(colour("ScaleLabel"), QColor(Qt::black));
    for (const char* name : {"GridLabel", "ZoomLabel"}) {
        QCoreApplication::sendEvent(Label(name), &enter);
        EXPECT_EQ(colour(name), QColor(Qt::red)) << name;
        QCoreApplication::sendEvent(Label(name), &leave);
        EXPECT_EQ(colour(name), QColor(Qt::black)) << name;
    }
}

TEST_F(RulerWindow, TheZoomLabelAsksForTheZoomFactor) {
    TMainWindow& w = Start();
    Page().SetZoom(0.2f);
    QStringList answers = {"100", "10"};
    QString title;
    QString offered;
    w.ExecDialog = [&](QDialog& dialog) {
        auto* input = qobject_cast<ValueInputDialog*>(&dialog);
        if (input == nullptr) {
            return int(QDialog::Rejected);
        }
        title = input->windowTitle();
        offered = input->ValueField()->text();
        while (!answers.isEmpty() && input->result() != QDialog::Accepted) {
            input->ValueField()->setText(answers.takeFirst());
            input->accept();
        }
        return input->result();
    };
    Click(Label("ZoomLabel"));
    EXPECT_EQ(title, QStringLiteral("Zoom factor:"));
    EXPECT_EQ(offered, QStringLiteral("0.67"));
    // 100 lies beyond 99.9: refused with a message, then 10 is taken.
    EXPECT_EQ(messages_.size(), 1u);
    EXPECT_NEAR(Page().Zoom, 10 / 3.33, 1e-5);
    EXPECT_EQ(Label("ZoomLabel")->text(), QStringLiteral("Zoom:   10.00"));
}

TEST_F(RulerWindow, TheZeroPointFollowsTheCornerButtonOntoThePage) {
    TMainWindow& w = Start();
    TEditor& page = Page();
    page.ZoomAndCentre(1.0f, {0, 0}); // one pixel per page unit, the sheet's corner in view
    ASSERT_EQ(page.ScrollPosition(), (TPoint{0, 0}));
    QWidget* corner = w.RulerCorner();
    QWidget* viewport = w.PageView()->viewport();
    const auto onPage = [&](int x, int y) { return viewport->mapToGlobal(QPoint(x, y)); };

    SendMouse(corner, QEvent::MouseButtonPress, corner->mapToGlobal(QPoint(10, 10)));
    EXPECT_EQ(corner->cursor().shape(), Qt::SizeAllCursor);
    EXPECT_TRUE(page.CrossHair.Drawn);
    EXPECT_EQ(Label("DeltaXLabel")->text(), QStringLiteral("dX: 0.0"));
    // Over the ruler, before the mouse reached the page: nothing moves.
    SendMouse(corner, QEvent::MouseMove, w.HorizontalRuler()->mapToGlobal(QPoint(200, 10)));
    EXPECT_EQ(page.ZeroPoint, (TPointF{0, 0}));
    // On the page the zero point snaps to the grid, and with Ctrl to whole units.
    SendMouse(corner, QEvent::MouseMove, onPage(302, 198));
    EXPECT_EQ(page.ZeroPoint, (TPointF{300, 200}));
    EXPECT_EQ(page.CrossHair.Position, (TPointF{300, 200}));
    EXPECT_EQ(Label("DeltaXLabel")->text(), QStringLiteral("dX: 30.0"));
    EXPECT_EQ(Label("DeltaYLabel")->text(), QStringLiteral("dY: 20.0"));
    // The cross-hair shows on the page through the zero point.
    const QImage during = viewport->grab().toImage();
    SendMouse(corner, QEvent::MouseMove, onPage(307, 198), Qt::ControlModifier);
    EXPECT_EQ(page.ZeroPoint, (TPointF{307, 198}));
    // Above the visible page the zero point goes to the sheet's top edge.
    SendMouse(corner, QEvent::MouseMove, onPage(151, -15), Qt::ControlModifier);
    EXPECT_EQ(page.ZeroPoint, (TPointF{151, 0}));
    SendMouse(corner, QEvent::MouseButtonRelease, onPage(151, -15));
    EXPECT_EQ(page.ZeroPoint, (TPointF{151, 0}));
    EXPECT_FALSE(page.CrossHair.Drawn);
    EXPECT_EQ(corner->cursor().shape(), Qt::ArrowCursor);
    const QImage after = viewport->grab().toImage();
    EXPECT_NE(during.pixel(300, 50), after.pixel(300, 50));
    EXPECT_NE(during.pixel(50, 200), after.pixel(50, 200));
    EXPECT_EQ(during.pixel(305, 50), after.pixel(305, 50));
    EXPECT_TRUE(Label("DeltaXLabel")->text().isEmpty());
    EXPECT_TRUE(Label("DeltaYLabel")->text().isEmpty());
}

TEST_F(RulerWindow, TheCornerMenuPutsTheZeroPointOnASheetCorner) {
    TMainWindow& w = Start();
    TEditor& page = Page();
    QWidget* corner = w.RulerCorner();
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), corner->mapToGlobal(QPoint(5, 5)));
    QCoreApplication::sendEvent(corner, &event);
    ASSERT_EQ(popups_.size(), 1u);
    EXPECT_EQ(popups_[0].first, w.Menu(CommandPlace::OriginPopup));
    const float width = float(page.PageWidth) * 10;
    const float height = float(page.PageHeight) * 10;
    const std::pair<CommandId, TPointF> rows[] = {
        {CommandId::OriginBottomRight, {width, height}},
        {CommandId::OriginTopRight, {width, 0}},
        {CommandId::OriginBottomLeft, {0, height}},
        {CommandId::OriginTopLeft, {0, 0}},
    };
    for (const auto& [command, expected] : rows) {
        Label("DeltaXLabel")->setText(QStringLiteral("dX: 1"));
        w.PopupAction(command)->trigger();
        EXPECT_EQ(page.ZeroPoint, expected) << Index(command);
        EXPECT_TRUE(Label("DeltaXLabel")->text().isEmpty());
    }
}

TEST_F(RulerWindow, TheZoomMenuOffersObjectZoomsOnlyWithObjects) {
    TMainWindow& w = Start();
    QMenu* menu = w.Menu(CommandPlace::ZoomPopup);
    emit menu->aboutToShow();
    EXPECT_TRUE(w.Action(CommandId::ZoomPage)->isEnabled());
    EXPECT_FALSE(w.Action(CommandId::ZoomElements)->isEnabled());
    EXPECT_FALSE(w.Action(CommandId::ZoomSelection)->isEnabled());
    Page().AddObject(Rect(100, 100, 300, 200));
    emit menu->aboutToShow();
    EXPECT_TRUE(w.Action(CommandId::ZoomElements)->isEnabled());
    EXPECT_TRUE(w.Action(CommandId::ZoomSelection)->isEnabled());
}

TEST_F(RulerWindow, RulersDrawTheScaleAndFollowTheCursor) {
    WriteIni("[General]\r\nLinealeWeiss=1\r\n");
    TMainWindow& w = Start();
    TEditor& page = Page();
    page.ZoomAndCentre(0.2f, {0, 0});
    TRuler* horizontal = w.HorizontalRuler();
    TRuler* vertical = w.VerticalRuler();
    EXPECT_EQ(horizontal->height(), 22);
    EXPECT_EQ(vertical->width(), 22);
    // The drawing area's pixel 0 lies where the rulers count from.
    const int origin =
        w.PageView()->viewport()->mapTo(&w, QPoint()).x() - horizontal->mapTo(&w, QPoint()).x();
    const std::vector<TRulerTick> ticks = horizontal->Ticks();
    ASSERT_GE(ticks.size(), 10u);
    EXPECT_EQ(ticks[0].Pixel, 20 + origin); // 10 mm at 2 pixels per millimetre
    EXPECT_EQ(ticks[4].Label, QStringLiteral("50"));
    EXPECT_EQ(horizontal->UnitCaption(), QStringLiteral(" mm "));
    EXPECT_FALSE(vertical->Ticks().empty());

    // The cursor marks follow the cursor position the page reports, and go when the mouse leaves
    // the drawing area.
    page.OnStatus(QStringLiteral("X: 1"), QStringLiteral("Y: 1"), {}, {}, TPoint{120, 80}, page.Zoom);
    EXPECT_EQ(horizontal->CursorMark(), 120 + origin);
    EXPECT_TRUE(vertical->CursorMark().has_value());
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(w.PageView()->viewport(), &leave);
    EXPECT_FALSE(horizontal->CursorMark().has_value());
    EXPECT_FALSE(vertical->CursorMark().has_value());

    // The picture: white ground, ticks and labels, the unit at the end and a blue cursor mark.
    page.OnStatus({}, {}, {}, {}, TPoint{130, 80}, page.Zoom);
    const QImage image = horizontal->grab().toImage();
    EXPECT_EQ(image.pixelColor(ticks[1].Pixel + 1, 10), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(ticks[1].Pixel, 20), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(130 + origin, 10), QColor(0, 0, 255));
    image.save(QDir::current().filePath(QStringLiteral("horizontal_ruler.png")));
    vertical->grab().toImage().save(QDir::current().filePath(QStringLiteral("vertical_ruler.png")));
}

} // namespace
} // namespace korvo::test
