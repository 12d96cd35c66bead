// Bitmap files, JPEG decoding and the zlib frame of stored pictures.
#include "objects/imagecodec.h"

#include "objects/binarystream.h"
#include "objects/jpegerrors.h"

#include <QCoreApplication>

#include <zlib.h>

// libjpeg's header needs the standard types declared first.
#include <cstdio>
#include <jpeglib.h>

#include <algorithm>
#include <array>
#include <bit>
#include <csetjmp>
#include <cstring>
#include <memory>
#include <vector>

namespace korvo {

namespace {

QString Tr(const char* text) {
    return QCoreApplication::translate("ImageCodec", text);
}

// Callers that do not want the message pass null.
void SetError(QString* error, const QString& message) {
    if (error != nullptr) {
        *error = message;
    }
}

// Little-endian reads with no bounds check: the caller must already know that at + 2 (or at + 4)
// lies inside the data.
std::uint16_t U16(QByteArrayView d, std::size_t at) {
    return static_cast<std::uint16_t>(std::uint8_t(d[at]) | std::uint8_t(d[at + 1]) << 8);
}

std::uint32_t U32(QByteArrayView d, std::size_t at) {
    return std::uint32_t(std::uint8_t(d[at])) | std::uint32_t(std::uint8_t(d[at + 1])) << 8 |
           std::uint32_t(std::uint8_t(d[at + 2])) << 16 | std::uint32_t(std::uint8_t(d[at + 3])) << 24;
}

// Little-endian appends, the byte order of every field in a bitmap file.
void PutU16(QByteArray& out, std::uint16_t v) {
    out.append(char(v & 0xFF));
    out.append(char(v >> 8));
}

void PutU32(QByteArray& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        out.append(char((v >> (8 * i)) & 0xFF));
    }
}

// The 'BM' file header; the information header starts right after it.
constexpr std::size_t kFileHeaderSize = 14;

// One channel of a pixel through a bit-field mask, scaled to 8 bits.
struct Channel {
    std::uint32_t mask = 0;
    int shift = 0;
    int bits = 0;

    // The shift goes to the lowest set bit of the mask, and for fields wider than 8 bits it moves
    // on to the field's top 8 bits. Example: mask 0x7C00 gives shift 10 and bits 5; a 10-bit mask
    // 0x3FF00000 gives shift 22 and bits 8.
    explicit Channel(std::uint32_t m) : mask(m) {
        if (m != 0) {
            shift = std::countr_zero(m);
            bits = std::min(8, std::popcount(m >> shift));
            // Only the top 8 bits of a wider field count.
            const int width = std::bit_width(m >> shift);
            shift += width - bits;
        }
    }
    [[nodiscard]] int Of(std::uint32_t pixel) const {
        if (mask == 0 || bits == 0) {
            return 0;
        }
        const std::uint32_t v = ((pixel & mask) >> shift) & ((1u << bits) - 1);
        const std::uint32_t max = (1u << bits) - 1;
        // Scales the field to 0–255 with rounding. Example: 5 bits with v = 16 gives (4080 + 15) /
        // 31 = 132, and v = 31 gives 255.
        return static_cast<int>((v * 255 + max / 2) / max);
    }
};

} // namespace

// --- Bitmap files --------------------------------------------------------------------------------

std::optional<std::uint32_t> BmpFileLength(QByteArrayView header) {
    // The file length is the size the header declares, not one checked against any data.
    if (header.size() < qsizetype(kFileHeaderSize) || header[0] != 'B' || header[1] != 'M') {
        return std::nullopt;
    }
    return U32(header, 2);
}

