// GIF87a files of our own making: a global colour table, one or more images of colour indexes,
// LZW-compressed with codes growing from the minimum code size + 1 up to 12 bits and a clear code
// whenever the code table fills. Nothing here throws: every failure is a false answer with the
// reason in *error.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

#include <cstdint>
#include <span>
#include <vector>

namespace korvo {

// Largest width or height of a GIF picture (the format stores 16 bits).
inline constexpr int kMaxGifSide = 65535;

struct GifColor {
    std::uint8_t Red = 0;
    std::uint8_t Green = 0;
    std::uint8_t Blue = 0;
    friend bool operator==(const GifColor&, const GifColor&) = default;
};

// Up to 256 entries; a GIF image takes 2, 4, 8, 16 or 256 of them.
using GifColorTable = std::vector<GifColor>;

// The predefined tables: 2 entries black and white; 16 the sixteen standard colours (black, maroon,
// green, olive, navy, purple, teal, grey, silver, red, lime, yellow, blue, fuchsia, aqua, white);
// 256 the grey ramp (i, i, i). Empty for any other count.
[[nodiscard]] GifColorTable PredefinedGifColors(int count);

// One colour index per pixel, row after row from the top, each row from the left.
struct IndexedPixels {
    int Width = 0;
    int Height = 0;
    std::vector<std::uint8_t> Indexes;
};

struct IndexedPicture {
    GifColorTable Colors;
    IndexedPixels Pixels;
};

// The colour table and index array of a picture. The colours are taken in order of their first
// appearance (rows from the top, pixels from the left), each found by exact comparison; the table
// then grows to 2 entries (from 1 or 2), 16 (up to 16) or 256, the added entries black. A picture
// of more than 256 colours is first reduced to the 216 colours of a 6 × 6 × 6 cube (each channel
// to the nearest of 0, 51, …, 255, so black stays black and white white). False for a null picture
// or one wider or higher than kMaxGifSide.
bool IndexPicture(const QImage& image, IndexedPicture& picture, QString* error);

// The LZW code stream of pixel indexes (each below 2^minCodeSize) as GIF packs it, least significant
// bit first: a clear code, the first pixel as a code, then the strings; when code 4095 has been
// given out, the next string is written, then a clear code and the next pixel as a code; the end
// code and the last partial byte close it. Without the block framing. minCodeSize is 2 to 8;
// pixels is not empty.
[[nodiscard]] std::vector<std::uint8_t> LzwEncode(std::span<const std::uint8_t> pixels, int minCodeSize);

// A GIF87a file under construction: the first image's colour table becomes the global table, the
// later images carry theirs as local tables. Images are placed at (0, 0) and never interlaced
// unless asked; the logical screen grows to the largest width and height.
class GifFile {
public:
    GifFile();

    // Adds the image (pixels moved in are not copied). False, and nothing added, when the colour count is not
    // 2, 4, 8, 16 or 256 ("Number of colors must be 2, 4, 8, 16 or 256"), the size is outside 1 to
    // kMaxGifSide, the index count is not width × height, or an index lies outside the table.
    bool AddImage(const GifColorTable& colors, IndexedPixels pixels, QString* error, bool interlaced = false);

    [[nodiscard]] int ScreenWidth() const { return screenWidth_; }
    [[nodiscard]] int ScreenHeight() const { return screenHeight_; }
    [[nodiscard]] const GifColorTable& GlobalColors() const { return globalColors_; }
    // The smallest n with 2^n at least the global table's entry count.
    [[nodiscard]] int ColorBits() const { return colorBits_; }
    [[nodiscard]] std::size_t ImageCount() const { return images_.size(); }

    // The whole file. False when the global table has a count other than 2, 16 or 256, which the
    // screen descriptor cannot state ("unexpected number of colors").
    bool Encode(QByteArray& bytes, QString* error) const;
    // Encode written to the file whole or not at all.
    bool Save(const QString& path, QString* error) const;

private:
    bool EncodeInto(QByteArray& bytes, QString* error) const;

    struct Image {
        GifColorTable Colors;
        bool LocalColors = false;
        bool Interlaced = false;
        int BitsPerPixel = 1;
        IndexedPixels Pixels;
    };

    GifColorTable globalColors_;
    int colorBits_ = 1;
    int screenWidth_ = 0;
    int screenHeight_ = 0;
    std::vector<Image> images_;
};

} // namespace korvo
