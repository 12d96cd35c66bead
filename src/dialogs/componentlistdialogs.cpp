/*
 * Builds the windows over the component lists: a read-only grid for the contact or link list, a
 * parent/child tree, and a tool window that searches components and edits their values in place.
 * Each window gets its data from std::function members set by its owner and hands every action
 * back through them. An unset hook means the action does nothing, or that the list comes out
 * empty. Each window keeps the rows or nodes it shows, and copying works from that stored data
 * rather than from the widgets. The search window's rows_ runs parallel to the list's top-level
 * items, so an item index is also a rows_ index; filling_ makes it ignore the item changes it
 * causes itself.
 */
#include "dialogs/componentlistdialogs.h"

#include "dialogs/dialogtext.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace korvo {

namespace {

constexpr TDialogText kClipboardButton{"&Zwischenablage", "Clip&board", "&Presse-papiers"};
constexpr TDialogText kCloseButton{"&Schließen", "&Close", "&Fermer"};

// A column that shows its text and never edits it.
class TReadOnlyDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Returning no editor keeps the column read-only, even though StartSearch marks whole items as
    // editable.
    QWidget* createEditor(QWidget*, const QStyleOptionViewItem&, const QModelIndex&) const override {
        return nullptr;
    }
};

// A row of buttons at the right.
QHBoxLayout* ButtonRow(std::initializer_list<QPushButton*> buttons) {
    // The stretch comes first, so the buttons sit at the right; the layout has no parent until the
    // caller adds it with addLayout.
    auto* row = new QHBoxLayout;
    row->addStretch();
    for (QPushButton* b : buttons) {
        row->addWidget(b);
    }
    return row;
}

} // namespace

void TListHooks::Copy(const QString& text, const QString& confirmation) const {
    // Both hooks are optional and checked on their own, so the confirmation appears whenever
    // ShowInformation is set, even if CopyText is not.
    if (CopyText) {
        CopyText(text);
    }
    if (ShowInformation) {
        ShowInformation(confirmation);
    }
}

// --- Contact list and link list ----------------------------------------------------------------------

QStringList ListGridDialog::Headers(Kind kind) {
    // The contact header has four columns; any other kind gets five, with page and link on each
    // side of a fixed "->" column.
    if (kind == Kind::Contacts) {
        static constexpr TDialogText page{"Seite", "Page", "Page"};
        static constexpr TDialogText component{"Bauteil", "Component", "Composant"};
        static constexpr TDialogText contact{"Kontakt", "Contact", "Contact"};
        static constexpr TDialogText name{"Name", "Name", "Nom"};
        return {DialogText(page), DialogText(component), DialogText(contact), DialogText(name)};
    }
    static constexpr TDialogText page{"Seite", "Page", "Page"};
    static constexpr TDialogText link{"Link", "Link", "Lien"};
    return {DialogText(page), DialogText(link), QStringLiteral("->"), DialogText(page), DialogText(link)};
}

ListGridDialog::ListGridDialog(Kind kind, QWidget* parent) : QDialog(parent), kind_(kind) {
    static constexpr TDialogText contactsCaption{"Kontaktliste", "Contact list", "Liste des contacts"};
    static constexpr TDialogText linksCaption{"Linkliste", "Link list", "Liste des liens"};
    setObjectName(kind == Kind::Contacts ? QStringLiteral("ContactListDialog")
                                         : QStringLiteral("LinkListDialog"));
    setWindowTitle(DialogText(kind == Kind::Contacts ? contactsCaption : linksCaption));
    setSizeGripEnabled(true);
    // The column count comes from the header list, and SetRows fills exactly that many cells per
    // row.
    const QStringList headers = Headers(kind);
    grid_ = new QTableWidget(0, int(headers.size()), this);
    grid_->setObjectName(QStringLiteral("Grid"));
    grid_->setHorizontalHeaderLabels(headers);
    grid_->verticalHeader()->hide();
    // The grid is display only; the rows change only through SetRows.
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->horizontalHeader()->setStretchLastSection(true);
    grid_->horizontalHeader()->setSectionsMovable(true);
    clipboard_ = new QPushButton(DialogText(kClipboardButton), this);
    auto* close = new QPushButton(DialogText(kCloseButton), this);
    connect(clipboard_, &QPushButton::clicked, this, &ListGridDialog::CopyRows);
    connect(close, &QPushButton::clicked, this, &ListGridDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grid_);
    layout->addLayout(ButtonRow({clipboard_, close}));
    resize(640, 420);
}