std::optional<DecodedPicture> ReadBmp(QByteArrayView d, QString* error) {
    const auto size = static_cast<std::size_t>(d.size());
    // The file header plus 12 bytes (the smallest information header) must be present before any
    // field is read.
    if (size < kFileHeaderSize + 12 || d[0] != 'B' || d[1] != 'M') {
        SetError(error, Tr("The data is not a bitmap file."));
        return std::nullopt;
    }
    const std::uint32_t pixelOffset = U32(d, 10);
    const std::uint32_t infoSize = U32(d, kFileHeaderSize);
    // The 12-byte core header has 16-bit unsigned width, height and depth and no compression,
    // resolution or colour count.
    const bool core = infoSize == 12;
    // Only these information header sizes are accepted, and the whole header must fit in the data.
    if (!(core || infoSize == 40 || infoSize == 52 || infoSize == 56 || infoSize == 108 || infoSize == 124) ||
        kFileHeaderSize + infoSize > size) {
        SetError(error, Tr("The bitmap has an unknown or damaged information header."));
        return std::nullopt;
    }
    const std::size_t h0 = kFileHeaderSize;
    std::int64_t width = 0;
    std::int64_t height = 0;
    int bpp = 0;
    std::uint32_t compression = 0;
    std::int32_t ppmX = 0;
    std::int32_t ppmY = 0;
    std::uint32_t coloursUsed = 0;
    std::array<std::uint32_t, 3> masks{};
    if (core) {
        width = U16(d, h0 + 4);
        height = U16(d, h0 + 6);
        bpp = U16(d, h0 + 10);
    } else {
        // Width and height are signed 32-bit here, so a negative height can mark top-down rows.
        width = static_cast<std::int32_t>(U32(d, h0 + 4));
        height = static_cast<std::int32_t>(U32(d, h0 + 8));
        bpp = U16(d, h0 + 14);
        compression = U32(d, h0 + 16);
        ppmX = static_cast<std::int32_t>(U32(d, h0 + 24));
        ppmY = static_cast<std::int32_t>(U32(d, h0 + 28));
        coloursUsed = U32(d, h0 + 32);
    }
    // Widths and heights are held in 64 bits, so the absolute value and width * height cannot
    // overflow.
    const bool topDown = height < 0;
    height = std::abs(height);
    if (width <= 0 || height <= 0 || width > kMaxPictureSide || height > kMaxPictureSide ||
        width * height > kMaxPicturePixels) {
        SetError(error, Tr("The bitmap's size is out of range."));
        return std::nullopt;
    }
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) {
        SetError(error, Tr("The bitmap's colour depth is not supported."));
        return std::nullopt;
    }
    std::size_t afterHeader = h0 + infoSize;
    // Bit fields (compression 3) only at 16 or 32 bits. After a 40-byte header the three masks
    // follow it, while larger headers hold them at offsets 40 to 48 inside themselves.
    if (compression == 3 && (bpp == 16 || bpp == 32)) {
        if (infoSize == 40) {
            if (afterHeader + 12 > size) {
                SetError(error, Tr("The bitmap's colour masks are missing."));
                return std::nullopt;
            }
            masks = {U32(d, afterHeader), U32(d, afterHeader + 4), U32(d, afterHeader + 8)};
            afterHeader += 12;
        } else {
            masks = {U32(d, h0 + 40), U32(d, h0 + 44), U32(d, h0 + 48)};
        }
    } else if (compression != 0) {
        SetError(error, Tr("The bitmap's compression is not supported."));
        return std::nullopt;
    } else if (bpp == 16) {
        masks = {0x7C00, 0x03E0, 0x001F};
    } else if (bpp == 32) {
        masks = {0xFF0000, 0xFF00, 0xFF};
    }

    // The colour table of the palette depths.
    std::vector<QRgb> palette;
    if (bpp <= 8) {
        const std::uint32_t most = 1u << bpp;
        // A colour count of 0 or one above 2^bpp means a full table. Example: at 4 bits with
        // coloursUsed 0, 16 entries are read.
        const std::uint32_t count = coloursUsed == 0 || coloursUsed > most ? most : coloursUsed;
        // Core table entries are 3 bytes (blue, green, red); the others carry a fourth, unused
        // byte.
        const std::size_t entry = core ? 3 : 4;
        if (afterHeader + std::size_t{count} * entry > size) {
            SetError(error, Tr("The bitmap's colour table is cut short."));
            return std::nullopt;
        }
        palette.reserve(count);
        for (std::uint32_t i = 0; i < count; ++i) {
            const std::size_t at = afterHeader + i * entry;
            palette.push_back(qRgb(std::uint8_t(d[at + 2]), std::uint8_t(d[at + 1]), std::uint8_t(d[at])));
        }
    }

    // Every row the header promises must be in the data before anything is allocated.
    const std::int64_t stride = ((width * bpp + 31) / 32) * 4;
    // The pixels may not start inside the headers or masks. The 64-bit sum checks that every
    // promised row is present, so the loop below never reads past the data.
    if (pixelOffset < afterHeader || std::int64_t{pixelOffset} + stride * height > std::int64_t(size)) {
        SetError(error, Tr("The bitmap's pixel data is cut short."));
        return std::nullopt;
    }
    // A null image here means the allocation failed.
    QImage image(static_cast<int>(width), static_cast<int>(height), QImage::Format_RGB32);
    if (image.isNull()) {
        SetError(error, Tr("Not enough memory for the bitmap."));
        return std::nullopt;
    }
    const Channel red(masks[0]);
    const Channel green(masks[1]);
    const Channel blue(masks[2]);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(d.data());
    for (std::int64_t row = 0; row < height; ++row) {
        const std::uint8_t* src = bytes + pixelOffset + row * stride;
        auto* dst =
            reinterpret_cast<QRgb*>(image.scanLine(static_cast<int>(topDown ? row : height - 1 - row)));
        for (std::int64_t x = 0; x < width; ++x) {
            QRgb colour = 0;
            switch (bpp) {
            case 1:
            case 4:
            case 8: {
                // Palette pixels are packed from the high bits of each byte. Example: at 4 bits, x
                // = 3 gives bit 12, so the low nibble of byte 1.
                const std::int64_t bit = x * bpp;
                const int shift = 8 - bpp - int(bit % 8);
                const std::size_t index = (src[bit / 8] >> shift) & ((1u << bpp) - 1);
                // Indexes beyond the table are black.
                colour = index < palette.size() ? palette[index] : qRgb(0, 0, 0);
                break;
            }
            case 16: {
                const std::uint32_t p = src[x * 2] | std::uint32_t(src[x * 2 + 1]) << 8;
                colour = qRgb(red.Of(p), green.Of(p), blue.Of(p));
                break;
            }
            case 24:
                // 24-bit pixels are stored blue, green, red.
                colour = qRgb(src[x * 3 + 2], src[x * 3 + 1], src[x * 3]);
                break;
            default: {
                const std::uint32_t p = src[x * 4] | std::uint32_t(src[x * 4 + 1]) << 8 |
                                        std::uint32_t(src[x * 4 + 2]) << 16 |
                                        std::uint32_t(src[x * 4 + 3]) << 24;
                colour = qRgb(red.Of(p), green.Of(p), blue.Of(p));
                break;
            }
            }
            dst[x] = colour;
        }
    }
    DecodedPicture out;
    out.Image = std::move(image);
    out.PixelsPerMetreX = ppmX;
    out.PixelsPerMetreY = ppmY;
    // The stored resolution is returned as read, but it is set on the image only when both values
    // are positive.
    if (ppmX > 0 && ppmY > 0) {
        out.Image.setDotsPerMeterX(ppmX);
        out.Image.setDotsPerMeterY(ppmY);
    }
    return out;
}

