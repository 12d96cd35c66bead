// The special-shape dialog ("Special form"): the shape the special-shape tool builds (regular
// polygon, star, table, sine curve) on four pages, with the values of each. Created once and kept
// for the run, so that the page and the values last used stay; the main window evaluates OK and
// Cancel, and the drawing tool reads Params().
#pragma once

#include "editor/specialshape.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;

namespace korvo {

inline constexpr int kSpecialShapeHelpTopic = 2100;

class SpecialShapeDialog : public QDialog {
    Q_OBJECT

public:
    explicit SpecialShapeDialog(QWidget* parent = nullptr);

    [[nodiscard]] TSpecialShapeParams Params() const;
    // Fills the controls with the values brought into range.
    void SetParams(const TSpecialShapeParams& params);

    // Called with kSpecialShapeHelpTopic for the help button and F1.
    std::function<void(int topic)> OnHelp;

    [[nodiscard]] QTabWidget* Pages() const { return pages_; }
    [[nodiscard]] QSpinBox* PolygonEdgesEdit() const { return polygonEdges_; }
    [[nodiscard]] QSpinBox* PolygonAngleEdit() const { return polygonAngle_; }
    [[nodiscard]] QRadioButton* PolygonLineButton() const { return polygonLine_; }
    [[nodiscard]] QRadioButton* PolygonShapeButton() const { return polygonShape_; }
    [[nodiscard]] QSpinBox* StarEdgesEdit() const { return starEdges_; }
    [[nodiscard]] QSpinBox* StarDepthEdit() const { return starDepth_; }
    [[nodiscard]] QSpinBox* StarAngleEdit() const { return starAngle_; }
    [[nodiscard]] QRadioButton* StarLineButton() const { return starLine_; }
    [[nodiscard]] QRadioButton* StarShapeButton() const { return starShape_; }
    [[nodiscard]] QSpinBox* ColumnsEdit() const { return columns_; }
    [[nodiscard]] QSpinBox* RowsEdit() const { return rows_; }
    [[nodiscard]] QCheckBox* FrameBox() const { return frame_; }
    [[nodiscard]] QCheckBox* TextBox() const { return text_; }
    [[nodiscard]] QSpinBox* TextHeightEdit() const { return textHeight_; }
    [[nodiscard]] QLabel* TextHeightLabel() const { return textHeightLabel_; }
    [[nodiscard]] QLabel* TextHeightUnitLabel() const { return textHeightUnit_; }
    [[nodiscard]] QSpinBox* WavesEdit() const { return waves_; }
    [[nodiscard]] QPushButton* OkButton() const { return ok_; }
    [[nodiscard]] QPushButton* CancelButton() const { return cancel_; }
    [[nodiscard]] QPushButton* HelpButton() const { return help_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    // "Text height:", its field and its unit are enabled exactly while "Text labels" is ticked.
    void ShowTextHeightEnabled();

    QTabWidget* pages_ = nullptr;
    QSpinBox* polygonEdges_ = nullptr;
    QSpinBox* polygonAngle_ = nullptr;
    QRadioButton* polygonLine_ = nullptr;
    QRadioButton* polygonShape_ = nullptr;
    QSpinBox* starEdges_ = nullptr;
    QSpinBox* starDepth_ = nullptr;
    QSpinBox* starAngle_ = nullptr;
    QRadioButton* starLine_ = nullptr;
    QRadioButton* starShape_ = nullptr;
    QSpinBox* columns_ = nullptr;
    QSpinBox* rows_ = nullptr;
    QCheckBox* frame_ = nullptr;
    QCheckBox* text_ = nullptr;
    QSpinBox* textHeight_ = nullptr;
    QLabel* textHeightLabel_ = nullptr;
    QLabel* textHeightUnit_ = nullptr;
    QSpinBox* waves_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QPushButton* help_ = nullptr;
};

} // namespace korvo
