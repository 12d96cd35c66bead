/*
 * Builds the dimension dialog and moves values between its controls and dimension objects.
 * LoadFromObject fills the top row and the embedded DimensionStylePage from one dimension without
 * marking anything. After that, each user edit marks its control in the dialog's Marks, which the
 * style page also writes into. StoreToObject writes every control into one dimension. ApplyChanges
 * writes only the marked controls into each dimension of a selection, merging marked style members
 * and font attributes onto each object's own values. All three transfer methods skip objects that
 * are not dimensions.
 */
#include "dialogs/dimensiondialog.h"

#include "dialogs/dialogbuttons.h"
#include "dialogs/dimensionstylepage.h"
#include "dialogs/storabletextguard.h"
#include "objects/dimension.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace korvo {

namespace {

// Each table holds the German, English and French text; kMore and kLess are swapped on the More
// button by SetDetailsShown.
constexpr TDialogText kTitle{"Bemaßung", "Dimension", "Dimension"};
constexpr TDialogText kDiameter{"Durchmesser", "Diameter", "Diamètre"};
constexpr TDialogText kPrefix{"Präfix", "Prefix", "Préfixe"};
constexpr TDialogText kValue{"Wert", "Value", "Valeur"};
constexpr TDialogText kSuffix{"Suffix", "Suffix", "Suffixe"};
constexpr TDialogText kTolerances{"Toleranzen", "Tolerances", "Tolérances"};
constexpr TDialogText kAuto{"&Automatisch", "&Automatic", "&Automatique"};
constexpr TDialogText kMore{"&Mehr", "&More", "&Plus"};
constexpr TDialogText kLess{"&Weniger", "&Less", "&Moins"};

// Longest tolerance text (a text object's).
constexpr int kMaxToleranceLength = 254;

// A caption below a field of the top row, in blue.
QLabel* Caption(const TDialogText& text, QWidget* buddy, QWidget* parent) {
    auto* label = new QLabel(DialogText(text), parent);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::blue);
    label->setPalette(palette);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->setBuddy(buddy);
    return label;
}

// Creates a named line edit limited to maxLength characters and wide enough for widthInChars zeros
// plus 12 pixels; six zeros 7 pixels wide, for example, give a minimum width of 54.
QLineEdit* Field(const char* name, int maxLength, int widthInChars, QWidget* parent) {
    auto* field = new QLineEdit(parent);
    field->setObjectName(QString::fromLatin1(name));
    field->setMaxLength(maxLength);
    field->setMinimumWidth(field->fontMetrics().horizontalAdvance(QLatin1Char('0')) * widthInChars + 12);
    return field;
}

// The type code is checked before the cast, so an element of any other type yields nullptr and
// every caller returns or skips it.
TElemDimension* AsDimension(TElement& object) {
    return object.TypeCode == tcDimension ? dynamic_cast<TElemDimension*>(&object) : nullptr;
}

} // namespace

