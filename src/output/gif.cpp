/*
 * Turns a QImage into indexed pixels and writes GIF87a files. IndexPicture collects up to 256
 * exact colours, or falls back to a 216-colour cube; GifFile::AddImage checks each image and
 * stores it with its table. Encode writes the header, the global table and one image block per
 * image, each compressed by LzwEncode. LzwEncode grows strings in a StringTable and hands codes of
 * the current width to a CodePacker, which packs them LSB first. Interlaced images are reordered
 * by InterlacedRows before compression.
 */
#include "output/gif.h"

#include "output/outputfile.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <new>

namespace korvo {

namespace {

// StringTable sizes its array by this count and reports full once code 4095 has been given out.
constexpr unsigned kMaxCodes = 4096; // 12-bit codes
// The length of a data sub-block is stored in one byte.
constexpr int kMaxBlock = 255;

// Bits per pixel of a table of 2, 4, 8, 16 or 256 entries; 0 for any other count.
int BitsPerPixel(std::size_t count) {
    switch (count) {
    case 2:
        return 1;
    case 4:
        return 2;
    case 8:
        return 3;
    case 16:
        return 4;
    case 256:
        return 8;
    default:
        return 0;
    }
}

// Codes packed least significant bit first into bytes.
class CodePacker {
public:
    explicit CodePacker(std::vector<std::uint8_t>& out) : out_(out) {}

    // Between calls held_ keeps fewer than 8 pending bits, so with codes of at most 12 bits the
    // 64-bit word cannot overflow. Example: 3-bit codes 5 and 6 leave bits 110101 pending. A 3-bit
    // code 4 then makes 9 bits, so byte 0x35 goes out and 1 bit stays.
    void Put(unsigned code, int bits) {
        held_ |= std::uint64_t{code} << count_;
        count_ += bits;
        while (count_ >= 8) {
            out_.push_back(std::uint8_t(held_));
            held_ >>= 8;
            count_ -= 8;
        }
    }

    // A partial last byte goes out whole.
    void Flush() {
        // Without this the last 1 to 7 bits of the end code would be lost. The unused high bits
        // are zero because held_ is shifted down as bytes leave.
        if (count_ > 0) {
            out_.push_back(std::uint8_t(held_));
        }
        held_ = 0;
        count_ = 0;
    }

private:
    std::vector<std::uint8_t>& out_;
    std::uint64_t held_ = 0;
    int count_ = 0;
};

// The string table of the encoder: the code of string (prefix code, pixel) at
// prefix × 2^minCodeSize + pixel, 0 where there is none (no string ever gets a code that low).
// A reset clears only the slots that were filled.
class StringTable {
public:
    // stride_ is the pixel count 2^minCodeSize, so every code below 4096 has a row of stride_
    // slots. At minCodeSize 8 that is 4096 × 256 16-bit entries.
    explicit StringTable(int minCodeSize)
        : stride_(std::size_t{1} << minCodeSize), clearCode_(1u << minCodeSize), minCodeSize_(minCodeSize),
          codes_(kMaxCodes * stride_, 0) {
        filled_.reserve(kMaxCodes);
        Reset();
    }

    // Zeroing only the filled slots costs one write per code given out, not a sweep of the whole
    // array at every clear code. Afterwards the first free code is clearCode + 2, past the clear
    // and end codes. Example for minCodeSize 2: code 6 at width 3.
    void Reset() {
        for (const std::size_t slot : filled_) {
            codes_[slot] = 0;
        }
        filled_.clear();
        next_ = clearCode_ + 2;
        codeSize_ = minCodeSize_ + 1;
        full_ = false;
    }

    [[nodiscard]] unsigned Find(unsigned prefix, unsigned pixel) const {
        return codes_[prefix * stride_ + pixel];
    }

    // Gives (prefix, pixel) the next free code; the code width grows once the next free code no
    // longer fits it, and the table is full when code 4095 has been given out.
    void Add(unsigned prefix, unsigned pixel) {
        // Example for minCodeSize 2: codes start at 6 with width 3. Adding code 8 makes next_ 9,
        // which is above 2^3, so codes written afterwards take 4 bits. At next_ 4096 the width
        // stays 12 and full_ is set instead.
        const std::size_t slot = prefix * stride_ + pixel;
        codes_[slot] = std::uint16_t(next_);
        filled_.push_back(slot);
        ++next_;
        if (next_ == kMaxCodes) {
            full_ = true;
        } else if ((1u << codeSize_) < next_) {
            ++codeSize_;
        }
    }

