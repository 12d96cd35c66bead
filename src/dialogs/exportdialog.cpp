/*
 * Builds the export dialog and keeps its controls in step with one another. Choosing a format runs
 * ApplyFormat, which enables the colour group only for BMP, forces colour for GIF and JPG, and
 * enables the resolution controls only for raster formats. Every change of format, scope, black
 * and white or resolution ends in UpdateSizes, which asks ExportSizes for the sizes of the current
 * choice. SetPage supplies the page size and bounds those sizes come from; until it is called they
 * rest on the header's 297 x 210 mm and default-constructed rectangles.
 */
#include "dialogs/exportdialog.h"

#include "dialogs/dialogbuttons.h"
#include "dialogs/dialogtext.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QRadioButton>
#include <QSlider>
#include <QVBoxLayout>

namespace korvo {

namespace {

constexpr TDialogText kTitle{"Exportieren", "Export", "Exporter"};
constexpr TDialogText kFormat{"Format", "Format", "Format"};
constexpr TDialogText kColours{"Farben", "Colors", "Couleurs"};
constexpr TDialogText kBlackWhite{"&S/W", "&B && W", "&N && B"};
constexpr TDialogText kColoured{"&Farbig", "&Colored", "&Couleur"};
constexpr TDialogText kOutput{"Ausgabe", "Output", "Sortie"};
constexpr TDialogText kWholePage{"Ganzes Blatt", "Whole page", "Page entière"};
constexpr TDialogText kAllElements{"Alle Elemente", "All elements", "Tous les éléments"};
constexpr TDialogText kSelectedElements{"Markierte Elemente", "Selected elements", "Éléments sélectionnés"};
constexpr TDialogText kResolution{"Auflösung", "Resolution", "Résolution"};
constexpr TDialogText kOriginal{"Original:", "Original:", "Original :"};

// kFormats and kFormatNames are parallel: formats_[i] is the button for kFormats[i], labelled
// kFormatNames[i], so both tables must keep the same order.
constexpr ExportFormat kFormats[5] = {ExportFormat::Gif, ExportFormat::Jpeg, ExportFormat::Bmp,
                                      ExportFormat::Emf, ExportFormat::Svg};
constexpr const char* kFormatNames[5] = {"GIF", "JPG", "BMP", "EMF", "SVG"};

// A linear search; a format missing from the table yields 0, so SetFormat and FormatButton fall
// back to the GIF button.
int FormatIndex(ExportFormat format) {
    for (int i = 0; i < 5; ++i) {
        if (kFormats[i] == format) {
            return i;
        }
    }
    return 0;
}

} // namespace

ExportDialog::ExportDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("ExportDialog"));
    setWindowTitle(DialogText(kTitle));

    auto* formatGroup = new QGroupBox(DialogText(kFormat), this);
    auto* formatLayout = new QVBoxLayout(formatGroup);
    auto* formatButtons = new QButtonGroup(this);
    for (int i = 0; i < 5; ++i) {
        formats_[i] = new QRadioButton(QString::fromLatin1(kFormatNames[i]), formatGroup);
        formatLayout->addWidget(formats_[i]);
        formatButtons->addButton(formats_[i]);
        // Switching format emits toggled(false) on the old button and toggled(true) on the new
        // one; reacting only to `on` runs ApplyFormat once per switch.
        connect(formats_[i], &QRadioButton::toggled, this, [this](bool on) {
            if (on) {
                ApplyFormat();
            }
        });
    }

    colourGroup_ = new QGroupBox(DialogText(kColours), this);
    blackWhite_ = new QRadioButton(DialogText(kBlackWhite), colourGroup_);
    coloured_ = new QRadioButton(DialogText(kColoured), colourGroup_);
    auto* colourLayout = new QVBoxLayout(colourGroup_);
    colourLayout->addWidget(blackWhite_);
    colourLayout->addWidget(coloured_);
    blackWhite_->setChecked(true);
    // Only blackWhite_ is connected: with two exclusive buttons, its toggled signal fires on every
    // change of either, so the bool can be ignored.
    connect(blackWhite_, &QRadioButton::toggled, this, [this] { UpdateSizes(); });

    auto* scopeGroup = new QGroupBox(DialogText(kOutput), this);
    auto* scopeLayout = new QVBoxLayout(scopeGroup);
    const TDialogText* scopeTexts[3] = {&kWholePage, &kAllElements, &kSelectedElements};
    for (int i = 0; i < 3; ++i) {
        scopes_[i] = new QRadioButton(DialogText(*scopeTexts[i]), scopeGroup);
        scopeLayout->addWidget(scopes_[i]);
        // As with the formats, only the button being turned on refreshes the sizes.
        connect(scopes_[i], &QRadioButton::toggled, this, [this](bool on) {
            if (on) {
                UpdateSizes();
            }
        });
    }

    auto* resolutionGroup = new QGroupBox(DialogText(kResolution), this);
    slider_ = new QSlider(Qt::Horizontal, resolutionGroup);
    slider_->setObjectName(QStringLiteral("DpiSlider"));
    // The range is set before the value because QSlider starts with the range 0 to 99, which would
    // clamp a larger default set first.
    slider_->setRange(kMinExportDpi, kMaxExportDpi);
    // Ticks and page steps fall every 20 dpi, while the arrow keys move by 1.
    slider_->setTickInterval(20);
    slider_->setTickPosition(QSlider::TicksBelow);
    slider_->setSingleStep(1);
    slider_->setPageStep(20);
    slider_->setValue(kDefaultExportDpi);
    dpiLabel_ = new QLabel(resolutionGroup);
    pixelSize_ = new QLabel(resolutionGroup);
    sourceSize_ = new QLabel(resolutionGroup);
    auto* resolutionLayout = new QGridLayout(resolutionGroup);
    resolutionLayout->addWidget(slider_, 0, 0, 1, 2);
    resolutionLayout->addWidget(dpiLabel_, 1, 0);
    resolutionLayout->addWidget(pixelSize_, 1, 1, Qt::AlignRight);
    resolutionLayout->addWidget(new QLabel(DialogText(kOriginal), resolutionGroup), 2, 0);
    resolutionLayout->addWidget(sourceSize_, 2, 1, Qt::AlignRight);
    connect(slider_, &QSlider::valueChanged, this, [this] { UpdateSizes(); });

    const TDialogButtons buttons = AddOkCancelButtons(*this);
    ok_ = buttons.Ok;
    AddHelpButton(buttons, *this, kExportHelpTopic);

    auto* left = new QVBoxLayout;
    left->addWidget(formatGroup);
    left->addWidget(colourGroup_);
    left->addStretch();
    auto* right = new QVBoxLayout;
    right->addWidget(scopeGroup);
    right->addWidget(resolutionGroup);
    right->addStretch();
    auto* body = new QHBoxLayout;
    body->addLayout(left);
    // The right column takes the stretch factor 1, so extra width goes to it and not to the format
    // and colour column.
    body->addLayout(right, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body);
    layout->addWidget(buttons.Box);

    // The defaults, once every control is there: GIF of the whole page at 150 dpi.
    scopes_[0]->setChecked(true);
    formats_[0]->setChecked(true);
    ApplyFormat();
}

