// The GIF writer: exact bytes of small files, the LZW stream against a plain table-scanning encoder
// written here from the format's rules, the table reset when code 4095 is given out, the block
// framing, the refused colour counts, and our files decoded pixel for pixel by giflib's gif2rgb
// and ImageMagick.
#include "output/exportimage.h"
#include "output/gif.h"

#include "output/output_support.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <random>

namespace korvo {
namespace {

using namespace test;

// --- A plain encoder ---------------------------------------------------------------------------------

// LZW as the format describes it, with the string table searched entry by entry: a clear code, the
// first pixel as a code, then for each next pixel k the string (previous code, k) enters the table
// and the longest known string from k is written; once code 4095 is given out, the string after it
// is written, then a clear code and the next pixel as a code.
std::vector<std::uint8_t> PlainLzw(const std::vector<std::uint8_t>& pixels, int minCodeSize) {
    // Packed code bytes in the order a GIF data stream carries them before block framing.
    std::vector<std::uint8_t> out;
    // Codes are packed least significant bit first: held keeps the bits not yet written and count
    // says how many; fewer than 8 remain after each put, so a 12-bit code always fits.
    std::uint32_t held = 0;
    int count = 0;
    // The current code width; reset sets it before the first put.
    int size = 0;
    // Each code is placed above the pending bits and whole bytes are taken off the bottom.
    auto put = [&](unsigned code) {
        held |= code << count;
        count += size;
        while (count >= 8) {
            out.push_back(std::uint8_t(held & 0xFF));
            held >>= 8;
            count -= 8;
        }
    };
    // The clear code is 2^minCodeSize, the end code one more, and strings start after that: for a
    // minimum code size of 2, clear is 4, end 5 and the first string 6.
    const unsigned clear = 1u << minCodeSize;
    const unsigned firstFree = clear + 2;
    // One prefix code and one suffix pixel per table code, for all 4096 codes that 12 bits allow.
    std::vector<unsigned> prefix(4096);
    std::vector<unsigned> suffix(4096);
    unsigned next = 0;
    // Set once code 4095 has been given out, which makes the clear code due.
    bool full = false;
    // Used at the start and after each clear code: moving next back empties the table, and the
    // width returns to minCodeSize + 1.
    auto reset = [&] {
        next = firstFree;
        size = minCodeSize + 1;
        full = false;
    };
    // A linear search for the code of string w followed by pixel k, or -1; it can start above w
    // because an entry always gets a code later than its prefix's.
    auto find = [&](unsigned w, unsigned k) -> int {
        for (unsigned code = std::max(firstFree, w + 1); code < next; ++code) {
            if (prefix[code] == w && suffix[code] == k) {
                return int(code);
            }
        }
        return -1;
    };
    reset();
    std::size_t pos = 0;
    put(clear);
    // The first pixel goes out as a code on its own, with no table entry; pixels must hold at
    // least one value.
    unsigned prev = pixels[pos++];
    put(prev);
    while (pos < pixels.size()) {
        const unsigned k = pixels[pos++];
        // The string (previous code, k) gets the next code before the longest match from k is
        // sought, so a match may use the entry just made: pixels 0, 0, 0 give 4, 0, then entry 6 =
        // (0, 0) covering the last two pixels, then 5.
        prefix[next] = prev;
        suffix[next] = k;
        ++next;
        // At 4096 the width stays 12; otherwise it grows once next passes 2^size, e.g. from 3 to 4
        // bits when next reaches 9 after code 8 is given out.
        if (next == 4096) {
            full = true;
        } else if ((1u << size) < next) {
            ++size;
        }
        // The match starts at the single pixel k and extends while the string plus the next pixel
        // is in the table.
        unsigned w = k;
        while (pos < pixels.size()) {
            const int code = find(w, pixels[pos]);
            if (code < 0) {
                break;
            }
            w = unsigned(code);
            ++pos;
        }
        // The longest match is written at the current width and becomes the prefix of the next
        // entry.
        put(w);
        prev = w;
        // The code written after 4095 still used 12 bits; if pixels remain, a clear code follows
        // and the next pixel starts afresh as a raw code, while a table that fills at the very end
        // is followed by the end code alone.
        if (full && pos < pixels.size()) {
            put(clear);
            reset();
            prev = pixels[pos++];
            put(prev);
        }
    }
    // The end code uses the current width, and a last partial byte is padded with zero bits above
    // it.
    put(clear + 1);
    if (count > 0) {
        out.push_back(std::uint8_t(held & 0xFF));
    }
    return out;
}

// Pixels below 2^bits, in runs of 1 to maxRun equal pixels.
std::vector<std::uint8_t> RandomPixels(std::size_t n, int bits, int maxRun, unsigned seed) {
    // A fixed seed gives the same pixels on every run, so a failure can be repeated.
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> value(0, (1 << bits) - 1);
    std::uniform_int_distribution<int> run(1, maxRun);
    std::vector<std::uint8_t> pixels;
    while (pixels.size() < n) {
        // Each run is cut to the pixels still missing, so exactly n come out; neighbouring runs
        // may draw the same value and join into longer runs.
        pixels.insert(pixels.end(), std::min<std::size_t>(std::size_t(run(random)), n - pixels.size()),
                      std::uint8_t(value(random)));
    }
    return pixels;
}

// The codes of a stream as a decoder reads them: each clear code with the number of codes given out
// before it and the width and value of the code after it.
struct ClearSeen {
    // The decoder's next free code when the clear was read: clear + 2 for the opening clear, 4096
    // after a full table.
    unsigned codesBefore;
    // Width and value of the code after the clear; a value below the clear code is a raw pixel.
    int widthAfter;
    unsigned codeAfter;
};

// Reads codes least significant bit first and keeps a decoder's own count of table codes and
// width; only clear codes are recorded.
std::vector<ClearSeen> ReadClears(const std::vector<std::uint8_t>& data, int minCodeSize) {
    const unsigned clear = 1u << minCodeSize;
    std::vector<ClearSeen> clears;
    std::size_t bit = 0;
    int size = minCodeSize + 1;
    unsigned next = clear + 2;
    // The code after a clear adds no table entry, so first keeps it out of the count.
    bool first = true;
    auto read = [&](int width) {
        unsigned code = 0;
        for (int i = 0; i < width; ++i, ++bit) {
            code |= unsigned((data[bit / 8] >> (bit % 8)) & 1) << i;
        }
        return code;
    };
    // Reading stops when fewer bits remain than a whole code needs, which skips the padding of the
    // last byte.
    while ((bit + std::size_t(size)) <= data.size() * 8) {
        const unsigned code = read(size);
        if (code == clear) {
            const unsigned before = next;
            size = minCodeSize + 1;
            next = clear + 2;
            first = true;
            // The code after the clear is read here at the reset width, or is 0 when the data ends
            // first; first is then cleared because that code has already been read.
            clears.push_back({before, size, (bit + std::size_t(size)) <= data.size() * 8 ? read(size) : 0});
            first = false;
            continue;
        }
        // The end code stops reading; any bits after it are padding.
        if (code == clear + 1) {
            break;
        }
        // Every other code gives the decoder one new entry until 4096, and the width grows when
        // next reaches 2^size, up to 12 bits.
        if (!first && next < 4096) {
            ++next;
            if (next == (1u << size) && size < 12) {
                ++size;
            }
        }
        first = false;
    }
    return clears;
}

// Values above 127 go through char, so 0x84 is stored as the byte 0x84.
QByteArray Bytes(std::initializer_list<int> values) {
    QByteArray bytes;
    for (const int v : values) {
        bytes.append(char(v));
    }
    return bytes;
}

// Colours repeat in raster order, so every colour of the list appears when w × h is at least its
// length; 40 × 10 gives 400 pixels, enough for 256 colours.
QImage Filled(int w, int h, const std::vector<QRgb>& colours) {
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            image.setPixel(x, y, colours[std::size_t(y * w + x) % colours.size()]);
        }
    }
    return image;
}

