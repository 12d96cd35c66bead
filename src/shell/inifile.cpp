/*
 * Parses Windows-1252 INI text into ordered sections of key/value entries, answers lookups with
 * fallbacks, and rewrites such text either to replace a section or to set single keys. A repeated
 * section header reopens the first section of that name; a repeated key is stored again, but
 * lookups return its first occurrence. Both writers split the old text into lines, copy lines
 * outside the target section unchanged, end every line with CR LF and encode the result back to
 * Windows-1252. An entry is written only if the encoding can hold it and it fits on one line.
 */
#include "shell/inifile.h"

#include "objects/binarystream.h"

#include <QFile>

#include <algorithm>
#include <limits>
#include <optional>

namespace korvo {

TIniReader TIniReader::FromFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return FromBytes(file.read(kMaxFileSize));
}

TIniReader TIniReader::FromBytes(const QByteArray& bytes) {
    TIniReader ini;
    // The size cut is repeated here because FromBytes can also be called directly with longer
    // data.
    const QString text = FromCp1252(QByteArrayView(bytes).first(std::min(bytes.size(), kMaxFileSize)));
    Section* current = nullptr;
    // Splitting at LF alone and then trimming each line also removes the CR of CR LF ends.
    for (QStringView line : QStringView(text).split(u'\n')) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(u';')) {
            continue;
        }
        if (line.startsWith(u'[')) {
            const qsizetype close = line.indexOf(u']');
            if (close < 0) {
                current = nullptr; // a damaged header: its keys belong to no section
                continue;
            }
            // "[ Main ] junk" names the section "Main": text after the first ] is ignored and
            // blanks inside the brackets are trimmed.
            const QString name = line.sliced(1, close - 1).trimmed().toString();
            current = nullptr;
            for (Section& s : ini.sections_) {
                if (s.name.compare(name, Qt::CaseInsensitive) == 0) {
                    current = &s;
                    break;
                }
            }
            if (current == nullptr) {
                // Growing the vector may move earlier sections, but current only ever points at
                // the element just found or added, and it is set afresh at every header.
                current = &ini.sections_.emplace_back(Section{name, {}});
            }
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        // Lines before any valid header, lines without "=", and lines starting with "=" (an empty
        // key) are skipped.
        if (current == nullptr || eq <= 0) {
            continue;
        }
        QStringView value = line.sliced(eq + 1).trimmed();
        // Only one enclosing pair of quotes comes off: ""a"" keeps "a", and a lone quote character
        // stays as it is.
        if (value.size() >= 2 && value.startsWith(u'"') && value.endsWith(u'"')) {
            value = value.sliced(1, value.size() - 2);
        }
        current->entries.push_back({line.first(eq).trimmed().toString(), value.toString()});
    }
    return ini;
}

const QString* TIniReader::Find(const QString& section, const QString& key) const {
    for (const Section& s : sections_) {
        // Only the first section with a matching name is searched; FromBytes merges repeated
        // headers, so there is only one.
        if (s.name.compare(section, Qt::CaseInsensitive) != 0) {
            continue;
        }
        for (const Entry& e : s.entries) {
            if (e.key.compare(key, Qt::CaseInsensitive) == 0) {
                return &e.value;
            }
        }
        return nullptr;
    }
    return nullptr;
}

bool TIniReader::HasKey(const QString& section, const QString& key) const {
    return Find(section, key) != nullptr;
}

QString TIniReader::ReadString(const QString& section, const QString& key, const QString& fallback) const {
    const QString* value = Find(section, key);
    return value != nullptr ? *value : fallback;
}

namespace {

// The leading decimal integer of a value, if it has one that fits an int.
std::optional<int> LeadingInteger(const QString& value) {
    // An optional sign, then digits up to the first non-digit: "-17px" gives -17, while "+" and
    // "abc" give none.
    qsizetype i = 0;
    bool negative = false;
    if (i < value.size() && (value.at(i) == u'-' || value.at(i) == u'+')) {
        negative = value.at(i) == u'-';
        ++i;
    }
    const qsizetype firstDigit = i;
    long long result = 0;
    for (; i < value.size() && value.at(i) >= u'0' && value.at(i) <= u'9'; ++i) {
        result = result * 10 + (value.at(i).unicode() - u'0');
        // The bound is one above the int maximum so that the most negative int still parses;
        // longer digit runs stop here long before the long long could overflow.
        if (result > static_cast<long long>(std::numeric_limits<int>::max()) + 1) {
            return std::nullopt;
        }
    }
    if (i == firstDigit) {
        return std::nullopt;
    }
    result = negative ? -result : result;
    // A positive value one above the int maximum is refused here.
    if (result > std::numeric_limits<int>::max() || result < std::numeric_limits<int>::min()) {
        return std::nullopt;
    }
    return static_cast<int>(result);
}

} // namespace

int TIniReader::ReadInteger(const QString& section, const QString& key, int fallback) const {
    const QString* value = Find(section, key);
    return value != nullptr ? LeadingInteger(*value).value_or(fallback) : fallback;
}

bool TIniReader::ReadBool(const QString& section, const QString& key, bool fallback) const {
    const QString* value = Find(section, key);
    const std::optional<int> number = value != nullptr ? LeadingInteger(*value) : std::nullopt;
    // "0x5" reads as 0 and so gives false; "yes" has no leading integer and gives the fallback.
    return number.has_value() ? *number != 0 : fallback;
}

