/*
 * Tests the insert page dialog. Prepare(page count, current page) sets the page field's range to 1
 * … count and its value to the current page, and TargetIndex turns the chosen position into a
 * zero-based insertion index. First gives 0, Last gives the count, Before page n gives n − 1 and
 * After page n gives n. The page field is enabled only for Before and After, the chosen button
 * stays across Prepare calls, and the texts follow the language index.
 */
#include "dialogs/pageinsertdialog.h"

#include "dialog_events.h"
#include "objects/processstate.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

namespace korvo {
namespace {

using test::Click;

TEST(PageInsertDialogTest, EnglishTextsAndLastPageByDefault) {
    const ScopedValue english(State().LanguageIndex, 1);
    PageInsertDialog dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Insert page"));
    EXPECT_EQ(dialog.FirstButton()->text(), QStringLiteral("First page"));
    EXPECT_EQ(dialog.LastButton()->text(), QStringLiteral("Last page"));
    EXPECT_EQ(dialog.BeforeButton()->text(), QStringLiteral("Before"));
    EXPECT_EQ(dialog.AfterButton()->text(), QStringLiteral("After"));
    // With four pages Last is checked, so the new page goes at index 4, after the existing 0 … 3.
    dialog.Prepare(4, 3);
    EXPECT_TRUE(dialog.LastButton()->isChecked());
    EXPECT_EQ(dialog.TargetIndex(), 4);
    EXPECT_EQ(dialog.PageSpin()->minimum(), 1);
    EXPECT_EQ(dialog.PageSpin()->maximum(), 4);
    EXPECT_EQ(dialog.PageSpin()->value(), 3);
    // The page field is disabled because Last needs no page number.
    EXPECT_FALSE(dialog.PageSpin()->isEnabled());
}

TEST(PageInsertDialogTest, PageFieldOnlyForBeforeAndAfter) {
    PageInsertDialog dialog;
    dialog.Prepare(3, 2);
    test::ShowLaidOut(&dialog);
    struct Step {
        QRadioButton* button;
        bool enabled;
    };
    for (const Step& step : {Step{dialog.BeforeButton(), true}, Step{dialog.FirstButton(), false},
                             Step{dialog.AfterButton(), true}, Step{dialog.LastButton(), false}}) {
        Click(step.button);
        EXPECT_TRUE(step.button->isChecked());
        EXPECT_EQ(dialog.PageSpin()->isEnabled(), step.enabled);
    }
}

TEST(PageInsertDialogTest, TargetIndexOfEachChoice) {
    PageInsertDialog dialog;
    test::ShowLaidOut(&dialog);
    dialog.Prepare(5, 1);
    Click(dialog.BeforeButton());
    EXPECT_EQ(dialog.TargetIndex(), 0); // before page 1: first

    dialog.Prepare(5, 5);
    Click(dialog.AfterButton());
    const int afterLast = dialog.TargetIndex();
    Click(dialog.LastButton());
    EXPECT_EQ(afterLast, dialog.TargetIndex()); // after the last page: last
    EXPECT_EQ(afterLast, 5);

    Click(dialog.FirstButton());
    EXPECT_EQ(dialog.TargetIndex(), 0);

    Click(dialog.BeforeButton());
    dialog.PageSpin()->setValue(3);
    // Before page 3 gives index 2.
    EXPECT_EQ(dialog.TargetIndex(), 2);
    Click(dialog.OkButton());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST(PageInsertDialogTest, ChoiceStaysForTheNextShowing) {
    PageInsertDialog dialog;
    dialog.Prepare(2, 1);
    test::ShowLaidOut(&dialog);
    Click(dialog.AfterButton());
    Click(dialog.CancelButton());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    dialog.Prepare(6, 4); // one page more and another current page
    EXPECT_TRUE(dialog.AfterButton()->isChecked());
    EXPECT_EQ(dialog.PageSpin()->value(), 4);
    // After the current page 4 gives index 4, now among six pages.
    EXPECT_EQ(dialog.TargetIndex(), 4);
}

TEST(PageInsertDialogTest, GermanAndFrenchTitles) {
    {
        const ScopedValue german(State().LanguageIndex, 0);
        // A temporary dialog is enough to read the German title.
        EXPECT_EQ(PageInsertDialog().windowTitle(), QString::fromUtf8("Blatt einfügen"));
    }
    const ScopedValue french(State().LanguageIndex, 2);
    PageInsertDialog dialog;
    EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8("Insérer une page"));
    EXPECT_EQ(dialog.LastButton()->text(), QString::fromUtf8("Dernière page"));
}

} // namespace
} // namespace korvo
