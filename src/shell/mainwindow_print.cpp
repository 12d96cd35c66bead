// Printing: every print goes through the print preview, which shows and prints the document's
// pages with their own print settings.
#include "shell/mainwindow.h"

#include "editor/page.h"
#include "shell/pagetabs.h"
#include "shell/pageview.h"
#include "shell/printpreview.h"

namespace korvo {

// Binds the Print command to onPrint, so every print opens the preview.
void TMainWindow::RoutePrint() {
    Route(CommandId::Print, [this] { onPrint(); });
}

// The preview is created on first use, parented to the main window and reused afterwards; its
// dialogs, error messages and help run through the main window.
PrintPreview& TMainWindow::PrintPreviewWindow() {
    if (printPreview_ == nullptr) {
        printPreview_ = new PrintPreview(this);
        PrintPreview& preview = *printPreview_;
        preview.ExecDialog = [this](QDialog& dialog) { return RunDialog(dialog); };
        preview.ShowError = [this](const QString& message) { ShowMessage(QMessageBox::Critical, message); };
        preview.ShowHelp = [this] { ShowHelpTopic(kPrintPreviewHelpTopic); };
    }
    return *printPreview_;
}

void TMainWindow::onPrint() {
    TEditor* current = CurrentPage();
    if (current == nullptr) {
        return;
    }
    current->DeselectAll();
    PrintPreview& preview = PrintPreviewWindow();
    std::vector<TEditor*> pages;
    QStringList captions;
    // Pages and captions are collected in tab order, so entry i of each list belongs to tab i; the
    // current tab index tells the preview which page to start on.
    for (int i = 0; i < int(Pages.size()); ++i) {
        pages.push_back(Pages[std::size_t(i)].get());
        captions << pageTabs_->Caption(i);
    }
    preview.SetDocumentFileName(DocumentFileName);
    preview.SetPages(std::move(pages), captions, pageTabs_->currentIndex());
    // The main window hides while the maximised preview runs and comes back only if it was visible
    // before.
    const bool wasVisible = isVisible();
    if (wasVisible) {
        hide();
    }
    preview.setWindowState(preview.windowState() | Qt::WindowMaximized);
    RunDialog(preview);
    // The preview's settings are stored whether the preview was closed with print or not.
    if (printPreview_ != nullptr) {
        printPreview_->StoreSettings();
    }
    if (wasVisible) {
        show();
    }
    // The page view is repainted because the selection was cleared before previewing.
    pageView_->update();
}

} // namespace korvo
