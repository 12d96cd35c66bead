/*
 * Builds the dimension style controls and a live preview drawn from them. The controls cover
 * arrowhead angle and length, decimal digits, decimal separator, three colours, font name, height,
 * bold and italic. SetStyle shows a style without marking anything. A user change to any control
 * repaints the preview and marks that control in the change marks given to the constructor, or in
 * the page's own when none is given. Style reads the controls back, and MarkedOnto copies only the
 * marked members onto another style. The default button shows the built-in style and marks just
 * the controls whose values it changed, while the filling_ flag keeps programmatic filling apart
 * from user edits.
 */
#include "dialogs/dimensionstylepage.h"

#include "dialogs/colorcombo.h"
#include "dialogs/dialogtext.h"
#include "objects/canvas.h"
#include "objects/dimension.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <utility>

namespace korvo {

namespace {

// Tables in German, English and French; the labels give angles in degrees and lengths in tenths of
// a millimetre.
constexpr TDialogText kArrowAngle{"Pfeilspitze [°]:", "Arrowhead [°]:", "Pointe de flèche [°]:"};
constexpr TDialogText kArrowLength{
    "Pfeillänge [1/10mm]:", "Arrow length [1/10mm]:", "Longueur flèche [1/10mm]:"};
constexpr TDialogText kDigits{"Nachkommastellen:", "Digits:", "Décimales:"};
constexpr TDialogText kDecimalPoint{"Dezimalpunkt statt Komma", "Decimal point instead of comma",
                                    "Point décimal au lieu de virgule"};
constexpr TDialogText kColors{"Farben", "Colours", "Couleurs"};
constexpr TDialogText kExtLine{"Hilfslinie:", "Extension line:", "Ligne d'attache:"};
constexpr TDialogText kDimLine{"Maßlinie:", "Dimension line:", "Ligne de cote:"};
constexpr TDialogText kTextColor{"Text:", "Text:", "Texte:"};
constexpr TDialogText kFontGroup{"Schrift", "Font", "Fonte"};
constexpr TDialogText kHeight{"Höhe [1/10mm]:", "Height [1/10mm]:", "Hauteur [1/10mm]:"};
constexpr TDialogText kBold{"Fett", "Bold", "Gras"};
constexpr TDialogText kItalic{"Kursiv", "Italic", "Italique"};
constexpr TDialogText kDefault{"Standardwerte", "Set to default", "Valeurs par défaut"};
constexpr TDialogText kAssignToAll{"Allen Bemaßungen zuweisen", "Assign to all dimensions",
                                   "Appliquer à toutes les cotes"};

// A sample dimension in the page's style: extension lines, the dimension line with its arrow heads
// and the value above it.
class DimensionPreview : public QWidget {
public:
    // The callback is asked for the style on every paint, so the preview always draws the
    // controls' current values; it keeps at least 120 by 56 pixels.
    DimensionPreview(std::function<TDimensionStyle()> style, QWidget* parent)
        : QWidget(parent), style_(std::move(style)) {
        setMinimumSize(120, 56);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    }

protected:
    void paintEvent(QPaintEvent* /*event*/) override {
        const TDimensionStyle s = style_();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillRect(rect(), Qt::white);
        p.setPen(palette().color(QPalette::Mid));
        p.drawRect(rect().adjusted(0, 0, -1, -1));

        // The extension lines stand 16 pixels in from each side and run from 6 pixels below the
        // top to 6 above the bottom. The dimension line runs between them, 16 pixels above the
        // bottom.
        const double left = 16;
        const double right = width() - 16.0;
        const double lineY = height() - 16.0;
        p.setPen(QPen(ToQColor(s.ExtLineColor), 1));
        p.drawLine(QPointF(left, 6), QPointF(left, height() - 6.0));
        p.drawLine(QPointF(right, 6), QPointF(right, height() - 6.0));

        const QColor dimColor = ToQColor(s.DimLineColor);
        p.setPen(QPen(dimColor, 1));
        p.drawLine(QPointF(left, lineY), QPointF(right, lineY));
        // Arrow heads at the page's length (tenths of a millimetre, shown at a third) and angle.
        const double length = std::max(3.0, s.ArrowLength / 3.0);
        // half is the head's half-width, so each flank meets the line at ArrowAngle. With the
        // built-in 28 and 15°, length is 28/3 ≈ 9.3 pixels and half is tan 15° × 9.3 ≈ 2.5 pixels.
        // Any length under 9 tenths is drawn as 3 pixels.
        const double half = std::tan(s.ArrowAngle * std::numbers::pi / 180.0) * length;
        p.setBrush(dimColor);
        // dir 1 puts the tip on the left extension line with the head opening to the right; dir -1
        // mirrors it at the right line.
        for (const double dir : {1.0, -1.0}) {
            const double tip = dir > 0 ? left : right;
            QPainterPath head;
            head.moveTo(tip, lineY);
            head.lineTo(tip + dir * length, lineY - half);
            head.lineTo(tip + dir * length, lineY + half);
            head.closeSubpath();
            p.drawPath(head);
        }

        QFont font(s.FontName);
        // The pixel size is half the text height, rounded and held between 6 and 28: the built-in
        // 32 gives 16 pixels, while 80 would be cut to 28.
        font.setPixelSize(std::clamp(static_cast<int>(std::nearbyint(s.TextHeight / 2.0)), 6, 28));
        font.setBold(s.Bold);
        font.setItalic(s.Italic);
        p.setFont(font);
        p.setPen(ToQColor(s.TextColor));
        // The sample 125.4 is shown with the chosen number of digits: one digit gives 125.4, none
        // gives 125 and three give 125.400. A comma replaces the point when the decimal-point box
        // is off.
        const int digits = DimensionDigits(s.Precision);
        QString shown = QString::number(125.4, 'f', digits);
        if (!s.DecimalPoint) {
            shown.replace(QLatin1Char('.'), QLatin1Char(','));
        }
        // The text is centred over the dimension line, its bottom 2 pixels above it.
        const QRectF textRect(left, 0, right - left, lineY - 2);
        p.drawText(textRect, Qt::AlignHCenter | Qt::AlignBottom, shown);
    }

private:
    std::function<TDimensionStyle()> style_;
};

QLabel* Label(const TDialogText& text, QWidget* buddy, QWidget* parent) {
    auto* label = new QLabel(DialogText(text), parent);
    label->setBuddy(buddy);
    return label;
}

} // namespace

// Precision 10 stands for one decimal digit, as DimensionDigits reads it. The constructor and the
// default button both show this style.
TDimensionStyle BuiltInDimensionStyle() {
    TDimensionStyle s;
    s.ArrowAngle = 15;
    s.ArrowLength = 28;
    s.Precision = 10;
    s.DecimalPoint = true;
    s.ExtLineColor = kDimensionGrey;
    s.DimLineColor = kDimensionGrey;
    s.TextColor = kDimensionGrey;
    s.FontName = QStringLiteral("ARIAL");
    s.TextHeight = 32;
    s.Bold = false;
    s.Italic = false;
    return s;
}

// Turns a precision that is a power of ten into a digit count. The precision is clamped first,
// then its decimal logarithm is rounded and held to 0..kMaxDimensionDigits: 100 gives 2 and 1
// gives 0.
int DimensionDigits(std::int64_t precision) {
    const double digits = std::nearbyint(std::log10(static_cast<double>(ClampDimensionPrecision(precision))));
    return std::clamp(static_cast<int>(digits), 0, kMaxDimensionDigits);
}

// Without a marks object the page marks into its own ownMarks_ and works on its own; with one, as
// in the dimension dialog, its marks land in the caller's set.
DimensionStylePage::DimensionStylePage(TChangeMarks* marks, QWidget* parent)
    : QWidget(parent), marks_(marks != nullptr ? marks : &ownMarks_) {
    setObjectName(QStringLiteral("DimensionStylePage"));

    arrowAngle_ = new QSpinBox(this);
    arrowAngle_->setObjectName(QStringLiteral("ArrowAngleField"));
    arrowAngle_->setRange(kMinArrowAngle, kMaxArrowAngle);
    arrowLength_ = new QSpinBox(this);
    arrowLength_->setObjectName(QStringLiteral("ArrowLengthField"));
    arrowLength_->setRange(kMinArrowLength, kMaxArrowLength);
    digits_ = new QComboBox(this);
    digits_->setObjectName(QStringLiteral("DigitsList"));
    // There is one entry per digit count, starting at 0, so the list index equals the number of
    // digits and Style turns it straight into a precision.
    for (int d = 0; d <= kMaxDimensionDigits; ++d) {
        digits_->addItem(QString::number(d));
    }
    decimalPoint_ = new QCheckBox(DialogText(kDecimalPoint), this);
    decimalPoint_->setObjectName(QStringLiteral("DecimalPointBox"));

    auto* colors = new QGroupBox(DialogText(kColors), this);
    extLineColor_ = new TColorCombo(colors);
    extLineColor_->setObjectName(QStringLiteral("ExtensionLineColorList"));
    dimLineColor_ = new TColorCombo(colors);
    dimLineColor_->setObjectName(QStringLiteral("DimensionLineColorList"));
    textColor_ = new TColorCombo(colors);
    textColor_->setObjectName(QStringLiteral("TextColorList"));

    auto* fontGroup = new QGroupBox(DialogText(kFontGroup), this);
    font_ = new QFontComboBox(fontGroup);
    font_->setObjectName(QStringLiteral("FontList"));
    // Only scalable fonts are listed.
    font_->setFontFilters(QFontComboBox::ScalableFonts);
    font_->setMinimumContentsLength(14);
    font_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    height_ = new QSpinBox(fontGroup);
    height_->setObjectName(QStringLiteral("FontHeightField"));
    height_->setRange(kMinDimensionTextHeight, kMaxDimensionTextHeight);
    bold_ = new QCheckBox(DialogText(kBold), fontGroup);
    bold_->setObjectName(QStringLiteral("BoldBox"));
    italic_ = new QCheckBox(DialogText(kItalic), fontGroup);
    italic_->setObjectName(QStringLiteral("ItalicBox"));

    preview_ = new DimensionPreview([this] { return Style(); }, this);
    preview_->setObjectName(QStringLiteral("PreviewBox"));
    default_ = new QPushButton(DialogText(kDefault), this);
    default_->setObjectName(QStringLiteral("SetDefaultButton"));
    // Neither page button is auto-default, so Enter in the surrounding dialog still reaches that
    // dialog's default button.
    default_->setAutoDefault(false);
    assignToAll_ = new QPushButton(DialogText(kAssignToAll), this);
    assignToAll_->setObjectName(QStringLiteral("AssignToAllButton"));
    assignToAll_->setAutoDefault(false);

    // Left: arrows and decimals; right: colours; below: the font, the preview and the buttons.
    auto* arrows = new QGridLayout;
    arrows->addWidget(Label(kArrowAngle, arrowAngle_, this), 0, 0);
    arrows->addWidget(arrowAngle_, 0, 1);
    arrows->addWidget(Label(kArrowLength, arrowLength_, this), 1, 0);
    arrows->addWidget(arrowLength_, 1, 1);
    arrows->addWidget(Label(kDigits, digits_, this), 2, 0);
    arrows->addWidget(digits_, 2, 1);
    arrows->addWidget(decimalPoint_, 3, 0, 1, 2);
    arrows->setRowStretch(4, 1);

    auto* colorGrid = new QGridLayout(colors);
    colorGrid->addWidget(Label(kExtLine, extLineColor_, colors), 0, 0);
    colorGrid->addWidget(extLineColor_, 0, 1);
    colorGrid->addWidget(Label(kDimLine, dimLineColor_, colors), 1, 0);
    colorGrid->addWidget(dimLineColor_, 1, 1);
    colorGrid->addWidget(Label(kTextColor, textColor_, colors), 2, 0);
    colorGrid->addWidget(textColor_, 2, 1);

    auto* fontGrid = new QGridLayout(fontGroup);
    fontGrid->addWidget(font_, 0, 0, 1, 4);
    fontGrid->addWidget(Label(kHeight, height_, fontGroup), 1, 0);
    fontGrid->addWidget(height_, 1, 1);
    fontGrid->addWidget(bold_, 1, 2);
    fontGrid->addWidget(italic_, 1, 3);

    auto* top = new QHBoxLayout;
    top->addLayout(arrows);
    top->addWidget(colors);
    auto* middle = new QHBoxLayout;
    middle->addWidget(fontGroup);
    middle->addWidget(preview_, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(default_);
    buttons->addStretch(1);
    buttons->addWidget(assignToAll_);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(top);
    layout->addLayout(middle);
    layout->addLayout(buttons);

    // Tab order follows the reading order.
    QWidget* order[] = {arrowAngle_,   arrowLength_, digits_,     decimalPoint_, extLineColor_,
                        dimLineColor_, textColor_,   font_,       height_,       bold_,
                        italic_,       default_,     assignToAll_};
    for (std::size_t i = 1; i < std::size(order); ++i) {
        setTabOrder(order[i - 1], order[i]);
    }

    using C = TDimensionStyleControl;
    // Every control's change goes through UserChanged, which repaints the preview and marks the
    // control unless the page is being filled.
    connect(arrowAngle_, &QSpinBox::valueChanged, this, [this] { UserChanged(C::ArrowAngle); });
    connect(arrowLength_, &QSpinBox::valueChanged, this, [this] { UserChanged(C::ArrowLength); });
    connect(digits_, &QComboBox::currentIndexChanged, this, [this] { UserChanged(C::Digits); });
    connect(decimalPoint_, &QCheckBox::toggled, this, [this] { UserChanged(C::DecimalPoint); });
    connect(extLineColor_, &TColorCombo::ColorChosen, this, [this] { UserChanged(C::ExtLineColor); });
    connect(dimLineColor_, &TColorCombo::ColorChosen, this, [this] { UserChanged(C::DimLineColor); });
    connect(textColor_, &TColorCombo::ColorChosen, this, [this] { UserChanged(C::TextColor); });
    // While filling, fontName_ keeps the name ShowStyle stored, which may differ from the family
    // the combo box settles on. Only a font the user picks replaces it, cut to
    // kMaxDimensionFontName characters.
    connect(font_, &QFontComboBox::currentFontChanged, this, [this](const QFont& f) {
        if (!filling_) {
            fontName_ = f.family().left(kMaxDimensionFontName);
        }
        UserChanged(C::FontName);
    });
    connect(height_, &QSpinBox::valueChanged, this, [this] { UserChanged(C::TextHeight); });
    connect(bold_, &QCheckBox::toggled, this, [this] { UserChanged(C::Bold); });
    connect(italic_, &QCheckBox::toggled, this, [this] { UserChanged(C::Italic); });
    // Showing the built-in style this way marks only the controls whose values it changes, so
    // applying to a selection sets just those.
    connect(default_, &QPushButton::clicked, this, [this] { ShowStyle(BuiltInDimensionStyle(), true); });
    // The request is only passed on as a signal; the page itself assigns nothing.
    connect(assignToAll_, &QPushButton::clicked, this, &DimensionStylePage::AssignToAllRequested);

    // The page starts on the built-in style with nothing marked.
    SetStyle(BuiltInDimensionStyle());
}

void DimensionStylePage::SetStyle(const TDimensionStyle& style) {
    ShowStyle(style, false);
}

// filling_ keeps the change signals from marking, out-of-range values are clamped into each
// control's range, and the font name is kept as given. With markChanged, the styles read back
// before and after are compared member by member, and each control whose value differs is marked.
// Going from an angle of 20 to the built-in 15 marks the angle, but an unchanged height of 32
// stays unmarked.
void DimensionStylePage::ShowStyle(const TDimensionStyle& style, bool markChanged) {
    const TDimensionStyle before = Style();
    filling_ = true;
    arrowAngle_->setValue(std::clamp(style.ArrowAngle, kMinArrowAngle, kMaxArrowAngle));
    arrowLength_->setValue(std::clamp(style.ArrowLength, kMinArrowLength, kMaxArrowLength));
    digits_->setCurrentIndex(DimensionDigits(style.Precision));
    decimalPoint_->setChecked(style.DecimalPoint);
    extLineColor_->SetColor(style.ExtLineColor);
    dimLineColor_->SetColor(style.DimLineColor);
    textColor_->SetColor(style.TextColor);
    fontName_ = style.FontName.left(kMaxDimensionFontName);
    font_->setCurrentFont(QFont(fontName_));
    height_->setValue(std::clamp(style.TextHeight, kMinDimensionTextHeight, kMaxDimensionTextHeight));
    bold_->setChecked(style.Bold);
    italic_->setChecked(style.Italic);
    filling_ = false;
    // One repaint once every control holds its new value.
    preview_->update();
    if (!markChanged) {
        return;
    }
    const TDimensionStyle after = Style();
    using C = TDimensionStyleControl;
    const std::pair<C, bool> changes[] = {
        {C::ArrowAngle, before.ArrowAngle != after.ArrowAngle},
        {C::ArrowLength, before.ArrowLength != after.ArrowLength},
        {C::Digits, before.Precision != after.Precision},
        {C::DecimalPoint, before.DecimalPoint != after.DecimalPoint},
        {C::ExtLineColor, before.ExtLineColor != after.ExtLineColor},
        {C::DimLineColor, before.DimLineColor != after.DimLineColor},
        {C::TextColor, before.TextColor != after.TextColor},
        {C::FontName, before.FontName != after.FontName},
        {C::TextHeight, before.TextHeight != after.TextHeight},
        {C::Bold, before.Bold != after.Bold},
        {C::Italic, before.Italic != after.Italic},
    };
    for (const auto& [control, changed] : changes) {
        if (changed) {
            marks_->Mark(Control(control));
        }
    }
}

// The precision is ten to the power of the list index, so index 2 gives 100, and an index of -1
// with no selection counts as 0. The font name comes from fontName_, not from the combo box.
TDimensionStyle DimensionStylePage::Style() const {
    TDimensionStyle s;
    s.ArrowAngle = arrowAngle_->value();
    s.ArrowLength = arrowLength_->value();
    s.Precision =
        static_cast<std::int32_t>(std::nearbyint(std::pow(10.0, std::max(digits_->currentIndex(), 0))));
    s.DecimalPoint = decimalPoint_->isChecked();
    s.ExtLineColor = extLineColor_->Color();
    s.DimLineColor = dimLineColor_->Color();
    s.TextColor = textColor_->Color();
    s.FontName = fontName_;
    s.TextHeight = height_->value();
    s.Bold = bold_->isChecked();
    s.Italic = italic_->isChecked();
    return s;
}

// Starts from base and copies, through a pointer to member, each member whose control is marked.
// The Digits control carries Precision, and unmarked members keep base's values.
TDimensionStyle DimensionStylePage::MarkedOnto(const TDimensionStyle& base) const {
    const TDimensionStyle mine = Style();
    TDimensionStyle s = base;
    using C = TDimensionStyleControl;
    auto take = [&](C control, auto member) {
        if (IsMarked(control)) {
            s.*member = mine.*member;
        }
    };
    take(C::ArrowAngle, &TDimensionStyle::ArrowAngle);
    take(C::ArrowLength, &TDimensionStyle::ArrowLength);
    take(C::Digits, &TDimensionStyle::Precision);
    take(C::DecimalPoint, &TDimensionStyle::DecimalPoint);
    take(C::ExtLineColor, &TDimensionStyle::ExtLineColor);
    take(C::DimLineColor, &TDimensionStyle::DimLineColor);
    take(C::TextColor, &TDimensionStyle::TextColor);
    take(C::FontName, &TDimensionStyle::FontName);
    take(C::TextHeight, &TDimensionStyle::TextHeight);
    take(C::Bold, &TDimensionStyle::Bold);
    take(C::Italic, &TDimensionStyle::Italic);
    return s;
}

// Marks are kept per widget, so the style member is first turned into the control that edits it.
bool DimensionStylePage::IsMarked(TDimensionStyleControl control) const {
    return marks_->IsMarked(Control(control));
}

// Each style member maps to exactly one control; a value outside the enumeration gives nullptr.
QWidget* DimensionStylePage::Control(TDimensionStyleControl control) const {
    using C = TDimensionStyleControl;
    switch (control) {
    case C::ArrowAngle:
        return arrowAngle_;
    case C::ArrowLength:
        return arrowLength_;
    case C::Digits:
        return digits_;
    case C::DecimalPoint:
        return decimalPoint_;
    case C::ExtLineColor:
        return extLineColor_;
    case C::DimLineColor:
        return dimLineColor_;
    case C::TextColor:
        return textColor_;
    case C::FontName:
        return font_;
    case C::TextHeight:
        return height_;
    case C::Bold:
        return bold_;
    case C::Italic:
        return italic_;
    }
    return nullptr;
}

// The preview repaints on every change, filling included, but only user changes mark the control.
void DimensionStylePage::UserChanged(TDimensionStyleControl control) {
    preview_->update();
    if (!filling_) {
        marks_->Mark(Control(control));
    }
}

} // namespace korvo
