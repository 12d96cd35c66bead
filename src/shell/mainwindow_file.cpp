// The main window's file commands: new, open, save, save as, templates, the recent-file list, the
// save-changes question and the automatic backup. The document's bytes are read and written by
// document/document.h; this file asks the user, chooses the files and keeps the window in step.
#include "dialogs/progresswindow.h"
#include "document/documentfile.h"
#include "editor/page.h"
#include "editor/rulerguide.h"
#include "objects/processstate.h"
#include "shell/mainwindow.h"
#include "shell/pagetabs.h"
#include "shell/pageview.h"
#include "shell/splash.h"
#include "shell/texts.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QUrl>

#include <cstdio>
#include <ctime>
#include <utility>

#include <unistd.h>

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
    if (mode == DocumentLoadMode::Document) {
        return OpenDocumentFile(path) == OpenOutcome::Loaded;
    }
    const BusyScope busy(busyDepth_);
    const int pagesBefore = static_cast<int>(Pages.size());
    TFileResult result;
    {
        // The pages are read first; their tabs are made at once afterwards.
        const ScopedValue reading(readingPages_, true);
        QApplication::setOverrideCursor(Qt::WaitCursor);
        result = LoadDocumentFile(Document, path, mode);
        QApplication::restoreOverrideCursor();
    }
    if (Pages.empty()) {
        AddPage(Text(TextId::PageOneName, language_));
    }
    RebuildTabCaptions();
    if (mode == DocumentLoadMode::Append && static_cast<int>(Pages.size()) > pagesBefore) {
        pageTabs_->setCurrentIndex(pageTabs_->count() - 1);
        DocumentModified = true;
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

// --- Opening a document page by page ------------------------------------------------------------------

namespace {

// Events are let through between pages at most this often while a document is read.
constexpr qint64 kEventIntervalMs = 30;

QString OpeningTitle(const QString& fileName) {
    return DocText(u8"%1 wird geöffnet", u8"Opening %1", u8"Ouverture de %1").arg(fileName);
}

// Milliseconds since the process started, from the kernel's record of its start; -1 when unknown.
double MillisecondsSinceProcessStart() {
    QFile stat(QStringLiteral("/proc/self/stat"));
    if (!stat.open(QIODevice::ReadOnly)) {
        return -1;
    }
    const QByteArray line = stat.read(4096);
    // Field 22 (start time in clock ticks since boot) counts from the one after the command name.
    const QList<QByteArray> after = line.mid(line.lastIndexOf(')') + 2).split(' ');
    if (after.size() < 20) {
        return -1;
    }
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    const double ticksPerSecond = double(sysconf(_SC_CLK_TCK));
    return (double(now.tv_sec) + double(now.tv_nsec) / 1e9 - after[19].toDouble() / ticksPerSecond) * 1000;
}

} // namespace

// What the window had before an open: an abandoned open puts it back as it was.
struct TMainWindow::TKeptDocument {
    std::vector<std::unique_ptr<TEditor>> Pages;
    std::vector<TDocumentVariable> Variables;
    int CurrentPageIndex = 0;
    QString FileName;
    QString Folder;
    bool Modified = false;
    bool TabPageNumbers = false;
    bool DesignatorPageNumbers = false;
    std::optional<TPoint> Scroll;
};

TMainWindow::TKeptDocument TMainWindow::TakeDocumentAside() {
    TKeptDocument kept;
    if (const TEditor* page = CurrentPage()) {
        kept.CurrentPageIndex = pageTabs_->currentIndex();
        kept.Scroll = page->ScrollPosition();
    }
    // The pages move aside whole (undo histories and all); the view, the tabs and a ruler drag let
    // go of them.
    kept.Pages = std::move(Pages);
    Pages.clear();
    RemoveAllPages();
    kept.Variables = std::move(Document.DocumentVariables);
    Document.DocumentVariables.clear();
    kept.FileName = std::exchange(DocumentFileName, QString());
    kept.Folder = Document.DocumentFolder;
    kept.Modified = std::exchange(DocumentModified, false);
    kept.TabPageNumbers = Document.TabPageNumbers;
    kept.DesignatorPageNumbers = TDocument::DesignatorPageNumbers();
    return kept;
}

void TMainWindow::PutDocumentBack(TKeptDocument& kept) {
    RemoveAllPages();
    Pages = std::move(kept.Pages);
    Document.DocumentVariables = std::move(kept.Variables);
    DocumentFileName = kept.FileName;
    Document.DocumentFolder = kept.Folder;
    DocumentModified = kept.Modified;
    Document.TabPageNumbers = kept.TabPageNumbers;
    TDocument::SetDesignatorPageNumbers(kept.DesignatorPageNumbers);
    if (Pages.empty()) {
        AddPage(Text(TextId::PageOneName, language_));
    }
    RebuildTabCaptions();
    const int shown = std::clamp(kept.CurrentPageIndex, 0, static_cast<int>(Pages.size()) - 1);
    {
        const QSignalBlocker block(pageTabs_);
        pageTabs_->setCurrentIndex(shown);
    }
    ShowPage(shown);
    if (kept.Scroll) {
        Pages[static_cast<std::size_t>(shown)]->SetScrollPosition(*kept.Scroll);
    }
}

void TMainWindow::ShowPageWhileReading(int index) {
    // The tabs of the pages read so far, the stored page selected and shown where it was scrolled.
    TEditor& page = *Pages[static_cast<std::size_t>(index)];
    const TPoint scroll{page.ScrollX, page.ScrollY};
    RebuildTabCaptions();
    {
        const QSignalBlocker block(pageTabs_);
        pageTabs_->setCurrentIndex(index);
    }
    ShowPage(index);
    page.SetScrollPosition(scroll);
    awaitingFirstPaint_ = true;
    // The document named on the command line is read at the end of the splash: the splash gives
    // way as soon as there is a page to see (it is freed once the open is over).
    if (splash_ != nullptr) {
        splash_->hide();
    }
}

void TMainWindow::PagePainted() {
    if (!awaitingFirstPaint_) {
        return;
    }
    awaitingFirstPaint_ = false;
    pagesReadAtFirstPaint_ = static_cast<int>(Pages.size());
    if (reportFirstPaint_) {
        std::fprintf(stderr,
                     "first page painted after %.0f ms (the open began at %.0f ms and took %.1f ms to "
                     "the paint; pages read: %d)\n",
                     MillisecondsSinceProcessStart(), openStartedAfterMs_,
                     double(openTimer_.nsecsElapsed()) / 1e6, pagesReadAtFirstPaint_);
    }
}

TFileResult TMainWindow::ReadDocumentInSteps(const QString& path) {
    QElapsedTimer sinceEvents;
    sinceEvents.start();
    std::unique_ptr<ProgressWindow> progress;
    const QString title = OpeningTitle(QFileInfo(path).fileName());
    const auto afterPage = [&](const TPageRead& read) {
        if (OnPageRead) {
            OnPageRead(read);
        }
        const bool shows = static_cast<int>(read.PageIndex) == read.ShownPageIndex;
        if (shows) {
            ShowPageWhileReading(read.ShownPageIndex);
        } else if (sinceEvents.elapsed() < kEventIntervalMs && !openCancelRequested_ &&
                   (progress == nullptr || !progress->Cancelled())) {
            return true;
        }
        if (progress == nullptr && openTimer_.elapsed() >= OpenProgressDelayMs) {
            progress = std::make_unique<ProgressWindow>(this);
            progress->show();
        }
        if (!shows && pageView_->Page() != nullptr) {
            RebuildTabCaptions(); // the tabs of the pages read since (the strip only grows)
        }
        // What runs meanwhile sees the process at rest: the newest file version, as outside a load.
        const ScopedValue version(State().FileVersion, kNewestFileVersion);
        if (progress != nullptr) {
            // The window is modal: only its Cancel button takes input meanwhile.
            const int percent = static_cast<int>(std::clamp(read.Fraction, 0.0, 1.0) * 100);
            if (!progress->Show(title, percent)) {
                openCancelRequested_ = true;
            }
        } else {
            // The shown page paints; the user's input waits for the document.
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        }
        if (shows && awaitingFirstPaint_ && pageView_->isVisible()) {
            // A paint the window system would schedule later happens now.
            pageView_->viewport()->repaint();
        }
        sinceEvents.restart();
        return !openCancelRequested_;
    };
    return LoadDocumentFile(Document, path, DocumentLoadMode::Document, afterPage);
}

TMainWindow::OpenOutcome TMainWindow::OpenDocumentFile(const QString& path) {
    if (openInProgress_) {
        return OpenOutcome::Failed;
    }
    const BusyScope busy(busyDepth_);
    openTimer_.start();
    reportFirstPaint_ = qEnvironmentVariableIsSet("KORVO_REPORT_FIRST_PAINT");
    openStartedAfterMs_ = reportFirstPaint_ ? MillisecondsSinceProcessStart() : 0;
    pagesReadAtFirstPaint_ = -1;
    openCancelRequested_ = false;
    TKeptDocument kept = TakeDocumentAside();
    TFileResult result;
    {
        const ScopedValue open(openInProgress_, true);
        const ScopedValue reading(readingPages_, true);
        QApplication::setOverrideCursor(Qt::WaitCursor);
        result = ReadDocumentInSteps(path);
        QApplication::restoreOverrideCursor();
    }
    if (result.Abandoned) {
        awaitingFirstPaint_ = false;
        PutDocumentBack(kept);
        if (TEditor* page = CurrentPage()) {
            UpdateCommandStates(page);
        }
        horizontalRuler_->update();
        verticalRuler_->update();
        return OpenOutcome::Abandoned;
    }
    if (Pages.empty()) {
        AddPage(Text(TextId::PageOneName, language_));
    }
    RebuildTabCaptions();
    const int shown = std::clamp(Document.CurrentPageIndex, 0, static_cast<int>(Pages.size()) - 1);
    TEditor& page = *Pages[static_cast<std::size_t>(shown)];
    if (pageView_->Page() != &page) {
        // Not shown while reading (the file stores a page it does not hold, or damage came first):
        // the page is shown now with the scroll position it was saved with.
        ShowPageWhileReading(shown);
    } else {
        const QSignalBlocker block(pageTabs_);
        pageTabs_->setCurrentIndex(shown);
    }
    ReturnToEditMode();
    page.Repaint();
    UpdateCommandStates(&page);
    horizontalRuler_->update();
    verticalRuler_->update();
    if (reportFirstPaint_) {
        std::fprintf(stderr, "document open after %.1f ms (%zu pages)\n",
                     double(openTimer_.nsecsElapsed()) / 1e6, Pages.size());
    }
    if (!result.Ok) {
        ShowMessage(result.ErrorIcon ? QMessageBox::Critical : QMessageBox::Information, result.Message);
    }
    return result.Ok ? OpenOutcome::Loaded : OpenOutcome::Failed;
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
            if (OpenDocumentFile(path) == OpenOutcome::Abandoned) {
                return; // the document before stays as it was
            }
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