// One image in a fresh GifFile; EXPECT rather than ASSERT because the helper returns a value, and
// the bytes are returned even after a failure for the caller's comparison.
QByteArray EncodeOne(const IndexedPicture& picture) {
    GifFile file;
    QString error;
    EXPECT_TRUE(file.AddImage(picture.Colors, picture.Pixels, &error)) << error.toStdString();
    QByteArray bytes;
    EXPECT_TRUE(file.Encode(bytes, &error)) << error.toStdString();
    return bytes;
}

// --- Exact bytes -------------------------------------------------------------------------------------

TEST(Gif, OneColourPictureIsTheExactFile) {
    IndexedPicture picture;
    ASSERT_TRUE(IndexPicture(Filled(3, 1, {qRgb(255, 0, 0)}), picture, nullptr));
    // A single colour gets a second entry, black, because the smallest table has two entries.
    EXPECT_EQ(picture.Colors, (GifColorTable{{255, 0, 0}, {0, 0, 0}}));
    // Codes of 3 bits: clear 4, pixel 0, string 6 = (0, 0), end 5.
    const QByteArray expected = QByteArray("GIF87a") + Bytes({3, 0, 1, 0, 0x80, 0, 0}) +
                                Bytes({255, 0, 0, 0, 0, 0}) + Bytes({0x2C, 0, 0, 0, 0, 3, 0, 1, 0, 0}) +
                                Bytes({2, 2, 0x84, 0x0B, 0}) + Bytes({0x3B});
    // Packed least significant bit first, codes 4, 0 and 6 take 9 bits, giving byte 0x84 with one
    // bit left; 5 above that bit gives 0x0B; they follow the code size 2 as one block of length 2,
    // then the zero block and the trailer 0x3B.
    EXPECT_EQ(EncodeOne(picture).toHex(' '), expected.toHex(' '));
}

