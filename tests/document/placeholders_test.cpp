// Text placeholders: the expansion table in its order, case and occurrence rules, the designator's
// page number, the parent and child words, the 255-character cut, and the resolver that wires a
// document's pages (page of the text, expansion modes, the page count while a file is read).
#include "document/document.h"
#include "document/placeholders.h"
#include "objects/component.h"
#include "objects/group.h"
#include "objects/processstate.h"
#include "objects/text.h"

#include <gtest/gtest.h>

#include <vector>

namespace korvo {
namespace {

// Turns a UTF-8 literal into a QString for comparisons.
QString Fixed(const char* s) {
    return QString::fromUtf8(s);
}

// A context with every source of text fixed: PageIndex is 0-based, so PAGENO shows 2, and time and
// date come from lambdas that return constants, so the results never vary.
TPlaceholderContext BaseContext(const std::vector<TDocumentVariable>& variables) {
    TPlaceholderContext c;
    c.Variables = variables;
    c.DocumentFileName = QStringLiteral("/home/ada/plans/Pump Station.krv7");
    c.PageCount = 5;
    c.PageIndex = 1;
    c.PageName = QStringLiteral("Supply");
    c.TimeText = [] { return QStringLiteral("12:34:56"); };
    c.DateText = [] { return QStringLiteral("24.12.26"); };
    return c;
}

TEST(ResolveText, ExpandsEachPlaceholderOfTheTable) {
    const std::vector<TDocumentVariable> variables = {
        {QStringLiteral("Author"), QStringLiteral("Ada")},
        {QStringLiteral(""), QStringLiteral("never")},
        {QStringLiteral("Rev"), QStringLiteral("C")},
    };
    // Names match in any case, so <REV> finds the variable Rev; FILENAME is the part after the
    // last slash and FILEPATH the part up to and including it; an unclosed <PAGENO and unknown
    // names stay as they are.
    const TPlaceholderContext c = BaseContext(variables);
    const struct {
        const char* raw;
        const char* shown;
    } cases[] = {
        {"<TIME>", "12:34:56"},
        {"<DATE>", "24.12.26"},
        {"<FILENAME>", "Pump Station.krv7"},
        {"<FILEPATH>", "/home/ada/plans/"},
        {"<VERSION>", "Korvo 7.0"},
        {"by <Author> rev <REV>", "by Ada rev C"},
        {"<>", "<>"}, // the row without a name is skipped
        {"<PAGENO>/<PAGECOUNT>", "2/5"},
        {"<PAGENAME>", "Supply"},
        {"<pageno> <PageNo> <PAGENO>", "2 2 2"},
        {"<PAGENO", "<PAGENO"},
        {"<PARENT_ID> <CHILDNO> <CHILDCHAR>", "<PARENT_ID> <CHILDNO> <CHILDCHAR>"}, // no parent
        {"<Unknown>", "<Unknown>"},
        {"plain", "plain"},
    };
    for (const auto& t : cases) {
        // The raw text is printed on failure to name the case.
        EXPECT_EQ(ResolveText(Fixed(t.raw), c), Fixed(t.shown)) << t.raw;
    }
}

TEST(ResolveText, ReplacesInTableOrderSoEarlierValuesMayHoldLaterPlaceholders) {
    // A variable's value is expanded by the placeholders after it, never by those before it.
    const std::vector<TDocumentVariable> forward = {{QStringLiteral("A"), QStringLiteral("<B>@<PAGENO>")},
                                                    {QStringLiteral("B"), QStringLiteral("x")}};
    // Forward: A expands to <B>@<PAGENO>, then B's later row turns <B> into x, and the page
    // number, which comes after the variables, into 2.
    EXPECT_EQ(ResolveText(QStringLiteral("<A>"), BaseContext(forward)), QStringLiteral("x@2"));
    const std::vector<TDocumentVariable> backward = {{QStringLiteral("B"), QStringLiteral("x")},
                                                     {QStringLiteral("A"), QStringLiteral("<B><VERSION>")}};
    // Backward: B's row has already run when A inserts <B>, so it stays, and <VERSION> stays too,
    // which shows the version comes before the variables in the table.
    EXPECT_EQ(ResolveText(QStringLiteral("<A>"), BaseContext(backward)), QStringLiteral("<B><VERSION>"));
}

TEST(ResolveText, FilePathAndNameOfUntitledAndBareNames) {
    // A default context: with no file name both path and name are empty, and a bare name gives an
    // empty path.
    TPlaceholderContext c;
    c.DocumentFileName.clear();
    EXPECT_EQ(ResolveText(QStringLiteral("[<FILEPATH>|<FILENAME>]"), c), QStringLiteral("[|]"));
    c.DocumentFileName = QStringLiteral("plan.krv7");
    EXPECT_EQ(ResolveText(QStringLiteral("[<FILEPATH>|<FILENAME>]"), c), QStringLiteral("[|plan.krv7]"));
}

TEST(ResolveText, DesignatorShowsItsPageNumberUnlessLinkedToAParent) {
    const std::vector<TDocumentVariable> none;
    TPlaceholderContext c = BaseContext(none);
    c.IsDesignator = true;
    // Without the option a designator is left unchanged.
    EXPECT_EQ(ResolveText(QStringLiteral("R5"), c), QStringLiteral("R5"));
    c.DesignatorPageNumbers = true;
    // With the option the page number goes in front: PageIndex 1 plus one gives 2.
    EXPECT_EQ(ResolveText(QStringLiteral("R5"), c), QStringLiteral("2R5"));
    c.IsDesignator = false; // a value text gets no number
    EXPECT_EQ(ResolveText(QStringLiteral("4k7"), c), QStringLiteral("4k7"));
    c.IsDesignator = true;
    // With a parent, the parent's designator is taken as given, already holding its 2, and nothing
    // is added in front, so ChildIndex 0 yields 2K1.1.
    c.HasParent = true;
    c.ParentDesignator = QStringLiteral("2K1");
    c.ChildIndex = 0;
    EXPECT_EQ(ResolveText(QStringLiteral("<PARENT_ID>.<CHILDNO>"), c), QStringLiteral("2K1.1"));
}

TEST(ResolveText, ChildWordsFromThePositionAmongTheParentsChildren) {
    // ChildIndex is 0-based; CHILDNO shows it plus one. For the letters, 0..25 are a..z, and from
    // 26 an upper-case letter goes in front: 26 gives Aa, 52 gives Ba, and 701 = 26*26 + 25 gives
    // Zz.
    const struct {
        int d;
        const char* letters;
    } cases[] = {{0, "a"}, {1, "b"}, {25, "z"}, {26, "Aa"}, {27, "Ab"}, {51, "Az"}, {52, "Ba"}, {701, "Zz"}};
    const std::vector<TDocumentVariable> none;
    TPlaceholderContext c = BaseContext(none);
    c.HasParent = true;
    c.ParentDesignator = QStringLiteral("K3");
    c.ParentValue = QStringLiteral("24 V");
    for (const auto& t : cases) {
        EXPECT_EQ(ChildLetterCode(t.d), Fixed(t.letters)) << t.d;
        c.ChildIndex = t.d;
        // Placeholder names match in any case here too, <parent_id> and <Parent_Value> included.
        EXPECT_EQ(ResolveText(QStringLiteral("<parent_id>/<Parent_Value>:<CHILDNO><childchar>"), c),
                  QStringLiteral("K3/24 V:%1%2").arg(t.d + 1).arg(Fixed(t.letters)))
            << t.d;
    }
}

TEST(ResolveText, CutsTheResultTo255Characters) {
    const std::vector<TDocumentVariable> variables = {{QStringLiteral("Long"), QString(200, u'x')}};
    TPlaceholderContext c = BaseContext(variables);
    // Each <LONG> gives 200 characters: 200 + 1 + 200 = 401 is cut to the first 255, which keeps
    // the bar at index 200.
    const QString shown = ResolveText(QStringLiteral("<LONG>|<LONG>"), c);
    EXPECT_EQ(shown.size(), 255);
    EXPECT_EQ(shown.mid(200, 1), QStringLiteral("|"));
    // The page number in front of a designator counts towards the limit too.
    c.IsDesignator = true;
    c.DesignatorPageNumbers = true;
    // 255 Rs with the 2 in front would make 256, so the last R is dropped.
    EXPECT_EQ(ResolveText(QString(255, u'R'), c), QStringLiteral("2") + QString(254, u'R'));
}

// --- The resolver over a document --------------------------------------------------------------------

class PlaceholderResolverTest : public ::testing::Test {
protected:
    // AttachNewPages lets the resolver serve the pages the document adds later, so texts on each
    // page from AddPage below are expanded; time and date are fixed to T and D.
    PlaceholderResolverTest() : resolver(document) {
        resolver.AttachNewPages();
        resolver.TimeText = [] { return QStringLiteral("T"); };
        resolver.DateText = [] { return QStringLiteral("D"); };
        document.DocumentVariables = {{QStringLiteral("Project"), QStringLiteral("Pump")}};
    }
    // The destructor body runs before any member is destroyed, so the pages are emptied while the
    // resolver and the document still exist.
    ~PlaceholderResolverTest() override { document.Pages.clear(); }