// The Automatic box starts unticked, so until LoadFromObject runs, the value field shows the empty
// manual text and can be edited.
DimensionDialog::DimensionDialog(bool detailsShown, QWidget* parent) : TPropertyDialog(parent) {
    setObjectName(QStringLiteral("DimensionDialog"));
    setWindowTitle(DialogText(kTitle));

    diameter_ = new QToolButton(this);
    diameter_->setObjectName(QStringLiteral("DiameterButton"));
    diameter_->setText(QStringLiteral("\u00D8"));
    diameter_->setCheckable(true);
    diameter_->setMinimumWidth(28);
    // Prefix, value and suffix allow kMaxDimensionString characters, the same limit that
    // LoadFromObject and both store methods cut the texts to.
    prefix_ = Field("PrefixField", kMaxDimensionString, 6, this);
    auto_ = new QCheckBox(DialogText(kAuto), this);
    auto_->setObjectName(QStringLiteral("AutoValueBox"));
    value_ = Field("ValueField", kMaxDimensionString, 8, this);
    suffix_ = Field("SuffixField", kMaxDimensionString, 6, this);
    upperTol_ = Field("UpperToleranceField", kMaxToleranceLength, 6, this);
    lowerTol_ = Field("LowerToleranceField", kMaxToleranceLength, 6, this);
    // All five text fields get the storable-text guard, and its complaints appear in the red
    // message label under the style panel.
    for (QLineEdit* field : {prefix_, value_, suffix_, upperTol_, lowerTol_}) {
        GuardStorableText(*field, [this](const QString& message) { ShowMessage(message); });
    }

    // Columns: 0 diameter, 1 prefix, 3 value between the angle brackets in 2 and 4, 5 suffix, 6
    // tolerances. Row 0 holds the Automatic box and the upper tolerance, row 1 the fields and the
    // lower tolerance, and row 2 the captions.
    auto* top = new QGridLayout;
    top->addWidget(auto_, 0, 2, 1, 3, Qt::AlignLeft | Qt::AlignBottom);
    top->addWidget(upperTol_, 0, 6);
    top->addWidget(diameter_, 1, 0);
    top->addWidget(prefix_, 1, 1);
    top->addWidget(new QLabel(QStringLiteral("<"), this), 1, 2);
    top->addWidget(value_, 1, 3);
    top->addWidget(new QLabel(QStringLiteral(">"), this), 1, 4);
    top->addWidget(suffix_, 1, 5);
    top->addWidget(lowerTol_, 1, 6);
    top->addWidget(Caption(kDiameter, diameter_, this), 2, 0);
    top->addWidget(Caption(kPrefix, prefix_, this), 2, 1);
    top->addWidget(Caption(kValue, value_, this), 2, 2, 1, 3);
    top->addWidget(Caption(kSuffix, suffix_, this), 2, 5);
    top->addWidget(Caption(kTolerances, upperTol_, this), 2, 6);
    top->setHorizontalSpacing(6);

    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);

    panel_ = new QWidget(this);
    panel_->setObjectName(QStringLiteral("DimensionStylePanel"));
    // The style page is given the dialog's Marks, so its controls and the top-row fields are
    // marked in one set that ApplyChanges reads. Its assign-to-all button stays hidden here.
    stylePage_ = new DimensionStylePage(&Marks, panel_);
    stylePage_->AssignToAllButton()->hide();
    auto* panelLayout = new QVBoxLayout(panel_);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    panelLayout->addWidget(stylePage_);

    message_ = new QLabel(this);
    message_->setWordWrap(true);
    message_->setStyleSheet(QStringLiteral("color: red"));
    message_->hide();

    more_ = new QPushButton(this);
    more_->setObjectName(QStringLiteral("MoreButton"));
    // The More button is not auto-default, so Enter in a field presses OK rather than toggling the
    // details.
    more_->setAutoDefault(false);
    const TDialogButtons buttons = AddOkCancelButtons(*this);
    ok_ = buttons.Ok;
    cancel_ = buttons.Cancel;
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(more_);
    bottom->addStretch(1);
    bottom->addWidget(buttons.Box);

    auto* layout = new QVBoxLayout(this);
    // With a fixed-size constraint the dialog shrinks and grows as the style panel is hidden or
    // shown.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addLayout(top);
    layout->addWidget(line);
    layout->addWidget(panel_);
    layout->addWidget(message_);
    layout->addLayout(bottom);

    setTabOrder(diameter_, prefix_);
    setTabOrder(prefix_, auto_);
    setTabOrder(auto_, value_);
    setTabOrder(value_, suffix_);
    setTabOrder(suffix_, upperTol_);
    setTabOrder(upperTol_, lowerTol_);
    // The tab order enters the style page's own chain at its arrow-angle control and leaves it
    // after its default button.
    setTabOrder(lowerTol_, stylePage_->ArrowAngleEdit());
    setTabOrder(stylePage_->DefaultButton(), more_);
    setTabOrder(more_, ok_);
    setTabOrder(ok_, cancel_);

    // textEdited fires only when the user types, not on setText, so filling the fields in
    // LoadFromObject marks nothing.
    for (QLineEdit* field : {prefix_, suffix_, upperTol_, lowerTol_}) {
        connect(field, &QLineEdit::textEdited, this, [this, field] { Marks.Mark(field); });
    }
    // Typed value text is kept in manualText_, so ticking and then unticking Automatic brings the
    // typed text back.
    connect(value_, &QLineEdit::textEdited, this, [this](const QString& text) {
        manualText_ = text;
        Marks.Mark(value_);
    });
    connect(diameter_, &QToolButton::clicked, this, [this] { Marks.Mark(diameter_); });
    connect(auto_, &QCheckBox::clicked, this, [this] { AutoClicked(); });
    connect(more_, &QPushButton::clicked, this, [this] { SetDetailsShown(!detailsShown_); });

    // Until a dimension is loaded, the automatic text is the placeholder.
    autoText_ = QString::fromLatin1(kAutoValueText);
    SetDetailsShown(detailsShown);
    ShowValueField();
}

