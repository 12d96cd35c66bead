// The page-properties dialog (PagePropertiesDialog): paper format, width and height in
// millimetres, orientation, name and extended description of a page. A thin view: it edits a copy
// of the page's sheet settings (TSheetSettings); the window fills it from the page
// (TEditor::SheetSettings) and after OK hands the result to the page (TEditor::ApplySheetSettings).
#pragma once

#include "editor/sheetsettings.h"

#include <QDialog>

#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace korvo {

// Help topic of the dialog.
inline constexpr int kPagePropertiesHelpTopic = 1400;

class PagePropertiesDialog : public QDialog {
    Q_OBJECT

public:
    explicit PagePropertiesDialog(QWidget* parent = nullptr);

    // Fills the controls.
    void SetProperties(const TSheetSettings& properties);
    // The values of the controls: sizes brought into 50..2000 mm, the name cut to 30 characters.
    [[nodiscard]] TSheetSettings Properties() const;

    // Called with kPagePropertiesHelpTopic when the help button is pressed; the button shows only
    // while this is set.
    std::function<void(int topic)> OnHelp;

    // Refuses to close with OK while the name or the description holds characters that documents
    // cannot store, and says which.
    void accept() override;

    [[nodiscard]] QComboBox* FormatCombo() const { return format_; }
    [[nodiscard]] QLineEdit* WidthEdit() const { return width_; }
    [[nodiscard]] QLineEdit* HeightEdit() const { return height_; }
    [[nodiscard]] QRadioButton* PortraitButton() const { return portrait_; }
    [[nodiscard]] QRadioButton* LandscapeButton() const { return landscape_; }
    [[nodiscard]] QLineEdit* NameEdit() const { return name_; }
    [[nodiscard]] QPlainTextEdit* DescriptionEdit() const { return description_; }
    [[nodiscard]] QLabel* MessageLabel() const { return message_; }
    [[nodiscard]] QPushButton* OkButton() const { return ok_; }
    [[nodiscard]] QPushButton* CancelButton() const { return cancel_; }
    [[nodiscard]] QPushButton* HelpButton() const { return help_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    // A format was chosen: its sides go into the size fields (0 for the custom format).
    void FormatChosen();
    // A size was typed: the format becomes custom.
    void SizeTyped();
    // The orientation was switched: width and height change places when it really changed.
    void OrientationChosen();

    QComboBox* format_ = nullptr;
    QLineEdit* width_ = nullptr;
    QLineEdit* height_ = nullptr;
    QRadioButton* portrait_ = nullptr;
    QRadioButton* landscape_ = nullptr;
    QLineEdit* name_ = nullptr;
    QPlainTextEdit* description_ = nullptr;
    QLabel* message_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QPushButton* help_ = nullptr;
    // The orientation the size fields show.
    bool shownPortrait_ = false;
    // Set while the dialog changes its own controls, so that they do not answer each other.
    bool filling_ = false;
};

} // namespace korvo
