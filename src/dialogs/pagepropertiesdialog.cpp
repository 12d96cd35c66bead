/*
 * Builds the page properties dialog: a paper format list, width and height fields in millimetres,
 * portrait or landscape, a page name and an extended description. Choosing a format fills the size
 * fields from that format's paper size, typing a size switches the format to the custom entry, and
 * changing the orientation swaps the two fields. filling_ marks changes made by the code, so these
 * handlers ignore SetProperties and each other. shownPortrait_ holds the orientation the size
 * fields currently show. accept keeps the dialog open while the name or description holds
 * characters that cannot be stored, and lists them in a red line; Properties reads the fields back
 * with the sizes clamped into the page limits.
 */
#include "dialogs/pagepropertiesdialog.h"

#include "dialogs/dialogbuttons.h"
#include "dialogs/dialogtext.h"
#include "document/paperformats.h"
#include "editor/pagestream.h"
#include "objects/text.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

namespace korvo {

namespace {

constexpr TDialogText kTitle{"Blatt einrichten", "Page properties", "Propriétés de la page"};
constexpr TDialogText kPaper{"Papier", "Paper", "Papier"};
constexpr TDialogText kFormat{"Format:", "Format:", "Format:"};
constexpr TDialogText kWidth{"Breite:", "Width:", "Largeur:"};
constexpr TDialogText kHeight{"Höhe:", "Height:", "Hauteur:"};
constexpr TDialogText kPortrait{"&Hochformat", "&Portrait", "&Portrait"};
constexpr TDialogText kLandscape{"&Querformat", "&Landscape", "Pa&ysage"};
constexpr TDialogText kName{"Name", "Name", "Nom"};
constexpr TDialogText kDescription{
    "Erweiterte Beschreibung:", "Extended description:", "Description étendue:"};
constexpr TDialogText kNotStorable{
    "Diese Zeichen können in Korvo-Dateien nicht gespeichert werden: %1",
    "These characters cannot be stored in Korvo files: %1",
    "Ces caractères ne peuvent pas être enregistrés dans les fichiers Korvo : %1"};

// Longest page name (the page record's capacity).
constexpr int kNameLength = static_cast<int>(kPageNameCapacity);

// The size fields take what can be typed on the way to a valid size; Properties() brings the
// value into the page limits.
constexpr int kMaxTypedSize = 2000;

// toInt gives 0 for empty or unparsable text, and the clamp then lifts that to kMinPageSize; too
// large values drop to kMaxPageSize.
std::int32_t SizeOf(const QLineEdit& edit) {
    return std::clamp(edit.text().toInt(), kMinPageSize, kMaxPageSize);
}

} // namespace

PagePropertiesDialog::PagePropertiesDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("PagePropertiesDialog"));
    setWindowTitle(DialogText(kTitle));

    // Paper: format, size and orientation.
    auto* paper = new QGroupBox(DialogText(kPaper), this);
    format_ = new QComboBox(paper);
    format_->setObjectName(QStringLiteral("FormatList"));
    // The list index equals the paper format number, which FormatChosen and Properties rely on
    // when they cast the index back.
    for (std::uint8_t f = 0; f < kPaperFormatCount; ++f) {
        format_->addItem(PaperFormatName(f));
    }
    width_ = new QLineEdit(paper);
    width_->setObjectName(QStringLiteral("WidthField"));
    height_ = new QLineEdit(paper);
    height_->setObjectName(QStringLiteral("HeightField"));
    for (QLineEdit* edit : {width_, height_}) {
        // The validator accepts 0..kMaxTypedSize with at most four digits, so partly typed values
        // are allowed and are clamped only when read.
        edit->setValidator(new QIntValidator(0, kMaxTypedSize, edit));
        edit->setMaxLength(4);
    }
    portrait_ = new QRadioButton(DialogText(kPortrait), paper);
    landscape_ = new QRadioButton(DialogText(kLandscape), paper);
    auto* orientation = new QButtonGroup(this);
    orientation->addButton(portrait_);
    orientation->addButton(landscape_);
    // Landscape is preset here, but SetProperties({}) below sets the orientation from the default
    // settings.
    landscape_->setChecked(true);

    auto* formatLabel = new QLabel(DialogText(kFormat), paper);
    formatLabel->setBuddy(format_);
    auto* widthLabel = new QLabel(DialogText(kWidth), paper);
    widthLabel->setBuddy(width_);
    auto* heightLabel = new QLabel(DialogText(kHeight), paper);
    heightLabel->setBuddy(height_);
    auto* paperGrid = new QGridLayout(paper);
    paperGrid->addWidget(formatLabel, 0, 0);
    paperGrid->addWidget(format_, 0, 1, 1, 2);
    paperGrid->addWidget(widthLabel, 1, 0);
    paperGrid->addWidget(width_, 1, 1);
    paperGrid->addWidget(new QLabel(QStringLiteral("mm"), paper), 1, 2);
    paperGrid->addWidget(heightLabel, 2, 0);
    paperGrid->addWidget(height_, 2, 1);
    paperGrid->addWidget(new QLabel(QStringLiteral("mm"), paper), 2, 2);
    paperGrid->addWidget(portrait_, 0, 3);
    paperGrid->addWidget(landscape_, 1, 3);

    // Name and description.
    auto* nameBox = new QGroupBox(DialogText(kName), this);
    name_ = new QLineEdit(nameBox);
    name_->setObjectName(QStringLiteral("NameField"));
    name_->setMaxLength(kNameLength);
    auto* descriptionLabel = new QLabel(DialogText(kDescription), nameBox);
    description_ = new QPlainTextEdit(nameBox);
    description_->setObjectName(QStringLiteral("DescriptionField"));
    // Tab moves the focus on instead of inserting a tab character into the description.
    description_->setTabChangesFocus(true);
    descriptionLabel->setBuddy(description_);
    auto* nameLayout = new QVBoxLayout(nameBox);
    nameLayout->addWidget(name_);
    nameLayout->addWidget(descriptionLabel);
    nameLayout->addWidget(description_);

    message_ = new QLabel(this);
    message_->setWordWrap(true);
    // The red message stays hidden until accept finds characters that cannot be stored.
    message_->setStyleSheet(QStringLiteral("color: red"));
    message_->hide();

    const TDialogButtons dialogButtons = AddOkCancelButtons(*this);
    QDialogButtonBox* buttons = dialogButtons.Box;
    ok_ = dialogButtons.Ok;
    cancel_ = dialogButtons.Cancel;
    // The Help button is added now, but showEvent decides at each showing whether it is visible.
    help_ = buttons->addButton(DialogText(kHelpText), QDialogButtonBox::HelpRole);
    connect(buttons, &QDialogButtonBox::helpRequested, this, [this] {
        if (OnHelp) {
            OnHelp(kPagePropertiesHelpTopic);
        }
    });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(paper);
    layout->addWidget(nameBox);
    layout->addWidget(message_);
    layout->addWidget(buttons);

    // The format signal also fires when SizeTyped switches to the custom entry; filling_ then
    // keeps FormatChosen from overwriting the size just typed.
    connect(format_, &QComboBox::currentIndexChanged, this, [this] { FormatChosen(); });
    // textEdited fires only for user edits, not for setText, so FormatChosen filling the fields
    // does not switch the format to custom.
    connect(width_, &QLineEdit::textEdited, this, [this] { SizeTyped(); });
    connect(height_, &QLineEdit::textEdited, this, [this] { SizeTyped(); });
    // Only portrait's toggled signal is connected; it fires whenever either button is chosen,
    // because the two buttons are exclusive.
    connect(portrait_, &QRadioButton::toggled, this, [this] { OrientationChosen(); });

    SetProperties({});
}

