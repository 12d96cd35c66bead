/*
 * Builds the pen width dialog: two exclusive radio buttons choose between a fixed width in tenths
 * of a millimetre and a percentage, and each has its own spin box, above OK and Cancel.
 * UpdateEnabling leaves only the chosen option's field editable. Choice reads both fields whatever
 * option is chosen, so the caller goes by the Fixed flag to know which value counts.
 */
#include "dialogs/penwidthdialog.h"

#include "dialogs/dialogtext.h"
#include "dialogs/stylepreview.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace korvo {

namespace {

// English and French share the English texts.
constexpr TDialogText kTitle{"Stiftbreite anpassen", "Adjust pen width", "Adjust pen width"};
constexpr TDialogText kGroup{"Neue Stiftbreite", "New pen width", "New pen width"};
constexpr TDialogText kFixed{"Auf festen Wert setzen", "Set to fixed value", "Set to fixed value"};
constexpr TDialogText kPercent{"Prozentual anpassen", "Adjust percentage", "Adjust percentage"};
constexpr TDialogText kCancel{"&Abbrechen", "&Cancel", "&Cancel"};
constexpr TDialogText kUnit{"[1/10 mm]", "[1/10 mm]", "[1/10 mm]"};

} // namespace

PenWidthDialog::PenWidthDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("PenWidthDialog"));
    setWindowTitle(DialogText(kTitle));

    auto* group = new QGroupBox(DialogText(kGroup), this);
    fixed_ = new QRadioButton(DialogText(kFixed), group);
    fixed_->setObjectName(QStringLiteral("FixedWidthOption"));
    width_ = new QSpinBox(group);
    width_->setObjectName(QStringLiteral("WidthField"));
    // The width may run from 0 up to the style limit; the start value 2 matches the default of
    // TPenWidthChoice.
    width_->setRange(0, kMaxStyleLineWidth);
    width_->setValue(2);
    widthUnit_ = new QLabel(DialogText(kUnit), group);
    percent_ = new QRadioButton(DialogText(kPercent), group);
    percent_->setObjectName(QStringLiteral("PercentOption"));
    percentField_ = new QSpinBox(group);
    percentField_->setObjectName(QStringLiteral("PercentField"));
    // The percentage is held between kMinPenWidthPercent and kMaxPenWidthPercent (5 to 1000); the
    // start value 100 leaves a width as it is.
    percentField_->setRange(kMinPenWidthPercent, kMaxPenWidthPercent);
    percentField_->setValue(100);
    // The button group makes the two radio buttons exclusive, so checking one unchecks the other.
    auto* options = new QButtonGroup(this);
    options->addButton(fixed_);
    options->addButton(percent_);
    fixed_->setChecked(true);

    auto* grid = new QGridLayout(group);
    grid->addWidget(fixed_, 0, 0);
    grid->addWidget(width_, 0, 1);
    grid->addWidget(widthUnit_, 0, 2);
    grid->addWidget(percent_, 1, 0);
    grid->addWidget(percentField_, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("%"), group), 1, 2);
    grid->setColumnStretch(2, 1);

    auto* buttons = new QDialogButtonBox(this);
    ok_ = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    cancel_ = buttons->addButton(DialogText(kCancel), QDialogButtonBox::RejectRole);
    ok_->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addStretch();
    layout->addWidget(buttons);

    // toggled fires both when the fixed option is checked and when it is unchecked, so this one
    // connection covers a switch in either direction.
    connect(fixed_, &QRadioButton::toggled, this, [this] { UpdateEnabling(); });
    setTabOrder(fixed_, width_);
    setTabOrder(width_, percent_);
    setTabOrder(percent_, percentField_);
    // The fixed option was checked before this connection existed, so the starting enable state
    // has to be set here by hand.
    UpdateEnabling();
}

void PenWidthDialog::UpdateEnabling() {
    const bool fixed = fixed_->isChecked();
    width_->setEnabled(fixed);
    widthUnit_->setEnabled(fixed);
    percentField_->setEnabled(!fixed);
}

// Returns the flag and both field values; the field of the option not chosen still carries its
// last value.
TPenWidthChoice PenWidthDialog::Choice() const {
    return {fixed_->isChecked(), width_->value(), percentField_->value()};
}

} // namespace korvo
