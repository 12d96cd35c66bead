// The insert-position dialog (PageInsertDialog) of new page, copy page and load page: first
// page, last page, before or after a page number. Created once and reused, so the choice stays
// for the run; the window calls Prepare before each showing and TargetIndex after OK.
#pragma once

#include "document/pageorder.h"

#include <QDialog>

class QPushButton;
class QRadioButton;
class QSpinBox;

namespace korvo {

class PageInsertDialog : public QDialog {
    Q_OBJECT

public:
    explicit PageInsertDialog(QWidget* parent = nullptr);

    // Sets the page number field's range to 1..pageCount and presets it to the current page
    // (one-based).
    void Prepare(int pageCount, int currentPageNumber);

    [[nodiscard]] TInsertPosition Position() const;
    // The page number field (one-based).
    [[nodiscard]] int PageNumber() const;
    // The index the new page goes to among the pages counted by Prepare (InsertTargetIndex).
    [[nodiscard]] int TargetIndex() const;

    // The controls, for tests and keyboard focus.
    [[nodiscard]] QRadioButton* FirstButton() const { return first_; }
    [[nodiscard]] QRadioButton* LastButton() const { return last_; }
    [[nodiscard]] QRadioButton* BeforeButton() const { return before_; }
    [[nodiscard]] QRadioButton* AfterButton() const { return after_; }
    [[nodiscard]] QSpinBox* PageSpin() const { return page_; }
    [[nodiscard]] QPushButton* OkButton() const { return ok_; }
    [[nodiscard]] QPushButton* CancelButton() const { return cancel_; }

private:
    void UpdatePageField();

    QRadioButton* first_ = nullptr;
    QRadioButton* last_ = nullptr;
    QRadioButton* before_ = nullptr;
    QRadioButton* after_ = nullptr;
    QSpinBox* page_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
    int pageCount_ = 1;
};

} // namespace korvo
