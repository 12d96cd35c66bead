/*
 * Tests of the text-block dialog, each run on a block in a live page. The fixture's Run shows the
 * dialog, lets act play the user, turns act's result into Accepted or Rejected, and answers every
 * confirmation with agree. Edits show on the block while the dialog is open. Cancel must restore
 * the page bytes, leave no undo step and empty PendingSnapshot. OK must leave exactly one undo
 * step, which Undo reverses. The fixture copies the whole ProcessState before each test and
 * restores it afterwards, because the dialog writes State().TextBlockDefaults.
 */
#include "dialogs/textblockdialog.h"

#include "dialog_events.h"
#include "editor/page.h"
#include "objects/binarystream.h"
#include "objects/processstate.h"
#include "objects/text.h"
#include "support/page_builders.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QPlainTextEdit>
#include <QSpinBox>

using namespace korvo;
using namespace korvo::test;

namespace {

class TextBlockDialogTest : public testing::Test {
protected:
    TextBlockDialogTest() { SetLanguageIndex(1); }
    // Restoring the copy stops default-font changes made by one test from reaching the next.
    ~TextBlockDialogTest() override { State() = saved_; }

    // The page takes ownership of the block before its font, frame and lines are set, and b stays
    // valid as a reference into the page. The frame is 390 wide and 100 high, starting at top.
    // SelectObject with true adds to the selection, so several blocks can be selected together.
    TElemTextBlock& AddBlock(const QStringList& lines, float top) {
        auto block = std::make_unique<TElemTextBlock>();
        TElemTextBlock& b = *block;
        page.AddObject(std::move(block));
        b.Font.Name = QStringLiteral("Arial");
        b.Font.Height = 30;
        b.SetFrameRect({10, top, 400, top + 100});
        b.SetLines(lines);
        page.SelectObject(b, true);
        return b;
    }
    // Runs the dialog on the block; `act` plays the user's part and says OK or Cancel.
    TPropertyResult Run(TElemTextBlock& block, const std::function<bool()>& act, bool agree = true) {
        TPropertyDialogHooks hooks;
        hooks.Exec = [&](QDialog& d) {
            ShowLaidOut(&d);
            const bool ok = act();
            d.hide();
            return ok ? int(QDialog::Accepted) : int(QDialog::Rejected);
        };
        hooks.Confirm = [agree](const QString&) { return agree; };
        return RunTextBlockDialog(page, block, dialog, hooks);
    }
    // The Return key types a line break in the memo instead of closing the dialog, so the memo
    // ends with the two lines "New" and "text".
    void TypeLines() {
        dialog.Memo()->selectAll();
        Type(dialog.Memo(), QStringLiteral("New"));
        KeyClick(dialog.Memo(), Qt::Key_Return);
        Type(dialog.Memo(), QStringLiteral("text"));
    }

    // saved_ is declared before page and dialog, so it copies the state before either of them is
    // built.
    ProcessState saved_ = State();
    TEditor page;
    TextBlockDialog dialog;
};

} // namespace

// Typing and the height change both show on the block while the dialog is open. Cancel puts
// everything back. The block default still changes, to the block's restored font (Arial, 30), so
// it differs from the default taken before the run.
TEST_F(TextBlockDialogTest, CancelAfterTypingRestoresTheBlockAndLeavesNoUndoStep) {
    TElemTextBlock& block = AddBlock({QStringLiteral("Old"), QStringLiteral("lines")}, 0);
    const QByteArray before = PageBytes(page);
    const TFontDefault defaultBefore = State().TextBlockDefaults;
    EXPECT_EQ(Run(block,
                  [&] {
                      TypeLines();
                      dialog.HeightBox()->setValue(70);
                      // The page shows every change while the dialog is open.
                      EXPECT_EQ(block.Lines, QStringList({"New", "text"}));
                      EXPECT_EQ(block.Font.Height, 70);
                      return false;
                  }),
              TPropertyResult::Cancelled);
    EXPECT_EQ(block.Lines, QStringList({"Old", "lines"}));
    EXPECT_EQ(PageBytes(page), before);
    EXPECT_FALSE(page.CanUndo());
    EXPECT_TRUE(page.PendingSnapshot.isEmpty());
    // The default follows the block as it finally is.
    EXPECT_EQ(State().TextBlockDefaults, (TFontDefault{QStringLiteral("Arial"), 30, false, false, clBlack}));
    EXPECT_NE(State().TextBlockDefaults, defaultBefore);
}

