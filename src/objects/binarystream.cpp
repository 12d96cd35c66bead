/*
 * Implements the little-endian stream reader and writer and the Windows-1252 conversions they
 * share. The reader advances pos_ over a viewed byte range, and every read first checks the bytes
 * left, throwing EStreamError with the offset on a shortfall, an impossible count or a non-finite
 * float. Strings are decoded byte by byte through DecodeByte, and short ones are cached in a
 * 256-slot table. The writer appends through Extend into a buffer that Grow enlarges, and Settle
 * trims that buffer to the bytes written whenever the data is handed out. Characters the set
 * cannot hold become '?' on writing.
 */
#include "objects/binarystream.h"

#include <QCoreApplication>
#include <QtEndian>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>

namespace korvo {

namespace {

// Code points of bytes 0x80..0x9F in Windows-1252; 0 marks the five unassigned bytes, which map
// to the C1 control of the same value as the platform's converter does.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Only bytes 0x80..0x9F go through the table; every other byte is its own code point, so byte 0x41
// gives U+0041, and a byte whose table entry is 0 gives back its own value.
char16_t DecodeByte(std::uint8_t b) {
    if (b >= 0x80 && b <= 0x9F) {
        const char16_t c = kHighControls[b - 0x80];
        return c != 0 ? c : char16_t(b);
    }
    return char16_t(b);
}

// Byte for a UTF-16 code unit, or -1 when the set cannot hold it.
int EncodeChar(char16_t c) {
    // Code points below 0x80 and in 0xA0..0xFF are their own byte; anything else must be found in
    // the table.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
        return c;
    }
    // A linear search over the 32 entries, where an entry of 0 matches the C1 control of its own
    // byte; no match gives -1.
    for (int i = 0; i < 32; ++i) {
        if (kHighControls[i] == c || (kHighControls[i] == 0 && c == 0x80 + i)) {
            return 0x80 + i;
        }
    }
    return -1;
}

} // namespace

// Keeps the translated message as a QString next to the UTF-8 what() text, together with the byte
// offset where reading stopped.
EStreamError::EStreamError(const QString& message, std::size_t offset)
    : std::runtime_error(message.toStdString()), message_(message), offset_(offset) {}

void StreamReader::Fail(const QString& message) const {
    throw EStreamError(message, pos_);
}

// Static and given the offset explicitly, because ReadFloat and ReadDouble report the start of the
// value, not the position after it.
void StreamReader::FailNotFinite(std::size_t at) {
    throw EStreamError(
        QCoreApplication::translate("StreamReader", "Invalid number (not finite) at byte %1.").arg(at), at);
}

void StreamReader::FailAtEnd() const {
    Fail(QCoreApplication::translate("StreamReader", "Unexpected end of data at byte %1.").arg(pos_));
}

TPointF StreamReader::ReadPoint() {
    TPointF p;
    p.X = ReadFloat();
    p.Y = ReadFloat();
    return p;
}

TRectF StreamReader::ReadRectF() {
    TRectF r;
    r.Left = ReadFloat();
    r.Top = ReadFloat();
    r.Right = ReadFloat();
    r.Bottom = ReadFloat();
    return r;
}

QByteArray StreamReader::ReadBytes(std::size_t n) {
    Require(n);
    QByteArray out(data_.data() + pos_, static_cast<qsizetype>(n));
    pos_ += n;
    return out;
}

void StreamReader::Skip(std::size_t n) {
    Require(n);
    pos_ += n;
}

// Dividing Remaining() by the element size, rather than multiplying the count, cannot overflow.
// With 10 bytes left and 4-byte elements, a count up to 2 passes and a count of 3 fails.
std::size_t StreamReader::CheckCount(std::int64_t count, std::size_t minElementSize) {
    // Zero and negative counts read as empty, not as damage.
    if (count <= 0) {
        return 0;
    }
    const std::size_t size = minElementSize == 0 ? 1 : minElementSize;
    if (static_cast<std::uint64_t>(count) > Remaining() / size) {
        Fail(QCoreApplication::translate("StreamReader",
                                         "Damaged data: a count of %1 at byte %2 exceeds the data.")
                 .arg(count)
                 .arg(pos_));
    }
    return static_cast<std::size_t>(count);
}