TEST(Gif, ColourCountsGiveTableSizeScreenByteAndCodeSize) {
    struct Case {
        int colours;
        std::size_t tableSize;
        int screenByte;
        int minCodeSize;
    };
    // Tables hold 2, 16 or 256 entries: one or two colours get 2 and a minimum code size of 2, up
    // to 16 get 16 and 4, more get 256 and 8; in the screen byte 0x80 marks a global table and the
    // low three bits n give 2^(n+1) entries.
    for (const Case c : {Case{1, 2, 0x80, 2}, Case{2, 2, 0x80, 2}, Case{3, 16, 0xB3, 4},
                         Case{16, 16, 0xB3, 4}, Case{17, 256, 0xF7, 8}, Case{256, 256, 0xF7, 8}}) {
        std::vector<QRgb> colours;
        for (int i = 0; i < c.colours; ++i) {
            // Red rises with i, so the colours are distinct up to 256 of them.
            colours.push_back(qRgb(i, 255 - i, i * 7 % 256));
        }
        IndexedPicture picture;
        ASSERT_TRUE(IndexPicture(Filled(40, 10, colours), picture, nullptr));
        ASSERT_EQ(picture.Colors.size(), c.tableSize) << c.colours;
        for (int i = 0; i < c.colours; ++i) {
            EXPECT_EQ(picture.Colors[std::size_t(i)],
                      (GifColor{std::uint8_t(i), std::uint8_t(255 - i), std::uint8_t(i * 7 % 256)}));
        }
        for (std::size_t i = std::size_t(c.colours); i < c.tableSize; ++i) {
            EXPECT_EQ(picture.Colors[i], GifColor{}) << "unused entries stay black";
        }
        const QByteArray bytes = EncodeOne(picture);
        EXPECT_EQ(std::uint8_t(bytes[10]), c.screenByte) << c.colours;
        // Six bytes of signature and seven of screen descriptor precede the table of three bytes
        // per entry; in the image descriptor that follows, byte 9 holds the flags and byte 10 is
        // the minimum code size of the LZW data.
        const qsizetype descriptor = 13 + qsizetype(3 * c.tableSize);
        EXPECT_EQ(bytes[descriptor], ',');
        EXPECT_EQ(bytes[descriptor + 9], 0) << "no local table for the first image";
        EXPECT_EQ(int(bytes[descriptor + 10]), c.minCodeSize) << c.colours;
        EXPECT_EQ(bytes.back(), ';');
    }
}

