#include "objects/binarystream.h"

#include <QCoreApplication>
#include <QtEndian>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>

namespace korvo {

namespace {

// Code points of bytes 0x80..0x9F in Windows-1252; 0 marks the five unassigned bytes, which map
// to the C1 control of the same value as the platform's converter does.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

char16_t DecodeByte(std::uint8_t b) {
    if (b >= 0x80 && b <= 0x9F) {
        const char16_t c = kHighControls[b - 0x80];
        return c != 0 ? c : char16_t(b);
    }
    return char16_t(b);
}

// Byte for a UTF-16 code unit, or -1 when the set cannot hold it.
int EncodeChar(char16_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
        return c;
    }
    for (int i = 0; i < 32; ++i) {
        if (kHighControls[i] == c || (kHighControls[i] == 0 && c == 0x80 + i)) {
            return 0x80 + i;
        }
    }
    return -1;
}

template <typename T>
T LoadLittleEndian(const char* p) {
    return qFromLittleEndian<T>(p);
}

template <typename T>
void StoreLittleEndian(QByteArray& out, T v) {
    char bytes[sizeof(T)];
    qToLittleEndian<T>(v, bytes);
    out.append(bytes, sizeof(T));
}

} // namespace

EStreamError::EStreamError(const QString& message, std::size_t offset)
    : std::runtime_error(message.toStdString()), message_(message), offset_(offset) {}

void StreamReader::Fail(const QString& message) const {
    throw EStreamError(message, pos_);
}

void StreamReader::FailAtEnd() const {
    Fail(QCoreApplication::translate("StreamReader", "Unexpected end of data at byte %1.").arg(pos_));
}

void StreamReader::Require(std::size_t n) {
    if (n > Remaining()) {
        FailAtEnd();
    }
}

std::uint8_t StreamReader::ReadByte() {
    Require(1);
    return static_cast<std::uint8_t>(data_[pos_++]);
}

template <typename T>
T StreamReader::ReadLittleEndian() {
    Require(sizeof(T));
    const T v = LoadLittleEndian<T>(data_.data() + pos_);
    pos_ += sizeof(T);
    return v;
}

std::int16_t StreamReader::ReadInt16() {
    return ReadLittleEndian<std::int16_t>();
}
std::uint16_t StreamReader::ReadUInt16() {
    return ReadLittleEndian<std::uint16_t>();
}
std::int32_t StreamReader::ReadInt32() {
    return ReadLittleEndian<std::int32_t>();
}
std::uint32_t StreamReader::ReadUInt32() {
    return ReadLittleEndian<std::uint32_t>();
}
std::int64_t StreamReader::ReadInt64() {
    return ReadLittleEndian<std::int64_t>();
}

float StreamReader::ReadFloat() {
    const std::size_t at = pos_;
    const float v = std::bit_cast<float>(ReadUInt32());
    if (!std::isfinite(v)) {
        throw EStreamError(
            QCoreApplication::translate("StreamReader", "Invalid number (not finite) at byte %1.").arg(at),
            at);
    }
    return v;
}

double StreamReader::ReadDouble() {
    const std::size_t at = pos_;
    const double v = std::bit_cast<double>(static_cast<std::uint64_t>(ReadInt64()));
    if (!std::isfinite(v)) {
        throw EStreamError(
            QCoreApplication::translate("StreamReader", "Invalid number (not finite) at byte %1.").arg(at),
            at);
    }
    return v;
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

std::size_t StreamReader::CheckCount(std::int64_t count, std::size_t minElementSize) {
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

QString StreamReader::ReadString(std::size_t n) {
    Require(n);
    QString out = FromCp1252(data_.sliced(static_cast<qsizetype>(pos_), static_cast<qsizetype>(n)));
    pos_ += n;
    return out;
}

QString StreamReader::ReadShortString(std::size_t capacity) {
    // Length byte and characters are one field: check both before taking either.
    if (Remaining() == 0 || capacity > Remaining() - 1) {
        FailAtEnd();
    }
    const std::size_t length = ReadByte();
    QString out = FromCp1252(
        data_.sliced(static_cast<qsizetype>(pos_), static_cast<qsizetype>(std::min(length, capacity))));
    pos_ += capacity;
    return out;
}

void StreamWriter::WriteByte(std::uint8_t v) {
    data_.append(static_cast<char>(v));
}
void StreamWriter::WriteInt16(std::int16_t v) {
    StoreLittleEndian(data_, v);
}
void StreamWriter::WriteUInt16(std::uint16_t v) {
    StoreLittleEndian(data_, v);
}
void StreamWriter::WriteInt32(std::int32_t v) {
    StoreLittleEndian(data_, v);
}
void StreamWriter::WriteUInt32(std::uint32_t v) {
    StoreLittleEndian(data_, v);
}
void StreamWriter::WriteInt64(std::int64_t v) {
    StoreLittleEndian(data_, v);
}
void StreamWriter::WriteFloat(float v) {
    StoreLittleEndian(data_, std::bit_cast<std::uint32_t>(v));
}
void StreamWriter::WriteDouble(double v) {
    StoreLittleEndian(data_, std::bit_cast<std::uint64_t>(v));
}

void StreamWriter::WritePoint(TPointF p) {
    WriteFloat(p.X);
    WriteFloat(p.Y);
}

void StreamWriter::WriteRectF(const TRectF& r) {
    WriteFloat(r.Left);
    WriteFloat(r.Top);
    WriteFloat(r.Right);
    WriteFloat(r.Bottom);
}

void StreamWriter::WriteBytes(QByteArrayView bytes) {
    data_.append(bytes);
}
void StreamWriter::WriteZeros(std::size_t n) {
    data_.append(static_cast<qsizetype>(n), '\0');
}
void StreamWriter::WriteString(const QString& text) {
    data_.append(ToCp1252(text));
}

void StreamWriter::WriteShortString(const QString& text, std::size_t capacity) {
    QByteArray bytes = ToCp1252(text);
    if (static_cast<std::size_t>(bytes.size()) > capacity) {
        bytes.truncate(static_cast<qsizetype>(capacity));
    }
    WriteByte(static_cast<std::uint8_t>(std::min<std::size_t>(bytes.size(), 255)));
    data_.append(bytes);
    WriteZeros(capacity - static_cast<std::size_t>(bytes.size()));
}

QString FromCp1252(QByteArrayView bytes) {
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

bool IsCp1252Encodable(const QString& text) {
    for (const QChar c : text) {
        if (EncodeChar(c.unicode()) < 0) {
            return false;
        }
    }
    return true;
}

} // namespace korvo
