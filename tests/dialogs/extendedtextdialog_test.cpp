/*
 * Drives the extended-text dialog's insert lists with English captions. Items chosen from the
 * fixed, user-variable and text-constant lists replace the field's selection, leave the clipboard
 * as it was and give the focus back to the field. Lists with nothing to offer report through
 * Inform instead of opening a menu, and the define buttons work only when their hooks are set. The
 * fixture builds and shows one dialog per test with Inform captured into `informed`. Choose clicks
 * a list button and triggers the matching action of ShownMenu, and Captions reads that menu with
 * separators as "-".
 */
#include "dialogs/extendedtextdialog.h"

#include "dialog_events.h"
#include "objects/processstate.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

using namespace korvo;
using namespace korvo::test;

namespace {

class ExtendedTextDialogTest : public testing::Test {
protected:
    ExtendedTextDialogTest() {
        SetLanguageIndex(1);
        dialog = std::make_unique<ExtendedTextDialog>();
        // Inform is captured so tests can read the message of an empty list instead of a shown
        // box.
        dialog->Inform = [this](const QString& text) { informed = text; };
        ShowLaidOut(dialog.get());
    }
    // Opens the list of the button and chooses the item with the caption.
    void Choose(QPushButton* button, const QString& caption) {
        Click(button);
        for (QAction* action : dialog->ShownMenu()->actions()) {
            if (action->text() == caption) {
                action->trigger();
                // Triggering the action does not close the menu, so it is hidden here as a user's
                // choice would hide it.
                dialog->ShownMenu()->hide();
                return;
            }
        }
        ADD_FAILURE() << "no item " << caption.toStdString();
    }
    [[nodiscard]] QStringList Captions() const {
        QStringList captions;
        for (const QAction* action : dialog->ShownMenu()->actions()) {
            captions.append(action->isSeparator() ? QStringLiteral("-") : action->text());
        }
        return captions;
    }

    std::unique_ptr<ExtendedTextDialog> dialog;
    QString informed;
};

} // namespace

TEST_F(ExtendedTextDialogTest, ChoosingAnItemReplacesTheSelectionAndLeavesTheClipboardAlone) {
    QGuiApplication::clipboard()->setText(QStringLiteral("the user's clipboard"));
    // A blank name sits beside the real variable; later tests show that lists of blank names count
    // as empty.
    dialog->UserVariables = [] { return QStringList{QStringLiteral("Project"), QStringLiteral("  ")}; };
    dialog->TextConstants = [] { return QStringList{QStringLiteral(" "), QStringLiteral("Pumps & Co")}; };
    struct Case {
        QPushButton* button;
        QString caption;
        QString inserted;
    };
    for (const Case& c :
         {Case{dialog->FixedButton(), QStringLiteral("<PAGENO>"), QStringLiteral("<PAGENO>")},
          Case{dialog->UserVariableButton(), QStringLiteral("<Project>"), QStringLiteral("<Project>")},
          Case{dialog->TextConstantButton(), QStringLiteral("Pumps && Co"), QStringLiteral("Pumps & Co")}}) {
        // "Motor 12 kW" with "12" selected, the caret at its start.
        dialog->SetText(QStringLiteral("Motor 12 kW"), 6, 6, 2);
        // The button takes the focus from the field; the selection stays to be replaced.
        QFocusEvent focusOut(QEvent::FocusOut, Qt::MouseFocusReason);
        // Losing the focus to the button must not drop the selection, because choosing an item
        // replaces it.
        QCoreApplication::sendEvent(dialog->Field(), &focusOut);
        ASSERT_EQ(dialog->Field()->selectedText(), QStringLiteral("12"));
        Choose(c.button, c.caption);
        EXPECT_EQ(dialog->Text(), QStringLiteral("Motor ") + c.inserted + QStringLiteral(" kW"));
        // The caret ends just after the inserted text: 6 plus its length.
        EXPECT_EQ(dialog->Field()->cursorPosition(), 6 + c.inserted.size());
        EXPECT_TRUE(dialog->Field()->hasFocus());
        EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("the user's clipboard"));
    }
    // Without a selection the item goes in at the caret.
    dialog->SetText(QStringLiteral("ab"), 1, 0, 0);
    Choose(dialog->FixedButton(), QStringLiteral("<DATE>"));
    EXPECT_EQ(dialog->Text(), QStringLiteral("a<DATE>b"));
}

TEST_F(ExtendedTextDialogTest, ListsOfferTheirItemsOrSayThatThereAreNone) {
    Click(dialog->FixedButton());
    EXPECT_EQ(Captions(), QStringList({"<TIME>", "<DATE>", "<PAGENO>", "<PAGECOUNT>", "<PAGENAME>",
                                       "<FILENAME>", "<VERSION>", "<FILEPATH>", "-", "<PARENT_ID>",
                                       "<PARENT_VALUE>", "<CHILDNO>", "<CHILDCHAR>"}));
    dialog->ShownMenu()->hide();

    // An empty name and a blank name only: the list counts as having no variables.
    dialog->UserVariables = [] { return QStringList{QString(), QStringLiteral(" ")}; };
    Click(dialog->UserVariableButton());
    EXPECT_EQ(informed, QStringLiteral("There are no user variables defined."));
    Click(dialog->TextConstantButton()); // no hook: no constants
    EXPECT_EQ(informed, QStringLiteral("There are no text constants defined."));
    // Neither empty list opened a menu.
    EXPECT_FALSE(dialog->ShownMenu()->isVisible());
}

TEST_F(ExtendedTextDialogTest, DefineButtonsWorkOnlyWithTheirHooks) {
    // Without their hooks the define buttons start disabled.
    EXPECT_FALSE(dialog->DefineVariablesButton()->isEnabled());
    EXPECT_FALSE(dialog->DefineConstantsButton()->isEnabled());
    int variables = 0;
    int constants = 0;
    dialog->DefineUserVariables = [&] { ++variables; };
    dialog->DefineTextConstants = [&] { ++constants; };
    // Exec replaces the modal loop, so the buttons are clicked while the dialog runs; the counts
    // show each click called its hook once.
    dialog->Exec = [&](ExtendedTextDialog& d) {
        Click(d.DefineVariablesButton());
        Click(d.DefineConstantsButton());
        Click(d.DefineConstantsButton());
        return int(QDialog::Rejected);
    };
    EXPECT_EQ(dialog->Run(), QDialog::Rejected);
    EXPECT_EQ(variables, 1);
    EXPECT_EQ(constants, 2);
}
