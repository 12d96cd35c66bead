// The search window's rows and the contact, link and parent/child lists derived from a document
// built here: substring matches sorted over the whole row text, components outside the parts list
// never found, rows that find their component again by serial (and know when it is gone), an
// in-place value edit as one undo step, and the lists' clipboard text exactly.
#include "library/componentlists.h"

#include "document/document.h"
#include "editor/page.h"
#include "library/componentprops.h"
#include "objects/component.h"
#include "objects/contact.h"
#include "objects/group.h"
#include "objects/processstate.h"
#include "objects/shapes.h"
#include "objects/text.h"
#include "support/object_builders.h"

#include <gtest/gtest.h>

namespace korvo {
namespace {

TElemComponent& AddPart(TEditor& page, const QString& prefix, int number, const QString& value) {
    auto c = test::Part({0, 0}, {{-10, 10}});
    c->Designator = prefix;
    c->AutoNumber = true;
    c->SetNumber(number);
    SetLabelText(*c->ValueText, value);
    return static_cast<TElemComponent&>(page.AddObject(std::move(c)));
}

std::unique_ptr<TElemText> LinkText(const QString& text) {
    auto t = std::make_unique<TElemText>();
    t->ApplyFormat(text, t->Font, 0, t->TextHeight());
    return t;
}

QStringList Designators(const std::vector<TSearchRow>& rows) {
    QStringList list;
    for (const TSearchRow& row : rows) {
        list << row.Designator;
    }
    return list;
}

TEST(ComponentSearch, FindsBySubstringSortsOverTheRowTextAndSkipsThoseOutsideThePartsList) {
    TDocument document;
    TEditor& first = document.AddPage(QStringLiteral("  Main  "));
    TEditor& second = document.AddPage(QStringLiteral("Power"));
    AddPart(first, "R", 2, "1k");
    AddPart(first, "R", 10, "1k");
    AddPart(first, "R", 1, "1k");
    AddPart(first, "C", 1, "100n").InPartsList = false;
    AddPart(second, "R", 11, "4k7");

    // R1, R2 and R10 with one value: R10 comes first ("0" sorts before "|").
    std::vector<TSearchRow> rows = SearchComponents(document, false, {}, {});
    EXPECT_EQ(Designators(rows), QStringList({"R10", "R1", "R2"}));
    EXPECT_EQ(rows[0].PageName, "Main");
    EXPECT_EQ(rows[0].Text().section(u'|', 0, 2), "R10|1k|Main");

    struct Case {
        bool allPages;
        QString identifier;
        QString value;
        QStringList found;
    };
    const Case cases[] = {
        {true, "R1", "", {"R10", "R11", "R1"}},
        {true, "", "4k", {"R11"}},
        {true, "r", "", {}}, // case-sensitive
        {true, "C", "", {}}, // not in the parts list
        {true, "", "", {"R10", "R11", "R1", "R2"}},
        {false, "R11", "", {}}, // on the other page
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Designators(SearchComponents(document, c.allPages, c.identifier, c.value)), c.found)
            << c.identifier.toStdString() << "/" << c.value.toStdString();
    }
    {
        const ScopedValue english(State().LanguageIndex, 1);
        EXPECT_EQ(FoundComponentsText(3), " Found: 3 components");
    }

    document.TabPageNumbers = true;
    rows = SearchComponents(document, true, "R11", {});
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].PageName, "2: Power");
}

TEST(ComponentSearch, RowsFindTheirComponentAgainAndEditItsValueAsOneUndoStep) {
    TDocument document;
    document.AddPage(QStringLiteral("One"));
    TEditor& page = document.AddPage(QStringLiteral("Two"));
    auto group = std::make_unique<TElemGroup>();
    auto inner = test::Part({0, 0}, {});
    inner->Designator = "K";
    inner->AutoNumber = true;
    inner->SetNumber(4);
    group->Children.push_back(std::move(inner));
    page.AddObject(std::move(group));

    const std::vector<TSearchRow> rows = SearchComponents(document, true, "K4", {});
    ASSERT_EQ(rows.size(), 1u);
    const TComponentPlace place = FindComponentBySerial(document, rows[0].Component);
    ASSERT_NE(place.Component, nullptr);
    EXPECT_EQ(place.Page, 1u);

    const std::size_t undo = page.UndoList.size();
    ASSERT_TRUE(SetComponentValue(document, rows[0].Component, "24V"));
    EXPECT_EQ(place.Component->ValueText->Text, "24V");
    EXPECT_EQ(page.UndoList.size(), undo + 1);

    // Undo reads the objects anew: the row's component is gone, and nothing is changed for it.
    page.Undo();
    EXPECT_EQ(FindComponentBySerial(document, rows[0].Component).Component, nullptr);
    EXPECT_FALSE(SetComponentValue(document, rows[0].Component, "12V"));
    EXPECT_EQ(FindComponentBySerial(document, 0).Component, nullptr);
}

