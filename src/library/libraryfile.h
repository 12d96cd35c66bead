// Library page files (*.LIB): one named library page each, the components the library panel shows.
//
// Layout: the signature (a short string of capacity 10 holding "KORVO" and two version digits),
// int32 0 (the page shown), int32 n − 1 (the last page index, always 0 when written), then n page
// records of the library form: name, sheet fields and the object list, nothing after it. Files of
// every version from 40 to 70 are read; version 70 is written.
//
// The bytes are hostile. Damage stops the read with a message; what was read whole before it stays
// on the page, and the result says the page was read only in part so that nobody writes it back
// over the file it came from.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <cstddef>

namespace korvo {

class TEditor;

// The outcome of reading or writing a library page file.
struct TLibraryFileResult {
    // False when the file was refused (unreadable, not a Korvo file, unknown version, cannot be
    // written) or damaged.
    bool Ok = true;
    // Damage stopped the read after the signature: the page holds what was read before it.
    bool Partial = false;
    // The page must not be written back to the file it was read from: set for a partial read (and,
    // by the library pages, for a file they could not read at all).
    bool ReadOnly = false;
    // The text to show (caption "Korvo") when something went wrong, in the user-interface language.
    QString Message;
    // The message calls for the error icon (wrong kind, damage) rather than the information icon.
    bool ErrorIcon = false;
    // The version the file carried (40 .. 70); 0 when none was read.
    int Version = 0;
    explicit operator bool() const { return Ok; }
};

// The bytes of a library page file holding the page: its name, sheet fields, stored scroll
// position and every object, newest version.
[[nodiscard]] QByteArray LibraryPageBytes(const TEditor& page);
// Writes the page through a temporary file that replaces the old one only when all was written.
TLibraryFileResult WriteLibraryPageFile(const TEditor& page, const QString& path);

// Reads a library page file into the page: each page record's name and sheet fields replace the
// page's, its objects are appended (callers that show a library page pass an empty page), and the
// parent and child components among the objects read are linked. displayName (the file name
// without folder) goes into messages.
TLibraryFileResult ReadLibraryPageBytes(TEditor& page, QByteArrayView bytes, const QString& displayName);
TLibraryFileResult ReadLibraryPageFile(TEditor& page, const QString& path);

// The page name stored in a library page file, read without checking the signature (the listing
// of a library folder). A file too short to hold the name is listed under its file name without
// extension.
[[nodiscard]] QString ReadLibraryPageName(const QString& path);

// Offset and size of what a library page file holds before its page record, and the smallest page
// record (the sheet fields and an empty object list).
inline constexpr std::size_t kLibraryHeaderSize = 19;
inline constexpr std::size_t kMinLibraryPageRecord = 61;

// The message for a library page that damage cut short.
[[nodiscard]] QString DamagedLibraryPageMessage(const QString& displayName, std::size_t offset);

} // namespace korvo
