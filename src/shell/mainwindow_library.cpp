// The library panel in the main window: the library switch button, the page selector, the cells in
// their scroll box and the button bar; the commands of the panel's pop-up menu; every change of the
// panel written back to its library page file at once; components dropped on a drawing page.
#include "dialogs/componentdialog.h"
#include "document/documentfile.h"
#include "document/parentchild.h"
#include "editor/page.h"
#include "library/componentprops.h"
#include "library/librarydrag.h"
#include "library/librarydrop.h"
#include "library/librarypages.h"
#include "library/librarypanel.h"
#include "objects/binarystream.h"
#include "objects/component.h"
#include "shell/librarypanelview.h"
#include "shell/mainwindow.h"
#include "shell/pageview.h"
#include "shell/toolicons.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace korvo {

namespace {

// Picks the caption of the library page name dialog from its German, English and French texts
// through DocText.
QString LibraryNameCaption() {
    return DocText(u8"Bibliothekseintrag", u8"Library entry", u8"Entrée de bibliothèque");
}

// Caption of the dialog that asks for the value of a component just dropped on a drawing page.
QString RequestValueCaption() {
    return DocText(u8"Typ/Wert abfragen", u8"Request type/value", u8"Demander le type/la valeur");
}

} // namespace

// Builds the panel from top to bottom: a row with the switch button and the page combo, then the
// scroll area with the cells, then the button bar. RouteLibrary and StartLibrary use library_,
// libraryPages_ and libraryView_, so this must run before them.
void TMainWindow::BuildLibraryPanel(QVBoxLayout& layout) {
    library_ = std::make_unique<TLibraryPanel>();
    // The page list works on the panel's own page, so the panel has to exist first.
    libraryPages_ = std::make_unique<TLibraryPages>(library_->Page);

    auto* top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 0, 0);
    libraryButton_ = new QToolButton(libraryPanel_);
    libraryButton_->setObjectName(QStringLiteral("LibraryButton"));
    libraryButton_->setText(QStringLiteral("▾"));
    libraryButton_->setPopupMode(QToolButton::InstantPopup);
    auto* switchMenu = new QMenu(libraryButton_);
    switchMenu->setObjectName(QStringLiteral("LibrarySwitchMenu"));
    libraryButton_->setMenu(switchMenu);
    // The switch menu is refilled each time it opens, so it always lists settings_.Libraries as
    // they stand at that moment.
    connect(switchMenu, &QMenu::aboutToShow, this,
            [this, switchMenu] { FillLibrarySwitchMenu(*switchMenu); });
    top->addWidget(libraryButton_);
    libraryCombo_ = new QComboBox(libraryPanel_);
    libraryCombo_->setObjectName(QStringLiteral("LibraryCombo"));
    libraryCombo_->setMaxVisibleItems(30);
    top->addWidget(libraryCombo_, 1);
    layout.addLayout(top);
    // Only activated, which Qt emits for the user's choice, shows a page. The setCurrentIndex
    // calls in FillLibraryCombo therefore never load a page again. Focus then goes back to the
    // drawing so keys reach the page.
    connect(libraryCombo_, &QComboBox::activated, this, [this](int index) {
        ShowLibraryPage(index);
        if (pageView_ != nullptr) {
            pageView_->setFocus();
        }
    });

    libraryScroll_ = new QScrollArea(libraryPanel_);
    libraryScroll_->setObjectName(QStringLiteral("LibraryArea"));
    libraryScroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    libraryScroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // One arrow click scrolls 32 pixels.
    libraryScroll_->verticalScrollBar()->setSingleStep(32);
    // The view keeps the size Relayout gives it, and the horizontal bar stays off, so only the
    // height scrolls.
    libraryScroll_->setWidgetResizable(false);
    libraryView_ = new TLibraryPanelView(*library_, *libraryScroll_);
    libraryScroll_->setWidget(libraryView_);
    layout.addWidget(libraryScroll_, 1);
    // Every change in the panel is written to the page file straight away.
    libraryView_->OnChanged = [this] { SaveLibraryPage(); };
    // The pop-up's commands are enabled or disabled before it shows.
    libraryView_->OnPopup = [this](QPoint global) {
        UpdateLibraryPopup();
        Menu(CommandPlace::LibraryPopup)->popup(global);
    };
    libraryView_->OnEdit = [this] { EditLibraryComponent(); };
    libraryView_->OnTurnPage = [this](int step) { TurnLibraryPage(step); };

    QToolBar* buttons = BuildToolBar(CommandPlace::LibraryPanel);
    buttons->setParent(libraryPanel_);
    buttons->setObjectName(QStringLiteral("LibraryButtons"));
    buttons->setIconSize(QSize(16, 16));
    buttons->setToolButtonStyle(Qt::ToolButtonIconOnly);
    // The hint command's check mark follows library_->HintMode(), set here and in StartLibrary.
    Action(CommandId::ComponentHint)->setCheckable(true);
    layout.addWidget(buttons);
}

