// The "Dimensions" page of controls: the style of dimensions (arrow heads, decimals, decimal
// point, line and text colours, font, height, bold and italic) with a preview, "Set to default"
// (the built-in style) and "Assign to all dimensions" (a request its owner answers). The settings
// dialog shows it for the defaults of new dimensions; the dimension dialog borrows the same
// controls for one dimension, hiding "Assign to all dimensions".
//
// While the change marks it is given are in multi-edit, every control the user changes is marked
// there, so that a multi-edit knows which of the style values to hand on.
#pragma once

#include "dialogs/changemarks.h"
#include "objects/processstate.h"

#include <QWidget>

#include <array>
#include <cstdint>

class QCheckBox;
class QComboBox;
class QFontComboBox;
class QPushButton;
class QSpinBox;

namespace korvo {

class TColorCombo;

// The eleven style controls.
enum class TDimensionStyleControl : std::uint8_t {
    ArrowAngle,
    ArrowLength,
    Digits,
    DecimalPoint,
    ExtLineColor,
    DimLineColor,
    TextColor,
    FontName,
    TextHeight,
    Bold,
    Italic,
};
inline constexpr int kDimensionStyleControlCount = 11;

// Ranges of the controls.
inline constexpr int kMinArrowAngle = 5;
inline constexpr int kMaxArrowAngle = 90;
inline constexpr int kMinArrowLength = 1;
inline constexpr int kMaxArrowLength = 99;
inline constexpr int kMaxDimensionDigits = 3;
inline constexpr int kMinDimensionTextHeight = 1;
inline constexpr int kMaxDimensionTextHeight = 5000;
// Longest font name a style keeps.
inline constexpr int kMaxDimensionFontName = 255;

// The built-in style of "Set to default": arrow angle 15, length 28, one decimal, decimal point,
// grey lines and text, "ARIAL" at 32, neither bold nor italic.
[[nodiscard]] TDimensionStyle BuiltInDimensionStyle();
// The number of decimals a precision stands for: round(log10(precision)) of the precision clamped
// to at least 1, within 0..3.
[[nodiscard]] int DimensionDigits(std::int64_t precision);

class DimensionStylePage : public QWidget {
    Q_OBJECT

public:
    // Marks go to `marks` when given (the owner's marks: it clears them and sets multi-edit); else
    // the page keeps marks of its own.
    explicit DimensionStylePage(TChangeMarks* marks = nullptr, QWidget* parent = nullptr);

    // Fills the controls; marks nothing. Values out of range come into range (a precision of 0 or
    // less shows no decimals).
    void SetStyle(const TDimensionStyle& style);
    // The values of the controls: the precision 10 to the power of the digits, the font name cut to
    // 255 characters.
    [[nodiscard]] TDimensionStyle Style() const;
    // `base` with the values of the marked controls.
    [[nodiscard]] TDimensionStyle MarkedOnto(const TDimensionStyle& base) const;

    [[nodiscard]] TChangeMarks& ChangeMarks() { return *marks_; }
    [[nodiscard]] bool IsMarked(TDimensionStyleControl control) const;
    [[nodiscard]] QWidget* Control(TDimensionStyleControl control) const;

    [[nodiscard]] QSpinBox* ArrowAngleEdit() const { return arrowAngle_; }
    [[nodiscard]] QSpinBox* ArrowLengthEdit() const { return arrowLength_; }
    [[nodiscard]] QComboBox* DigitsCombo() const { return digits_; }
    [[nodiscard]] QCheckBox* DecimalPointBox() const { return decimalPoint_; }
    [[nodiscard]] TColorCombo* ExtLineColorCombo() const { return extLineColor_; }
    [[nodiscard]] TColorCombo* DimLineColorCombo() const { return dimLineColor_; }
    [[nodiscard]] TColorCombo* TextColorCombo() const { return textColor_; }
    [[nodiscard]] QFontComboBox* FontCombo() const { return font_; }
    [[nodiscard]] QSpinBox* HeightEdit() const { return height_; }
    [[nodiscard]] QCheckBox* BoldBox() const { return bold_; }
    [[nodiscard]] QCheckBox* ItalicBox() const { return italic_; }
    [[nodiscard]] QPushButton* DefaultButton() const { return default_; }
    [[nodiscard]] QPushButton* AssignToAllButton() const { return assignToAll_; }
    [[nodiscard]] QWidget* Preview() const { return preview_; }

signals:
    // "Assign to all dimensions" was pressed.
    void AssignToAllRequested();

private:
    // Shows the style in the controls; with `markChanged` marks the controls whose value changed.
    void ShowStyle(const TDimensionStyle& style, bool markChanged);
    void UserChanged(TDimensionStyleControl control);

    TChangeMarks ownMarks_;
    TChangeMarks* marks_ = nullptr;
    QSpinBox* arrowAngle_ = nullptr;
    QSpinBox* arrowLength_ = nullptr;
    QComboBox* digits_ = nullptr;
    QCheckBox* decimalPoint_ = nullptr;
    TColorCombo* extLineColor_ = nullptr;
    TColorCombo* dimLineColor_ = nullptr;
    TColorCombo* textColor_ = nullptr;
    QFontComboBox* font_ = nullptr;
    QSpinBox* height_ = nullptr;
    QCheckBox* bold_ = nullptr;
    QCheckBox* italic_ = nullptr;
    QPushButton* default_ = nullptr;
    QPushButton* assignToAll_ = nullptr;
    QWidget* preview_ = nullptr;
    // The font name as given or as the user chose it: the list may show a substitute for a font
    // the system lacks, and a style passing through unchanged keeps its own name.
    QString fontName_;
    // Set while the page fills its own controls.
    bool filling_ = false;
};

} // namespace korvo
