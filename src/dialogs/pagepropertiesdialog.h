// The page-properties dialog (PagePropertiesDialog): paper format, width and height in
// millimetres, orientation, name and extended description of a page. The dialog edits a
// TPageProperties value; the window fills it from the page (PagePropertiesOf), shows the dialog
// and after OK hands the result to ApplyPageProperties.
#pragma once

#include <QDialog>
#include <QString>

#include <cstdint>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace korvo {

class TEditor;

// Help topic of the dialog.
inline constexpr int kPagePropertiesHelpTopic = 1400;

struct TPageProperties {
    std::uint8_t PaperFormat = 5; // 0 custom, 1 A0 … 11 C5
    std::int32_t Width = 297;     // millimetres
    std::int32_t Height = 210;    // millimetres
    bool Portrait = false;
    QString Name;
    QString Description;
    friend bool operator==(const TPageProperties&, const TPageProperties&) = default;
};

// The properties as the page holds them.
[[nodiscard]] TPageProperties PagePropertiesOf(const TEditor& page);

// Gives the page the properties: format, width and height (brought into 50..2000 mm), orientation,
// the name (cut to 30 characters) and the description. The page does not paint meanwhile; then its
// zoom is applied again, so that the drawing area takes the new sheet size, its objects are
// deselected and it is repainted. Captions and the document's modified flag are the window's.
void ApplyPageProperties(TEditor& page, const TPageProperties& properties);

class PagePropertiesDialog : public QDialog {
    Q_OBJECT

public:
    explicit PagePropertiesDialog(QWidget* parent = nullptr);

    // Fills the controls.
    void SetProperties(const TPageProperties& properties);
    // The values of the controls: sizes brought into 50..2000 mm, the name cut to 30 characters.
    [[nodiscard]] TPageProperties Properties() const;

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