TEST(Gif, LaterImagesCarryLocalTablesAndWidenTheScreen) {
    GifFile file;
    // A new file's global table is the predefined 2-entry one until an image is added.
    EXPECT_EQ(file.GlobalColors(), PredefinedGifColors(2));
    // A 3 × 5 image of index 9 in a 16-entry table, then a 7 × 2 image of index 200 in a 256-entry
    // table.
    ASSERT_TRUE(file.AddImage(PredefinedGifColors(16), {3, 5, std::vector<std::uint8_t>(15, 9)}, nullptr));
    ASSERT_TRUE(file.AddImage(PredefinedGifColors(256), {7, 2, std::vector<std::uint8_t>(14, 200)}, nullptr));
    // The global table, and with it ColorBits, comes from the first image; the second image's 256
    // colours do not change it.
    EXPECT_EQ(file.ColorBits(), 4);
    QByteArray bytes;
    ASSERT_TRUE(file.Encode(bytes, nullptr));
    // The screen is 7 wide (second image) by 5 high (first image), each side the largest among the
    // images; 0xB3 states a global table of 16 entries.
    EXPECT_EQ(bytes.mid(6, 5), Bytes({7, 0, 5, 0, 0xB3}));
    // The predefined 16-colour table forms the global table.
    EXPECT_EQ(bytes.mid(13, 6), Bytes({0, 0, 0, 128, 0, 0}));
    // The second image descriptor is found together with the zero byte that ends the first image's
    // data, at position (0, 0) and size 7 × 2.
    const qsizetype second = bytes.indexOf(Bytes({0, 0x2C, 0, 0, 0, 0, 7, 0, 2, 0}));
    ASSERT_GT(second, 0);
    // 0x87 sets the local table flag with size bits 7, 2^8 = 256 entries, and no interlace.
    EXPECT_EQ(std::uint8_t(bytes[second + 10]), 0x87) << "local table of 256 entries";
    // The descriptor is 10 bytes after the zero byte, so the local table starts at second + 11;
    // entry 200 of the predefined 256 table is the grey (200, 200, 200).
    EXPECT_EQ(bytes.mid(second + 11 + 3 * 200, 3), Bytes({200, 200, 200}));
    EXPECT_EQ(PredefinedGifColors(16)[8], (GifColor{192, 192, 192}));
    // 5 is no table size, so nothing is predefined for it.
    EXPECT_TRUE(PredefinedGifColors(5).empty());
}

TEST(Gif, RefusedColourCountsAndIndexes) {
    QString error;
    GifFile file;
    // Three entries is not a table size that GIF can state.
    EXPECT_FALSE(file.AddImage(GifColorTable(3), {1, 1, {0}}, &error));
    EXPECT_EQ(error, QStringLiteral("Number of colors must be 2, 4, 8, 16 or 256"));
    // Index 2 lies outside a 2-entry table.
    EXPECT_FALSE(file.AddImage(GifColorTable(2), {1, 1, {2}}, &error));
    // A 2 × 1 image needs two indexes, not one.
    EXPECT_FALSE(file.AddImage(GifColorTable(2), {2, 1, {0}}, &error));
    EXPECT_FALSE(file.AddImage(GifColorTable(2), {0, 0, {}}, &error));
    // Refused images are not kept.
    EXPECT_EQ(file.ImageCount(), 0u);

    // A first image of 4 colours makes a global table the screen descriptor cannot state.
    ASSERT_TRUE(file.AddImage(GifColorTable(4), {1, 1, {3}}, &error));
    QByteArray bytes;
    EXPECT_FALSE(file.Encode(bytes, &error));
    EXPECT_EQ(error, QStringLiteral("unexpected number of colors"));

    IndexedPicture picture;
    // Sides above kMaxGifSide are refused and the message names the limit 65535, the largest value
    // GIF's 16-bit size fields hold.
    EXPECT_FALSE(IndexPicture(QImage(kMaxGifSide + 1, 1, QImage::Format_RGB32), picture, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("65535"))) << error.toStdString();
    EXPECT_FALSE(IndexPicture(QImage(), picture, &error));
}

