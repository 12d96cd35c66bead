// The page choice before numbering and the lists (PageChoiceDialog): the names of every page in a
// multi-selection list, the current page selected, with buttons that select or deselect them all.
// After OK, ChosenPages() gives the chosen page indexes in page order.
#pragma once

#include <QDialog>
#include <QStringList>

#include <vector>

class QListWidget;
class QPushButton;

namespace korvo {

class PageChoiceDialog : public QDialog {
    Q_OBJECT

public:
    explicit PageChoiceDialog(QWidget* parent = nullptr);

    // Lists the names (surrounding blanks removed), row i standing for page i, and selects the
    // current page.
    void SetPages(const QStringList& names, int current);
    [[nodiscard]] std::vector<int> ChosenPages() const;

    [[nodiscard]] QListWidget* List() const { return list_; }
    [[nodiscard]] QPushButton* SelectAllButton() const { return selectAll_; }
    [[nodiscard]] QPushButton* DeselectAllButton() const { return deselectAll_; }
    [[nodiscard]] QPushButton* OkButton() const { return ok_; }

private:
    QListWidget* list_ = nullptr;
    QPushButton* selectAll_ = nullptr;
    QPushButton* deselectAll_ = nullptr;
    QPushButton* ok_ = nullptr;
};

} // namespace korvo
