// Picture export and the clipboard copy of the current page: their dialogs, the file dialog, and
// the picture written or put on the clipboard.
#include "shell/mainwindow.h"

#include "dialogs/clipboarddialog.h"
#include "dialogs/exportdialog.h"
#include "editor/page.h"
#include "output/pictureexport.h"

#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QMimeData>

namespace korvo {

void TMainWindow::RouteExport() {
    Route(CommandId::ExportImage, [this] { onExportImage(); });
    Route(CommandId::ClipboardExport, [this] { onClipboardExport(); });
}

ExportDialog& TMainWindow::ExportDialogWindow() {
    // The dialog is made on first use and kept, so its choices carry over to the next export.
    if (exportDialog_ == nullptr) {
        exportDialog_ = new ExportDialog(this);
        exportDialog_->OnHelp = [this](int topic) { ShowHelpTopic(topic); };
    }
    return *exportDialog_;
}

void TMainWindow::onExportImage() {
    TEditor* page = CurrentPage();
    // Nothing is exported without a page or from a page with no objects.
    if (page == nullptr || page->Objects.empty()) {
        return;
    }
    ExportDialog& dialog = ExportDialogWindow();
    dialog.SetPage(page->PageWidth, page->PageHeight, page->DrawingBounds(), page->SelectionBounds(),
                   page->SelectedCount() > 0);
    if (RunDialog(dialog) != QDialog::Accepted) {
        return;
    }
    TPictureRequest request;
    request.Format = dialog.Format();
    request.Scope = dialog.Scope();
    request.Dpi = dialog.Dpi();
    request.BlackAndWhite = dialog.BlackAndWhite();

    // The suggested name is the document's base name, empty for an untitled document;
    // ChooseSavePath adds the format's suffix when the chosen name has none.
    const QString name = QFileInfo(DocumentFileName).completeBaseName();
    const QString path = ChooseSavePath(settings_.ExportFolder, name, ExportFilter(request.Format),
                                        ExportSuffix(request.Format));
    if (path.isEmpty()) {
        return;
    }
    QString error;
    bool ok = false;
    {
        // The busy depth keeps the automatic backup from saving while the picture is written, and
        // the repaint redraws the window under the wait cursor before the export blocks.
        const BusyScope busy(busyDepth_);
        QApplication::setOverrideCursor(Qt::WaitCursor);
        repaint();
        ok = ExportPicture(*page, request, path, &error);
        QApplication::restoreOverrideCursor();
    }
    if (!ok) {
        ShowMessage(QMessageBox::Critical, error);
        return;
    }
    // Only a successful export remembers its folder for the next file dialog.
    settings_.ExportFolder = QFileInfo(path).absolutePath();
    UpdateCommandStates(page);
}

void TMainWindow::onClipboardExport() {
    TEditor* page = CurrentPage();
    if (page == nullptr || page->Objects.empty()) {
        return;
    }
    // Unlike the export dialog, this one is made fresh each time.
    ClipboardDialog dialog(this);
    dialog.OnHelp = [this](int topic) { ShowHelpTopic(topic); };
    dialog.SetHasSelection(page->SelectedCount() > 0);
    if (RunDialog(dialog) != QDialog::Accepted) {
        return;
    }
    QString error;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    std::optional<TClipboardPicture> picture =
        ClipboardPicture(*page, dialog.SelectionOnly(), dialog.Dpi(), &error);
    QApplication::restoreOverrideCursor();
    if (!picture) {
        ShowMessage(QMessageBox::Critical, error);
        return;
    }
    QClipboard* clipboard = QGuiApplication::clipboard();
    // Without a clipboard the picture is dropped silently.
    if (clipboard == nullptr) {
        return;
    }
    // The picture as an image (offered as PNG and the other raster types) and as SVG.
    auto data = std::make_unique<QMimeData>();
    data->setImageData(picture->Image);
    if (!picture->Svg.isEmpty()) {
        data->setData(QStringLiteral("image/svg+xml"), picture->Svg);
    }
    // release hands the data over, and the clipboard takes ownership of it.
    clipboard->setMimeData(data.release());
}

} // namespace korvo
