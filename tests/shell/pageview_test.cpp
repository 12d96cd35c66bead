// The page widget on the offscreen platform: what a screenshot shows, how scroll bars and the page
// control's position follow each other, switching pages, wheel zoom, and the mouse and keys
// handed to the page's tool.
#include "editor/page.h"
#include "editor/tools/pagetool.h"
#include "objects/processstate.h"
#include "shell/pageview.h"
#include "shell_support.h"
#include "support/fake_element.h"
#include "support/object_builders.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>

namespace korvo {
namespace {

// Tests for TPageView showing a TEditor page. Screenshots check which pixels belong to the sheet
// and which to the surround. Scroll bars are checked against the page's ControlPos and
// ScrollX/ScrollY in both directions. SetPage is checked to hand the host over and to restore each
// page's own scroll and zoom. The ShownPage fixtures size the view to 800 × 600, attach the page
// in SetUp and detach it in TearDown, so each fixture test starts with a shown, laid-out view.
// Pages whose NewTool returns recording tools capture the pointer, key, overlay, abort and
// auto-scroll calls that the viewport passes on.
constexpr TColor kPage = 0xF2FEFF;
// The surround painted beyond the sheet's edge, checked at x = 594, at y = 420 and at the
// viewport's far corner.
constexpr TColor kGrey = 0x808080;

// An 800 × 600 view showing a page of the kind.
template <typename PageKind>
class ShownPage : public ::testing::Test {
protected:
    // The event loop is run once after show so the viewport has its final size before tests read
    // scroll ranges or grab pixels.
    void SetUp() override {
        view.resize(800, 600);
        view.SetPage(&page);
        view.show();
        QCoreApplication::processEvents();
    }
    // Detaching clears the page's callbacks into the view (the cursor test shows OnCursor and
    // OnAutoScrolled emptied). The page is destroyed after the view, so it must not keep calling
    // into a widget that no longer exists.
    void TearDown() override { view.SetPage(nullptr); }

    // Declared before view, so it is destroyed after the view at teardown.
    PageKind page;
    TPageView view;
};

class PageViewWidget : public ShownPage<TEditor> {
protected:
    // A screenshot of the whole widget, and a pixel of it at a viewport position.
    QImage Shot() { return view.grab().toImage().convertToFormat(QImage::Format_RGB32); }
    // grab() covers the whole widget, frame and scroll bars included, so viewport coordinates are
    // mapped into widget coordinates before reading the pixel.
    TColor At(const QImage& shot, int x, int y) {
        const QPoint p = view.viewport()->mapTo(&view, QPoint(x, y));
        return FromQColor(QColor(shot.pixel(p)));
    }

