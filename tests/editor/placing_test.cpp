// Floating placement after a paste: a click puts the objects down where the mouse is and leaves
// exactly one undo step; Escape takes them away and leaves page and history as before the paste.
#include "editor/page.h"
#include "objects/binarystream.h"
#include "objects/shapes.h"
#include "support/page_builders.h"

#include <gtest/gtest.h>

namespace korvo {
namespace {

using test::PageBytes;

class PlacingTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto rect = std::make_unique<TElemRect>();
        rect->SetRect({100, 100, 200, 150});
        page.AddObject(std::move(rect));
        page.SelectAll();
        page.ShowSelectionFrame();
        page.OnModeFinished = [this] { ++modeFinished; };
        before = PageBytes(page);
        page.DuplicateSelection();
        ASSERT_EQ(page.Mode(), PageMode::FloatingPlacement);
        ASSERT_EQ(page.Objects.size(), 2u);
    }
    TEditor page;
    QByteArray before;
    int modeFinished = 0;
};

TEST_F(PlacingTest, ClickPutsTheCopyDownWithOneUndoStep) {
    // The reference (the copy's centre, 150/125) follows the mouse to the clicked point.
    const TPoint at = page.PageToDevice({450, 325});
    page.PlacingMoveTo(page.PageToDevice({300, 300}));
    page.PlacingClick(at);
    EXPECT_EQ(page.Mode(), PageMode::Edit);
    EXPECT_EQ(modeFinished, 1);
    const TPointF landed = page.DeviceToPage(at);
    const TRectF frame = page.Objects[1]->GetBounds(nullptr);
    EXPECT_NEAR((frame.Left + frame.Right) / 2, landed.X, 0.01);
    EXPECT_NEAR((frame.Top + frame.Bottom) / 2, landed.Y, 0.01);
    ASSERT_EQ(page.UndoList.size(), 1u);
    page.Undo();
    EXPECT_EQ(PageBytes(page), before);
}

TEST_F(PlacingTest, EscapeRemovesTheFloatingObjectsAndLeavesNoHistory) {
    page.PlacingMoveTo(page.PageToDevice({600, 600}));
    page.EndOrCancel();
    EXPECT_EQ(page.Mode(), PageMode::Edit);
    EXPECT_EQ(modeFinished, 1);
    EXPECT_EQ(PageBytes(page), before);
    EXPECT_TRUE(page.UndoList.empty());
    EXPECT_TRUE(page.PendingSnapshot.isEmpty());
}

TEST_F(PlacingTest, DuplicatePlacementFloatsANewCopyAfterEachClick) {
    page.DuplicatePlacement = true;
    page.PlacingClick(page.PageToDevice({400, 400}));
    EXPECT_EQ(page.Mode(), PageMode::FloatingPlacement);
    EXPECT_EQ(page.Objects.size(), 3u);
    page.EndOrCancel();
    EXPECT_EQ(page.Objects.size(), 2u);
    EXPECT_FALSE(page.DuplicatePlacement);
    ASSERT_EQ(page.UndoList.size(), 1u);
    page.Undo();
    EXPECT_EQ(PageBytes(page), before);
}

} // namespace
} // namespace korvo
