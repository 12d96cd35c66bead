// The window's side of the drawing tools: the special-shape dialog before its tool, the dimension
// kinds of the dimension button, and the text dialog a new text goes through.
#include "dialogs/specialshapedialog.h"
#include "dialogs/textdialog.h"
#include "editor/page.h"
#include "objects/text.h"
#include "shell/mainwindow.h"
#include "shell_support.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QLineEdit>

namespace korvo::test {
namespace {

using DrawingToolsWindow = MainWindowTest;

TEST_F(DrawingToolsWindow, TheSpecialShapeToolStartsOnlyWhenItsDialogIsConfirmed) {
    TMainWindow& w = StartWindow(1);
    int answer = QDialog::Rejected;
    std::vector<std::string> shown;
    // Every dialog is recorded by class name and given the current answer, so the test sees which
    // dialog opened and decides its result.
    w.ExecDialog = [&](QDialog& dialog) {
        shown.emplace_back(dialog.metaObject()->className());
        return answer;
    };
    w.Action(CommandId::SpecialShapeMode)->trigger();
    EXPECT_EQ(shown, std::vector<std::string>{"korvo::SpecialShapeDialog"});
    // A rejected dialog leaves the page in edit mode with the edit button checked, so no
    // half-started tool remains.
    EXPECT_EQ(Page().Mode(), PageMode::Edit);
    EXPECT_TRUE(w.Action(CommandId::EditMode)->isChecked());

    answer = QDialog::Accepted;
    w.Action(CommandId::SpecialShapeMode)->trigger();
    EXPECT_EQ(Page().Mode(), PageMode::SpecialShape);
    ASSERT_TRUE(Page().OnGetSpecialShape);
    // Once the dialog is accepted, the page asks the window for the shape through
    // OnGetSpecialShape and gets the parameters the window holds.
    EXPECT_EQ(Page().OnGetSpecialShape(), w.SpecialShape().Params());
}

TEST_F(DrawingToolsWindow, DimensionKindsChooseWhatTheDimensionToolDraws) {
    TMainWindow& w = StartWindow(1);
    ASSERT_TRUE(Page().OnGetDimensionKind);
    EXPECT_EQ(Page().OnGetDimensionKind(), 0);
    const CommandId kinds[] = {CommandId::DimensionNormal, CommandId::DimensionRadial,
                               CommandId::DimensionDiameter, CommandId::DimensionAngular};
    // The kinds are visited out of order, so each trigger changes from a different kind. The loop
    // ends at 0, the kind a new window starts with.
    for (int kind : {3, 1, 2, 0}) {
        w.Action(kinds[kind])->trigger();
        EXPECT_EQ(Page().OnGetDimensionKind(), kind);
        for (int other = 0; other < 4; ++other) {
            // The four kind actions are exclusive: only the chosen one is checked.
            EXPECT_EQ(w.Action(kinds[other])->isChecked(), other == kind);
        }
        // Equal cache keys show that the dimension button has taken the chosen kind's icon.
        EXPECT_EQ(w.Action(CommandId::DimensionMode)->icon().cacheKey(),
                  w.Action(kinds[kind])->icon().cacheKey());
    }
}

TEST_F(DrawingToolsWindow, ANewTextTakesWhatTheTextDialogWasGiven) {
    TMainWindow& w = StartWindow(1);
    int answer = QDialog::Accepted;
    w.ExecDialog = [&](QDialog& dialog) {
        auto* text = qobject_cast<TextDialog*>(&dialog);
        EXPECT_NE(text, nullptr);
        if (text != nullptr) {
            text->TextField()->setText(QStringLiteral("Motor"));
        }
        return answer;
    };
    // OnEditNewText runs the text dialog for a new text and returns whether it was accepted.
    ASSERT_TRUE(Page().OnEditNewText);
    TElemText made;
    made.SetText(QStringLiteral("Text..."));
    EXPECT_TRUE(Page().OnEditNewText(made));
    EXPECT_EQ(made.Text, QStringLiteral("Motor"));

    answer = QDialog::Rejected;
    TElemText cancelled;
    cancelled.SetText(QStringLiteral("kept"));
    // A rejected dialog reports false and leaves the text as it was.
    EXPECT_FALSE(Page().OnEditNewText(cancelled));
    EXPECT_EQ(cancelled.Text, QStringLiteral("kept"));
}

} // namespace
} // namespace korvo::test
