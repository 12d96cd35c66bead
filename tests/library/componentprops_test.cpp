// Component properties as the dialog edits them: numbering by prefix, marked and unmarked fields,
// a parent that stops accepting children, and the designator after an edit.
#include "library/componentprops.h"
#include "objects/component.h"
#include "objects/group.h"
#include "support/object_builders.h"

#include <gtest/gtest.h>

namespace korvo::test {
namespace {

std::unique_ptr<TElemComponent> Designated(const QString& designator, bool autoNumber, int number = 0) {
    auto c = Part({0, 0}, {});
    c->Designator = designator;
    c->AutoNumber = autoNumber;
    c->SetNumber(number);
    return c;
}

TEST(ComponentNumbers, TheHighestNumberOfThePrefixCounts) {
    TElementList objects;
    objects.push_back(Designated("R", true, 1));
    objects.push_back(Designated("R", true, 2));
    objects.push_back(Designated("R7", false));
    objects.push_back(Designated("R0", false));           // 0 is no number
    objects.push_back(Designated("r12", false));          // another prefix
    objects.push_back(Designated("R99999999999", false)); // too long for a number
    objects.push_back(Designated("K", true, 40));
    auto group = std::make_unique<TElemGroup>();
    group->Children.push_back(Designated("R", true, 30)); // inside a group: not looked at
    objects.push_back(std::move(group));

    const struct {
        const char* prefix;
        std::int32_t next;
    } cases[] = {{"R", 7}, {"K", 40}, {"r", 12}, {"X", 0}, {"", 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(NextComponentNumber(objects, QString::fromLatin1(c.prefix)), c.next) << c.prefix;
    }
}

TEST(ComponentFields, MarkedFieldsOnlyAndContactsOnlyWhenAsked) {
    auto c = Designated("R", true, 3);
    c->Symbol->Children.push_back(Contact({0, 30}, "13"));
    const TComponentFields before = FieldsOf(*c);
    ASSERT_EQ(before.Contacts.size(), 1U);
    EXPECT_EQ(before.Contacts[0].second, "13");

    TComponentFields edited = before;
    edited.Designator = "K";
    edited.Value = "4k7";
    edited.Description = "Resistor";
    edited.Contacts[0] = {"C9", "14"};
    // Only the value is marked: the designator, description and contacts stay.
    EXPECT_FALSE(ApplyComponentFields(*c, edited, kFieldValue, false, {}));
    EXPECT_EQ(c->Designator, "R");
    EXPECT_EQ(c->ValueText->Text, "4k7");
    EXPECT_TRUE(c->Description.isEmpty());
    EXPECT_EQ(FieldsOf(*c).Contacts[0].second, "13");

    EXPECT_TRUE(ApplyComponentFields(*c, edited, kAllComponentFields, true, {}));
    EXPECT_EQ(FieldsOf(*c), edited);
}

TEST(ComponentFields, AParentThatStopsAcceptingChildrenReleasesThem) {
    auto parent = Designated("K", true, 1);
    parent->AcceptsChildren = true;
    parent->UniqueId = 77;
    auto child = Designated("", false);
    child->SetParent(parent.get());
    ASSERT_EQ(child->ParentId, 77);

    TComponentFields edited = FieldsOf(*parent);
    edited.AcceptsChildren = false;
    ApplyComponentFields(*parent, edited, kAllComponentFields, true, {parent.get(), child.get()});
    EXPECT_EQ(child->Parent, nullptr);
    EXPECT_TRUE(parent->Children().empty());
    EXPECT_EQ(child->ParentId, 77); // the stored reference stays, but names nobody now
    EXPECT_NE(parent->UniqueId, 77);

    // A child never becomes a parent.
    auto other = Designated("K", true, 2);
    other->AcceptsChildren = true;
    child->SetParent(other.get());
    TComponentFields childFields = FieldsOf(*child);
    childFields.AcceptsChildren = true;
    ApplyComponentFields(*child, childFields, kAllComponentFields, true, {});
    EXPECT_FALSE(child->AcceptsChildren);
}

TEST(ComponentFields, TheDesignatorAfterAnEdit) {
    TElementList objects;
    objects.push_back(Designated("R", true, 1));
    objects.push_back(Designated("R", true, 4));
    auto& edited = static_cast<TElemComponent&>(*objects.back());

    // An unchanged designator keeps its number; a changed one numbers anew, once more on a page.
    RenumberAfterEdit(edited, true, false, objects, true);
    EXPECT_EQ(edited.DesignatorText->Text, "R4");
    edited.Designator = "K";
    RenumberAfterEdit(edited, true, true, objects, true);
    EXPECT_EQ(edited.DesignatorText->Text, "K1");
    edited.Designator = "R";
    RenumberAfterEdit(edited, true, true, objects, false); // the library: no +1
    EXPECT_EQ(edited.DesignatorText->Text, "R1");

    // Without automatic numbering the designator is the text, and there is no number.
    edited.AutoNumber = false;
    edited.Designator = "F3";
    RenumberAfterEdit(edited, false, true, objects, true);
    EXPECT_EQ(edited.Number, -1);
    EXPECT_EQ(edited.DesignatorText->Text, "F3");
}

} // namespace
} // namespace korvo::test
