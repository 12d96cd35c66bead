// The print preview (PrintPreview): every print goes through it. It shows the page of the chosen tab
// on one or more printer sheets at the chosen scale, orientation, position and banner tiling, and
// prints the current page, all pages or a selection of them. Each page keeps its own print
// settings (TEditor::Print) while the program runs; the preview edits those of the page it shows.
#pragma once

#include "editor/printsettings.h"
#include "output/printing.h"

#include <QDialog>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPrinter;
class QPushButton;
class QRadioButton;
class QSlider;
class QSpinBox;
class QToolButton;

namespace korvo {

inline constexpr int kPrintPreviewHelpTopic = 5800;

class PageChoiceDialog;
class TEditor;
class TPageTabs;
class TPreviewArea;

class PrintPreview : public QDialog {
    Q_OBJECT

public:
    explicit PrintPreview(QWidget* parent = nullptr);
    ~PrintPreview() override;

    // Shows the pages with their tab captions, the current one chosen (its settings loaded).
    void SetPages(std::vector<TEditor*> pages, const QStringList& captions, int current);
    // Stores the controls into the page shown; called before the pages change or go away.
    void StoreSettings();
    // The document's file name for the job's title.
    void SetDocumentFileName(const QString& name) { documentFileName_ = name; }

    // The printer the preview prints on; its layout follows the page's orientation.
    [[nodiscard]] QPrinter& Printer() { return *printer_; }
    // Re-reads the printer's metrics and lays out the sheets (after a change of printer).
    void ReadPrinter();

    // The platform's print dialog for "Setup"; unset: QPrintDialog. Answers whether it was accepted.
    std::function<bool(QPrinter& printer)> SetupPrinter;
    // A PDF file for a printer that writes PDF but has no file yet; empty: cancelled. Unset: a
    // save dialog.
    std::function<QString()> ChoosePdfFile;
    // Runs the page choice dialog; unset: exec().
    std::function<int(QDialog& dialog)> ExecDialog;
    // Reports a failed print job; unset: a message box.
    std::function<void(const QString& message)> ShowError;
    // Opens the context help of the preview.
    std::function<void()> ShowHelp;

    // --- The pages ------------------------------------------------------------------------------
    [[nodiscard]] int CurrentIndex() const { return current_; }
    void ShowPage(int index);
    [[nodiscard]] TEditor* CurrentPage() const;
    [[nodiscard]] const TPrintGeometry& Geometry() const { return geometry_; }
    [[nodiscard]] const TRectF& DrawingBounds() const { return bounds_; }
    // The settings the controls show.
    [[nodiscard]] TPrintSettings Settings() const;
    // The pages the range chooses, as indexes in print order.
    [[nodiscard]] std::vector<int> PagesToPrint() const;

    // --- Commands ----------------------------------------------------------------------------
    void Centre();
    void FitToPage();
    // Copies offsets, percent, orientation and scale mode of the preview to every page.
    void ApplyToAllPages();
    // Prints the chosen range; false (after the message) when the job failed or was cancelled.
    bool PrintPages();
    // "...": the page choice preselected from the selection field, the field rewritten on OK.
    void ChoosePages();

