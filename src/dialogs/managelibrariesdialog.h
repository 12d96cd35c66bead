// "Manage libraries": two panes side by side, each showing the library page files of one library
// of the set; files are copied, moved or deleted between them. A file is never overwritten: a
// name taken in the target folder gives the next free LIBn.LIB there.
#pragma once

#include "dialogs/settingsdialog.h"

#include <QDialog>

#include <array>
#include <functional>
#include <vector>

class QComboBox;
class QLabel;
class QPushButton;
class QTreeWidget;

namespace korvo {

inline constexpr int kManageLibrariesHelpTopic = 5200;

class ManageLibrariesDialog : public QDialog {
    Q_OBJECT

public:
    ManageLibrariesDialog(std::vector<TSettingsLibrary> libraries, QWidget* parent = nullptr);

    // Asks the yes/no question (unset: a message box).
    std::function<bool(const QString& text)> Confirm;
    // Shows an information (unset: a message box).
    std::function<void(const QString& text)> ShowMessage;
    std::function<void(int topic)> OnHelp;

    // Pane 0 ("Library 1") and pane 1 ("Library 2").
    [[nodiscard]] QComboBox* LibrarySelector(int pane) const { return panes_[Index(pane)].selector; }
    [[nodiscard]] QTreeWidget* FileList(int pane) const { return panes_[Index(pane)].list; }
    [[nodiscard]] QLabel* FolderLabel(int pane) const { return panes_[Index(pane)].folder; }
    // Copy and Move from the pane to the other one, and Delete in the pane.
    [[nodiscard]] QPushButton* CopyButton(int from) const { return panes_[Index(from)].copy; }
    [[nodiscard]] QPushButton* MoveButton(int from) const { return panes_[Index(from)].move; }
    [[nodiscard]] QPushButton* DeleteButton(int pane) const { return panes_[Index(pane)].remove; }

    // Fills both lists again from their folders and sets the buttons' states.
    void Refresh();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    struct Pane {
        QComboBox* selector = nullptr;
        QLabel* folder = nullptr;
        QTreeWidget* list = nullptr;
        QPushButton* copy = nullptr;
        QPushButton* move = nullptr;
        QPushButton* remove = nullptr;
    };
    static std::size_t Index(int pane) { return pane == 0 ? 0 : 1; }
    [[nodiscard]] QString FolderOf(int pane) const;
    [[nodiscard]] QStringList SelectedPaths(int pane) const;
    void FillList(int pane);
    void UpdateButtons();
    void Transfer(int from, bool move);
    void DeleteSelected(int pane);
    void Inform(const QString& text);

    std::vector<TSettingsLibrary> libraries_;
    std::array<Pane, 2> panes_{};
};

} // namespace korvo
