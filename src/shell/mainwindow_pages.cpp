// The main window's page commands: new, copy, delete, sort and page properties, page files, and
// following links between pages. The page list and the tab strip always change together.
#include "dialogs/pageinsertdialog.h"
#include "dialogs/pagepropertiesdialog.h"
#include "dialogs/pagesortdialog.h"
#include "document/pagelinks.h"
#include "document/pageorder.h"
#include "document/parentchild.h"
#include "editor/page.h"
#include "editor/rulerguide.h"
#include "objects/binarystream.h"
#include "objects/component.h"
#include "objects/processstate.h"
#include "objects/text.h"
#include "shell/mainwindow.h"
#include "shell/pagetabs.h"
#include "shell/pageview.h"
#include "shell/texts.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QUrl>

namespace korvo {

namespace {

// The insert-position dialog keeps its choice for the run.
PageInsertDialog& InsertDialog(QWidget* parent) {
    // The dialog is found among the window's children by its object name and created only when
    // missing, so new page, copy page and load page share one dialog and its last choice.
    auto* dialog = parent->findChild<PageInsertDialog*>(QStringLiteral("PageInsertDialog"));
    if (dialog == nullptr) {
        dialog = new PageInsertDialog(parent);
        dialog->setObjectName(QStringLiteral("PageInsertDialog"));
    }
    return *dialog;
}

} // namespace

// Out-of-range or equal indexes change nothing. The page list and the tab strip move together,
// with the strip's signals blocked so the move does not trigger its own page switch.
void TMainWindow::MovePage(int from, int to) {
    const int count = static_cast<int>(Pages.size());
    if (from < 0 || from >= count || to < 0 || to >= count || from == to) {
        return;
    }
    MoveItem(Pages, from, to);
    const QSignalBlocker block(pageTabs_);
    pageTabs_->moveTab(from, to);
}

// Expects the page to place to be the last one, so at least one page. The target is clamped to the
// page range: with 5 pages a target of 9 becomes 4 and the page stays last.
TEditor* TMainWindow::PlaceLastPage(int target) {
    const int last = static_cast<int>(Pages.size()) - 1;
    const int to = std::clamp(target, 0, last);
    MovePage(last, to);
    pageTabs_->setCurrentIndex(to);
    // After the move the page is shown, and tab captions and designators are rebuilt because page
    // positions have changed.
    ShowPage(to);
    RebuildTabCaptions();
    RebuildDesignators();
    DocumentModified = true;
    return Pages[static_cast<std::size_t>(to)].get();
}

void TMainWindow::RebuildDesignators() {
    // Only when designators carry page numbers: each component's designator text is set again to
    // its own text, so it is set anew after pages were added, moved or removed.
    if (!TDocument::DesignatorPageNumbers()) {
        return;
    }
    for (const auto& page : Pages) {
        for (TElement* e : TEditor::ObjectsOfKinds(page->Objects, 1u << tcComponent, false)) {
            if (auto* component = dynamic_cast<TElemComponent*>(e)) {
                component->DesignatorText->SetText(component->DesignatorText->Text);
            }
        }
    }
}

void TMainWindow::onNewPage() {
    PageInsertDialog& dialog = InsertDialog(this);
    // The dialog gets the page count and proposes the position right after the current tab.
    dialog.Prepare(static_cast<int>(Pages.size()), pageTabs_->currentIndex() + 1);
    if (RunDialog(dialog) != QDialog::Accepted) {
        return;
    }
    const int target = dialog.TargetIndex();
    AddPage(Text(TextId::NewPageDefaultName, language_));
    PlaceLastPage(target);
    // The new page opens its properties dialog straight away.
    onPageProperties();
}

void TMainWindow::onCopyPage() {
    TEditor* source = CurrentPage();
    if (source == nullptr) {
        return;
    }
    PageInsertDialog& dialog = InsertDialog(this);
    dialog.Prepare(static_cast<int>(Pages.size()), pageTabs_->currentIndex() + 1);
    if (RunDialog(dialog) != QDialog::Accepted) {
        return;
    }
    const int target = dialog.TargetIndex();
    // The source's scroll position is kept so the copy opens at the same view.
    const TPoint scroll = source->ScrollPosition();
    // The copy goes through the page record, so that everything the file keeps is duplicated.
    StreamWriter out;
    WritePageRecord(out, *source, false);
    const QByteArray record = out.TakeData();
    const QString name = Text(TextId::CopyOfPagePrefix, language_) + source->PageName;
    TEditor& copy = AddPage(name);
    try {
        StreamReader in(record);
        ReadPageRecord(in, copy, false);
    } catch (const EStreamError& error) {
        // The record was written a moment ago; a failure here is a fault, not damage.
        ShowMessage(QMessageBox::Critical, QString::fromUtf8(error.what()));
    }
    // The name is set after the record is read, so the copy keeps the prefixed name, cut to
    // kPageNameCapacity characters.
    copy.PageName = name.left(static_cast<qsizetype>(kPageNameCapacity));
    // Parent and child links are made between the components of all pages and those of the copied
    // page.
    LinkParentsAndChildren(ComponentsOf(Pages), ComponentsOf(copy.Objects));
    copy.SetScrollPosition(scroll);
    PlaceLastPage(target);
    copy.Repaint();
}

void TMainWindow::onDeletePage() {
    // A single page is never deleted: the user is told and nothing changes.
    if (Pages.size() < 2) {
        ShowMessage(QMessageBox::Information, Text(TextId::LastPageNotDeleted, language_));
        return;
    }
    TEditor* page = CurrentPage();
    if (page == nullptr || Ask(Text(TextId::DeletePageQuestion, language_).arg(page->PageName),
                               QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes) {
        return;
    }
    // Designators, repaint and the modified flag follow only when RemovePage really removed a
    // page.
    const std::size_t before = Pages.size();
    RemovePage(pageTabs_->currentIndex());
    if (Pages.size() < before) {
        RebuildDesignators();
        if (TEditor* shown = CurrentPage()) {
            shown->Repaint();
        }
        DocumentModified = true;
    }
}

void TMainWindow::onSortPages() {
    PageSortDialog dialog(this);
    QStringList names;
    for (const auto& page : Pages) {
        names << page->PageName;
    }
    dialog.SetPageNames(names);
    if (RunDialog(dialog) != QDialog::Accepted) {
        return;
    }
    // The current tab index is read before the pages are reordered; when ApplyPermutation refuses
    // the order, pages and tabs stay as they were.
    const std::vector<int> order = dialog.Order();
    const int current = pageTabs_->currentIndex();
    if (!ApplyPermutation(Pages, order)) {
        return;
    }
    // The tabs take the new order's captions; the page that was shown stays shown.
    const int shown = IndexAfterPermutation(order, current);
    RebuildTabCaptions();
    {
        // The tab switch happens with signals blocked and ShowPage follows explicitly, so the page
        // is shown once; a negative index from IndexAfterPermutation falls back to the first page.
        const QSignalBlocker block(pageTabs_);
        pageTabs_->setCurrentIndex(std::max(0, shown));
    }
    ShowPage(std::max(0, shown));
    RebuildDesignators();
    DocumentModified = true;
}

void TMainWindow::onPageProperties() {
    TEditor* page = CurrentPage();
    if (page == nullptr) {
        return;
    }
    PagePropertiesDialog dialog(this);
    dialog.SetProperties(page->SheetSettings());
    dialog.OnHelp = [this](int topic) { ShowHelpTopic(topic); };
    // The page takes the change as one of its changes: it marks the document changed and asks for
    // the commands to be updated itself.
    if (RunDialog(dialog) != QDialog::Accepted || !page->ApplySheetSettings(dialog.Properties())) {
        return;
    }
    // Tab captions and both rulers are redrawn, since the sheet settings they show may have
    // changed.
    RebuildTabCaptions();
    horizontalRuler_->update();
    verticalRuler_->update();
}

void TMainWindow::onSavePageToFile() {
    if (CurrentPage() == nullptr) {
        return;
    }
    const QString path =
        ChooseSavePath(DialogFolder(), {}, Text(TextId::FilterPages, language_), QStringLiteral("blt"));
    if (path.isEmpty()) {
        return;
    }
    // The document's current page index is taken from the tab strip and its shown texts are
    // refreshed before the page is saved.
    Document.CurrentPageIndex = pageTabs_->currentIndex();
    RefreshShownTexts(Document);
    const TFileResult result = SaveDocumentFile(Document, path, DocumentFileMode::Page);
    if (!result.Ok) {
        ShowMessage(QMessageBox::Information, result.Message);
    }
}

void TMainWindow::onLoadPageFromFile() {
    PageInsertDialog& dialog = InsertDialog(this);
    dialog.Prepare(static_cast<int>(Pages.size()), pageTabs_->currentIndex() + 1);
    if (RunDialog(dialog) != QDialog::Accepted) {
        return;
    }
    const int target = dialog.TargetIndex();
    if (TEditor* page = CurrentPage()) {
        // The current page's scroll position is stored in its ScrollX and ScrollY fields before
        // the file is loaded.
        const TPoint scroll = page->ScrollPosition();
        page->ScrollX = scroll.X;
        page->ScrollY = scroll.Y;
    }
    const QString folder = DialogFolder();
    const QString filter = Text(TextId::FilterPages, language_);
    // A ChooseOpenFile function, when one is set, replaces the system open dialog.
    const QString path = ChooseOpenFile
                             ? ChooseOpenFile(folder, filter)
                             : QFileDialog::getOpenFileName(this, {}, folder, QtFileFilter(filter));
    if (path.isEmpty()) {
        return;
    }
    const std::size_t before = Pages.size();
    LoadFile(path, DocumentLoadMode::Append);
    // Appending is detected by the page count alone.
    if (Pages.size() <= before) {
        return; // nothing was appended: the document is as it was
    }
    // The appended page goes to the chosen position and is repainted.
    PlaceLastPage(target)->Repaint();
}

// --- Links
// ---------------------------------------------------------------------------------------------------

void TMainWindow::onFollowLink() {
    TEditor* page = CurrentPage();
    if (page == nullptr) {
        return;
    }
    // The link comes from the selected object; no clicked text is passed to the target lookup.
    FollowLinkRequest(*page, SelectedObjectLink(*page), nullptr);
}

void TMainWindow::FollowLinkRequest(TEditor& page, const TLinkRequest& request, const TElement* clicked) {
    if (request.Empty()) {
        return;
    }
    // External links need the user's yes first. A relative link is resolved against the document's
    // folder, or an empty folder when the document has no file name; only an allowed link is
    // opened, through OpenUrl when set, and a refused or failed one is reported with its reason.
    if (request.Type == TLinkRequest::External) {
        if (Ask(ExternalLinkQuestionText(request.Link), QMessageBox::Yes | QMessageBox::No,
                ExternalLinkQuestionCaption()) != QMessageBox::Yes) {
            return;
        }
        const QString folder =
            DocumentFileName.isEmpty() ? QString() : QFileInfo(DocumentFileName).absolutePath();
        const TExternalLink link = ClassifyExternalLink(request.Link, folder);
        const bool opened =
            link.Allowed && (OpenUrl ? OpenUrl(link.Url) : QDesktopServices::openUrl(link.Url));
        if (!opened) {
            ShowMessage(QMessageBox::Information, ExternalLinkFailedMessage(request.Link, link.Reason));
        }
        return;
    }
    // Page links are looked up across all pages, and the target text is shown at the zoom of the
    // page the request came from.
    const TLinkTargetFound found = FindLinkTarget(Pages, request.Link, request.Lookup, clicked);
    if (!found.Found()) {
        ShowMessage(QMessageBox::Information, LinkNotFoundMessage(request.Lookup, request.Link));
        return;
    }
    ShowObjectOnPage(found.PageIndex, *found.Text, page.Zoom);
}

void TMainWindow::ShowObjectOnPage(int pageIndex, TElement& object, float zoom) {
    // An index outside the page list is ignored.
    if (pageIndex < 0 || pageIndex >= static_cast<int>(Pages.size())) {
        return;
    }
    // Setting the tab selects the page in the strip; ShowPage is called only when the document's
    // current page is not yet the target.
    pageTabs_->setCurrentIndex(pageIndex);
    if (Document.CurrentPageIndex != pageIndex) {
        ShowPage(pageIndex); // the strip showed that tab already
    }
    TEditor& target = *Pages[static_cast<std::size_t>(pageIndex)];
    // Zoom first, then the selection is replaced by the object, its frame computed and shown,
    // centred and repainted, and the command states follow the new selection.
    target.SetZoom(zoom);
    target.DeselectAll();
    target.SelectObject(object, true);
    target.UpdateSelectionFrame();
    target.ShowSelectionFrame();
    target.CentreSelection();
    target.Repaint();
    UpdateCommandStates(&target);
}

} // namespace korvo
