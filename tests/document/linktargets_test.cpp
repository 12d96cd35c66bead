/*
 * Checks how LinkTargets gathers the texts flagged as link targets from every page of a document
 * into one group per page, and how LinkTargetName cuts a listed entry back to its name. One setup
 * is read twice: once leaving out an edited text with plain page captions, and once with nothing
 * left out and numbered captions. The expectations show that pages without targets get no group,
 * that group members count, that a contact flagged as a target does not, and that a text whose
 * shown form differs from its raw text is listed as "raw | shown".
 */
#include "document/linktargets.h"

#include "document/document.h"
#include "document/placeholders.h"
#include "objects/contact.h"
#include "objects/group.h"
#include "objects/text.h"

#include <gtest/gtest.h>

using namespace korvo;

namespace {

std::unique_ptr<TElemText> Target(const QString& raw, bool isTarget = true) {
    auto text = std::make_unique<TElemText>();
    text->IsLinkTarget = isTarget;
    text->Text = raw;
    text->ShownText = raw;
    return text;
}

} // namespace

TEST(LinkTargets, TargetsOfEveryPageInDesignatorOrderWithShownPlaceholders) {
    // Page numbers are kept out of designators, so the target texts are compared exactly as
    // written.
    ScopedValue designatorOption(State().DesignatorPageNumbers, false);
    TDocument document;
    // The resolver is attached before any page exists; the "<PAGENO> | 3" entry expected below
    // depends on the third page's placeholder being resolved to that page's number.
    TPlaceholderResolver resolver(document);
    resolver.AttachNewPages();

    TEditor& first = document.AddPage(QStringLiteral("Cover"));
    first.AddObject(Target(QStringLiteral("R10")));
    first.AddObject(Target(QStringLiteral("plain"), false));
    // This text is passed as the edited object in the first query, so it is the one target
    // expected to be missing from that list.
    TElement& edited = first.AddObject(Target(QStringLiteral("R1")));
    auto group = std::make_unique<TElemGroup>();
    group->Children.push_back(Target(QStringLiteral("R2")));
    first.AddObject(std::move(group));
    auto contact = std::make_unique<TElemContact>(); // contacts are never targets
    contact->IsLinkTarget = true;
    contact->Text = QStringLiteral("C1");
    first.AddObject(std::move(contact));
    document.AddPage(QStringLiteral("Empty"));
    TEditor& third = document.AddPage(QStringLiteral("Motors"));
    // Target({}) starts with empty raw and shown text; SetText then puts in the placeholder, and
    // the entry below shows that only the shown form becomes the page number.
    TElemText& pageNumber = static_cast<TElemText&>(third.AddObject(Target({})));
    pageNumber.SetText(QStringLiteral("<PAGENO>"));

    // The second page has no targets and gets no group, and "plain" is not flagged. R2 comes
    // before R10, so the order is by the numbers in the names, not plain character order, which
    // would put R10 first.
    const std::vector<TLinkTargetGroup> expected{
        {QStringLiteral("Cover"), {QStringLiteral("R2"), QStringLiteral("R10")}},
        {QStringLiteral("Motors"), {QStringLiteral("<PAGENO> | 3")}},
    };
    EXPECT_EQ(LinkTargets(document, &edited, false), expected);

    // With no edited object R1 comes back and sorts first. With the flag set, each caption starts
    // with the page's one-based position: "Motors" is the third page, even though the empty second
    // page is not listed.
    const std::vector<TLinkTargetGroup> numbered = LinkTargets(document, nullptr, true);
    ASSERT_EQ(numbered.size(), 2u);
    EXPECT_EQ(numbered[0].Caption, QStringLiteral("1: Cover"));
    EXPECT_EQ(numbered[0].Items, QStringList({"R1", "R2", "R10"}));
    EXPECT_EQ(numbered[1].Caption, QStringLiteral("3: Motors"));

    // Only the part before the first " | " is kept; a name without the separator comes back
    // unchanged.
    EXPECT_EQ(LinkTargetName(QStringLiteral("<PAGENO> | 3")), QStringLiteral("<PAGENO>"));
    EXPECT_EQ(LinkTargetName(QStringLiteral("a | b | c")), QStringLiteral("a"));
    EXPECT_EQ(LinkTargetName(QStringLiteral("R1")), QStringLiteral("R1"));
    document.Pages.clear();
}
