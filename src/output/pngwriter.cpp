/*
 * Encodes an image as PNG without Qt's image writer. EncodePng converts the image to 32-bit RGB
 * and asks Palette whether it has at most 256 colours. It then writes the signature, IHDR and, for
 * a palette, PLTE, and feeds the filtered rows one by one to IdatWriter. IdatWriter deflates them
 * and appends each full output buffer as its own IDAT chunk, and IEND comes last. Every chunk goes
 * through PutChunk into one growing QByteArray. Rows must be added in order with the last one
 * flagged, since only that call finishes the deflate stream.
 */
#include "output/pngwriter.h"

#include <zlib.h>

#include <array>
#include <cstdint>
#include <vector>

namespace korvo {

namespace {

// zlib level 4, on the scale where 1 is fastest and 9 compresses most.
constexpr int kDeflateLevel = 4;
// This is 256 KiB of deflate output per IDAT chunk; each time the buffer fills, a chunk is written
// and the buffer is reused.
constexpr std::size_t kChunkBytes = std::size_t{1} << 18;

// Big-endian, as PNG stores all multi-byte integers; for example, 13 becomes the bytes 00 00 00
// 0D.
void Put32(QByteArray& out, std::uint32_t v) {
    out.append(char(v >> 24));
    out.append(char(v >> 16));
    out.append(char(v >> 8));
    out.append(char(v));
}

// A chunk: length, type, data, CRC over type and data.
void PutChunk(QByteArray& out, const char* type, const unsigned char* data, std::size_t size) {
    Put32(out, std::uint32_t(size));
    // start marks where the type bytes begin, so the CRC can run over the type and data just
    // appended without a separate buffer; size + 4 covers the four type bytes.
    const qsizetype start = out.size();
    out.append(type, 4);
    out.append(reinterpret_cast<const char*>(data), qsizetype(size));
    const auto* bytes = reinterpret_cast<const Bytef*>(out.constData() + start);
    // crc32(0, nullptr, 0) gives zlib's initial CRC value, which is then carried over the type and
    // the data.
    Put32(out, std::uint32_t(crc32(crc32(0, nullptr, 0), bytes, uInt(size + 4))));
}

// The colour indexes of a picture of at most 256 colours (in order of first appearance), or false.
bool Palette(const QImage& image, std::vector<QRgb>& table, std::vector<std::uint8_t>& indexes) {
    // An open-addressing hash table of 1024 slots. The size is a power of two so the probe can
    // wrap with a mask. Since at most 256 colours are ever inserted, the table is never more than
    // a quarter full, and a probe always ends at the colour or at a free slot.
    constexpr unsigned kSlots = 1024;
    std::array<QRgb, kSlots> keys{};
    std::array<int, kSlots> slotIndex{};
    // An empty slot is marked by -1 in slotIndex rather than by keys, because keys start at the
    // same value as a real colour.
    slotIndex.fill(-1);
    const int w = image.width();
    // One index per pixel, row by row, so row y starts at y * width.
    indexes.resize(std::size_t(w) * std::size_t(image.height()));
    QRgb last = 0;
    int lastIndex = -1;
    std::size_t at = 0;
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            // Alpha is masked off, so only the red, green and blue bits decide whether two pixels
            // share a colour.
            const QRgb c = row[x] & 0xFFFFFFu;
            // A pixel with the same colour as the one before reuses its index without hashing.
            // lastIndex < 0 forces a lookup for the very first pixel, because last starts at 0.
            if (c != last || lastIndex < 0) {
                // Multiplicative hashing: the top 10 bits of the 32-bit product pick one of the
                // 1024 slots.
                unsigned h = (c * 2654435761u) >> 22;
                // Linear probing, wrapping round the table, until it reaches the colour's slot or
                // an empty one.
                while (slotIndex[h] >= 0 && keys[h] != c) {
                    h = (h + 1) & (kSlots - 1);
                }
                if (slotIndex[h] < 0) {
                    // A 257th distinct colour ends the palette attempt; table and indexes then
                    // hold partial data, which EncodePng does not use when the result is false.
                    if (table.size() == 256) {
                        return false;
                    }
                    slotIndex[h] = int(table.size());
                    keys[h] = c;
                    table.push_back(c);
                }
                last = c;
                lastIndex = slotIndex[h];
            }
            // Indexes follow the order of first appearance: the first colour met gets 0, the next
            // new one gets 1, and so on.
            indexes[at++] = std::uint8_t(lastIndex);
        }
    }
    return true;
}

// Deflates rows into IDAT chunks.
class IdatWriter {
public:
    // If deflateInit fails, ok_ stays false; EncodePng then adds no row and returns an empty
    // array.
    explicit IdatWriter(QByteArray& out) : out_(out), buffer_(kChunkBytes) {
        ok_ = deflateInit(&stream_, kDeflateLevel) == Z_OK;
    }
    ~IdatWriter() { deflateEnd(&stream_); }
    IdatWriter(const IdatWriter&) = delete;
    IdatWriter& operator=(const IdatWriter&) = delete;

