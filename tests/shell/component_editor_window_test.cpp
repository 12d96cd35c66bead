// The component editor window opened from the component properties dialog: saving gives the
// component its edited symbol as one undo step, cancelling asks first, and the contact command
// places a new contact without touching the clipboard.
#include "dialogs/componentdialog.h"
#include "editor/page.h"
#include "objects/component.h"
#include "objects/processstate.h"
#include "shell/mainwindow.h"
#include "shell_support.h"
#include "support/object_builders.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QToolBar>

#include <algorithm>

namespace korvo::test {
namespace {

// Each test starts a window, places one component on its page and opens the component editor
// through the properties dialog; the hooks replace the dialog's and the editor's event loops so
// everything runs synchronously inside OpenObjectProperties.
class ComponentEditorWindow : public MainWindowTest {
protected:
    // A component on the page, opened in the properties dialog whose editor button is clicked;
    // `inEditor` acts on the editor window.
    TElemComponent& AddComponent() {
        auto c = Part({600, 400}, {{580, 410}});
        // With this contact the symbol holds three children, the body, the lead and the contact,
        // which is the count the stored symbol is checked against after saving.
        c->Symbol->Children.push_back(Contact({580, 380}, "7"));
        c->Designator = "R1";
        c->DesignatorText->ApplyFormat("R1", c->DesignatorText->Font, 0, c->DesignatorText->TextHeight());
        c->DesignatorText->SetPosition({650, 400});
        return static_cast<TElemComponent&>(Page().AddObject(std::move(c)));
    }

    // The ExecDialog hook clicks the editor button of a ComponentDialog and rejects any other
    // dialog; the RunComponentEditor hook runs inEditor in place of the editor window's own loop.
    void EditThroughDialog(TMainWindow& w, TElemComponent& c,
                           const std::function<void(TMainWindow&)>& inEditor) {
        w.ExecDialog = [](QDialog& dialog) {
            auto* d = dynamic_cast<ComponentDialog*>(&dialog);
            if (d == nullptr) {
                return int(QDialog::Rejected);
            }
            d->EditorButton()->click();
            // Returns whatever result the dialog holds once the editor has closed, not a fixed
            // Accepted.
            return dialog.result();
        };
        w.RunComponentEditor = [&](TMainWindow& editor) {
            EXPECT_TRUE(State().ComponentEditorActive);
            inEditor(editor);
        };
        w.OpenObjectProperties(Page(), c);
        // Once OpenObjectProperties has returned, the editor flag must have been cleared again.
        EXPECT_FALSE(State().ComponentEditorActive);
    }

