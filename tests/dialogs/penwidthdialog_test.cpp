/*
 * Checks the pen width dialog. Its default choice is a fixed width of 2 with a percentage of 100,
 * and each option enables only its own fields. The percentage stays between 5 and 1000, and
 * switching back to the fixed option keeps the last percentage in Choice().
 */
#include "dialogs/penwidthdialog.h"

#include "dialog_events.h"
#include "objects/processstate.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include <utility>

using namespace korvo;
using namespace korvo::test;

TEST(PenWidthDialog, OptionsEnableTheirFieldsAndTheChoiceKeepsItsValues) {
    SetLanguageIndex(2);
    PenWidthDialog dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Adjust pen width"));
    EXPECT_EQ(dialog.CancelButton()->text(), QStringLiteral("&Cancel"));
    const TPenWidthChoice start = dialog.Choice();
    EXPECT_TRUE(start.Fixed);
    EXPECT_EQ(start.Width, 2);
    EXPECT_EQ(start.Percent, 100);
    EXPECT_TRUE(dialog.WidthField()->isEnabled());
    EXPECT_TRUE(dialog.WidthUnit()->isEnabled());
    EXPECT_FALSE(dialog.PercentField()->isEnabled());

    Click(dialog.PercentOption());
    EXPECT_FALSE(dialog.WidthField()->isEnabled());
    EXPECT_FALSE(dialog.WidthUnit()->isEnabled());
    EXPECT_TRUE(dialog.PercentField()->isEnabled());
    // Selecting all first makes the typed 250 replace the 100 instead of adding to it.
    dialog.PercentField()->selectAll();
    Type(dialog.PercentField(), QStringLiteral("250"));
    const TPenWidthChoice scaled = dialog.Choice();
    EXPECT_FALSE(scaled.Fixed);
    EXPECT_EQ(scaled.Percent, 250);

    // The percentage stays within 5 and 1000.
    for (const auto& [typed, kept] : {std::pair{2000, 1000}, std::pair{1, 5}, std::pair{5, 5}}) {
        // setValue on a QSpinBox clamps to the box's range, so 2000 reads back as 1000 and 1 as 5.
        dialog.PercentField()->setValue(typed);
        EXPECT_EQ(dialog.Choice().Percent, kept) << typed;
    }

    Click(dialog.FixedOption());
    EXPECT_TRUE(dialog.WidthField()->isEnabled());
    EXPECT_FALSE(dialog.PercentField()->isEnabled());
    EXPECT_TRUE(dialog.Choice().Fixed);
    // The percentage left by the loop, 5, survives the switch back to a fixed width.
    EXPECT_EQ(dialog.Choice().Percent, 5);
}
