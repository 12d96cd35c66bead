// The text constants: phrases the user keeps for texts (a company name, a standard remark) and
// inserts through the extended text dialog. They live in USERTEXT.DAT in the data folder, one
// constant per line; the list is kept sorted and free of blank entries.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <cstddef>

namespace korvo {

inline constexpr const char* kTextConstantsFileName = "USERTEXT.DAT";
// Most bytes read from the file; the rest of a larger file is ignored.
inline constexpr qint64 kMaxTextConstantsFileSize = 1 << 20;
// Most constants kept from a file.
inline constexpr qsizetype kMaxTextConstants = 10000;

// The list sorted alphabetically (ignoring case, then by case) without the entries that are
// blank after trimming.
[[nodiscard]] QStringList CleanTextConstants(QStringList constants);
// The constants of file bytes (Windows-1252, lines ended by CR LF, LF or CR): each line made
// storable in a text and cut to the longest text, at most kMaxTextConstants of them, cleaned.
[[nodiscard]] QStringList ParseTextConstants(QByteArrayView bytes);
// The file bytes of the list: one line per constant (CR LF), cleaned, characters the file
// cannot hold replaced.
[[nodiscard]] QByteArray FormatTextConstants(const QStringList& constants);

// The file of a data folder. Load gives the cleaned list, empty when the file is missing or
// unreadable; Save writes the cleaned list and reports whether the file was written.
class TTextConstantsFile {
public:
    TTextConstantsFile() = default;
    explicit TTextConstantsFile(QString dataFolder);

    [[nodiscard]] QString Path() const;
    [[nodiscard]] QStringList Load() const;
    bool Save(const QStringList& constants) const;

private:
    QString folder_;
};

} // namespace korvo
