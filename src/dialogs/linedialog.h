// The line properties dialog of polylines and Bézier curves ("Line properties"): line colour and
// second colour, two-colour look, dash pattern, arrow heads at both ends, width and arrow size.
// The pattern and the arrows are chosen from drop-down menus of drawn samples; the three buttons
// show the current choice the same way. Every sample is drawn by a small polyline of the dialog.
#pragma once

#include "dialogs/customcolors.h"
#include "dialogs/propertydialog.h"
#include "objects/lines.h"

#include <QImage>

#include <array>
#include <cstdint>

class QCheckBox;
class QComboBox;
class QMenu;
class QPushButton;
class QSpinBox;
class QToolButton;

namespace korvo {

class TColorPanel;

inline constexpr int kLineDialogHelpTopic = 3000;

class LineDialog : public TPropertyDialog {
    Q_OBJECT

public:
    explicit LineDialog(TCustomColorFile colors = {}, QWidget* parent = nullptr);

    void LoadFromObject(TElement& object) override;
    void StoreToObject(TElement& object) override;
    void ApplyChanges(const std::vector<TElement*>& objects) override;
    [[nodiscard]] int HelpTopic() const override { return kLineDialogHelpTopic; }

    // "&Default": the plain black line of width 2, marking every control in multi-edit.
    void SetDefaults();

    // The controls, for the window and the tests.
    [[nodiscard]] TColorPanel* LineColorPanel() const { return lineColor_; }
    [[nodiscard]] TColorPanel* SecondColorPanel() const { return secondColor_; }
    [[nodiscard]] QCheckBox* TwoColourBox() const { return twoColour_; }
    [[nodiscard]] QToolButton* StyleButton() const { return styleButton_; }
    [[nodiscard]] QToolButton* StartArrowButton() const { return startButton_; }
    [[nodiscard]] QToolButton* EndArrowButton() const { return endButton_; }
    // The drop-down menus: one entry per dash pattern (0 to 6) and per arrow head (0 to 10).
    [[nodiscard]] QMenu* StyleMenu() const { return styleMenu_; }
    [[nodiscard]] QMenu* StartArrowMenu() const { return startMenu_; }
    [[nodiscard]] QMenu* EndArrowMenu() const { return endMenu_; }
    [[nodiscard]] QSpinBox* WidthField() const { return width_; }
    [[nodiscard]] QComboBox* ArrowSizeList() const { return arrowSize_; }
    [[nodiscard]] QPushButton* DefaultButton() const { return default_; }
    [[nodiscard]] QPushButton* OkButton() const { return ok_; }
    [[nodiscard]] QPushButton* CancelButton() const { return cancel_; }
    [[nodiscard]] QPushButton* HelpButton() const { return help_; }

    // The working values the samples show.
    [[nodiscard]] std::uint8_t LineStyle() const { return lineStyle_; }
    [[nodiscard]] std::uint8_t StartArrow() const { return startArrow_; }
    [[nodiscard]] std::uint8_t EndArrow() const { return endArrow_; }
    // The picture a sample button shows.
    [[nodiscard]] QImage SamplePicture(const QToolButton* button) const;

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    enum class Sample : std::uint8_t { Start, Style, End };

    QToolButton* MakeSampleButton(QMenu* menu);
    QMenu* MakeMenu(int entries, Sample sample);
    // Redraws the button pictures, or one of them.
    void RedrawSamples();
    void RedrawSample(Sample sample);
    // Redraws the entries of a menu with the current colour.
    void RedrawMenu(QMenu* menu, Sample sample);
    // The sample polyline set up for a button or a menu entry.
    QImage DrawSample(Sample sample, QSize size, TColor background, int value, bool menuEntry);
    void Chosen(Sample sample, int value);
    [[nodiscard]] QToolButton* ButtonOf(Sample sample) const;

    TCustomColorFile colors_;
    TElemPolyline sample_;
    std::uint8_t lineStyle_ = 0;
    std::uint8_t startArrow_ = 0;
    std::uint8_t endArrow_ = 0;
    std::array<QImage, 3> pictures_;

    TColorPanel* lineColor_ = nullptr;
    TColorPanel* secondColor_ = nullptr;
    QCheckBox* twoColour_ = nullptr;
    QToolButton* styleButton_ = nullptr;
    QToolButton* startButton_ = nullptr;
    QToolButton* endButton_ = nullptr;
    QMenu* styleMenu_ = nullptr;
    QMenu* startMenu_ = nullptr;
    QMenu* endMenu_ = nullptr;
    QSpinBox* width_ = nullptr;
    QComboBox* arrowSize_ = nullptr;
    QPushButton* default_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QPushButton* help_ = nullptr;
    // Set while the dialog fills its own controls, so that filling marks nothing.
    bool filling_ = false;
};

} // namespace korvo