// --- The LZW stream ------------------------------------------------------------------------------------

TEST(Gif, LzwMatchesThePlainEncoderByteForByte) {
    struct Case {
        std::size_t pixels;
        int bits;
        int minCodeSize;
        int maxRun;
    };
    // Random pixels fill the table several times; runs make long strings.
    for (const Case c : {Case{1, 1, 2, 1}, Case{2, 1, 2, 1}, Case{40000, 1, 2, 1}, Case{30000, 2, 2, 5},
                         Case{20000, 4, 4, 1}, Case{20000, 4, 4, 40}, Case{12000, 8, 8, 1},
                         Case{25000, 8, 8, 30}, Case{200000, 1, 2, 300}}) {
        // Three seeds per case vary where the table fills and where the clears fall.
        for (const unsigned seed : {1u, 2u, 3u}) {
            const std::vector<std::uint8_t> pixels = RandomPixels(c.pixels, c.bits, c.maxRun, seed);
            // Equal bytes mean the same codes, widths and clear points as the plain encoder.
            EXPECT_EQ(LzwEncode(pixels, c.minCodeSize), PlainLzw(pixels, c.minCodeSize))
                << c.pixels << " pixels of " << c.bits << " bits, seed " << seed;
        }
    }
}

TEST(Gif, FullTableIsFollowedByAClearCodeAndARawPixel) {
    for (const int minCodeSize : {2, 8}) {
        // Single-pixel runs of random values repeat little, so the table fills several times
        // within 30000 pixels.
        const std::vector<std::uint8_t> pixels = RandomPixels(30000, minCodeSize == 2 ? 2 : 8, 1, 7);
        const std::vector<ClearSeen> clears = ReadClears(LzwEncode(pixels, minCodeSize), minCodeSize);
        // The opening clear and at least one reset.
        ASSERT_GE(clears.size(), 2u) << minCodeSize;
        // Index 0 is the opening clear, read before any code was given out.
        for (std::size_t i = 1; i < clears.size(); ++i) {
            // Each later clear comes exactly when the decoder's count reached 4096, that is only
            // after code 4095 was given out.
            EXPECT_EQ(clears[i].codesBefore, 4096u) << "clear " << i;
            EXPECT_EQ(clears[i].widthAfter, minCodeSize + 1);
            // The code after a reset is a raw pixel, below the clear code.
            EXPECT_LT(clears[i].codeAfter, 1u << minCodeSize);
        }
    }
}

TEST(Gif, DataIsFramedInBlocksOfAtMost255Bytes) {
    // 255 bytes fill one block exactly, 256 need a second block of one byte, and 510 make two full
    // blocks.
    for (const std::size_t n : {std::size_t{255}, std::size_t{256}, std::size_t{510}}) {
        // The shortest prefix of a random stream whose LZW data is exactly n bytes. The code widths
        // depend only on how many codes were written, so a byte count one code skips is tried at
        // other minimum code sizes.
        std::vector<std::uint8_t> pixels;
        std::vector<std::uint8_t> data;
        int minCodeSize = 0;
        for (const int size : {2, 4, 8}) {
            // The same random source serves every code size, and its 1-bit pixels are valid for
            // each table.
            const std::vector<std::uint8_t> source = RandomPixels(4000, 1, 1, 11);
            // The prefix grows one pixel at a time until its data reaches n bytes; one code can
            // add up to 12 bits, so the size can jump past n.
            for (std::size_t count = 1; count <= source.size() && data.size() < n; ++count) {
                pixels.assign(source.begin(), source.begin() + std::ptrdiff_t(count));
                data = LzwEncode(pixels, size);
            }
            // A size that jumped past n tries the next minimum code size; data is cleared so the
            // search loop starts again.
            if (data.size() == n) {
                minCodeSize = size;
                break;
            }
            data.clear();
        }
        ASSERT_EQ(data.size(), n);
        // The table has to match the code size: 2 entries for size 2, otherwise 2^size, that is 16
        // or 256.
        const int colours = minCodeSize == 2 ? 2 : 1 << minCodeSize;
        const QByteArray bytes = EncodeOne({PredefinedGifColors(colours), {int(pixels.size()), 1, pixels}});
        // Header, table, descriptor, code size; then the blocks, the zero byte and the trailer.
        const qsizetype first = 13 + 3 * colours + 10 + 1;
        // Walks the length bytes from the first block up to the zero block.
        qsizetype at = first;
        std::vector<int> blocks;
        while (bytes[at] != 0) {
            const int length = std::uint8_t(bytes[at]);
            // Each block holds the next bytes of data: the offset is the distance from first less
            // one length byte per earlier block, so the second block starts at data[255].
            EXPECT_EQ(bytes.mid(at + 1, length),
                      QByteArray(reinterpret_cast<const char*>(data.data() +
                                                               (at - first - qsizetype(blocks.size()))),
                                 length));
            blocks.push_back(length);
            at += 1 + length;
        }
        // After the zero block only the trailer byte remains.
        EXPECT_EQ(at + 2, bytes.size());
        const std::vector<int> expected = n == 255   ? std::vector<int>{255}
                                          : n == 256 ? std::vector<int>{255, 1}
                                                     : std::vector<int>{255, 255};
        EXPECT_EQ(blocks, expected);
    }
}

