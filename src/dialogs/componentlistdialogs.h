// The windows over the component lists: the contact list and the link list (a grid with a
// clipboard button), the parent/child tree, and the component search window, which stays open
// beside the main window. They show what the window gives them and hand every action back through
// their hooks; the lists themselves are made by the model (library/componentlists.h).
#pragma once

#include "library/componentlists.h"

#include <QDialog>
#include <QStringList>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace korvo {

// What the lists hand to the clipboard and how they confirm it.
struct TListHooks {
    std::function<void(const QString& text)> CopyText;
    std::function<void(const QString& message)> ShowInformation;
    // Hands the text over and confirms it with the message.
    void Copy(const QString& text, const QString& confirmation) const;
};

// The contact list and the link list: a grid with a fixed header, the last column taking the
// remaining width; "Clip&board" copies every row as TAB-separated cells ended by CR LF.
class ListGridDialog : public QDialog {
    Q_OBJECT

public:
    enum class Kind { Contacts, Links };
    ListGridDialog(Kind kind, QWidget* parent = nullptr);

    void SetRows(std::vector<QStringList> rows);
    [[nodiscard]] const std::vector<QStringList>& Rows() const { return rows_; }
    [[nodiscard]] QTableWidget* Grid() const { return grid_; }
    [[nodiscard]] QPushButton* ClipboardButton() const { return clipboard_; }
    // The header texts of the kind in the user-interface language.
    [[nodiscard]] static QStringList Headers(Kind kind);

    TListHooks Hooks;

private:
    void CopyRows();

    Kind kind_;
    std::vector<QStringList> rows_;
    QTableWidget* grid_ = nullptr;
    QPushButton* clipboard_ = nullptr;
};

// The parent/child tree with its three options; the tree is built anew when "Only current page" or
// "Show contacts" changes.
class ParentChildDialog : public QDialog {
    Q_OBJECT

public:
    explicit ParentChildDialog(QWidget* parent = nullptr);

    // Builds the tree for the options (only the current page, with contacts).
    std::function<std::vector<TListNode>(bool onlyCurrentPage, bool showContacts)> BuildTree;
    TListHooks Hooks;

    // Builds and shows the tree for the options as they are.
    void Rebuild();
    [[nodiscard]] const std::vector<TListNode>& Tree() const { return tree_; }
    [[nodiscard]] QTreeWidget* TreeView() const { return view_; }
    [[nodiscard]] QCheckBox* OnlyCurrentPage() const { return onlyCurrent_; }
    [[nodiscard]] QCheckBox* ShowContacts() const { return contacts_; }
    [[nodiscard]] QCheckBox* FullExpand() const { return fullExpand_; }
    [[nodiscard]] QPushButton* ClipboardButton() const { return clipboard_; }

private:
    void ApplyExpansion();

    std::vector<TListNode> tree_;
    QTreeWidget* view_ = nullptr;
    QCheckBox* onlyCurrent_ = nullptr;
    QCheckBox* contacts_ = nullptr;
    QCheckBox* fullExpand_ = nullptr;
    QPushButton* clipboard_ = nullptr;
};

// The component search: identifier and value fields, "&All pages", the result list with the columns
// "Identifier", "Value" and "Page", a status line. A double click shows the component; a click in
// the value column edits the value in place.
class ComponentSearchWindow : public QWidget {
    Q_OBJECT

public:
    explicit ComponentSearchWindow(QWidget* parent = nullptr);

    std::function<std::vector<TSearchRow>(const QString& identifier, const QString& value, bool allPages)>
        Search;
    // Shows the component; false when it no longer exists (the window then says so).
    std::function<bool(std::uint64_t component)> ShowComponent;
    // Gives the component a new value; false when it no longer exists.
    std::function<bool(std::uint64_t component, const QString& value)> SetValue;
    std::function<void(const QString& message)> ShowInformation;
    std::function<void(int topic)> OnHelp;
    // The window became active (true) or lost the focus (false): the main window's Del shortcut
    // goes and comes back, so that Del edits the fields here.
    std::function<void(bool active)> OnActiveChanged;

    // "&Start search".
    void StartSearch();
    // Empties the list and the status line (the window was shown anew).
    void Clear();
    // A double click on the row.
    void ShowRow(int row);
    // Opens the in-place editor on the row's value; committing it sets the value.
    void EditValue(int row);

    [[nodiscard]] const std::vector<TSearchRow>& Rows() const { return rows_; }
    [[nodiscard]] QLineEdit* IdentifierField() const { return identifier_; }
    [[nodiscard]] QLineEdit* ValueField() const { return value_; }
    [[nodiscard]] QCheckBox* AllPages() const { return allPages_; }
    [[nodiscard]] QTreeWidget* List() const { return list_; }
    [[nodiscard]] QLabel* Status() const { return status_; }

    static constexpr int kHelpTopic = 6600;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void ValueEdited(QTreeWidgetItem* item, int column);

    std::vector<TSearchRow> rows_;
    bool filling_ = false;
    QLineEdit* identifier_ = nullptr;
    QLineEdit* value_ = nullptr;
    QCheckBox* allPages_ = nullptr;
    QTreeWidget* list_ = nullptr;
    QLabel* status_ = nullptr;
};

} // namespace korvo
