// The progress window of a long run (numbering): a title, a bar from 0 to 100 and a Cancel button.
// The run asks Cancelled() between its steps and lets events through, so that the button can be
// pressed.
#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

namespace korvo {

class ProgressWindow : public QDialog {
    Q_OBJECT

public:
    explicit ProgressWindow(QWidget* parent = nullptr);

    // Shows the title and the percentage; true while the run may go on.
    bool Show(const QString& title, int percent);
    [[nodiscard]] bool Cancelled() const { return cancelled_; }

    [[nodiscard]] QLabel* TitleLabel() const { return title_; }
    [[nodiscard]] QProgressBar* Bar() const { return bar_; }
    [[nodiscard]] QPushButton* CancelButton() const { return cancel_; }

protected:
    // Closing the window or Escape cancels the run too.
    void reject() override;

private:
    QLabel* title_ = nullptr;
    QProgressBar* bar_ = nullptr;
    QPushButton* cancel_ = nullptr;
    bool cancelled_ = false;
};

} // namespace korvo