QByteArray WriteBmp(const QImage& source, std::int32_t ppmX, std::int32_t ppmY) {
    // Always writes an uncompressed 24-bit, bottom-up file with a 40-byte information header. The
    // resolution is written as given, and the colour counts are written as 0.
    const QImage image = source.convertToFormat(QImage::Format_RGB32);
    const std::uint32_t width = std::max(0, image.width());
    const std::uint32_t height = std::max(0, image.height());
    const std::uint32_t stride = ((width * 24 + 31) / 32) * 4;
    const std::uint32_t pixelBytes = stride * height;
    constexpr std::uint32_t offset = kFileHeaderSize + 40;
    QByteArray out;
    out.reserve(static_cast<qsizetype>(offset + pixelBytes));
    out.append("BM");
    // The file size field: headers plus padded rows.
    PutU32(out, offset + pixelBytes);
    PutU32(out, 0);
    PutU32(out, offset);
    PutU32(out, 40);
    PutU32(out, width);
    PutU32(out, height);
    PutU16(out, 1);
    PutU16(out, 24);
    PutU32(out, 0);
    PutU32(out, pixelBytes);
    PutU32(out, static_cast<std::uint32_t>(ppmX));
    PutU32(out, static_cast<std::uint32_t>(ppmY));
    PutU32(out, 0);
    PutU32(out, 0);
    // One zeroed row buffer serves every row. Only the first width * 3 bytes are overwritten, so
    // the padding bytes stay zero.
    std::vector<char> row(stride, 0);
    for (std::uint32_t y = 0; y < height; ++y) {
        const auto* src =
            reinterpret_cast<const QRgb*>(image.constScanLine(static_cast<int>(height - 1 - y)));
        for (std::uint32_t x = 0; x < width; ++x) {
            row[x * 3] = char(qBlue(src[x]));
            row[x * 3 + 1] = char(qGreen(src[x]));
            row[x * 3 + 2] = char(qRed(src[x]));
        }
        out.append(row.data(), static_cast<qsizetype>(stride));
    }
    return out;
}