    // The text goes onto its page before SetText, so the expansion that SetText triggers already
    // sees that page.
    TElemText& AddText(TEditor& page, const QString& raw) {
        auto text = std::make_unique<TElemText>();
        TElemText& t = *text;
        page.AddObject(std::move(text));
        t.SetText(raw);
        return t;
    }

    // Declared first, so it is set before the document exists and restored after the document and
    // the resolver are gone; each test starts with designator page numbers off.
    ScopedValue<bool> designatorOption{State().DesignatorPageNumbers, false};
    TDocument document;
    TPlaceholderResolver resolver;
};

TEST_F(PlaceholderResolverTest, TextsOfEachPageUseTheirOwnPage) {
    TEditor& first = document.AddPage(QStringLiteral("Cover"));
    TElemText& a = AddText(first, QStringLiteral("<PAGENO>/<PAGECOUNT> <pagename> <Project>"));
    TEditor& second = document.AddPage(QStringLiteral("Motors"));
    TElemText& b = AddText(second, QStringLiteral("<PAGENO>/<PAGECOUNT> <PAGENAME> <TIME> <DATE>"));
    EXPECT_EQ(a.ShownText, QStringLiteral("1/1 Cover Pump")); // the second page did not exist yet
    EXPECT_EQ(b.ShownText, QStringLiteral("2/2 Motors T D"));
    // The shown text did not follow the new page; RefreshShownText expands it again and now finds
    // two pages.
    a.RefreshShownText();
    EXPECT_EQ(a.ShownText, QStringLiteral("1/2 Cover Pump"));
    // Text keeps the raw placeholders; only ShownText changes.
    EXPECT_EQ(a.Text, QStringLiteral("<PAGENO>/<PAGECOUNT> <pagename> <Project>"));
}

TEST_F(PlaceholderResolverTest, RefreshFollowsPagesThatMovedAndHiddenComponentTexts) {
    TEditor& first = document.AddPage(QStringLiteral("Cover"));
    TEditor& second = document.AddPage(QStringLiteral("Motors"));
    TElemText& a = AddText(second, QStringLiteral("<PAGENO>"));
    auto group = std::make_unique<TElemGroup>();
    group->Children.push_back(std::make_unique<TElemText>());
    auto& inGroup = static_cast<TElemText&>(*group->Children.back());
    second.AddObject(std::move(group));
    inGroup.SetText(QStringLiteral("<PAGENAME>"));
    auto& component = static_cast<TElemComponent&>(first.AddObject(std::make_unique<TElemComponent>()));
    // The value text is hidden, yet the document-wide refresh still expands it, as checked below.
    component.ShowValue = false;
    component.ValueText->SetText(QStringLiteral("<PAGENO>"));
    ASSERT_EQ(a.ShownText, QStringLiteral("2"));
    // Swapping the pointers reorders the pages without moving them, so the references first and
    // second stay valid.
    std::swap(document.Pages[0], document.Pages[1]);
    second.PageName = QStringLiteral("Drives");
    // One call refreshes the texts of every page, the one in the group included: a is now on page
    // 1 and the component on page 2.
    RefreshShownTexts(document);
    EXPECT_EQ(a.ShownText, QStringLiteral("1"));
    EXPECT_EQ(inGroup.ShownText, QStringLiteral("Drives"));
    EXPECT_EQ(component.ValueText->ShownText, QStringLiteral("2"));
}

TEST_F(PlaceholderResolverTest, ExpansionModesDecideForTextsOutsideTheDocument) {
    document.AddPage(QStringLiteral("One"));
    document.AddPage(QStringLiteral("Two"));
    document.CurrentPageIndex = 1;
    TEditor library; // a page that is not one of the document's, like the library panel
    // AttachPage hooks a single page to the resolver without adding it to the document.
    resolver.AttachPage(library);

    TElemText& outside = AddText(library, QStringLiteral("<PAGENAME>"));
    // In the default mode a text outside the document is left raw.
    EXPECT_EQ(outside.ShownText, QStringLiteral("<PAGENAME>"));
    // OnInsertion expands it against the document's current page, index 1, giving the name Two and
    // the number 2.
    resolver.Mode = TExpansionMode::OnInsertion;
    outside.SetText(QStringLiteral("<PAGENAME> <PAGENO>"));
    EXPECT_EQ(outside.ShownText, QStringLiteral("Two 2"));

    // A text on one of the document's pages is expanded with its own page's name.
    TElemText& inside = AddText(*document.Pages[0], QStringLiteral("<PAGENAME>"));
    EXPECT_EQ(inside.ShownText, QStringLiteral("One"));
    resolver.Mode = TExpansionMode::Raw;
    inside.SetText(QStringLiteral("<PAGENAME>!"));
    EXPECT_EQ(inside.ShownText, QStringLiteral("<PAGENAME>!"));
    resolver.Mode = TExpansionMode::Normal;
    // When PageNameOverride is set, its result replaces the page's own name.
    resolver.PageNameOverride = [] { return QStringLiteral("Relay"); };
    inside.SetText(QStringLiteral("<PAGENAME>"));
    EXPECT_EQ(inside.ShownText, QStringLiteral("Relay"));
}

TEST_F(PlaceholderResolverTest, ComponentTextsUseTheParentAndThePageNumberOption) {
    // The option is on for this test alone; this guard gives back the fixture's value on return.
    ScopedValue option(State().DesignatorPageNumbers, true);
    document.AddPage(QStringLiteral("One"));
    TEditor& page = document.AddPage(QStringLiteral("Two"));
    // The component is placed on the page before its texts are set, so they expand with page Two.
    auto make = [&](const QString& designator, const QString& value) -> TElemComponent& {
        auto c = std::make_unique<TElemComponent>();
        TElemComponent& ref = *c;
        page.AddObject(std::move(c));
        ref.DesignatorText->SetText(designator);
        ref.ValueText->SetText(value);
        return ref;
    };
    TElemComponent& coil = make(QStringLiteral("K1"), QStringLiteral("24 V"));
    TElemComponent& first = make(QStringLiteral("<PARENT_ID>.<CHILDNO>"), QStringLiteral("<PARENT_VALUE>"));
    TElemComponent& second = make(QStringLiteral("<PARENT_ID><CHILDCHAR>"), QStringLiteral("NO"));
    // The option puts 2 in front of the designator but not of the value.
    EXPECT_EQ(coil.DesignatorText->ShownText, QStringLiteral("2K1"));
    EXPECT_EQ(coil.ValueText->ShownText, QStringLiteral("24 V"));
    // Unlinked, a child's designator is its own with the page number.
    EXPECT_EQ(second.DesignatorText->ShownText, QStringLiteral("2<PARENT_ID><CHILDCHAR>"));

    // After linking, each text is refreshed so it expands again with the parent known.
    first.SetParent(&coil);
    second.SetParent(&coil);
    for (TElemComponent* c : {&first, &second}) {
        c->DesignatorText->RefreshShownText();
        c->ValueText->RefreshShownText();
    }
    // first is the coil's first child, so CHILDNO is 1; second is its second child, letter b; both
    // use the coil's shown designator 2K1 with nothing more in front.
    EXPECT_EQ(first.DesignatorText->ShownText, QStringLiteral("2K1.1"));
    EXPECT_EQ(first.ValueText->ShownText, QStringLiteral("24 V"));
    EXPECT_EQ(second.DesignatorText->ShownText, QStringLiteral("2K1b"));
}

TEST_F(PlaceholderResolverTest, PageCountWhileADocumentIsReadIsTheAnnouncedCount) {
    // Three pages, the first holding "<PAGECOUNT>": when it is read, only one page exists yet.
    TDocument source;
    for (const char* name : {"A", "B", "C"}) {
        TEditor& page = source.AddPage(QString::fromLatin1(name));
        if (source.Pages.size() == 1) {
            AddText(page, QStringLiteral("<PAGECOUNT> pages"));
        }
    }
    // The source is written out whole, then read back into the fixture's document, whose resolver
    // expands the texts.
    const QByteArray bytes = SaveDocumentBytes(source, DocumentFileMode::Document);

    const TFileResult result =
        LoadDocumentBytes(document, bytes, DocumentLoadMode::Document, QStringLiteral("three.krv7"));
    ASSERT_TRUE(result.Ok) << result.Message.toStdString();
    ASSERT_EQ(document.Pages.size(), 3u);
    // Expanded while the first page was read, when it was the only page yet.
    auto& text = dynamic_cast<TElemText&>(*document.Pages[0]->Objects.at(0));
    EXPECT_EQ(text.ShownText, QStringLiteral("3 pages"));
    // The count the document reports matches the 3 the text used while the file was being read.
    EXPECT_EQ(document.PageCountForPlaceholders(), 3);
}

} // namespace
} // namespace korvo
