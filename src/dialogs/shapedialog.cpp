/*
 * Implements the pen and brush dialog: the constructor builds the outline group, the fill group,
 * the preview and the buttons, then wires each control to the change marks and to redrawing.
 * LoadFromObject fills the controls from one element. StoreToObject writes every value back
 * through WriteValues, which also paints the preview's rectangle. ApplyChanges writes only the
 * controls that Marks reports as marked, so unmarked properties keep each object's own value. The
 * custom colour file is loaded in the constructor and saved in done. filling_ keeps the dialog's
 * own setValue calls from marking the width field.
 */
#include "dialogs/shapedialog.h"

#include "dialogs/colorpanel.h"
#include "dialogs/dialogbuttons.h"
#include "dialogs/stylepreview.h"
#include "objects/canvas.h"
#include "objects/penbrush.h"
#include "objects/shapes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <array>

namespace korvo {

namespace {

// Each text is given in three languages, and DialogText picks the one shown.
constexpr TDialogText kTitle{"Stift und Pinsel", "Pen and brush", "Stylo et pinceau"};
constexpr TDialogText kOutlineGroup{"Stift (Umriss)", "Pen (Outline)", "Stylo (Contour)"};
constexpr TDialogText kFillGroup{"Pinsel (Füllung)", "Brush (Fill)", "Pinceau (Remplir)"};
constexpr TDialogText kStyle{"Stil:", "Style:", "Stylo:"};
constexpr TDialogText kWidth{"Breite:", "Width:", "Epaisseur:"};
constexpr TDialogText kColor{"Farbe:", "Color:", "Couleur:"};
constexpr TDialogText kTwoColour{"2-farbig", "2-Colored", "2-Couleurs"};
constexpr TDialogText kNoLine{"Kein Umriss", "No outline", "Aucun contour"};
constexpr TDialogText kNoFill{"Keine Füllung", "No fill", "Aucun remplissage"};
constexpr TDialogText kPreview{"Vorschau", "Preview", "Pré-visu."};
constexpr TDialogText kDefault{"&Standard", "&Default", "&Défaut"};
constexpr TDialogText kUnit{"[1/10 mm]", "[1/10 mm]", "[1/10 mm]"};

// Entry i of the fill style list stands for this fill style.
constexpr std::array<std::uint8_t, kFillStyleEntries> kEntryFillStyles{0, 5, 4, 7, 2, 3, 6};

// Icon size of both style lists, and the size each sample image is drawn at.
constexpr QSize kEntrySize(84, 18);
// Both the label's fixed size and the preview image size; the rectangle is inset one pixel, so it
// spans 1..55.
constexpr QSize kPreviewSize(56, 56);
// Working colours until the dialog is filled.
constexpr TColor kUnfilledColor = 0xFF0000;
// The preview's rectangle is drawn this wide, whatever the width field says.
constexpr std::int32_t kPreviewLineWidth = 2;
// Ink of the fill style samples while the fill style list is disabled.
constexpr TColor kSilver = 0xC0C0C0;

} // namespace

// Bounds check, then a table lookup: entry 1 gives style 5, while entry 7 or the -1 of an empty
// selection gives none.
std::optional<std::uint8_t> FillStyleOfEntry(int entry) {
    if (entry < 0 || entry >= kFillStyleEntries) {
        return std::nullopt;
    }
    return kEntryFillStyles[static_cast<std::size_t>(entry)];
}

// Linear search of the same table, so the entry is the position of the style: style 7 gives entry
// 3, and style 1 is absent and gives none.
std::optional<int> EntryOfFillStyle(std::uint8_t fillStyle) {
    const auto* found = std::find(kEntryFillStyles.begin(), kEntryFillStyles.end(), fillStyle);
    if (found == kEntryFillStyles.end()) {
        return std::nullopt;
    }
    return static_cast<int>(found - kEntryFillStyles.begin());
}

ShapeDialog::ShapeDialog(TCustomColorFile colors, QWidget* parent)
    : TPropertyDialog(parent), colors_(std::move(colors)) {
    setObjectName(QStringLiteral("ShapeDialog"));
    setWindowTitle(DialogText(kTitle));
    setWindowFlag(Qt::WindowContextHelpButtonHint, true);
    colors_.Load();

    // Outline.
    auto* outline = new QGroupBox(DialogText(kOutlineGroup), this);
    outlineStyle_ = new QComboBox(outline);
    outlineStyle_->setObjectName(QStringLiteral("OutlineStyleList"));
    outlineStyle_->setIconSize(kEntrySize);
    // One empty item per line style 0..kLastLineStyle; entries carry only the icons drawn by
    // RedrawOutlineStyles.
    for (int style = 0; style <= kLastLineStyle; ++style) {
        outlineStyle_->addItem(QString());
    }
    width_ = new QSpinBox(outline);
    width_->setObjectName(QStringLiteral("WidthField"));
    width_->setRange(0, kMaxStyleLineWidth);
    width_->setValue(2);
    lineColor_ = new TColorPanel(outline);
    lineColor_->setObjectName(QStringLiteral("LineColorPanel"));
    lineColor_->SetColor(kUnfilledColor);
    secondColor_ = new TColorPanel(outline);
    secondColor_->setObjectName(QStringLiteral("SecondColorPanel"));
    secondColor_->SetColor(clRed);
    twoColour_ = new QCheckBox(DialogText(kTwoColour), outline);
    twoColour_->setObjectName(QStringLiteral("TwoColourBox"));
    noLine_ = new QCheckBox(DialogText(kNoLine), outline);
    noLine_->setObjectName(QStringLiteral("NoOutlineBox"));

    auto* styleLabel = new QLabel(DialogText(kStyle), outline);
    styleLabel->setBuddy(outlineStyle_);
    auto* widthLabel = new QLabel(DialogText(kWidth), outline);
    widthLabel->setBuddy(width_);
    auto* unitLabel = new QLabel(DialogText(kUnit), outline);
    auto* colorLabel = new QLabel(DialogText(kColor), outline);
    colorLabel->setBuddy(lineColor_);
    // Kept so UpdateEnabling can grey these labels together with the outline controls.
    outlineLabels_ = {styleLabel, widthLabel, unitLabel, colorLabel};

    auto* outlineGrid = new QGridLayout(outline);
    outlineGrid->addWidget(styleLabel, 0, 0);
    outlineGrid->addWidget(outlineStyle_, 0, 1, 1, 3);
    outlineGrid->addWidget(widthLabel, 1, 0);
    outlineGrid->addWidget(width_, 1, 1);
    outlineGrid->addWidget(unitLabel, 1, 2, 1, 2);
    outlineGrid->addWidget(colorLabel, 2, 0);
    outlineGrid->addWidget(lineColor_, 2, 1);
    outlineGrid->addWidget(secondColor_, 2, 2);
    outlineGrid->addWidget(twoColour_, 2, 3);
    outlineGrid->addWidget(noLine_, 3, 0, 1, 4);
    outlineGrid->setColumnStretch(3, 1);

    // Fill.
    auto* fill = new QGroupBox(DialogText(kFillGroup), this);
    fillColor_ = new TColorPanel(fill);
    fillColor_->setObjectName(QStringLiteral("FillColorPanel"));
    fillColor_->SetColor(kUnfilledColor);
    fillStyle_ = new QComboBox(fill);
    fillStyle_->setObjectName(QStringLiteral("FillStyleList"));
    fillStyle_->setIconSize(kEntrySize);
    for (int entry = 0; entry < kFillStyleEntries; ++entry) {
        fillStyle_->addItem(QString());
    }
    // No entry selected: FillStyleOfEntry(-1) is none, so WriteValues leaves the element's fill
    // style untouched until an entry is chosen or loaded.
    fillStyle_->setCurrentIndex(-1);
    noFill_ = new QCheckBox(DialogText(kNoFill), fill);
    noFill_->setObjectName(QStringLiteral("NoFillBox"));
    auto* fillColorLabel = new QLabel(DialogText(kColor), fill);
    fillColorLabel->setBuddy(fillColor_);
    auto* fillStyleLabel = new QLabel(DialogText(kStyle), fill);
    fillStyleLabel->setBuddy(fillStyle_);
    fillLabels_ = {fillColorLabel, fillStyleLabel};

    auto* fillGrid = new QGridLayout(fill);
    fillGrid->addWidget(fillColorLabel, 0, 0);
    fillGrid->addWidget(fillColor_, 0, 1);
    fillGrid->addWidget(fillStyleLabel, 1, 0);
    fillGrid->addWidget(fillStyle_, 1, 1, 1, 2);
    fillGrid->addWidget(noFill_, 2, 0, 1, 3);
    fillGrid->setColumnStretch(2, 1);

    // Preview.
    auto* previewBox = new QGroupBox(DialogText(kPreview), this);
    preview_ = new QLabel(previewBox);
    preview_->setObjectName(QStringLiteral("PreviewBox"));
    preview_->setFixedSize(kPreviewSize);
    auto* previewLayout = new QVBoxLayout(previewBox);
    previewLayout->addWidget(preview_, 0, Qt::AlignCenter);

    const TDialogButtons buttons = AddOkCancelButtons(*this);
    ok_ = buttons.Ok;
    cancel_ = buttons.Cancel;
    // With auto-default off, giving the Default button focus does not make it the button that
    // Enter presses.
    default_ = buttons.Box->addButton(DialogText(kDefault), QDialogButtonBox::ResetRole);
    default_->setAutoDefault(false);
    help_ = AddHelpButton(buttons, *this, kShapeDialogHelpTopic);
    connect(default_, &QPushButton::clicked, this, [this] { SetDefaults(); });

    auto* lower = new QHBoxLayout;
    lower->addWidget(fill, 1);
    lower->addWidget(previewBox);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(outline);
    layout->addLayout(lower);
    layout->addStretch();
    layout->addWidget(buttons.Box);
    resize(323, 306);

    // activated is emitted only on a user choice, not on setCurrentIndex, so loading never marks
    // this list.
    connect(outlineStyle_, &QComboBox::activated, this, [this] {
        Mark(outlineStyle_);
        RedrawPreview();
    });
    // valueChanged also fires on setValue, so filling_ keeps LoadFromObject and SetDefaults from
    // marking the width.
    connect(width_, &QSpinBox::valueChanged, this, [this] {
        if (!filling_) {
            Mark(width_);
            RedrawPreview();
        }
    });
    // The colour panels are marked with the second argument false, unlike the other controls; the
    // outline samples are redrawn because they are drawn in this colour.
    connect(lineColor_, &TColorPanel::ColorChosen, this, [this] {
        Mark(lineColor_, false);
        RedrawOutlineStyles();
        RedrawPreview();
    });
    connect(secondColor_, &TColorPanel::ColorChosen, this, [this] {
        Mark(secondColor_, false);
        RedrawOutlineStyles();
        RedrawPreview();
    });
    connect(fillColor_, &TColorPanel::ColorChosen, this, [this] {
        Mark(fillColor_, false);
        RedrawPreview();
    });
    // The two-colour look changes every outline sample, so the samples are redrawn as well as the
    // preview.
    connect(twoColour_, &QCheckBox::clicked, this, [this] {
        Mark(twoColour_);
        RedrawOutlineStyles();
        RedrawPreview();
    });
    connect(noLine_, &QCheckBox::clicked, this, [this] {
        UpdateEnabling();
        Mark(noLine_);
        RedrawPreview();
    });
    connect(noFill_, &QCheckBox::clicked, this, [this] {
        UpdateEnabling();
        Mark(noFill_);
        RedrawPreview();
    });
    connect(fillStyle_, &QComboBox::activated, this, [this] {
        Mark(fillStyle_);
        RedrawPreview();
    });
    // The outline samples' background shows the mark colour, so a change of this list's mark needs
    // a redraw.
    Marks.OnMarkChanged = [this](QWidget* control) {
        if (control == outlineStyle_) {
            RedrawOutlineStyles();
        }
    };

    // Tab order follows the grids: outline group row by row, then the fill group.
    setTabOrder(outlineStyle_, width_);
    setTabOrder(width_, lineColor_);
    setTabOrder(lineColor_, secondColor_);
    setTabOrder(secondColor_, twoColour_);
    setTabOrder(twoColour_, noLine_);
    setTabOrder(noLine_, fillColor_);
    setTabOrder(fillColor_, fillStyle_);
    setTabOrder(fillStyle_, noFill_);

    // The samples and the preview are drawn once before the first showing, with the working
    // colours.
    UpdateEnabling();
    RedrawOutlineStyles();
    RedrawFillStyles();
    RedrawPreview();
}

void ShapeDialog::Mark(QWidget* control, bool visible) {
    Marks.Mark(control, visible);
}

// setChecked does not emit clicked, so callers that set the checkboxes in code must call this
// themselves.
void ShapeDialog::UpdateEnabling() {
    const bool outline = !noLine_->isChecked();
    for (QWidget* w : outlineLabels_) {
        w->setEnabled(outline);
    }
    for (QWidget* w : {static_cast<QWidget*>(width_), static_cast<QWidget*>(lineColor_),
                       static_cast<QWidget*>(secondColor_), static_cast<QWidget*>(twoColour_),
                       static_cast<QWidget*>(outlineStyle_)}) {
        w->setEnabled(outline);
    }
    const bool filled = !noFill_->isChecked();
    for (QWidget* w : fillLabels_) {
        w->setEnabled(filled);
    }
    fillColor_->setEnabled(filled);
    // Fill samples depend on the list's enabled state (black or silver ink), so they are redrawn
    // only when that state actually flips.
    const bool redraw = fillStyle_->isEnabled() != filled;
    fillStyle_->setEnabled(filled);
    if (redraw) {
        RedrawFillStyles();
    }
}

void ShapeDialog::RedrawOutlineStyles() {
    const TColor background = Marks.IsMarked(outlineStyle_) ? kChangeMarkColor : clWhite;
    // Each sample is drawn with the line colour, the two-colour setting and the second colour, on
    // white or on the mark colour.
    for (int style = 0; style < outlineStyle_->count(); ++style) {
        const QImage entry = OutlineStyleSample(kEntrySize, background, style, lineColor_->Color(),
                                                twoColour_->isChecked(), secondColor_->Color());
        outlineStyle_->setItemIcon(style, QIcon(QPixmap::fromImage(entry)));
    }
}

void ShapeDialog::RedrawFillStyles() {
    const TColor ink = fillStyle_->isEnabled() ? clBlack : kSilver;
    for (int entry = 0; entry < fillStyle_->count(); ++entry) {
        // The dereference relies on the list holding exactly kFillStyleEntries items, so each
        // entry maps to a style.
        const QImage sample = FillStyleSample(kEntrySize, *FillStyleOfEntry(entry), ink);
        fillStyle_->setItemIcon(entry, QIcon(QPixmap::fromImage(sample)));
    }
}

// The element's line width is overwritten after WriteValues, so a width field of 40 still draws a
// 2-wide border.
QImage ShapeDialog::PreviewImage() const {
    QImage image(kPreviewSize, QImage::Format_RGB32);
    image.fill(palette().color(QPalette::Button));
    TElemRect rect;
    rect.SetRect(
        {1, 1, static_cast<float>(kPreviewSize.width() - 1), static_cast<float>(kPreviewSize.height() - 1)});
    WriteValues(rect);
    rect.LineWidth = kPreviewLineWidth;
    DrawAtZoomOne(image, rect);
    return image;
}

void ShapeDialog::RedrawPreview() {
    preview_->setPixmap(QPixmap::fromImage(PreviewImage()));
}

// filling_ is set for the whole load, so the width's valueChanged does not mark it or redraw with
// partial values.
void ShapeDialog::LoadFromObject(TElement& object) {
    filling_ = true;
    // Clamped to the spin box range; a negative width shows as 0.
    width_->setValue(std::clamp(object.LineWidth, 0, kMaxStyleLineWidth));
    lineColor_->SetColor(object.LineColor);
    noLine_->setChecked(object.NoLine);
    fillColor_->SetColor(object.FillColor);
    noFill_->setChecked(object.NoFill);
    // A style without an entry (clear) selects none, so that OK keeps it.
    fillStyle_->setCurrentIndex(EntryOfFillStyle(object.FillStyle).value_or(-1));
    // Only closed shapes carry outline style, two-colour look and second colour; for other
    // elements these controls keep their earlier values.
    if (const auto* shape = dynamic_cast<const TElemClosedShape*>(&object)) {
        // An out-of-range line style shows as the first entry.
        outlineStyle_->setCurrentIndex(shape->ShapeLineStyle >= 0 && shape->ShapeLineStyle <= kLastLineStyle
                                           ? shape->ShapeLineStyle
                                           : 0);
        twoColour_->setChecked(shape->TwoColour);
        secondColor_->SetColor(shape->SecondColor);
    }
    filling_ = false;
    // Enabling and samples are updated explicitly, because setting the controls in code emits none
    // of the user signals wired above.
    UpdateEnabling();
    RedrawOutlineStyles();
    RedrawPreview();
}

// Single edit: every value overwrites the element, whether marked or not.
void ShapeDialog::StoreToObject(TElement& object) {
    WriteValues(object);
}

void ShapeDialog::WriteValues(TElement& object) const {
    object.LineWidth = width_->value();
    object.LineColor = lineColor_->Color();
    object.NoLine = noLine_->isChecked();
    object.FillColor = fillColor_->Color();
    object.NoFill = noFill_->isChecked();
    // With no entry selected the element's own fill style, such as clear (1), is kept.
    if (const auto style = FillStyleOfEntry(fillStyle_->currentIndex())) {
        object.FillStyle = *style;
    }
    if (auto* shape = dynamic_cast<TElemClosedShape*>(&object)) {
        // An unselected list (-1) is stored as style 0.
        shape->ShapeLineStyle = std::max(outlineStyle_->currentIndex(), 0);
        shape->TwoColour = twoColour_->isChecked();
        shape->SecondColor = secondColor_->Color();
    }
}

// Multi-edit: each object receives only the marked values, so unmarked properties stay as they
// differ per object. Non-closed elements skip the three shape-only fields.
void ShapeDialog::ApplyChanges(const std::vector<TElement*>& objects) {
    for (TElement* object : objects) {
        if (Marks.IsMarked(width_)) {
            object->LineWidth = width_->value();
        }
        if (Marks.IsMarked(lineColor_)) {
            object->LineColor = lineColor_->Color();
        }
        if (Marks.IsMarked(noLine_)) {
            object->NoLine = noLine_->isChecked();
        }
        if (Marks.IsMarked(fillColor_)) {
            object->FillColor = fillColor_->Color();
        }
        if (Marks.IsMarked(noFill_)) {
            object->NoFill = noFill_->isChecked();
        }
        if (Marks.IsMarked(fillStyle_)) {
            // A marked list with no entry selected leaves each object's style unchanged.
            if (const auto style = FillStyleOfEntry(fillStyle_->currentIndex())) {
                object->FillStyle = *style;
            }
        }
        auto* shape = dynamic_cast<TElemClosedShape*>(object);
        if (shape == nullptr) {
            continue;
        }
        if (Marks.IsMarked(outlineStyle_)) {
            shape->ShapeLineStyle = std::max(outlineStyle_->currentIndex(), 0);
        }
        if (Marks.IsMarked(twoColour_)) {
            shape->TwoColour = twoColour_->isChecked();
        }
        if (Marks.IsMarked(secondColor_)) {
            shape->SecondColor = secondColor_->Color();
        }
    }
}

// Entry 0 is fill style 0, the solid fill, but "No fill" is checked, so the default shape draws no
// fill.
void ShapeDialog::SetDefaults() {
    filling_ = true;
    outlineStyle_->setCurrentIndex(0);
    width_->setValue(2);
    lineColor_->SetColor(clBlack);
    noLine_->setChecked(false);
    fillColor_->SetColor(clWhite);
    fillStyle_->setCurrentIndex(0);
    noFill_->setChecked(true);
    twoColour_->setChecked(false);
    secondColor_->SetColor(clRed);
    filling_ = false;
    // The setters above mark nothing, so in multi-edit all nine value controls are marked here,
    // the colour panels with false as in their handlers.
    if (MultiEdit()) {
        for (QWidget* control : {static_cast<QWidget*>(outlineStyle_), static_cast<QWidget*>(width_),
                                 static_cast<QWidget*>(twoColour_), static_cast<QWidget*>(noLine_),
                                 static_cast<QWidget*>(noFill_), static_cast<QWidget*>(fillStyle_)}) {
            Mark(control);
        }
        for (QWidget* control : {static_cast<QWidget*>(lineColor_), static_cast<QWidget*>(secondColor_),
                                 static_cast<QWidget*>(fillColor_)}) {
            Mark(control, false);
        }
    }
    UpdateEnabling();
    RedrawOutlineStyles();
    RedrawPreview();
}

void ShapeDialog::showEvent(QShowEvent* event) {
    TPropertyDialog::showEvent(event);
    // The help button is visible only while an OnHelp handler is set.
    help_->setVisible(static_cast<bool>(OnHelp));
    // The width field is disabled while "No outline" is checked; focus then stays where Qt puts
    // it.
    if (width_->isEnabled()) {
        width_->setFocus();
        width_->selectAll();
    }
}

void ShapeDialog::done(int result) {
    // Custom colours are saved on every close, OK or Cancel, before the base class ends the
    // dialog.
    colors_.Save();
    TPropertyDialog::done(result);
}

} // namespace korvo