TEST(Gif, InterlacedImageWritesRowsInTheFourPasses) {
    // 3 × 11 pixels, every pixel of row y has index y.
    IndexedPixels pixels{3, 11, {}};
    for (int y = 0; y < 11; ++y) {
        pixels.Indexes.insert(pixels.Indexes.end(), 3, std::uint8_t(y));
    }
    GifFile file;
    // The last argument asks for an interlaced image.
    ASSERT_TRUE(file.AddImage(PredefinedGifColors(16), pixels, nullptr, true));
    QByteArray bytes;
    ASSERT_TRUE(file.Encode(bytes, nullptr));
    // 13 bytes of header and screen descriptor, then 16 × 3 bytes of global table.
    const qsizetype descriptor = 13 + 48;
    // 0x40 is the interlace flag alone, with no local table.
    EXPECT_EQ(bytes[descriptor + 9], 0x40);
    // Rows 0, 8; 4; 2, 6, 10; 1, 3, 5, 7, 9.
    std::vector<std::uint8_t> order;
    // The four passes: every eighth row from 0, every eighth from 4, every fourth from 2, every
    // second from 1.
    for (const int y : {0, 8, 4, 2, 6, 10, 1, 3, 5, 7, 9}) {
        order.insert(order.end(), 3, std::uint8_t(y));
    }
    const std::vector<std::uint8_t> data = LzwEncode(order, 4);
    // The data starts after the 10-byte descriptor, the code size byte and the first block's
    // length byte; 33 pixels encode to far fewer than 255 bytes, so one block holds them all.
    EXPECT_EQ(bytes.mid(descriptor + 12, qsizetype(data.size())),
              QByteArray(reinterpret_cast<const char*>(data.data()), qsizetype(data.size())));
}

// --- Read by other programs ------------------------------------------------------------------------

// Pictures and the pixels their GIF files must decode to.
struct Decodable {
    const char* name;
    QImage picture;
    // The picture as decoded after any colour reduction.
    QImage expected;
};

