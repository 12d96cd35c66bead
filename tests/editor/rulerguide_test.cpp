// A guide line dragged from a ruler: it follows the mouse on the grid, stays with one undo step when
// dropped on the page and leaves no trace when the drag ends elsewhere; hidden or fixed guide lines
// refuse the drag.
#include "editor/page.h"
#include "editor/rulerguide.h"
#include "objects/binarystream.h"
#include "objects/processstate.h"
#include "support/object_builders.h"

#include <gtest/gtest.h>

namespace korvo {
namespace {

class RulerGuide : public ::testing::Test {
protected:
    RulerGuide() {
        page.Display = &display;
        page.SetZoom(1);
        page.AddObject(test::Rect(10, 10, 50, 50));
        page.OnModified = [this] { ++modified; };
        before = Bytes();
    }
    QByteArray Bytes() const {
        StreamWriter out;
        page.WriteObjects(out, false);
        page.WriteGuides(out);
        return out.TakeData();
    }

    DisplaySettings display;
    TEditor page;
    QByteArray before;
    int modified = 0;
};

TEST_F(RulerGuide, DroppedOnThePageTheLineStaysOnTheGridWithOneUndoStep) {
    TRulerGuideDrag drag(page, false); // from the vertical ruler: a vertical line
    ASSERT_EQ(drag.Refusal(), TRulerGuideRefusal::None);
    EXPECT_EQ(drag.Line(), nullptr);
    drag.DragOver(page.PageToDevice({123, 40}), false);
    ASSERT_EQ(page.VerticalGuides.size(), 1u);
    EXPECT_EQ(page.VerticalGuides[0]->Position, 120);
    drag.DragOver(page.PageToDevice({127, 400}), false);
    EXPECT_EQ(page.VerticalGuides[0]->Position, 130);
    drag.DragOver(page.PageToDevice({127.4f, 400}), true); // Ctrl: whole units
    EXPECT_EQ(drag.Line()->Position, 127);
    EXPECT_EQ(modified, 0);
    EXPECT_TRUE(page.UndoList.empty());

    EXPECT_EQ(drag.Drop(), TRulerGuideRefusal::None);
    EXPECT_EQ(page.VerticalGuides.size(), 1u);
    EXPECT_TRUE(page.HorizontalGuides.empty());
    EXPECT_EQ(modified, 1);
    ASSERT_EQ(page.UndoList.size(), 1u);
    EXPECT_TRUE(page.PendingSnapshot.isEmpty());
    page.Undo();
    EXPECT_EQ(Bytes(), before);
}

TEST_F(RulerGuide, EndingElsewhereLeavesNoTrace) {
    {
        TRulerGuideDrag drag(page, true);
        drag.DragOver(page.PageToDevice({40, 77}), false);
        ASSERT_EQ(page.HorizontalGuides.size(), 1u);
        EXPECT_EQ(page.HorizontalGuides[0]->Position, 80);
        drag.Abandon();
        EXPECT_EQ(drag.Drop(), TRulerGuideRefusal::None) << "the drag is over";
    }
    {
        TRulerGuideDrag dropped(page, true);
        dropped.DragOver(page.PageToDevice({40, 77}), false);
    } // gone without a drop: ended elsewhere
    EXPECT_EQ(Bytes(), before);
    EXPECT_TRUE(page.UndoList.empty());
    EXPECT_TRUE(page.PendingSnapshot.isEmpty());
    EXPECT_EQ(modified, 0);
}

TEST_F(RulerGuide, HiddenOrFixedGuideLinesRefuseTheDragAndTheDropSaysWhy) {
    for (const bool hidden : {true, false}) {
        display.GuidesHidden = hidden;
        display.GuidesFixed = !hidden;
        TRulerGuideDrag drag(page, false);
        EXPECT_EQ(drag.Refusal(), TRulerGuideRefusal::GuidesLocked);
        drag.DragOver(page.PageToDevice({100, 100}), false);
        EXPECT_EQ(drag.Drop(), TRulerGuideRefusal::GuidesLocked);
    }
    display = {};
    page.LeftDown = true; // a gesture owns the page: refused without a word
    TRulerGuideDrag busy(page, false);
    EXPECT_EQ(busy.Refusal(), TRulerGuideRefusal::Busy);
    busy.DragOver(page.PageToDevice({100, 100}), false);
    EXPECT_EQ(Bytes(), before);
    EXPECT_TRUE(page.UndoList.empty());

    ScopedValue english(State().LanguageIndex, 1);
    EXPECT_EQ(GuidesLockedMessage(), QStringLiteral("You cannot add magnetic lines at the moment.\r"
                                                    "The magnetic lines are either fixed or hidden."));
}

} // namespace
} // namespace korvo