void DimensionDialog::SetDetailsShown(bool shown) {
    detailsShown_ = shown;
    panel_->setVisible(shown);
    more_->setText(DialogText(shown ? kLess : kMore));
    more_->setIcon(style()->standardIcon(shown ? QStyle::SP_ArrowUp : QStyle::SP_ArrowDown));
    // Collapsed the picture stands right of the caption, expanded left of it.
    more_->setLayoutDirection(shown ? Qt::LeftToRight : Qt::RightToLeft);
}

// Neither setText nor setChecked emits textEdited or clicked, and SetStyle fills without marking,
// so nothing is marked after loading.
void DimensionDialog::LoadFromObject(TElement& object) {
    TElemDimension* d = AsDimension(object);
    if (d == nullptr) {
        return;
    }
    auto_->setChecked(d->AutoValue);
    diameter_->setChecked(d->Diameter);
    prefix_->setText(d->ValuePrefix.left(kMaxDimensionString));
    suffix_->setText(d->ValueSuffix.left(kMaxDimensionString));
    upperTol_->setText(d->UpperTolText->Text);
    lowerTol_->setText(d->LowerTolText->Text);
    // The value as the dimension shows it now, measured anew.
    autoText_ =
        d->AutoValue ? d->ValueString().left(kMaxDimensionString) : QString::fromLatin1(kAutoValueText);
    // The manual value is loaded even while the value is automatic, so unticking Automatic shows
    // the dimension's stored manual text.
    manualText_ = d->ManualValue.left(kMaxDimensionString);
    ShowValueField();

    // The text colour, font name, height, bold and italic shown on the page come from the value
    // text's font, not from the stored Style.
    TDimensionStyle style = d->Style;
    const TTextFont& font = d->ValueText->Font;
    style.TextColor = font.Color;
    style.FontName = font.Name;
    style.TextHeight = font.Height;
    style.Bold = font.Bold;
    style.Italic = font.Italic;
    stylePage_->SetStyle(style);
    // Hides any guard message left over from earlier editing.
    message_->hide();
}

// Writes every control into one dimension, marked or not. The style font, the value text and the
// layout are then refreshed in that order.
void DimensionDialog::StoreToObject(TElement& object) {
    TElemDimension* d = AsDimension(object);
    if (d == nullptr) {
        return;
    }
    d->Diameter = diameter_->isChecked();
    d->AutoValue = auto_->isChecked();
    d->ValuePrefix = prefix_->text().left(kMaxDimensionString);
    // The field is enabled only while Automatic is unticked. This keeps the measured text from
    // becoming the manual value, and the old manual value survives.
    if (value_->isEnabled()) {
        d->ManualValue = value_->text().left(kMaxDimensionString);
    }
    d->ValueSuffix = suffix_->text().left(kMaxDimensionString);
    d->UpperTolText->SetText(upperTol_->text());
    d->LowerTolText->SetText(lowerTol_->text());
    d->Style = stylePage_->Style();
    d->ApplyStyleFont();
    d->UpdateValueText();
    d->Layout();
}