TEST(ComponentLists, ContactLinkAndParentChildListsAndTheirClipboardText) {
    TDocument document;
    TEditor& first = document.AddPage(QStringLiteral("Control"));
    TEditor& second = document.AddPage(QStringLiteral("Power"));
    document.AddPage(QStringLiteral("Empty"));

    TElemComponent& coil = AddPart(first, "K", 1, "24V");
    coil.AcceptsChildren = true;
    TElemComponent& contact = AddPart(first, "K", 0, "");
    contact.AutoNumber = false;
    contact.Symbol->Children.push_back(test::Contact({0, 0}, "13"));
    contact.Symbol->Children.push_back(test::Contact({0, 30}, "14"));
    contact.SetParent(&coil);
    SetLabelText(*contact.DesignatorText, "K1");
    TElemComponent& remote = AddPart(second, "K", 0, "NO");
    remote.AutoNumber = false;
    SetLabelText(*remote.DesignatorText, "K1");
    remote.SetParent(&coil);
    remote.ShowValue = true;

    // Contact list: the chosen pages in page order, every contact of every component.
    const std::vector<QStringList> contacts = ContactListRows(document, {1, 0});
    EXPECT_EQ(TabSeparatedLines(contacts), "Control\tK1\tC13\t13\r\nControl\tK1\tC14\t14\r\n");

    // Link list: top-level texts only, "???" for an unknown target; a grouped text is a target.
    auto source = LinkText("to motor");
    source->LinkTarget = "M1";
    first.AddObject(std::move(source));
    auto broken = LinkText("lost");
    broken->LinkTarget = "nowhere";
    broken->ExternalLink = "https://example.org/x";
    second.AddObject(std::move(broken));
    auto target = LinkText("M1");
    target->IsLinkTarget = true;
    auto group = std::make_unique<TElemGroup>();
    group->Children.push_back(std::move(target));
    second.AddObject(std::move(group));
    auto hidden = LinkText("inside");
    hidden->LinkTarget = "M1";
    auto otherGroup = std::make_unique<TElemGroup>();
    otherGroup->Children.push_back(std::move(hidden));
    first.AddObject(std::move(otherGroup));
    EXPECT_EQ(TabSeparatedLines(LinkListRows(document)),
              "Control\tto motor\t->\tPower\tM1\r\n"
              "Power\tlost\t->\t???\t???\r\n"
              "Power\tlost\t->\tExtern\thttps://example.org/x\r\n");

    // Parent/child tree: a child on another page says where it is; pages without parents are
    // left out.
    std::vector<TListNode> tree = ParentChildTree(document, false, true);
    ASSERT_EQ(tree.size(), 1u);
    EXPECT_EQ(tree[0].Text, "Control");
    ASSERT_EQ(tree[0].Children.size(), 1u);
    EXPECT_EQ(tree[0].Children[0].Text, "K1");
    EXPECT_EQ(ParentChildClipboardText(tree), "Control\tK1\tK1 / \t13\r\n"
                                              "Control\tK1\tK1 / \t14\r\n"
                                              "Control\tK1\tK1 / NO auf Seite \"Power\"\r\n");
    document.TabPageNumbers = true;
    tree = ParentChildTree(document, false, false);
    EXPECT_EQ(ParentChildClipboardText(tree), "1: Control\tK1\tK1 / \r\n"
                                              "1: Control\tK1\tK1 / NO auf Seite \"2: Power\"\r\n");
    document.CurrentPageIndex = 1;
    EXPECT_TRUE(ParentChildTree(document, true, false).empty());
}

} // namespace
} // namespace korvo
