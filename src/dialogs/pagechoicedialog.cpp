/*
 * Builds a multi-selection list of page names with buttons that are connected straight to the
 * list's selectAll and clearSelection. SetPages fills one row per page in page order and
 * preselects the current page. ChosenPages walks the rows and returns the indexes of the selected
 * ones, so a row index is a page index.
 */
#include "dialogs/pagechoicedialog.h"

#include "dialogs/dialogbuttons.h"
#include "dialogs/dialogtext.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace korvo {

namespace {

constexpr TDialogText kTitle{"Blätter auswählen", "Select pages", "Choisir les pages"};
constexpr TDialogText kPages{"Blätter", "Pages", "Pages"};
constexpr TDialogText kSelectAll{"&Alle auswählen", "&Select all", "&Tout sélectionner"};
constexpr TDialogText kDeselectAll{"Alle a&bwählen", "&Deselect all", "Tout &désélectionner"};

} // namespace

PageChoiceDialog::PageChoiceDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("PageChoiceDialog"));
    setWindowTitle(DialogText(kTitle));

    auto* group = new QGroupBox(DialogText(kPages), this);
    list_ = new QListWidget(group);
    list_->setObjectName(QStringLiteral("PageList"));
    // In MultiSelection mode each click toggles one row and leaves the others selected.
    list_->setSelectionMode(QAbstractItemView::MultiSelection);
    selectAll_ = new QPushButton(DialogText(kSelectAll), group);
    deselectAll_ = new QPushButton(DialogText(kDeselectAll), group);
    // Without auto-default these buttons cannot take the Enter key from the OK button.
    selectAll_->setAutoDefault(false);
    deselectAll_->setAutoDefault(false);
    connect(selectAll_, &QPushButton::clicked, list_, &QListWidget::selectAll);
    connect(deselectAll_, &QPushButton::clicked, list_, &QListWidget::clearSelection);

    auto* choice = new QHBoxLayout;
    choice->addWidget(selectAll_);
    choice->addWidget(deselectAll_);
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(list_);
    groupLayout->addLayout(choice);

    const TDialogButtons buttons = AddOkCancelButtons(*this);
    ok_ = buttons.Ok;
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(buttons.Box);
}

void PageChoiceDialog::SetPages(const QStringList& names, int current) {
    list_->clear();
    for (const QString& name : names) {
        // Names are trimmed only for display; the row order still matches the order of the names
        // given.
        list_->addItem(name.trimmed());
    }
    // A current value out of range, such as -1 or one equal to the row count, leaves no row
    // selected.
    if (current >= 0 && current < list_->count()) {
        list_->item(current)->setSelected(true);
        // NoUpdate moves the current row without changing the selection, so in MultiSelection mode
        // the row selected just above is not toggled off again.
        list_->setCurrentRow(current, QItemSelectionModel::NoUpdate);
    }
}

std::vector<int> PageChoiceDialog::ChosenPages() const {
    std::vector<int> chosen;
    // The rows are scanned in order, so the indexes come out ascending; the result is empty when
    // nothing is selected.
    for (int row = 0; row < list_->count(); ++row) {
        if (list_->item(row)->isSelected()) {
            chosen.push_back(row);
        }
    }
    return chosen;
}

} // namespace korvo
