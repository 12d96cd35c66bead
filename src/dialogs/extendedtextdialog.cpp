/*
 * Builds the extended text dialog, a one-line field of at most 254 characters with buttons that
 * pop up menus of fixed placeholders, user variables or text constants. Picking a menu entry
 * passes it to Insert, which puts it at the caret. The lists come from the hooks each time a
 * button is pressed. Run and showEvent re-read the hooks, so the "Define..." buttons and the help
 * button follow hooks that were set after construction. TSelectionKeepingEdit puts back the
 * field's selection when focus moves to a button, so an inserted item replaces what was selected.
 */
#include "dialogs/extendedtextdialog.h"

#include "dialogs/dialogbuttons.h"
#include "dialogs/dialogtext.h"
#include "dialogs/storabletextguard.h"

#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace korvo {

namespace {

constexpr TDialogText kTitle{"Text erweitert bearbeiten", "Extended text edit", "Editer texte étendu"};
constexpr TDialogText kTextGroup{"Text", "Text", "Texte"};
constexpr TDialogText kFixed{"Feste &Variable einfügen...", "Insert &fixed variable...",
                             "Insérer &variable fixe..."};
constexpr TDialogText kVariables{"&Benutzervariable einfügen...", "Insert &user variable...",
                                 "Insérer var. &personnalisable..."};
constexpr TDialogText kConstants{"Text&konstante einfügen...", "Insert &text constant...",
                                 "Insérer &constante texte..."};
constexpr TDialogText kDefine{"&Definieren...", "&Define...", "&Définir..."};
constexpr TDialogText kDefine2{"D&efinieren...", "D&efine...", "Défi&nir..."};
constexpr TDialogText kNoVariables{"Es sind keine Benutzervariablen definiert.",
                                   "There are no user variables defined.",
                                   "Il n´y a aucune variable de définie."};
constexpr TDialogText kNoConstants{"Es sind keine Textkonstanten definiert.",
                                   "There are no text constants defined.",
                                   "Il n´y a aucune constante Texte de définie."};

// Longest text of the field (one character less than a text holds, as the text dialog's field).
constexpr int kFieldLength = 254;

} // namespace

// The selection is read before the base handler, which may clear it. If it was cleared, it is
// restored in its original direction: with "abcdef", "cd" selected right to left gives start 2,
// length 2 and cursor 2, and setSelection(4, -2) brings back "cd" with the caret at 2.
void TSelectionKeepingEdit::focusOutEvent(QFocusEvent* event) {
    const int start = selectionStart();
    const int length = selectionLength();
    const bool caretAtStart = start >= 0 && cursorPosition() == start;
    QLineEdit::focusOutEvent(event);
    if (start >= 0 && length > 0 && !hasSelectedText()) {
        if (caretAtStart) {
            setSelection(start + length, -length);
        } else {
            setSelection(start, length);
        }
    }
}

ExtendedTextDialog::ExtendedTextDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("ExtendedTextDialog"));
    setWindowTitle(DialogText(kTitle));

    auto* group = new QGroupBox(DialogText(kTextGroup), this);
    field_ = new TSelectionKeepingEdit(group);
    field_->setObjectName(QStringLiteral("TextField"));
    field_->setMaxLength(kFieldLength);
    GuardStorableText(*field_);
    fixed_ = new QPushButton(DialogText(kFixed), group);
    variables_ = new QPushButton(DialogText(kVariables), group);
    defineVariables_ = new QPushButton(DialogText(kDefine), group);
    constants_ = new QPushButton(DialogText(kConstants), group);
    defineConstants_ = new QPushButton(DialogText(kDefine2), group);
    // With autoDefault off, a button does not become the default when it gets focus, so Return
    // still goes to the dialog's default button.
    for (QPushButton* b : {fixed_, variables_, constants_, defineVariables_, defineConstants_}) {
        b->setAutoDefault(false);
    }
    auto* grid = new QGridLayout(group);
    grid->addWidget(field_, 0, 0, 1, 2);
    grid->addWidget(fixed_, 1, 0);
    grid->addWidget(variables_, 2, 0);
    grid->addWidget(defineVariables_, 2, 1);
    grid->addWidget(constants_, 3, 0);
    grid->addWidget(defineConstants_, 3, 1);
    grid->setColumnStretch(0, 1);

    // One menu is shared by all three buttons and refilled by OpenList on every press.
    menu_ = new QMenu(this);

    const TDialogButtons buttons = AddOkCancelButtons(*this);
    ok_ = buttons.Ok;
    help_ = AddHelpButton(buttons, *this, kExtendedTextHelpTopic);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addStretch();
    layout->addWidget(buttons.Box);
    setMinimumWidth(325);

    connect(fixed_, &QPushButton::clicked, this, [this] { OpenList(fixed_, FixedPlaceholders(), {}); });
    connect(variables_, &QPushButton::clicked, this,
            [this] { OpenList(variables_, UserVariableItems(), DialogText(kNoVariables)); });
    connect(constants_, &QPushButton::clicked, this,
            [this] { OpenList(constants_, TextConstantItems(), DialogText(kNoConstants)); });
    connect(defineVariables_, &QPushButton::clicked, this, [this] {
        if (DefineUserVariables) {
            DefineUserVariables();
        }
    });
    connect(defineConstants_, &QPushButton::clicked, this, [this] {
        if (DefineTextConstants) {
            DefineTextConstants();
        }
    });
    // The hooks cannot be set yet during construction, so both "Define..." buttons start disabled
    // until Run or showEvent checks them again.
    UpdateDefineButtons();
}

