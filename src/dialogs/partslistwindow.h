// The parts-list window (PartsListWindow): the list of the chosen pages' components as editable
// rich text, rebuilt whenever an option changes; copied to the clipboard as RTF, HTML and plain
// text; saved as RTF and replaced by an RTF file; exported as delimited text through the export
// dialog. The window lives for the whole run, so its options keep their state; the components it
// lists are held while it is shown.
// "&Print..." hands the text and the borders for the printout to the window's Print hook.
#pragma once

#include "lists/partslist.h"
#include "lists/partslistexport.h"
#include "lists/richtext.h"

#include <QDialog>
#include <QMessageBox>

#include <functional>
#include <optional>
#include <vector>

class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTextDocument;
class QTextEdit;

namespace korvo {

class PartsListExportDialog;

class PartsListWindow : public QDialog {
    Q_OBJECT

public:
    explicit PartsListWindow(QWidget* parent = nullptr);
    ~PartsListWindow() override;

    // --- Hooks (unset: the platform's dialogs and message boxes) ---------------------------------
    // The open and save dialogs (Qt filter, default extension): the chosen path, empty when
    // cancelled.
    std::function<QString(const QString& filter)> ChooseOpenFile;
    std::function<QString(const QString& filter, const QString& suffix)> ChooseSaveFile;
    std::function<void(QMessageBox::Icon icon, const QString& text)> ShowMessage;
    // Runs the export dialog; unset: exec().
    std::function<int(QDialog& dialog)> ExecDialog;
    // Prints the text with the top and left borders in millimetres; unset: the button is disabled.
    std::function<void(const QTextDocument& text, int topMm, int leftMm)> Print;

    // Takes the components and the file data of the chosen pages and builds the list.
    void SetComponents(std::vector<TPartsListComponent> components, TPartsListFileData fileData);
    // Lets the components go (when the window closes).
    void ReleaseComponents();
    // Builds the list from the components and the options and shows it.
    void Rebuild();

    [[nodiscard]] TPartsListOptions Options() const;
    // The list shown, while the text is the list as built (not edited, no file opened).
    [[nodiscard]] const std::optional<TPartsList>& ShownList() const { return shownList_; }
    // The paragraphs of the text shown.
    [[nodiscard]] std::vector<TRichParagraph> Paragraphs() const;
    // The lines of the text shown.
    [[nodiscard]] QStringList Lines() const;
    // The export rows: the list's own cells while it is shown as built, else read from the lines.
    [[nodiscard]] TPartsListTable ExportTable(const TPartsListExportOptions& options) const;

    // --- Commands ----------------------------------------------------------------------------------
    void PrintText();
    void CopyToClipboard();
    void SaveRtf();
    void OpenRtf();
    void Export();

    [[nodiscard]] QCheckBox* FileDataBox() const { return fileData_; }
    [[nodiscard]] QCheckBox* CollectValuesBox() const { return collectValues_; }
    [[nodiscard]] QRadioButton* QuantityButton() const { return quantity_; }
    [[nodiscard]] QRadioButton* AlphabeticalButton() const { return alphabetical_; }
    [[nodiscard]] QSpinBox* TopBorder() const { return top_; }
    [[nodiscard]] QSpinBox* LeftBorder() const { return left_; }
    [[nodiscard]] QTextEdit* TextView() const { return text_; }
    [[nodiscard]] QLabel* LinesLabel() const { return lines_; }
    [[nodiscard]] QPushButton* PrintButton() const { return print_; }
    [[nodiscard]] PartsListExportDialog& ExportDialog();

protected:
    void done(int result) override;

private:
    void Show(const std::vector<TRichParagraph>& paragraphs);
    void Message(QMessageBox::Icon icon, const QString& text);

    QCheckBox* fileData_ = nullptr;
    QCheckBox* collectValues_ = nullptr;
    QRadioButton* quantity_ = nullptr;
    QRadioButton* alphabetical_ = nullptr;
    QSpinBox* top_ = nullptr;
    QSpinBox* left_ = nullptr;
    QTextEdit* text_ = nullptr;
    QLabel* lines_ = nullptr;
    QPushButton* print_ = nullptr;
    PartsListExportDialog* exportDialog_ = nullptr;

    std::vector<TPartsListComponent> components_;
    TPartsListFileData listFileData_;
    std::optional<TPartsList> shownList_;
    // Set while the window itself fills the text, so that the fill is no edit.
    bool filling_ = false;
};

} // namespace korvo
