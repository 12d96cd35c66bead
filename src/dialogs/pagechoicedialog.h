// The page choice (PageChoiceDialog) of the commands that work on several pages, numbering among
// them: the names of every page in a multi-selection list with buttons that select or deselect all
// of them, and the command's image beside it.
#pragma once

#include <QDialog>
#include <QIcon>
#include <QStringList>

#include <vector>

class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace korvo {

class PageChoiceDialog : public QDialog {
    Q_OBJECT

public:
    explicit PageChoiceDialog(QWidget* parent = nullptr);

    // Fills the list with the page names without surrounding blanks, row i standing for page i;
    // only the current page is selected.
    void SetPages(const QStringList& names, int current);
    // The command's image shown in the dialog.
    void SetImage(const QIcon& icon);
    // The indexes of the selected pages, ascending.
    [[nodiscard]] std::vector<int> ChosenPages() const;

    [[nodiscard]] QGroupBox* PagesGroup() const { return group_; }
    [[nodiscard]] QListWidget* List() const { return list_; }
    [[nodiscard]] QPushButton* SelectAllButton() const { return selectAll_; }
    [[nodiscard]] QPushButton* DeselectAllButton() const { return deselectAll_; }
    [[nodiscard]] QPushButton* OkButton() const { return ok_; }
    [[nodiscard]] QPushButton* CancelButton() const { return cancel_; }

private:
    void SelectEvery(bool selected);

    QGroupBox* group_ = nullptr;
    QListWidget* list_ = nullptr;
    QLabel* image_ = nullptr;
    QPushButton* selectAll_ = nullptr;
    QPushButton* deselectAll_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

} // namespace korvo