void ListGridDialog::SetRows(std::vector<QStringList> rows) {
    // Each row fills every column: a shorter list leaves blank cells and extra strings stay off
    // the grid. For example, a three-string row in the five-column link grid leaves the last two
    // cells empty. rows_ keeps the lists as given, and CopyRows works from rows_.
    rows_ = std::move(rows);
    const int columns = grid_->columnCount();
    grid_->setRowCount(int(rows_.size()));
    for (int r = 0; r < int(rows_.size()); ++r) {
        const QStringList& row = rows_[std::size_t(r)];
        for (int c = 0; c < columns; ++c) {
            grid_->setItem(r, c, new QTableWidgetItem(c < row.size() ? row[c] : QString()));
        }
    }
    // Widths are fitted after filling; the stretched last section still takes whatever width
    // remains.
    grid_->resizeColumnsToContents();
}

void ListGridDialog::CopyRows() {
    // The confirmation message matches the list kind.
    Hooks.Copy(TabSeparatedLines(rows_), kind_ == Kind::Contacts ? ContactsCopiedText() : LinksCopiedText());
}

// --- Parent/child tree -------------------------------------------------------------------------------

ParentChildDialog::ParentChildDialog(QWidget* parent) : QDialog(parent) {
    static constexpr TDialogText caption{"Parent-Child-Liste", "Parent-Child list", "Liste parent-enfant"};
    static constexpr TDialogText onlyCurrent{"Nur aktuelles Blatt", "Only current page",
                                             "Page actuelle seulement"};
    static constexpr TDialogText contacts{"Kontakte anzeigen", "Show contacts", "Afficher les contacts"};
    static constexpr TDialogText expand{"Alles aufklappen", "Full expand", "Tout déplier"};
    static constexpr TDialogText clipboard{"Zwischenablage...", "Clipboard...", "Presse-papiers..."};
    // The tree stays empty until the owner calls Rebuild; the constructor only wires the options.
    setObjectName(QStringLiteral("ParentChildDialog"));
    setWindowTitle(DialogText(caption));
    setSizeGripEnabled(true);
    view_ = new QTreeWidget(this);
    view_->setObjectName(QStringLiteral("Tree"));
    view_->setHeaderHidden(true);
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    onlyCurrent_ = new QCheckBox(DialogText(onlyCurrent), this);
    contacts_ = new QCheckBox(DialogText(contacts), this);
    fullExpand_ = new QCheckBox(DialogText(expand), this);
    clipboard_ = new QPushButton(DialogText(clipboard), this);
    auto* close = new QPushButton(DialogText(kCloseButton), this);
    // These two options change which nodes BuildTree returns, so toggling either one builds the
    // tree again.
    connect(onlyCurrent_, &QCheckBox::toggled, this, &ParentChildDialog::Rebuild);
    connect(contacts_, &QCheckBox::toggled, this, &ParentChildDialog::Rebuild);
    // "Full expand" only changes how the existing items are shown, so it re-applies expansion
    // without rebuilding. Focus then returns to the tree.
    connect(fullExpand_, &QCheckBox::toggled, this, [this] {
        ApplyExpansion();
        view_->setFocus();
    });
    connect(clipboard_, &QPushButton::clicked, this,
            [this] { Hooks.Copy(ParentChildClipboardText(tree_), TreeCopiedText()); });
    connect(close, &QPushButton::clicked, this, &ParentChildDialog::accept);
    auto* options = new QHBoxLayout;
    options->addWidget(onlyCurrent_);
    options->addWidget(contacts_);
    options->addWidget(fullExpand_);
    options->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(options);
    layout->addWidget(view_);
    layout->addLayout(ButtonRow({clipboard_, close}));
    resize(480, 520);
}

