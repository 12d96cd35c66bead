// The copy-to-clipboard dialog (ClipboardDialog): the resolution of the picture (75, 150 or 300 dpi)
// and whether all objects or the selection are copied.
#pragma once

#include <QDialog>

#include <functional>

class QRadioButton;

namespace korvo {

inline constexpr int kClipboardHelpTopic = 3450;

class ClipboardDialog : public QDialog {
    Q_OBJECT

public:
    explicit ClipboardDialog(QWidget* parent = nullptr);

    // "Selection" is enabled and chosen when something is selected; otherwise "All" is chosen.
    void SetHasSelection(bool hasSelection);
    [[nodiscard]] int Dpi() const;
    [[nodiscard]] bool SelectionOnly() const;

    std::function<void(int topic)> OnHelp;

    [[nodiscard]] QRadioButton* DpiButton(int dpi) const;
    [[nodiscard]] QRadioButton* AllButton() const { return all_; }
    [[nodiscard]] QRadioButton* SelectionButton() const { return selection_; }

private:
    QRadioButton* dpi_[3] = {};
    QRadioButton* all_ = nullptr;
    QRadioButton* selection_ = nullptr;
};

} // namespace korvo