// --- JPEG ----------------------------------------------------------------------------------------

namespace {

// Owns the decompressor and its error state. The destructor frees the decompressor only once it
// was created, so an early failure frees nothing.
struct JpegJob {
    jpeg_decompress_struct info{};
    JpegError error{};
    bool created = false;
    ~JpegJob() {
        if (created) {
            jpeg_destroy_decompress(&info);
        }
    }
};

// The decoding itself, in a function of plain locals only: libjpeg leaves it by long jump on
// damage. The image is allocated by the caller's object, so nothing is lost when it jumps.
bool RunJpeg(JpegJob& job, const unsigned char* data, unsigned long size, QImage& image, QString& why) {
    // A nonzero return from setjmp means a later libjpeg call failed and jumped back here; the
    // text comes from the error state.
    job.info.err = InstallJpegErrors(job.error);
    if (setjmp(job.error.jump) != 0) {
        why = QString::fromLatin1(job.error.message);
        return false;
    }
    jpeg_create_decompress(&job.info);
    job.created = true;
    jpeg_mem_src(&job.info, data, size);
    jpeg_read_header(&job.info, TRUE);
    const std::int64_t w = job.info.image_width;
    const std::int64_t h = job.info.image_height;
    // The header's size is checked against the picture limits before any pixel memory is
    // allocated.
    if (w <= 0 || h <= 0 || w > kMaxPictureSide || h > kMaxPictureSide || w * h > kMaxPicturePixels) {
        why = QStringLiteral("size out of range");
        return false;
    }
    // Four bytes per pixel in blue, green, red, pad order, so each decoded row can go straight
    // into a Format_RGB32 scanline.
    job.info.out_color_space = JCS_EXT_BGRX;
    jpeg_start_decompress(&job.info);
    // Any output that differs from the allocated image is refused, so no scanline is written
    // beyond its row.
    if (job.info.output_components != 4 || job.info.output_width != w || job.info.output_height != h) {
        why = QStringLiteral("unexpected output");
        return false;
    }
    image = QImage(static_cast<int>(w), static_cast<int>(h), QImage::Format_RGB32);
    if (image.isNull()) {
        why = QStringLiteral("out of memory");
        return false;
    }
    // Decodes one row at a time directly into the image, with no staging buffer.
    while (job.info.output_scanline < job.info.output_height) {
        JSAMPROW row = image.scanLine(static_cast<int>(job.info.output_scanline));
        jpeg_read_scanlines(&job.info, &row, 1);
    }
    jpeg_finish_decompress(&job.info);
    return true;
}

} // namespace

std::optional<QImage> DecodeJpeg(QByteArrayView data, QString* error) {
    // Empty or oversized data is refused before libjpeg is touched.
    if (data.isEmpty() || static_cast<std::size_t>(data.size()) > kMaxPictureBytes) {
        SetError(error, Tr("The JPEG data is empty or too large."));
        return std::nullopt;
    }
    // The job is on the heap and outlives the long jump; the image is returned only when RunJpeg
    // reports success.
    auto job = std::make_unique<JpegJob>();
    QImage image;
    QString why;
    if (!RunJpeg(*job, reinterpret_cast<const unsigned char*>(data.data()),
                 static_cast<unsigned long>(data.size()), image, why)) {
        SetError(error, Tr("The JPEG data is damaged: %1").arg(why));
        return std::nullopt;
    }
    return image;
}

