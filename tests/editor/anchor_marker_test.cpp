// The anchor marker of the component editor's page: a drag in edit mode moves it to the snapped
// position and notifies once, Escape leaves it where it was, a press on it starts no object
// gesture, a hidden marker lets the press through, and it paints as a red disc with a black rim.
#include "editor/page.h"
#include "editor/snapping.h"
#include "editor/tools/anchorgesture.h"
#include "editor/tools/edittool.h"
#include "objects/canvas.h"
#include "support/fake_element.h"
#include "support/pointer_page.h"

#include <gtest/gtest.h>

#include <QImage>

namespace korvo {
namespace {

using test::FakeElement;
using test::PageBytes;

class AnchorMarker : public test::PointerPage {
protected:
    void SetUp() override {
        PointerPage::SetUp();
        page.AnchorMarkerShown = true;
        page.AnchorMarkerPosition = {100, 100};
        page.OnAnchorMarkerMoved = [this] { ++moves; };
    }
    bool Dragging() {
        auto* tool = dynamic_cast<EditTool*>(&page.Tool());
        return tool != nullptr && dynamic_cast<AnchorGesture*>(tool->CurrentGesture()) != nullptr;
    }
    int moves = 0;
};

TEST_F(AnchorMarker, ADragMovesItToTheSnappedPositionAndNotifiesOnce) {
    Press({102, 99});
    EXPECT_TRUE(Dragging());
    EXPECT_TRUE(page.AnchorMarkerDragging);
    Drag({110, 120});
    Drag({125, 146});
    EXPECT_EQ(page.AnchorMarkerPosition, (TPointF{100, 100})); // only the drag image moves
    Release({125, 146});
    const TPointF expected = SnapPoint(page, {123, 147}, false);
    ASSERT_EQ(expected, (TPointF{120, 150})); // the grid of 10 catches it
    EXPECT_EQ(page.AnchorMarkerPosition, expected);
    EXPECT_FALSE(page.AnchorMarkerDragging);
    EXPECT_EQ(moves, 1);
    EXPECT_FALSE(page.CanUndo());

    // A click that does not move it sends nothing.
    Click(expected);
    EXPECT_EQ(moves, 1);
}

TEST_F(AnchorMarker, EscapeLeavesItWhereItWas) {
    Press({100, 100});
    Drag({160, 170});
    EXPECT_TRUE(page.KeyPress({Qt::Key_Escape, {}}));
    EXPECT_FALSE(Dragging());
    EXPECT_FALSE(page.AnchorMarkerDragging);
    Release({160, 170});
    EXPECT_EQ(page.AnchorMarkerPosition, (TPointF{100, 100}));
    EXPECT_EQ(moves, 0);
}

TEST_F(AnchorMarker, APressOnItLeavesTheObjectsUnderItAloneUnlessItIsHidden) {
    Add(std::make_unique<FakeElement>(tcRect, TPointF{50, 50}, TPointF{150, 150}));
    const QByteArray before = PageBytes(page);
    DragAlong({100, 100}, {{130, 130}});
    EXPECT_EQ(page.SelectedCount(), 0);
    EXPECT_EQ(PageBytes(page), before);
    EXPECT_EQ(moves, 1);

    page.AnchorMarkerShown = false;
    page.AnchorMarkerPosition = {100, 100};
    Click({100, 100});
    EXPECT_EQ(page.SelectedCount(), 1);
    EXPECT_EQ(moves, 1);
}

TEST_F(AnchorMarker, PaintsARedDiscWithABlackRimAtItsPosition) {
    DisplaySettings display;
    display.GridContrast = 0;
    page.Display = &display;
    page.AnchorMarkerPosition = {40, 30};
    QImage image(page.ControlSize(), QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        Canvas canvas(image);
        page.Paint(canvas, {0, 0, image.width(), image.height()});
        canvas.End();
    }
    const auto at = [&](int x, int y) { return FromQColor(QColor(image.pixel(x, y))); };
    EXPECT_EQ(at(40, 30), clRed);
    EXPECT_EQ(at(42, 31), clRed);
    EXPECT_EQ(at(45, 30), clBlack);
    EXPECT_EQ(at(40, 25), clBlack);
    EXPECT_NE(at(47, 30), clBlack);
    EXPECT_NE(at(47, 30), clRed);

    // Not painted while it is dragged: the drag image shows it instead.
    page.AnchorMarkerDragging = true;
    image.fill(Qt::white);
    {
        Canvas canvas(image);
        page.Paint(canvas, {0, 0, image.width(), image.height()});
        canvas.End();
    }
    EXPECT_NE(at(40, 30), clRed);
}

} // namespace
} // namespace korvo
