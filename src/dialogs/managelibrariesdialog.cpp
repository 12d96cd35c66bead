/*
 * Builds a two-pane dialog in which each pane picks one library of the given set in a combo box
 * and lists the page files found in that library's folder. The buttons between the panes copy or
 * move the selected files into the other pane's folder, and each pane has its own delete button.
 * Each pane's widgets live in a Pane record in panes_, at index 0 or 1. FolderOf turns a pane's
 * combo index into a folder, and after any change to the files Transfer and DeleteSelected call
 * Refresh, which refills both lists from disk and then lets UpdateButtons decide what can be
 * pressed. Questions and errors go through the Confirm and ShowMessage callbacks when they are
 * set, and through message boxes otherwise.
 */
#include "dialogs/managelibrariesdialog.h"

#include "dialogs/dialogtext.h"
#include "document/document.h"
#include "library/librarypages.h"
#include "library/libraryset.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace korvo {

namespace {

constexpr TDialogText kTitle{"Bibliotheken verwalten", "Manage libraries", "Gérer les bibliothèques"};
constexpr std::array<TDialogText, 2> kPaneTitles{{
    {"Bibliothek 1", "Library 1", "Bibliothèque 1"},
    {"Bibliothek 2", "Library 2", "Bibliothèque 2"},
}};
constexpr TDialogText kCopy{"Kopieren", "Copy", "Copier"};
constexpr TDialogText kMove{"Verschieben", "Move", "Déplacer"};
constexpr TDialogText kDelete{"Löschen", "Delete", "Supprimer"};
constexpr TDialogText kClose{"&Schließen", "&Close", "&Fermer"};
constexpr TDialogText kPageColumn{"Seite", "Page", "Page"};
constexpr TDialogText kFileColumn{"Datei", "File", "Fichier"};
constexpr TDialogText kCannotDelete{"Die Datei \"%1\" kann nicht gelöscht werden.",
                                    "The file \"%1\" can not be deleted.",
                                    "Le fichier \"%1\" ne peut pas être supprimé."};
constexpr TDialogText kDeleteFile{"Datei \"%1\" löschen?", "Delete file \"%1\" ?",
                                  "Supprimer le fichier \"%1\" ?"};

// The longest folder the label shows whole; longer ones are cut in the middle.
constexpr int kFolderLabelWidth = 260;

// Builds the localized "cannot delete" text with the path written in the platform's native
// separators.
QString CannotDeleteMessage(const QString& path) {
    return DialogText(kCannotDelete).arg(QDir::toNativeSeparators(path));
}

} // namespace

