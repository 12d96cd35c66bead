// The main window's file commands: new, open, save, save as, templates, the recent-file list, the
// save-changes question and the automatic backup. The document's bytes are read and written by
// document/document.h; this file asks the user, chooses the files and keeps the window in step.
#include "editor/page.h"
#include "editor/rulerguide.h"
#include "objects/processstate.h"
#include "shell/mainwindow.h"
#include "shell/pagetabs.h"
#include "shell/pageview.h"
#include "shell/texts.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QUrl>

namespace korvo {

// --- Dialog plumbing ---------------------------------------------------------------------------------

QMessageBox::StandardButton TMainWindow::Ask(const QString& text, QMessageBox::StandardButtons buttons,
                                             const QString& caption) {
    const BusyScope busy(busyDepth_);
    if (QuestionSink) {
        return QuestionSink(caption, text, buttons);
    }
    QMessageBox box(QMessageBox::Question, caption, text, buttons, this);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

QString TMainWindow::DialogFolder() const {
    const QString& folder = Document.DocumentFolder;
    return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : QDir::homePath();
}

int TMainWindow::RunDialog(QDialog& dialog) {
    const BusyScope busy(busyDepth_);
    if (ExecDialog) {
        return ExecDialog(dialog);
    }
    return dialog.exec();
}

// --- Loading -------------------------------------------------------------------------------------------

void TMainWindow::RemoveAllPages() {
    rulerDrag_.reset();
    pageView_->SetPage(nullptr);
    {
        const QSignalBlocker block(pageTabs_);
        pageTabs_->SetPageNames({}, false);
    }
    Pages.clear();
    Document.CurrentPageIndex = 0;
}

bool TMainWindow::LoadFile(const QString& path, DocumentLoadMode mode) {
    const BusyScope busy(busyDepth_);
    const int pagesBefore = static_cast<int>(Pages.size());
    TFileResult result;
    {
        // The pages are read first; their tabs are made at once afterwards and one page is shown,
        // so that a load costs the same for every page whatever the document's length.
        const ScopedValue reading(readingPages_, true);
        QApplication::setOverrideCursor(Qt::WaitCursor);
        result = LoadDocumentFile(Document, path, mode);
        QApplication::restoreOverrideCursor();
    }
    if (Pages.empty()) {
        AddPage(Text(TextId::PageOneName, language_));
    }
    RebuildTabCaptions();
    if (mode == DocumentLoadMode::Append) {
        if (static_cast<int>(Pages.size()) > pagesBefore) {
            pageTabs_->setCurrentIndex(pageTabs_->count() - 1);
            DocumentModified = true;
        }
    } else if (mode == DocumentLoadMode::Document) {
        const int shown = std::clamp(Document.CurrentPageIndex, 0, static_cast<int>(Pages.size()) - 1);
        // The stored page is shown with the scroll position it was saved with.
        TEditor& page = *Pages[static_cast<std::size_t>(shown)];
        const TPoint scroll{page.ScrollX, page.ScrollY};
        pageTabs_->setCurrentIndex(shown);
        ShowPage(shown);
        page.SetScrollPosition(scroll);
        ReturnToEditMode();
    }
    if (TEditor* page = CurrentPage()) {
        page->Repaint();
        UpdateCommandStates(page);
    }
    horizontalRuler_->update();
    verticalRuler_->update();
    if (!result.Ok) {
        ShowMessage(result.ErrorIcon ? QMessageBox::Critical : QMessageBox::Information, result.Message);
    }
    return result.Ok;
}

// --- The save-changes question ----------------------------------------------------------------------

bool TMainWindow::AskSaveChanges() {
    if (IsComponentEditor) {
        return true;
    }
    const bool dirty = Document.IsDirty();
    if (!dirty) {
        return true;
    }
    const bool untitled = DocumentFileName.isEmpty();
    const QMessageBox::StandardButton button =
        Ask(SaveQuestionText(DocumentFileName), QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    SaveAnswer answer = SaveAnswer::Cancel;
    SaveOutcome outcome = SaveOutcome::Cancelled;
    if (button == QMessageBox::Yes) {
        answer = SaveAnswer::Yes;
        outcome = onSaveDocument() ? SaveOutcome::Saved : SaveOutcome::Failed;
    } else if (button == QMessageBox::No) {
        answer = SaveAnswer::No;
    }
    // No leaves the document as it is: the pending command replaces it, and a command that then
    // does not happen (a cancelled open) leaves it dirty.
    return SaveQuestionProceeds(dirty, untitled, answer, outcome);
}

// --- New, open, save ------------------------------------------------------------------------------------

void TMainWindow::onNewDocument() {
    if (!AskSaveChanges()) {
        return;
    }
    pageView_->setUpdatesEnabled(false);
    RemoveAllPages();
    AddPage(Text(TextId::PageOneName, language_));
    ReturnToEditMode();
    DocumentFileName.clear();
    DocumentModified = false;
    UpdateCaption();
    pageView_->setUpdatesEnabled(true);
    Document.DocumentVariables.clear();
}

void TMainWindow::onOpenDocument() {
    if (TEditor* page = CurrentPage(); page != nullptr && page->Mode() == PageMode::FloatingPlacement) {
        page->EndOrCancel();
    }
    if (!AskSaveChanges()) {
        return;
    }
    const QString folder = DialogFolder();
    const QString filter = Text(TextId::FilterOpenDocument, language_);
    QString path;
    {
        const BusyScope busy(busyDepth_);
        path = ChooseOpenFile ? ChooseOpenFile(folder, filter)
                              : QFileDialog::getOpenFileName(this, {}, folder, QtFileFilter(filter));
    }
    if (path.isEmpty()) {
        return;
    }
    RemoveAllPages();
    if (LoadFile(path, DocumentLoadMode::Document)) {
        RecentFiles.Add(path);
    }
    UpdateCaption();
}

bool TMainWindow::SaveDocumentTo(const QString& path) {
    // An old .krv document is saved as .krv7 beside it, without a question: the old file stays as
    // it was, and the document goes on under the new name.
    const QString target = KrvSaveTarget(path);
    TFileResult result;
    {
        const BusyScope busy(busyDepth_);
        if (TEditor* page = CurrentPage()) {
            Document.CurrentPageIndex = pageTabs_->currentIndex();
            const TPoint scroll = page->ScrollPosition();
            page->ScrollX = scroll.X;
            page->ScrollY = scroll.Y;
        }
        RefreshShownTexts(Document);
        QApplication::setOverrideCursor(Qt::WaitCursor);
        result = SaveDocumentFile(Document, target, DocumentFileMode::Document, savingTemplate_);
        QApplication::restoreOverrideCursor();
    }
    if (!result.Ok) {
        ShowMessage(QMessageBox::Information, result.Message);
        return false;
    }
    if (!savingTemplate_) {
        RecentFiles.Add(target);
    }
    UpdateCaption();
    UpdateCommandStates(CurrentPage());
    return true;
}

bool TMainWindow::onSaveDocument() {
    if (DocumentFileName.isEmpty()) {
        return onSaveDocumentAs();
    }
    return SaveDocumentTo(DocumentFileName);
}

bool TMainWindow::onSaveDocumentAs() {
    const QString path = ChooseSavePath(DialogFolder(), QFileInfo(DocumentFileName).fileName(),
                                        Text(TextId::FilterSaveDocument, language_), QStringLiteral("krv7"));
    if (path.isEmpty()) {
        return false;
    }
    const bool saved = SaveDocumentTo(path);
    if (TEditor* page = CurrentPage()) {
        page->Repaint();
    }
    return saved;
}

QString TMainWindow::ChooseSavePath(const QString& folder, const QString& name, const QString& filter,
                                    const QString& suffix) {
    QString path;
    {
        const BusyScope busy(busyDepth_);
        if (ChooseSaveFile) {
            path = ChooseSaveFile(folder, name, filter, suffix);
        } else {
            QFileDialog dialog(this, {}, folder, QtFileFilter(filter));
            dialog.setAcceptMode(QFileDialog::AcceptSave);
            dialog.setDefaultSuffix(suffix);
            dialog.selectFile(name);
            if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
                path = dialog.selectedFiles().constFirst();
            }
        }
    }
    // The dialog's default extension: a name chosen without an extension gets it.
    if (!path.isEmpty() && QFileInfo(path).suffix().isEmpty()) {
        path += u'.' + suffix;
    }
    return path;
}

// --- Templates -------------------------------------------------------------------------------------------

void TMainWindow::onTemplateMenuShown() {
    QAction* item = Action(CommandId::NewFromTemplate);
    QMenu* menu = item->menu();
    if (menu == nullptr) {
        menu = new QMenu(this);
        item->setMenu(menu);
    }
    menu->clear();
    const QStringList files =
        QDir(folders_.TemplateFolder).entryList({QStringLiteral("*.krv*")}, QDir::Files, QDir::Name);
    for (const QString& file : files) {
        const QString path = QDir(folders_.TemplateFolder).filePath(file);
        connect(menu->addAction(MenuCaptionFromUserText(file)), &QAction::triggered, this, [this, path] {
            if (!QFileInfo::exists(path) || !AskSaveChanges()) {
                return;
            }
            const QString keptFolder = Document.DocumentFolder;
            RemoveAllPages();
            LoadFile(path, DocumentLoadMode::Document);
            Document.DocumentFolder = keptFolder;
            // A document made from a template has no file yet.
            DocumentFileName.clear();
            UpdateCaption();
            UpdateCommandStates(CurrentPage());
        });
    }
    item->setEnabled(!files.isEmpty());
}

void TMainWindow::onSaveAsTemplate() {
    const QString keptName = DocumentFileName;
    const QString keptFolder = Document.DocumentFolder;
    DocumentFileName.clear();
    Document.DocumentFolder = folders_.TemplateFolder;
    QDir().mkpath(folders_.TemplateFolder);
    // A template is written like a backup: the document keeps its name, its modified state and
    // its undo histories.
    savingTemplate_ = true;
    onSaveDocumentAs();
    savingTemplate_ = false;
    DocumentFileName = keptName;
    Document.DocumentFolder = keptFolder;
    UpdateCaption();
    UpdateCommandStates(CurrentPage());
}

void TMainWindow::onOpenTemplateFolder() {
    QDir().mkpath(folders_.TemplateFolder);
    OpenFolder(folders_.TemplateFolder);
}

// --- Recent files ------------------------------------------------------------------------------------------

void TMainWindow::BuildRecentFileItems() {
    for (QAction* item : recentItems_) {
        fileMenu_->removeAction(item);
        item->deleteLater();
    }
    recentItems_.clear();
    if (RecentFiles.Items().empty()) {
        return;
    }
    for (const QString& path : RecentFiles.Items()) {
        auto* item = new QAction(MenuCaptionFromUserText(path), fileMenu_);
        connect(item, &QAction::triggered, this, [this, path] { onRecentFile(path); });
        fileMenu_->insertAction(exitItem_, item);
        recentItems_.push_back(item);
    }
    recentItems_.push_back(fileMenu_->insertSeparator(exitItem_));
}

void TMainWindow::onFileMenuShown() {
    RecentFiles.Prune();
    BuildRecentFileItems();
}

void TMainWindow::onRecentFile(const QString& path) {
    if (!QFileInfo::exists(path) || !AskSaveChanges()) {
        return;
    }
    RemoveAllPages();
    if (LoadFile(path, DocumentLoadMode::Document)) {
        RecentFiles.Add(path);
    }
    UpdateCaption();
    UpdateCommandStates(CurrentPage());
}

// --- Automatic backup
// ----------------------------------------------------------------------------------------

void TMainWindow::SetAutoSave(bool enabled, int minutes) {
    autoSaveTimer_.stop();
    if (enabled) {
        autoSaveTimer_.start(ClampBackupMinutes(minutes) * 60 * 1000);
    }
}

void TMainWindow::onAutoSaveTimer() {
    // Never in the middle of something: a load, a save, a question or a gesture waits for the
    // next tick.
    const TEditor* page = CurrentPage();
    if (busyDepth_ > 0 || QApplication::activeModalWidget() != nullptr ||
        (page != nullptr &&
         (page->LeftDown || page->CreationInProgress || page->Mode() == PageMode::FloatingPlacement))) {
        return;
    }
    const QString path = BackupPathFor(DocumentFileName);
    if (path.isEmpty()) {
        return;
    }
    const BusyScope busy(busyDepth_);
    RefreshShownTexts(Document);
    const TFileResult result = SaveDocumentFile(Document, path, DocumentFileMode::Document, true);
    if (!result.Ok && !backupFailureShown_) {
        backupFailureShown_ = true;
        ShowMessage(QMessageBox::Information, result.Message);
    } else if (result.Ok) {
        backupFailureShown_ = false;
    }
}

} // namespace korvo
