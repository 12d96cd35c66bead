/*
 * Keeps the color dialog's custom colors in a text file of "Color<letter>=<hex>" lines, one line
 * per slot. ParseCustomColors and FormatCustomColors convert between that text and a TCustomColors
 * array of optional slots. TCustomColorFile ties both to a file in the data folder and to
 * QColorDialog's process-wide custom colors: Load copies the file into them, and Save writes all
 * of them back.
 */
#include "dialogs/customcolors.h"
#include "objects/savefile.h"

#include "objects/canvas.h"

#include <QColorDialog>
#include <QDir>
#include <QFile>
#include <QStringList>

#include <utility>

namespace korvo {

namespace {

// Longest file read: sixteen lines and some slack; anything longer is not ours.
constexpr qint64 kMaxFileSize = 64 * 1024;

} // namespace

// Only lines with '=', a six-character name starting "Color" in any case, and one to six hex
// digits count; a later line for the same slot overwrites an earlier one. For example, "colorc =
// ff00" sets slot 2 to 0xFF00. Slots without a valid line stay empty.
TCustomColors ParseCustomColors(const QString& text) {
    TCustomColors colors;
    const QStringList lines = text.split(u'\n');
    for (QString line : lines) {
        line = line.trimmed();
        const qsizetype eq = line.indexOf(u'=');
        if (eq < 0) {
            continue;
        }
        const QString name = line.left(eq).trimmed();
        const QString value = line.mid(eq + 1).trimmed();
        if (name.size() != 6 || !name.startsWith(QLatin1String("Color"), Qt::CaseInsensitive)) {
            continue;
        }
        // The letter is uppercased, so 'c' and 'C' both give slot 2; characters below 'A' give a
        // negative slot, which is rejected.
        const int slot = name.at(5).toUpper().unicode() - u'A';
        if (slot < 0 || slot >= kCustomColorCount || value.isEmpty() || value.size() > 6) {
            continue;
        }
        bool ok = false;
        const uint colour = value.toUInt(&ok, 16);
        if (ok) {
            colors[static_cast<std::size_t>(slot)] = static_cast<TColor>(colour);
        }
    }
    return colors;
}

QString FormatCustomColors(const TCustomColors& colors) {
    QString text;
    for (int i = 0; i < kCustomColorCount; ++i) {
        // An empty slot is written as white, so the text always has one line per slot.
        const TColor c = colors[static_cast<std::size_t>(i)].value_or(clWhite);
        text += QStringLiteral("Color%1=%2\n")
                    .arg(QChar(u'A' + i))
                    .arg(static_cast<uint>(c) & 0xFFFFFFu, 6, 16, QLatin1Char('0'));
    }
    return text;
}

TCustomColorFile::TCustomColorFile(QString dataFolder) : folder_(std::move(dataFolder)) {}

QString TCustomColorFile::Path() const {
    // With no data folder the path is empty: Load does nothing and Save returns false.
    return folder_.isEmpty() ? QString() : QDir(folder_).filePath(QString::fromLatin1(kCustomColorsFileName));
}

void TCustomColorFile::Load() const {
    QFile file(Path());
    if (Path().isEmpty() || !file.open(QIODevice::ReadOnly)) {
        return;
    }
    // At most kMaxFileSize bytes are read, as Latin-1; only slots found in the file replace
    // QColorDialog's colors, and the other slots keep what they had.
    const TCustomColors colors = ParseCustomColors(QString::fromLatin1(file.read(kMaxFileSize)));
    for (int i = 0; i < kCustomColorCount; ++i) {
        if (const auto& c = colors[static_cast<std::size_t>(i)]) {
            QColorDialog::setCustomColor(i, ToQColor(*c));
        }
    }
}

bool TCustomColorFile::Save() const {
    if (Path().isEmpty()) {
        return false;
    }
    TCustomColors colors;
    for (int i = 0; i < kCustomColorCount; ++i) {
        // Every slot is taken from QColorDialog, so the file is written whole, and the result of
        // the write is what Save returns.
        colors[static_cast<std::size_t>(i)] = FromQColor(QColorDialog::customColor(i));
    }
    return WriteFileWhole(Path(), FormatCustomColors(colors).toLatin1());
}

} // namespace korvo
