// The pen and brush dialog ("Pen and brush") of ellipses, rectangles, polygons and the kinds
// without a dialog of their own (the solder point): outline dash pattern, width, colours,
// two-colour look and "No outline"; fill colour, fill pattern and "No fill"; a small preview drawn
// by a rectangle with the dialog's values.
#pragma once

#include "dialogs/customcolors.h"
#include "dialogs/propertydialog.h"

#include <QImage>

#include <cstdint>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;

namespace korvo {

class TColorPanel;

inline constexpr int kShapeDialogHelpTopic = 2900;
inline constexpr int kFillStyleEntries = 7;

// The fill style an entry of the fill style list stands for (solid, the two diagonals, diagonal
// cross, horizontal, vertical, cross); none outside 0..6.
[[nodiscard]] std::optional<std::uint8_t> FillStyleOfEntry(int entry);
// The entry of a fill style; none for "clear" (1) and unknown styles, which have no entry.
[[nodiscard]] std::optional<int> EntryOfFillStyle(std::uint8_t fillStyle);

class ShapeDialog : public TPropertyDialog {
    Q_OBJECT

public:
    explicit ShapeDialog(TCustomColorFile colors = {}, QWidget* parent = nullptr);

    void LoadFromObject(TElement& object) override;
    void StoreToObject(TElement& object) override;
    void ApplyChanges(const std::vector<TElement*>& objects) override;
    [[nodiscard]] int HelpTopic() const override { return kShapeDialogHelpTopic; }

    // "&Default": a solid black outline of width 2, no fill, marking all nine controls in
    // multi-edit.
    void SetDefaults();

    [[nodiscard]] QComboBox* OutlineStyleList() const { return outlineStyle_; }
    [[nodiscard]] QSpinBox* WidthField() const { return width_; }
    [[nodiscard]] TColorPanel* LineColorPanel() const { return lineColor_; }
    [[nodiscard]] TColorPanel* SecondColorPanel() const { return secondColor_; }
    [[nodiscard]] QCheckBox* TwoColourBox() const { return twoColour_; }
    [[nodiscard]] QCheckBox* NoLineBox() const { return noLine_; }
    [[nodiscard]] TColorPanel* FillColorPanel() const { return fillColor_; }
    [[nodiscard]] QComboBox* FillStyleList() const { return fillStyle_; }
    [[nodiscard]] QCheckBox* NoFillBox() const { return noFill_; }
    [[nodiscard]] QPushButton* DefaultButton() const { return default_; }
    [[nodiscard]] QPushButton* OkButton() const { return ok_; }
    [[nodiscard]] QPushButton* CancelButton() const { return cancel_; }
    [[nodiscard]] QPushButton* HelpButton() const { return help_; }

    // The preview as it is painted: a rectangle with the dialog's values and line width 2.
    [[nodiscard]] QImage PreviewImage() const;

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Enables the outline controls exactly when "No outline" is off, the fill controls exactly
    // when "No fill" is off.
    void UpdateEnabling();
    // Redraws the entries of the outline style list (colours, two-colour look, mark).
    void RedrawOutlineStyles();
    // Redraws the entries of the fill style list (black, silver while disabled).
    void RedrawFillStyles();
    void RedrawPreview();
    // Every value of the dialog into the object (StoreToObject, and the preview's rectangle).
    void WriteValues(TElement& object) const;
    void Mark(QWidget* control, bool visible = true);

    TCustomColorFile colors_;

    QComboBox* outlineStyle_ = nullptr;
    QSpinBox* width_ = nullptr;
    TColorPanel* lineColor_ = nullptr;
    TColorPanel* secondColor_ = nullptr;
    QCheckBox* twoColour_ = nullptr;
    QCheckBox* noLine_ = nullptr;
    TColorPanel* fillColor_ = nullptr;
    QComboBox* fillStyle_ = nullptr;
    QCheckBox* noFill_ = nullptr;
    QLabel* preview_ = nullptr;
    QPushButton* default_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QPushButton* help_ = nullptr;
    // The labels that follow the enabling of their controls.
    std::vector<QWidget*> outlineLabels_;
    std::vector<QWidget*> fillLabels_;
    bool filling_ = false;
};

} // namespace korvo
