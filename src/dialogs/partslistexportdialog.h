// The export of the parts list (PartsListExportDialog): the field separator, whether the column
// names form the first row and whether empty lines become empty rows, a preview of the three
// columns, and the delimited text file written on Save. The rows come from the parts-list window
// (its Table hook), rebuilt whenever the dialog is shown or an option changes.
#pragma once

#include "lists/partslistexport.h"

#include <QDialog>
#include <QMessageBox>

#include <functional>

class QCheckBox;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace korvo {

class PartsListExportDialog : public QDialog {
    Q_OBJECT

public:
    explicit PartsListExportDialog(QWidget* parent = nullptr);

    // The rows for the options, and whether the list collects values (which names the columns).
    std::function<TPartsListTable(const TPartsListExportOptions& options)> Table;
    std::function<bool()> CollectsValues;
    // The save dialog (Qt filter, default extension): the chosen path, empty when cancelled; unset
    // shows the platform's dialog.
    std::function<QString(const QString& filter, const QString& suffix)> ChooseSaveFile;
    // Where messages go; unset shows a message box captioned "Korvo".
    std::function<void(QMessageBox::Icon icon, const QString& text)> ShowMessage;

    [[nodiscard]] TPartsListExportOptions Options() const;
    [[nodiscard]] QChar Separator() const;
    // Fills the preview from the Table hook.
    void Refresh();
    // Asks for a file and writes the rows; the dialog closes once they are written.
    void Save();

    [[nodiscard]] QRadioButton* SemicolonButton() const { return semicolon_; }
    [[nodiscard]] QRadioButton* TabButton() const { return tab_; }
    [[nodiscard]] QCheckBox* FieldNamesBox() const { return fieldNames_; }
    [[nodiscard]] QCheckBox* EmptyLinesBox() const { return emptyLines_; }
    [[nodiscard]] QTableWidget* Preview() const { return preview_; }
    [[nodiscard]] QPushButton* SaveButton() const { return save_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QRadioButton* semicolon_ = nullptr;
    QRadioButton* tab_ = nullptr;
    QCheckBox* fieldNames_ = nullptr;
    QCheckBox* emptyLines_ = nullptr;
    QTableWidget* preview_ = nullptr;
    QPushButton* save_ = nullptr;
    TPartsListTable rows_;
};

} // namespace korvo