// The combo boxes list libraries_ by position, so a combo index is also an index into libraries_.
// The set is taken once here and is not changed afterwards, which keeps the two in step.
ManageLibrariesDialog::ManageLibrariesDialog(std::vector<TSettingsLibrary> libraries, QWidget* parent)
    : QDialog(parent), libraries_(std::move(libraries)) {
    setObjectName(QStringLiteral("ManageLibrariesDialog"));
    setWindowTitle(DialogText(kTitle));
    auto* grid = new QGridLayout(this);
    // Both panes are built by one loop, and their object names end in 1 or 2 so that each pane's
    // widgets can be found by name.
    for (int pane = 0; pane < 2; ++pane) {
        Pane& p = panes_[Index(pane)];
        auto* group = new QGroupBox(DialogText(kPaneTitles[Index(pane)]), this);
        auto* column = new QVBoxLayout(group);
        p.selector = new QComboBox(group);
        p.selector->setObjectName(QStringLiteral("LibrarySelector%1").arg(pane + 1));
        for (const TSettingsLibrary& library : libraries_) {
            p.selector->addItem(library.Name);
        }
        p.folder = new QLabel(group);
        p.folder->setObjectName(QStringLiteral("FolderLabel%1").arg(pane + 1));
        p.list = new QTreeWidget(group);
        p.list->setObjectName(QStringLiteral("FileList%1").arg(pane + 1));
        p.list->setColumnCount(2);
        p.list->setHeaderLabels({DialogText(kPageColumn), DialogText(kFileColumn)});
        p.list->setRootIsDecorated(false);
        // Extended selection lets Shift and Ctrl pick several files, so that one transfer or
        // delete acts on all of them.
        p.list->setSelectionMode(QAbstractItemView::ExtendedSelection);
        p.remove = new QPushButton(DialogText(kDelete), group);
        p.remove->setObjectName(QStringLiteral("DeleteButton%1").arg(pane + 1));
        // Turning off auto-default keeps a focused Delete button from taking the Enter key, which
        // goes to the Close button made default below.
        p.remove->setAutoDefault(false);
        column->addWidget(p.selector);
        column->addWidget(p.folder);
        column->addWidget(p.list, 1);
        column->addWidget(p.remove);
        // The panes take grid columns 0 and 2, which leaves column 1 for the transfer buttons.
        grid->addWidget(group, 0, pane == 0 ? 0 : 2);
        // Choosing another library refills only this pane, then checks the buttons again, because
        // both panes may now show the same library.
        connect(p.selector, &QComboBox::currentIndexChanged, this, [this, pane] {
            FillList(pane);
            UpdateButtons();
        });
        connect(p.list, &QTreeWidget::itemSelectionChanged, this, [this] { UpdateButtons(); });
        connect(p.remove, &QPushButton::clicked, this, [this, pane] { DeleteSelected(pane); });
    }
    // The transfer buttons between the panes: "Copy >>", "Move >>", "<< Copy", "<< Move".
    auto* middle = new QVBoxLayout;
    middle->addStretch(1);
    for (int from = 0; from < 2; ++from) {
        Pane& p = panes_[Index(from)];
        // Pane 0 sends to the right and pane 1 to the left, so pane 0 gets "Copy >>" and pane 1
        // gets "<< Copy".
        const auto arrows = [from](const QString& caption) {
            return from == 0 ? caption + QStringLiteral(" >>") : QStringLiteral("<< ") + caption;
        };
        p.copy = new QPushButton(arrows(DialogText(kCopy)), this);
        // The names read source then target: pane 0 gets CopyButton12 and pane 1 gets
        // CopyButton21.
        p.copy->setObjectName(QStringLiteral("CopyButton%1%2").arg(from + 1).arg(2 - from));
        p.move = new QPushButton(arrows(DialogText(kMove)), this);
        p.move->setObjectName(QStringLiteral("MoveButton%1%2").arg(from + 1).arg(2 - from));
        for (QPushButton* b : {p.copy, p.move}) {
            b->setAutoDefault(false);
            middle->addWidget(b);
        }
        middle->addSpacing(12);
        connect(p.copy, &QPushButton::clicked, this, [this, from] { Transfer(from, false); });
        connect(p.move, &QPushButton::clicked, this, [this, from] { Transfer(from, true); });
    }
    middle->addStretch(1);
    grid->addLayout(middle, 0, 1);
    auto* buttons = new QDialogButtonBox(this);
    // Close has the reject role, so Close, Escape and the window's close box all end the dialog
    // through reject.
    QPushButton* close = buttons->addButton(DialogText(kClose), QDialogButtonBox::RejectRole);
    close->setDefault(true);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    grid->addWidget(buttons, 1, 0, 1, 3);

    // Library 1 shows the first entry, library 2 the second (the first when there is one only).
    panes_[0].selector->setCurrentIndex(libraries_.empty() ? -1 : 0);
    // With one library both panes show index 0; since the indexes are equal, UpdateButtons then
    // keeps copy and move disabled. With no library both panes show -1 and their lists stay empty.
    panes_[1].selector->setCurrentIndex(libraries_.size() > 1 ? 1 : (libraries_.empty() ? -1 : 0));
    // Refresh is called directly because setCurrentIndex emits no change signal when the index is
    // already current, as index 0 is after the first addItem.
    Refresh();
}

// Returns empty when the combo has no current entry (-1) or when the index lies outside the set.
// Otherwise it returns the folder with a trailing separator, so that a file name can be appended
// directly, as Transfer does.
QString ManageLibrariesDialog::FolderOf(int pane) const {
    const int index = panes_[Index(pane)].selector->currentIndex();
    if (index < 0 || index >= static_cast<int>(libraries_.size())) {
        return {};
    }
    return WithTrailingSeparator(libraries_[static_cast<std::size_t>(index)].Folder);
}