    // A release reports no held buttons, as Qt does once the button is up; other event types
    // report the button as held. The global position is derived from the same viewport point so
    // both positions agree.
    void Send(QEvent::Type type, Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint at) {
        const Qt::MouseButtons buttons =
            type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
        QMouseEvent event(type, QPointF(at), QPointF(view.viewport()->mapToGlobal(at)), button, buttons,
                          modifiers);
        QCoreApplication::sendEvent(view.viewport(), &event);
    }
};

TEST_F(PageViewWidget, ScreenshotShowsTheSheetOnGrey) {
    // A4 landscape at 0.2 is 594 × 420 pixels: it fits, so no scroll bar and no scrolling.
    EXPECT_FALSE(view.horizontalScrollBar()->isVisible());
    const QImage shot = Shot();
    // Saved only for inspection by eye; no check below reads the file.
    shot.save(QStringLiteral("/tmp/korvo_pageview_sheet.png"));
    EXPECT_EQ(At(shot, 10, 10), kPage);
    EXPECT_EQ(At(shot, 300, 200), kPage);
    // The sheet covers viewport pixels 0–593 × 0–419, so (593, 419) is its last pixel and x = 594
    // or y = 420 already lies in the surround.
    EXPECT_EQ(At(shot, 593, 419), kPage);
    EXPECT_EQ(At(shot, 594, 100), kGrey);
    EXPECT_EQ(At(shot, 100, 420), kGrey);
    EXPECT_EQ(At(shot, view.viewport()->width() - 1, view.viewport()->height() - 1), kGrey);
}

TEST_F(PageViewWidget, ScrolledScreenshotWithGridGuideAndHandles) {
    // Zoom 1 with scroll bars; the page scrolled by (900, 600) shows the guide at x = 1000 at
    // viewport x = 100 and the object's handles around (1100, 700)–(1300, 800).
    auto& e =
        page.AddObject(std::make_unique<test::FakeElement>(tcRect, TPointF{1100, 700}, TPointF{1300, 800}));
    page.VerticalGuides.push_back(std::make_unique<TGuideLine>(TGuideLine{1000}));
    page.SetZoom(1);
    view.SyncToPage();
    EXPECT_TRUE(view.horizontalScrollBar()->isVisible()); // at once, not after the next events
    // The scroll is set on the page, not on the bar, so the bar has to follow it to 900.
    page.SetScrollPosition({900, 600});
    page.SelectObject(e, true);
    page.ShowSelectionFrame();
    view.Repaint();
    EXPECT_EQ(view.horizontalScrollBar()->value(), 900);
    EXPECT_EQ(page.ControlPos, (TPoint{-900, -600}));

    // Viewport point = page point − scroll. The guide at 1000 − 900 lands at x = 100, and the
    // object's corner (1100, 700) − (900, 600) lands at (200, 100).
    const QImage shot = Shot();
    shot.save(QStringLiteral("/tmp/korvo_pageview.png"));
    EXPECT_EQ(At(shot, 100, 5), 0xFF0000);  // guide line, blue
    EXPECT_EQ(At(shot, 200, 100), clBlack); // grid point at page (1100, 700)
    EXPECT_EQ(At(shot, 205, 100), kPage);   // between grid points
    EXPECT_EQ(At(shot, 191, 91), clBlack);  // inside handle 0 at (188, 88)–(196, 96)
    EXPECT_EQ(At(shot, 188, 88), clWhite);  // its border
}

TEST_F(PageViewWidget, ScrollBarsFollowTheControlAndMoveIt) {
    page.SetZoom(1); // 2970 × 2100
    view.SyncToPage();
    QScrollBar* h = view.horizontalScrollBar();
    QScrollBar* v = view.verticalScrollBar();
    // The maximum is the content size less the visible size, so at the bar's end the sheet's last
    // column touches the viewport's right edge.
    EXPECT_EQ(h->maximum(), 2970 - view.viewport()->width());
    EXPECT_EQ(v->maximum(), 2100 - view.viewport()->height());
    EXPECT_EQ(h->singleStep(), TPageView::kScrollStep);
    // The vertical step, 40, is exactly what SliderSingleStepAdd moves the control by below.
    EXPECT_EQ(v->singleStep(), 40);

    std::vector<std::pair<bool, bool>> rulers;
    // The page reports which rulers a scroll affects. A horizontal scroll reports (true, false),
    // once for the one change.
    page.OnRulersChanged = [&](bool horizontal, bool vertical) { rulers.emplace_back(horizontal, vertical); };
    // Moving the bar drives the page: ControlPos becomes the negated value and ScrollX the value
    // itself.
    h->setValue(300);
    EXPECT_EQ(page.ControlPos, (TPoint{-300, 0}));
    EXPECT_EQ(page.ScrollX, 300);
    ASSERT_EQ(rulers.size(), 1u);
    EXPECT_EQ(rulers[0], std::make_pair(true, false));
    // One step down moves y from 0 to −40 while x stays at −300.
    v->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(page.ControlPos, (TPoint{-300, -40}));

    // Zooming to the page fits it into the client with no scroll bar left.
    page.ZoomPage();
    EXPECT_EQ(h->maximum(), 0);
    EXPECT_EQ(v->maximum(), 0);
    EXPECT_EQ(page.ControlPos, (TPoint{0, 0}));
    EXPECT_LE(page.ControlSize().width(), view.viewport()->width());
    EXPECT_LE(page.ControlSize().height(), view.viewport()->height());
}

TEST_F(PageViewWidget, SwitchingPagesKeepsEachScrollPosition) {
    page.SetZoom(1);
    view.SyncToPage();
    // This scroll is stored in the page's ScrollX/ScrollY and must come back when the page is
    // shown again.
    page.SetScrollPosition({700, 500});
    TEditor other;
    other.SetZoom(2);
    other.ScrollX = 1000;
    other.ScrollY = 800;
    // The view takes over the other page's stored scroll (1000, 800) for its bars and ControlPos,
    // and its zoom of 2 reaches State().View. The first page loses its host.
    view.SetPage(&other);
    EXPECT_EQ(other.Host(), &view);
    EXPECT_EQ(page.Host(), nullptr);
    EXPECT_EQ(view.horizontalScrollBar()->value(), 1000);
    EXPECT_EQ(other.ControlPos, (TPoint{-1000, -800}));
    EXPECT_DOUBLE_EQ(State().View.ZoomX, 2);
    // Back on the first page its (700, 500) returns, and the detached page keeps its own ScrollX
    // untouched.
    view.SetPage(&page);
    EXPECT_EQ(view.horizontalScrollBar()->value(), 700);
    EXPECT_EQ(page.ControlPos, (TPoint{-700, -500}));
    EXPECT_EQ(other.ScrollX, 1000);
}

TEST_F(PageViewWidget, WheelZoomKeepsThePointUnderTheCursorInView) {
    page.SetZoom(1);
    view.SyncToPage();
    page.SetScrollPosition({400, 300});
    // With scroll (400, 300) at zoom 1, the viewport point (100, 100) is page (500, 400). After
    // one step up to 1.2, that page point is brought to the viewport centre, within a pixel.
    ASSERT_TRUE(view.WheelZoom(true, QPoint(100, 100))); // page point (500, 400)
    EXPECT_FLOAT_EQ(page.Zoom, 1.2f);
    const TPoint centre = page.PageToDevice({500, 400});
    EXPECT_NEAR(centre.X, view.viewport()->width() / 2, 1);
    EXPECT_NEAR(centre.Y, view.viewport()->height() / 2, 1);

    ASSERT_TRUE(view.WheelZoom(false, QPoint(200, 200)));
    EXPECT_FLOAT_EQ(page.Zoom, 1);

    // From 29 one step up ends at the top zoom of 30 and still counts as a zoom. From 30 there is
    // no further step, so WheelZoom returns false.
    page.SetZoom(29);
    EXPECT_TRUE(view.WheelZoom(true, QPoint(10, 10)));
    EXPECT_FLOAT_EQ(page.Zoom, 30);
    EXPECT_FALSE(view.WheelZoom(true, QPoint(10, 10)));
    // At the lower end a step down from 0.055 stops at 0.05. From 0.05 nothing changes and false
    // is returned.
    page.SetZoom(0.055f);
    EXPECT_TRUE(view.WheelZoom(false, QPoint(10, 10)));
    EXPECT_FLOAT_EQ(page.Zoom, 0.05f);
    EXPECT_FALSE(view.WheelZoom(false, QPoint(10, 10)));
    // While the left button is held, the wheel refuses to zoom even where a step would fit.
    page.LeftDown = true;
    EXPECT_FALSE(view.WheelZoom(true, QPoint(10, 10)));
    EXPECT_FLOAT_EQ(page.Zoom, 0.05f);
}

TEST_F(PageViewWidget, WheelOverThePageZoomsAndIsReported) {
    page.SetZoom(1);
    view.SyncToPage();
    std::vector<std::pair<bool, QPoint>> wheel;
    // PageWheel fires for every wheel event over the page, whether it zooms or not, with its
    // direction and viewport position.
    QObject::connect(&view, &TPageView::PageWheel,
                     [&](bool up, QPoint device, Qt::KeyboardModifiers) { wheel.emplace_back(up, device); });
    const QPoint at(120, 80);
    // An angle delta of +120 on y is one notch away from the user, read as "up".
    QWheelEvent up(at, view.viewport()->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton,
                   Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(view.viewport(), &up);
    ASSERT_EQ(wheel.size(), 1u);
    EXPECT_TRUE(wheel[0].first);
    EXPECT_EQ(wheel[0].second, at);
    EXPECT_FLOAT_EQ(page.Zoom, 1.2f);

    // With wheel zoom off, the event is still reported but the zoom stays at 1.2.
    view.SetWheelZooms(false);
    QWheelEvent down(at, view.viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                     Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(view.viewport(), &down);
    ASSERT_EQ(wheel.size(), 2u);
    EXPECT_FALSE(wheel[1].first);
    EXPECT_FLOAT_EQ(page.Zoom, 1.2f);
}

// A tool for every mode that records what reaches it.
class RecordingTool : public PageTool {
public:
    // Every pointer call is appended with its kind to vectors owned by the page, so the record
    // outlives any one tool.
    RecordingTool(TEditor& page, PageMode mode, std::vector<std::pair<std::string, PointerEvent>>& events,
                  std::vector<KeyEvent>& keys)
        : PageTool(page), mode_(mode), events_(events), keys_(keys) {}
    PageMode Mode() const override { return mode_; }
    void Press(const PointerEvent& e) override { events_.emplace_back("press", e); }
    void Move(const PointerEvent& e) override { events_.emplace_back("move", e); }
    void Release(const PointerEvent& e) override { events_.emplace_back("release", e); }
    void DoubleClick(const PointerEvent& e) override { events_.emplace_back("double", e); }
    // Claims every key as handled after recording it.
    bool Key(const KeyEvent& e) override {
        keys_.push_back(e);
        return true;
    }

private:
    PageMode mode_;
    std::vector<std::pair<std::string, PointerEvent>>& events_;
    std::vector<KeyEvent>& keys_;
};

class RecordingPage : public TEditor {
public:
    std::vector<std::pair<std::string, PointerEvent>> events;
    std::vector<KeyEvent> keys;

protected:
    // Each tool the page obtains here writes into the same two vectors, whatever its mode.
    std::unique_ptr<PageTool> NewTool(PageMode mode) override {
        return std::make_unique<RecordingTool>(*this, mode, events, keys);
    }
};

TEST(PageViewEvents, MouseAndKeysReachThePageToolInDevicePixelsAndPageUnits) {
    RecordingPage page;
    // Zoom 2 makes page units differ from device pixels, so the Page field can only match if it
    // comes from DeviceToPage.
    page.SetZoom(2);
    TPageView view;
    view.resize(800, 600);
    view.SetPage(&page);
    view.show();
    QCoreApplication::processEvents();
    // Unlike the fixture's Send, the held buttons are passed separately, so a move can report the
    // left button as held.
    const auto send = [&](QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons,
                          Qt::KeyboardModifiers modifiers, QPointF at) {
        QMouseEvent event(type, at, view.viewport()->mapToGlobal(at), button, buttons, modifiers);
        QCoreApplication::sendEvent(view.viewport(), &event);
    };
    // (30.5, 40.75) reaches the tool as device (30, 40): both fractions are dropped, not rounded.
    send(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, Qt::ShiftModifier, {30.5, 40.75});
    send(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, Qt::NoModifier, {31, 40});
    send(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, Qt::NoModifier, {31, 41});
    // A right double click is passed to DoubleClick and not to Press.
    send(QEvent::MouseButtonDblClick, Qt::RightButton, Qt::RightButton, Qt::NoModifier, {50, 60});
    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier);
    // The key goes to the view, not the viewport, and still reaches the tool's Key with its
    // modifiers.
    QCoreApplication::sendEvent(&view, &key);

    const std::vector<std::pair<std::string, QPoint>> expected = {
        {"press", {30, 40}}, {"move", {31, 40}}, {"release", {31, 41}}, {"double", {50, 60}}};
    ASSERT_EQ(page.events.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const auto& [what, e] = page.events[i];
        EXPECT_EQ(what, expected[i].first);
        EXPECT_EQ(e.Device, (TPoint{expected[i].second.x(), expected[i].second.y()}));
        EXPECT_EQ(e.Page, page.DeviceToPage(e.Device));
    }
    EXPECT_EQ(page.events[0].second.Button, Qt::LeftButton);
    EXPECT_TRUE(page.events[0].second.Modifiers & Qt::ShiftModifier);
    EXPECT_EQ(page.events[1].second.Buttons, Qt::LeftButton);
    EXPECT_EQ(page.events[3].second.Button, Qt::RightButton);
    ASSERT_EQ(page.keys.size(), 1u);
    EXPECT_EQ(page.keys[0].Key, Qt::Key_A);
    EXPECT_EQ(page.keys[0].Modifiers, Qt::ControlModifier);
    // Detached by hand, since this plain test has no fixture TearDown.
    view.SetPage(nullptr);
}

// A tool that draws a drag image while its switch says so and records what the view asks of it.
class OverlayTool : public PageTool {
public:
    OverlayTool(TEditor& page, PageMode mode, std::vector<std::string>& calls)
        : PageTool(page), mode_(mode), calls_(calls) {}
    PageMode Mode() const override { return mode_; }
    // Left presses are logged as "press" and others as "other press", which the lost-mouse test
    // tells apart.
    void Press(const PointerEvent& e) override {
        TrackPress(e);
        calls_.push_back(e.Button == Qt::LeftButton ? "press" : "other press");
    }
    void Move(const PointerEvent& e) override {
        // Each move is kept whole so tests can read its device point and held buttons.
        moves.push_back(e);
        calls_.push_back("move");
    }
    void Release(const PointerEvent& e) override {
        TrackRelease(e);
        calls_.push_back("release");
    }
    // The lost-mouse test expects "abort" straight after "press".
    void Abort() override { calls_.push_back("abort"); }
    // The view asks this to decide whether to draw the tool's images over a cached scene.
    bool HasOverlay() const override { return overlay; }
    // A black square at page (100, 100)–(150, 150), device (20, 20)–(30, 30) at the zoom of 0.2.
    void PaintOverlay(Canvas& canvas) override {
        canvas.FillRect({100, 100, 150, 150}, CanvasBrush{clBlack});
        ++overlayPaints;
    }

    // Switched by the tests, which then call OverlayChanged so the view notices.
    bool overlay = false;
    // Compared with the object's drawCount to show overlay frames do not redraw the scene.
    int overlayPaints = 0;
    std::vector<PointerEvent> moves;

private:
    PageMode mode_;
    std::vector<std::string>& calls_;
};

class OverlayPage : public TEditor {
public:
    std::vector<std::string> calls;
    // The cast relies on this page's NewTool making OverlayTool objects.
    OverlayTool& Current() { return static_cast<OverlayTool&>(Tool()); }

protected:
    std::unique_ptr<PageTool> NewTool(PageMode mode) override {
        return std::make_unique<OverlayTool>(*this, mode, calls);
    }
};

class PageViewGestures : public ShownPage<OverlayPage> {
protected:
    void Send(QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons, QPoint at) {
        QMouseEvent event(type, QPointF(at), QPointF(view.viewport()->mapToGlobal(at)), button, buttons,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(view.viewport(), &event);
    }
    // Grabs the viewport alone, so image pixels are already viewport coordinates.
    QImage Shot() { return view.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32); }
};

TEST_F(PageViewGestures, DragImagesAreDrawnOverTheSceneRenderedOnceUntilThePageInvalidatesIt) {
    auto& object = static_cast<test::FakeElement&>(
        page.AddObject(std::make_unique<test::FakeElement>(tcRect, TPointF{500, 500}, TPointF{900, 800})));
    // A first shot renders the scene and gives drawCount a baseline.
    Shot();
    const int drawnBefore = object.drawCount;
    ASSERT_GT(drawnBefore, 0);

    // The tool starts drawing images: the scene is rendered once, then only the images follow.
    page.Current().overlay = true;
    page.OverlayChanged();
    QImage shot = Shot();
    // With images on, the scene is rendered once more into the cache, and the square covers
    // viewport (25, 25).
    EXPECT_EQ(object.drawCount, drawnBefore + 1);
    EXPECT_EQ(FromQColor(QColor(shot.pixel(25, 25))), clBlack);
    for (int frame = 0; frame < 3; ++frame) {
        page.OverlayChanged();
        shot = Shot();
    }
    EXPECT_EQ(object.drawCount, drawnBefore + 1);
    // Three more overlay changes repaint only the images: drawCount stays put while overlayPaints
    // counts 1 + 3 = 4.
    EXPECT_EQ(page.Current().overlayPaints, 4);
    EXPECT_EQ(FromQColor(QColor(shot.pixel(25, 25))), clBlack);

    // What the page invalidates is rendered again; so is everything after a scroll or a repaint.
    page.InvalidateObject(object);
    Shot();
    EXPECT_EQ(object.drawCount, drawnBefore + 2);
    // After the invalidated part has been redrawn, another overlay change costs no scene draw.
    page.OverlayChanged();
    Shot();
    EXPECT_EQ(object.drawCount, drawnBefore + 2);
    // Repaint renders the whole scene again even while images are shown.
    page.Repaint();
    Shot();
    EXPECT_EQ(object.drawCount, drawnBefore + 3);

    // Without images the page paints as before, every time.
    page.Current().overlay = false;
    page.Repaint();
    shot = Shot();
    // Without images each grab draws the object afresh: two shots, two more draws.
    EXPECT_EQ(object.drawCount, drawnBefore + 4);
    EXPECT_EQ(FromQColor(QColor(shot.pixel(25, 25))), 0xF2FEFF); // the sheet
    Shot();
    EXPECT_EQ(object.drawCount, drawnBefore + 5);
}

TEST_F(PageViewGestures, ThePagesCursorShapesShowOverTheViewport) {
    ASSERT_TRUE(page.OnCursor);
    // The view installs OnCursor while it shows the page. Standard shapes map to Qt cursors.
    page.OnCursor(PageCursor::SizeVertical);
    EXPECT_EQ(view.viewport()->cursor().shape(), Qt::SizeVerCursor);
    page.OnCursor(PageCursor::Rotate);
    // Rotate has no Qt shape, so it becomes a bitmap cursor with the hot spot CursorHotSpot gives
    // for it.
    EXPECT_EQ(view.viewport()->cursor().shape(), Qt::BitmapCursor);
    EXPECT_EQ(view.viewport()->cursor().hotSpot(), CursorHotSpot(PageCursor::Rotate));
    EXPECT_EQ(view.CursorShown(), PageCursor::Rotate);
    // A page no longer shown asks the view for nothing.
    view.SetPage(nullptr);
    EXPECT_FALSE(page.OnCursor);
    EXPECT_FALSE(page.OnAutoScrolled);
}

TEST_F(PageViewGestures, AnAutoScrollStepSendsAMoveAtTheCursorAfterAPause) {
    const QPoint rest(120, 90);
    // The cursor is parked at (120, 90), away from the press at (300, 200). The move that follows
    // must come from the current cursor and not from the press point.
    QCursor::setPos(view.viewport()->mapToGlobal(rest));
    QCoreApplication::processEvents();
    // Where setPos leaves the cursor elsewhere, the positions cannot be told apart, so the test is
    // skipped.
    if (view.viewport()->mapFromGlobal(QCursor::pos()) != rest) {
        GTEST_SKIP() << "the platform does not move the cursor";
    }
    Send(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, {300, 200});
    // Moves caused by the press are dropped, so only the auto-scroll's move is left to see.
    page.Current().moves.clear();
    ASSERT_TRUE(page.OnAutoScrolled);
    // The page calls this after scrolling itself during a drag; the view answers with a delayed
    // move.
    page.OnAutoScrolled();
    EXPECT_TRUE(page.Current().moves.empty()); // not at once: after the pause
    ASSERT_TRUE(test::WaitFor([&] { return !page.Current().moves.empty(); }, 1000));
    const PointerEvent& move = page.Current().moves.back();
    EXPECT_EQ(move.Device, (TPoint{120, 90}));
    EXPECT_EQ(move.Buttons, Qt::LeftButton); // the button is still held
}

TEST_F(PageViewGestures, AGestureThatLostItsMouseIsAborted) {
    struct Case {
        const char* name;
        std::function<void()> loseMouse;
    };
    // Application-modal and parented to the view, so showing it takes input away from the view.
    QDialog box(&view);
    box.setWindowModality(Qt::ApplicationModal);
    const Case cases[] = {
        {"focus went",
         [&] {
             QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
             QCoreApplication::sendEvent(&view, &out);
         }},
        {"a modal box opened",
         [&] {
             box.show();
             QCoreApplication::processEvents();
         }},
        {"the program left the foreground",
         [] {
             // Leaving and re-entering the foreground in one go still counts as losing the mouse.
             emit qApp->applicationStateChanged(Qt::ApplicationInactive);
             emit qApp->applicationStateChanged(Qt::ApplicationActive);
         }},
        {"the release never came",
         [&] {
             // A second left press while the view still counts the left button as down means the
             // release was missed.
             Send(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, {50, 60});
         }},
    };
    for (const Case& c : cases) {
        page.calls.clear();
        Send(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, {40, 40});
        ASSERT_TRUE(page.LeftDown);
        c.loseMouse();
        // Only the first two calls are compared, because a case may log more afterwards, such as
        // the re-press logging a new "press".
        const std::vector<std::string> first(
            page.calls.begin(), page.calls.begin() + std::min<std::ptrdiff_t>(2, std::ssize(page.calls)));
        EXPECT_EQ(first, (std::vector<std::string>{"press", "abort"})) << c.name;
        // When only "press" and "abort" were logged, the page must no longer count the left button
        // as down.
        EXPECT_FALSE(page.LeftDown && page.calls.size() == 2) << c.name;
        // The box is hidden and the button released so the next case starts from a clean state;
        // hiding an already hidden box does nothing.
        box.hide();
        QCoreApplication::processEvents();
        Send(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, {40, 40});
    }
    // Without a held button nothing is aborted, and a right press during a drag is no lost release.
    page.calls.clear();
    QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QCoreApplication::sendEvent(&view, &out);
    // Focus lost before any press aborts nothing. A right press while left is held then reaches
    // the tool as "other press", not as a missed release.
    Send(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, {40, 40});
    Send(QEvent::MouseButtonPress, Qt::RightButton, Qt::LeftButton | Qt::RightButton, {40, 40});
    EXPECT_EQ(page.calls, (std::vector<std::string>{"press", "other press"}));
}

TEST_F(PageViewGestures, FloatingObjectsKeepTheMouseInTheDrawingArea) {
    TElement& rect = page.AddObject(test::Rect(100, 100, 200, 150));
    page.SelectObject(rect, true);
    // Duplicating the selection puts the page into FloatingPlacement, which the next line
    // requires.
    page.DuplicateSelection();
    ASSERT_EQ(page.Mode(), PageMode::FloatingPlacement);
    // In that mode the view grabs the mouse for its viewport, so moves outside it still arrive.
    view.SyncMouseGrab();
    EXPECT_EQ(QWidget::mouseGrabber(), view.viewport());

    // A move beyond the area's edge reaches the page at the nearest pixel of the area.
    const QRect client = view.viewport()->rect();
    // The point (right + 40, −15) reaches the page clamped to the nearest pixel inside: x becomes
    // client.right() and y becomes 0.
    Send(QEvent::MouseMove, Qt::NoButton, Qt::NoButton, {client.right() + 40, -15});
    ASSERT_FALSE(page.Current().moves.empty());
    EXPECT_EQ(page.Current().moves.back().Device, (TPoint{client.right(), 0}));

    // The placement ends: the mouse is free again.
    page.SetMode(PageMode::Edit);
    view.SyncMouseGrab();
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    Send(QEvent::MouseMove, Qt::NoButton, Qt::NoButton, {client.right() + 40, -15});
    EXPECT_EQ(page.Current().moves.back().Device, (TPoint{client.right() + 40, -15}));
}

} // namespace
} // namespace korvo
