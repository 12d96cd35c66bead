// Pictures as files hold them: Windows bitmaps (read in every common depth, written with 24 bits),
// JPEG through libjpeg, and the zlib frame in which documents store picture data. Every reader
// treats its bytes as hostile: sizes and counts are checked against the bytes that hold them and
// against fixed limits before anything is allocated, and damage gives a null image or an error.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QImage>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <optional>

namespace korvo {

class StreamReader;

// Limits of pictures from outside: pixels per side, pixels in all, bytes of an encoded picture.
inline constexpr std::int64_t kMaxPictureSide = 32768;
inline constexpr std::int64_t kMaxPicturePixels = std::int64_t{64} * 1024 * 1024;
inline constexpr std::size_t kMaxPictureBytes = std::size_t{256} * 1024 * 1024;

// A decoded picture; its resolution in pixels per metre as the file states it (0 when it states
// none or for JPEG files), which QImage cannot keep when it is 0.
struct DecodedPicture {
    QImage Image;
    std::int32_t PixelsPerMetreX = 0;
    std::int32_t PixelsPerMetreY = 0;
};

// A Windows bitmap file (file header and information header of 12, 40, 52, 56, 108 or 124 bytes;
// 1, 4, 8, 16, 24 or 32 bits per pixel; uncompressed or with bit-field masks). Rows the header
// promises must lie in the data. Nothing on damage, with the reason in `error`.
[[nodiscard]] std::optional<DecodedPicture> ReadBmp(QByteArrayView data, QString* error = nullptr);
// The length a bitmap file's header gives (from its file header), or nothing when the bytes do not
// start a bitmap file.
[[nodiscard]] std::optional<std::uint32_t> BmpFileLength(QByteArrayView header);
// A bitmap file of 24 bits per pixel, bottom row first, with the given resolution.
[[nodiscard]] QByteArray WriteBmp(const QImage& image, std::int32_t pixelsPerMetreX,
                                  std::int32_t pixelsPerMetreY);

// A JPEG file decoded to 32-bit RGB, without any turn its metadata asks for. Nothing on damage.
[[nodiscard]] std::optional<QImage> DecodeJpeg(QByteArrayView data, QString* error = nullptr);

// A zlib stream of the data: compressed at the fastest level, or stored at level 0.
[[nodiscard]] QByteArray ZlibFrame(QByteArrayView data, bool compress);
// Inflates the zlib stream that starts at the reader's position and leaves the reader right after
// the stream's end. More than `maxInflated` bytes of content, a stream cut short or damaged throw
// EStreamError. The stream is fed in pieces, so nothing larger than the content is allocated. With
// `lengthPrefixed`, the content's first four bytes state the length of the rest, and content beyond
// that length is damage too, however far the stream would inflate.
[[nodiscard]] QByteArray InflateZlib(StreamReader& in, std::size_t maxInflated, bool lengthPrefixed = false);

} // namespace korvo