void TMainWindow::RouteLibrary() {
    // The drawing area takes drags from this window's library panel only.
    pageView_->AcceptsDrop = [this](const QMimeData& data, const QObject* source) {
        return source != nullptr && source == libraryView_ && data.hasFormat(LibraryMimeType());
    };
    // The Ctrl state is read again on each move, so it can change in the middle of a drag.
    pageView_->OnDragOver = [this](const QMimeData& data, QPoint device, Qt::KeyboardModifiers modifiers) {
        return DragFromLibrary(data.data(LibraryMimeType()), device, modifiers.testFlag(Qt::ControlModifier));
    };
    pageView_->OnDragLeave = [this] { CancelLibraryDrag(); };
    pageView_->OnDrop = [this](const QMimeData& data, QPoint device) {
        return DropFromLibrary(data.data(LibraryMimeType()), device);
    };
    using enum CommandId;
    // AddColumn and RemoveColumn report whether the column count changed, and the view is laid out
    // again only then.
    Route(AddLibraryColumn, [this] {
        if (library_->AddColumn()) {
            libraryView_->Relayout();
        }
    });
    Route(RemoveLibraryColumn, [this] {
        if (library_->RemoveColumn()) {
            libraryView_->Relayout();
        }
    });
    // Toggles the mode, then sets the check mark and the HINT_ON or HINT_OFF icon from the new
    // mode.
    Route(ComponentHint, [this] {
        library_->SetHintMode(!library_->HintMode());
        Action(ComponentHint)->setChecked(library_->HintMode());
        Action(ComponentHint)
            ->setIcon(
                ToolIcon(library_->HintMode() ? QStringLiteral("HINT_ON") : QStringLiteral("HINT_OFF")));
        libraryView_->Relayout();
    });
    Route(PreviousLibrary, [this] { TurnLibraryPage(-1); });
    Route(NextLibrary, [this] { TurnLibraryPage(1); });
    Route(EditComponent, [this] { EditLibraryComponent(); });
    // The new component is laid out before its dialog opens. Its cells are rebuilt afterwards,
    // because the dialog may change it. The view then scrolls to the end, where the new cell sits,
    // and the page is saved whatever the dialog's outcome.
    Route(NewComponent, [this] {
        TElemComponent& made = library_->NewComponent();
        libraryView_->Relayout();
        RunLibraryComponentDialog(made);
        library_->RebuildCells();
        libraryView_->Relayout();
        libraryView_->ScrollToEnd();
        SaveLibraryPage();
    });
    Route(CopyComponent, [this] {
        if (library_->CopyHighlighted()) {
            libraryView_->Relayout();
            libraryView_->ScrollToEnd();
            SaveLibraryPage();
        }
    });
    Route(RemoveComponent, [this] { DeleteLibraryComponent(); });
    Route(AddComponentsToLibrary, [this] {
        TEditor* page = CurrentPage();
        if (page == nullptr) {
            return;
        }
        // The drawing page's objects are serialized into a stream, and the panel adds them from
        // those bytes.
        StreamWriter out;
        page->WriteObjects(out, true);
        library_->AddObjects(out.Data());
        libraryView_->Relayout();
        libraryView_->ScrollToEnd();
        SaveLibraryPage();
    });
    Route(NewLibraryPage, [this] {
        // A cancelled name dialog leaves everything as it was. The panel is emptied before the new
        // page is made.
        if (const auto name = AskLibraryPageName(TLibraryPages::NewPageName())) {
            library_->Empty();
            ShowLibraryResult(libraryPages_->NewPage(*name));
            LibraryPageShown();
        }
    });
    Route(CopyLibraryPage, [this] {
        if (const auto name = AskLibraryPageName(TLibraryPages::NewPageName())) {
            ShowLibraryResult(libraryPages_->CopyPage(*name));
            LibraryPageShown();
        }
    });
    Route(RenameLibraryPage, [this] {
        // The current page name is offered for editing.
        if (const auto name = AskLibraryPageName(library_->Page.PageName)) {
            ShowLibraryResult(libraryPages_->RenamePage(*name));
            LibraryPageShown();
        }
    });
    Route(DeleteLibraryPage, [this] {
        // The last page cannot be deleted. The user gets a message with only an Ok button, and
        // nothing else happens.
        if (!libraryPages_->CanDelete()) {
            Ask(TLibraryPages::LastPageMessage(), QMessageBox::Ok);
            return;
        }
        if (Ask(libraryPages_->DeleteQuestion(), QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes) {
            return;
        }
        ShowLibraryResult(libraryPages_->DeletePage());
        LibraryPageShown();
    });
    Route(LibraryPageInfo, [this] {
        const TLibraryPageInfo info = libraryPages_->Information();
        // Four lines: the page name, its symbol count, its file name and its folder.
        const QString text = info.PageName + u'\n' + DocText(u8"Symbole:", u8"Symbols:", u8"Symboles :") +
                             u' ' + QString::number(info.Components) + u'\n' +
                             DocText(u8"Datei:", u8"File:", u8"Fichier :") + u' ' + info.FileName + u'\n' +
                             DocText(u8"Pfad:", u8"Path:", u8"Chemin :") + u' ' + info.Folder;
        ShowMessage(QMessageBox::Information, text);
    });
}

// Reads the column count and hint mode from settings_. It opens the folder of the active library
// entry, or folders_.LibraryFolder when ActiveLibrary is out of range (for example -1). It then
// shows the stored page, if that index exists.
void TMainWindow::StartLibrary() {
    library_->SetColumns(settings_.LibraryColumns);
    library_->SetHintMode(settings_.LibraryHints);
    Action(CommandId::ComponentHint)->setChecked(library_->HintMode());
    const int active = settings_.ActiveLibrary;
    const QString folder = active >= 0 && active < static_cast<int>(settings_.Libraries.size())
                               ? settings_.Libraries[std::size_t(active)].Folder
                               : folders_.LibraryFolder;
    libraryPages_->OpenFolder(folder);
    // The stored folder takes whatever folder the page list actually ended up with.
    folders_.LibraryFolder = libraryPages_->Folder();
    FillLibraryCombo();
    const int stored = settings_.LibraryPage;
    if (stored >= 0 && stored < static_cast<int>(libraryPages_->Pages().size())) {
        ShowLibraryPage(stored);
    } else {
        // With no valid stored index, page 0 is only selected and laid out, without calling Show.
        libraryPages_->Select(0);
        libraryCombo_->setCurrentIndex(libraryPages_->Selected());
        libraryView_->Relayout();
    }
}

// Returns early if the panel was never built, leaving settings_ unchanged.
void TMainWindow::StoreLibrarySettings() {
    if (library_ == nullptr) {
        return;
    }
    settings_.LibraryColumns = library_->Columns();
    settings_.LibraryHints = library_->HintMode();
    settings_.LibraryPage = libraryPages_->Selected();
}

void TMainWindow::FillLibraryCombo() {
    // Rebuilds the combo from the page list and re-selects the current page. The cell area is
    // disabled while the folder has no pages.
    libraryCombo_->clear();
    for (const TLibraryPageItem& item : libraryPages_->Pages()) {
        libraryCombo_->addItem(item.Name);
    }
    libraryCombo_->setCurrentIndex(libraryPages_->Selected());
    libraryScroll_->setEnabled(!libraryPages_->Pages().empty());
}

void TMainWindow::FillLibrarySwitchMenu(QMenu& menu) {
    menu.clear();
    // Each item captures its own index by value. Choosing the library that is already active does
    // nothing.
    for (std::size_t i = 0; i < settings_.Libraries.size(); ++i) {
        QAction* item = menu.addAction(settings_.Libraries[i].Name);
        item->setCheckable(true);
        item->setChecked(static_cast<int>(i) == settings_.ActiveLibrary);
        const int index = static_cast<int>(i);
        connect(item, &QAction::triggered, this, [this, index] {
            if (index != settings_.ActiveLibrary) {
                ActivateLibrary(index);
            }
        });
    }
    menu.addSeparator();
    // The last item runs the library manager command.
    menu.addAction(Action(CommandId::ManageLibraries)->text(), this,
                   [this] { RunCommand(CommandId::ManageLibraries); });
}

void TMainWindow::ActivateLibrary(int entry) {
    // An index outside settings_.Libraries is ignored.
    if (entry < 0 || entry >= static_cast<int>(settings_.Libraries.size())) {
        return;
    }
    settings_.ActiveLibrary = entry;
    // Hints are hidden and the panel emptied before the new folder opens, so nothing from the old
    // library stays on screen.
    libraryView_->HideHints();
    library_->Empty();
    const TLibraryFileResult opened =
        libraryPages_->OpenFolder(settings_.Libraries[std::size_t(entry)].Folder);
    folders_.LibraryFolder = libraryPages_->Folder();
    FillLibraryCombo();
    // The open result is reported after the combo is refilled. Then the first page is shown, or an
    // empty panel is laid out when the folder has no pages.
    ShowLibraryResult(opened);
    if (!libraryPages_->Pages().empty()) {
        ShowLibraryPage(0);
    } else {
        libraryView_->Relayout();
    }
}

// Selects the page, reads it with Show, and redraws the panel before reporting the result. Any
// message box therefore opens over the new page.
void TMainWindow::ShowLibraryPage(int index) {
    libraryView_->HideHints();
    libraryPages_->Select(index);
    const TLibraryFileResult result = libraryPages_->Show();
    LibraryPageShown();
    ShowLibraryResult(result);
}

// Common tail after a page change or a page command: new cells, a refilled combo, and the scroll
// bar back at the top.
void TMainWindow::LibraryPageShown() {
    library_->RebuildCells();
    FillLibraryCombo();
    libraryView_->Relayout();
    libraryScroll_->verticalScrollBar()->setValue(0);
    if (TEditor* page = CurrentPage()) {
        page->SetZoom(page->Zoom); // the panel drew at its own scales
    }
}

// Stops at the ends without wrapping. With 5 pages and page 4 selected, a step of +1 gives 5,
// which is not below 5, so nothing happens.
void TMainWindow::TurnLibraryPage(int step) {
    const int index = libraryPages_->Selected() + step;
    if (index >= 0 && index < static_cast<int>(libraryPages_->Pages().size())) {
        ShowLibraryPage(index);
    }
}

void TMainWindow::SaveLibraryPage() {
    ShowLibraryResult(libraryPages_->Save());
}

// An empty message shows nothing. ErrorIcon selects the critical icon over the information icon.
void TMainWindow::ShowLibraryResult(const TLibraryFileResult& result) {
    if (!result.Message.isEmpty()) {
        ShowMessage(result.ErrorIcon ? QMessageBox::Critical : QMessageBox::Information, result.Message);
    }
}

// Returns nullopt when the dialog is cancelled. Otherwise it returns the text as typed, which may
// be empty, cut to 30 characters.
std::optional<QString> TMainWindow::AskLibraryPageName(const QString& name) {
    QInputDialog dialog(this);
    dialog.setObjectName(QStringLiteral("LibraryNameDialog"));
    dialog.setWindowTitle(LibraryNameCaption());
    dialog.setLabelText(QString());
    dialog.setTextValue(name);
    if (auto* edit = dialog.findChild<QLineEdit*>()) {
        // The line edit is limited to 30 characters when it can be found. left(30) in the return
        // statement caps the length in either case.
        edit->setMaxLength(30);
    }
    if (RunDialog(dialog) != QDialog::Accepted) {
        return std::nullopt;
    }
    return dialog.textValue().left(30);
}

// Page commands need an existing folder that has pages. Component commands also need a highlighted
// cell. New page and opening the folder need only the folder.
void TMainWindow::UpdateLibraryPopup() {
    const bool folder = QFileInfo(libraryPages_->Folder()).isDir();
    const bool pages = folder && !libraryPages_->Pages().empty();
    const bool highlighted = library_->Highlighted() != nullptr;
    using enum CommandId;
    SetCommandEnabled({EditComponent, CopyComponent, RemoveComponent}, pages && highlighted);
    SetCommandEnabled({NewComponent, CopyLibraryPage, RenameLibraryPage, DeleteLibraryPage, LibraryPageInfo},
                      pages);
    SetCommandEnabled({NewLibraryPage, OpenLibraryFolder}, folder);
}

void TMainWindow::RunLibraryComponentDialog(TElemComponent& component) {
    // The component is selected alone on the library page, so the property dialog acts on it and
    // nothing else.
    TEditor& page = library_->Page;
    page.DeselectAll();
    page.SelectObject(component, true);
    ComponentDialog& dialog = ComponentProperties();
    ComponentDialog::TContext context;
    context.Objects = &page.Objects;
    context.DrawingPage = false;
    context.Family = ComponentsOf(page.Objects);
    context.Targets = {&component};
    // The component counts as a library parent when it has children.
    context.LibraryParent = !component.Children().empty();
    dialog.SetContext(std::move(context));
    RunPropertyDialog(page, component, dialog, kComponentDialogKinds, PropertyHooks());
    // The selection is cleared again afterwards. The drawing page's zoom is then set anew, as in
    // LibraryPageShown.
    page.DeselectAll();
    if (TEditor* current = CurrentPage()) {
        current->SetZoom(current->Zoom);
    }
}

// Does nothing without a highlighted cell. After the dialog the cells are rebuilt and the page is
// saved.
void TMainWindow::EditLibraryComponent() {
    TElemComponent* component = library_->Highlighted();
    if (component == nullptr) {
        return;
    }
    RunLibraryComponentDialog(*component);
    library_->RebuildCells();
    libraryView_->Relayout();
    SaveLibraryPage();
}

void TMainWindow::DeleteLibraryComponent() {
    if (library_->Highlighted() == nullptr) {
        return;
    }
    // Only an explicit Ok deletes. Cancel or closing the box keeps the component.
    if (Ask(TLibraryPanel::DeleteQuestion(), QMessageBox::Ok | QMessageBox::Cancel) != QMessageBox::Ok) {
        return;
    }
    library_->DeleteHighlighted();
    libraryView_->Relayout();
    SaveLibraryPage();
}

// The first call makes a drag through Enter. If Enter refuses the bytes, no drag is kept and false
// refuses the drop. Later calls only move the drag, and repaint only when MoveTo reports a change.
bool TMainWindow::DragFromLibrary(QByteArrayView bytes, QPoint device, bool ctrl) {
    TEditor* page = CurrentPage();
    if (page == nullptr) {
        CancelLibraryDrag();
        return false;
    }
    // If the shown page changed during the drag, the old drag is left and a new one starts on this
    // page.
    if (libraryDrag_ && &libraryDrag_->Page() != page) {
        CancelLibraryDrag();
    }
    const TPointF at = page->DeviceToPage({device.x(), device.y()});
    if (!libraryDrag_) {
        auto drag = std::make_unique<TLibraryDrag>(Pages, *page);
        if (!drag->Enter(bytes, at, ctrl)) {
            return false;
        }
        libraryDrag_ = std::move(drag);
        pageView_->update();
        return true;
    }
    if (libraryDrag_->MoveTo(at, ctrl)) {
        pageView_->update();
    }
    return true;
}

void TMainWindow::CancelLibraryDrag() {
    if (!libraryDrag_) {
        return;
    }
    // The drag is moved out before Leave, so libraryDrag_ is already empty while Leave runs. The
    // drag is destroyed when this method ends.
    const std::unique_ptr<TLibraryDrag> drag = std::move(libraryDrag_);
    drag->Leave();
    pageView_->update();
}

bool TMainWindow::DropFromLibrary(QByteArrayView bytes, QPoint device) {
    // The drop first runs one more drag step at the drop point with the current Ctrl state. A drop
    // then works even with no drag-over before it.
    if (!DragFromLibrary(bytes, device, QGuiApplication::keyboardModifiers().testFlag(Qt::ControlModifier))) {
        return false;
    }
    const std::unique_ptr<TLibraryDrag> drag = std::move(libraryDrag_);
    TElemComponent* main = drag->Drop();
    // A component that asks for its value gets a dialog filled with its current value text.
    // Cancelling keeps that text.
    if (main != nullptr && main->AskValue) {
        QInputDialog dialog(this);
        dialog.setObjectName(QStringLiteral("RequestValueDialog"));
        dialog.setWindowTitle(RequestValueCaption());
        dialog.setLabelText(QString());
        dialog.setTextValue(main->ValueText->Text);
        if (RunDialog(dialog) == QDialog::Accepted) {
            SetLabelText(*main->ValueText, dialog.textValue());
        }
    }
    pageView_->update();
    return true;
}

} // namespace korvo
