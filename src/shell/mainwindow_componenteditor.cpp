// The component editor: a second instance of the main window with one page, on which a component's
// symbol is edited. Opened modally from the component properties dialog.
#include "document/document.h"
#include "editor/page.h"
#include "library/componentedit.h"
#include "objects/component.h"
#include "objects/contact.h"
#include "objects/processstate.h"
#include "shell/mainwindow.h"

#include <QAction>
#include <QEventLoop>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <QToolBar>

#include <algorithm>

namespace korvo {

namespace {

QString EditorCaption(int language) {
    static constexpr const char* captions[kLanguageCount] = {"Bauteileditor", "Component editor",
                                                             "Éditeur de composants"};
    // The table is indexed by language, and an index outside 0..kLanguageCount-1 falls back to the
    // first caption.
    return QString::fromUtf8(captions[language >= 0 && language < kLanguageCount ? language : 0]);
}

} // namespace

void TMainWindow::RouteComponentEditor() {
    using enum CommandId;
    // OK marks the close as a save, so CloseQuery stores without asking; if the close is refused
    // the mark is cleared again, so a later Cancel or window close asks the question.
    Route(ComponentEditorOk, [this] {
        componentEditorSaving_ = true;
        if (!close()) {
            componentEditorSaving_ = false;
        }
    });
    Route(ComponentEditorCancel, [this] { close(); });
    Route(ContactTool, [this] { AddContact(); });
}

void TMainWindow::SetUpComponentEditorMode() {
    using enum CommandId;
    // Everything below applies only to the editor instance; a normal main window keeps its title,
    // menus and page handlers.
    if (!IsComponentEditor) {
        return;
    }
    setWindowTitle(EditorCaption(language_));
    // The tool buttons show their hints ("OK", "Cancel"), the menu items their captions.
    for (const CommandId id : {ComponentEditorOk, ComponentEditorCancel}) {
        Action(id)->setIconText(Command(id).Hint.In(language_));
    }
    libraryPanel_->hide();
    for (const CommandPlace place :
         {CommandPlace::FileMenu, CommandPlace::PageMenu, CommandPlace::OptionsMenu,
          CommandPlace::ComponentsMenu, CommandPlace::LibraryMenu, CommandPlace::HelpMenu}) {
        Menu(place)->menuAction()->setVisible(false);
    }
    for (const CommandId id :
         {RenumberComponents, PartsList, ParentChildList, ContactList, LinkList, NewDocument, OpenDocument,
          SaveDocument, Print, SearchComponents, ShowParentChild}) {
        // Action can return null for a command without an item; only existing items are hidden.
        if (QAction* action = Action(id)) {
            action->setVisible(false);
        }
    }
    for (const CommandId id : {AssignParent, AddComponentsToLibrary}) {
        if (QAction* action = PopupAction(id)) {
            action->setVisible(false);
        }
    }

    // The editor works on a single page, the front one.
    TEditor& page = *Pages.front();
    // Undo and redo bring the placeholder texts back without their mark.
    page.OnObjectsRestored = [this, &page, restored = page.OnObjectsRestored] {
        if (restored) {
            restored();
        }
        FlagPlaceholders(page, language_);
    };
    // Pasted contacts show their frame, as the symbol's contacts do here.
    page.OnObjectsInserted = [&page, inserted = page.OnObjectsInserted](std::size_t first) {
        if (inserted) {
            inserted(first);
        }
        // Only objects from index first onward are new; when the anchor marker is shown each new
        // contact gets its frame, and other objects are left as they are.
        for (std::size_t i = first; i < page.Objects.size(); ++i) {
            if (page.AnchorMarkerShown && page.Objects[i]->TypeCode == tcContact) {
                static_cast<TElemContact&>(*page.Objects[i]).ShowFrame = true;
            }
        }
    };
}

void TMainWindow::AddContact() {
    TEditor* page = CurrentPage();
    if (!IsComponentEditor || page == nullptr || page->GestureInProgress()) {
        return;
    }
    // n counts the contacts already on the page: with two present, the new one is named K2 in
    // language 0 or C2 otherwise, and shows the text 2.
    const auto n =
        std::ranges::count_if(page->Objects, [](const TElementPtr& e) { return e->TypeCode == tcContact; });
    auto contact = std::make_unique<TElemContact>();
    const TTextFont font(State().ContactDefaults);
    contact->Font = font;
    contact->ContactName = (language_ == 0 ? QStringLiteral("K") : QStringLiteral("C")) + QString::number(n);
    contact->ContactText = QString::number(n);
    contact->ShowFrame = true;
    contact->SetHeight(font.Height);
    contact->ApplyFormat(contact->ContactName, font, 0, font.Height);
    contact->SetPosition({-100, -100});
    if (page->Mode() != PageMode::Edit) {
        SelectDrawingMode(0);
    }
    TElementList objects;
    objects.push_back(std::move(contact));
    page->FloatNewObjects(std::move(objects));
    // The command states are refreshed once the contact floats on the page.
    UpdateCommandStates(page);
}

bool TMainWindow::EditComponentSymbol(TElemComponent& component, bool libraryComponent,
                                      const std::function<void()>& beforeStore) {
    TStartOptions options;
    options.ComponentEditor = true;
    options.LanguageIndex = language_;
    // The editor is a full main window built with the component editor option and the caller's
    // language; its argument list is empty, so it gets none of the caller's command line.
    options.Arguments = QStringList{};
    TMainWindow editor(options);
    editor.setWindowModality(Qt::ApplicationModal);
    // The caller's hooks are shared, so the editor's questions, messages, dialogs, links and
    // pop-ups go where the caller's go, while WriteSettings does nothing, so the editor never
    // writes settings.
    editor.QuestionSink = QuestionSink;
    editor.MessageSink = MessageSink;
    editor.ExecDialog = ExecDialog;
    editor.OpenUrl = OpenUrl;
    editor.ShowPopupMenu = ShowPopupMenu;
    editor.WriteSettings = [] {};

    TEditor& page = *editor.CurrentPage();
    // While the symbol is loaded, the page name the resolver sees is the component's shown
    // designator text.
    editor.resolver_->PageNameOverride = [&component] { return component.DesignatorText->ShownText; };
    // A library component is loaded raw, a component from a page has its texts expanded as on
    // insertion; after loading the resolver stays raw for the whole edit.
    editor.resolver_->Mode = libraryComponent ? TExpansionMode::Raw : TExpansionMode::OnInsertion;
    const TComponentEdit edit = LoadComponentForEdit(page, component, language_);
    editor.resolver_->Mode = TExpansionMode::Raw;
    page.SetZoom(page.Zoom); // the sheet's new size
    editor.UpdateCommandStates(&page);
    editor.ShowPage(0);
    // This zoom fits the window's present size; the queued call repeats it after the window is
    // shown and sized.
    page.ZoomDrawing();
    // Once the window has its size, the component fills it.
    QTimer::singleShot(0, &editor, [&page] { page.ZoomDrawing(); });

    // The flag is true while the editor runs and returns to its old value on return; CloseQuery
    // clears it as soon as the answer is known.
    ScopedValue editorActive(State().ComponentEditorActive, true);
    bool accepted = false;
    bool finished = false;
    QEventLoop loop;
    // The query decides once: the first call stores or restores the component and ends the loop,
    // and later calls, guarded by finished, only allow the close.
    editor.CloseQuery = [&] {
        if (finished) {
            return true;
        }
        accepted =
            editor.componentEditorSaving_ ||
            editor.Ask(SaveQuestionText(QString()), QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
        finished = true;
        State().ComponentEditorActive = false;
        if (accepted) {
            // beforeStore runs before the edited symbol is written into the component.
            if (beforeStore) {
                beforeStore();
            }
            StoreEditedComponent(page, component, edit, language_);
        } else {
            RestoreEditedComponent(component, edit);
        }
        loop.quit();
        return true;
    };
    // RunComponentEditor, when set, takes the place of showing the editor and running the local
    // loop.
    if (RunComponentEditor) {
        RunComponentEditor(editor);
    } else {
        editor.show();
        loop.exec();
    }
    // If the editor ended without its close query running, it is closed now, and if even that did
    // not run the query it is called directly, so on return the component has been either stored
    // or restored.
    if (!finished) {
        editor.close();
    }
    if (!finished) {
        editor.CloseQuery();
    }
    // True only when the edits were stored into the component.
    return accepted;
}

} // namespace korvo
