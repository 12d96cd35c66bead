// The parts list's lines: groups by prefix in alphabetical order or by quantity, plain or collected
// values, the wrap of long designator runs, the file data, and the components gathered from pages.
#include "document/document.h"
#include "document/placeholders.h"
#include "lists/partslist.h"
#include "lists_support.h"
#include "objects/component.h"
#include "objects/group.h"
#include "objects/processstate.h"
#include "support/object_builders.h"

#include <gtest/gtest.h>

namespace korvo {
namespace {

using test::Listed;

// R and r are two groups; "5" has no prefix; D1 is not listed.
std::vector<TPartsListComponent> Mixed() {
    // Given out of order, with a digit-only designator and a lowercase prefix, so each case below
    // must sort and group them itself.
    std::vector<TPartsListComponent> c = {
        Listed("R1", "4k7"),  Listed("R10", "1k"), Listed("C2", "100n", "X7R"), Listed("R2", "4k7"),
        Listed("C1", "100n"), Listed("5", "x"),    Listed("r1", "1M"),          Listed("D1", "1N4148")};
    // D1 is the last entry, so back() clears its flag; it must appear in none of the expected
    // lists.
    c.back().InPartsList = false;
    return c;
}

// One expected rendering: the name becomes the test name suffix, and the options are the file-data
// flag, the collect flag and the quantity order, in that order.
struct LinesCase {
    const char* name;
    TPartsListOptions options;
    QStringList lines;
};

class PartsListLines : public ::testing::TestWithParam<LinesCase> {};

TEST_P(PartsListLines, AreTheListAsShown) {
    // Language index 1 gives the English title "Component list"; the file-data test shows that 0
    // and 2 give German and French.
    const ScopedValue english(State().LanguageIndex, 1);
    // No file data is passed, so the list is the title followed by each group after a " " line; by
    // quantity, the three R lines come before the two C lines and the one r line, and the "5"
    // group with its empty prefix is left out.
    const TPartsList list = BuildPartsList(Mixed(), GetParam().options, {});
    EXPECT_EQ(list.TextLines(), GetParam().lines);
}

// The natural order puts R10 before R1,R2: the run "R1,R2" sorts by its text before the last
// number.
INSTANTIATE_TEST_SUITE_P(
    Cases, PartsListLines,
    ::testing::Values(LinesCase{"PlainAlphabetical",
                                {false, false, false},
                                {"Component list", " ", "5\t= x", " ", "C1\t= 100n", "C2\t= 100n (X7R)", " ",
                                 "R1\t= 4k7", "R2\t= 4k7", "R10\t= 1k", " ", "r1\t= 1M"}},
                      LinesCase{"PlainByQuantity",
                                {false, false, true},
                                {"Component list", " ", "R1\t= 4k7", "R2\t= 4k7", "R10\t= 1k", " ",
                                 "C1\t= 100n", "C2\t= 100n (X7R)", " ", "r1\t= 1M"}},
                      LinesCase{"CollectedAlphabetical",
                                {false, true, false},
                                {"Component list", " ", "5\t= 1 x x", " ", "C1,C2\t= 2 x 100n", " ",
                                 "R10\t= 1 x 1k", "R1,R2\t= 2 x 4k7", " ", "r1\t= 1 x 1M"}},
                      LinesCase{"CollectedByQuantity",
                                {false, true, true},
                                {"Component list", " ", "R10\t= 1 x 1k", "R1,R2\t= 2 x 4k7", " ",
                                 "C1,C2\t= 2 x 100n", " ", "r1\t= 1 x 1M"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PartsList, CollectedRunsWrapAfterTheLastCommaWithinFifteenCharacters) {
    const ScopedValue english(State().LanguageIndex, 1);
    struct Case {
        int count;
        QStringList lines;
    };
    // Worked wrap: "R1,R2,R3,R4,R5," is 15 characters, so R6 starts a new line; in the twelve case
    // "R6,R7,R8,R9," is 12, and adding "R10," would reach 16, so R10 starts the third line.
    const Case cases[] = {
        {5, {"R1,R2,R3,R4,R5\t= 5 x 10k"}},
        {6, {"R1,R2,R3,R4,R5,", "R6\t= 6 x 10k"}},
        {12, {"R1,R2,R3,R4,R5,", "R6,R7,R8,R9,", "R10,R11,R12\t= 12 x 10k"}},
    };
    for (const Case& c : cases) {
        std::vector<TPartsListComponent> components;
        // Pushed from highest to lowest, so the ascending run comes from the list's own sorting.
        for (int i = c.count; i >= 1; --i) {
            components.push_back(Listed(qPrintable(QStringLiteral("R%1").arg(i)), "10k"));
        }
        const TPartsList list = BuildPartsList(components, {false, true, false}, {});
        // mid(2) drops the title and the blank line before the only group.
        EXPECT_EQ(list.TextLines().mid(2), c.lines) << c.count;
        // The entry carries the whole run.
        EXPECT_EQ(list.Lines.back().Cells[1], QString::number(c.count));
        EXPECT_EQ(list.Lines.back().Cells[0].count(u',') + 1, c.count);
    }
    // A run without a comma early enough stays whole.
    const TPartsList list = BuildPartsList({Listed("LONGDESIGNATOR1", "a"), Listed("LONGDESIGNATOR2", "a")},
                                           {false, true, false}, {});
    // "LONGDESIGNATOR1," alone is 16 characters, so no comma falls within fifteen and the run is
    // not broken.
    EXPECT_EQ(list.TextLines().mid(2), QStringList{"LONGDESIGNATOR1,LONGDESIGNATOR2\t= 2 x a"});
}

// The line after the title is empty here, not the single space that opens each group, and each
// page name becomes its own quoted line.
TEST(PartsList, FileDataAndTheOtherLanguages) {
    TPartsListFileData data;
    data.Date = QStringLiteral("13.12.26");
    data.Time = QStringLiteral("23:10:05");
    data.FileName = QStringLiteral("/home/u/Pump.krv7");
    data.PageNames = {QStringLiteral("Motors"), QStringLiteral("Wiring")};
    const struct {
        int language;
        QStringList lines;
    } cases[] = {
        {0,
         {"Stückliste", "", "Datum:\t13.12.26 Zeit: 23:10:05", "Datei:\t/home/u/Pump.krv7",
          "Blatt:\t\"Motors\"", "Blatt:\t\"Wiring\"", " ", "R1\t= 1k"}},
        {1,
         {"Component list", "", "Datum:\t13.12.26 Time: 23:10:05", "File:\t/home/u/Pump.krv7",
          "Page:\t\"Motors\"", "Page:\t\"Wiring\"", " ", "R1\t= 1k"}},
        {2,
         {"Liste des composants", "", "Datum:\t13.12.26 Heure: 23:10:05", "Fichier:\t/home/u/Pump.krv7",
          "Page:\t\"Motors\"", "Page:\t\"Wiring\"", " ", "R1\t= 1k"}},
    };
    for (const auto& c : cases) {
        const ScopedValue language(State().LanguageIndex, c.language);
        const TPartsList list = BuildPartsList({Listed("R1", "1k")}, {true, false, false}, data);
        EXPECT_EQ(list.TextLines(), c.lines) << c.language;
        // One page line per entry in PageNames, whatever the language.
        EXPECT_EQ(list.PageLineCount, 2);
    }
}

TEST(PartsList, WithoutListedComponentsOnlyTheTitleAndFileDataRemain) {
    const ScopedValue english(State().LanguageIndex, 1);
    std::vector<TPartsListComponent> none = {Listed("R1", "1k")};
    none[0].InPartsList = false;
    // With nothing listed, no group and no blank line follow the title.
    EXPECT_EQ(BuildPartsList(none, {}, {}).TextLines(), QStringList{"Component list"});
    // Four lines: title, empty line, date and file, with no page lines since PageNames is empty.
    const TPartsList withData = BuildPartsList({}, {true, true, true}, {});
    EXPECT_EQ(withData.TextLines().size(), 4);
    // A list of digit-only designators by quantity has no group to show.
    EXPECT_EQ(
        BuildPartsList({Listed("1", "a"), Listed("2", "b")}, {false, false, true}, {}).TextLines().size(), 1);
}

TEST(PartsList, CollectedValuesCompareExactly) {
    // Values that differ only in case or by a trailing space are not merged: each becomes its own
    // count-1 line.
    const TPartsList list = BuildPartsList(
        {Listed("C1", "100n"), Listed("C2", "100N"), Listed("C3", "100n ")}, {false, true, false}, {});
    EXPECT_EQ(list.TextLines().mid(2), (QStringList{"C1\t= 1 x 100n", "C2\t= 1 x 100N", "C3\t= 1 x 100n "}));
}

// --- Gathering from pages ----------------------------------------------------------------------------

using test::PartsComponent;

TEST(PartsList, GathersPagesInOrderDescendingIntoGroupsWithShownTexts) {
    TDocument document;
    TPlaceholderResolver resolver(document);
    // The resolver is attached before the pages are added, and the group child's "<LOAD>" comes
    // back as "2k2", the value of the document variable Load.
    resolver.AttachNewPages();
    document.DocumentVariables = {{QStringLiteral("Load"), QStringLiteral("2k2")}};
    TEditor& first = document.AddPage(QStringLiteral("One"));
    TEditor& second = document.AddPage(QStringLiteral("Two"));
    first.AddObject(PartsComponent("K", true, 12, "24V"));
    auto group = std::make_unique<TElemGroup>();
    // Nested in a group on the first page, yet still gathered.
    group->Children.push_back(PartsComponent("X7", false, 0, "<LOAD>"));
    first.AddObject(std::move(group));
    auto hidden = PartsComponent("D3", false, 0, "1N4148");
    // An unlisted component is still gathered, keeping its flag and parts-list text; the list
    // builder then leaves it out.
    hidden->InPartsList = false;
    hidden->PartsListText = QStringLiteral("spare");
    first.AddObject(std::move(hidden));
    second.AddObject(PartsComponent("R", true, 1, "1k"));

    // Pages are passed second first; the result follows that order, not the order AddPage created
    // them in.
    const std::vector<TPartsListComponent> got = GatherPartsListComponents({&second, &first});
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(got[0].Prefix, "R");
    EXPECT_EQ(got[0].Designator, "R1");
    EXPECT_EQ(got[1].Prefix, "K");
    // With automatic numbering the stored designator is the prefix alone and the number is
    // appended: K and 12 give K12.
    EXPECT_EQ(got[1].Designator, "K12");
    EXPECT_EQ(got[2].Prefix, "X");
    EXPECT_EQ(got[2].Designator, "X7");
    EXPECT_EQ(got[2].Value, "2k2");
    EXPECT_EQ(got[3].Prefix, "D");
    EXPECT_FALSE(got[3].InPartsList);
    EXPECT_EQ(got[3].PartsListText, "spare");
}

// Without automatic numbering only the trailing digits are cut: K1A3 keeps K1A, a digit-only
// designator leaves an empty prefix, and a number too long for any integer type is still cut to Q;
// with automatic numbering the designator is the prefix as is.
TEST(PartsList, PrefixOfADesignatorWithoutAutomaticNumber) {
    const struct {
        const char* designator;
        bool autoNumber;
        const char* prefix;
    } cases[] = {
        {"R12", false, "R"},
        {"R12", true, "R12"},
        {"12", false, ""},
        {"K1A3", false, "K1A"},
        {"Q99999999999999999999", false, "Q"},
        {"", false, ""},
    };
    for (const auto& c : cases) {
        TElemComponent component;
        component.Designator = QString::fromUtf8(c.designator);
        component.AutoNumber = c.autoNumber;
        EXPECT_EQ(PartsListPrefix(component), QString::fromUtf8(c.prefix)) << c.designator;
    }
}

} // namespace
} // namespace korvo