    [[nodiscard]] bool Full() const { return full_; }
    [[nodiscard]] int CodeSize() const { return codeSize_; }

private:
    std::size_t stride_;
    unsigned clearCode_;
    int minCodeSize_;
    std::vector<std::uint16_t> codes_;
    std::vector<std::size_t> filled_;
    unsigned next_ = 0;
    int codeSize_ = 0;
    bool full_ = false;
};

// Low byte first, as GIF stores 16-bit fields; only the low 16 bits of value are written.
void PutWord(QByteArray& bytes, int value) {
    bytes.append(char(value & 0xFF));
    bytes.append(char((value >> 8) & 0xFF));
}

void PutColors(QByteArray& bytes, const GifColorTable& colors) {
    for (const GifColor& c : colors) {
        bytes.append(char(c.Red));
        bytes.append(char(c.Green));
        bytes.append(char(c.Blue));
    }
}

// The pixels in the order they are written: rows as they are, or the four passes of interlacing
// (every 8th row from row 0, every 8th from row 4, every 4th from row 2, every 2nd from row 1).
std::vector<std::uint8_t> InterlacedRows(const IndexedPixels& pixels) {
    std::vector<std::uint8_t> out;
    // Each row is copied once across the four passes, so out has exactly as many bytes as Indexes.
    // A picture one row high has only row 0, in the first pass.
    out.reserve(pixels.Indexes.size());
    const auto width = std::size_t(pixels.Width);
    constexpr std::array<std::pair<int, int>, 4> passes{{{0, 8}, {4, 8}, {2, 4}, {1, 2}}};
    for (const auto& [first, step] : passes) {
        for (int y = first; y < pixels.Height; y += step) {
            const auto row = pixels.Indexes.begin() + std::ptrdiff_t(std::size_t(y) * width);
            out.insert(out.end(), row, row + std::ptrdiff_t(width));
        }
    }
    return out;
}

// Whether every index lies below count (2, 4, 8, 16 or 256): the bits above count - 1 of all
// indexes together, eight at a time.
bool IndexesBelow(const std::vector<std::uint8_t>& indexes, std::size_t count) {
    if (count >= 256) {
        return true;
    }
    std::uint64_t all = 0;
    std::size_t i = 0;
    // Whole 8-byte words are ORed together. Their byte order does not matter because the mask
    // repeats the same byte in every position.
    for (; i + 8 <= indexes.size(); i += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, indexes.data() + i, 8);
        all |= word;
    }
    for (; i < indexes.size(); ++i) {
        all |= indexes[i];
    }
    // Example: count 16 gives ~15 = 0xF0 in every byte, so any index of 16 or more leaves a bit
    // set. This needs count to be a power of two, which AddImage's BitsPerPixel check ensures.
    const std::uint64_t high = 0x0101010101010101ull * std::uint8_t(~(count - 1));
    return (all & high) == 0;
}

// Finds colours in a table of at most 256, in order of first appearance.
class ColorIndexer {
public:
    // A key of 0 marks an empty slot, which is why IndexOf stores rgb + 1.
    ColorIndexer() { keys_.fill(0); }

    // The colour's index, appending it when new; -1 when the table already holds 256 others.
    int IndexOf(std::uint32_t rgb) {
        const std::uint32_t key = rgb + 1;
        // The top 10 bits of the product pick one of 1024 slots. With at most 256 colours the
        // table is at most a quarter full, so linear probing always reaches an empty slot.
        std::size_t slot = (rgb * 2654435761u) >> (32 - kHashBits);
        while (keys_[slot] != 0) {
            if (keys_[slot] == key) {
                return indexes_[slot];
            }
            slot = (slot + 1) & (kSlots - 1);
        }
        // Only a new colour fails here; colours already held are still found.
        if (colors_.size() == 256) {
            return -1;
        }
        keys_[slot] = key;
        indexes_[slot] = std::uint8_t(colors_.size());
        colors_.push_back(GifColor{std::uint8_t(rgb >> 16), std::uint8_t(rgb >> 8), std::uint8_t(rgb)});
        return indexes_[slot];
    }

