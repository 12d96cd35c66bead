// Little-endian reading and writing of file records. The reader treats its bytes as hostile:
// every read is bounded by what is left, counts are checked against the bytes that could still
// hold them, and non-finite floats are damage. Any violation throws EStreamError, so a caller
// keeps what it had read before the damage.
#pragma once

#include "objects/geometry.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <QtEndian>

#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>

namespace korvo {

class EStreamError : public std::runtime_error {
public:
    EStreamError(const QString& message, std::size_t offset);
    [[nodiscard]] const QString& Message() const { return message_; }
    [[nodiscard]] std::size_t Offset() const { return offset_; }

private:
    QString message_;
    std::size_t offset_;
};

class StreamReader {
public:
    explicit StreamReader(QByteArrayView data) : data_(data) {}
    // The reader only views its bytes: a temporary array would be gone before the first read.
    explicit StreamReader(QByteArray&&) = delete;

    [[nodiscard]] std::size_t Position() const { return pos_; }
    [[nodiscard]] std::size_t Size() const { return static_cast<std::size_t>(data_.size()); }
    [[nodiscard]] std::size_t Remaining() const { return Size() - pos_; }
    [[nodiscard]] bool AtEnd() const { return pos_ >= Size(); }

    std::uint8_t ReadByte() {
        Require(1);
        return static_cast<std::uint8_t>(data_[static_cast<qsizetype>(pos_++)]);
    }
    bool ReadBool() { return ReadByte() != 0; }
    std::int16_t ReadInt16() { return ReadLittleEndian<std::int16_t>(); }
    std::uint16_t ReadUInt16() { return ReadLittleEndian<std::uint16_t>(); }
    std::int32_t ReadInt32() { return ReadLittleEndian<std::int32_t>(); }
    std::uint32_t ReadUInt32() { return ReadLittleEndian<std::uint32_t>(); }
    std::int64_t ReadInt64() { return ReadLittleEndian<std::int64_t>(); }
    // Floats and doubles must be finite.
    float ReadFloat() {
        const float v = std::bit_cast<float>(ReadUInt32());
        if (!std::isfinite(v)) {
            FailNotFinite(pos_ - sizeof(float));
        }
        return v;
    }
    double ReadDouble() {
        const double v = std::bit_cast<double>(static_cast<std::uint64_t>(ReadInt64()));
        if (!std::isfinite(v)) {
            FailNotFinite(pos_ - sizeof(double));
        }
        return v;
    }
    TPointF ReadPoint();
    TRectF ReadRectF();
    QByteArray ReadBytes(std::size_t n);
    void Skip(std::size_t n);

    // A stored element count: negative counts are empty, and a count whose elements of at least
    // `minElementSize` bytes each could not fit in what is left is damage.
    std::size_t CheckCount(std::int64_t count, std::size_t minElementSize);

    // A Windows-1252 string of exactly n bytes.
    QString ReadString(std::size_t n);
    // A short string: a length byte, then `capacity` character bytes of which the first
    // min(length, capacity) count. Nothing is consumed when the data ends before the string does.
    QString ReadShortString(std::size_t capacity);

    [[noreturn]] void Fail(const QString& message) const;

    // How many nested records (groups inside groups, component symbols) are being read right now.
    [[nodiscard]] int NestingDepth() const { return nestingDepth_; }
    // One level of nesting for the lifetime of the guard, however the read ends.
    class [[nodiscard]] NestedRecord {
    public:
        explicit NestedRecord(StreamReader& in) : in_(in) { ++in_.nestingDepth_; }
        ~NestedRecord() { --in_.nestingDepth_; }
        NestedRecord(const NestedRecord&) = delete;
        NestedRecord& operator=(const NestedRecord&) = delete;

    private:
        StreamReader& in_;
    };

private:
    [[noreturn]] void FailAtEnd() const;
    [[noreturn]] static void FailNotFinite(std::size_t at);
    void Require(std::size_t n) {
        if (n > Remaining()) {
            FailAtEnd();
        }
    }
    template <typename T>
    T ReadLittleEndian() {
        Require(sizeof(T));
        const T v = qFromLittleEndian<T>(data_.data() + pos_);
        pos_ += sizeof(T);
        return v;
    }

