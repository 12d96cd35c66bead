// The component properties dialog on a page: one component or several, numbering after the edit,
// the contact grid and its clipboard, the parent option for children, undo.
#include "dialogs/componentdialog.h"

#include "dialog_events.h"
#include "editor/page.h"
#include "objects/component.h"
#include "objects/processstate.h"
#include "support/object_builders.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

using namespace korvo;
using namespace korvo::test;

namespace {

// Each test gets a fresh page and dialog with language index 1, since the questions compared below
// are English; the process state is put back when the fixture is destroyed, so the language set
// here does not reach later tests.
class ComponentDialogTest : public testing::Test {
protected:
    ComponentDialogTest() { SetLanguageIndex(1); }
    ~ComponentDialogTest() override { State() = saved_; }

    // The count of objects already on the page sets the x position, so the first component lands
    // at (0, 100) and the third at (200, 100). Tests pass number -1 together with a literal
    // designator. The reference is taken before the move so the caller can reach the object the
    // page now holds.
    TElemComponent& Add(const QString& designator, bool autoNumber, int number, const QString& value = {}) {
        auto c = Part({float(page.Objects.size()) * 100, 100}, {});
        c->Designator = designator;
        c->AutoNumber = autoNumber;
        c->SetNumber(number);
        c->ValueText->SetText(value);
        TElemComponent& ref = *c;
        page.AddObject(std::move(c));
        return ref;
    }
    // Runs the dialog; `act` plays the user's part and says OK or Cancel; `agree` answers the
    // question whether the marked values go to every selected component.
    TPropertyResult Run(TElemComponent& component, const std::function<bool()>& act, bool agree = true) {
        TPropertyDialogHooks hooks;
        // Stands in for the modal loop: the dialog is shown and laid out so its widgets take
        // input, `act` runs against it, and its answer becomes Accepted or Rejected.
        hooks.Exec = [&](QDialog& d) {
            ShowLaidOut(&d);
            const bool ok = act();
            d.hide();
            return ok ? int(QDialog::Accepted) : int(QDialog::Rejected);
        };
        // Every question is recorded so tests can check whether one was asked and its exact
        // wording.
        hooks.Confirm = [this, agree](const QString& question) {
            questions_ << question;
            return agree;
        };
        // Every component on the page, in page order and whether selected or not, is handed to
        // RunComponentDialog together with the component the dialog opens for.
        std::vector<TElemComponent*> family;
        for (const auto& o : page.Objects) {
            if (o->TypeCode == tcComponent) {
                family.push_back(static_cast<TElemComponent*>(o.get()));
            }
        }
        return RunComponentDialog(page, component, dialog, family, hooks);
    }
    void Edit(QLineEdit* field, const QString& text) {
        // Selecting everything first makes the typed text replace the field's content instead of
        // going in at the caret.
        field->selectAll();
        Type(field, text);
    }

