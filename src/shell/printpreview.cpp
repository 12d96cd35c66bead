/*
 * Lets the user set each page's print placement (scale, orientation, banner sheets and offset),
 * see it on a drawn sheet, and print a chosen range of pages. The dialog's widgets hold most of
 * the settings, while the offsets live in offsetX_ and offsetY_; Settings() gathers both into one
 * record, and StoreSettings writes that record back into the current page before another page is
 * shown or a job starts. TPreviewArea lays the sheets out in its own size, renders the current
 * page into each printable area, and changes the dialog's offsets when the user drags a sheet. The
 * loading_ flag keeps the change handlers quiet while LoadSettings fills many widgets at once. The
 * printing_ flag stops painting and orientation changes while a job runs.
 */
#include "shell/printpreview.h"

#include "dialogs/dialogtext.h"
#include "dialogs/pagechoicedialog.h"
#include "editor/page.h"
#include "objects/canvas.h"
#include "output/pageimage.h"
#include "shell/pagetabs.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace korvo {

namespace {

// Each text has a German, an English and a French form, in that order, and DialogText turns it
// into the caption.
constexpr TDialogText kTitle{"Vorschau", "Preview", "Aperçu"};
constexpr TDialogText kScale{"Maßstab", "Scale", "Échelle"};
constexpr TDialogText kOneToOne{"1:1", "1:1", "1:1"};
constexpr TDialogText kUser{"Benutzer", "User", "Utilisateur"};
constexpr TDialogText kCentre{"&Zentrieren", "C&enter", "C&entrer"};
constexpr TDialogText kFit{"&Seite füllen", "&Fit to page", "&Ajuster à la page"};
constexpr TDialogText kPrint{"&Drucken", "&Print", "&Imprimer"};
constexpr TDialogText kClose{"&Schließen", "&Close", "&Fermer"};
constexpr TDialogText kOrientation{"Ausrichtung", "Orientation", "Orientation"};
constexpr TDialogText kPortrait{"&Hochformat", "P&ortrait", "P&ortrait"};
constexpr TDialogText kLandscape{"&Querformat", "&Landscape", "Pa&ysage"};
constexpr TDialogText kBanner{"Banner", "Banner", "Bannière"};
constexpr TDialogText kOverlap{"Überlappung [mm]:", "Overlap [mm]:", "Chevauchement [mm] :"};
constexpr TDialogText kPageSize{"Blattgröße", "Pagesize", "Format de page"};
constexpr TDialogText kPrinting{"Drucken", "Printing", "Impression"};
constexpr TDialogText kCurrentPage{"Aktuelles Blatt", "Current page", "Page actuelle"};
constexpr TDialogText kAllPages{"Alle Blätter", "All pages", "Toutes les pages"};
constexpr TDialogText kSelection{"Auswahl", "Selection", "Sélection"};
constexpr TDialogText kApply{"Übernehmen", "Apply", "Appliquer"};
// The set-up button keeps its German caption in English.
constexpr TDialogText kSetup{"Einrichten...", "Einrichten...", "Réglages..."};
constexpr TDialogText kPdfTitle{"In PDF-Datei drucken", "Print to PDF file", "Imprimer dans un fichier PDF"};
constexpr TDialogText kPdfFilter{"PDF-Dateien (*.pdf)", "PDF files (*.pdf)", "Fichiers PDF (*.pdf)"};

QColor PanelColour() {
    return QColor(128, 128, 128);
}

// The right and bottom edges are left plus width and top plus height, one past QRect::right(). For
// example, QRect(10, 20, 30, 40) becomes {10, 20, 40, 60}.
TRect ToTRect(const QRect& r) {
    return TRect{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

} // namespace

// --- The preview window ----------------------------------------------------------------------------

PrintPreview::PrintPreview(QWidget* parent)
    : QDialog(parent), printer_(std::make_unique<QPrinter>(QPrinter::HighResolution)) {
    setObjectName(QStringLiteral("PrintPreview"));
    setWindowTitle(DialogText(kTitle));
    setSizeGripEnabled(true);

    // Scale.
    auto* scaleGroup = new QGroupBox(DialogText(kScale), this);
    oneToOne_ = new QRadioButton(DialogText(kOneToOne), scaleGroup);
    userScale_ = new QRadioButton(DialogText(kUser), scaleGroup);
    percentSlider_ = new QSlider(Qt::Horizontal, scaleGroup);
    // The slider and the spin box share the same range, so OnPercentChanged can copy any value
    // from one to the other.
    percentSlider_->setRange(kMinPrintPercent, kMaxPrintPercent);
    percentSlider_->setPageStep(10);
    percentSpin_ = new QSpinBox(scaleGroup);
    percentSpin_->setRange(kMinPrintPercent, kMaxPrintPercent);
    percentSpin_->setValue(100);
    percentSpin_->setSuffix(QStringLiteral(" %"));
    centre_ = new QPushButton(DialogText(kCentre), scaleGroup);
    fit_ = new QPushButton(DialogText(kFit), scaleGroup);
    auto* scaleLayout = new QGridLayout(scaleGroup);
    scaleLayout->addWidget(oneToOne_, 0, 0);
    scaleLayout->addWidget(userScale_, 0, 1);
    scaleLayout->addWidget(percentSlider_, 1, 0, 1, 2);
    scaleLayout->addWidget(percentSpin_, 2, 0, 1, 2);
    scaleLayout->addWidget(centre_, 3, 0);
    scaleLayout->addWidget(fit_, 3, 1);
    auto* scaleButtons = new QButtonGroup(this);
    scaleButtons->addButton(oneToOne_);
    scaleButtons->addButton(userScale_);
    // User scale is the starting choice; OnScaleModeChanged at the end of the constructor enables
    // the slider and spin box to match it.
    userScale_->setChecked(true);

    // Orientation.
    auto* orientationGroup = new QGroupBox(DialogText(kOrientation), this);
    portrait_ = new QRadioButton(DialogText(kPortrait), orientationGroup);
    landscape_ = new QRadioButton(DialogText(kLandscape), orientationGroup);
    // Landscape is only the starting choice; ShowPage replaces it with the shown page's settings.
    landscape_->setChecked(true);
    auto* orientationLayout = new QVBoxLayout(orientationGroup);
    orientationLayout->addWidget(portrait_);
    orientationLayout->addWidget(landscape_);

    // Banner.
    auto* bannerGroup = new QGroupBox(DialogText(kBanner), this);
    across_ = new QSpinBox(bannerGroup);
    across_->setRange(1, kMaxBannerSheets);
    down_ = new QSpinBox(bannerGroup);
    down_->setRange(1, kMaxBannerSheets);
    overlap_ = new QSpinBox(bannerGroup);
    overlap_->setRange(0, kMaxBannerOverlap);
    auto* bannerLayout = new QGridLayout(bannerGroup);
    bannerLayout->addWidget(across_, 0, 0);
    bannerLayout->addWidget(new QLabel(QStringLiteral("x"), bannerGroup), 0, 1, Qt::AlignCenter);
    bannerLayout->addWidget(down_, 0, 2);
    bannerLayout->addWidget(new QLabel(DialogText(kOverlap), bannerGroup), 1, 0, 1, 2);
    bannerLayout->addWidget(overlap_, 1, 2);

    sheetShown_ = new QCheckBox(DialogText(kPageSize), this);

    // Printing.
    rangeGroup_ = new QGroupBox(DialogText(kPrinting), this);
    rangeCurrent_ = new QRadioButton(DialogText(kCurrentPage), rangeGroup_);
    rangeAll_ = new QRadioButton(DialogText(kAllPages), rangeGroup_);
    rangeSelection_ = new QRadioButton(DialogText(kSelection), rangeGroup_);
    rangeCurrent_->setChecked(true);
    selectionField_ = new QLineEdit(rangeGroup_);
    selectionField_->setObjectName(QStringLiteral("SelectionField"));
    choosePages_ = new QPushButton(QStringLiteral("..."), rangeGroup_);
    choosePages_->setFixedWidth(28);
    auto* rangeLayout = new QGridLayout(rangeGroup_);
    rangeLayout->addWidget(rangeCurrent_, 0, 0, 1, 2);
    rangeLayout->addWidget(rangeAll_, 1, 0, 1, 2);
    rangeLayout->addWidget(rangeSelection_, 2, 0, 1, 2);
    rangeLayout->addWidget(selectionField_, 3, 0);
    rangeLayout->addWidget(choosePages_, 3, 1);
    apply_ = new QPushButton(DialogText(kApply), this);

    setup_ = new QPushButton(DialogText(kSetup), this);
    print_ = new QPushButton(DialogText(kPrint), this);
    close_ = new QPushButton(DialogText(kClose), this);
    // With auto-default off, focusing one of these buttons does not make it the default, so Enter
    // in a field does not press one of them.
    for (QPushButton* button : {centre_, fit_, apply_, setup_, print_, close_, choosePages_}) {
        button->setAutoDefault(false);
    }

    auto* side = new QVBoxLayout;
    side->addWidget(scaleGroup);
    side->addWidget(orientationGroup);
    side->addWidget(bannerGroup);
    side->addWidget(sheetShown_);
    side->addWidget(rangeGroup_);
    side->addWidget(apply_);
    side->addStretch();
    side->addWidget(setup_);
    side->addWidget(print_);
    side->addWidget(close_);

    area_ = new TPreviewArea(*this, this);
    tabs_ = new TPageTabs(this);
    // The help button is a child of the drawing area and is not in any layout, so it sits over the
    // preview.
    help_ = new QToolButton(area_);
    help_->setText(QStringLiteral("?"));
    help_->setObjectName(QStringLiteral("PreviewHelp"));
    auto* right = new QVBoxLayout;
    right->setSpacing(0);
    right->addWidget(area_, 1);
    right->addWidget(tabs_);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(side);
    layout->addLayout(right, 1);

    // The two scale buttons are in one exclusive group, so every switch toggles oneToOne_ and this
    // single connection sees it; portrait_ below works the same way for orientation.
    connect(oneToOne_, &QRadioButton::toggled, this, [this] { OnScaleModeChanged(); });
    connect(percentSlider_, &QSlider::valueChanged, this, [this](int v) { OnPercentChanged(v); });
    // Both widgets go through OnPercentChanged, which copies the value to the other under signal
    // blockers, so they never call each other in a loop.
    connect(percentSpin_, &QSpinBox::valueChanged, this, [this](int v) { OnPercentChanged(v); });
    connect(centre_, &QPushButton::clicked, this, &PrintPreview::Centre);
    connect(fit_, &QPushButton::clicked, this, &PrintPreview::FitToPage);
    connect(portrait_, &QRadioButton::toggled, this, [this] { OnOrientationChanged(); });
    connect(across_, &QSpinBox::valueChanged, this, [this] { OnBannerChanged(); });
    connect(down_, &QSpinBox::valueChanged, this, [this] { OnBannerChanged(); });
    connect(overlap_, &QSpinBox::valueChanged, this, [this] { Redraw(); });
    connect(sheetShown_, &QCheckBox::toggled, this, [this] { Redraw(); });
    for (QRadioButton* button : {rangeCurrent_, rangeAll_, rangeSelection_}) {
        connect(button, &QRadioButton::toggled, this, [this] { OnRangeChanged(); });
    }
    connect(choosePages_, &QPushButton::clicked, this, &PrintPreview::ChoosePages);
    connect(apply_, &QPushButton::clicked, this, &PrintPreview::ApplyToAllPages);
    // The SetupPrinter hook, when set, replaces the standard print dialog. On acceptance
    // ReadPrinter recomputes the metrics, and it also sets the printer's orientation back to the
    // radio buttons, so the buttons override any orientation chosen in the set-up.
    connect(setup_, &QPushButton::clicked, this, [this] {
        const bool accepted = SetupPrinter ? SetupPrinter(*printer_) : [this] {
            QPrintDialog dialog(printer_.get(), this);
            return dialog.exec() == QDialog::Accepted;
        }();
        if (accepted) {
            ReadPrinter();
        }
    });
    connect(print_, &QPushButton::clicked, this, [this] { PrintPages(); });
    connect(close_, &QPushButton::clicked, this, &QDialog::accept);
    connect(help_, &QToolButton::clicked, this, [this] {
        if (ShowHelp) {
            ShowHelp();
        }
    });
    // ShowPage selects its tab while the tabs' signals are blocked, so this handler only reacts to
    // a click. The check skips a page that is already shown.
    connect(tabs_, &TPageTabs::currentChanged, this, [this](int index) {
        if (index != current_) {
            ShowPage(index);
        }
    });
    OnScaleModeChanged();
    OnRangeChanged();
    resize(900, 640);
}

PrintPreview::~PrintPreview() = default;

// Setting current_ to -1 first makes CurrentPage null, so the StoreSettings call inside ShowPage
// writes the old widget values into no page.
void PrintPreview::SetPages(std::vector<TEditor*> pages, const QStringList& captions, int current) {
    pages_ = std::move(pages);
    current_ = -1;
    {
        // The blocker stops currentChanged from calling ShowPage while tabs are removed and added.
        // Each caption is trimmed and given one trailing space; pages past the end of captions get
        // an empty tab.
        const QSignalBlocker blocker(tabs_);
        while (tabs_->count() > 0) {
            tabs_->removeTab(tabs_->count() - 1);
        }
        for (int i = 0; i < int(pages_.size()); ++i) {
            tabs_->addTab(i < captions.size() ? captions[i].trimmed() + u' ' : QString());
        }
    }
    const bool several = pages_.size() > 1;
    // With one page or none, printing falls back to the current page, and the range controls and
    // Apply are disabled. PagesToPrint checks isEnabled, so a disabled "all" or "selection" choice
    // has no effect.
    if (!several) {
        rangeCurrent_->setChecked(true);
    }
    apply_->setEnabled(several);
    rangeGroup_->setEnabled(several);
    for (QRadioButton* button : {rangeCurrent_, rangeAll_, rangeSelection_}) {
        button->setEnabled(several);
    }
    OnRangeChanged();
    if (!pages_.empty()) {
        // The requested page is clamped into range; for example, 5 with three pages shows index 2,
        // and -1 shows index 0.
        ShowPage(std::clamp(current, 0, int(pages_.size()) - 1));
    }
}

TEditor* PrintPreview::CurrentPage() const {
    return current_ >= 0 && current_ < int(pages_.size()) ? pages_[std::size_t(current_)] : nullptr;
}

// The offsets come from members that the drawing area drags. The percentage is read from the spin
// box even when 1:1 is chosen, and FreeScale records which mode is set.
TPrintSettings PrintPreview::Settings() const {
    TPrintSettings s;
    s.OffsetX = offsetX_;
    s.OffsetY = offsetY_;
    s.ScalePercent = percentSpin_->value();
    s.Portrait = portrait_->isChecked();
    s.FreeScale = userScale_->isChecked();
    s.SheetsAcross = across_->value();
    s.SheetsDown = down_->value();
    s.Overlap = overlap_->value();
    return s;
}

void PrintPreview::StoreSettings() {
    if (TEditor* page = CurrentPage()) {
        page->Print = Settings();
    }
}

// While loading_ is set, the handlers fired by each setValue and setChecked neither redraw nor
// re-read the printer. The last line enables the scale widgets and redraws once.
void PrintPreview::LoadSettings(const TPrintSettings& s) {
    loading_ = true;
    offsetX_ = s.OffsetX;
    offsetY_ = s.OffsetY;
    percentSlider_->setValue(s.ScalePercent);
    percentSpin_->setValue(s.ScalePercent);
    across_->setValue(s.SheetsAcross);
    down_->setValue(s.SheetsDown);
    overlap_->setValue(s.Overlap);
    (s.FreeScale ? userScale_ : oneToOne_)->setChecked(true);
    (s.Portrait ? portrait_ : landscape_)->setChecked(true);
    loading_ = false;
    OnScaleModeChanged();
}

// Out-of-range indexes are ignored. StoreSettings must run before current_ changes, so that the
// widgets' values go to the page being left.
void PrintPreview::ShowPage(int index) {
    if (index < 0 || index >= int(pages_.size())) {
        return;
    }
    StoreSettings();
    current_ = index;
    {
        const QSignalBlocker blocker(tabs_);
        tabs_->setCurrentIndex(index);
    }
    TEditor& page = *pages_[std::size_t(index)];
    // The drawing bounds are kept for Centre and FitToPage.
    bounds_ = page.DrawingBounds();
    LoadSettings(page.Print);
    // ReadPrinter runs after loading, so the printer takes the page's orientation and the area
    // redraws with the new metrics.
    ReadPrinter();
}

// While a job prints, the printer's orientation is left as it is.
void PrintPreview::SetPrinterOrientation(bool portrait) {
    if (printing_) {
        return;
    }
    printer_->setPageOrientation(portrait ? QPageLayout::Portrait : QPageLayout::Landscape);
}

// The metrics come from the printer's page layout and resolution, and the geometry is derived from
// them. The title shows the printer's name, or the plain preview title when the name is empty.
void PrintPreview::ReadPrinter() {
    SetPrinterOrientation(portrait_->isChecked());
    metrics_ = TPrinterMetrics::FromLayout(printer_->pageLayout(), printer_->resolution());
    geometry_ = PrintGeometry(metrics_);
    const QString name = printer_->printerName();
    setWindowTitle(name.isEmpty() ? DialogText(kTitle) : name);
    Redraw();
}

// The printer is read each time the dialog is shown, so the metrics follow any change made while
// it was hidden.
void PrintPreview::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    ReadPrinter();
}

// This only schedules a repaint, and nothing is scheduled during a job.
void PrintPreview::Redraw() {
    if (area_ != nullptr && !printing_) {
        area_->update();
    }
}

void PrintPreview::OnScaleModeChanged() {
    const bool user = userScale_->isChecked();
    percentSlider_->setEnabled(user);
    percentSpin_->setEnabled(user);
    if (!loading_) {
        Redraw();
    }
}

// Both widgets are set under blockers, so the copy does not trigger this handler again. For
// example, moving the slider to 150 sets the spin box to 150 without a second call.
void PrintPreview::OnPercentChanged(int percent) {
    {
        const QSignalBlocker a(percentSlider_);
        const QSignalBlocker b(percentSpin_);
        percentSlider_->setValue(percent);
        percentSpin_->setValue(percent);
    }
    if (!loading_) {
        Redraw();
    }
}

// Orientation changes the printer's page layout, so the metrics are read again instead of only
// redrawing.
void PrintPreview::OnOrientationChanged() {
    if (!loading_ && !printing_) {
        ReadPrinter();
    }
}

void PrintPreview::OnBannerChanged() {
    if (!loading_) {
        Redraw();
    }
}

// The page field and its button are active only when "selection" is both chosen and enabled.
void PrintPreview::OnRangeChanged() {
    const bool selection = rangeSelection_->isChecked() && rangeSelection_->isEnabled();
    selectionField_->setEnabled(selection);
    choosePages_->setEnabled(selection);
}

// CentreDrawing works with the area's current scale. Only the offsets it computes are taken back;
// the widgets stay as they are.
void PrintPreview::Centre() {
    TPrintSettings s = Settings();
    CentreDrawing(s, geometry_, bounds_, area_->Scale());
    offsetX_ = s.OffsetX;
    offsetY_ = s.OffsetY;
    Redraw();
}

// When FitDrawing reports failure, nothing changes. Otherwise its settings are loaded into the
// widgets.
void PrintPreview::FitToPage() {
    TPrintSettings s = Settings();
    if (!FitDrawing(s, geometry_, bounds_)) {
        return;
    }
    LoadSettings(s);
    Redraw();
}

// Offset, scale, scale mode and orientation are copied to every page, the current one included.
// Banner sheets and overlap are not copied.
void PrintPreview::ApplyToAllPages() {
    const TPrintSettings s = Settings();
    for (TEditor* page : pages_) {
        page->Print.OffsetX = s.OffsetX;
        page->Print.OffsetY = s.OffsetY;
        page->Print.ScalePercent = s.ScalePercent;
        page->Print.Portrait = s.Portrait;
        page->Print.FreeScale = s.FreeScale;
    }
}

// The dialog is created once, on first use, as a Qt child of the preview, and reused afterwards.
PageChoiceDialog& PrintPreview::PageChoice() {
    if (pageChoice_ == nullptr) {
        pageChoice_ = new PageChoiceDialog(this);
        static constexpr TDialogText kChoiceTitle{"Blätter auswählen", "Select pages",
                                                  "Sélectionner les pages"};
        pageChoice_->setWindowTitle(DialogText(kChoiceTitle));
    }
    return *pageChoice_;
}

// The list shows the tab captions. An item starts selected when its 1-based page number matches
// the current field text, and on acceptance the field is rewritten from the chosen pages. The
// ExecDialog hook can replace exec.
void PrintPreview::ChoosePages() {
    PageChoiceDialog& choice = PageChoice();
    QStringList names;
    for (int i = 0; i < tabs_->count(); ++i) {
        names << tabs_->tabText(i);
    }
    choice.SetPages(names, -1);
    for (int i = 0; i < int(names.size()); ++i) {
        choice.List()->item(i)->setSelected(PageChosen(selectionField_->text(), i + 1));
    }
    const int result = ExecDialog ? ExecDialog(choice) : choice.exec();
    if (result == QDialog::Accepted) {
        selectionField_->setText(korvo::SelectionField(choice.ChosenPages()));
    }
}

// Returns 0-based indexes, while PageChosen takes 1-based page numbers. When neither "all" nor
// "selection" is active, only the current page is printed. A selection that matches nothing gives
// an empty list.
std::vector<int> PrintPreview::PagesToPrint() const {
    std::vector<int> chosen;
    if (pages_.empty()) {
        return chosen;
    }
    if (rangeAll_->isChecked() && rangeAll_->isEnabled()) {
        for (int i = 0; i < int(pages_.size()); ++i) {
            chosen.push_back(i);
        }
    } else if (rangeSelection_->isChecked() && rangeSelection_->isEnabled()) {
        for (int i = 0; i < int(pages_.size()); ++i) {
            if (PageChosen(selectionField_->text(), i + 1)) {
                chosen.push_back(i);
            }
        }
    } else if (current_ >= 0) {
        chosen.push_back(current_);
    }
    return chosen;
}

// The current page's widget values are stored first, so the job prints what the preview shows. For
// a PDF printer with no file name, the user is asked for one, and cancelling returns false without
// printing.
bool PrintPreview::PrintPages() {
    StoreSettings();
    const std::vector<int> chosen = PagesToPrint();
    if (chosen.empty()) {
        return false;
    }
    if (printer_->outputFormat() == QPrinter::PdfFormat && printer_->outputFileName().isEmpty()) {
        const QString path = ChoosePdfFile ? ChoosePdfFile()
                                           : QFileDialog::getSaveFileName(this, DialogText(kPdfTitle), {},
                                                                          DialogText(kPdfFilter));
        if (path.isEmpty()) {
            return false;
        }
        printer_->setOutputFileName(path);
    }
    TPrintJob job;
    // Pages are added in index order, as PagesToPrint lists them.
    for (const int i : chosen) {
        job.Pages.push_back(pages_[std::size_t(i)]);
    }
    job.Title = PrintJobTitle(documentFileName_);
    job.Resolution = printer_->resolution();
    printer_->setDocName(job.Title);
    printer_->setCreator(QStringLiteral("Korvo"));
    QString error;
    bool ok = false;
    {
        // While printing_ is set, the area does not paint, Redraw does nothing and the printer's
        // orientation is left alone.
        printing_ = true;
        setCursor(Qt::WaitCursor);
        // A printer that writes PDF files prints through our own PDF writer: texts stay text, and
        // the file is replaced only when the job is whole.
        ok = printer_->outputFormat() == QPrinter::PdfFormat
                 ? PrintToPdf(printer_->outputFileName(), printer_->pageLayout(), job, &error)
                 : Print(*printer_, job, &error);
        unsetCursor();
        printing_ = false;
    }
    if (!ok) {
        if (ShowError) {
            ShowError(error);
        } else {
            QMessageBox::critical(this, QStringLiteral("Korvo"), error);
        }
    }
    // Re-reading the printer after the job recomputes the metrics and redraws, now that printing_
    // is clear. The result is true only when the job succeeded.
    ReadPrinter();
    return ok;
}

// --- The drawing area -----------------------------------------------------------------------------

TPreviewArea::TPreviewArea(PrintPreview& preview, QWidget* parent) : QWidget(parent), preview_(preview) {
    setObjectName(QStringLiteral("PreviewArea"));
    setMinimumSize(200, 150);
    // The attribute is possible because paintEvent first fills the whole rectangle.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

// The sheets are laid out across and down in the area's current size, using the dialog's geometry.
std::vector<TPreviewSheet> TPreviewArea::Sheets() const {
    return PreviewLayout(size(), preview_.across_->value(), preview_.down_->value(), preview_.geometry_);
}

// With no sheets, a default scale is returned; the paint and drag code use a scale only when both
// factors are positive. The withoutPercent form gives the base scale, to which SheetOffset
// compares the real one.
TPrintScale TPreviewArea::Scale(bool withoutPercent) const {
    const std::vector<TPreviewSheet> sheets = Sheets();
    if (sheets.empty()) {
        return {};
    }
    return PreviewScale(sheets.front().Sheet.size(), preview_.geometry_, preview_.Settings(), withoutPercent);
}

// Each sheet is drawn as a black shadow, offset by 4 pixels, under a white sheet. The page is then
// rendered, clipped to each printable area, with the output deselection held for the whole loop.
// Red dotted frames are drawn last, over the drawing.
void TPreviewArea::paintEvent(QPaintEvent*) {
    if (preview_.printing_) {
        return;
    }
    Canvas canvas(this);
    QPainter& painter = canvas.Painter();
    painter.fillRect(rect(), PanelColour());
    TEditor* page = preview_.CurrentPage();
    const std::vector<TPreviewSheet> sheets = Sheets();
    if (sheets.empty()) {
        return;
    }
    const TPrintSettings settings = preview_.Settings();
    const TPrintScale scale = Scale();
    const TPrintScale base = Scale(true);
    for (const TPreviewSheet& sheet : sheets) {
        painter.fillRect(sheet.Sheet.translated(4, 4), Qt::black);
        painter.fillRect(sheet.Sheet, Qt::white);
    }
    if (page != nullptr && scale.X > 0 && scale.Y > 0) {
        const ScopedOutputDeselection deselected(*page);
        for (const TPreviewSheet& sheet : sheets) {
            // SheetOffset gives the drawing offset for this sheet's column and row, so banner
            // sheets show adjacent parts of the drawing.
            const TPoint offset =
                SheetOffset(sheet.Column, sheet.Row, preview_.geometry_, settings, scale, base);
            canvas.SetDeviceMapping();
            canvas.SetClipRect(ToTRect(sheet.Printable));
            page->RenderForPrint(canvas, TPoint{sheet.Printable.left(), sheet.Printable.top()}, offset.X,
                                 offset.Y, float(scale.X), float(scale.Y), true,
                                 preview_.sheetShown_->isChecked());
            canvas.ClearClip();
        }
    }
    canvas.SetDeviceMapping();
    painter.setPen(QPen(Qt::red, 1, Qt::DotLine));
    painter.setBrush(Qt::NoBrush);
    for (const TPreviewSheet& sheet : sheets) {
        // The rectangle is moved up and left by one pixel, so the dotted frame lies around the
        // printable area.
        painter.drawRect(sheet.Printable.adjusted(-1, -1, 0, 0));
    }
}

// A drag starts only on a left press inside one of the sheets.
void TPreviewArea::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        return;
    }
    for (const TPreviewSheet& sheet : Sheets()) {
        if (sheet.Sheet.contains(event->position().toPoint())) {
            dragging_ = true;
            last_ = event->position().toPoint();
            return;
        }
    }
}

// The pixel distance moved is divided by the scale and subtracted from the offset, so the drawing
// follows the mouse. For example, at scale 0.5, moving 10 pixels right lowers offsetX_ by 20.
// last_ is updated even when the scale is zero, so the next move does not jump.
void TPreviewArea::mouseMoveEvent(QMouseEvent* event) {
    if (!dragging_) {
        return;
    }
    const TPrintScale scale = Scale();
    const QPoint now = event->position().toPoint();
    if (scale.X > 0 && scale.Y > 0) {
        preview_.offsetX_ -= float((now.x() - last_.x()) / scale.X);
        preview_.offsetY_ -= float((now.y() - last_.y()) / scale.Y);
        update();
    }
    last_ = now;
}

// Only the left button's release ends the drag.
void TPreviewArea::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        dragging_ = false;
    }
}

} // namespace korvo
