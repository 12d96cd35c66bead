/*
 * Builds the contact dialog: a name field and a text field, each limited to kMaxLength characters
 * and guarded by GuardStorableText, a "..." button for the extended text, a font button, and OK,
 * Cancel and Help. The owner fills it with SetContact and reads it back with Name and Text, which
 * cut both values to kMaxLength. The extended text, font, help and refusal messages go through
 * optional hooks, and each action does nothing when its hook is unset.
 */
#include "dialogs/contactdialog.h"

#include "dialogs/dialogtext.h"
#include "dialogs/storabletextguard.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace korvo {

ContactDialog::ContactDialog(QWidget* parent) : QDialog(parent) {
    static constexpr TDialogText caption{"Kontakt", "Contact", "Contact"};
    static constexpr TDialogText properties{"Eigenschaften", "Properties", "Propriétés"};
    static constexpr TDialogText nameLabel{"Name:", "Name:", "Nom :"};
    static constexpr TDialogText textLabel{"Text:", "Text:", "Texte :"};
    static constexpr TDialogText fontButton{"&Schrift...", "&Font...", "&Police..."};
    setObjectName(QStringLiteral("ContactDialog"));
    setWindowTitle(DialogText(caption));
    name_ = new QLineEdit(this);
    name_->setObjectName(QStringLiteral("Name"));
    name_->setMaxLength(kMaxLength);
    text_ = new QLineEdit(this);
    text_->setObjectName(QStringLiteral("Text"));
    text_->setMaxLength(kMaxLength);
    // Refusal messages go to OnRefusedText when it is set and are dropped otherwise; the text
    // field below uses the same handler.
    GuardStorableText(*name_, [this](const QString& message) {
        if (OnRefusedText) {
            OnRefusedText(message);
        }
    });
    GuardStorableText(*text_, [this](const QString& message) {
        if (OnRefusedText) {
            OnRefusedText(message);
        }
    });
    more_ = new QPushButton(QStringLiteral("..."), this);
    more_->setObjectName(QStringLiteral("More"));
    // Without auto-default, pressing Enter while this button has focus still triggers OK, the
    // default button, instead of opening the extended editor.
    more_->setAutoDefault(false);
    font_ = new QPushButton(DialogText(fontButton), this);
    font_->setAutoDefault(false);
    connect(more_, &QPushButton::clicked, this, [this] {
        if (!EditExtendedText) {
            return;
        }
        // A cancelled edit (nullopt) leaves the field as it is; an accepted text is cut to
        // kMaxLength, so a 300-character result keeps its first 255.
        if (const std::optional<QString> edited = EditExtendedText(text_->text())) {
            text_->setText(edited->left(kMaxLength));
        }
    });
    connect(font_, &QPushButton::clicked, this, [this] {
        if (EditFont) {
            EditFont();
        }
    });

    auto* group = new QGroupBox(DialogText(properties), this);
    auto* textRow = new QHBoxLayout;
    textRow->addWidget(text_);
    textRow->addWidget(more_);
    auto* form = new QFormLayout(group);
    form->addRow(DialogText(nameLabel), name_);
    form->addRow(DialogText(textLabel), textRow);
    // The empty label places the font button in the field column, under the text row.
    form->addRow(QString(), font_);

    auto* ok = new QPushButton(DialogText(kOkText), this);
    ok->setDefault(true);
    auto* cancel = new QPushButton(DialogText(kCancelText), this);
    auto* help = new QPushButton(DialogText(kHelpText), this);
    help->setAutoDefault(false);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, [this] {
        if (OnHelp) {
            OnHelp(kHelpTopic);
        }
    });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addWidget(help);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(buttons);
}

void ContactDialog::SetContact(const QString& name, const QString& text) {
    // Both values are cut to the field limit; focus and selection go to the name, so typing
    // replaces it.
    name_->setText(name.left(kMaxLength));
    text_->setText(text.left(kMaxLength));
    name_->setFocus();
    name_->selectAll();
}

QString ContactDialog::Name() const {
    return name_->text().left(kMaxLength);
}

QString ContactDialog::Text() const {
    return text_->text().left(kMaxLength);
}

void ContactDialog::keyPressEvent(QKeyEvent* event) {
    // F1 opens help only when OnHelp is set; otherwise the dialog's own key handling gets the key.
    if (event->key() == Qt::Key_F1 && OnHelp) {
        OnHelp(kHelpTopic);
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace korvo
