/*
 * Checks the paper format table: the name and size of codes 1 to 11 in both orientations, and that
 * the custom code and unknown codes have no size.
 */
#include "document/paperformats.h"

#include "objects/processstate.h"

#include <gtest/gtest.h>

namespace korvo {
namespace {

TEST(PaperFormatsTest, SizesOfEveryFormatInBothOrientations) {
    struct Case {
        std::uint8_t format;
        const char* name;
        std::int32_t shortSide;
        std::int32_t longSide;
    };
    // The long side is the short side times √2, rounded: A1 gives 840, A5 209, B4 354, B5 249, not
    // the ISO 841, 210, 353 and 250. Stored pages and the programs that exchange them rely on these.
    const Case cases[] = {
        {1, "A0", 841, 1189}, {2, "A1", 594, 840},  {3, "A2", 420, 594},  {4, "A3", 297, 420},
        {5, "A4", 210, 297},  {6, "A5", 148, 209},  {7, "B4", 250, 354},  {8, "B5", 176, 249},
        {9, "C3", 324, 458},  {10, "C4", 229, 324}, {11, "C5", 162, 229},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PaperFormatName(c.format), QString::fromLatin1(c.name));
        // With true the short side comes first; with false the two sides are swapped.
        EXPECT_EQ(PaperSize(c.format, true), (TPaperSize{c.shortSide, c.longSide}));
        EXPECT_EQ(PaperSize(c.format, false), (TPaperSize{c.longSide, c.shortSide}));
    }
}

TEST(PaperFormatsTest, CustomAndUnknownFormatsHaveNoSize) {
    EXPECT_EQ(PaperSize(kCustomPaperFormat, true), (TPaperSize{0, 0}));
    EXPECT_EQ(PaperSize(kCustomPaperFormat, false), (TPaperSize{0, 0}));
    // 12 is the first code past the table and 255 the largest byte; both give {0, 0} like the
    // custom code, and 12 has no name.
    EXPECT_EQ(PaperSize(12, true), (TPaperSize{0, 0}));
    EXPECT_EQ(PaperSize(255, false), (TPaperSize{0, 0}));
    EXPECT_TRUE(PaperFormatName(12).isEmpty());
}

TEST(PaperFormatsTest, CustomFormatIsNamedInTheLanguage) {
    const char* const expected[] = {"Benutzer", "User", "User"};
    for (int language = 0; language < 3; ++language) {
        // The guard sets the language index for one pass and restores it when it leaves scope, so
        // later tests see the earlier value; index 0 gives Benutzer, 1 and 2 give User.
        const ScopedValue guard(State().LanguageIndex, language);
        EXPECT_EQ(PaperFormatName(kCustomPaperFormat), QString::fromLatin1(expected[language]));
    }
}

} // namespace
} // namespace korvo
