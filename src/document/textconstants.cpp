/*
 * Converts the text constants between the list the program uses and the bytes of their file, and
 * loads and saves that file in a data folder. Parsing and formatting both pass through
 * CleanTextConstants. As a result, a loaded or saved list is always sorted and has no blank
 * entries.
 */
#include "document/textconstants.h"
#include "objects/savefile.h"

#include "objects/binarystream.h"
#include "objects/text.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <utility>

namespace korvo {

QStringList CleanTextConstants(QStringList constants) {
    // Entries made only of whitespace count as blank, while exact duplicates are kept.
    constants.removeIf([](const QString& c) { return c.trimmed().isEmpty(); });
    std::stable_sort(constants.begin(), constants.end(), [](const QString& a, const QString& b) {
        const int folded = QString::compare(a, b, Qt::CaseInsensitive);
        // Order ignores case first, with case as the tie-break: "b", "a", "A" become "A", "a",
        // "b".
        return folded != 0 ? folded < 0 : QString::compare(a, b, Qt::CaseSensitive) < 0;
    });
    return constants;
}

QStringList ParseTextConstants(QByteArrayView bytes) {
    bytes = bytes.first(std::min<qsizetype>(bytes.size(), kMaxTextConstantsFileSize));
    QStringList constants;
    qsizetype start = 0;
    // Blank lines do not count toward kMaxTextConstants, since only kept lines are appended.
    while (start < bytes.size() && constants.size() < kMaxTextConstants) {
        qsizetype end = start;
        while (end < bytes.size() && bytes[end] != '\n' && bytes[end] != '\r') {
            ++end;
        }
        const QString line = FromCp1252(bytes.sliced(start, end - start));
        if (!line.trimmed().isEmpty()) {
            constants.append(MakeStorableText(line).Text);
        }
        // CR LF counts as one line end.
        start = end + (end + 1 < bytes.size() && bytes[end] == '\r' && bytes[end + 1] == '\n' ? 2 : 1);
    }
    return CleanTextConstants(std::move(constants));
}

QByteArray FormatTextConstants(const QStringList& constants) {
    QByteArray out;
    for (const QString& c : CleanTextConstants(constants)) {
        out += ToCp1252(MakeStorableText(c).Text);
        // Every line ends in CR LF, the last one included.
        out += "\r\n";
    }
    return out;
}

TTextConstantsFile::TTextConstantsFile(QString dataFolder) : folder_(std::move(dataFolder)) {}

QString TTextConstantsFile::Path() const {
    return QDir(folder_).filePath(QString::fromLatin1(kTextConstantsFileName));
}

QStringList TTextConstantsFile::Load() const {
    QFile file(Path());
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    // read caps the bytes as well, and a missing or unreadable file gives an empty list.
    return ParseTextConstants(file.read(kMaxTextConstantsFileSize));
}

bool TTextConstantsFile::Save(const QStringList& constants) const {
    return WriteFileWhole(Path(), FormatTextConstants(constants));
}

} // namespace korvo