    // Deflate output is drained one buffer at a time, and each piece is written straight out as an
    // IDAT chunk. The loop repeats while the buffer came back full, since more output may be
    // pending, or, on the last row, while input remains. Only the last call passes Z_FINISH, which
    // ends the stream, and a Z_STREAM_ERROR clears ok_ and stops.
    void Add(const unsigned char* data, std::size_t size, bool last) {
        stream_.next_in = const_cast<Bytef*>(data);
        stream_.avail_in = uInt(size);
        const int flush = last ? Z_FINISH : Z_NO_FLUSH;
        do {
            stream_.next_out = buffer_.data();
            stream_.avail_out = uInt(buffer_.size());
            const int result = deflate(&stream_, flush);
            if (result == Z_STREAM_ERROR) {
                ok_ = false;
                return;
            }
            const std::size_t produced = buffer_.size() - stream_.avail_out;
            // A call that only takes in input may produce nothing, and then no empty IDAT chunk is
            // written.
            if (produced > 0) {
                PutChunk(out_, "IDAT", buffer_.data(), produced);
            }
        } while (stream_.avail_out == 0 || (last && stream_.avail_in > 0));
    }
    [[nodiscard]] bool Ok() const { return ok_; }

private:
    QByteArray& out_;
    std::vector<unsigned char> buffer_;
    z_stream stream_{};
    bool ok_ = false;
};

} // namespace

QByteArray EncodePng(const QImage& source) {
    if (source.isNull()) {
        return {};
    }
    // After the conversion each pixel is one QRgb, which both Palette and the row loop read
    // straight from the scan lines.
    const QImage image = source.convertToFormat(QImage::Format_RGB32);
    const int w = image.width();
    const int h = image.height();
    std::vector<QRgb> table;
    std::vector<std::uint8_t> indexes;
    const bool paletted = Palette(image, table, indexes);

    QByteArray out;
    // The fixed eight-byte PNG signature.
    out.append("\x89PNG\r\n\x1a\n", 8);
    std::array<unsigned char, 13> header{};
    const auto be32 = [&header](int at, std::uint32_t v) {
        header[std::size_t(at)] = std::uint8_t(v >> 24);
        header[std::size_t(at) + 1] = std::uint8_t(v >> 16);
        header[std::size_t(at) + 2] = std::uint8_t(v >> 8);
        header[std::size_t(at) + 3] = std::uint8_t(v);
    };
    // The IHDR data is width, height, bit depth and colour type; the compression, filter and
    // interlace bytes stay 0 from the zeroed array.
    be32(0, std::uint32_t(w));
    be32(4, std::uint32_t(h));
    header[8] = 8;                // bits per sample or index
    header[9] = paletted ? 3 : 2; // palette or RGB
    PutChunk(out, "IHDR", header.data(), header.size());
    if (paletted) {
        std::vector<unsigned char> plte;
        // PLTE holds three bytes per entry in index order, so index i in the rows refers to
        // table[i].
        for (const QRgb c : table) {
            plte.push_back(std::uint8_t(qRed(c)));
            plte.push_back(std::uint8_t(qGreen(c)));
            plte.push_back(std::uint8_t(qBlue(c)));
        }
        PutChunk(out, "PLTE", plte.data(), plte.size());
    }

    IdatWriter idat(out);
    // Each row is preceded by one filter-type byte, hence the + 1 in the row buffer.
    const std::size_t rowBytes = paletted ? std::size_t(w) : std::size_t(w) * 3;
    std::vector<unsigned char> row(rowBytes + 1);
    for (int y = 0; y < h && idat.Ok(); ++y) {
        if (paletted) {
            row[0] = 0; // no filter: indexes do not subtract meaningfully
            const std::uint8_t* in = indexes.data() + std::size_t(y) * std::size_t(w);
            std::copy(in, in + w, row.begin() + 1);
        } else {
            row[0] = 1; // each byte less the same byte of the pixel on the left
            const auto* in = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            unsigned char* o = row.data() + 1;
            // pr, pg and pb start at 0 for each row, so the first pixel is stored unchanged; for
            // example, red values 200, 210 and 255 are stored as 200, 10 and 45.
            int pr = 0;
            int pg = 0;
            int pb = 0;
            for (int x = 0; x < w; ++x) {
                const int r = qRed(in[x]);
                const int g = qGreen(in[x]);
                const int b = qBlue(in[x]);
                *o++ = std::uint8_t(r - pr);
                *o++ = std::uint8_t(g - pg);
                *o++ = std::uint8_t(b - pb);
                pr = r;
                pg = g;
                pb = b;
            }
        }
        // The last row passes true, which finishes the deflate stream; if the loop stops early on
        // an error, the stream stays unfinished and the output is discarded below.
        idat.Add(row.data(), row.size(), y == h - 1);
    }
    if (!idat.Ok()) {
        return {};
    }
    // IEND carries no data, so its CRC covers only the type.
    PutChunk(out, "IEND", nullptr, 0);
    return out;
}

} // namespace korvo