    // --- The controls, for tests ---------------------------------------------------------------
    [[nodiscard]] TPageTabs* Tabs() const { return tabs_; }
    [[nodiscard]] TPreviewArea* Area() const { return area_; }
    [[nodiscard]] QRadioButton* OneToOneButton() const { return oneToOne_; }
    [[nodiscard]] QRadioButton* UserScaleButton() const { return userScale_; }
    [[nodiscard]] QSlider* PercentSlider() const { return percentSlider_; }
    [[nodiscard]] QSpinBox* PercentSpin() const { return percentSpin_; }
    [[nodiscard]] QPushButton* CentreButton() const { return centre_; }
    [[nodiscard]] QPushButton* FitButton() const { return fit_; }
    [[nodiscard]] QPushButton* PrintButton() const { return print_; }
    [[nodiscard]] QPushButton* CloseButton() const { return close_; }
    [[nodiscard]] QPushButton* SetupButton() const { return setup_; }
    [[nodiscard]] QPushButton* ApplyButton() const { return apply_; }
    [[nodiscard]] QRadioButton* PortraitButton() const { return portrait_; }
    [[nodiscard]] QRadioButton* LandscapeButton() const { return landscape_; }
    [[nodiscard]] QSpinBox* AcrossSpin() const { return across_; }
    [[nodiscard]] QSpinBox* DownSpin() const { return down_; }
    [[nodiscard]] QSpinBox* OverlapSpin() const { return overlap_; }
    [[nodiscard]] QCheckBox* SheetShownBox() const { return sheetShown_; }
    [[nodiscard]] QGroupBox* RangeGroup() const { return rangeGroup_; }
    [[nodiscard]] QRadioButton* CurrentPageButton() const { return rangeCurrent_; }
    [[nodiscard]] QRadioButton* AllPagesButton() const { return rangeAll_; }
    [[nodiscard]] QRadioButton* SelectionButton() const { return rangeSelection_; }
    [[nodiscard]] QLineEdit* SelectionField() const { return selectionField_; }
    [[nodiscard]] QPushButton* ChoosePagesButton() const { return choosePages_; }
    [[nodiscard]] PageChoiceDialog& PageChoice();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void LoadSettings(const TPrintSettings& settings);
    void OnScaleModeChanged();
    void OnPercentChanged(int percent);
    void OnOrientationChanged();
    void OnBannerChanged();
    void OnRangeChanged();
    void SetPrinterOrientation(bool portrait);
    void Redraw();

    TPageTabs* tabs_ = nullptr;
    TPreviewArea* area_ = nullptr;
    QRadioButton* oneToOne_ = nullptr;
    QRadioButton* userScale_ = nullptr;
    QSlider* percentSlider_ = nullptr;
    QSpinBox* percentSpin_ = nullptr;
    QPushButton* centre_ = nullptr;
    QPushButton* fit_ = nullptr;
    QRadioButton* portrait_ = nullptr;
    QRadioButton* landscape_ = nullptr;
    QSpinBox* across_ = nullptr;
    QSpinBox* down_ = nullptr;
    QSpinBox* overlap_ = nullptr;
    QCheckBox* sheetShown_ = nullptr;
    QGroupBox* rangeGroup_ = nullptr;
    QRadioButton* rangeCurrent_ = nullptr;
    QRadioButton* rangeAll_ = nullptr;
    QRadioButton* rangeSelection_ = nullptr;
    QLineEdit* selectionField_ = nullptr;
    QPushButton* choosePages_ = nullptr;
    QPushButton* apply_ = nullptr;
    QPushButton* setup_ = nullptr;
    QPushButton* print_ = nullptr;
    QPushButton* close_ = nullptr;
    QToolButton* help_ = nullptr;
    QPointer<PageChoiceDialog> pageChoice_;

    std::unique_ptr<QPrinter> printer_;
    std::vector<TEditor*> pages_;
    int current_ = -1;
    QString documentFileName_;
    TPrinterMetrics metrics_;
    TPrintGeometry geometry_;
    TRectF bounds_;
    // Offsets while the controls show a page (the drag changes them).
    float offsetX_ = 0;
    float offsetY_ = 0;
    // Set while settings are put into the controls: their reactions wait.
    bool loading_ = false;
    bool printing_ = false;

    friend class TPreviewArea;
};

// The preview's drawing area: the sheets with their shadows, the page drawn into each printable
// area, the red frames; a drag with the left button moves the drawing.
class TPreviewArea : public QWidget {
    Q_OBJECT

public:
    explicit TPreviewArea(PrintPreview& preview, QWidget* parent = nullptr);

    [[nodiscard]] std::vector<TPreviewSheet> Sheets() const;
    // The drawing scale of the preview (device pixels per page unit).
    [[nodiscard]] TPrintScale Scale(bool withoutPercent = false) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    PrintPreview& preview_;
    bool dragging_ = false;
    QPoint last_;
};

} // namespace korvo