    // Reads whatever object is last on the page after the edit, rather than relying on a reference
    // taken before it.
    static TElemComponent& LastComponent(TEditor& page) {
        return static_cast<TElemComponent&>(*page.Objects.back());
    }
};

TEST_F(ComponentEditorWindow, SaveAndCloseStoresTheEditedSymbolAsOneUndoStep) {
    TMainWindow& w = StartWindow(1);
    TElemComponent& c = AddComponent();
    // Serialized bytes of the component, compared later to tell whether anything was stored and
    // whether undo restored it exactly.
    const QByteArray before = RecordOf(c);
    // The body's top before the edit; the editor moves it down by 30, so the stored symbol must
    // sit at bodyTop + 30.
    const float bodyTop = c.Symbol->Children[0]->GetBounds(nullptr).Top;
    // The size before the edit, so the test can check the whole editor session adds exactly one
    // step.
    const std::size_t undoBefore = Page().UndoList.size();

    EditThroughDialog(w, c, [&](TMainWindow& editor) {
        editor.resize(900, 650);
        editor.show();
        // The window must be shown and exposed before the grab below has anything to capture.
        EXPECT_TRUE(WaitFor([&] { return editor.windowHandle() && editor.windowHandle()->isExposed(); }));
        EXPECT_EQ(editor.windowTitle(), "Component editor");
        // The editor window hides the main window's file commands and shows its own menu and
        // toolbar commands instead.
        EXPECT_FALSE(editor.Menu(CommandPlace::FileMenu)->menuAction()->isVisible());
        EXPECT_TRUE(editor.Menu(CommandPlace::ComponentEditorMenu)->menuAction()->isVisible());
        EXPECT_TRUE(editor.findChild<QToolBar*>("CommandToolBar")
                        ->actions()
                        .contains(editor.Action(CommandId::ComponentEditorOk)));
        EXPECT_TRUE(editor.findChild<QToolBar*>("DrawingModeToolBar")
                        ->actions()
                        .contains(editor.Action(CommandId::ContactTool)));
        EXPECT_FALSE(editor.Action(CommandId::NewDocument)->isVisible());
        TEditor& page = *editor.CurrentPage();
        EXPECT_TRUE(page.AnchorMarkerShown);
        EXPECT_EQ(page.Objects.size(), 5U); // body, lead, contact, two placeholders
        page.Objects[0]->MoveBy({0, 30});
        // Undo brings the placeholders back from a snapshot, which does not keep their mark.
        page.SelectObject(*page.Objects[1], true);
        page.DeleteSelection();
        editor.RunCommand(CommandId::Undo);
        EXPECT_EQ(page.Objects.size(), 5U);
        // Exactly two objects still carry the placeholder mark after the undo.
        EXPECT_EQ(std::ranges::count_if(page.Objects, [](const TElementPtr& e) { return e->Placeholder; }),
                  2);
        page.Repaint();
        Pause(50);
        // The screenshot is only written to the working directory, never compared.
        editor.grab().save(QStringLiteral("component_editor_window.png"));
        editor.RunCommand(CommandId::ComponentEditorOk);
    });

    TElemComponent& edited = LastComponent(Page());
    EXPECT_NE(RecordOf(edited), before);
    EXPECT_NEAR(edited.Symbol->Children[0]->GetBounds(nullptr).Top, bodyTop + 30, 1e-2);
    EXPECT_EQ(edited.Symbol->Children.size(), 3U);
    // The move, delete and undo made inside the editor count as one step on the main page.
    EXPECT_EQ(Page().UndoList.size(), undoBefore + 1);
    Page().Undo();
    // A single undo brings back the byte-identical component.
    EXPECT_EQ(RecordOf(LastComponent(Page())), before);
}

TEST_F(ComponentEditorWindow, ClosingOtherwiseAsksAndOnlyYesStores) {
    // Runs once answering No, then once answering Yes; SCOPED_TRACE tags failures with the
    // answer's number.
    for (const auto answer : {QMessageBox::No, QMessageBox::Yes}) {
        SCOPED_TRACE(int(answer));
        TMainWindow& w = StartWindow(1);
        TElemComponent& c = AddComponent();
        const QByteArray before = RecordOf(c);
        const std::size_t undoBefore = Page().UndoList.size();
        std::vector<QString> asked;
        // Replaces the question box: records each text asked and returns the answer of this round.
        w.QuestionSink = [&](const QString&, const QString& text, QMessageBox::StandardButtons) {
            asked.push_back(text);
            return answer;
        };
        EditThroughDialog(w, c, [&](TMainWindow& editor) {
            // A 10-unit move makes the symbol differ, so Cancel has something to ask about.
            editor.CurrentPage()->Objects[1]->MoveBy({10, 0});
            editor.RunCommand(CommandId::ComponentEditorCancel);
        });
        EXPECT_EQ(asked, std::vector<QString>{"Save changes?"});
        const bool stored = answer == QMessageBox::Yes;
        // The component's bytes change, and one undo step is added, only when the answer was Yes.
        EXPECT_EQ(RecordOf(LastComponent(Page())) != before, stored);
        EXPECT_EQ(Page().UndoList.size(), undoBefore + (stored ? 1 : 0));
        // Destroys this round's window so the next StartWindow begins afresh.
        window_.reset();
    }
}

TEST_F(ComponentEditorWindow, ASymbolEditedToNothingTakesTheComponentAlong) {
    TMainWindow& w = StartWindow(1);
    TElemComponent& c = AddComponent();
    const QByteArray before = RecordOf(c);
    EditThroughDialog(w, c, [&](TMainWindow& editor) {
        TEditor& page = *editor.CurrentPage();
        page.SelectAll();
        page.DeleteSelection();
        EXPECT_EQ(page.Objects.size(), 2U) << "the placeholders stay";
        editor.RunCommand(CommandId::ComponentEditorOk);
    });
    // Saving a symbol with nothing left in it removes the whole component from the page.
    EXPECT_TRUE(Page().Objects.empty());
    Page().Undo();
    ASSERT_EQ(Page().Objects.size(), 1U);
    // Undo brings back the component byte for byte.
    EXPECT_EQ(RecordOf(*Page().Objects[0]), before);
}

TEST_F(ComponentEditorWindow, TheContactCommandFloatsANewNumberedContact) {
    TMainWindow& w = StartWindow(1);
    // The main window does not show the editor's commands.
    EXPECT_FALSE(
        w.findChild<QToolBar*>("DrawingModeToolBar")->actions().contains(w.Action(CommandId::ContactTool)));
    // The component editor's menu is not part of the main window's menu bar.
    EXPECT_FALSE(w.menuBar()->actions().contains(w.Menu(CommandPlace::ComponentEditorMenu)->menuAction()));
    TElemComponent& c = AddComponent();
    // Set before editing so the check after saving can show that placing a contact leaves the
    // clipboard alone.
    QGuiApplication::clipboard()->setText(QStringLiteral("kept"));

    EditThroughDialog(w, c, [&](TMainWindow& editor) {
        TEditor& page = *editor.CurrentPage();
        editor.RunCommand(CommandId::ContactTool);
        EXPECT_EQ(page.Mode(), PageMode::FloatingPlacement);
        // The page point (150, 150) is converted to device coordinates, as a real click would
        // arrive; the click drops the contact and returns the page to Edit mode.
        page.PlacingClick(page.PageToDevice({150, 150}));
        EXPECT_EQ(page.Mode(), PageMode::Edit);
        auto& contact = static_cast<TElemContact&>(*page.Objects.back());
        ASSERT_EQ(contact.TypeCode, tcContact);
        EXPECT_EQ(contact.Text, "C1"); // one contact was on the page
        EXPECT_TRUE(contact.ShowFrame);
        editor.RunCommand(CommandId::ComponentEditorOk);
    });

    EXPECT_EQ(QGuiApplication::clipboard()->text(), "kept");
    // Contacts in symbol order: the original contact numbered 7 comes first, the placed one
    // second.
    const std::vector<TElement*> contacts = CollectContacts(LastComponent(Page()).Symbol->Children);
    ASSERT_EQ(contacts.size(), 2U);
    const auto& added = static_cast<const TElemContact&>(*contacts[1]);
    EXPECT_EQ(added.ContactName, "C1");
    EXPECT_EQ(added.ContactText, "1");
    // Once stored, the contact's Text shows its text "1", although it showed the name "C1" inside
    // the editor.
    EXPECT_EQ(added.Text, "1");
}

} // namespace
} // namespace korvo::test