    // Members are initialized before the constructor body runs, so this holds the state from
    // before SetLanguageIndex(1).
    ProcessState saved_ = State();
    TEditor page;
    ComponentDialog dialog;
    QStringList questions_;
};

TEST_F(ComponentDialogTest, AValueChangedForSeveralGoesToTheOthersOnlyWhenTheUserAgrees) {
    // The same edit runs twice, refused and then agreed; the page is cleared each round so a, b
    // and c name fresh components.
    for (const bool agree : {false, true}) {
        page.Objects.clear();
        TElemComponent& a = Add("R", true, 1, "1k");
        TElemComponent& b = Add("R", true, 2, "2k");
        TElemComponent& c = Add("C", true, 1, "10n");
        page.SelectAll();
        questions_.clear();
        ASSERT_EQ(Run(
                      b,
                      [&] {
                          Edit(dialog.ValueField(), "4k7");
                          return true;
                      },
                      agree),
                  TPropertyResult::Changed);
        // The question comes exactly once whichever answer is given; only the value field was
        // edited.
        EXPECT_EQ(questions_, QStringList{"Apply changes for all selected elements?"});
        EXPECT_EQ(b.ValueText->Text, "4k7");
        EXPECT_EQ(a.ValueText->Text, agree ? "4k7" : "1k") << agree;
        EXPECT_EQ(c.ValueText->Text, agree ? "4k7" : "10n") << agree;
        // Designators were not marked: each keeps its own.
        EXPECT_EQ(a.DesignatorText->Text, "R1");
        EXPECT_EQ(c.DesignatorText->Text, "C1");
        EXPECT_EQ(b.DesignatorText->Text, "R2");
    }
}

TEST_F(ComponentDialogTest, EachTargetKeepsItsOwnNumberingRule) {
    // Opened for a component with a literal designator, the value goes to one that numbers itself:
    // that one keeps its prefix and number.
    TElemComponent& fuse = Add("F3", false, -1, "1A");
    // Number 2 with automatic numbering; the fuse has the literal "F3" and no number.
    TElemComponent& resistor = Add("R", true, 2, "1k");
    page.SelectAll();
    ASSERT_EQ(Run(fuse,
                  [&] {
                      Edit(dialog.ValueField(), "2A");
                      return true;
                  }),
              TPropertyResult::Changed);
    EXPECT_EQ(resistor.ValueText->Text, "2A");
    EXPECT_EQ(resistor.DesignatorText->Text, "R2");
    EXPECT_EQ(fuse.DesignatorText->Text, "F3");
}

// R1, R2 and the literal R7 make 7 the highest R number, so K renamed to the prefix R becomes R8.
TEST_F(ComponentDialogTest, ANewPrefixNumbersPastTheHighestAndUndoTakesItBack) {
    Add("R", true, 1);
    Add("R", true, 2);
    Add("R7", false, -1);
    TElemComponent& k = Add("K", true, 1);
    page.SelectObject(k, true);
    ASSERT_EQ(Run(k,
                  [&] {
                      Edit(dialog.DesignatorField(), "R");
                      return true;
                  }),
              TPropertyResult::Changed);
    EXPECT_EQ(k.DesignatorText->Text, "R8");
    EXPECT_TRUE(questions_.isEmpty()); // one component: nothing to ask
    // After undo the component is read again through the page's last object, not through k.
    page.Undo();
    const auto& back = static_cast<const TElemComponent&>(*page.Objects.back());
    EXPECT_EQ(back.DesignatorText->Text, "K1");

    // Cancel changes nothing.
    auto& again = static_cast<TElemComponent&>(*page.Objects.back());
    page.SelectObject(again, true);
    EXPECT_EQ(Run(again,
                  [&] {
                      Edit(dialog.DesignatorField(), "X");
                      return false;
                  }),
              TPropertyResult::Cancelled);
    // The typed "X" never reaches the component because the dialog was cancelled.
    EXPECT_EQ(again.Designator, "K");
}

TEST_F(ComponentDialogTest, ContactsAreEditedInTheGridAndCopiedAsLines) {
    TElemComponent& k = Add("K", true, 1);
    k.Symbol->Children.push_back(Contact({0, 300}, "13"));
    k.Symbol->Children.push_back(Contact({0, 400}, "14"));
    page.SelectObject(k, true);
    QString copied;
    QString shown;
    dialog.CopyToClipboard = [&](const QString& text) { copied = text; };
    dialog.ShowInformation = [&](const QString& text) { shown = text; };
    ASSERT_EQ(Run(k,
                  [&] {
                      EXPECT_TRUE(dialog.ContactsButton()->isEnabled());
                      // Row 1, column 1 holds the second contact's number; it goes from 14 to 24
                      // before the copy, so the copied text shows the grid's edit.
                      dialog.ContactGrid()->item(1, 1)->setText("24");
                      dialog.ClipboardButton()->click();
                      return true;
                  }),
              TPropertyResult::Changed);
    // One line per contact, its two columns split by a tab and ended by CR LF.
    EXPECT_EQ(copied, "C13\t13\r\nC14\t24\r\n");
    EXPECT_EQ(shown, "The contact data is now in the clipboard");
    EXPECT_EQ(FieldsOf(k).Contacts[1].second, "24");

    // Without contacts the section cannot be opened.
    TElemComponent& r = Add("R", true, 1);
    page.DeselectAll();
    page.SelectObject(r, true);
    Run(r, [&] {
        EXPECT_FALSE(dialog.ContactsButton()->isEnabled());
        EXPECT_FALSE(dialog.ContactsShown());
        return false;
    });
}

TEST_F(ComponentDialogTest, AChildCannotBecomeAParent) {
    TElemComponent& parent = Add("K", true, 1);
    parent.AcceptsChildren = true;
    parent.UniqueId = 5;
    TElemComponent& child = Add("", false, -1);
    child.SetParent(&parent);
    page.SelectObject(child, true);
    // A component that has a parent gets the parent option disabled; its own parent, opened next,
    // gets it enabled.
    Run(child, [&] {
        EXPECT_FALSE(dialog.AcceptsChildrenBox()->isEnabled());
        return false;
    });
    page.DeselectAll();
    page.SelectObject(parent, true);
    Run(parent, [&] {
        EXPECT_TRUE(dialog.AcceptsChildrenBox()->isEnabled());
        return false;
    });
}

} // namespace
