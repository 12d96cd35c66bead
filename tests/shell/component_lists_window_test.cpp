// The component search window and the contact, link and parent/child lists through the main
// window: a search shows its rows and the status line, a double click shows the component on its
// page, an in-place value edit changes the component as one undo step, a row whose component went
// says so; the lists' Clipboard buttons hand over their exact text.
#include "dialogs/componentlistdialogs.h"
#include "dialogs/contactdialog.h"
#include "dialogs/pagechoicedialog.h"
#include "editor/page.h"
#include "library/componentprops.h"
#include "objects/component.h"
#include "objects/contact.h"
#include "objects/processstate.h"
#include "shell/mainwindow.h"
#include "shell_support.h"
#include "support/object_builders.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTreeWidget>

namespace korvo::test {
namespace {

TElemComponent& AddResistor(TEditor& page, int number, const QString& value, TPointF at) {
    auto c = Part(at, {});
    c->Designator = QStringLiteral("R");
    c->AutoNumber = true;
    c->SetNumber(number);
    SetLabelText(*c->ValueText, value);
    return static_cast<TElemComponent&>(page.AddObject(std::move(c)));
}

class ComponentListsWindow : public MainWindowTest {
protected:
    TMainWindow& Start() {
        TMainWindow& w = StartWindow(1);
        w.AddPage(QStringLiteral("Power"));
        AddResistor(*w.Pages[0], 2, "1k", {100, 100});
        AddResistor(*w.Pages[0], 1, "1k", {300, 100});
        AddResistor(*w.Pages[1], 10, "4k7", {500, 500});
        w.ShowPage(0);
        w.CopyListText = [this](const QString& text) { copied_ = text; };
        return w;
    }
    QString copied_;
    int gridRows_ = -1;
};

TEST_F(ComponentListsWindow, SearchShowsEditsAndKnowsWhenAComponentIsGone) {
    TMainWindow& w = Start();
    w.RunCommand(CommandId::SearchComponents);
    ComponentSearchWindow& search = w.SearchWindow();
    ASSERT_TRUE(search.isVisible());
    EXPECT_TRUE(search.AllPages()->isChecked());
    search.IdentifierField()->setText("R1");
    search.StartSearch();
    ASSERT_EQ(search.List()->topLevelItemCount(), 2);
    EXPECT_EQ(search.List()->topLevelItem(0)->text(0), "R10");
    EXPECT_EQ(search.List()->topLevelItem(0)->text(2), "Power");
    EXPECT_EQ(search.List()->topLevelItem(1)->text(0), "R1");
    EXPECT_EQ(search.Status()->text(), " Found: 2 components");

    // A double click on R10 shows its page with it selected.
    search.ShowRow(0);
    EXPECT_EQ(w.Document.CurrentPageIndex, 1);
    EXPECT_EQ(w.Pages[1]->SelectedCount(), 1);

    // The value edited in place reaches the component as one undo step.
    TEditor& power = *w.Pages[1];
    const std::size_t undo = power.UndoList.size();
    search.List()->topLevelItem(0)->setText(1, "2k2");
    auto& r10 = static_cast<TElemComponent&>(*power.Objects[0]);
    EXPECT_EQ(r10.ValueText->Text, "2k2");
    EXPECT_EQ(power.UndoList.size(), undo + 1);

    // Undone, the component the row found is gone: the row says so and keeps its value.
    power.Undo();
    search.List()->topLevelItem(0)->setText(1, "3k3");
    EXPECT_EQ(search.List()->topLevelItem(0)->text(1), "2k2");
    ASSERT_FALSE(messages_.empty());
    EXPECT_EQ(messages_.back().second, "The component does not exist.");
    search.ShowRow(0);
    EXPECT_EQ(messages_.back().second, "The component does not exist.");

    // While the window is active, Del belongs to its fields.
    const QKeySequence del = w.Action(CommandId::Delete)->shortcut();
    ASSERT_FALSE(del.isEmpty());
    search.OnActiveChanged(true);
    EXPECT_TRUE(w.Action(CommandId::Delete)->shortcut().isEmpty());
    search.OnActiveChanged(false);
    EXPECT_EQ(w.Action(CommandId::Delete)->shortcut(), del);
}

TEST_F(ComponentListsWindow, TheListsCopyTheirRowsToTheClipboard) {
    TMainWindow& w = Start();
    TElemComponent& coil = static_cast<TElemComponent&>(*w.Pages[0]->Objects[0]);
    coil.AcceptsChildren = true;
    auto contact = Part({600, 100}, {});
    contact->Symbol->Children.push_back(Contact({600, 100}, "13"));
    contact->ShowValue = false;
    auto& child = static_cast<TElemComponent&>(w.Pages[1]->AddObject(std::move(contact)));
    child.SetParent(&coil);
    SetLabelText(*child.DesignatorText, "R2");

    w.ExecDialog = [this](QDialog& dialog) {
        if (auto* pages = qobject_cast<PageChoiceDialog*>(&dialog)) {
            EXPECT_EQ(pages->windowTitle(), "Create contact list");
            pages->SelectAllButton()->click();
            return int(QDialog::Accepted);
        }
        if (auto* grid = qobject_cast<ListGridDialog*>(&dialog)) {
            grid->ClipboardButton()->click();
            gridRows_ = grid->Grid()->rowCount();
        }
        if (auto* tree = qobject_cast<ParentChildDialog*>(&dialog)) {
            tree->ShowContacts()->setChecked(true);
            tree->ClipboardButton()->click();
        }
        return int(QDialog::Accepted);
    };
    w.RunCommand(CommandId::ContactList);
    EXPECT_EQ(gridRows_, 1);
    EXPECT_EQ(copied_, "Power\tR2\tC13\t13\r\n");
    EXPECT_EQ(messages_.back().second, "The contact data is now in the clipboard");

    w.RunCommand(CommandId::ParentChildList);
    EXPECT_EQ(copied_, "New page\tR2\tR2 auf Seite \"Power\"\t13\r\n");
    EXPECT_EQ(messages_.back().second, "The data is now in the clipboard");

    w.RunCommand(CommandId::LinkList);
    EXPECT_EQ(gridRows_, 0);
    EXPECT_EQ(copied_, "");
    EXPECT_EQ(messages_.back().second, "The link list is now in the clipboard");
}

// The contact dialog: name and text go into the contact as one undo step, the contact showing the
// name as the component editor does; Cancel changes nothing.
TEST_F(ComponentListsWindow, TheContactDialogSetsNameAndText) {
    TMainWindow& w = Start();
    auto& contact = static_cast<TElemContact&>(Page().AddObject(Contact({800, 800}, "13")));
    bool accept = false;
    w.ExecDialog = [&accept](QDialog& dialog) {
        auto* d = qobject_cast<ContactDialog*>(&dialog);
        EXPECT_NE(d, nullptr);
        if (d == nullptr || !accept) {
            return int(QDialog::Rejected);
        }
        EXPECT_EQ(d->NameField()->text(), "C13");
        EXPECT_EQ(d->TextField()->text(), "13");
        d->NameField()->setText("K5");
        d->TextField()->setText(QString(300, u'x'));
        return int(QDialog::Accepted);
    };
    const std::size_t undo = Page().UndoList.size();
    w.OpenObjectProperties(Page(), contact);
    EXPECT_EQ(contact.ContactName, "C13");
    EXPECT_EQ(Page().UndoList.size(), undo);
    accept = true;
    w.OpenObjectProperties(Page(), contact);
    EXPECT_EQ(contact.ContactName, "K5");
    EXPECT_EQ(contact.ContactText, QString(255, u'x'));
    EXPECT_EQ(contact.Text, "K5");
    EXPECT_EQ(Page().UndoList.size(), undo + 1);
}

} // namespace
} // namespace korvo::test