std::vector<Decodable> DecodablePictures() {
    std::vector<Decodable> cases;
    // A fixed seed keeps the noise pictures the same on every run.
    std::mt19937 random(5);
    auto noise = [&](int w, int h, int colours) {
        std::vector<QRgb> palette;
        for (int i = 0; i < colours; ++i) {
            // Palette colours are random, so two may coincide and a picture can hold fewer colours
            // than asked for.
            palette.push_back(qRgb(int(random() % 256), int(random() % 256), int(random() % 256)));
        }
        QImage image(w, h, QImage::Format_RGB32);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                image.setPixel(x, y, palette[random() % palette.size()]);
            }
        }
        return image;
    };
    const QImage one = Filled(17, 9, {qRgb(10, 20, 30)});
    cases.push_back({"one colour", one, one});
    const QImage sixteen = noise(123, 77, 16);
    cases.push_back({"16 colours", sixteen, sixteen});
    const QImage many = noise(300, 200, 256);
    // 60000 random 8-bit indexes make the LZW table fill and reset many times.
    cases.push_back({"256 colours, tables filling", many, many});
    // More than 256 colours: the 6 × 6 × 6 cube, black and white kept.
    QImage ramp(256, 64, QImage::Format_RGB32);
    // The expected decoding of the ramp after reduction to the 6 × 6 × 6 cube.
    QImage cube(256, 64, QImage::Format_RGB32);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 256; ++x) {
            // x and x × y vary each channel, so the ramp holds far more than 256 colours.
            const QRgb c = qRgb(x, (x * y) % 256, 255 - x);
            ramp.setPixel(x, y, c);
            // Rounds v to the nearest of 0, 51, …, 255: v × 5 / 255 rounded, times 51, so 100
            // gives (500 + 127) / 255 = 2 and then 102.
            auto level = [](int v) { return (v * 5 + 127) / 255 * 51; };
            cube.setPixel(x, y, qRgb(level(qRed(c)), level(qGreen(c)), level(qBlue(c))));
        }
    }
    // Black and white are set in the first two pixels of both images; both are corners of the
    // cube, so reduction must keep them exactly.
    ramp.setPixel(0, 0, qRgb(0, 0, 0));
    cube.setPixel(0, 0, qRgb(0, 0, 0));
    ramp.setPixel(1, 0, qRgb(255, 255, 255));
    cube.setPixel(1, 0, qRgb(255, 255, 255));
    cases.push_back({"reduced", ramp, cube});
    return cases;
}

TEST(Gif, GiflibAndImageMagickDecodeOurFilesPixelForPixel) {
    // Each decoder runs when it is present; one of them is enough for the test to run.
    const bool giflib = HasProgram(QStringLiteral("gif2rgb"));
    // convert is checked by its path because it is run by that path below.
    const bool magick = QFile::exists(QStringLiteral("/usr/bin/convert"));
    if (!giflib && !magick) {
        GTEST_SKIP() << "neither gif2rgb nor ImageMagick's convert is installed";
    }
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const Decodable& c : DecodablePictures()) {
        // Each case overwrites the same file.
        const QString gif = dir.filePath(QStringLiteral("p.gif"));
        QString error;
        ASSERT_TRUE(SaveGif(c.picture, gif, &error)) << c.name << error.toStdString();
        // Rows of width × 3 bytes: RGB888 pads no row whose width × 3 is a multiple of 4, so
        // compare row by row.
        QByteArray expected;
        const QImage rgb = c.expected.convertToFormat(QImage::Format_RGB888);
        for (int y = 0; y < rgb.height(); ++y) {
            expected.append(reinterpret_cast<const char*>(rgb.constScanLine(y)), qsizetype(rgb.width()) * 3);
        }
        if (magick) {
            // rgb:- makes convert write raw 8-bit RGB to standard output row after row, the layout
            // of expected.
            const ProgramRun run =
                RunProgram(QStringLiteral("/usr/bin/convert"), {gif, QStringLiteral("rgb:-")});
            EXPECT_EQ(run.exitCode, 0) << c.name << run.err.toStdString();
            EXPECT_TRUE(run.out == expected) << c.name << ": ImageMagick decodes other pixels";
        }
        if (giflib) {
            const QString out = dir.filePath(QStringLiteral("p.rgb"));
            const ProgramRun run =
                RunProgram(QStringLiteral("gif2rgb"), {QStringLiteral("-1"), QStringLiteral("-o"), out, gif});
            EXPECT_EQ(run.exitCode, 0) << c.name << run.err.toStdString();
            QFile file(out);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << c.name;
            EXPECT_TRUE(file.readAll() == expected) << c.name << ": gif2rgb decodes other pixels";
        }
    }
}

} // namespace
} // namespace korvo