// For a selection, each dimension keeps its own values except those whose controls the user
// marked, so differing values across the selection survive unless edited.
void DimensionDialog::ApplyChanges(const std::vector<TElement*>& objects) {
    const TDimensionStyle style = stylePage_->Style();
    using C = TDimensionStyleControl;
    for (TElement* object : objects) {
        TElemDimension* t = AsDimension(*object);
        if (t == nullptr) {
            continue;
        }
        if (Marks.IsMarked(diameter_)) {
            t->Diameter = diameter_->isChecked();
        }
        if (Marks.IsMarked(auto_)) {
            t->AutoValue = auto_->isChecked();
        }
        if (Marks.IsMarked(prefix_)) {
            t->ValuePrefix = prefix_->text().left(kMaxDimensionString);
        }
        // AutoClicked marks the value field too. While Automatic is ticked, though, the field is
        // disabled and the manual value is left alone.
        if (Marks.IsMarked(value_) && value_->isEnabled()) {
            t->ManualValue = value_->text().left(kMaxDimensionString);
        }
        if (Marks.IsMarked(suffix_)) {
            t->ValueSuffix = suffix_->text().left(kMaxDimensionString);
        }
        if (Marks.IsMarked(upperTol_)) {
            t->UpperTolText->SetText(upperTol_->text());
        }
        if (Marks.IsMarked(lowerTol_)) {
            t->LowerTolText->SetText(lowerTol_->text());
        }
        // Marked style members replace the object's own; unmarked ones stay.
        t->Style = stylePage_->MarkedOnto(t->Style);

        // The font starts from this object's value text, and only the marked font attributes are
        // replaced with the page's.
        TTextFont font = t->ValueText->Font;
        if (stylePage_->IsMarked(C::FontName)) {
            font.Name = style.FontName;
        }
        if (stylePage_->IsMarked(C::TextHeight)) {
            font.Height = style.TextHeight;
        }
        if (stylePage_->IsMarked(C::TextColor)) {
            font.Color = style.TextColor;
        }
        if (stylePage_->IsMarked(C::Bold)) {
            font.Bold = style.Bold;
        }
        if (stylePage_->IsMarked(C::Italic)) {
            font.Italic = style.Italic;
        }
        t->ValueText->Font = font;
        // The tolerance texts take the value font at half height, rounded half to even: 32 gives
        // 16, 25 gives 12.5 and so 12, and 27 gives 13.5 and so 14. They take it even when no font
        // attribute was marked.
        font.Height = RoundHalfEven(font.Height / 2.0);
        t->UpperTolText->Font = font;
        t->LowerTolText->Font = font;
        // All three texts are flagged for a fresh layout before the value text is rebuilt and the
        // dimension laid out again.
        for (TElemText* text : {t->ValueText.get(), t->UpperTolText.get(), t->LowerTolText.get()}) {
            text->LayoutDirty = true;
        }
        t->UpdateValueText();
        t->Layout();
    }
}

void DimensionDialog::ShowValueField() {
    const bool automatic = auto_->isChecked();
    value_->setText(automatic ? autoText_ : manualText_);
    value_->setEnabled(!automatic);
}

// Ticking or unticking Automatic swaps the field's text, so the value field is marked as well;
// ApplyChanges still writes the manual value only if the field ends up enabled.
void DimensionDialog::AutoClicked() {
    Marks.Mark(auto_);
    ShowValueField();
    Marks.Mark(value_);
}

// The label stays visible until the next LoadFromObject hides it.
void DimensionDialog::ShowMessage(const QString& message) {
    message_->setText(message);
    message_->show();
}

// Focus goes to the value field when it can be edited, otherwise to the prefix field.
void DimensionDialog::showEvent(QShowEvent* event) {
    TPropertyDialog::showEvent(event);
    (value_->isEnabled() ? value_ : prefix_)->setFocus();
}

} // namespace korvo
