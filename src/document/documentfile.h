// Inside the document files: the signature, the variable list and the messages of loads and saves.
// The public entry points are in document.h; this header serves the document module, the windows that
// read documents page by page, and the tests.
#pragma once

#include "document/document.h"
#include "objects/processstate.h"

#include <QString>

#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

namespace korvo {

class StreamReader;
class StreamWriter;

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

// --- Loads that report each page ------------------------------------------------------------------
// A document load can report each page record it has read, so that a window shows the stored page
// as soon as it exists, shows the progress and lets the user abandon the open.
struct TPageRead {
    // The index in the document of the page just read.
    std::size_t PageIndex = 0;
    // The page the file stores as shown (not yet limited to the pages the file holds).
    int ShownPageIndex = 0;
    // The share of the file's bytes consumed so far, 0 .. 1. A 50 or 60 document that is read a
    // second time with the designator flag it carries starts again from its first page (every page
    // of the first reading is gone by then) and from the fraction of that page.
    double Fraction = 0;
};
// Answers whether the load goes on; false abandons it after that page.
using PageReadHook = std::function<bool(const TPageRead&)>;

// An abandoned load (TFileResult::Abandoned) is not Ok and has no message: the document holds what
// was read up to then, and it is the caller who stopped the load that puts back what it had before.
// LoadDocumentBytes and LoadDocumentFile, calling the hook after each page record in Document mode
// (other modes never call it). An abandoned load of a file leaves DocumentFileName empty, as any
// load that is not Ok does.
[[nodiscard]] TFileResult LoadDocumentBytes(TDocument& document, QByteArrayView bytes, DocumentLoadMode mode,
                                            const QString& displayName, const PageReadHook& afterPage);
[[nodiscard]] TFileResult LoadDocumentFile(TDocument& document, const QString& path, DocumentLoadMode mode,
                                           const PageReadHook& afterPage);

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
