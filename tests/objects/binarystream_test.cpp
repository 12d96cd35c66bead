// Little-endian reader and writer: byte layout, bounds, damaged numbers and counts, short strings
// and the Windows-1252 character set.
#include "objects/binarystream.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace korvo {
namespace {

// Turns hex digits into bytes. The blanks between groups below are skipped.
QByteArray Hex(const char* hex) {
    return QByteArray::fromHex(hex);
}

TEST(StreamWriterTest, WritesLittleEndian) {
    StreamWriter w;
    // Bools take one byte each, 01 and 00.
    w.WriteByte(0xAB);
    w.WriteBool(true);
    w.WriteBool(false);
    // -2 in two's complement is 0xFFFE, written fe ff.
    w.WriteInt16(-2);
    w.WriteUInt16(0x1234);
    w.WriteInt32(0x12345678);
    // -16777201 is 0xFF00000F, written 0f 00 00 ff.
    w.WriteInt32(-16777201);
    w.WriteUInt32(0xDEADBEEF);
    w.WriteInt64(-2);
    // 1.0f is 0x3F800000, written 00 00 80 3f. -2.5 as a double is 0xC004000000000000, written
    // from its low end.
    w.WriteFloat(1.0f);
    w.WriteDouble(-2.5);
    // A point is X then Y, each as a float.
    w.WritePoint({1.0f, -1.0f});
    w.WriteZeros(2);
    // Comparing hex strings with blanks makes a failure show which byte differs.
    EXPECT_EQ(w.Data().toHex(' '),
              Hex("ab 01 00 feff 3412 78563412 0f0000ff efbeadde feffffffffffffff 0000803f"
                  "00000000000004c0 0000803f 000080bf 0000")
                  .toHex(' '));
}

TEST(StreamReaderTest, ReadsWhatTheWriterWrote) {
    StreamWriter w;
    w.WriteByte(7);
    w.WriteInt16(-30000);
    w.WriteUInt16(60000);
    // Extremes of each integer width, a negative zero, the smallest denormal and very large
    // magnitudes, so that no value is clipped or flushed.
    w.WriteInt32(std::numeric_limits<std::int32_t>::min());
    w.WriteUInt32(4000000000u);
    w.WriteInt64(std::numeric_limits<std::int64_t>::max());
    w.WriteFloat(-0.0f);
    w.WriteFloat(std::numeric_limits<float>::denorm_min());
    w.WriteDouble(1e300);
    w.WriteRectF({1.5f, -2.5f, 3e38f, -3e38f});
    w.WriteBytes("xyz");
    const QByteArray data = w.TakeData();

    StreamReader r(data);
    EXPECT_EQ(r.ReadByte(), 7);
    EXPECT_EQ(r.ReadInt16(), -30000);
    EXPECT_EQ(r.ReadUInt16(), 60000);
    EXPECT_EQ(r.ReadInt32(), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(r.ReadUInt32(), 4000000000u);
    EXPECT_EQ(r.ReadInt64(), std::numeric_limits<std::int64_t>::max());
    const float negativeZero = r.ReadFloat();
    // Negative zero compares equal to zero, so the sign bit is checked separately.
    EXPECT_TRUE(negativeZero == 0.0f && std::signbit(negativeZero));
    EXPECT_EQ(r.ReadFloat(), std::numeric_limits<float>::denorm_min());
    EXPECT_EQ(r.ReadDouble(), 1e300);
    EXPECT_EQ(r.ReadRectF(), (TRectF{1.5f, -2.5f, 3e38f, -3e38f}));
    EXPECT_EQ(r.ReadBytes(3), QByteArray("xyz"));
    // Reading exactly what was written leaves no bytes.
    EXPECT_TRUE(r.AtEnd());
    EXPECT_EQ(r.Remaining(), 0u);
}

TEST(StreamReaderTest, EveryReadPastTheEndThrowsWithItsOffset) {
    struct Case {
        const char* name;
        int available; // bytes after the two already read
        std::function<void(StreamReader&)> read;
    };
    // Each case leaves exactly one byte too few. An Int32 needs 4 and gets 3, and a short string
    // of capacity 30 needs its length byte plus 30 but gets 30. The huge counts must throw too,
    // rather than wrap around.
    const Case cases[] = {
        {"ReadByte", 0, [](StreamReader& r) { (void)r.ReadByte(); }},
        {"ReadBool", 0, [](StreamReader& r) { (void)r.ReadBool(); }},
        {"ReadInt16", 1, [](StreamReader& r) { (void)r.ReadInt16(); }},
        {"ReadUInt16", 1, [](StreamReader& r) { (void)r.ReadUInt16(); }},
        {"ReadInt32", 3, [](StreamReader& r) { (void)r.ReadInt32(); }},
        {"ReadUInt32", 3, [](StreamReader& r) { (void)r.ReadUInt32(); }},
        {"ReadInt64", 7, [](StreamReader& r) { (void)r.ReadInt64(); }},
        {"ReadFloat", 3, [](StreamReader& r) { (void)r.ReadFloat(); }},
        {"ReadDouble", 7, [](StreamReader& r) { (void)r.ReadDouble(); }},
        {"ReadPoint", 7, [](StreamReader& r) { (void)r.ReadPoint(); }},
        {"ReadRectF", 15, [](StreamReader& r) { (void)r.ReadRectF(); }},
        {"ReadBytes", 4, [](StreamReader& r) { (void)r.ReadBytes(5); }},
        {"ReadBytes huge", 4,
         [](StreamReader& r) { (void)r.ReadBytes(std::numeric_limits<std::size_t>::max()); }},
        {"Skip", 4, [](StreamReader& r) { r.Skip(5); }},
        {"Skip huge", 4, [](StreamReader& r) { r.Skip(std::numeric_limits<std::size_t>::max()); }},
        {"ReadString", 2, [](StreamReader& r) { (void)r.ReadString(3); }},
        {"ReadShortString", 30, [](StreamReader& r) { (void)r.ReadShortString(30); }},
        {"ReadShortString empty", 0, [](StreamReader& r) { (void)r.ReadShortString(0); }},
        {"ReadShortString huge", 8,
         [](StreamReader& r) { (void)r.ReadShortString(std::numeric_limits<std::size_t>::max()); }},
    };
    for (const Case& c : cases) {
        // Zero bytes: the float and double reads see finite zeros as long as data lasts.
        const QByteArray data(2 + c.available, '\0');
        StreamReader r(data);
        // Starting two bytes in means an offset of 0 cannot pass the lower bound below.
        r.Skip(2);
        try {
            c.read(r);
            // Reached only when no exception was thrown.
            ADD_FAILURE() << c.name << " read past the end without an error";
        } catch (const EStreamError& e) {
            // Multi-part reads (point, rectangle) fail at the part that is cut short.
            EXPECT_GE(e.Offset(), 2u) << c.name;
            EXPECT_LE(e.Offset(), static_cast<std::size_t>(data.size())) << c.name;
            EXPECT_FALSE(e.Message().isEmpty()) << c.name;
            // what() must carry the same text as Message().
            EXPECT_STREQ(e.what(), e.Message().toStdString().c_str()) << c.name;
        }
    }
}

TEST(StreamReaderTest, FailedSingleReadsReportTheirStartAndConsumeNothing) {
    // Five bytes; after skipping two, three remain, one short of an Int32.
    const QByteArray data = Hex("0102030405");
    StreamReader r(data);
    r.Skip(2);
    try {
        (void)r.ReadInt32();
        FAIL() << "no error";
    } catch (const EStreamError& e) {
        EXPECT_EQ(e.Offset(), 2u);
        // The message names the offset.
        EXPECT_TRUE(e.Message().contains(QLatin1String("2"))) << e.Message().toStdString();
    }
    // The failed read leaves the position where it was.
    EXPECT_EQ(r.Position(), 2u);
    // A short string is one field: when its characters are missing the length byte stays unread.
    EXPECT_THROW((void)r.ReadShortString(3), EStreamError);
    EXPECT_EQ(r.Position(), 2u);
    // The next byte is still the one at offset 2, which is 0x03.
    EXPECT_EQ(r.ReadByte(), 3);
}

TEST(StreamReaderTest, RejectsNonFiniteNumbers) {
    struct Case {
        const char* hex;
        bool isDouble;
    };
    const Case cases[] = {
        {"0000c07f", false},        // NaN
        {"0100807f", false},        // signalling NaN
        {"0000807f", false},        // +infinity
        {"000080ff", false},        // -infinity
        {"000000000000f87f", true}, // NaN
        {"000000000000f07f", true}, // +infinity
        {"000000000000f0ff", true}, // -infinity
        {"ffffffffffffffff", true}, // NaN with every bit set
    };
    for (const Case& c : cases) {
        // Two filler bytes precede each number, so offset 2 is where the rejected number starts.
        const QByteArray data = Hex("aaaa") + Hex(c.hex);
        StreamReader r(data);
        r.Skip(2);
        try {
            if (c.isDouble) {
                (void)r.ReadDouble();
            } else {
                (void)r.ReadFloat();
            }
            ADD_FAILURE() << c.hex << " was accepted";
        } catch (const EStreamError& e) {
            EXPECT_EQ(e.Offset(), 2u) << c.hex;
        }
    }
    // A point whose Y is damage fails at the Y.
    const QByteArray point = Hex("0000803f0000c07f");
    StreamReader r(point);
    try {
        (void)r.ReadPoint();
        FAIL() << "NaN in a point was accepted";
    } catch (const EStreamError& e) {
        // X is 1.0 in the first four bytes, so the error points at 4, where Y starts.
        EXPECT_EQ(e.Offset(), 4u);
    }
}

TEST(StreamReaderTest, CheckCountRejectsCountsThatCannotFit) {
    struct Case {
        std::int64_t count;
        std::size_t elementSize;
        int remaining;
        bool ok;
        std::size_t result;
    };
    constexpr std::int64_t i64max = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t i64min = std::numeric_limits<std::int64_t>::min();
    // CheckCount returns the count when count × element size fits the bytes left, and 0 for a
    // negative count. For example, 10 × 4 = 40 fits 40 bytes but 11 × 4 = 44 does not. Size-0
    // elements count as one byte each. The largest counts and sizes must be refused even though
    // their products overflow.
    const Case cases[] = {
        {0, 4, 0, true, 0},
        {-1, 4, 0, true, 0}, // a stored "n - 1" of -1: no elements
        {-2, 4, 100, true, 0},
        {std::numeric_limits<std::int32_t>::min(), 1, 100, true, 0},
        {i64min, 8, 100, true, 0},
        {10, 4, 40, true, 10},
        {11, 4, 40, false, 0},
        {1, 41, 40, false, 0},
        {std::numeric_limits<std::int32_t>::max(), 1, 40, false, 0},
        {std::numeric_limits<std::uint32_t>::max(), 1, 40, false, 0},
        {i64max, 8, 40, false, 0},
        {i64max, std::numeric_limits<std::size_t>::max(), 40, false, 0},
        {40, 0, 40, true, 40}, // elements of no size still take a byte each
        {41, 0, 40, false, 0},
    };
    for (const Case& c : cases) {
        // Filler of the remaining size; its content is not read.
        const QByteArray data(c.remaining, 'x');
        StreamReader r(data);
        if (c.ok) {
            EXPECT_EQ(r.CheckCount(c.count, c.elementSize), c.result) << c.count << " × " << c.elementSize;
        } else {
            EXPECT_THROW((void)r.CheckCount(c.count, c.elementSize), EStreamError)
                << c.count << " × " << c.elementSize;
        }
        // A check, whether it passes or throws, leaves the position unchanged.
        EXPECT_EQ(r.Position(), 0u);
    }
}

TEST(StreamReaderTest, ShortStringsTakeTheirWholeCapacity) {
    struct Case {
        QByteArray bytes;
        std::size_t capacity;
        QString text;
    };
    // A short string always spans its length byte plus the whole capacity, and the length byte is
    // clamped to the capacity. So 0x28 (40) with capacity 30 gives 30 characters, and 0xff with
    // capacity 3 gives "abc". Byte 0x80 reads as € through Windows-1252.
    const Case cases[] = {
        {Hex("02") + "Hi" + QByteArray(28, 'z'), 30, "Hi"},      // characters beyond the length are arbitrary
        {Hex("28") + QByteArray(30, 'A'), 30, QString(30, 'A')}, // a length byte above the capacity
        {Hex("ff") + "abc", 3, "abc"},
        {Hex("00") + "abc", 3, ""},
        {Hex("05"), 0, ""},
        {Hex("01") + "\x80", 1, QString(QChar(0x20AC))},
    };
    for (const Case& c : cases) {
        // A trailing "!" shows the reader stopped exactly after 1 + capacity bytes.
        const QByteArray data = c.bytes + "!";
        StreamReader r(data);
        EXPECT_EQ(r.ReadShortString(c.capacity), c.text);
        EXPECT_EQ(r.Position(), 1 + c.capacity);
        EXPECT_EQ(r.ReadByte(), '!');
    }
}

TEST(StreamWriterTest, ShortStringsArePaddedAndCut) {
    StreamWriter w;
    // Shorter text is padded with zero bytes up to the capacity. Longer text is cut to it, with a
    // length byte of 10. € becomes the single byte 0x80 followed by one pad byte.
    w.WriteShortString("Page 1", 10);
    w.WriteShortString("0123456789AB", 10);
    w.WriteShortString(QString::fromUtf8("€"), 2);
    EXPECT_EQ(w.Data(),
              Hex("06") + "Page 1" + QByteArray(4, '\0') + Hex("0a") + "0123456789" + Hex("018000"));
    // Reading back gives the cut text, not the text that was written.
    StreamReader r(w.Data());
    EXPECT_EQ(r.ReadShortString(10), "Page 1");
    EXPECT_EQ(r.ReadShortString(10), "0123456789");
    EXPECT_EQ(r.ReadShortString(2), QString::fromUtf8("€"));
}

TEST(Cp1252Test, AllBytesRoundTrip) {
    // Every byte value once, in order.
    QByteArray all(256, '\0');
    for (int i = 0; i < 256; ++i) {
        all[i] = static_cast<char>(i);
    }
    const QString text = FromCp1252(all);
    ASSERT_EQ(text.size(), 256);
    EXPECT_TRUE(IsCp1252Encodable(text));
    EXPECT_EQ(ToCp1252(text), all);
    // Each character maps back to the byte it came from.
    for (int i = 0; i < 256; ++i) {
        EXPECT_EQ(Cp1252Byte(text[i]), i);
    }

    struct Case {
        std::uint8_t byte;
        char16_t unicode;
    };
    // Spot checks, most in 0x80 to 0x9F, where Windows-1252 departs from Latin-1. Where byte and
    // unit are equal, the byte passes through as the control character of the same number.
    const Case cases[] = {
        {0x00, 0x0000}, {0x41, 0x0041}, {0x7F, 0x007F}, {0x80, 0x20AC}, {0x81, 0x0081}, {0x82, 0x201A},
        {0x83, 0x0192}, {0x84, 0x201E}, {0x85, 0x2026}, {0x88, 0x02C6}, {0x8A, 0x0160}, {0x8C, 0x0152},
        {0x8D, 0x008D}, {0x8E, 0x017D}, {0x8F, 0x008F}, {0x90, 0x0090}, {0x91, 0x2018}, {0x93, 0x201C},
        {0x96, 0x2013}, {0x97, 0x2014}, {0x99, 0x2122}, {0x9A, 0x0161}, {0x9C, 0x0153}, {0x9D, 0x009D},
        {0x9E, 0x017E}, {0x9F, 0x0178}, {0xA0, 0x00A0}, {0xC4, 0x00C4}, {0xDF, 0x00DF}, {0xFF, 0x00FF},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(text[c.byte].unicode(), c.unicode) << "byte " << int(c.byte);
    }
}

TEST(Cp1252Test, RefusesWhatTheSetCannotHold) {
    // Umlauts, €, typographic quotes, the dash, Œ and ™ are encodable; Cyrillic, Ω, arrows and
    // emoji are not.
    EXPECT_TRUE(IsCp1252Encodable(QString::fromUtf8("Widerstand 4,7 k")));
    EXPECT_TRUE(IsCp1252Encodable(QString::fromUtf8("Größe € „Zitat“ – Œuvre ™")));
    EXPECT_FALSE(IsCp1252Encodable(QString::fromUtf8("Привет")));
    EXPECT_FALSE(IsCp1252Encodable(QString::fromUtf8("4,7 kΩ")));
    EXPECT_FALSE(IsCp1252Encodable(QString::fromUtf8("→")));
    EXPECT_FALSE(IsCp1252Encodable(QString::fromUtf8("😀")));
    // C1 controls whose bytes the set gives to other characters have no byte.
    EXPECT_FALSE(IsCp1252Encodable(QString(QChar(0x0080))));
    EXPECT_FALSE(IsCp1252Encodable(QString(QChar(0x009F))));
    // A character without a byte gives -1.
    EXPECT_EQ(Cp1252Byte(QChar(0x0416)), -1);
    // The writer's last resort is '?', one per UTF-16 unit.
    EXPECT_EQ(ToCp1252(QString::fromUtf8("aЖb😀")), QByteArray("a?b??"));
}

TEST(Cp1252Test, StringsReadAndWriteThroughTheSet) {
    StreamWriter w;
    // WriteString writes only the bytes, with no length: "5 €" is 35 20 80.
    w.WriteString(QString::fromUtf8("5 €"));
    EXPECT_EQ(w.Data(), Hex("352080"));
    StreamReader r(w.Data());
    EXPECT_EQ(r.ReadString(3), QString::fromUtf8("5 €"));
    // A length of 0 reads an empty string.
    EXPECT_EQ(r.ReadString(0), QString());
}

TEST(StreamWriterTest, DataHandedOutStaysAsItWasWhileWritingGoesOn) {
    StreamWriter w;
    w.WriteInt32(1);
    // Later writes must not change this copy, even when the buffer grows: it keeps its four bytes.
    const QByteArray first = w.Data(); // shares the writer's bytes
    for (int i = 0; i < 10000; ++i) {  // grows the buffer many times
        w.WriteByte(static_cast<std::uint8_t>(i));
    }
    EXPECT_EQ(first, Hex("01000000"));
    // 4 + 10000 = 10004 bytes.
    EXPECT_EQ(w.Size(), 10004u);
    const QByteArray second = w.Data();
    w.WriteString(QStringLiteral("ab"));
    EXPECT_EQ(second.size(), 10004);
    const QByteArray all = w.TakeData();
    ASSERT_EQ(all.size(), 10006);
    EXPECT_EQ(all.first(4), Hex("01000000"));
    // Byte 4 + 9999 is the last byte of the loop: 9999 mod 256 = 15.
    EXPECT_EQ(static_cast<std::uint8_t>(all[4 + 9999]), 9999 % 256);
    EXPECT_EQ(all.last(2), "ab");
    // A writer emptied by TakeData starts again.
    EXPECT_EQ(w.Size(), 0u);
    w.WriteByte(7);
    EXPECT_EQ(w.Data(), Hex("07"));
}

TEST(StreamReaderTest, RepeatedStringsAreSharedAndStillRight) {
    StreamWriter w;
    const QStringList texts = {QStringLiteral("Arial"),     QStringLiteral("K1"),    QStringLiteral("Arial"),
                               QString::fromUtf8("Arial€"), QStringLiteral("Arial"), QStringLiteral("K1")};
    for (const QString& t : texts) {
        // Capacity 20 holds every text. "Arial€" starts like "Arial" but is a different text.
        w.WriteShortString(t, 20);
    }
    StreamReader r(w.Data());
    QStringList read;
    for (qsizetype i = 0; i < texts.size(); ++i) {
        read << r.ReadShortString(20);
    }
    EXPECT_EQ(read, texts);
    // The second "Arial" is the first one's data, not a copy.
    EXPECT_EQ(read[0].constData(), read[2].constData());
    EXPECT_NE(read[0].constData(), read[3].constData());
}

} // namespace
} // namespace korvo