void ParentChildDialog::Rebuild() {
    // Without BuildTree the tree is empty and the view ends up cleared.
    tree_ =
        BuildTree ? BuildTree(onlyCurrent_->isChecked(), contacts_->isChecked()) : std::vector<TListNode>{};
    view_->clear();
    // add is a std::function so the lambda can call itself for each level of children; capturing
    // it by reference is fine because it runs only inside Rebuild.
    const std::function<void(QTreeWidgetItem*, const TListNode&)> add = [&add](QTreeWidgetItem* parent,
                                                                               const TListNode& node) {
        auto* item = new QTreeWidgetItem(parent, QStringList{node.Text});
        for (const TListNode& child : node.Children) {
            add(item, child);
        }
    };
    // Each top-level node becomes a top-level item of the view, and its children hang below it at
    // any depth.
    for (const TListNode& page : tree_) {
        auto* item = new QTreeWidgetItem(view_, QStringList{page.Text});
        for (const TListNode& child : page.Children) {
            add(item, child);
        }
    }
    // The new items start collapsed, so the checkbox state is applied to them here; the view then
    // scrolls back to the first page.
    ApplyExpansion();
    if (QTreeWidgetItem* first = view_->topLevelItem(0)) {
        view_->scrollToItem(first);
    }
}

void ParentChildDialog::ApplyExpansion() {
    if (fullExpand_->isChecked()) {
        view_->expandAll();
    } else {
        view_->collapseAll();
    }
}

// --- Component search --------------------------------------------------------------------------------

ComponentSearchWindow::ComponentSearchWindow(QWidget* parent) : QWidget(parent, Qt::Tool) {
    static constexpr TDialogText caption{"Bauteilsuche", "Component search", "Recherche de composants"};
    static constexpr TDialogText identifier{"Bezeichner:", "Identifier:", "Identificateur :"};
    static constexpr TDialogText value{"Typ/Wert:", "Type/Value:", "Type/Valeur :"};
    static constexpr TDialogText all{"&Alle Blätter", "&All pages", "&Toutes les pages"};
    static constexpr TDialogText start{"Suche &starten", "&Start search", "&Lancer la recherche"};
    static constexpr TDialogText hint{"Doppelklick zeigt das Bauteil", "Double click to show component",
                                      "Double-clic pour afficher le composant"};
    static constexpr TDialogText identifierColumn{"Bezeichner", "Identifier", "Identificateur"};
    static constexpr TDialogText valueColumn{"Wert", "Value", "Valeur"};
    static constexpr TDialogText pageColumn{"Blatt", "Page", "Page"};
    setObjectName(QStringLiteral("ComponentSearchWindow"));
    setWindowTitle(DialogText(caption));
    identifier_ = new QLineEdit(this);
    identifier_->setObjectName(QStringLiteral("Identifier"));
    value_ = new QLineEdit(this);
    value_->setObjectName(QStringLiteral("Value"));
    allPages_ = new QCheckBox(DialogText(all), this);
    // Searching all pages is the starting choice.
    allPages_->setChecked(true);
    auto* startButton = new QPushButton(DialogText(start), this);
    startButton->setDefault(true);
    startButton->setAutoDefault(true);
    auto* close = new QPushButton(DialogText(kCloseButton), this);
    auto* help = new QPushButton(DialogText(kHelpText), this);
    list_ = new QTreeWidget(this);
    list_->setObjectName(QStringLiteral("Found"));
    list_->setRootIsDecorated(false);
    list_->setHeaderLabels({DialogText(identifierColumn), DialogText(valueColumn), DialogText(pageColumn)});
    list_->setColumnWidth(0, 75);
    list_->setColumnWidth(1, 90);
    // Only the value column takes an editor; with it current, Up and Down open the editor on the
    // row above or below.
    list_->setItemDelegateForColumn(0, new TReadOnlyDelegate(list_));
    // Columns 0 and 2 get the read-only delegate, which leaves column 1, the value, as the only
    // editable one.
    list_->setItemDelegateForColumn(2, new TReadOnlyDelegate(list_));
    list_->setEditTriggers(QAbstractItemView::CurrentChanged);
    list_->setToolTip(DialogText(hint));
    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("Status"));

    connect(startButton, &QPushButton::clicked, this, &ComponentSearchWindow::StartSearch);
    // Return in either field starts the search, like the start button.
    connect(identifier_, &QLineEdit::returnPressed, this, &ComponentSearchWindow::StartSearch);
    connect(value_, &QLineEdit::returnPressed, this, &ComponentSearchWindow::StartSearch);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    connect(help, &QPushButton::clicked, this, [this] {
        if (OnHelp) {
            OnHelp(kHelpTopic);
        }
    });
    connect(list_, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* item, int) { ShowRow(list_->indexOfTopLevelItem(item)); });
    // A single click opens the editor only in the value column; clicks in other columns do nothing
    // here.
    connect(list_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item, int column) {
        if (column == 1) {
            EditValue(list_->indexOfTopLevelItem(item));
        }
    });
    // itemChanged fires for every change to item data, including the window's own; ValueEdited
    // uses filling_ to tell those apart.
    connect(list_, &QTreeWidget::itemChanged, this, &ComponentSearchWindow::ValueEdited);

    auto* fields = new QGridLayout;
    fields->addWidget(new QLabel(DialogText(identifier), this), 0, 0);
    fields->addWidget(identifier_, 0, 1);
    fields->addWidget(new QLabel(DialogText(value), this), 1, 0);
    fields->addWidget(value_, 1, 1);
    fields->addWidget(allPages_, 2, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(ButtonRow({startButton, close, help}));
    layout->addWidget(new QLabel(DialogText(hint), this));
    layout->addWidget(list_);
    layout->addWidget(status_);
    resize(360, 460);
}

