/*
 * Builds the text dialog's controls once and moves values between them and a TElemText.
 * LoadFromObject fills the controls with filling_ set, so the height box's change signal marks
 * nothing. StoreToObject writes every value back and records the font as the default for the
 * text's kind. ApplyChanges writes to each of several texts only the values whose controls the
 * user marked. The internal link target lives in targetName_ rather than in a control, and the
 * target menu is rebuilt from the LinkTargets callback each time it opens. When ChooseLinkFile or
 * Inform is unset, a Qt file dialog or message box is used instead.
 */
#include "dialogs/textdialog.h"

#include "dialogs/colorcombo.h"
#include "dialogs/dialogbuttons.h"
#include "dialogs/extendedtextdialog.h"
#include "dialogs/fontsample.h"
#include "dialogs/storabletextguard.h"
#include "objects/canvas.h"
#include "objects/text.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFileDialog>
#include <QFontComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <cmath>

namespace korvo {

namespace {

constexpr TDialogText kTitle{"Texteigenschaften", "Label properties", "Propriété texte"};
constexpr TDialogText kTextGroup{"Text", "Text", "Texte"};
constexpr TDialogText kHeight{"Hö&he", "H&eight", "&Hauteur"};
constexpr TDialogText kBold{"&Fett", "&Bold", "&Gras"};
constexpr TDialogText kItalic{"&Kursiv", "&Italic", "&Italique"};
// The list index is the text's stored Alignment: LoadFromObject selects entry Alignment and
// StoreToObject passes currentIndex() back, so 0 is left, 1 center and 2 right, and the order must
// not change.
constexpr std::array<TDialogText, 3> kAlignments{{
    {"Linksbündig", "Left justified", "Aligner à gauche"},
    {"Zentriert", "Center", "Centrer"},
    {"Rechtsbündig", "Right justified", "Aligner à droite"},
}};
constexpr TDialogText kExternal{"Externer Link", "External link", "Lien externe"};
constexpr TDialogText kInternal{"Interner Link", "Internal link", "Lien interne"};
constexpr TDialogText kFile{"&Datei...", "F&ile...", "&Fichier..."};
constexpr TDialogText kIsTarget{"Als &Ziel verfügbar", "Available as &target", "Actif comme &cible"};
constexpr TDialogText kSelectTarget{"Ziel a&uswählen..", "&Select target..", "&Sélectionner cible.."};
constexpr TDialogText kMore{"&Mehr", "&More", "&Plus"};
constexpr TDialogText kLess{"&Weniger", "&Less", "&Moins"};
constexpr TDialogText kDeleteTarget{"Ziel löschen", "Delete target", "Effacer lien"};
constexpr TDialogText kNoTargets{"Es sind keine möglichen Ziele definiert.",
                                 "There are no possible targets defined.",
                                 "Il n´y a aucun lien possible de défini."};
// Shown beside the height box, so heights are in tenths of a millimetre: the default 40 is 4 mm
// and the maximum 5000 is 50 cm.
constexpr TDialogText kUnit{"[1/10 mm]", "[1/10 mm]", "[1/10 mm]"};

// Longest text of the field.
constexpr int kTextFieldLength = 254;
// LoadFromObject clamps a text's rounded height into this range, so a stored 0.3 rounds to 0 and
// loads as 1.
constexpr int kMinHeight = 1;
constexpr int kMaxHeight = 5000;
constexpr int kDefaultHeight = 40;
// Smallest height a default font keeps.
constexpr std::int32_t kMinDefaultHeight = 8;
// Navy: the colour of the target name.
constexpr TColor kTargetNameColor = 0x800000;

// The spin box holds whole numbers only. nearbyint uses the current rounding mode, by default to
// nearest with ties to even, so 40.5 gives 40 and 41.5 gives 42.
std::int32_t RoundedHeight(const TElemText& text) {
    return static_cast<std::int32_t>(std::nearbyint(text.TextHeight()));
}

// The default keeps the font's name, style and colour, but raises the height to at least 8: a 5
// becomes 8, a 40 stays 40.
TFontDefault DefaultOf(const TTextFont& font, std::int32_t height) {
    return {font.Name, std::max(height, kMinDefaultHeight), font.Bold, font.Italic, font.Color};
}

} // namespace

TextDialog::TextDialog(QWidget* parent) : TPropertyDialog(parent) {
    setObjectName(QStringLiteral("TextDialog"));
    setWindowTitle(DialogText(kTitle));

    // Text: wording, height and alignment, font, style and colour.
    auto* textGroup = new QGroupBox(DialogText(kTextGroup), this);
    text_ = new TSelectionKeepingEdit(textGroup);
    text_->setObjectName(QStringLiteral("TextField"));
    // LoadFromObject and RunExtendedText also cut incoming wording to this length, so the field
    // never holds more.
    text_->setMaxLength(kTextFieldLength);
    GuardStorableText(*text_);
    extended_ = new QPushButton(QStringLiteral("..."), textGroup);
    extended_->setObjectName(QStringLiteral("ExtendedTextButton"));
    extended_->setAutoDefault(false);
    // Only as wide as four dots plus a fixed margin, so the text field takes the rest of the row.
    extended_->setMaximumWidth(extended_->fontMetrics().horizontalAdvance(QStringLiteral("....")) + 16);
    // Stays disabled until FollowTextField finds both an enabled text field and an extended text
    // dialog.
    extended_->setEnabled(false);
    auto* heightLabel = new QLabel(DialogText(kHeight), textGroup);
    height_ = new QSpinBox(textGroup);
    height_->setObjectName(QStringLiteral("HeightField"));
    height_->setRange(kMinHeight, kMaxHeight);
    height_->setValue(kDefaultHeight);
    heightLabel->setBuddy(height_);
    alignment_ = new QComboBox(textGroup);
    alignment_->setObjectName(QStringLiteral("AlignmentList"));
    for (const TDialogText& a : kAlignments) {
        alignment_->addItem(DialogText(a));
    }
    font_ = new QFontComboBox(textGroup);
    font_->setObjectName(QStringLiteral("FontList"));
    // Only scalable fonts are listed. NoInsert keeps typed names out of the list, while FontName
    // still reads what was typed.
    font_->setFontFilters(QFontComboBox::ScalableFonts);
    font_->setInsertPolicy(QComboBox::NoInsert);
    bold_ = new QCheckBox(DialogText(kBold), textGroup);
    bold_->setObjectName(QStringLiteral("BoldBox"));
    italic_ = new QCheckBox(DialogText(kItalic), textGroup);
    italic_->setObjectName(QStringLiteral("ItalicBox"));
    color_ = new TColorCombo(textGroup);
    color_->setObjectName(QStringLiteral("ColorList"));
    // ShowFontSample redraws this sample in the chosen font, style and colour on every
    // UpdatePreview.
    preview_ = new QLabel(QStringLiteral("Abc"), textGroup);
    preview_->setObjectName(QStringLiteral("PreviewPanel"));
    preview_->setFrameShape(QFrame::Panel);
    preview_->setFrameShadow(QFrame::Sunken);
    preview_->setAlignment(Qt::AlignCenter);
    preview_->setMinimumSize(80, 40);
    preview_->setAutoFillBackground(true);

    // Row 0 holds the text and "..." across all four columns, and row 1 the height, its unit and
    // the alignment. The preview spans rows 2 and 3 in column 3, which takes the spare width.
    auto* textGrid = new QGridLayout(textGroup);
    auto* textRow = new QHBoxLayout;
    textRow->addWidget(text_, 1);
    textRow->addWidget(extended_);
    textGrid->addLayout(textRow, 0, 0, 1, 4);
    textGrid->addWidget(heightLabel, 1, 0);
    textGrid->addWidget(height_, 1, 1);
    textGrid->addWidget(new QLabel(DialogText(kUnit), textGroup), 1, 2);
    textGrid->addWidget(alignment_, 1, 3);
    textGrid->addWidget(font_, 2, 0, 1, 3);
    textGrid->addWidget(preview_, 2, 3, 2, 1);
    auto* styleRow = new QHBoxLayout;
    styleRow->addWidget(bold_);
    styleRow->addWidget(italic_);
    styleRow->addWidget(color_, 1);
    textGrid->addLayout(styleRow, 3, 0, 1, 3);
    textGrid->setColumnStretch(3, 1);

    // External link: a web address or file.
    externalGroup_ = new QGroupBox(DialogText(kExternal), this);
    link_ = new QLineEdit(externalGroup_);
    link_->setObjectName(QStringLiteral("LinkField"));
    // StoreToObject and ApplyChanges cut the link to the same length again when writing it.
    link_->setMaxLength(kMaxTextLength);
    QFont underlined = link_->font();
    underlined.setUnderline(true);
    link_->setFont(underlined);
    GuardStorableText(*link_);
    file_ = new QPushButton(DialogText(kFile), externalGroup_);
    file_->setAutoDefault(false);
    auto* externalRow = new QHBoxLayout(externalGroup_);
    externalRow->addWidget(link_, 1);
    externalRow->addWidget(file_);

    // Internal link: the target this text jumps to, and whether it is a target itself.
    internalGroup_ = new QGroupBox(DialogText(kInternal), this);
    // Shows targetName_, which SetTargetName keeps in step; the label is also the mark key for a
    // changed target.
    target_ = new QLabel(internalGroup_);
    target_->setObjectName(QStringLiteral("LinkTargetName"));
    target_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QPalette navy = target_->palette();
    navy.setColor(QPalette::WindowText, ToQColor(kTargetNameColor));
    target_->setPalette(navy);
    target_->setMinimumWidth(120);
    isTarget_ = new QCheckBox(DialogText(kIsTarget), internalGroup_);
    isTarget_->setObjectName(QStringLiteral("LinkTargetBox"));
    selectTarget_ = new QPushButton(DialogText(kSelectTarget), internalGroup_);
    selectTarget_->setObjectName(QStringLiteral("SelectTargetLink"));
    selectTarget_->setFlat(true);
    selectTarget_->setAutoDefault(false);
    selectTarget_->setCursor(Qt::PointingHandCursor);
    QPalette blue = selectTarget_->palette();
    blue.setColor(QPalette::ButtonText, Qt::blue);
    selectTarget_->setPalette(blue);
    // Lets eventFilter underline the flat button while the mouse is over it.
    selectTarget_->installEventFilter(this);
    // Emptied and refilled by BuildTargetMenu before each popup.
    targetMenu_ = new QMenu(this);
    auto* internalGrid = new QGridLayout(internalGroup_);
    internalGrid->addWidget(isTarget_, 0, 0);
    internalGrid->addWidget(target_, 0, 1);
    internalGrid->addWidget(selectTarget_, 1, 1, Qt::AlignRight);
    internalGrid->setColumnStretch(1, 1);

    // More/Less, OK, Cancel, Help.
    more_ = new QPushButton(this);
    more_->setObjectName(QStringLiteral("MoreButton"));
    more_->setAutoDefault(false);
    const TDialogButtons buttons = AddOkCancelButtons(*this);
    ok_ = buttons.Ok;
    help_ = AddHelpButton(buttons, *this, kTextHelpTopic);
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addWidget(more_);
    buttonRow->addWidget(buttons.Box, 1);

    auto* layout = new QVBoxLayout(this);
    // The dialog takes its layout's size, so hiding the link groups with "Less" shrinks it and
    // "More" grows it again.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(textGroup);
    layout->addWidget(externalGroup_);
    layout->addWidget(internalGroup_);
    layout->addLayout(buttonRow);
    setMinimumWidth(346);

    // What the user changes is marked; the font, colour and style also refresh the preview.
    connect(text_, &QLineEdit::textEdited, this, [this] { Marks.Mark(text_); });
    // valueChanged also fires for setValue from code, so the filling_ guard keeps LoadFromObject
    // from marking the height. textEdited, activated and clicked fire only for user actions, so
    // they need no guard.
    connect(height_, &QSpinBox::valueChanged, this, [this] {
        if (!filling_) {
            Marks.Mark(height_);
        }
    });
    connect(alignment_, &QComboBox::activated, this, [this] { Marks.Mark(alignment_); });
    connect(font_, &QComboBox::activated, this, [this] {
        Marks.Mark(font_);
        UpdatePreview();
    });
    // A font name typed into the combo box counts as a change just like one picked from the list.
    connect(font_->lineEdit(), &QLineEdit::textEdited, this, [this] {
        Marks.Mark(font_);
        UpdatePreview();
    });
    for (QCheckBox* box : {bold_, italic_}) {
        connect(box, &QCheckBox::clicked, this, [this, box] {
            Marks.Mark(box);
            UpdatePreview();
        });
    }
    connect(color_, &TColorCombo::ColorChosen, this, [this] {
        Marks.Mark(color_);
        UpdatePreview();
    });
    connect(link_, &QLineEdit::textEdited, this, [this] { Marks.Mark(link_); });
    connect(isTarget_, &QCheckBox::clicked, this, [this] { Marks.Mark(isTarget_); });
    connect(file_, &QPushButton::clicked, this, [this] { ChooseFile(); });
    connect(selectTarget_, &QPushButton::clicked, this, [this] { OpenTargetMenu(); });
    connect(extended_, &QPushButton::clicked, this, [this] { RunExtendedText(); });
    connect(more_, &QPushButton::clicked, this, [this] { SetLinksShown(!linksShown_); });

    // Matches the initial linksShown_ and gives the More/Less button its first text and icon.
    SetLinksShown(true);
    UpdatePreview();
}

void TextDialog::SetExtendedTextDialog(ExtendedTextDialog* dialog) {
    extendedDialog_ = dialog;
    // The "..." button's state depends on the dialog set here, so it is re-evaluated at once.
    FollowTextField();
}

void TextDialog::SetLinksShown(bool shown) {
    linksShown_ = shown;
    externalGroup_->setVisible(shown);
    internalGroup_->setVisible(shown);
    more_->setText(DialogText(shown ? kLess : kMore));
    more_->setIcon(style()->standardIcon(shown ? QStyle::SP_ArrowUp : QStyle::SP_ArrowDown));
    // "More" carries its arrow on the right, "Less" on the left.
    more_->setLayoutDirection(shown ? Qt::LeftToRight : Qt::RightToLeft);
}

QString TextDialog::FontName() const {
    const QString typed = font_->currentText().trimmed();
    // Typed text wins after trimming, so "  Arial " gives "Arial". An empty field falls back to
    // the family of the combo box's current font.
    return typed.isEmpty() ? font_->currentFont().family() : typed;
}

void TextDialog::SetTargetName(const QString& name) {
    // Does not mark the target; the menu actions that call this mark target_ themselves.
    targetName_ = name.left(kMaxTextLength);
    target_->setText(targetName_);
}

void TextDialog::LoadFromObject(TElement& object) {
    // A non-text object leaves the controls and edited_ as they were.
    auto* text = dynamic_cast<TElemText*>(&object);
    if (text == nullptr) {
        return;
    }
    // Kept so BuildTargetMenu can ask LinkTargets for the targets of this text.
    edited_ = text;
    filling_ = true;
    text_->setText(MakeStorableText(text->Text, kTextFieldLength).Text);
    color_->SetColor(text->Font.Color);
    font_->setCurrentFont(QFont(text->Font.Name));
    // Setting the edit text after the font keeps a name that is not in the list, such as an
    // uninstalled font, visible and returned by FontName.
    font_->setEditText(text->Font.Name);
    bold_->setChecked(text->Font.Bold);
    italic_->setChecked(text->Font.Italic);
    height_->setValue(std::clamp(RoundedHeight(*text), kMinHeight, kMaxHeight));
    // An out-of-range stored alignment is shown as the nearest entry: 7 shows "Right justified",
    // -1 "Left justified".
    alignment_->setCurrentIndex(std::clamp(text->Alignment, 0, 2));
    SetTargetName(text->LinkTarget);
    isTarget_->setChecked(text->IsLinkTarget);
    link_->setText(MakeStorableText(text->ExternalLink).Text);
    filling_ = false;

    // A placeholder keeps its wording and has no links.
    text_->setEnabled(!text->Placeholder);
    if (text->Placeholder && linksShown_) {
        SetLinksShown(false);
    }
    more_->setEnabled(!text->Placeholder);
    // Must follow the setEnabled above, since it copies the text field's enabled state to the link
    // controls.
    FollowTextField();
    UpdatePreview();
}

void TextDialog::StoreToObject(TElement& object) {
    auto* text = dynamic_cast<TElemText*>(&object);
    if (text == nullptr) {
        return;
    }
    // Starting from the text's own font keeps any font fields this dialog has no control for.
    TTextFont font = text->Font;
    font.Color = color_->Color();
    font.Name = FontName().left(kMaxTextLength);
    font.Bold = bold_->isChecked();
    font.Italic = italic_->isChecked();
    text->ApplyFormat(text_->text(), font, alignment_->currentIndex(), height_->value());
    text->LinkTarget = targetName_.left(kMaxTextLength);
    text->IsLinkTarget = isTarget_->isChecked();
    text->ExternalLink = link_->text().left(kMaxTextLength);
    text->LayoutDirty = true;

    // The next object of the kind starts with this font.
    const TFontDefault chosen = DefaultOf(font, height_->value());
    ProcessState& state = State();
    if (!text->Placeholder) {
        state.TextDefaults = chosen;
    } else if (text->TypeCode == tcContact) {
        state.ContactDefaults = chosen;
    } else if (text->Text == DialogText(kValuePlaceholderText)) {
        state.ValueDefaults = chosen;
    } else {
        state.DesignatorDefaults = chosen;
    }
}

// For several texts only marked controls are applied, each unmarked value coming from that text
// itself. If only Bold was marked, each text keeps its own name, colour, height and wording. An
// unmarked height is passed as the text's rounded height, so 37.6 is applied as 38.
void TextDialog::ApplyChanges(const std::vector<TElement*>& objects) {
    for (TElement* object : objects) {
        auto* text = dynamic_cast<TElemText*>(object);
        if (text == nullptr) {
            continue;
        }
        TTextFont font = text->Font;
        if (Marks.IsMarked(color_)) {
            font.Color = color_->Color();
        }
        if (Marks.IsMarked(font_)) {
            font.Name = FontName().left(kMaxTextLength);
        }
        if (Marks.IsMarked(bold_)) {
            font.Bold = bold_->isChecked();
        }
        if (Marks.IsMarked(italic_)) {
            font.Italic = italic_->isChecked();
        }
        const std::int32_t alignment =
            Marks.IsMarked(alignment_) ? alignment_->currentIndex() : text->Alignment;
        const double height = Marks.IsMarked(height_) ? height_->value() : RoundedHeight(*text);
        const QString wording = Marks.IsMarked(text_) ? text_->text() : text->Text;
        text->ApplyFormat(wording, font, alignment, height);
        // The target label is marked by the target menu's actions, not by user edits to a control.
        if (Marks.IsMarked(target_)) {
            text->LinkTarget = targetName_.left(kMaxTextLength);
        }
        if (Marks.IsMarked(isTarget_)) {
            text->IsLinkTarget = isTarget_->isChecked();
        }
        if (Marks.IsMarked(link_)) {
            text->ExternalLink = link_->text().left(kMaxTextLength);
        }
        text->LayoutDirty = true;
    }
}

void TextDialog::FollowTextField() {
    const bool on = text_->isEnabled();
    // "..." needs both an enabled text field and an extended text dialog. The external link group
    // does not follow the text field.
    extended_->setEnabled(on && extendedDialog_ != nullptr);
    isTarget_->setEnabled(on);
    selectTarget_->setEnabled(on);
    target_->setEnabled(on);
    internalGroup_->setEnabled(on);
}

void TextDialog::UpdatePreview() {
    ShowFontSample(*preview_, FontName(), bold_->isChecked(), italic_->isChecked(), color_->Color());
}

bool TextDialog::BuildTargetMenu() {
    targetMenu_->clear();
    // "Delete target" is offered only when a target is set, and it is separated from the target
    // list below.
    if (!targetName_.isEmpty()) {
        connect(targetMenu_->addAction(DialogText(kDeleteTarget)), &QAction::triggered, this, [this] {
            SetTargetName({});
            Marks.Mark(target_);
        });
        targetMenu_->addSeparator();
    }
    if (LinkTargets) {
        for (const TLinkTargetGroup& group : LinkTargets(edited_)) {
            // Ampersands are doubled so a caption or item like "R&D" shows literally instead of
            // making a mnemonic.
            QMenu* page = targetMenu_->addMenu(QString(group.Caption).replace(u'&', QStringLiteral("&&")));
            for (const QString& item : group.Items) {
                QAction* action = page->addAction(QString(item).replace(u'&', QStringLiteral("&&")));
                connect(action, &QAction::triggered, this, [this, item] {
                    SetTargetName(LinkTargetName(item));
                    Marks.Mark(target_);
                });
            }
        }
    }
    // False only when no delete entry and no group was added; a group without items still adds an
    // empty submenu.
    return !targetMenu_->isEmpty();
}

void TextDialog::OpenTargetMenu() {
    if (!BuildTargetMenu()) {
        Inform_(DialogText(kNoTargets));
        return;
    }
    // Opens at the button's bottom-left corner, just below it.
    targetMenu_->popup(selectTarget_->mapToGlobal(QPoint(0, selectTarget_->height())));
}

void TextDialog::RunExtendedText() {
    if (extendedDialog_ == nullptr || !text_->isEnabled()) {
        return;
    }
    const int selectionStart = text_->selectionStart();
    // selectionStart is -1 without a selection, and that case is passed as start 0 and length 0.
    extendedDialog_->SetText(text_->text(), text_->cursorPosition(), selectionStart < 0 ? 0 : selectionStart,
                             selectionStart < 0 ? 0 : text_->selectionLength());
    if (extendedDialog_->Run() != QDialog::Accepted) {
        return;
    }
    // The result is cut to the field's length and marked only when it differs, so accepting
    // unchanged text marks nothing.
    const QString result = extendedDialog_->Text().left(kTextFieldLength);
    if (result != text_->text()) {
        text_->setText(result);
        Marks.Mark(text_);
    }
}

void TextDialog::ChooseFile() {
    const QString chosen = ChooseLinkFile ? ChooseLinkFile(link_->text())
                                          : QFileDialog::getOpenFileName(this, {}, link_->text());
    // An empty answer means the choice was cancelled, and the field keeps its link.
    if (chosen.isEmpty()) {
        return;
    }
    link_->setText(MakeStorableText(chosen).Text);
    Marks.Mark(link_);
}

void TextDialog::Inform_(const QString& text) {
    if (Inform) {
        Inform(text);
    } else {
        QMessageBox::information(this, QStringLiteral("Korvo"), text);
    }
}

void TextDialog::showEvent(QShowEvent* event) {
    // Help is shown only when an OnHelp handler is set.
    help_->setVisible(static_cast<bool>(OnHelp));
    FollowTextField();
    TPropertyDialog::showEvent(event);
    // OK gets focus first, so a placeholder with its disabled text field opens with focus on OK
    // and any other text on its text field.
    ok_->setFocus();
    if (text_->isEnabled()) {
        text_->setFocus();
    }
}

bool TextDialog::eventFilter(QObject* watched, QEvent* event) {
    // "Select target.." is underlined while the mouse is over it, like a link.
    if (watched == selectTarget_ && (event->type() == QEvent::Enter || event->type() == QEvent::Leave)) {
        QFont f = selectTarget_->font();
        f.setUnderline(event->type() == QEvent::Enter);
        selectTarget_->setFont(f);
    }
    // Every event, including Enter and Leave, is still passed on to the base class.
    return TPropertyDialog::eventFilter(watched, event);
}

} // namespace korvo
