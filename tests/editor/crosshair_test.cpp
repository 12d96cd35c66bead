// The cross-hair of the drawing modes: where a mouse position puts it (a connection point of
// another object, else the grid), when it asks to be drawn again, its inverting image, and how the
// drawing tools enable, move and hide it.
#include "editor/crosshair.h"
#include "editor/page.h"
#include "editor/tools/pagetool.h"
#include "support/canvas_fixture.h"
#include "support/object_builders.h"

#include <gtest/gtest.h>

#include <vector>

namespace korvo {
namespace {

using test::Line;
using test::Part;

// A page at zoom 1 and grid 10 with a wire from (203, 197) down and a component with a pin at
// (480, 500); connection points catch within 10 units.
class CrossHairPage : public ::testing::Test {
protected:
    // The page holds a pointer to snap, so the tests can change snap's switches after construction
    // and the next Update sees them.
    CrossHairPage() {
        page.Snap = &snap;
        page.SetZoom(1);
        // The pin at (480, 500) is the target of the "component pin" row, where the mouse at (484,
        // 503) is 4 and 3 units away from it.
        page.AddObject(Part({500, 490}, {{480, 500}}));
        // The wire's upper end (203, 197) lies off the grid, so a caught position differs from
        // every grid position; the same mouse point gives (210, 200) when it is not caught.
        page.AddObject(Line({203, 197}, {203, 300}));
    }

    SnapSettings snap;
    TEditor page;
    TCrossHair crossHair;
};

TEST_F(CrossHairPage, ConnectionPointsCatchTheCrossHairOtherwiseTheGridDoes) {
    struct Case {
        const char* what;
        TPointF mouse;
        bool connectionSnap;
        bool ctrl;
        bool creating;
        TPointF position;
        bool connected;
    };
    // In "nothing near", (263.4, 247) goes to the nearest multiples of 10, (260, 250); with Ctrl
    // the grid is left out, and (205.4, 199) comes out as (205, 199).
    const Case cases[] = {
        {"wire end", {206, 199}, true, false, false, {203, 197}, true},
        {"component pin", {484, 503}, true, false, false, {480, 500}, true},
        {"nothing near", {263.4f, 247}, true, false, false, {260, 250}, false},
        {"connection snap off", {206, 199}, false, false, false, {210, 200}, false},
        {"connection snap off, Ctrl", {205.4f, 199}, false, true, false, {205, 199}, false},
        {"the wire being created", {206, 199}, true, false, true, {210, 200}, false},
    };
    // One cross-hair serves every row, so each row checks the position and the connected flag
    // rather than Update's result, which depends on the row before.
    for (const Case& c : cases) {
        snap.ConnectionSnap = c.connectionSnap;
        // In the last row, the creation flag keeps the wire end at (203, 197) from catching the
        // mouse, although the mouse is as near to it as in the first row.
        page.CreationInProgress = c.creating;
        crossHair.Update(page, c.mouse, c.ctrl);
        EXPECT_EQ(crossHair.Position, c.position) << c.what;
        EXPECT_EQ(crossHair.Connected, c.connected) << c.what;
    }
}

TEST_F(CrossHairPage, AsksForARedrawOnlyWhenThePositionOrTheConnectedStateChanged) {
    // This wire end is at (200, 200), a grid point, so switching connection snap off below changes
    // only the connected flag and not the position.
    page.AddObject(Line({200, 200}, {100, 100}));
    // Update returns whether the cross-hair must be drawn again; (263, 247) goes to (260, 250).
    EXPECT_TRUE(crossHair.Update(page, {263, 247}, false));
    EXPECT_FALSE(crossHair.Update(page, {263, 247}, false)) << "nothing changed";
    EXPECT_FALSE(crossHair.Update(page, {258, 252}, false)) << "the same grid point";
    // (201, 202) is within 10 units of the end at (200, 200) and is caught there.
    EXPECT_TRUE(crossHair.Update(page, {201, 202}, false));
    ASSERT_TRUE(crossHair.Connected);
    EXPECT_FALSE(crossHair.Update(page, {199, 201}, false)) << "the same connection point";
    snap.ConnectionSnap = false;
    EXPECT_TRUE(crossHair.Update(page, {201, 202}, false)) << "the same point, no longer connected";
    EXPECT_EQ(crossHair.Position, (TPointF{200, 200}));
    EXPECT_FALSE(crossHair.Connected);
}

// --- Image ------------------------------------------------------------------------------------------

using CrossHairPaint = test::CanvasFixture<60, 60>;

TEST_F(CrossHairPaint, BlueLinesAcrossTheClipAndTheRedSquareOnlyWhenConnectedBothInverting) {
    constexpr TColor blue = 0xFF0000;
    for (const bool connected : {false, true}) {
        TCrossHair crossHair;
        crossHair.Position = {30, 30};
        crossHair.Connected = connected;
        // The cross-hair inverts what lies under it, so painting it a second time must give this
        // copy back exactly.
        const QImage before = image.copy();
        crossHair.Paint(*canvas);
        // Both ends of row y = 30 and of column x = 30 lie on the edges of the 60 by 60 image,
        // which shows the lines run across the whole clip.
        EXPECT_EQ(FromQColor(image.pixelColor(0, 30)), blue);
        EXPECT_EQ(FromQColor(image.pixelColor(59, 30)), blue);
        EXPECT_EQ(FromQColor(image.pixelColor(30, 0)), blue);
        EXPECT_EQ(FromQColor(image.pixelColor(30, 59)), blue);
        // At zoom 1 the square's half-size is 5 pixels: its outline runs through x = 25.
        EXPECT_EQ(FromQColor(image.pixelColor(25, 27)), connected ? clRed : clWhite) << connected;
        // Paint must hand the canvas back as it found it, with the page mapping on and the copy
        // pen mode.
        EXPECT_FALSE(canvas->IsDeviceMapping()) << "the page's mapping is put back";
        EXPECT_EQ(canvas->GetPenMode(), PenMode::Copy);
        crossHair.Paint(*canvas);
        EXPECT_EQ(image, before) << connected;
    }
}

// --- Drawing tools ----------------------------------------------------------------------------------

class CountingHost : public PageHost {
public:
    // Only OverlayChanged does anything: it counts how often the page reports a changed cross-hair
    // image, while the other members give a fixed 1024 by 768 area and do nothing.
    QSize ClientSize() const override { return {1024, 768}; }
    QSize FullClientSize() const override { return {1024, 768}; }
    void ControlSizeChanged() override {}
    TPoint ScrollPosition() const override { return {}; }
    void SetScrollPosition(TPoint) override {}
    void InvalidateDeviceRect(const TRect&) override {}
    void Repaint() override {}
    void OverlayChanged() override { ++overlays; }