// Changing the stored bounds emits no signal, so the ApplyFormat at the end is what refreshes the
// shown sizes. When "Selected elements" was checked and there is no selection, checking "Whole
// page" also triggers an update through its toggled handler.
void ExportDialog::SetPage(int widthMm, int heightMm, const TRectF& allBounds, const TRectF& selectionBounds,
                           bool hasSelection) {
    pageWidthMm_ = widthMm;
    pageHeightMm_ = heightMm;
    allBounds_ = allBounds;
    selectionBounds_ = selectionBounds;
    scopes_[2]->setEnabled(hasSelection);
    if (!hasSelection && scopes_[2]->isChecked()) {
        scopes_[0]->setChecked(true);
    }
    ApplyFormat();
}

// Returns the first checked button's format; GIF comes back only when none is checked.
ExportFormat ExportDialog::Format() const {
    for (int i = 0; i < 5; ++i) {
        if (formats_[i]->isChecked()) {
            return kFormats[i];
        }
    }
    return ExportFormat::Gif;
}

void ExportDialog::SetFormat(ExportFormat format) {
    formats_[FormatIndex(format)]->setChecked(true);
    ApplyFormat();
}

// A checked but disabled "Selected elements" reads as WholePage, matching SetPage's fallback.
ExportScope ExportDialog::Scope() const {
    if (scopes_[1]->isChecked()) {
        return ExportScope::AllElements;
    }
    if (scopes_[2]->isChecked() && scopes_[2]->isEnabled()) {
        return ExportScope::SelectedElements;
    }
    return ExportScope::WholePage;
}