void ComponentSearchWindow::Clear() {
    // rows_ and the list are emptied together, so the index correspondence holds.
    rows_.clear();
    list_->clear();
    status_->clear();
}

void ComponentSearchWindow::StartSearch() {
    if (QTreeWidgetItem* item = list_->currentItem()) {
        list_->closePersistentEditor(item, 1);
    }
    // Without Search the result is empty, and the status line reports zero components.
    rows_ = Search ? Search(identifier_->text(), value_->text(), allPages_->isChecked())
                   : std::vector<TSearchRow>{};
    // While filling_ is set, ValueEdited ignores every item change; rows_ is already replaced
    // before the items are created.
    filling_ = true;
    list_->clear();
    for (const TSearchRow& row : rows_) {
        // Items are created in rows_ order, so item index and rows_ index match.
        auto* item = new QTreeWidgetItem(list_, QStringList{row.Designator, row.Value, row.PageName});
        item->setFlags(item->flags() | Qt::ItemIsEditable);
    }
    filling_ = false;
    // The status line gets the count of found rows.
    status_->setText(FoundComponentsText(rows_.size()));
}

void ComponentSearchWindow::ShowRow(int row) {
    // Negative indexes, such as -1 for an item that is not top-level, and indexes past the rows
    // are ignored.
    if (row < 0 || std::size_t(row) >= rows_.size()) {
        return;
    }
    // The message appears only when ShowComponent is set, returns false, and ShowInformation is
    // set. With ShowComponent unset, a double click does nothing.
    if (ShowComponent && !ShowComponent(rows_[std::size_t(row)].Component) && ShowInformation) {
        ShowInformation(ComponentGoneText());
    }
}

void ComponentSearchWindow::EditValue(int row) {
    QTreeWidgetItem* item = list_->topLevelItem(row);
    if (item == nullptr) {
        return;
    }
    // The value cell becomes current first, then its editor opens.
    list_->setCurrentItem(item, 1);
    list_->editItem(item, 1);
}

void ComponentSearchWindow::ValueEdited(QTreeWidgetItem* item, int column) {
    const int row = list_->indexOfTopLevelItem(item);
    // Changes made while filling, changes in other columns, rows outside rows_ and unchanged text
    // all return early. Because of the text check, re-committing the old value never calls
    // SetValue.
    if (filling_ || column != 1 || row < 0 || std::size_t(row) >= rows_.size()) {
        return;
    }
    TSearchRow& found = rows_[std::size_t(row)];
    const QString text = item->text(1);
    if (text == found.Value) {
        return;
    }
    if (SetValue && SetValue(found.Component, text)) {
        // On success rows_ takes the new value, so the next edit compares against it.
        found.Value = text;
        return;
    }
    // The component is gone: the row keeps what it showed.
    filling_ = true;
    item->setText(1, found.Value);
    filling_ = false;
    if (ShowInformation) {
        ShowInformation(ComponentGoneText());
    }
}

void ComponentSearchWindow::changeEvent(QEvent* event) {
    // isActiveWindow already reflects the change here; the base handler still runs for every
    // event.
    if (event->type() == QEvent::ActivationChange && OnActiveChanged) {
        OnActiveChanged(isActiveWindow());
    }
    QWidget::changeEvent(event);
}

void ComponentSearchWindow::keyPressEvent(QKeyEvent* event) {
    // F1 is taken only when OnHelp is set; otherwise it goes to the base handler.
    if (event->key() == Qt::Key_F1 && OnHelp) {
        OnHelp(kHelpTopic);
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace korvo
