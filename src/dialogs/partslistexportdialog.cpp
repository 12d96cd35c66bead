/*
 * Builds the export dialog: two option groups, a read-only three-column preview and Save and
 * Cancel buttons. Both the preview and the saved file come from rows_, which Refresh fills through
 * the Table hook using the current checkbox options. Refresh runs whenever the dialog is shown and
 * whenever either checkbox toggles. The separator buttons do not trigger it, because the separator
 * is only applied when writing. Save asks for a path through AskSavePath, writes rows_ joined by
 * the chosen separator as a single file, and accepts the dialog only once the write has succeeded.
 */
#include "dialogs/partslistexportdialog.h"

#include "dialogs/dialogtext.h"
#include "dialogs/filechoice.h"
#include "document/document.h"
#include "objects/savefile.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace korvo {

namespace {

constexpr TDialogText kTitle{"Stückliste exportieren", "Export component list",
                             "Exporter la liste des composants"};
constexpr TDialogText kSeparator{"Feldtrenner", "Field separator", "Séparateur de champs"};
constexpr TDialogText kSemicolon{"Semikolon", "Semicolon", "Point-virgule"};
constexpr TDialogText kTab{"Tabulator", "Tabulator", "Tabulation"};
constexpr TDialogText kOptions{"Optionen", "Options", "Options"};
constexpr TDialogText kFieldNames{"Feldnamen in 1. Zeile", "Field names in 1. row",
                                  "Noms des champs en 1re ligne"};
constexpr TDialogText kEmptyLines{"Leerzeilen einfügen", "Insert empty lines", "Insérer des lignes vides"};
constexpr TDialogText kPreview{"Vorschau", "Preview", "Aperçu"};
constexpr TDialogText kSave{"&Speichern...", "&Save...", "&Enregistrer..."};
constexpr TDialogText kFilter{"Textdateien (*.txt)", "Textfiles (*.txt)", "Fichiers texte (*.txt)"};

// Pixel widths of the preview's columns, indexed 0 to 2 in the constructor's loop.
constexpr int kColumnWidths[] = {134, 55, 75};

} // namespace

PartsListExportDialog::PartsListExportDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("PartsListExportDialog"));
    setWindowTitle(DialogText(kTitle));

    auto* separator = new QGroupBox(DialogText(kSeparator), this);
    semicolon_ = new QRadioButton(DialogText(kSemicolon), separator);
    tab_ = new QRadioButton(DialogText(kTab), separator);
    // Semicolon is the separator until the user picks the tab.
    semicolon_->setChecked(true);
    auto* separatorLayout = new QVBoxLayout(separator);
    separatorLayout->addWidget(semicolon_);
    separatorLayout->addWidget(tab_);

    auto* options = new QGroupBox(DialogText(kOptions), this);
    fieldNames_ = new QCheckBox(DialogText(kFieldNames), options);
    emptyLines_ = new QCheckBox(DialogText(kEmptyLines), options);
    auto* optionsLayout = new QVBoxLayout(options);
    optionsLayout->addWidget(fieldNames_);
    optionsLayout->addWidget(emptyLines_);
    // Each toggle rebuilds rows_, so a later Save writes exactly what the preview shows.
    connect(fieldNames_, &QCheckBox::toggled, this, &PartsListExportDialog::Refresh);
    connect(emptyLines_, &QCheckBox::toggled, this, &PartsListExportDialog::Refresh);

    auto* preview = new QGroupBox(DialogText(kPreview), this);
    preview_ = new QTableWidget(0, 3, preview);
    preview_->setObjectName(QStringLiteral("Preview"));
    preview_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    preview_->verticalHeader()->hide();
    for (int c = 0; c < 3; ++c) {
        preview_->setColumnWidth(c, kColumnWidths[c]);
    }
    auto* previewLayout = new QVBoxLayout(preview);
    previewLayout->addWidget(preview_);

    auto* buttons = new QDialogButtonBox(this);
    save_ = buttons->addButton(DialogText(kSave), QDialogButtonBox::ActionRole);
    // Cancel has the reject role, so the box's rejected signal closes the dialog. Save has the
    // action role, which does not close it, so closing is left to Save.
    buttons->addButton(DialogText(kCancelText), QDialogButtonBox::RejectRole);
    connect(save_, &QPushButton::clicked, this, &PartsListExportDialog::Save);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QGridLayout(this);
    layout->addWidget(separator, 0, 0);
    layout->addWidget(options, 0, 1);
    layout->addWidget(preview, 1, 0, 1, 2);
    layout->addWidget(buttons, 2, 0, 1, 2);
}

TPartsListExportOptions PartsListExportDialog::Options() const {
    return {fieldNames_->isChecked(), emptyLines_->isChecked()};
}

QChar PartsListExportDialog::Separator() const {
    return tab_->isChecked() ? kTabSeparator : kSemicolonSeparator;
}

void PartsListExportDialog::showEvent(QShowEvent* event) {
    // Refreshing before the base class shows the dialog makes the preview current on every showing
    // and picks up hooks set after construction.
    Refresh();
    QDialog::showEvent(event);
}

void PartsListExportDialog::Refresh() {
    // With CollectsValues unset, the columns get the names for a list that does not collect
    // values.
    const bool collected = CollectsValues && CollectsValues();
    const TPartsListCells names = PartsListColumnNames(collected);
    preview_->setHorizontalHeaderLabels({names[0], names[1], names[2]});
    // With Table unset the preview is empty and Save writes no rows.
    rows_ = Table ? Table(Options()) : TPartsListTable{};
    // setRowCount drops the rows beyond the new count, and setItem below replaces every remaining
    // cell, so nothing from the previous filling remains.
    preview_->setRowCount(static_cast<int>(rows_.size()));
    for (std::size_t r = 0; r < rows_.size(); ++r) {
        for (std::size_t c = 0; c < 3; ++c) {
            preview_->setItem(static_cast<int>(r), static_cast<int>(c), new QTableWidgetItem(rows_[r][c]));
        }
    }
}

void PartsListExportDialog::Save() {
    const QString path = AskSavePath(this, ChooseSaveFile, DialogText(kFilter), QStringLiteral("txt"));
    // An empty path means the file choice was cancelled, and the dialog stays open.
    if (path.isEmpty()) {
        return;
    }
    // When the write fails the dialog stays open after the message, so another path can be tried.
    if (!WriteFileWhole(path, DelimitedText(rows_, Separator()))) {
        if (ShowMessage) {
            ShowMessage(QMessageBox::Information, CannotWriteMessage(path));
        } else {
            QMessageBox::information(this, QStringLiteral("Korvo"), CannotWriteMessage(path));
        }
        return;
    }
    accept();
}

} // namespace korvo