void ManageLibrariesDialog::FillList(int pane) {
    Pane& p = panes_[Index(pane)];
    const QString folder = FolderOf(pane);
    // The label shows the folder in lower case with native separators, cut in the middle to fit;
    // the tooltip keeps the full text.
    const QString shown = QDir::toNativeSeparators(folder).toLower();
    p.folder->setText(p.folder->fontMetrics().elidedText(shown, Qt::ElideMiddle, kFolderLabelWidth));
    p.folder->setToolTip(shown);
    // The list is cleared before the empty check, so a pane without a library shows no stale rows.
    p.list->clear();
    if (folder.isEmpty()) {
        return;
    }
    for (const TLibraryPageItem& page : ListLibraryPages(folder)) {
        // The full path is stored as UserRole data of column 0; SelectedPaths reads it back from
        // there, while the visible columns show only the page name and the file name.
        auto* row = new QTreeWidgetItem(p.list, {page.Name, QFileInfo(page.Path).fileName()});
        row->setData(0, Qt::UserRole, page.Path);
    }
    p.list->resizeColumnToContents(0);
}

void ManageLibrariesDialog::Refresh() {
    FillList(0);
    FillList(1);
    UpdateButtons();
}

// Gathers the full paths of the selected rows in the order in which selectedItems returns them;
// the list is empty when nothing is selected.
QStringList ManageLibrariesDialog::SelectedPaths(int pane) const {
    QStringList paths;
    for (const QTreeWidgetItem* row : panes_[Index(pane)].list->selectedItems()) {
        paths << row->data(0, Qt::UserRole).toString();
    }
    return paths;
}

void ManageLibrariesDialog::UpdateButtons() {
    // The panes are compared by combo index, not by folder. Example: both panes on index 0 with a
    // file selected leaves Delete enabled and Copy and Move disabled.
    const bool different = panes_[0].selector->currentIndex() != panes_[1].selector->currentIndex();
    for (int pane = 0; pane < 2; ++pane) {
        const Pane& p = panes_[Index(pane)];
        const bool selected = !p.list->selectedItems().isEmpty();
        p.copy->setEnabled(different && selected);
        p.move->setEnabled(different && selected);
        p.remove->setEnabled(selected);
    }
}

// The target is the other pane (1 - from). The Move and Copy helpers return the path they created,
// or empty on failure; each failure is reported and the loop goes on with the next file.
void ManageLibrariesDialog::Transfer(int from, bool move) {
    const QString target = FolderOf(1 - from);
    for (const QString& path : SelectedPaths(from)) {
        const QString made = move ? MoveLibraryFileInto(path, target) : CopyLibraryFileInto(path, target);
        if (made.isEmpty()) {
            // The message names the path the file should have got: the target folder plus the
            // source file's name.
            Inform(CannotWriteMessage(QDir::toNativeSeparators(target + QFileInfo(path).fileName())));
        } else if (move && QFile::exists(path)) {
            // The copy stands, but the file could not be taken from its old library.
            Inform(CannotDeleteMessage(path));
        }
    }
    // Both folders may have changed. Refresh refills both lists, which drops the selection, so the
    // buttons fall back to disabled.
    Refresh();
}

// Asks once for each file, through Confirm when it is set; a No skips only that file.
void ManageLibrariesDialog::DeleteSelected(int pane) {
    for (const QString& path : SelectedPaths(pane)) {
        const QString question = DialogText(kDeleteFile).arg(QDir::toNativeSeparators(path));
        const bool yes = Confirm
                             ? Confirm(question)
                             : QMessageBox::question(this, QStringLiteral("Korvo"), question,
                                                     QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
        // A file is removed only after a yes. A failed removal is reported and the remaining files
        // are still handled.
        if (yes && !QFile::remove(path)) {
            Inform(CannotDeleteMessage(path));
        }
    }
    Refresh();
}

// Routes each message to ShowMessage when it is set, so that messages can be caught without a
// modal box; otherwise it shows an information box.
void ManageLibrariesDialog::Inform(const QString& text) {
    if (ShowMessage) {
        ShowMessage(text);
    } else {
        QMessageBox::information(this, QStringLiteral("Korvo"), text);
    }
}

// F1 goes to OnHelp only when that callback is set; every other key, and F1 without a callback,
// gets QDialog's own handling, such as Escape.
void ManageLibrariesDialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1 && OnHelp) {
        OnHelp(kManageLibrariesHelpTopic);
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace korvo
