// Strings of texts as files store them: the check and the repair of text that enters, and the
// counted strings of the text records.
#include "objects/binarystream.h"
#include "objects/text.h"

#include <QCoreApplication>

#include <algorithm>

namespace korvo {

bool IsStorableText(const QString& text) {
    return IsCp1252Encodable(text);
}

TStorableText MakeStorableText(const QString& text, int maxLength) {
    TStorableText out;
    const qsizetype limit = std::max(0, maxLength);
    // Mostly the text can be stored as it is: it is kept, not copied.
    if (text.size() <= limit &&
        std::all_of(text.begin(), text.end(), [](QChar c) { return Cp1252Byte(c) >= 0; })) {
        out.Text = text;
        return out;
    }
    out.Text.reserve(std::min(text.size(), limit));
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (out.Text.size() == limit) {
            out.Cut = true;
            break;
        }
        const QChar c = text[i];
        if (Cp1252Byte(c) >= 0) {
            out.Text.append(c);
            continue;
        }
        // A character beyond the 16-bit range is a surrogate pair: one character, one replacement.
        QString original(c);
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            original.append(text[++i]);
        }
        if (!out.Replaced.contains(original)) {
            out.Replaced.append(original);
        }
        out.Text.append(QChar(kReplacementChar));
    }
    return out;
}

QString ReadCountedString(StreamReader& in, std::size_t capacity) {
    const std::size_t at = in.Position();
    const std::int32_t length = in.ReadInt32();
    if (length < 0 || static_cast<std::size_t>(length) > std::min<std::size_t>(capacity, 255)) {
        in.Fail(QCoreApplication::translate("StreamReader",
                                            "Damaged data: a string of %1 characters at byte %2 exceeds "
                                            "its field.")
                    .arg(length)
                    .arg(at));
    }
    // The length byte and the characters must still be there.
    in.CheckCount(std::int64_t{length} + 1, 1);
    const std::uint8_t lengthByte = in.ReadByte();
    if (lengthByte != length) {
        in.Fail(QCoreApplication::translate(
                    "StreamReader", "Damaged data: the string at byte %1 gives two lengths, %2 and %3.")
                    .arg(at)
                    .arg(length)
                    .arg(lengthByte));
    }
    return in.ReadString(static_cast<std::size_t>(length));
}

void WriteCountedString(StreamWriter& out, const QString& text, std::size_t capacity) {
    // One byte per UTF-16 unit: the cut is the same before and after encoding.
    const auto n = static_cast<qsizetype>(std::min<std::size_t>({capacity, 255, std::size_t(text.size())}));
    out.WriteInt32(static_cast<std::int32_t>(n));
    out.WriteByte(static_cast<std::uint8_t>(n));
    out.WriteString(QStringView(text).first(n));
}

} // namespace korvo