    // Short strings repeat all over a drawing (font names, prefixes, contact names): each is
    // decoded once per reader and shared after, by a small table indexed by a hash of its bytes.
    [[nodiscard]] QString DecodeShared(QByteArrayView bytes);

    QByteArrayView data_;
    std::size_t pos_ = 0;
    int nestingDepth_ = 0;
    std::shared_ptr<std::array<QString, 256>> shared_;
};

// Writes into one growing buffer through a cursor: a field is a bounds check and a store.
class StreamWriter {
public:
    StreamWriter() = default;
    StreamWriter(const StreamWriter&) = delete;
    StreamWriter& operator=(const StreamWriter&) = delete;

    [[nodiscard]] const QByteArray& Data() const {
        Settle();
        return data_;
    }
    [[nodiscard]] QByteArray TakeData() {
        Settle();
        QByteArray out = std::move(data_);
        data_ = QByteArray();
        cursor_ = nullptr;
        capacity_ = 0;
        used_ = 0;
        return out;
    }
    [[nodiscard]] std::size_t Size() const { return used_; }

    void WriteByte(std::uint8_t v) { *Extend(1) = static_cast<char>(v); }
    void WriteBool(bool v) { WriteByte(v ? 1 : 0); }
    void WriteInt16(std::int16_t v) { Store(v); }
    void WriteUInt16(std::uint16_t v) { Store(v); }
    void WriteInt32(std::int32_t v) { Store(v); }
    void WriteUInt32(std::uint32_t v) { Store(v); }
    void WriteInt64(std::int64_t v) { Store(v); }
    void WriteFloat(float v) { Store(std::bit_cast<std::uint32_t>(v)); }
    void WriteDouble(double v) { Store(std::bit_cast<std::uint64_t>(v)); }
    void WritePoint(TPointF p) {
        char* d = Extend(8);
        qToLittleEndian<std::uint32_t>(std::bit_cast<std::uint32_t>(p.X), d);
        qToLittleEndian<std::uint32_t>(std::bit_cast<std::uint32_t>(p.Y), d + 4);
    }
    void WriteRectF(const TRectF& r);
    void WriteBytes(QByteArrayView bytes);
    void WriteZeros(std::size_t n);
    // Windows-1252 bytes of the text, which must be representable (see IsCp1252Encodable).
    void WriteString(QStringView text);
    // A length byte and exactly `capacity` character bytes, zero-padded, the text cut at capacity.
    void WriteShortString(const QString& text, std::size_t capacity);

private:
    template <typename T>
    void Store(T v) {
        qToLittleEndian<T>(v, Extend(sizeof(T)));
    }
    // Room for n more bytes at the cursor; the bytes are the caller's to fill.
    char* Extend(std::size_t n) {
        if (n > capacity_ - used_) {
            Grow(n);
        }
        char* at = cursor_ + used_;
        used_ += n;
        return at;
    }
    void Grow(std::size_t n);
    // Cuts the array to the bytes written; the next write makes room again (and so never writes
    // into an array that a caller shares).
    void Settle() const;

    mutable QByteArray data_;
    mutable char* cursor_ = nullptr;   // data_'s bytes while capacity_ > used_
    mutable std::size_t capacity_ = 0; // never below used_
    std::size_t used_ = 0;
};

// Windows-1252, the 8-bit character set of every string in Korvo's files.
[[nodiscard]] QString FromCp1252(QByteArrayView bytes);
// Characters the set cannot hold become '?'. Callers refuse such text where it is typed, so this
// replacement never happens on a save of text the program accepted.
[[nodiscard]] QByteArray ToCp1252(const QString& text);
[[nodiscard]] bool IsCp1252Encodable(const QString& text);
// The Windows-1252 byte of one character, or -1 when the set cannot hold it.
[[nodiscard]] int Cp1252Byte(QChar c);

} // namespace korvo
