// Pictures: keys, the zlib-framed record checked by independent readers, records of older versions,
// damage, sizes from the resolution, drawing upright, turned and as a placeholder, and hit shapes.
#include "objects/binarystream.h"
#include "objects/bitmap.h"
#include "objects/canvas.h"
#include "objects/imagecodec.h"
#include "objects/processstate.h"
#include "objects/solderpoint.h"
#include "support/canvas_fixture.h"
#include "support/object_builders.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>
#include <jpeglib.h>

#include <numbers>
#include <set>

namespace korvo {
namespace {

// The 23 bytes that every bitmap record in these tests starts with. They are compared as a whole,
// not field by field, and each test appends the frame, the picture data and the key after them.
const QByteArray kCommon = QByteArray::fromHex("0001020000000000000000000000ffffff000000000000");

// A 3 × 2 picture whose pixels all differ.
QImage Sample() {
    // RGB32 is the format that ExpectSameBitmap converts both sides to, so equality checks against
    // this image compare pixels and not pixel formats.
    QImage image(3, 2, QImage::Format_RGB32);
    const QRgb colours[] = {qRgb(255, 0, 0),  qRgb(0, 255, 0),     qRgb(0, 0, 255),
                            qRgb(10, 20, 30), qRgb(255, 255, 255), qRgb(0, 0, 0)};
    // i % 3 is the column and i / 3 the row. Colours 0 to 2 fill the top row from left to right
    // and colours 3 to 5 fill the bottom row, so red lands at (0, 0) and black at (2, 1), the two
    // pixels the identify check reads.
    for (int i = 0; i < 6; ++i) {
        image.setPixel(i % 3, i / 3, colours[i]);
    }
    return image;
}

using test::RecordOf;

// Writes a rectangle as its four corners in the order the record stores a frame: top-left,
// top-right, bottom-right, bottom-left. The result must be the 32 bytes that follow the common
// prefix, so each point takes 8 bytes.
QByteArray Frame(float l, float t, float r, float b) {
    StreamWriter out;
    for (const TPointF p : {TPointF{l, t}, TPointF{r, t}, TPointF{r, b}, TPointF{l, b}}) {
        out.WritePoint(p);
    }
    return out.Data();
}

// Gives the stream's encoding of a 32-bit value, used for the key at the end of a record and for
// length prefixes. The Python check compares it with a 4-byte little-endian integer, so the writer
// stores the low byte first.
QByteArray U32(std::uint32_t v) {
    StreamWriter out;
    out.WriteUInt32(v);
    return out.Data();
}

// A key no test has used yet, so that a record carrying it keeps it when read.
std::uint32_t FreshStoredKey() {
    // The counter is static and only counts up for the whole test run, so every call returns a new
    // value; the first call returns 900'000'001.
    static std::uint32_t next = 900'000'000;
    return ++next;
}

// The horizontal and vertical resolutions differ so that a swap between them would show. The frame
// runs from 10,20 to 40,40.
std::unique_ptr<TElemBitmap> SampleBitmap() {
    auto b = std::make_unique<TElemBitmap>();
    b->NoFill = true;
    b->FillColor = clWhite;
    // EXPECT and not ASSERT, because gtest's ASSERT macros can only be used in functions that
    // return void.
    EXPECT_TRUE(b->SetFromImage(Sample()));
    b->PixelsPerMetreX = 2835;
    b->PixelsPerMetreY = 3937;
    b->Frame = {TPointF{10, 20}, TPointF{40, 20}, TPointF{40, 40}, TPointF{10, 40}};
    // The key is assigned last, so records written from this picture carry a counter value rather
    // than the key it got when it was constructed.
    b->ImageId = FreshStoredKey();
    return b;
}

// The record of a sample read back: the same frame, key and pixels.
void ExpectSameBitmap(const TElemBitmap& read, const TElemBitmap& written) {
    // Only the horizontal resolution is compared here; the vertical one is checked directly
    // against the decoded bitmap in the zlib test.
    EXPECT_EQ(read.Frame, written.Frame);
    EXPECT_EQ(read.PixelsPerMetreX, written.PixelsPerMetreX);
    // Both sides are converted to RGB32 so that a picture read back in another pixel format still
    // compares equal when its pixels match.
    EXPECT_EQ(read.Image.convertToFormat(QImage::Format_RGB32),
              written.Image.convertToFormat(QImage::Format_RGB32));
}

// Encodes a one-colour picture by calling libjpeg directly, not through the codec under test, so
// the JPEG reader is checked against data it did not produce. Quality 95 keeps the decoded colour
// close to the input, which the tolerances in the older-version test rely on.
QByteArray EncodeJpeg(int width, int height, QRgb colour) {
    jpeg_compress_struct info{};
    jpeg_error_mgr error{};
    // With the standard error manager, a fatal libjpeg error ends the process instead of returning
    // to the caller.
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    // A null buffer with jpeg_mem_dest lets libjpeg allocate and grow the output itself. buffer
    // and size hold the finished data only after jpeg_finish_compress.
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = width;
    info.image_height = height;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // jpeg_set_defaults reads in_color_space, so the colour space and the number of components
    // must be set before this call.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 95, TRUE);
    jpeg_start_compress(&info, TRUE);
    // One scanline of interleaved R, G, B bytes, width × 3 long; a width of 8 gives 24 bytes. The
    // picture has a single colour, so the same row is written for every line.
    std::vector<unsigned char> row(std::size_t(width) * 3);
    for (int x = 0; x < width; ++x) {
        row[x * 3] = qRed(colour);
        row[x * 3 + 1] = qGreen(colour);
        row[x * 3 + 2] = qBlue(colour);
    }
    // next_scanline goes up by one for each row passed to jpeg_write_scanlines, so the loop writes
    // exactly image_height rows.
    while (info.next_scanline < info.image_height) {
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&info, &r, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // The bytes are copied out before the buffer that libjpeg allocated for the memory destination
    // is released with free.
    QByteArray out(reinterpret_cast<const char*>(buffer), static_cast<qsizetype>(size));
    std::free(buffer);
    return out;
}

// --- Keys ----------------------------------------------------------------------------------------

TEST(BitmapKeyTest, KeysAreUniqueAndNeverZero) {
    // Each picture is destroyed at the end of its iteration, yet all 200 keys still differ. A key
    // whose picture is gone is therefore not handed out again at once.
    std::set<std::uint32_t> seen;
    for (int i = 0; i < 200; ++i) {
        const TElemBitmap b;
        EXPECT_NE(b.ImageId, 0u);
        EXPECT_LE(b.ImageId, kMaxImageId);
        EXPECT_TRUE(seen.insert(b.ImageId).second);
    }
    const std::uint32_t stored = FreshStoredKey();
    // A key that is in range, nonzero and not held by anything is granted unchanged, and from then
    // on it counts as taken.
    EXPECT_EQ(ClaimImageId(stored), stored);
    // A key already in use, 0 and keys out of range are replaced.
    for (const std::uint32_t taken : {stored, 0u, kMaxImageId + 1, *seen.begin()}) {
        const std::uint32_t got = ClaimImageId(taken);
        EXPECT_NE(got, taken);
        EXPECT_NE(got, 0u);
    }
}

// --- Record --------------------------------------------------------------------------------------

TEST(BitmapRecordTest, PictureDataIsAZlibStreamOfALengthAndABitmapFile) {
    const auto b = SampleBitmap();
    const QByteArray record = RecordOf(*b);
    // The layout is 23 common bytes, 32 frame bytes, one zlib stream, and then the 4-byte key. The
    // stream therefore starts at offset 23 + 32 = 55.
    ASSERT_EQ(record.left(23), kCommon);
    ASSERT_EQ(record.mid(23, 32), Frame(10, 20, 40, 40));
    EXPECT_EQ(record.right(4), U32(b->ImageId));

    // Our own reading: the stream ends right before the key.
    StreamReader in(record);
    in.Skip(55);
    // Reads one zlib stream from the reader, with the output capped at 1 MiB, and leaves the
    // reader just after the stream.
    const QByteArray content = InflateZlib(in, 1 << 20);
    // Only the 4 key bytes are left, so the reader finds the end of the stream from the stream
    // itself and not from a length stored in the record.
    EXPECT_EQ(in.Remaining(), 4u);
    StreamReader c(content);
    const std::uint32_t n = c.ReadUInt32();
    // The inflated content is a 32-bit length followed by that many bytes of a bitmap file. The
    // length does not count its own 4 bytes.
    ASSERT_EQ(n + 4, std::uint32_t(content.size()));
    const QByteArray bmp = content.mid(4);
    const std::optional<DecodedPicture> decoded = ReadBmp(bmp);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->Image, Sample());
    // The resolutions set on the sample come back from the bitmap header unchanged.
    EXPECT_EQ(decoded->PixelsPerMetreX, 2835);
    EXPECT_EQ(decoded->PixelsPerMetreY, 3937);

    // An independent zlib: the stream inflates to the same content and leaves exactly the key.
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    // Where the tool is missing, only the checks that follow are skipped; any failures recorded
    // above still count.
    if (python.isEmpty()) {
        GTEST_SKIP() << "python3 not found";
    }
    QProcess inflate;
    // decompressobj stops at the end of the first zlib stream and keeps whatever follows in
    // unused_data. The script asserts that the stream ended, then prints the leftover length as 4
    // little-endian bytes followed by the inflated content.
    inflate.start(python, {QStringLiteral("-c"),
                           QStringLiteral(
                               "import sys, zlib\n"
                               "d = zlib.decompressobj()\n"
                               "out = d.decompress(sys.stdin.buffer.read())\n"
                               "assert d.eof\n"
                               "sys.stdout.buffer.write(len(d.unused_data).to_bytes(4, 'little') + out)\n")});
    ASSERT_TRUE(inflate.waitForStarted());
    // Sends everything from offset 55 on, that is the stream and the key. Closing the write
    // channel gives the script its end of input.
    inflate.write(record.mid(55));
    inflate.closeWriteChannel();
    ASSERT_TRUE(inflate.waitForFinished());
    ASSERT_EQ(inflate.exitCode(), 0) << inflate.readAllStandardError().toStdString();
    const QByteArray python_out = inflate.readAllStandardOutput();
    // Exactly 4 bytes follow the stream: the key.
    EXPECT_EQ(python_out.left(4), U32(4));
    EXPECT_EQ(python_out.mid(4), content);

    // An independent bitmap reader.
    const QString identify = QStandardPaths::findExecutable(QStringLiteral("identify"));
    if (identify.isEmpty()) {
        GTEST_SKIP() << "ImageMagick identify not found";
    }
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The bitmap file is written without the length prefix, because identify must see a plain
    // bitmap file.
    const QString path = dir.filePath(QStringLiteral("picture.bmp"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bmp);
    file.close();
    QProcess id;
    // %m is the image format, %w and %h are the width and height, and the two pixel escapes read
    // the pixels at (0, 0) and (2, 1).
    id.start(identify,
             {QStringLiteral("-format"), QStringLiteral("%m %w %h %[pixel:p{0,0}] %[pixel:p{2,1}]"), path});
    ASSERT_TRUE(id.waitForFinished());
    ASSERT_EQ(id.exitCode(), 0) << id.readAllStandardError().toStdString();
    const QString answer = QString::fromLatin1(id.readAllStandardOutput());
    // Sizes, then the top-left pixel (red) and the bottom-right one (black), named or as numbers.
    const QStringList parts = answer.split(QLatin1Char(' '));
    ASSERT_EQ(parts.size(), 5) << answer.toStdString();
    // startsWith also accepts a longer format name that begins with BMP.
    EXPECT_TRUE(parts[0].startsWith(QStringLiteral("BMP"))) << answer.toStdString();
    EXPECT_EQ(parts[1], QStringLiteral("3"));
    EXPECT_EQ(parts[2], QStringLiteral("2"));
    EXPECT_TRUE(parts[3] == QStringLiteral("red") || parts[3].endsWith(QStringLiteral("(255,0,0)")))
        << answer.toStdString();
    EXPECT_TRUE(parts[4] == QStringLiteral("black") || parts[4].endsWith(QStringLiteral("(0,0,0)")))
        << answer.toStdString();
}

TEST(BitmapRecordTest, ReadWriteIsByteIdenticalCompressedAndStored) {
    // The same round trip runs once with compressed picture data and once with stored picture
    // data.
    for (const bool compress : {true, false}) {
        // CompressPictures is shared global state; the scoped value sets it for this pass of the
        // loop.
        ScopedValue setting(State().CompressPictures, compress);
        const auto b = SampleBitmap();
        const QByteArray record = RecordOf(*b);
        const std::uint32_t key = b->ImageId;
        // The reader takes the key from the record only when no live picture of the run has it, as
        // after opening a document.
        StreamWriter fresh;
        // The sample's own key is swapped for a counter value that no picture holds, so the reader
        // keeps it. The other bytes of the record stay as they were.
        fresh.WriteBytes(record.left(record.size() - 4));
        const std::uint32_t storedKey = FreshStoredKey();
        fresh.WriteUInt32(storedKey);
        TElemBitmap read;
        StreamReader in(fresh.Data());
        read.LoadFromStream(in);
        // The reader consumes the whole record, key included, and nothing is left over.
        EXPECT_TRUE(in.AtEnd());
        EXPECT_EQ(read.ImageId, storedKey);
        ExpectSameBitmap(read, *b);
        // Writing the picture that was read gives back the same bytes, for the compressed form as
        // well as the stored one.
        EXPECT_EQ(RecordOf(read), fresh.Data()) << compress;
        // A second read of the same record gets a key of its own.
        TElemBitmap again;
        StreamReader in2(fresh.Data());
        // read now holds storedKey, so a second object read from the same record must get a key of
        // its own, one that also differs from the sample's key.
        again.LoadFromStream(in2);
        EXPECT_NE(again.ImageId, storedKey);
        EXPECT_NE(again.ImageId, key);
    }
    // Stored data is larger than compressed data for a plain picture.
    auto plain = std::make_unique<TElemBitmap>();
    // A flat white 64 × 64 picture compresses well, so the two record sizes differ by a wide
    // margin.
    QImage white(64, 64, QImage::Format_RGB32);
    white.fill(Qt::white);
    ASSERT_TRUE(plain->SetFromImage(white));
    ScopedValue on(State().CompressPictures, true);
    const qsizetype compressed = RecordOf(*plain).size();
    // off is created after on, so while both exist the setting is false.
    ScopedValue off(State().CompressPictures, false);
    // The stored record must be larger than the compressed one by more than 64 × 64 = 4096 bytes,
    // at least one byte per pixel.
    EXPECT_GT(RecordOf(*plain).size(), compressed + 64 * 64);
}

TEST(BitmapRecordTest, TwoPicturesBackToBackAndAnotherObjectAllRead) {
    const auto first = SampleBitmap();
    auto second = SampleBitmap();
    QImage other(5, 4, QImage::Format_RGB32);
    other.fill(qRgb(1, 2, 3));
    // Only the image of the second picture is replaced. Its record then differs in length from the
    // first, so the reader must find where each stream ends by itself.
    second->Image = other;
    TElemSolderPoint dot;
    dot.Center = {7, 8};
    StreamWriter out;
    // Each record is preceded by its type byte, which is what the reading loop below expects.
    out.WriteByte(tcBitmap);
    first->SaveToStream(out);
    out.WriteByte(tcBitmap);
    second->SaveToStream(out);
    out.WriteByte(tcSolderPoint);
    dot.SaveToStream(out);

    StreamReader in(out.Data());
    std::vector<TElementPtr> read;
    // Reads until the data runs out: a type byte, an empty object of that type from CreateElement,
    // then that object's record. A reader that consumed too many or too few bytes would misread
    // the next type byte or throw.
    while (!in.AtEnd()) {
        TElementPtr e = CreateElement(in.ReadByte());
        ASSERT_NE(e, nullptr);
        e->LoadFromStream(in);
        read.push_back(std::move(e));
    }
    ASSERT_EQ(read.size(), 3u);
    ExpectSameBitmap(static_cast<TElemBitmap&>(*read[0]), *first);
    ExpectSameBitmap(static_cast<TElemBitmap&>(*read[1]), *second);
    EXPECT_EQ(static_cast<TElemSolderPoint&>(*read[2]).Center, (TPointF{7, 8}));
}

TEST(BitmapRecordTest, SnapshotRecordHoldsNoPixelsAndKeepsTheKey) {
    // In snapshot mode the record holds no picture data at all, only the common bytes, the frame
    // and the key.
    ScopedValue snapshot(State().SnapshotMode, true);
    const auto b = SampleBitmap();
    const QByteArray record = RecordOf(*b);
    EXPECT_EQ(record, kCommon + Frame(10, 20, 40, 40) + U32(b->ImageId));
    TElemBitmap read;
    StreamReader in(record);
    read.LoadFromStream(in);
    EXPECT_TRUE(in.AtEnd());
    // The same picture comes back: its key stays although the original still lives.
    EXPECT_EQ(read.ImageId, b->ImageId);
    // No pixels are read, so the image stays null while the frame is restored.
    EXPECT_TRUE(read.Image.isNull());
    EXPECT_EQ(read.Frame, b->Frame);

    // A damaged snapshot's key 0 is never taken.
    TElemBitmap zero;
    // A snapshot record with the frame 0,0 to 1,1 and the key 0.
    const QByteArray zeroKey = kCommon + Frame(0, 0, 1, 1) + U32(0);
    StreamReader in0(zeroKey);
    zero.LoadFromStream(in0);
    EXPECT_NE(zero.ImageId, 0u);
}

TEST(BitmapRecordTest, OlderVersionsReadTheirPictureForms) {
    // WriteBmp is given a resolution of 0 in both directions.
    const QByteArray bmp = WriteBmp(Sample(), 0, 0);
    const QByteArray jpeg = EncodeJpeg(8, 4, qRgb(0, 0, 255));
    StreamWriter rect;
    // Version 50 stores the frame as a rectangle with fractional edges. The expected frame 10,20
    // to 40,40 matches rounding half to even: 10.4 → 10, 19.6 → 20, 39.5 → 40, 40.5 → 40.
    rect.WriteRectF({10.4f, 19.6f, 39.5f, 40.5f});
    // One extra byte follows each record. Exactly one byte left after reading shows that the
    // reader stopped at the end of the record.
    const QByteArray marker("\x5a", 1);
    struct Case {
        int version;
        QByteArray record;
        TRectF frame;
        QSize size;
    };
    // Version 60 follows the frame points with a 0 byte and then a bitmap file with no length
    // before it. Version 69 follows them with a 1 byte, a length and a JPEG file.
    const Case cases[] = {
        {50, kCommon + rect.Data() + bmp + marker, {10, 20, 40, 40}, {3, 2}},
        {60, kCommon + Frame(1, 2, 3, 4) + QByteArray(1, '\0') + bmp + marker, {1, 2, 3, 4}, {3, 2}},
        {69,
         kCommon + Frame(1, 2, 3, 4) + QByteArray(1, '\1') + U32(jpeg.size()) + jpeg + marker,
         {1, 2, 3, 4},
         {8, 4}},
    };
    for (const Case& c : cases) {
        ScopedValue version(State().FileVersion, c.version);
        TElemBitmap read;
        // These versions carry no key, so the key the object got at construction must survive the
        // read.
        const std::uint32_t key = read.ImageId;
        StreamReader in(c.record);
        read.LoadFromStream(in);
        EXPECT_EQ(in.Remaining(), 1u) << c.version;
        EXPECT_EQ(read.Frame[0], (TPointF{c.frame.Left, c.frame.Top})) << c.version;
        EXPECT_EQ(read.Frame[2], (TPointF{c.frame.Right, c.frame.Bottom})) << c.version;
        EXPECT_EQ(read.Image.size(), c.size) << c.version;
        EXPECT_EQ(read.ImageId, key) << c.version; // no key in these versions
        if (c.size == QSize(3, 2)) {
            EXPECT_EQ(read.Image, Sample()) << c.version;
        } else {
            // JPEG is lossy, so the blue 8 × 4 picture is checked with tolerances at an inner
            // pixel: blue within 4 of 255 and red below 8.
            EXPECT_NEAR(qBlue(read.Image.pixel(4, 2)), 255, 4);
            EXPECT_LT(qRed(read.Image.pixel(4, 2)), 8);
        }
    }
}

TEST(BitmapRecordTest, DamageLeavesThePictureAsItWas) {
    const auto sample = SampleBitmap();
    const QByteArray good = RecordOf(*sample);
    // The common bytes and the frame of a valid record, reused as the start of each forged record.
    const QByteArray head = good.left(55);

    // A bitmap file whose header promises more rows than it holds.
    QByteArray lying = WriteBmp(Sample(), 0, 0);
    // In a bitmap file the height is a little-endian 32-bit field at offset 22. Writing 0x00, 0x01
    // into its low two bytes makes it 256.
    lying[22] = 0x00; // 256 rows instead of 2
    lying[23] = 0x01;
    StreamWriter lyingContent;
    lyingContent.WriteUInt32(std::uint32_t(lying.size()));
    lyingContent.WriteBytes(lying);
    // A length beyond the content, and a content beyond every limit it claims.
    StreamWriter longContent;
    // 0x7fffffff as the stated length, followed by only 16 bytes.
    longContent.WriteUInt32(0x7fffffff);
    longContent.WriteBytes(QByteArray(16, 'x'));

    struct Case {
        const char* name;
        QByteArray record;
    };
    const Case cases[] = {
        {"stream cut short", good.left(good.size() - 20)},
        {"key missing", good.left(good.size() - 2)},
        {"not zlib", head + QByteArray(40, '\x55')},
        {"lying bitmap header", head + ZlibFrame(lyingContent.Data(), true) + U32(1)},
        {"lying length", head + ZlibFrame(longContent.Data(), true) + U32(1)},
        {"not a bitmap", head + ZlibFrame(U32(4) + QByteArray("abcd"), true) + U32(1)},
        {"frame cut short", good.left(40)},
    };
    for (const Case& c : cases) {
        // The object is given a colour, a moved corner and a key before the read. After each
        // failed read all of them must be unchanged and no image may be set, so the reader must
        // not touch the object until the whole record has been read.
        TElemBitmap b;
        b.LineColor = 0x0000FF;
        b.Frame[1] = {5, 5};
        const std::uint32_t key = b.ImageId;
        StreamReader in(c.record);
        EXPECT_THROW(b.LoadFromStream(in), EStreamError) << c.name;
        EXPECT_EQ(b.LineColor, 0x0000FF) << c.name;
        EXPECT_EQ(b.Frame[1], (TPointF{5, 5})) << c.name;
        EXPECT_EQ(b.ImageId, key) << c.name;
        EXPECT_TRUE(b.Image.isNull()) << c.name;
    }
}

TEST(BitmapRecordTest, InflatingStopsAtTheCapWithoutAllocatingTheWhole) {
    // 4 MiB of zeros compress to less than 64 KiB, so a small input can expand a great deal.
    const QByteArray bomb = ZlibFrame(QByteArray(4 << 20, '\0'), true);
    EXPECT_LT(bomb.size(), 64 << 10);
    StreamReader in(bomb);
    // The cap of 1 MiB is below the 4 MiB the stream holds, so the read throws.
    EXPECT_THROW((void)InflateZlib(in, 1 << 20), EStreamError);
    StreamReader whole(bomb);
    // With the cap equal to the content size, the whole stream inflates and the reader ends just
    // after it, so the cap is inclusive.
    EXPECT_EQ(InflateZlib(whole, 4 << 20).size(), 4 << 20);
    EXPECT_TRUE(whole.AtEnd());

    // Content that runs on beyond the length it states stops there.
    StreamWriter content;
    // The content states a length of 100, but more than a million bytes follow.
    content.WriteUInt32(100);
    content.WriteBytes(QByteArray(1 << 20, '\0'));
    const QByteArray lying = ZlibFrame(content.Data(), true);
    StreamReader prefixed(lying);
    // With the third argument true, the read throws on this content.
    EXPECT_THROW((void)InflateZlib(prefixed, 4 << 20, true), EStreamError);
    StreamReader plain(lying);
    // Without the third argument, the same stream inflates whole: 1 MiB of zeros plus the 4-byte
    // length, 1,048,580 bytes.
    EXPECT_EQ(InflateZlib(plain, 4 << 20).size(), (1 << 20) + 4);
}

TEST(BitmapCodecTest, BitmapDepthsAndDamage) {
    // 8 bits with a colour table of two entries, top-down, and a pixel beyond the table (black).
    QByteArray bmp("BM");
    const auto put32 = [&bmp](std::uint32_t v) { bmp += U32(v); };
    const auto put16 = [&bmp](std::uint16_t v) {
        bmp.append(char(v & 0xFF));
        bmp.append(char(v >> 8));
    };
    // File size: 14 bytes of file header, 40 of info header, 8 of colour table (two entries of 4
    // bytes) and one 4-byte pixel row, 66 in all.
    put32(14 + 40 + 8 + 4);
    put32(0);
    // The pixel data starts after the two headers and the colour table, at 62.
    put32(14 + 40 + 8);
    // An info header size of 40, width 3; a negative height means the rows run top-down.
    put32(40);
    put32(3);
    put32(std::uint32_t(-1)); // top-down, one row
    put16(1);
    // 8 bits per pixel and compression 0, which means uncompressed pixels; the image size is 4
    // bytes.
    put16(8);
    put32(0);
    put32(4);
    put32(0);
    put32(0);
    // Two colours are used, matching the two table entries below.
    put32(2);
    put32(0);
    put32(0x00FF0000); // blue, green, red, 0: red
    // The bytes 00 FF 00 00 in blue, green, red order give green.
    put32(0x0000FF00);
    // The pixel indices 0, 1 and 7, plus one byte that pads the row to a multiple of 4 bytes.
    // Index 7 lies beyond the two-entry table.
    bmp += QByteArray::fromHex("00010700");
    const std::optional<DecodedPicture> p = ReadBmp(bmp);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->Image.size(), QSize(3, 1));
    EXPECT_EQ(p->Image.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(p->Image.pixel(1, 0), qRgb(0, 255, 0));
    EXPECT_EQ(p->Image.pixel(2, 0), qRgb(0, 0, 0));

    QByteArray huge = WriteBmp(Sample(), 0, 0);
    // The width is a little-endian 32-bit field at offset 18. The bytes FF FF FF 00 make it
    // 16,777,215.
    huge[18] = '\xff';
    huge[19] = '\xff';
    huge[20] = '\xff';
    huge[21] = '\x00'; // width 16 million
    QString error;
    // ReadBmp reports failure as an empty optional, and when it is given a string it fills in the
    // error text.
    EXPECT_FALSE(ReadBmp(huge, &error));
    EXPECT_FALSE(error.isEmpty());
    // A bitmap file cut to 60 bytes, too short for its pixel rows, gives no picture.
    EXPECT_FALSE(ReadBmp(WriteBmp(Sample(), 0, 0).left(60)));
    // A JPEG cut to 100 bytes, and bytes that are not a JPEG at all, both give no picture.
    EXPECT_FALSE(DecodeJpeg(EncodeJpeg(16, 16, qRgb(1, 2, 3)).left(100)));
    EXPECT_FALSE(DecodeJpeg(QByteArray("not a jpeg")));
}

// --- Loading and sizes ---------------------------------------------------------------------------

TEST(BitmapLoadTest, FrameSizeFollowsTheResolution) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Writes a file into the temporary directory and returns its full path, which the cases then
    // load.
    const auto write = [&dir](const QString& name, const QByteArray& bytes) {
        QFile f(dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName();
    };
    QImage image72(72, 36, QImage::Format_RGB32);
    image72.fill(Qt::gray);
    QImage image100(100, 50, QImage::Format_RGB32);
    image100.fill(Qt::gray);
    struct Case {
        QString file;
        float width;
        float height;
    };
    // The extensions are written in different letter cases, so the reader is chosen regardless of
    // case.
    const Case cases[] = {
        // 0 pixels per metre: 72 dpi.
        {write(QStringLiteral("zero.bmp"), WriteBmp(image72, 0, 0)), 254, 127},
        // 1 pixel per metre rounds below 2 dpi: 72 dpi as well.
        {write(QStringLiteral("one.BMP"), WriteBmp(image72, 1, 1)), 254, 127},
        // 3937 pixels per metre: 100 dpi.
        {write(QStringLiteral("hundred.Bmp"), WriteBmp(image100, 3937, 3937)), 254, 127},
        // JPEG: always 100 dpi.
        {write(QStringLiteral("photo.jpg"), EncodeJpeg(100, 50, qRgb(200, 10, 10))), 254, 127},
    };
    for (const Case& c : cases) {
        TElemBitmap b;
        const std::uint32_t before = b.ImageId;
        // The frame's top-left corner is placed at the given point.
        ASSERT_TRUE(b.LoadFromFile(c.file, {5, 7})) << c.file.toStdString();
        EXPECT_EQ(b.Frame[0], (TPointF{5, 7}));
        EXPECT_NEAR(b.Frame[2].X - 5, c.width, 1e-3) << c.file.toStdString();
        EXPECT_NEAR(b.Frame[2].Y - 7, c.height, 1e-3) << c.file.toStdString();
        EXPECT_TRUE(b.IsUpright());
        // Each successful load gives the picture a new key.
        EXPECT_NE(b.ImageId, before);
    }
    TElemBitmap failed;
    failed.Frame[0] = {1, 1};
    // Undecodable content and a missing file both fail, and the frame set before the calls stays
    // as it was.
    EXPECT_FALSE(failed.LoadFromFile(write(QStringLiteral("bad.jpg"), "garbage"), {0, 0}));
    EXPECT_FALSE(failed.LoadFromFile(dir.filePath(QStringLiteral("missing.bmp")), {0, 0}));
    EXPECT_EQ(failed.Frame[0], (TPointF{1, 1}));
    EXPECT_EQ(TElemBitmap::LoadErrorText(), QStringLiteral("Error while loading the bitmap."));
}

TEST(BitmapLoadTest, PastedImageTakesOneUnitPerPixel) {
    TElemBitmap b;
    QImage image(30, 20, QImage::Format_ARGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(b.SetFromImage(image));
    // Pasting an image gives one unit per pixel, with the frame starting at the origin: a 30 × 20
    // image gives a frame of 30 × 20.
    EXPECT_EQ(b.Frame,
              (std::array<TPointF, 4>{TPointF{0, 0}, TPointF{30, 0}, TPointF{30, 20}, TPointF{0, 20}}));
    // A null image is refused.
    EXPECT_FALSE(b.SetFromImage(QImage()));
}

// --- Drawing and hit shape -----------------------------------------------------------------------

class BitmapCanvasTest : public test::CanvasFixture<200, 200> {
protected:
    // After each draw the mapping is reset to one unit per pixel at the origin, so later draws and
    // HitTest calls start from the same mapping.
    void Draw(TElement& e) {
        e.Draw(*canvas);
        canvas->SetLogicalMapping(1, 1, {0, 0});
    }
    // A picture of four quarters: red, green / blue, yellow.
    static QImage Quarters() {
        QImage q(2, 2, QImage::Format_RGB32);
        q.setPixel(0, 0, qRgb(255, 0, 0));
        q.setPixel(1, 0, qRgb(0, 255, 0));
        q.setPixel(0, 1, qRgb(0, 0, 255));
        q.setPixel(1, 1, qRgb(255, 255, 0));
        return q;
    }
    // The fixture keeps View.OutputMode false for the whole test.
    ScopedValue<bool> output{State().View.OutputMode, false};
};

TEST_F(BitmapCanvasTest, UprightAndHalfTurnStretchQuarterTurnUsesTheParallelogram) {
    TElemBitmap b;
    ASSERT_TRUE(b.SetFromImage(Quarters()));
    // A 2 × 2 picture scaled 50 times about the origin and then moved gives a frame from 50 to 150
    // on both axes, with each quarter 50 pixels wide.
    b.ScaleAt({0, 0}, 50, 50);
    b.MoveBy({50, 50}); // 50..150
    ASSERT_TRUE(b.IsUpright());
    Draw(b);
    EXPECT_EQ(image.pixel(60, 60), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(140, 60), qRgb(0, 255, 0));
    EXPECT_EQ(image.pixel(60, 140), qRgb(0, 0, 255));

    // Half a turn: still a stretch, from TL to BR, which now runs right to left and upwards.
    b.RotateAt({100, 100}, std::numbers::pi);
    ASSERT_TRUE(b.IsUpright());
    image.fill(Qt::white);
    Draw(b);
    EXPECT_EQ(image.pixel(140, 140), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(60, 60), qRgb(255, 255, 0));

    // A quarter turn more.
    b.RotateAt({100, 100}, std::numbers::pi / 2);
    EXPECT_FALSE(b.IsUpright());
    image.fill(Qt::white);
    Draw(b);
    // Three quarters clockwise in all: red at the bottom left, yellow at the top right.
    EXPECT_EQ(image.pixel(60, 140), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(140, 60), qRgb(255, 255, 0));
    // The centre of the turned picture is covered, so the picture was drawn and not skipped.
    EXPECT_NE(image.pixel(100, 100), qRgb(255, 255, 255));

    // A shear is not upright either.
    TElemBitmap sheared;
    ASSERT_TRUE(sheared.SetFromImage(Quarters()));
    sheared.ScaleAt({0, 0}, 50, 50);
    // A horizontal shear of 0.5 tilts the left and right edges, so the picture is no longer
    // upright.
    sheared.ShearAt({0, 0}, 0.5, 0);
    EXPECT_FALSE(sheared.IsUpright());
}

TEST_F(BitmapCanvasTest, TooCostlyTurnedPictureDrawsTheHatchedPlaceholder) {
    TElemBitmap b;
    // 2000 × 1500 pixels scaled by 1.5 and 2 give a frame of 3000 × 3000 units.
    QImage big(2000, 1500, QImage::Format_RGB32);
    big.fill(qRgb(255, 0, 0));
    ASSERT_TRUE(b.SetFromImage(big));
    b.ScaleAt({0, 0}, 1.5, 2); // 3000 × 3000 units
    // 0.3 radians is not a multiple of a quarter turn, so the picture can only be drawn through
    // the parallelogram, and its transfer cost is checked.
    b.RotateAt({0, 0}, 0.3);
    b.MoveBy({100, -300});
    ASSERT_GT(b.TransferCost(), TElemBitmap::kMaxTransferCost);
    Draw(b);
    int red = 0;
    int black = 0;
    // Counts the red and black pixels over the whole 200 × 200 canvas. No red pixel means the
    // picture was not drawn; more than 1000 black pixels come from the hatched placeholder.
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 200; ++x) {
            red += image.pixel(x, y) == qRgb(255, 0, 0);
            black += image.pixel(x, y) == qRgb(0, 0, 0);
        }
    }
    EXPECT_EQ(red, 0);
    EXPECT_GT(black, 1000);

    // At a tenth of the zoom the same picture is cheap enough and drawn.
    ScopedValue zx(State().View.ZoomX, 0.1);
    ScopedValue zy(State().View.ZoomY, 0.1);
    EXPECT_LT(b.TransferCost(), TElemBitmap::kMaxTransferCost);
}

TEST_F(BitmapCanvasTest, SelectionFrameDragOutlineAndHitShape) {
    TElemBitmap b;
    ASSERT_TRUE(b.SetFromImage(Quarters()));
    b.ScaleAt({0, 0}, 40, 40);
    b.MoveBy({60, 60}); // 60..140
    b.SetSelected(true);
    Draw(b);
    // A pixel on the left edge, halfway down, is drawn in the selection colour when the picture is
    // selected.
    EXPECT_EQ(FromQColor(image.pixelColor(60, 100)), State().SelectionColor);

    // While dragging, the frame only.
    image.fill(Qt::white);
    // In not-XOR mode only the frame is drawn, so a pixel inside the frame stays white.
    canvas->SetPenMode(PenMode::NotXor);
    Draw(b);
    canvas->SetPenMode(PenMode::Copy);
    EXPECT_EQ(image.pixel(80, 80), qRgb(255, 255, 255));

    // 150 lies outside the frame, which runs from 60 to 140.
    EXPECT_TRUE(b.HitTest(*canvas, 100, 100));
    EXPECT_FALSE(b.HitTest(*canvas, 150, 100));
    // The 80-unit square turns into a diamond whose corners are 40√2 ≈ 56.6 from the centre. The
    // top corner is at y ≈ 43.4, so (100, 45) lies just inside it, and (62, 62), near the old
    // corner, is now outside.
    b.RotateAt({100, 100}, std::numbers::pi / 4);
    EXPECT_TRUE(b.HitTest(*canvas, 100, 45)); // the corner that turned up
    EXPECT_FALSE(b.HitTest(*canvas, 62, 62)); // the old corner
    // The reference point follows the first frame corner after turning.
    EXPECT_EQ(b.GetReferencePoint(), b.Frame[0]);
    const TRectF bounds = b.GetBounds(nullptr);
    EXPECT_NEAR(bounds.Top, 100 - 40 * std::numbers::sqrt2, 1e-3);
}

} // namespace
} // namespace korvo
