#include "dialogs/pagechoicedialog.h"

#include "dialogs/dialogbuttons.h"
#include "dialogs/dialogtext.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace korvo {

namespace {

constexpr TDialogText kTitle{"Blätter auswählen", "Select pages", "Sélectionner les pages"};
constexpr TDialogText kPages{"Blätter", "Pages", "Pages"};
constexpr TDialogText kSelectAll{"&Alle auswählen", "&Select all", "&Tout sélectionner"};
constexpr TDialogText kDeselectAll{"Alle a&bwählen", "&Deselect all", "Tout &désélectionner"};

} // namespace

PageChoiceDialog::PageChoiceDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("PageChoiceDialog"));
    setWindowTitle(DialogText(kTitle));

    group_ = new QGroupBox(DialogText(kPages), this);
    list_ = new QListWidget(group_);
    list_->setObjectName(QStringLiteral("PageList"));
    list_->setSelectionMode(QAbstractItemView::MultiSelection);
    auto* groupLayout = new QVBoxLayout(group_);
    groupLayout->addWidget(list_);

    image_ = new QLabel(this);
    image_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    selectAll_ = new QPushButton(DialogText(kSelectAll), this);
    deselectAll_ = new QPushButton(DialogText(kDeselectAll), this);
    selectAll_->setAutoDefault(false);
    deselectAll_->setAutoDefault(false);
    connect(selectAll_, &QPushButton::clicked, this, [this] { SelectEvery(true); });
    connect(deselectAll_, &QPushButton::clicked, this, [this] { SelectEvery(false); });

    const TDialogButtons buttons = AddOkCancelButtons(*this);
    ok_ = buttons.Ok;
    cancel_ = buttons.Cancel;

    auto* side = new QVBoxLayout;
    side->addWidget(image_);
    side->addWidget(selectAll_);
    side->addWidget(deselectAll_);
    side->addStretch();
    auto* body = new QHBoxLayout;
    body->addWidget(group_, 1);
    body->addLayout(side);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body);
    layout->addWidget(buttons.Box);
}

void PageChoiceDialog::SetPages(const QStringList& names, int current) {
    list_->clear();
    for (const QString& name : names) {
        list_->addItem(name.trimmed());
    }
    if (QListWidgetItem* item = list_->item(current)) {
        item->setSelected(true);
        list_->setCurrentItem(item, QItemSelectionModel::NoUpdate);
    }
}

void PageChoiceDialog::SetImage(const QIcon& icon) {
    image_->setPixmap(icon.pixmap(32, 32));
}

std::vector<int> PageChoiceDialog::ChosenPages() const {
    std::vector<int> chosen;
    for (int row = 0; row < list_->count(); ++row) {
        if (list_->item(row)->isSelected()) {
            chosen.push_back(row);
        }
    }
    return chosen;
}

void PageChoiceDialog::SelectEvery(bool selected) {
    for (int row = 0; row < list_->count(); ++row) {
        list_->item(row)->setSelected(selected);
    }
}

} // namespace korvo
