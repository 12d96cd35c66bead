// The component search window (open beside the main window) and the contact, link and
// parent/child lists (modal), over the models of library/componentlists.h.
#include "dialogs/componentlistdialogs.h"
#include "dialogs/dialogtext.h"
#include "dialogs/pagechoicedialog.h"
#include "editor/page.h"
#include "library/componentlists.h"
#include "objects/component.h"
#include "objects/group.h"
#include "shell/mainwindow.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>

#include <algorithm>

namespace korvo {

namespace {

// The top-level object of the page that holds the component (itself, or the group around it).
TElement* TopLevelHolder(const TEditor& page, const TElemComponent& component) {
    // Walks only the page's top-level objects and compares by address: the component itself counts
    // when it sits directly on the page, and a group counts when the component is among the
    // components that ObjectsOfKinds collects from its children.
    for (const TElementPtr& e : page.Objects) {
        if (e.get() == &component) {
            return e.get();
        }
        if (e->TypeCode == tcGroup) {
            const std::vector<TElement*> inside = TEditor::ObjectsOfKinds(
                static_cast<const TElemGroup&>(*e).Children, 1u << tcComponent, false);
            if (std::ranges::find(inside, &component) != inside.end()) {
                return e.get();
            }
        }
    }
    // No holder on this page: ShowComponentBySerial then reports failure instead of selecting
    // anything.
    return nullptr;
}

} // namespace

void TMainWindow::RouteComponentLists() {
    using enum CommandId;
    // A copy function that is already assigned is kept; the default one writes the text to the
    // system clipboard, and does nothing when there is no clipboard.
    if (!CopyListText) {
        CopyListText = [](const QString& text) {
            if (QClipboard* clipboard = QGuiApplication::clipboard()) {
                clipboard->setText(text);
            }
        };
    }
    // The one search window is reused: each command clears its earlier search, then shows it
    // beside the main window, brings it to the front and gives it focus.
    Route(SearchComponents, [this] {
        ComponentSearchWindow& window = SearchWindow();
        window.Clear();
        window.show();
        window.raise();
        window.activateWindow();
    });
    Route(ContactList, [this] { ShowContactList(); });
    Route(LinkList, [this] { ShowLinkList(); });
    Route(ParentChildList, [this] { ShowParentChildList(); });
}

// The window is created on first use with the main window as its parent, and its callbacks are
// wired only then, so later calls return the same window with its state.
ComponentSearchWindow& TMainWindow::SearchWindow() {
    if (searchWindow_ == nullptr) {
        searchWindow_ = new ComponentSearchWindow(this);
        searchWindow_->Search = [this](const QString& identifier, const QString& value, bool allPages) {
            // The allPages flag from the window decides whether the search covers every page of
            // the document or not.
            return SearchComponents(Document, allPages, identifier, value);
        };
        searchWindow_->ShowComponent = [this](std::uint64_t serial) { return ShowComponentBySerial(serial); };
        searchWindow_->SetValue = [this](std::uint64_t serial, const QString& value) {
            // The page shown is repainted and its command states are refreshed whatever
            // SetComponentValue returned, and that result goes back to the window.
            const bool done = SetComponentValue(Document, serial, value);
            if (TEditor* page = CurrentPage()) {
                page->Repaint();
                UpdateCommandStates(page);
            }
            return done;
        };
        searchWindow_->ShowInformation = [this](const QString& text) {
            ShowMessage(QMessageBox::Information, text);
        };
        searchWindow_->OnHelp = [this](int topic) { ShowHelpTopic(topic); };
        // While the search window is active, the Delete command loses its shortcut so the key is
        // not taken by the main window's Delete action; when it is inactive, the shortcut comes
        // back from the command table.
        searchWindow_->OnActiveChanged = [this](bool active) {
            if (QAction* remove = Action(CommandId::Delete)) {
                remove->setShortcut(active ? QKeySequence()
                                           : QKeySequence(Command(CommandId::Delete).Shortcut));
            }
        };
    }
    return *searchWindow_;
}

bool TMainWindow::ShowComponentBySerial(std::uint64_t serial) {
    // The serial is looked up across the whole document; a missing component or one with no
    // top-level holder on its page gives false.
    const TComponentPlace place = FindComponentBySerial(Document, serial);
    if (place.Component == nullptr) {
        return false;
    }
    TEditor& page = *Pages[place.Page];
    TElement* holder = TopLevelHolder(page, *place.Component);
    if (holder == nullptr) {
        return false;
    }
    const TEditor* shown = CurrentPage();
    // The target is shown at the zoom of the page on screen now, and at its own zoom only when no
    // page is current.
    ShowObjectOnPage(static_cast<int>(place.Page), *holder, shown != nullptr ? shown->Zoom : page.Zoom);
    return true;
}

void TMainWindow::ShowContactList() {
    static constexpr TDialogText caption{"Kontaktliste erstellen", "Create contact list",
                                         "Créer la liste des contacts"};
    PageChoiceDialog pagesDialog(this);
    pagesDialog.setWindowTitle(DialogText(caption));
    QStringList names;
    for (const std::unique_ptr<TEditor>& page : Pages) {
        names << page->PageName;
    }
    // The page choice starts with the current page marked; cancelling it ends the command with no
    // list.
    pagesDialog.SetPages(names, Document.CurrentPageIndex);
    pagesDialog.SetImage(Action(CommandId::ContactList)->icon());
    if (RunDialog(pagesDialog) != QDialog::Accepted) {
        return;
    }
    ListGridDialog dialog(ListGridDialog::Kind::Contacts, this);
    // The list dialog copies its text through CopyListText and reports messages as information
    // boxes.
    dialog.Hooks = {CopyListText,
                    [this](const QString& text) { ShowMessage(QMessageBox::Information, text); }};
    // Rows come only from the pages chosen in the first dialog.
    dialog.SetRows(ContactListRows(Document, pagesDialog.ChosenPages()));
    RunDialog(dialog);
}

void TMainWindow::ShowLinkList() {
    // The link list always covers the whole document, with no page choice first.
    ListGridDialog dialog(ListGridDialog::Kind::Links, this);
    dialog.Hooks = {CopyListText,
                    [this](const QString& text) { ShowMessage(QMessageBox::Information, text); }};
    dialog.SetRows(LinkListRows(Document));
    RunDialog(dialog);
}

void TMainWindow::ShowParentChildList() {
    // One window for the run: its options keep their state.
    if (parentChildDialog_ == nullptr) {
        // Created once and parented to the main window, while the hooks and BuildTree are set
        // again on every call and Rebuild reads the document as it is now before the dialog runs.
        parentChildDialog_ = new ParentChildDialog(this);
    }
    ParentChildDialog& dialog = *parentChildDialog_;
    dialog.Hooks = {CopyListText,
                    [this](const QString& text) { ShowMessage(QMessageBox::Information, text); }};
    dialog.BuildTree = [this](bool onlyCurrentPage, bool showContacts) {
        return ParentChildTree(Document, onlyCurrentPage, showContacts);
    };
    dialog.Rebuild();
    RunDialog(dialog);
}

} // namespace korvo
