/*
 * Builds the copy-to-clipboard dialog from two radio groups, resolution and output, plus OK,
 * Cancel and Help buttons. The constructor presets 300 dpi and All. SetHasSelection then enables
 * and picks the selection choice, and Dpi and SelectionOnly read the user's choice back.
 */
#include "dialogs/clipboarddialog.h"

#include "dialogs/dialogbuttons.h"
#include "dialogs/dialogtext.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QVBoxLayout>

namespace korvo {

namespace {

constexpr TDialogText kTitle{"In die Zwischenablage kopieren", "Copy to Clipboard",
                             "Copier dans le presse-papiers"};
constexpr TDialogText kResolution{"Auflösung", "Resolution", "Résolution"};
constexpr TDialogText kOutput{"Ausgabe", "Output", "Sortie"};
constexpr TDialogText kAll{"Alles", "All", "Tout"};
constexpr TDialogText kSelection{"Markierung", "Selection", "Sélection"};
constexpr int kDpis[3] = {75, 150, 300};

} // namespace

ClipboardDialog::ClipboardDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("ClipboardDialog"));
    setWindowTitle(DialogText(kTitle));

    auto* resolution = new QGroupBox(DialogText(kResolution), this);
    auto* resolutionLayout = new QVBoxLayout(resolution);
    // The buttons follow kDpis, so dpi_[i] stands for kDpis[i]; Dpi and DpiButton both rely on
    // this.
    for (int i = 0; i < 3; ++i) {
        dpi_[i] = new QRadioButton(QString::number(kDpis[i]) + QStringLiteral(" dpi"), resolution);
        resolutionLayout->addWidget(dpi_[i]);
    }
    dpi_[2]->setChecked(true);

    auto* output = new QGroupBox(DialogText(kOutput), this);
    all_ = new QRadioButton(DialogText(kAll), output);
    selection_ = new QRadioButton(DialogText(kSelection), output);
    auto* outputLayout = new QVBoxLayout(output);
    outputLayout->addWidget(all_);
    outputLayout->addWidget(selection_);
    all_->setChecked(true);

    const TDialogButtons buttons = AddOkCancelButtons(*this);
    AddHelpButton(buttons, *this, kClipboardHelpTopic);
    auto* body = new QHBoxLayout;
    body->addWidget(resolution);
    body->addWidget(output);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body);
    layout->addWidget(buttons.Box);
}

void ClipboardDialog::SetHasSelection(bool hasSelection) {
    selection_->setEnabled(hasSelection);
    (hasSelection ? selection_ : all_)->setChecked(true);
}

int ClipboardDialog::Dpi() const {
    for (int i = 0; i < 3; ++i) {
        if (dpi_[i]->isChecked()) {
            return kDpis[i];
        }
    }
    // Reached only if no button is checked; it falls back to the 300 dpi preset.
    return kDpis[2];
}

bool ClipboardDialog::SelectionOnly() const {
    // A disabled selection choice counts as All even if it is still checked.
    return selection_->isEnabled() && selection_->isChecked();
}

QRadioButton* ClipboardDialog::DpiButton(int dpi) const {
    for (int i = 0; i < 3; ++i) {
        if (kDpis[i] == dpi) {
            return dpi_[i];
        }
    }
    // Null for any dpi that is not in kDpis, e.g. 96.
    return nullptr;
}

} // namespace korvo
