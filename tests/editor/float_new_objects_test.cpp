// Objects made outside the page float like a paste: a click puts them down as one undo step,
// Escape takes them away without a trace, and the clipboard is never asked.
#include "editor/page.h"
#include "objects/shapes.h"
#include "support/page_builders.h"

#include <gtest/gtest.h>

namespace korvo {
namespace {

using test::PageBytes;

TEST(FloatNewObjects, AClickPlacesThemAsOneStepAndEscapeLeavesNothing) {
    for (const bool place : {true, false}) {
        SCOPED_TRACE(place);
        TEditor page;
        auto kept = std::make_unique<TElemRect>();
        kept->SetRect({100, 100, 200, 150});
        TElement& old = page.AddObject(std::move(kept));
        page.SelectObject(old, true);
        const QByteArray before = PageBytes(page);

        auto made = std::make_unique<TElemRect>();
        made->SetRect({-120, -120, -80, -100});
        TElementList objects;
        objects.push_back(std::move(made));
        page.FloatNewObjects(std::move(objects));
        ASSERT_EQ(page.Mode(), PageMode::FloatingPlacement);
        ASSERT_EQ(page.Objects.size(), 2u);
        EXPECT_FALSE(old.Selected);
        EXPECT_TRUE(page.Objects[1]->Selected);

        if (place) {
            const TPoint at = page.PageToDevice({500, 400});
            page.PlacingClick(at);
            EXPECT_EQ(page.Mode(), PageMode::Edit);
            const TRectF box = page.Objects[1]->GetBounds(nullptr);
            EXPECT_NEAR((box.Left + box.Right) / 2, page.DeviceToPage(at).X, 0.01);
            ASSERT_EQ(page.UndoList.size(), 1u);
            page.Undo();
            EXPECT_EQ(page.Objects.size(), 1u);
        } else {
            page.EndOrCancel();
            EXPECT_EQ(PageBytes(page), before);
            EXPECT_TRUE(page.UndoList.empty());
            EXPECT_TRUE(page.PendingSnapshot.isEmpty());
        }
    }
}

} // namespace
} // namespace korvo
