#include "dialogs/storabletextguard.h"

#include "objects/text.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QToolTip>
#include <QValidator>

#include <algorithm>
#include <memory>
#include <utility>

namespace korvo {

namespace {

void ShowRefusal(QWidget& field, const QString& message,
                 const std::function<void(const QString& message)>& onRefused) {
    QToolTip::showText(field.mapToGlobal(QPoint(0, field.height())), message, &field);
    if (onRefused) {
        onRefused(message);
    }
}

// Accepts exactly the texts a drawing can store; tells the field's owner of each refusal.
class StorableTextValidator : public QValidator {
public:
    StorableTextValidator(QLineEdit& field, std::function<void(const QString& message)> onRefused)
        : QValidator(&field), field_(field), onRefused_(std::move(onRefused)) {}

    State validate(QString& input, int& /*pos*/) const override {
        if (IsStorableText(input)) {
            return Acceptable;
        }
        ShowRefusal(field_, NotStorableMessage(input), onRefused_);
        return Invalid;
    }

private:
    QLineEdit& field_;
    std::function<void(const QString& message)> onRefused_;
};

} // namespace

QString NotStorableMessage(const QString& typed) {
    return DialogText(kNotStorableText).arg(MakeStorableText(typed, int(typed.size())).Replaced);
}

void GuardStorableText(QLineEdit& field, std::function<void(const QString& message)> onRefused) {
    field.setValidator(new StorableTextValidator(field, std::move(onRefused)));
}

void GuardStorableText(QPlainTextEdit& field, std::function<void(const QString& message)> onRefused) {
    // Set while the guard puts back the characters it keeps, which changes the document again.
    auto replacing = std::make_shared<bool>(false);
    QObject::connect(
        field.document(), &QTextDocument::contentsChange, &field,
        [&field, replacing, onRefused = std::move(onRefused)](int from, int /*removed*/, int added) {
            if (added <= 0 || *replacing) {
                return;
            }
            QTextCursor cursor(field.document());
            cursor.setPosition(from);
            // A whole new text counts the document's closing paragraph separator too, one past
            // the last position a cursor can take.
            cursor.setPosition(std::min(from + added, field.document()->characterCount() - 1),
                               QTextCursor::KeepAnchor);
            // The paragraph separator of the selection is a line break, which the
            // lines of a block hold as their separation.
            const QString addedText = cursor.selectedText().replace(QChar::ParagraphSeparator, u'\n');
            if (IsStorableText(addedText)) {
                return;
            }
            const TStorableText storable = MakeStorableText(addedText, int(addedText.size()));
            QString kept;
            for (const QChar c : addedText) {
                if (!storable.Replaced.contains(c)) {
                    kept += c;
                }
            }
            *replacing = true;
            cursor.insertText(kept);
            *replacing = false;
            ShowRefusal(field, NotStorableMessage(addedText), onRefused);
        });
}

} // namespace korvo