    [[nodiscard]] GifColorTable TakeColors() { return std::move(colors_); }

private:
    static constexpr int kHashBits = 10;
    static constexpr std::size_t kSlots = std::size_t{1} << kHashBits;
    std::array<std::uint32_t, kSlots> keys_{};
    std::array<std::uint8_t, kSlots> indexes_{};
    GifColorTable colors_;
};

// Indexes every pixel through map (colour to colour); false when more than 256 colours come out.
// A small direct-mapped cache in front of the colour table answers almost every pixel without a
// branch the processor mispredicts.
template <typename Map>
bool IndexPixels(const QImage& rgb, Map map, IndexedPicture& picture) {
    ColorIndexer indexer;
    struct Slot {
        std::uint32_t Colour = 0xFF000000u; // matches no 24-bit colour
        std::uint32_t Index = 0;
    };
    constexpr int kCacheBits = 8;
    std::array<Slot, std::size_t{1} << kCacheBits> cache{};
    // Assumes Indexes already holds width × height bytes; out advances one row at a time.
    std::uint8_t* out = picture.Pixels.Indexes.data();
    const int w = rgb.width();
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            // Alpha is dropped, so ARGB32 pixels that differ only in alpha share one index.
            const std::uint32_t colour = line[x] & 0xFFFFFFu;
            // The cache is keyed by the colour before map and holds the index of the mapped
            // colour. A collision just replaces the slot, and the next miss asks the indexer
            // again.
            Slot& slot = cache[(colour * 2654435761u) >> (32 - kCacheBits)];
            if (slot.Colour != colour) [[unlikely]] {
                const int index = indexer.IndexOf(map(colour));
                // The indexes written so far stay and picture.Colors is untouched; the caller's
                // second pass overwrites every index.
                if (index < 0) {
                    return false;
                }
                slot = {colour, std::uint32_t(index)};
            }
            out[x] = std::uint8_t(slot.Index);
        }
        out += w;
    }
    picture.Colors = indexer.TakeColors();
    return true;
}

// The nearest of the cube's six levels 0, 51, …, 255 for every channel value.
std::array<std::uint8_t, 256> CubeLevels() {
    std::array<std::uint8_t, 256> levels{};
    for (int v = 0; v < 256; ++v) {
        // (v × 5 + 127) / 255 is the level number 0 to 5 nearest v / 51. Example: v = 25 gives 252
        // / 255 = 0, so 0; v = 26 gives 257 / 255 = 1, so 51; v = 255 gives 5, so 255.
        levels[std::size_t(v)] = std::uint8_t((v * 5 + 127) / 255 * 51);
    }
    return levels;
}

} // namespace

GifColorTable PredefinedGifColors(int count) {
    switch (count) {
    case 2:
        return {{0, 0, 0}, {255, 255, 255}};
    case 16:
        return {{0, 0, 0},     {128, 0, 0},     {0, 128, 0},     {128, 128, 0},  {0, 0, 128}, {128, 0, 128},
                {0, 128, 128}, {128, 128, 128}, {192, 192, 192}, {255, 0, 0},    {0, 255, 0}, {255, 255, 0},
                {0, 0, 255},   {255, 0, 255},   {0, 255, 255},   {255, 255, 255}};
    case 256: {
        GifColorTable grey(256);
        for (int i = 0; i < 256; ++i) {
            grey[std::size_t(i)] = {std::uint8_t(i), std::uint8_t(i), std::uint8_t(i)};
        }
        return grey;
    }
    default:
        return {};
    }
}

