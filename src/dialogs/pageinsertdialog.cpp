/*
 * Builds the insert-position dialog: four radio buttons in one exclusive button group, with Last
 * checked at first, and a page-number spin box that is enabled only for Before and After. Prepare
 * sets the spin box range and value from the page count and the current page. TargetIndex passes
 * Position, PageNumber and the stored pageCount_ to InsertTargetIndex. Because the dialog is
 * reused, the chosen radio button stays between showings, while Prepare resets the number each
 * time.
 */
#include "dialogs/pageinsertdialog.h"

#include "dialogs/dialogbuttons.h"
#include "dialogs/dialogtext.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace korvo {

namespace {

constexpr TDialogText kTitle{"Blatt einfügen", "Insert page", "Insérer une page"};
constexpr TDialogText kPosition{"Position", "Position", "Position"};
constexpr TDialogText kFirst{"Erstes Blatt", "First page", "Première page"};
constexpr TDialogText kLast{"Letztes Blatt", "Last page", "Dernière page"};
constexpr TDialogText kBefore{"Vor", "Before", "Avant"};
constexpr TDialogText kAfter{"Nach", "After", "Après"};
constexpr TDialogText kPage{"Blatt:", "Page:", "Page:"};

} // namespace

PageInsertDialog::PageInsertDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("PageInsertDialog"));
    setWindowTitle(DialogText(kTitle));

    auto* box = new QGroupBox(DialogText(kPosition), this);
    first_ = new QRadioButton(DialogText(kFirst), box);
    last_ = new QRadioButton(DialogText(kLast), box);
    before_ = new QRadioButton(DialogText(kBefore), box);
    after_ = new QRadioButton(DialogText(kAfter), box);
    // The button group makes the four buttons exclusive and gives one toggled signal for all of
    // them.
    auto* group = new QButtonGroup(this);
    for (QRadioButton* button : {first_, last_, before_, after_}) {
        group->addButton(button);
    }
    last_->setChecked(true);

    auto* pageLabel = new QLabel(DialogText(kPage), box);
    page_ = new QSpinBox(box);
    page_->setObjectName(QStringLiteral("PageNumberField"));
    // The range stays 1..1 until Prepare sets the real page count.
    page_->setRange(1, 1);
    pageLabel->setBuddy(page_);

    auto* grid = new QGridLayout(box);
    grid->addWidget(first_, 0, 0);
    grid->addWidget(last_, 1, 0);
    grid->addWidget(before_, 2, 0);
    grid->addWidget(after_, 3, 0);
    grid->addWidget(pageLabel, 2, 1);
    grid->addWidget(page_, 3, 1);

    const TDialogButtons dialogButtons = AddOkCancelButtons(*this);
    QDialogButtonBox* buttons = dialogButtons.Box;
    ok_ = dialogButtons.Ok;
    cancel_ = dialogButtons.Cancel;

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(box);
    layout->addWidget(buttons);

    // buttonToggled fires both for the button turned off and for the one turned on;
    // UpdatePageField only reads the current state, so running it twice does no harm.
    connect(group, &QButtonGroup::buttonToggled, this, [this] { UpdatePageField(); });
    // Last starts checked, so the page field starts disabled.
    UpdatePageField();
}

void PageInsertDialog::Prepare(int pageCount, int currentPageNumber) {
    // At least one page is counted, so the range is never empty: Prepare(0, 0) gives range 1..1
    // and value 1.
    pageCount_ = std::max(pageCount, 1);
    page_->setRange(1, pageCount_);
    // The preset is clamped into the range: Prepare(5, 9) presets page 5.
    page_->setValue(std::clamp(currentPageNumber, 1, pageCount_));
    UpdatePageField();
}

// Last is the fallback when none of the other three buttons is checked.
TInsertPosition PageInsertDialog::Position() const {
    if (first_->isChecked()) {
        return TInsertPosition::First;
    }
    if (before_->isChecked()) {
        return TInsertPosition::Before;
    }
    if (after_->isChecked()) {
        return TInsertPosition::After;
    }
    return TInsertPosition::Last;
}

int PageInsertDialog::PageNumber() const {
    return page_->value();
}

// Uses the page count from the latest Prepare, which must come before this call.
int PageInsertDialog::TargetIndex() const {
    return InsertTargetIndex(Position(), PageNumber(), pageCount_);
}

void PageInsertDialog::UpdatePageField() {
    page_->setEnabled(before_->isChecked() || after_->isChecked());
}

} // namespace korvo
