// The extended text dialog: edits one line of text and inserts placeholders, user variables and
// text constants at the caret. The text dialog, the contact dialog and the component dialog open
// it on their text fields; it is created once and kept for the run.
#pragma once

#include <QDialog>
#include <QLineEdit>
#include <QStringList>

#include <functional>

class QMenu;
class QPushButton;

namespace korvo {

inline constexpr int kExtendedTextHelpTopic = 6730;

// A line field that keeps its selection (shown, and there to be replaced) when the focus goes to
// a button beside it, which then acts on the selection.
class TSelectionKeepingEdit : public QLineEdit {
    Q_OBJECT

public:
    using QLineEdit::QLineEdit;

protected:
    void focusOutEvent(QFocusEvent* event) override;
};

class ExtendedTextDialog : public QDialog {
    Q_OBJECT

public:
    explicit ExtendedTextDialog(QWidget* parent = nullptr);

    // Fills the field: the text, the caret and the selection (a selection of length 0 is none; the
    // caret stays at whichever end of the selection it was).
    void SetText(const QString& text, int cursor, int selectionStart, int selectionLength);
    [[nodiscard]] QString Text() const;

    // Runs the dialog: through Exec when set, else exec().
    int Run();
    std::function<int(ExtendedTextDialog& dialog)> Exec;

    // The names of the document's user variables and the text constants, asked each time their
    // list opens.
    std::function<QStringList()> UserVariables;
    std::function<QStringList()> TextConstants;
    // Opens the settings on the user variables or the text constants; a "Define..." button is
    // disabled while its hook is unset.
    std::function<void()> DefineUserVariables;
    std::function<void()> DefineTextConstants;
    // Shows an information box (caption "Korvo"); unset: a message box.
    std::function<void(const QString& text)> Inform;
    // Called with kExtendedTextHelpTopic when the user asks for help; the help button shows only
    // while this is set.
    std::function<void(int topic)> OnHelp;

    // Inserts the text at the caret, replacing the selection, and gives the field the focus.
    void Insert(const QString& text);

    // The items the lists offer now: the fixed placeholders (an empty entry stands for the
    // separator), "<name>" for every user variable with a name, every text constant that is not
    // blank.
    [[nodiscard]] static QStringList FixedPlaceholders();
    [[nodiscard]] QStringList UserVariableItems() const;
    [[nodiscard]] QStringList TextConstantItems() const;

    [[nodiscard]] QLineEdit* Field() const { return field_; }
    [[nodiscard]] QPushButton* FixedButton() const { return fixed_; }
    [[nodiscard]] QPushButton* UserVariableButton() const { return variables_; }
    [[nodiscard]] QPushButton* TextConstantButton() const { return constants_; }
    [[nodiscard]] QPushButton* DefineVariablesButton() const { return defineVariables_; }
    [[nodiscard]] QPushButton* DefineConstantsButton() const { return defineConstants_; }
    [[nodiscard]] QPushButton* OkButton() const { return ok_; }
    // The list shown last (rebuilt each time a button opens one).
    [[nodiscard]] QMenu* ShownMenu() const { return menu_; }

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Fills the list with the items below the button and opens it; with no items shows `empty`.
    void OpenList(QPushButton* button, const QStringList& items, const QString& empty);
    void ShowInformation(const QString& text);
    void UpdateDefineButtons();

    QLineEdit* field_ = nullptr;
    QPushButton* fixed_ = nullptr;
    QPushButton* variables_ = nullptr;
    QPushButton* constants_ = nullptr;
    QPushButton* defineVariables_ = nullptr;
    QPushButton* defineConstants_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* help_ = nullptr;
    QMenu* menu_ = nullptr;
};

} // namespace korvo
