// The page's Build group, Split group and dissolve commands with the real group and component
// kinds: what the page holds afterwards, and that it stores and reads back.
#include "editor/page.h"
#include "editor/pagestream.h"
#include "objects/binarystream.h"
#include "objects/component.h"
#include "objects/group.h"
#include "objects/shapes.h"

#include <gtest/gtest.h>

namespace korvo {
namespace {

// Counts the snapshots the page's commands ask for instead of recording them, so a test can check
// one request per command.
class CountingPage : public TEditor {
public:
    int snapshots = 0;
    void PushUndo() override { ++snapshots; }
};

std::unique_ptr<TElemRect> Rect(float l, float t) {
    auto r = std::make_unique<TElemRect>();
    r->SetRect({l, t, l + 10, t + 10});
    return r;
}

TEST(GroupCommands, BuildAndSplitWithTheRealGroup) {
    CountingPage page;
    // Rectangles at x 0, 20 and 40 with only the first and third selected, so grouping leaves the
    // middle one beside the new group, which goes last and takes the first rectangle's top-left
    // corner as its reference point.
    for (int i = 0; i < 3; ++i) {
        page.AddObject(Rect(20.f * i, 0)).SetSelected(i != 1);
    }
    page.GroupSelection();
    ASSERT_EQ(page.Objects.size(), 2u);
    auto* group = dynamic_cast<TElemGroup*>(page.Objects.back().get());
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->Children.size(), 2u);
    EXPECT_EQ(group->GetReferencePoint(), (TPointF{0, 0}));

    // The page's objects store and read back with the group in them.
    StreamWriter out;
    // Written to a stream and read into a fresh page, the group must come back under its own type
    // code with both children.
    page.WriteObjects(out, false);
    const QByteArray bytes = out.Data();
    TEditor copy;
    StreamReader in(bytes);
    copy.ReadObjects(in);
    ASSERT_EQ(copy.Objects.size(), 2u);
    EXPECT_EQ(copy.Objects[1]->TypeCode, tcGroup);
    EXPECT_EQ(copy.Objects[1]->ChildList()->size(), 2u);

    page.UngroupSelection();
    ASSERT_EQ(page.Objects.size(), 3u);
    for (const auto& e : page.Objects) {
        EXPECT_EQ(e->TypeCode, tcRect);
    }
    // One snapshot for the grouping and one for the splitting.
    EXPECT_EQ(page.snapshots, 2);
}

TEST(GroupCommands, DissolvingAComponentKeepsItsSymbolAndDropsItsTexts) {
    CountingPage page;
    auto parent = std::make_unique<TElemComponent>();
    auto component = std::make_unique<TElemComponent>();
    component->Symbol->Children.push_back(Rect(0, 0));
    auto contact = std::make_unique<TElemContact>();
    TElemContact* loose = contact.get();
    component->Symbol->Children.push_back(std::move(contact));
    // Giving the component a parent also makes the contact in its symbol point at that parent;
    // dissolving must undo this on both sides, leaving the parent with no children.
    component->SetParent(parent.get());
    EXPECT_EQ(loose->ParentComponent, parent.get());
    page.AddObject(std::move(component)).SetSelected(true);
    page.DissolveComponents();
    ASSERT_EQ(page.Objects.size(), 2u);
    EXPECT_EQ(page.Objects[0]->TypeCode, tcRect);
    // The contact on the page is the same object that sat in the symbol, not a new one.
    EXPECT_EQ(page.Objects[1].get(), loose);
    EXPECT_TRUE(loose->Selected);
    EXPECT_EQ(loose->ParentComponent, nullptr);
    EXPECT_TRUE(parent->Children().empty());
}

} // namespace
} // namespace korvo
