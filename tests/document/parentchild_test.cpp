// Families of components made again from their stored numbers: across pages and groups, copied
// families, a child copied alone, a parent that no longer exists.
#include "document/parentchild.h"
#include "objects/component.h"
#include "objects/group.h"

#include <gtest/gtest.h>

namespace korvo {
namespace {

// Builds a bare component with the stored numbers that linking reads: its own number, its parent's
// number (0 here for none), and whether it takes children.
std::unique_ptr<TElemComponent> Component(std::int32_t uniqueId, std::int32_t parentId,
                                          bool acceptsChildren) {
    auto c = std::make_unique<TElemComponent>();
    c->UniqueId = uniqueId;
    c->ParentId = parentId;
    c->AcceptsChildren = acceptsChildren;
    return c;
}

TEST(ParentChild, FamiliesAreFoundAcrossPagesAndGroups) {
    std::vector<std::unique_ptr<TEditor>> pages;
    pages.push_back(std::make_unique<TEditor>());
    pages.push_back(std::make_unique<TEditor>());
    // AddObject takes the object and returns a reference to it, cast back here to reach the
    // component fields.
    auto& parent = static_cast<TElemComponent&>(pages[0]->AddObject(Component(5, 0, true)));
    auto& child1 = static_cast<TElemComponent&>(pages[1]->AddObject(Component(6, 5, false)));
    auto group = std::make_unique<TElemGroup>();
    // This child sits inside a group, so finding it means searching group children and not only a
    // page's top-level objects.
    group->Children.push_back(Component(7, 5, false));
    auto* child2 = static_cast<TElemComponent*>(group->Children.back().get());
    pages[1]->AddObject(std::move(group));
    auto& orphan = static_cast<TElemComponent&>(pages[1]->AddObject(Component(8, 99, false)));

    // ComponentsOf gathers the components of every page, the one inside the group included, which
    // gives the count of 4.
    const std::vector<TElemComponent*> all = ComponentsOf(pages);
    ASSERT_EQ(all.size(), 4u);
    // Both lists are all components here, so every stored parent number is resolved across the two
    // pages.
    LinkParentsAndChildren(all, all);
    EXPECT_EQ(child1.Parent, &parent);
    EXPECT_EQ(child2->Parent, &parent);
    EXPECT_EQ(parent.Children(), (std::vector<TElemComponent*>{&child1, child2}));
    // Linking also sets the parent on the child's designator text.
    EXPECT_EQ(child1.DesignatorText->ParentComponent, &parent);
    EXPECT_EQ(orphan.Parent, nullptr);
    EXPECT_EQ(orphan.ParentId, 99); // the stored number stays

    // Linking again changes nothing: no child is listed twice.
    LinkParentsAndChildren(all, all);
    EXPECT_EQ(parent.Children().size(), 2u);
}

TEST(ParentChild, ACopiedFamilyIsNewAndAChildCopiedAloneStaysWithItsParent) {
    TEditor page;
    auto& parent = static_cast<TElemComponent&>(page.AddObject(Component(5, 0, true)));
    auto& child = static_cast<TElemComponent&>(page.AddObject(Component(6, 5, false)));
    // The original pair is linked first, so the number 5 is taken before the copies arrive.
    LinkParentsAndChildren(ComponentsOf(page.Objects), ComponentsOf(page.Objects));

    // A copy of parent and child, and a second copy of the child alone.
    auto& parentCopy = static_cast<TElemComponent&>(page.AddObject(Component(5, 0, true)));
    auto& childCopy = static_cast<TElemComponent&>(page.AddObject(Component(6, 5, false)));
    auto& loneCopy = static_cast<TElemComponent&>(page.AddObject(Component(6, 5, false)));
    // Only the copied pair is linked; because a component numbered 5 already exists, the copied
    // parent comes out with a new number and its copied child's ParentId follows it.
    LinkParentsAndChildren(ComponentsOf(page.Objects), {&parentCopy, &childCopy});
    // The lone copy is linked alone and keeps ParentId 5, which now matches only the original
    // parent.
    LinkParentsAndChildren(ComponentsOf(page.Objects), {&loneCopy});

    EXPECT_NE(parentCopy.UniqueId, 5);
    EXPECT_EQ(childCopy.ParentId, parentCopy.UniqueId);
    EXPECT_EQ(childCopy.Parent, &parentCopy);
    EXPECT_EQ(parentCopy.Children(), (std::vector<TElemComponent*>{&childCopy}));
    EXPECT_EQ(parent.UniqueId, 5);
    EXPECT_EQ(loneCopy.Parent, &parent);
    // Children are listed in the order they were linked: the original child, then the lone copy.
    EXPECT_EQ(parent.Children(), (std::vector<TElemComponent*>{&child, &loneCopy}));
}

} // namespace
} // namespace korvo
