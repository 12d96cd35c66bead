// Keeps characters that a drawing cannot store (everything outside Windows-1252) out of a text
// field where they are typed: the field refuses them and says which characters it refused, in a
// tool tip at the field, and `OnRefused` hears of it too (a dialog may show the message in a
// label of its own).
#pragma once

#include "dialogs/dialogtext.h"

#include <QString>

#include <functional>

class QLineEdit;
class QPlainTextEdit;

namespace korvo {

inline constexpr TDialogText kNotStorableText{
    "Diese Zeichen können in Korvo-Dateien nicht gespeichert werden: %1",
    "These characters cannot be stored in Korvo files: %1",
    "Ces caractères ne peuvent pas être enregistrés dans les fichiers Korvo : %1"};

// The message for the characters of `typed` that cannot be stored (each named once).
[[nodiscard]] QString NotStorableMessage(const QString& typed);

// A line field keeps its last storable text: typing, pasting or setText with a character it cannot
// hold leaves the field as it was and shows the message.
void GuardStorableText(QLineEdit& field, std::function<void(const QString& message)> onRefused = {});
// A multi-line field drops such characters as they arrive (the caret stays where it was typed)
// and shows the message.
void GuardStorableText(QPlainTextEdit& field, std::function<void(const QString& message)> onRefused = {});

} // namespace korvo