namespace {

// Whether a key and its value can stand on one line of the file.
bool StorableEntry(const QString& key, const QString& value) {
    // A line break in the key or the value would split the entry across lines and change what a
    // reader sees.
    return IsCp1252Encodable(key) && IsCp1252Encodable(value) && !key.contains(u'\n') &&
           !value.contains(u'\n');
}

// The lines of a settings file (bounded by the reader's limit), without their line ends.
QStringList IniLines(const QByteArray& text) {
    const QString old =
        FromCp1252(QByteArrayView(text).first(std::min(text.size(), TIniReader::kMaxFileSize)));
    QStringList lines = old.split(u'\n');
    // A final LF leaves an empty last piece, which is dropped so that each rewrite does not add a
    // blank line; "a\r\nb\r\n" gives "a" and "b".
    if (!lines.isEmpty() && lines.back().isEmpty()) {
        lines.removeLast();
    }
    for (QString& line : lines) {
        if (line.endsWith(u'\r')) {
            line.chop(1);
        }
    }
    return lines;
}

// The name of the section a trimmed line opens, when the line is a section header.
std::optional<QStringView> SectionHeader(QStringView trimmed) {
    if (!trimmed.startsWith(u'[')) {
        return std::nullopt;
    }
    const qsizetype close = trimmed.indexOf(u']');
    // A header without a usable name, such as "[" or "[]", yields an empty view: it still ends the
    // current section but never matches a name.
    return close > 0 ? std::optional(trimmed.sliced(1, close - 1).trimmed()) : std::optional(QStringView());
}

} // namespace

QByteArray ReplaceIniSection(const QByteArray& text, const QString& section,
                             const std::vector<std::pair<QString, QString>>& entries) {
    const QString crlf = QStringLiteral("\r\n");
    QString body = QLatin1Char('[') + section + QLatin1Char(']') + crlf;
    for (const auto& [key, value] : entries) {
        if (StorableEntry(key, value)) {
            body += key + QLatin1Char('=') + value + crlf;
        }
    }
    QString out;
    bool inSection = false;
    bool written = false;
    for (const QString& line : IniLines(text)) {
        if (const std::optional<QStringView> header = SectionHeader(QStringView(line).trimmed())) {
            // Every header of the target section is dropped together with its lines, and the new
            // body goes where the first of them stood.
            const bool isTarget = !header->isEmpty() && header->compare(section, Qt::CaseInsensitive) == 0;
            inSection = isTarget;
            if (isTarget) {
                if (!written) {
                    out += body;
                    written = true;
                }
                continue;
            }
        }
        // Lines before the first header are kept, because inSection starts false.
        if (!inSection) {
            out += line + crlf;
        }
    }
    if (!written) {
        out += body;
    }
    return ToCp1252(out);
}

QByteArray SetIniValues(const QByteArray& text, const QString& section,
                        const std::vector<std::pair<QString, QString>>& entries) {
    const QString crlf = QStringLiteral("\r\n");
    std::vector<std::pair<QString, QString>> pending;
    for (const auto& entry : entries) {
        const auto& [key, value] = entry;
        // A key containing "=" could not be read back as written, since the reader splits at the
        // first "=".
        if (StorableEntry(key, value) && !key.contains(u'=')) {
            pending.push_back(entry);
        }
    }
    QString out;
    bool inSection = false;
    bool seen = false;
    // The keys not found in the section go in after its last line.
    auto flush = [&] {
        for (const auto& [key, value] : pending) {
            out += key + QLatin1Char('=') + value + crlf;
        }
        pending.clear();
    };
    for (const QString& line : IniLines(text)) {
        if (const std::optional<QStringView> header = SectionHeader(QStringView(line).trimmed())) {
            if (inSection) {
                flush();
            }
            // Only the first header of the section is edited; seen turns off later repeats, whose
            // lines pass through unchanged.
            inSection = !header->isEmpty() && !seen && header->compare(section, Qt::CaseInsensitive) == 0;
            seen = seen || inSection;
        } else if (inSection) {
            const qsizetype equals = line.indexOf(u'=');
            if (equals > 0) {
                // The key is matched ignoring case and surrounding blanks, and the line keeps its
                // text up to "=": "Size = 3" set to 5 becomes "Size =5".
                const QString key = line.first(equals).trimmed();
                const auto found = std::find_if(pending.begin(), pending.end(), [&key](const auto& entry) {
                    return entry.first.compare(key, Qt::CaseInsensitive) == 0;
                });
                if (found != pending.end()) {
                    out += line.first(equals + 1) + found->second + crlf;
                    // Erasing the entry leaves any later line with the same key as it was.
                    pending.erase(found);
                    continue;
                }
            }
        }
        out += line + crlf;
    }
    // Ending inside the section means it was the last one, so the remaining keys go at the very
    // end; a section never seen is appended, with its header, only when something is left to
    // write.
    if (inSection) {
        flush();
    } else if (!seen && !pending.empty()) {
        out += QLatin1Char('[') + section + QLatin1Char(']') + crlf;
        flush();
    }
    return ToCp1252(out);
}

} // namespace korvo