// On a hit the cached QString is returned and shared; on a miss the slot is overwritten, so two
// strings that collide on one slot simply replace each other.
QString StreamReader::DecodeShared(QByteArrayView bytes) {
    constexpr qsizetype kLongestShared = 48;
    // Empty and long strings bypass the table and are decoded every time.
    if (bytes.isEmpty() || bytes.size() > kLongestShared) {
        return FromCp1252(bytes);
    }
    std::uint32_t hash = 2166136261u;
    for (const char b : bytes) {
        hash = (hash ^ static_cast<std::uint8_t>(b)) * 16777619u;
    }
    // The table is created lazily and held by shared_ptr, so copies of a reader share one table.
    if (!shared_) {
        shared_ = std::make_shared<std::array<QString, 256>>();
    }
    // Folds the 32-bit hash down to 8 bits for the slot index.
    QString& slot = (*shared_)[(hash ^ (hash >> 8) ^ (hash >> 16)) & 0xFF];
    // Compares decoded characters, since the slot holds text and not the raw bytes.
    const auto matches = [&] {
        if (slot.size() != bytes.size()) {
            return false;
        }
        for (qsizetype i = 0; i < bytes.size(); ++i) {
            if (slot.at(i).unicode() != DecodeByte(static_cast<std::uint8_t>(bytes[i]))) {
                return false;
            }
        }
        return true;
    };
    if (!matches()) {
        slot = FromCp1252(bytes);
    }
    return slot;
}

QString StreamReader::ReadString(std::size_t n) {
    Require(n);
    QString out = DecodeShared(data_.sliced(static_cast<qsizetype>(pos_), static_cast<qsizetype>(n)));
    pos_ += n;
    return out;
}

QString StreamReader::ReadShortString(std::size_t capacity) {
    // Length byte and characters are one field: check both before taking either.
    if (Remaining() == 0 || capacity > Remaining() - 1) {
        FailAtEnd();
    }
    // A length above capacity is clamped, and the whole capacity is skipped either way. With
    // capacity 20 and a length byte of 5, five bytes are decoded and the position moves by 21 in
    // all.
    const std::size_t length = ReadByte();
    QString out = DecodeShared(
        data_.sliced(static_cast<qsizetype>(pos_), static_cast<qsizetype>(std::min(length, capacity))));
    pos_ += capacity;
    return out;
}

void StreamWriter::Grow(std::size_t n) {
    // The new size is the largest of the bytes needed, 1.5 times the bytes used, and 256. With
    // 1000 bytes used and 8 more wanted, it grows to 1500.
    const std::size_t wanted = std::max({used_ + n, used_ + used_ / 2, std::size_t{256}});
    data_.resize(static_cast<qsizetype>(wanted));
    // The resize may move the bytes, so the cursor is taken again.
    cursor_ = data_.data();
    capacity_ = wanted;
}

void StreamWriter::Settle() const {
    if (static_cast<std::size_t>(data_.size()) != used_) {
        data_.resize(static_cast<qsizetype>(used_));
    }
    // No room left: the next write goes through Grow, which gives the array its own bytes again.
    cursor_ = nullptr;
    capacity_ = used_;
}

void StreamWriter::WriteRectF(const TRectF& r) {
    WriteFloat(r.Left);
    WriteFloat(r.Top);
    WriteFloat(r.Right);
    WriteFloat(r.Bottom);
}

void StreamWriter::WriteBytes(QByteArrayView bytes) {
    if (!bytes.isEmpty()) {
        std::memcpy(Extend(static_cast<std::size_t>(bytes.size())), bytes.data(),
                    static_cast<std::size_t>(bytes.size()));
    }
}
void StreamWriter::WriteZeros(std::size_t n) {
    if (n > 0) {
        std::memset(Extend(n), 0, n);
    }
}
// Reserves one byte per UTF-16 unit; a unit outside the set is stored as '?'.
void StreamWriter::WriteString(QStringView text) {
    char* d = Extend(static_cast<std::size_t>(text.size()));
    for (const QChar c : text) {
        const int b = EncodeChar(c.unicode());
        *d++ = static_cast<char>(b < 0 ? '?' : b);
    }
}

void StreamWriter::WriteShortString(const QString& text, std::size_t capacity) {
    QByteArray bytes = ToCp1252(text);
    if (static_cast<std::size_t>(bytes.size()) > capacity) {
        bytes.truncate(static_cast<qsizetype>(capacity));
    }
    // The length byte holds at most 255, and the padding below brings the field to exactly 1 +
    // capacity bytes.
    WriteByte(static_cast<std::uint8_t>(std::min<std::size_t>(bytes.size(), 255)));
    WriteBytes(bytes);
    WriteZeros(capacity - static_cast<std::size_t>(bytes.size()));
}

QString FromCp1252(QByteArrayView bytes) {
    if (bytes.isEmpty()) {
        return {};
    }
    // One QChar per byte, so the text is as long as the input.
    QString out(bytes.size(), Qt::Uninitialized);
    QChar* d = out.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        d[i] = QChar(DecodeByte(static_cast<std::uint8_t>(bytes[i])));
    }
    return out;
}

QByteArray ToCp1252(const QString& text) {
    QByteArray out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const int b = EncodeChar(c.unicode());
        out.append(static_cast<char>(b < 0 ? '?' : b));
    }
    return out;
}

int Cp1252Byte(QChar c) {
    return EncodeChar(c.unicode());
}

// Empty text counts as encodable.
bool IsCp1252Encodable(const QString& text) {
    for (const QChar c : text) {
        if (EncodeChar(c.unicode()) < 0) {
            return false;
        }
    }
    return true;
}

} // namespace korvo