// --- zlib ----------------------------------------------------------------------------------------

QByteArray ZlibFrame(QByteArrayView data, bool compress) {
    // compressBound is the worst-case size, so one compress2 call always has room. Even without
    // compression the output is a full zlib stream with stored blocks. An empty array means
    // compress2 failed.
    uLongf length = compressBound(static_cast<uLong>(data.size()));
    QByteArray out(static_cast<qsizetype>(length), Qt::Uninitialized);
    const int result =
        compress2(reinterpret_cast<Bytef*>(out.data()), &length, reinterpret_cast<const Bytef*>(data.data()),
                  static_cast<uLong>(data.size()), compress ? Z_BEST_SPEED : Z_NO_COMPRESSION);
    if (result != Z_OK) {
        return {};
    }
    out.truncate(static_cast<qsizetype>(length));
    return out;
}

QByteArray InflateZlib(StreamReader& in, std::size_t maxInflated, bool lengthPrefixed) {
    // Inflates a zlib stream from the reader, refusing output beyond maxInflated bytes. Every
    // problem is reported through in.Fail.
    constexpr std::size_t kPiece = 64 * 1024;
    z_stream z{};
    if (inflateInit(&z) != Z_OK) {
        in.Fail(Tr("The picture data cannot be inflated."));
    }
    // Frees the inflate state on every way out of the function.
    struct End {
        z_stream* z;
        ~End() { inflateEnd(z); }
    } end{&z};

    // A copy of the reader feeds the stream; the reader itself moves on by what the stream used.
    StreamReader feed = in;
    std::size_t fed = 0;
    QByteArray input;
    QByteArray out;
    std::array<char, kPiece> buffer{};
    std::size_t limit = maxInflated;
    int result = Z_OK;
    while (result != Z_STREAM_END) {
        if (z.avail_in == 0) {
            const std::size_t n = std::min(kPiece, feed.Remaining());
            // The reader ran out before zlib saw the end of the stream.
            if (n == 0) {
                in.Fail(Tr("The picture data ends inside its compressed stream."));
            }
            input = feed.ReadBytes(n);
            fed += n;
            z.next_in = reinterpret_cast<Bytef*>(input.data());
            z.avail_in = static_cast<uInt>(n);
        }
        z.next_out = reinterpret_cast<Bytef*>(buffer.data());
        z.avail_out = static_cast<uInt>(buffer.size());
        result = inflate(&z, Z_NO_FLUSH);
        if (result != Z_OK && result != Z_STREAM_END && result != Z_BUF_ERROR) {
            in.Fail(Tr("The picture data is damaged (%1).").arg(QString::fromLatin1(z.msg ? z.msg : "zlib")));
        }
        const std::size_t produced = buffer.size() - z.avail_out;
        // The limit is checked before appending, so the output never grows past it.
        if (static_cast<std::size_t>(out.size()) + produced > limit) {
            in.Fail(Tr("The picture data inflates beyond %1 bytes.").arg(limit));
        }
        // With a length prefix, the first 4 output bytes state the length of what follows, and the
        // limit shrinks to 4 plus that length. Example: a stated length of 100 allows at most 104
        // bytes.
        const bool lengthKnown = out.size() >= 4;
        out.append(buffer.data(), static_cast<qsizetype>(produced));
        if (lengthPrefixed && !lengthKnown && out.size() >= 4) {
            // The stated length bounds the rest of the content from here on.
            limit = std::min<std::size_t>(limit, 4 + std::size_t{U32(out, 0)});
            if (static_cast<std::size_t>(out.size()) > limit) {
                in.Fail(Tr("The picture data inflates beyond its stated length."));
            }
        }
        // Each call gets a fresh, empty output buffer, so a buffer error with input still waiting
        // means zlib can make no progress. With no input left, the loop simply feeds more.
        if (result == Z_BUF_ERROR && z.avail_in != 0) {
            in.Fail(Tr("The picture data is damaged."));
        }
    }
    in.Skip(fed - z.avail_in);
    return out;
}

} // namespace korvo
