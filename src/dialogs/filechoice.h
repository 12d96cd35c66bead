// The save dialog of the dialogs that write files: a hook answers for it when set (the main window
// and tests), else the platform's dialog asks.
#pragma once

#include <QFileDialog>
#include <QString>

#include <functional>

namespace korvo {

// The path chosen for saving (Qt filter, default extension), empty when cancelled.
inline QString AskSavePath(QWidget* parent,
                           const std::function<QString(const QString&, const QString&)>& hook,
                           const QString& filter, const QString& suffix) {
    if (hook) {
        return hook(filter, suffix);
    }
    QFileDialog dialog(parent, {}, {}, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(suffix);
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
        return dialog.selectedFiles().constFirst();
    }
    return {};
}

} // namespace korvo