void PagePropertiesDialog::SetProperties(const TSheetSettings& properties) {
    // While filling_ is set, the signals caused by the setters below are ignored by the handlers.
    filling_ = true;
    // Format numbers outside the list are shown as the custom entry.
    format_->setCurrentIndex(properties.PaperFormat < kPaperFormatCount ? properties.PaperFormat
                                                                        : kCustomPaperFormat);
    width_->setText(QString::number(properties.Width));
    height_->setText(QString::number(properties.Height));
    portrait_->setChecked(properties.Portrait);
    landscape_->setChecked(!properties.Portrait);
    // Records the orientation the loaded width and height belong to, so that a later toggle can
    // tell whether the fields must be swapped.
    shownPortrait_ = properties.Portrait;
    // The name is cut to the page record's capacity, the same length the field allows for typing.
    name_->setText(properties.Name.left(kNameLength));
    description_->setPlainText(properties.Description);
    message_->hide();
    filling_ = false;
}

TSheetSettings PagePropertiesDialog::Properties() const {
    TSheetSettings p;
    // An index of -1 (no entry chosen) is read as format 0.
    p.PaperFormat = static_cast<std::uint8_t>(std::max(format_->currentIndex(), 0));
    p.Width = SizeOf(*width_);
    p.Height = SizeOf(*height_);
    p.Portrait = portrait_->isChecked();
    p.Name = name_->text().left(kNameLength);
    p.Description = description_->toPlainText();
    return p;
}

void PagePropertiesDialog::accept() {
    // The name and the description are checked as one text, and the message lists the replaced
    // characters of both; the dialog stays open until they are removed.
    const QString typed = name_->text() + description_->toPlainText();
    if (!IsStorableText(typed)) {
        message_->setText(DialogText(kNotStorable).arg(MakeStorableText(typed, int(typed.size())).Replaced));
        message_->show();
        return;
    }
    message_->hide();
    QDialog::accept();
}

void PagePropertiesDialog::showEvent(QShowEvent* event) {
    // The Help button is shown only when OnHelp is set at the time of showing.
    help_->setVisible(static_cast<bool>(OnHelp));
    QDialog::showEvent(event);
}

void PagePropertiesDialog::FormatChosen() {
    // Ignored while the code itself sets the format, so that stored custom sizes are not replaced
    // by the format's size.
    if (filling_) {
        return;
    }
    const TPaperSize size =
        PaperSize(static_cast<std::uint8_t>(std::max(format_->currentIndex(), 0)), portrait_->isChecked());
    width_->setText(QString::number(size.Width));
    height_->setText(QString::number(size.Height));
}

void PagePropertiesDialog::SizeTyped() {
    // Does nothing while filling or when the format is already custom; filling_ around the switch
    // keeps FormatChosen from rewriting the typed size.
    if (filling_ || format_->currentIndex() == kCustomPaperFormat) {
        return;
    }
    filling_ = true;
    format_->setCurrentIndex(kCustomPaperFormat);
    filling_ = false;
}

void PagePropertiesDialog::OrientationChosen() {
    const bool portrait = portrait_->isChecked();
    // Ignored while filling, or when the radio state matches the orientation already shown.
    // Otherwise the fields are swapped: width 210 and height 297 become 297 and 210.
    if (filling_ || portrait == shownPortrait_) {
        return;
    }
    shownPortrait_ = portrait;
    const QString width = width_->text();
    width_->setText(height_->text());
    height_->setText(width);
}

} // namespace korvo