// The null QString in ninth place becomes a separator in OpenList, splitting eight document
// placeholders from four parent and child ones.
QStringList ExtendedTextDialog::FixedPlaceholders() {
    return {QStringLiteral("<TIME>"),      QStringLiteral("<DATE>"),         QStringLiteral("<PAGENO>"),
            QStringLiteral("<PAGECOUNT>"), QStringLiteral("<PAGENAME>"),     QStringLiteral("<FILENAME>"),
            QStringLiteral("<VERSION>"),   QStringLiteral("<FILEPATH>"),     QString(),
            QStringLiteral("<PARENT_ID>"), QStringLiteral("<PARENT_VALUE>"), QStringLiteral("<CHILDNO>"),
            QStringLiteral("<CHILDCHAR>")};
}

// Blankness is tested on the trimmed name, but the name is wrapped untrimmed, for example "x"
// becomes "<x>". An unset hook yields an empty list, which makes OpenList show the "no variables"
// message.
QStringList ExtendedTextDialog::UserVariableItems() const {
    QStringList items;
    if (UserVariables) {
        for (const QString& name : UserVariables()) {
            if (!name.trimmed().isEmpty()) {
                items.append(u'<' + name + u'>');
            }
        }
    }
    return items;
}

// Skipping blank constants also keeps empty strings out of OpenList, where they would turn into
// separators.
QStringList ExtendedTextDialog::TextConstantItems() const {
    QStringList items;
    if (TextConstants) {
        for (const QString& constant : TextConstants()) {
            if (!constant.trimmed().isEmpty()) {
                items.append(constant);
            }
        }
    }
    return items;
}

// A caret equal to selectionStart means a backward selection. For the text "hello", cursor 1,
// start 1 and length 3, setSelection(4, -3) selects "ell" with the caret at 1. A length of 0 or
// less only places the caret.
void ExtendedTextDialog::SetText(const QString& text, int cursor, int selectionStart, int selectionLength) {
    field_->setText(text);
    if (selectionLength > 0) {
        if (cursor == selectionStart) {
            field_->setSelection(selectionStart + selectionLength, -selectionLength);
        } else {
            field_->setSelection(selectionStart, selectionLength);
        }
    } else {
        field_->setCursorPosition(cursor);
    }
}

QString ExtendedTextDialog::Text() const {
    return field_->text();
}

// Re-reads the define hooks, which may have changed since the last run; Exec lets the caller
// replace the modal loop.
int ExtendedTextDialog::Run() {
    UpdateDefineButtons();
    return Exec ? Exec(*this) : exec();
}

void ExtendedTextDialog::Insert(const QString& text) {
    // Straight into the field: the clipboard keeps what the user put there.
    field_->insert(text);
    // The focus comes back from the menu, and with it the selection restored by focusOutEvent.
    field_->setFocus();
}

void ExtendedTextDialog::OpenList(QPushButton* button, const QStringList& items, const QString& empty) {
    // Clearing first drops the actions of the previous list, even when this list turns out empty
    // and only a message is shown.
    menu_->clear();
    if (items.isEmpty()) {
        ShowInformation(empty);
        return;
    }
    for (const QString& item : items) {
        if (item.isEmpty()) {
            menu_->addSeparator();
            continue;
        }
        // "&" in a constant is text, not a mnemonic.
        QAction* action = menu_->addAction(QString(item).replace(u'&', QStringLiteral("&&")));
        // The lambda captures the unescaped item, so the field receives a single "&".
        connect(action, &QAction::triggered, this, [this, item] { Insert(item); });
    }
    // popup does not block; it opens at the button's lower left corner.
    menu_->popup(button->mapToGlobal(QPoint(0, button->height())));
}

void ExtendedTextDialog::ShowInformation(const QString& text) {
    if (Inform) {
        Inform(text);
    } else {
        // Used only when no Inform hook is set.
        QMessageBox::information(this, QStringLiteral("Korvo"), text);
    }
}

void ExtendedTextDialog::UpdateDefineButtons() {
    defineVariables_->setEnabled(static_cast<bool>(DefineUserVariables));
    defineConstants_->setEnabled(static_cast<bool>(DefineTextConstants));
}

void ExtendedTextDialog::showEvent(QShowEvent* event) {
    // Help visibility is set on every show, because OnHelp may be set or cleared between runs.
    help_->setVisible(static_cast<bool>(OnHelp));
    UpdateDefineButtons();
    QDialog::showEvent(event);
    if (field_->isEnabled()) {
        field_->setFocus();
    }
}

void ExtendedTextDialog::keyPressEvent(QKeyEvent* event) {
    // F1 is handled here only while OnHelp is set; otherwise it, like every other key, goes to
    // QDialog.
    if (event->key() == Qt::Key_F1 && OnHelp) {
        OnHelp(kExtendedTextHelpTopic);
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace korvo
