// The order of a numbering run (NumberingOrderDialog): none, by columns or by rows, and the grid
// step of the windows in millimetres, which means nothing while no order is chosen.
#pragma once

#include "library/numbering.h"

#include <QDialog>

#include <cstdint>
#include <functional>

class QGroupBox;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace korvo {

inline constexpr int kNumberingHelpTopic = 5600;

class NumberingOrderDialog : public QDialog {
    Q_OBJECT

public:
    explicit NumberingOrderDialog(QWidget* parent = nullptr);

    // Presets the dialog from a page: its order and its grid step in page units (shown in
    // millimetres, brought into 5 … 50).
    void SetOrder(TNumberingOrder order, std::int32_t grid);
    [[nodiscard]] TNumberingOrder Order() const;
    // The grid step chosen, in page units.
    [[nodiscard]] std::int32_t Grid() const;

    // Called with kNumberingHelpTopic for the help button and F1.
    std::function<void(int topic)> OnHelp;

    [[nodiscard]] QRadioButton* NoneButton() const { return none_; }
    [[nodiscard]] QRadioButton* ColumnsButton() const { return columns_; }
    [[nodiscard]] QRadioButton* RowsButton() const { return rows_; }
    [[nodiscard]] QGroupBox* GridGroup() const { return gridGroup_; }
    [[nodiscard]] QSpinBox* GridBox() const { return grid_; }
    [[nodiscard]] QPushButton* OkButton() const { return ok_; }
    [[nodiscard]] QPushButton* CancelButton() const { return cancel_; }
    [[nodiscard]] QPushButton* HelpButton() const { return help_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void UpdateGridGroup();

    QRadioButton* none_ = nullptr;
    QRadioButton* columns_ = nullptr;
    QRadioButton* rows_ = nullptr;
    QGroupBox* gridGroup_ = nullptr;
    QSpinBox* grid_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QPushButton* help_ = nullptr;
};

} // namespace korvo