    int overlays = 0;
};

TEST_F(CrossHairPage, DrawingModesMoveTheCrossHairAndDropItsImageOnAModeChange) {
    CountingHost host;
    page.SetHost(&host);
    std::vector<PageCursor> cursors;
    page.OnCursor = [&](PageCursor c) { cursors.push_back(c); };
    // Converts a page point to a device point and sends a pointer move there, as the window would.
    const auto moveTo = [&](TPointF p) { page.PointerMove(page.PointerAt(page.PageToDevice(p))); };

    // Entering a drawing mode hides the cursor once and enables the cross-hair, but draws nothing
    // yet.
    page.SetMode(PageMode::Lines);
    EXPECT_EQ(cursors, std::vector<PageCursor>{PageCursor::Hidden});
    EXPECT_TRUE(page.CrossHair.Enabled);
    EXPECT_FALSE(page.HasOverlay()) << "not drawn before the mouse is over the page";

    moveTo({263, 247});
    EXPECT_TRUE(page.HasOverlay());
    EXPECT_EQ(page.CrossHair.Position, (TPointF{260, 250}));
    // One notification, for the first image at (260, 250).
    EXPECT_EQ(host.overlays, 1);
    moveTo({262, 248});
    EXPECT_EQ(host.overlays, 1) << "the same point is not drawn again";
    // (205, 199) is near the wire end at (203, 197), so the position and the connected flag both
    // change, giving a second notification.
    moveTo({205, 199});
    EXPECT_TRUE(page.CrossHair.Connected);
    EXPECT_EQ(host.overlays, 2);

    const TRect control = page.ControlRect();
    // One device pixel left of the control, the pointer is off the page, so the image is taken
    // away and a third notification follows.
    page.PointerMove(page.PointerAt({control.Left - 1, control.Top + 10}));
    EXPECT_FALSE(page.HasOverlay()) << "off the page";
    EXPECT_EQ(host.overlays, 3);
    moveTo({205, 199});
    EXPECT_TRUE(page.HasOverlay());

    // The Rectangle mode has its own cursor, and the cross-hair stays enabled.
    page.SetMode(PageMode::Rectangle);
    EXPECT_EQ(cursors.back(), PageCursor::Rectangle);
    EXPECT_FALSE(page.CrossHair.Drawn) << "the image goes with the mode change";
    EXPECT_TRUE(page.CrossHair.Enabled);

    // The Picture mode turns the cross-hair off, so later moves draw nothing.
    page.SetMode(PageMode::Picture);
    EXPECT_EQ(cursors.back(), PageCursor::Picture);
    EXPECT_FALSE(page.CrossHair.Enabled);
    moveTo({263, 247});
    EXPECT_FALSE(page.HasOverlay()) << "the picture mode has no cross-hair";
    // The host is a local that is destroyed before the fixture's page, so the page must not keep
    // pointing at it.
    page.SetHost(nullptr);
}

} // namespace
} // namespace korvo