// The enum value indexes scopes_, so ExportScope must count WholePage, AllElements,
// SelectedElements as 0, 1, 2, the order of scopeTexts. Checking a disabled "Selected elements"
// here still checks it, but Scope() then reports WholePage.
void ExportDialog::SetScope(ExportScope scope) {
    scopes_[static_cast<int>(scope)]->setChecked(true);
}

// blackWhite_ can stay checked after a switch to EMF or SVG; the format test makes the answer
// false for every format but BMP.
bool ExportDialog::BlackAndWhite() const {
    return Format() == ExportFormat::Bmp && blackWhite_->isChecked();
}

int ExportDialog::Dpi() const {
    return slider_->value();
}

// QSlider clamps the value to its range; UpdateSizes runs only if the value actually changes.
void ExportDialog::SetDpi(int dpi) {
    slider_->setValue(dpi);
}

QRadioButton* ExportDialog::FormatButton(ExportFormat format) const {
    return formats_[FormatIndex(format)];
}

QRadioButton* ExportDialog::ScopeButton(ExportScope scope) const {
    return scopes_[static_cast<int>(scope)];
}

// Both "Whole page" and "All elements" measure allBounds_; only the first flag tells ExportSizes
// to use the page size instead.
TExportSizes ExportDialog::Sizes() const {
    const ExportScope scope = Scope();
    const TRectF& rect = scope == ExportScope::SelectedElements ? selectionBounds_ : allBounds_;
    return ExportSizes(scope == ExportScope::WholePage, pageWidthMm_, pageHeightMm_, rect, Format(), Dpi());
}

void ExportDialog::ApplyFormat() {
    const ExportFormat format = Format();
    // GIF and JPG are always coloured; BMP chooses; EMF and SVG have no colour or resolution.
    colourGroup_->setEnabled(format == ExportFormat::Bmp);
    if (format == ExportFormat::Gif || format == ExportFormat::Jpeg) {
        coloured_->setChecked(true);
    }
    // The source size label is never disabled, because millimetres apply to vector formats too.
    const bool raster = IsRaster(format);
    slider_->setEnabled(raster);
    dpiLabel_->setEnabled(raster);
    pixelSize_->setEnabled(raster);
    UpdateSizes();
}

// Millimetres follow the default locale with one decimal, for example 297.0 or 297,0, while pixel
// counts use QString::number and so are never localised.
void ExportDialog::UpdateSizes() {
    const TExportSizes s = Sizes();
    const QLocale locale;
    sourceSize_->setText(locale.toString(s.WidthMm, 'f', 1) + QStringLiteral(" mm x ") +
                         locale.toString(s.HeightMm, 'f', 1) + QStringLiteral(" mm"));
    pixelSize_->setText(QString::number(s.PixelsX) + QStringLiteral(" x ") + QString::number(s.PixelsY));
    dpiLabel_->setText(QString::number(Dpi()) + QStringLiteral(" dpi"));
}

} // namespace korvo
