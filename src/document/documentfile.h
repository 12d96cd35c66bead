// Inside the document files: the signature, the variable list and the messages of loads and saves.
// The public entry points are in document.h; this header serves the document module and its tests.
#pragma once

#include "objects/processstate.h"

#include <QString>

#include <cstddef>
#include <optional>
#include <vector>

namespace korvo {

class StreamReader;
class StreamWriter;
class TDocument;
struct TDocumentVariable;

// One text in the user-interface language, from its German, English and French forms (UTF-8).
[[nodiscard]] inline QString DocText(const char8_t* de, const char8_t* en, const char8_t* fr) {
    const char8_t* text = LanguageIndex() == 1 ? en : LanguageIndex() == 2 ? fr : de;
    return QString::fromUtf8(reinterpret_cast<const char*>(text));
}

// The name of the page a new or unreadable document consists of.
[[nodiscard]] QString PageOneName();

// The signature: a short string of capacity 10 holding "KORVO" and the two digits of the version.
inline constexpr std::size_t kSignatureCapacity = 10;
inline constexpr int kOldestFileVersion = 40;
void WriteSignature(StreamWriter& out);
// What the first bytes of a file say.
struct TSignature {
    bool Korvo = false;         // the five letters are there
    std::optional<int> Version; // the two digits, when they are digits
    QString VersionText;        // the characters after the letters, for messages
};
// Reads the signature; a file too short to hold it is not a Korvo file.
[[nodiscard]] TSignature ReadSignature(StreamReader& in);

// int32 count, then per variable int32 L, a length byte L and the L bytes of "name|value"; entries
// longer than kMaxVariableEntryWritten are cut.
void WriteVariableList(StreamWriter& out, const TDocument& document);
// Reads the list and merges each entry (MergeVariable); entries without "|" are skipped. Afterwards a
// trailing empty row goes when the table has more than two rows.
void ReadVariableList(StreamReader& in, TDocument& document);
// ReadVariableList in two steps, for a file read whole before anything of it is taken: the entries
// as stored (those without "|" skipped), and their merge into the table with the trailing-row rule.
[[nodiscard]] std::vector<TDocumentVariable> ReadVariableEntries(StreamReader& in);
void MergeVariables(TDocument& document, const std::vector<TDocumentVariable>& entries);

// Messages (caption "Korvo").
[[nodiscard]] QString NotKorvoFileMessage(const QString& displayName);
[[nodiscard]] QString UnknownVersionMessage(const QString& displayName, const QString& version);
[[nodiscard]] QString DamagedFileMessage(const QString& displayName, std::size_t offset);
[[nodiscard]] QString CannotReadMessage(const QString& path);
// A form sheet that damage cut short: nothing of it was taken.
[[nodiscard]] QString DamagedFormSheetMessage(const QString& displayName, std::size_t offset);
// A document, page or library file chosen where a form sheet was asked for.
[[nodiscard]] QString DocumentAsFormSheetMessage(const QString& displayName);

} // namespace korvo
