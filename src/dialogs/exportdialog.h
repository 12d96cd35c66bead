// The picture export dialog (ExportDialog): the format (GIF, JPG, BMP, EMF, SVG), black and white
// or colour for BMP, the part of the page (whole page, all elements, selected elements) and the
// resolution of raster pictures, with the source and output sizes shown as they change. The
// dialog lives for the run, so its choices stay from one export to the next.
#pragma once

#include "output/exportoptions.h"

#include <QDialog>

#include <functional>

class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSlider;

namespace korvo {

inline constexpr int kExportHelpTopic = 5900;

class ExportDialog : public QDialog {
    Q_OBJECT

public:
    explicit ExportDialog(QWidget* parent = nullptr);

    // The page's size in millimetres, the bounds of all its objects and of the selected ones (page
    // units); without a selection "Selected elements" is disabled and, when chosen, replaced by
    // "Whole page".
    void SetPage(int widthMm, int heightMm, const TRectF& allBounds, const TRectF& selectionBounds,
                 bool hasSelection);

    [[nodiscard]] ExportFormat Format() const;
    void SetFormat(ExportFormat format);
    [[nodiscard]] ExportScope Scope() const;
    void SetScope(ExportScope scope);
    [[nodiscard]] bool BlackAndWhite() const;
    [[nodiscard]] int Dpi() const;
    void SetDpi(int dpi);
    // The sizes of the current choice.
    [[nodiscard]] TExportSizes Sizes() const;

    std::function<void(int topic)> OnHelp;

    [[nodiscard]] QRadioButton* FormatButton(ExportFormat format) const;
    [[nodiscard]] QRadioButton* ScopeButton(ExportScope scope) const;
    [[nodiscard]] QRadioButton* BlackAndWhiteButton() const { return blackWhite_; }
    [[nodiscard]] QRadioButton* ColouredButton() const { return coloured_; }
    [[nodiscard]] QGroupBox* ColourGroup() const { return colourGroup_; }
    [[nodiscard]] QSlider* DpiSlider() const { return slider_; }
    [[nodiscard]] QLabel* SourceSizeLabel() const { return sourceSize_; }
    [[nodiscard]] QLabel* PixelSizeLabel() const { return pixelSize_; }
    [[nodiscard]] QLabel* DpiLabel() const { return dpiLabel_; }
    [[nodiscard]] QPushButton* OkButton() const { return ok_; }

private:
    void ApplyFormat();
    void UpdateSizes();

    QRadioButton* formats_[5] = {};
    QRadioButton* scopes_[3] = {};
    QGroupBox* colourGroup_ = nullptr;
    QRadioButton* blackWhite_ = nullptr;
    QRadioButton* coloured_ = nullptr;
    QSlider* slider_ = nullptr;
    QLabel* sourceSize_ = nullptr;
    QLabel* pixelSize_ = nullptr;
    QLabel* dpiLabel_ = nullptr;
    QPushButton* ok_ = nullptr;
    int pageWidthMm_ = 297;
    int pageHeightMm_ = 210;
    TRectF allBounds_;
    TRectF selectionBounds_;
};

} // namespace korvo
