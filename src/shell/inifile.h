// A small reader for INI files: sections and keys are found ignoring case, values are kept as
// written (surrounding blanks and one pair of enclosing double quotes removed, as the platform's
// INI functions do). The first occurrence of a section or key wins. The file is Windows-1252 text
// and is read only up to a fixed size, so a damaged or hostile file cannot make the reader grow
// without bound.
#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <utility>
#include <vector>

namespace korvo {

class TIniReader {
public:
    // Files longer than this are read only up to it.
    static constexpr qsizetype kMaxFileSize = 1024 * 1024;

    TIniReader() = default;
    // Reads a file; a missing or unreadable file gives an empty reader.
    [[nodiscard]] static TIniReader FromFile(const QString& path);
    // Parses INI text given as Windows-1252 bytes.
    [[nodiscard]] static TIniReader FromBytes(const QByteArray& bytes);

    [[nodiscard]] bool HasKey(const QString& section, const QString& key) const;
    [[nodiscard]] QString ReadString(const QString& section, const QString& key,
                                     const QString& fallback) const;
    // The leading decimal integer of the value (an optional sign, then digits, as the platform's
    // integer reader takes it); the fallback when the value is missing, has no digits or does not
    // fit an int.
    [[nodiscard]] int ReadInteger(const QString& section, const QString& key, int fallback) const;
    // A value of "0" is false, any other integer true; the fallback when no integer is there.
    [[nodiscard]] bool ReadBool(const QString& section, const QString& key, bool fallback) const;

private:
    struct Entry {
        QString key;
        QString value;
    };
    struct Section {
        QString name;
        std::vector<Entry> entries;
    };
    [[nodiscard]] const QString* Find(const QString& section, const QString& key) const;

    std::vector<Section> sections_;
};

// The INI text with one section erased and written anew with the entries, in their order; every
// other line stays as it was. The section stays where it was, or goes to the end when it is new.
// The text is Windows-1252 with CR LF line ends; entries whose key or value that code cannot hold
// are left out, so that no value is ever stored changed.
[[nodiscard]] QByteArray ReplaceIniSection(const QByteArray& text, const QString& section,
                                           const std::vector<std::pair<QString, QString>>& entries);

// The INI text with some keys of one section set: a key that is there (found ignoring case) takes
// the new value in its line, every other key is added at the end of the section, and a missing
// section is added at the end. Every other line stays as it was; the output is as for
// ReplaceIniSection, and entries it cannot hold are left out likewise.
[[nodiscard]] QByteArray SetIniValues(const QByteArray& text, const QString& section,
                                      const std::vector<std::pair<QString, QString>>& entries);

} // namespace korvo