TEST_F(TextBlockDialogTest, UndoRightAfterOkBringsTheOldBlockBack) {
    TElemTextBlock& block = AddBlock({QStringLiteral("Old")}, 0);
    const QByteArray before = PageBytes(page);
    EXPECT_EQ(Run(block,
                  [&] {
                      // The memo opens with all of its text selected, so typing replaces the old
                      // lines.
                      EXPECT_EQ(dialog.Memo()->textCursor().selectedText(), QStringLiteral("Old"));
                      TypeLines();
                      dialog.HeightBox()->setValue(5);
                      return true;
                  }),
              TPropertyResult::Changed);
    EXPECT_EQ(block.Lines, QStringList({"New", "text"}));
    EXPECT_EQ(page.UndoList.size(), 1u);
    EXPECT_TRUE(page.PendingSnapshot.isEmpty());    // the step took the state kept at opening
    EXPECT_EQ(State().TextBlockDefaults.Height, 8); // the block itself keeps 5
    EXPECT_EQ(block.Font.Height, 5);
    page.Undo();
    EXPECT_EQ(PageBytes(page), before);
}

// Entries 0, 1 and 2 map to baLeft, baCentre and baRight. The cases end on entry 0, so each run
// changes the stored value from the one before. Reloading the dialog from the block must select
// the same entry again.
TEST_F(TextBlockDialogTest, AlignmentEntriesMapToTheStoredAlignment) {
    TElemTextBlock& block = AddBlock({QStringLiteral("Lines")}, 0);
    struct Case {
        int entry;
        std::uint8_t stored;
    };
    for (const Case c : {Case{1, baCentre}, Case{2, baRight}, Case{0, baLeft}}) {
        Run(block, [&] {
            dialog.AlignmentList()->setCurrentIndex(c.entry);
            // In Qt, setCurrentIndex does not emit activated, which is sent only on user
            // interaction, so the signal is emitted by hand to reach the dialog's handler.
            emit dialog.AlignmentList()->activated(c.entry);
            EXPECT_EQ(block.BlockAlignment, c.stored); // shown at once
            return true;
        });
        EXPECT_EQ(block.BlockAlignment, c.stored);
        dialog.LoadFromObject(block);
        EXPECT_EQ(dialog.AlignmentList()->currentIndex(), c.entry);
    }
    // The entry for centre is 1 and its stored value is 2, so this checks that the mapping is not
    // the identity.
    EXPECT_EQ(BlockAlignmentOfEntry(1), 2);
    EXPECT_EQ(EntryOfBlockAlignment(2), 1);
}

// Run agrees by default, so the height marked as changed goes to block b. b's own lines stay as
// they were, and both blocks share one undo step.
TEST_F(TextBlockDialogTest, MarkedValuesGoToTheOtherSelectedBlocksWhenTheUserAgrees) {
    TElemTextBlock& a = AddBlock({QStringLiteral("First")}, 0);
    TElemTextBlock& b = AddBlock({QStringLiteral("Second")}, 200);
    Run(a, [&] {
        dialog.HeightBox()->setValue(90);
        return true;
    });
    EXPECT_EQ(a.Font.Height, 90);
    EXPECT_EQ(b.Font.Height, 90);
    EXPECT_EQ(b.Lines, QStringList({"Second"}));
    EXPECT_EQ(page.UndoList.size(), 1u);
}