bool IndexPicture(const QImage& image, IndexedPicture& picture, QString* error) {
    if (image.isNull()) {
        SetOutputError(error, QStringLiteral("There is no picture to write."));
        return false;
    }
    if (image.width() > kMaxGifSide || image.height() > kMaxGifSide) {
        SetOutputError(
            error, QStringLiteral("A GIF picture is at most %1 pixels wide and high; this one is %2 x %3.")
                       .arg(kMaxGifSide)
                       .arg(image.width())
                       .arg(image.height()));
        return false;
    }
    // RGB32 and ARGB32 are read directly as 32-bit QRgb words. Any other format is converted
    // first, and a null conversion is taken as lack of memory.
    const QImage rgb = image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32
                           ? image
                           : image.convertToFormat(QImage::Format_RGB32);
    if (rgb.isNull()) {
        SetOutputError(error, QStringLiteral("Not enough memory for the picture."));
        return false;
    }
    picture.Pixels.Width = rgb.width();
    picture.Pixels.Height = rgb.height();
    const std::size_t count = std::size_t(rgb.width()) * std::size_t(rgb.height());
    try {
        picture.Pixels.Indexes.assign(count, 0);
    } catch (const std::bad_alloc&) {
        SetOutputError(
            error, QStringLiteral("error in TBigByteArray.create: Not enough contiguous memory available\r\n"
                                  " requested memory block: %1 bytes")
                       .arg(count));
        return false;
    }
    // Exact colours come first. Only when a 257th distinct colour appears is the whole picture
    // indexed again through the cube levels. Those yield at most 6 × 6 × 6 = 216 colours, so the
    // second pass cannot run out.
    if (!IndexPixels(
            rgb, [](std::uint32_t c) { return c; }, picture)) {
        const std::array<std::uint8_t, 256> levels = CubeLevels();
        const bool reduced = IndexPixels(
            rgb,
            [&levels](std::uint32_t c) {
                return std::uint32_t{levels[(c >> 16) & 0xFF]} << 16 |
                       std::uint32_t{levels[(c >> 8) & 0xFF]} << 8 | levels[c & 0xFF];
            },
            picture);
        Q_ASSERT(reduced); // 216 colours at most
    }
    const std::size_t used = picture.Colors.size();
    // 1 or 2 colours give 2 entries, 3 to 16 give 16, and 17 to 256 give 256, the added entries
    // default black. These are the only sizes EncodeInto accepts for the global table.
    picture.Colors.resize(used < 3 ? 2 : used <= 16 ? 16 : 256);
    return true;
}

std::vector<std::uint8_t> LzwEncode(std::span<const std::uint8_t> pixels, int minCodeSize) {
    std::vector<std::uint8_t> out;
    // Bad input yields an empty stream, not even a clear and end code.
    if (pixels.empty() || minCodeSize < 2 || minCodeSize > 8) {
        return out;
    }
    out.reserve(pixels.size() / 8 + 64);
    const unsigned clearCode = 1u << minCodeSize;
    const unsigned endCode = clearCode + 1;
    StringTable table(minCodeSize);
    CodePacker packer(out);
    const std::size_t n = pixels.size();
    std::size_t pos = 0;

    packer.Put(clearCode, table.CodeSize());
    unsigned prev = pixels[pos++];
    packer.Put(prev, table.CodeSize());
    while (pos < n) {
        const unsigned k = pixels[pos++];
        // The entry for the previous string plus the first pixel of the current one is added only
        // now that this pixel is known. A decoder can rebuild the same entry from the codes it has
        // read.
        table.Add(prev, k);
        // The longest string from here that the table knows.
        unsigned w = k;
        // Extends w while (w, next pixel) has a code. A 0 from Find ends the match and leaves
        // pixels[pos] for the next string.
        while (pos < n) {
            const unsigned code = table.Find(w, pixels[pos]);
            if (code == 0) {
                break;
            }
            w = code;
            ++pos;
        }
        // Written at the width after the Add above, so the code that made the width grow already
        // goes out wider.
        packer.Put(w, table.CodeSize());
        prev = w;
        // With code 4095 given out no string can be added, so a clear code resets the table and
        // the next pixel starts afresh at minCodeSize + 1 bits. At the end of the input no clear
        // is written; the end code follows at 12 bits.
        if (table.Full() && pos < n) {
            packer.Put(clearCode, table.CodeSize());
            table.Reset();
            prev = pixels[pos++];
            packer.Put(prev, table.CodeSize());
        }
    }
    packer.Put(endCode, table.CodeSize());
    packer.Flush();
    return out;
}

// An empty file still encodes, with the black-and-white table, a 0 × 0 screen and no images.
GifFile::GifFile() : globalColors_(PredefinedGifColors(2)) {}

