// The dialog of the command "Adjust pen width...": the selected objects get either one fixed line
// width or their width scaled by a percentage. The window keeps one dialog for the whole run, so
// the last choice is offered again.
#pragma once

#include <QDialog>

#include <cstdint>

class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace korvo {

struct TPenWidthChoice {
    bool Fixed = true;          // set every width to Width; otherwise scale by Percent
    std::int32_t Width = 2;     // tenths of a millimetre
    std::int32_t Percent = 100; // 5 to 1000
};

inline constexpr int kMinPenWidthPercent = 5;
inline constexpr int kMaxPenWidthPercent = 1000;

class PenWidthDialog : public QDialog {
    Q_OBJECT

public:
    explicit PenWidthDialog(QWidget* parent = nullptr);

    [[nodiscard]] TPenWidthChoice Choice() const;

    [[nodiscard]] QRadioButton* FixedOption() const { return fixed_; }
    [[nodiscard]] QRadioButton* PercentOption() const { return percent_; }
    [[nodiscard]] QSpinBox* WidthField() const { return width_; }
    [[nodiscard]] QLabel* WidthUnit() const { return widthUnit_; }
    [[nodiscard]] QSpinBox* PercentField() const { return percentField_; }
    [[nodiscard]] QPushButton* OkButton() const { return ok_; }
    [[nodiscard]] QPushButton* CancelButton() const { return cancel_; }

private:
    // The width field and its unit take input exactly while the fixed value is chosen, the
    // percentage field exactly while it is not.
    void UpdateEnabling();

    QRadioButton* fixed_ = nullptr;
    QRadioButton* percent_ = nullptr;
    QSpinBox* width_ = nullptr;
    QLabel* widthUnit_ = nullptr;
    QSpinBox* percentField_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

} // namespace korvo