bool GifFile::AddImage(const GifColorTable& colors, IndexedPixels pixels, QString* error, bool interlaced) {
    const int bits = BitsPerPixel(colors.size());
    if (bits == 0) {
        SetOutputError(error, QStringLiteral("Number of colors must be 2, 4, 8, 16 or 256"));
        return false;
    }
    if (pixels.Width < 1 || pixels.Height < 1 || pixels.Width > kMaxGifSide || pixels.Height > kMaxGifSide) {
        SetOutputError(error,
                       QStringLiteral("A GIF picture is 1 to %1 pixels wide and high; this one is %2 x %3.")
                           .arg(kMaxGifSide)
                           .arg(pixels.Width)
                           .arg(pixels.Height));
        return false;
    }
    if (pixels.Indexes.size() != std::size_t(pixels.Width) * std::size_t(pixels.Height)) {
        SetOutputError(error, QStringLiteral("The picture's pixel count does not match its size."));
        return false;
    }
    if (!IndexesBelow(pixels.Indexes, colors.size())) {
        SetOutputError(
            error,
            QStringLiteral("A colour index lies outside the colour table of %1 entries.").arg(colors.size()));
        return false;
    }
    Image image;
    image.Colors = colors;
    // Only the first image has no local table. Its colours become the global table below, so later
    // tables never change it.
    image.LocalColors = !images_.empty();
    image.Interlaced = interlaced;
    image.BitsPerPixel = bits;
    image.Pixels = std::move(pixels);
    if (images_.empty()) {
        globalColors_ = colors;
    }
    // colorBits_ only grows: it stays 1 for 2 entries and becomes 4 for 16 and 8 for 256.
    while ((std::size_t{1} << colorBits_) < globalColors_.size()) {
        ++colorBits_;
    }
    // Width and height may each come from a different image.
    screenWidth_ = std::max(screenWidth_, image.Pixels.Width);
    screenHeight_ = std::max(screenHeight_, image.Pixels.Height);
    images_.push_back(std::move(image));
    return true;
}

bool GifFile::Encode(QByteArray& bytes, QString* error) const {
    // An allocation failure leaves bytes empty rather than half written.
    try {
        return EncodeInto(bytes, error);
    } catch (const std::bad_alloc&) {
        bytes.clear();
        SetOutputError(error, QStringLiteral("Not enough memory to encode the GIF file."));
        return false;
    }
}

bool GifFile::EncodeInto(QByteArray& bytes, QString* error) const {
    // 4- and 8-entry global tables are refused here although AddImage takes them.
    int resolution = 0;
    switch (globalColors_.size()) {
    case 2:
        resolution = 1;
        break;
    case 16:
        resolution = 4;
        break;
    case 256:
        resolution = 8;
        break;
    default:
        SetOutputError(error, QStringLiteral("unexpected number of colors"));
        return false;
    }
    bytes.clear();
    bytes.append("GIF87a", 6);
    PutWord(bytes, screenWidth_);
    PutWord(bytes, screenHeight_);
    // 0x80 flags the global table, bits 4 to 6 hold resolution − 1 and bits 0 to 2 hold colorBits_
    // − 1. Example for 16 colours: 0x80 + 3 × 16 + 3 = 0xB3.
    bytes.append(char(0x80 + (resolution - 1) * 16 + (colorBits_ - 1)));
    bytes.append(char(0)); // background colour index
    bytes.append(char(0)); // aspect ratio
    PutColors(bytes, globalColors_);

    for (const Image& image : images_) {
        // GIF's minimum code size is at least 2, so 1-bit images are coded as 2-bit pixels.
        const int minCodeSize = std::max(2, image.BitsPerPixel);
        const std::vector<std::uint8_t> data = image.Interlaced
                                                   ? LzwEncode(InterlacedRows(image.Pixels), minCodeSize)
                                                   : LzwEncode(image.Pixels.Indexes, minCodeSize);
        bytes.reserve(bytes.size() +
                      qsizetype(data.size() + data.size() / kMaxBlock + 64 + 3 * image.Colors.size()));
        bytes.append(',');
        PutWord(bytes, 0); // left
        PutWord(bytes, 0); // top
        PutWord(bytes, image.Pixels.Width);
        PutWord(bytes, image.Pixels.Height);
        // 0x40 flags interlacing; 0x80 flags a local table, whose size is given as BitsPerPixel −
        // 1.
        int packed = image.Interlaced ? 0x40 : 0;
        if (image.LocalColors) {
            packed += 0x80 + image.BitsPerPixel - 1;
        }
        bytes.append(char(packed));
        if (image.LocalColors) {
            PutColors(bytes, image.Colors);
        }
        bytes.append(char(minCodeSize));
        // Example: 600 bytes go out as blocks of 255, 255 and 90, each after its length byte, and
        // a zero byte ends them.
        for (std::size_t at = 0; at < data.size(); at += kMaxBlock) {
            const std::size_t length = std::min<std::size_t>(kMaxBlock, data.size() - at);
            bytes.append(char(length));
            bytes.append(reinterpret_cast<const char*>(data.data() + at), qsizetype(length));
        }
        bytes.append(char(0));
    }
    bytes.append(';');
    return true;
}

bool GifFile::Save(const QString& path, QString* error) const {
    QByteArray bytes;
    // Nothing reaches the file when encoding fails.
    return Encode(bytes, error) && WriteOutputFile(path, bytes, error);
}

} // namespace korvo
