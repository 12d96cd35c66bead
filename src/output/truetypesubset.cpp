/*
 * Reads a TrueType font's header metrics and advance widths, and builds a smaller TrueType file
 * that keeps only chosen glyph outlines. Every table comes through a FontTableReader. Byte access
 * goes through bounds-checked big-endian helpers: out-of-range reads give 0 and out-of-range
 * writes are dropped, so damaged tables yield zeros instead of faults. Subsetting reads the loca
 * offsets, widens the used set with composite components, rebuilds glyf, loca and hmtx, patches
 * head, hhea and maxp, and writes a new table directory.
 */
#include "output/truetypesubset.h"

#include <algorithm>
#include <array>
#include <map>
#include <string>
#include <vector>

namespace korvo {

namespace {

// Composite glyphs nest at most this deep (the format's own limit is far lower in practice).
constexpr int kMaxComponentDepth = 16;

// Compares size against the room left after offset, so offset + size is never computed and cannot
// overflow.
bool Has(const QByteArray& b, qsizetype offset, qsizetype size) {
    return offset >= 0 && size >= 0 && offset <= b.size() && size <= b.size() - offset;
}

std::uint32_t U16(const QByteArray& b, qsizetype offset) {
    return Has(b, offset, 2) ? (std::uint32_t(std::uint8_t(b[offset])) << 8) | std::uint8_t(b[offset + 1])
                             : 0;
}

std::int32_t S16(const QByteArray& b, qsizetype offset) {
    return static_cast<std::int16_t>(U16(b, offset));
}

std::uint32_t U32(const QByteArray& b, qsizetype offset) {
    return (U16(b, offset) << 16) | U16(b, offset + 2);
}

void Put16(QByteArray& b, qsizetype offset, std::uint32_t v) {
    if (Has(b, offset, 2)) {
        b[offset] = char(v >> 8);
        b[offset + 1] = char(v);
    }
}

void Put32(QByteArray& b, qsizetype offset, std::uint32_t v) {
    Put16(b, offset, v >> 16);
    Put16(b, offset + 2, v & 0xFFFF);
}

void Append16(QByteArray& b, std::uint32_t v) {
    b.append(char(v >> 8));
    b.append(char(v));
}

void Append32(QByteArray& b, std::uint32_t v) {
    Append16(b, v >> 16);
    Append16(b, v & 0xFFFF);
}

// Sums the bytes as big-endian 32-bit words; a last partial word is padded with zero bytes.
std::uint32_t Checksum(const QByteArray& b) {
    std::uint32_t sum = 0;
    for (qsizetype i = 0; i < b.size(); i += 4) {
        std::uint32_t word = 0;
        for (qsizetype k = 0; k < 4; ++k) {
            word = (word << 8) | (i + k < b.size() ? std::uint8_t(b[i + k]) : 0U);
        }
        sum += word;
    }
    return sum;
}

// Start and end of each glyph's record in 'glyf'; false when 'loca' is too short or out of order.
bool GlyphOffsets(const QByteArray& loca, const QByteArray& glyf, bool longOffsets, int numGlyphs,
                  std::vector<std::uint32_t>& offsets) {
    // There is one more offset than glyphs: offsets[i + 1] is where glyph i's record ends.
    offsets.resize(std::size_t(numGlyphs) + 1);
    for (int i = 0; i <= numGlyphs; ++i) {
        if (longOffsets ? !Has(loca, qsizetype(i) * 4, 4) : !Has(loca, qsizetype(i) * 2, 2)) {
            return false;
        }
        // Short loca entries store half the offset, so 0x0100 means byte 512.
        offsets[i] = longOffsets ? U32(loca, qsizetype(i) * 4) : U16(loca, qsizetype(i) * 2) * 2;
        if (offsets[i] > std::uint32_t(glyf.size()) || (i > 0 && offsets[i] < offsets[i - 1])) {
            return false;
        }
    }
    return true;
}

// Adds the components of a composite glyph record (and theirs) to `used`.
void AddComponents(const QByteArray& glyf, const std::vector<std::uint32_t>& offsets, std::uint32_t glyph,
                   std::set<std::uint32_t>& used, int depth) {
    if (depth > kMaxComponentDepth || glyph + 1 >= offsets.size()) {
        return;
    }
    const qsizetype start = offsets[glyph];
    const qsizetype end = offsets[glyph + 1];
    // The record starts with a 10-byte header whose first field is negative for a composite glyph.
    // A shorter record is treated as having no outline.
    if (end - start < 10 || S16(glyf, start) >= 0) {
        return; // empty or simple
    }
    qsizetype p = start + 10;
    for (;;) {
        // Only the fixed part of each component is bounds-checked; the skipped arguments and
        // scales are caught by this check on the next round.
        if (p + 4 > end) {
            return;
        }
        const std::uint32_t flags = U16(glyf, p);
        const std::uint32_t component = U16(glyf, p + 2);
        p += 4;
        p += (flags & 0x0001) ? 4 : 2; // arguments as words or bytes
        if (flags & 0x0008) {
            p += 2; // one scale
        } else if (flags & 0x0040) {
            p += 4; // x and y scales
        } else if (flags & 0x0080) {
            p += 8; // two by two
        }
        // The insert fails for a glyph already kept, so each component's own components are
        // visited only once.
        if (component + 1 < offsets.size() && used.insert(component).second) {
            AddComponents(glyf, offsets, component, used, depth + 1);
        }
        if (!(flags & 0x0020)) {
            return; // no more components
        }
    }
}

} // namespace

// The metrics are stored even when the glyph count is 0, but the result is then false.
bool ReadTrueTypeMetrics(const FontTableReader& table, TrueTypeMetrics* metrics) {
    const QByteArray head = table("head");
    const QByteArray hhea = table("hhea");
    const QByteArray maxp = table("maxp");
    if (head.size() < 54 || hhea.size() < 36 || maxp.size() < 6 || table("glyf").isEmpty() ||
        table("loca").isEmpty() || table("hmtx").isEmpty()) {
        return false;
    }
    TrueTypeMetrics m;
    m.UnitsPerEm = int(U16(head, 18));
    // A units-per-em value outside 16 to 16384 counts as a damaged header.
    if (m.UnitsPerEm < 16 || m.UnitsPerEm > 16384) {
        return false;
    }
    m.XMin = S16(head, 36);
    m.YMin = S16(head, 38);
    m.XMax = S16(head, 40);
    m.YMax = S16(head, 42);
    m.Ascent = S16(hhea, 4);
    m.Descent = S16(hhea, 6);
    m.NumGlyphs = int(U16(maxp, 4));
    *metrics = m;
    return m.NumGlyphs > 0;
}

int TrueTypeAdvance(const QByteArray& hmtx, const QByteArray& hhea, std::uint32_t glyph) {
    const std::uint32_t metrics = U16(hhea, 34);
    if (metrics == 0) {
        return 0;
    }
    // Glyphs past the last long metric share that metric's advance. With 3 long metrics, glyph 7
    // reads index 2 at byte 8.
    const std::uint32_t index = std::min(glyph, metrics - 1);
    return int(U16(hmtx, qsizetype(index) * 4));
}

QByteArray SubsetTrueType(const FontTableReader& table, std::set<std::uint32_t>& used) {
    QByteArray head = table("head");
    QByteArray hhea = table("hhea");
    QByteArray maxp = table("maxp");
    const QByteArray loca = table("loca");
    const QByteArray glyf = table("glyf");
    const QByteArray hmtx = table("hmtx");
    if (head.size() < 54 || hhea.size() < 36 || maxp.size() < 6 || glyf.isEmpty()) {
        return {};
    }
    const int numGlyphs = int(U16(maxp, 4));
    const bool longOffsets = S16(head, 50) == 1;
    std::vector<std::uint32_t> offsets;
    if (numGlyphs == 0 || !GlyphOffsets(loca, glyf, longOffsets, numGlyphs, offsets)) {
        return {};
    }
    // Glyph 0 is always kept. Ids past the font's glyph count are removed from the caller's set,
    // so `used` afterwards holds exactly the kept glyphs.
    used.insert(0);
    for (auto it = used.begin(); it != used.end();) {
        if (*it >= std::uint32_t(numGlyphs)) {
            it = used.erase(it);
        } else {
            ++it;
        }
    }
    // The loop runs over a copy because AddComponents inserts into `used` while it is being
    // walked.
    const std::set<std::uint32_t> drawn = used;
    for (const std::uint32_t g : drawn) {
        AddComponents(glyf, offsets, g, used, 0);
    }
    // The set is never empty here because glyph 0 is in it, so rbegin is valid.
    const std::uint32_t kept = *used.rbegin() + 1;

    // Outlines of the kept glyphs, each padded to four bytes; long offsets.
    QByteArray newGlyf;
    QByteArray newLoca;
    // Unused glyphs below `kept` get a loca entry equal to the next one, an empty record, so glyph
    // numbers stay unchanged.
    for (std::uint32_t g = 0; g < kept; ++g) {
        Append32(newLoca, std::uint32_t(newGlyf.size()));
        if (used.count(g) != 0) {
            newGlyf.append(glyf.constData() + offsets[g], qsizetype(offsets[g + 1] - offsets[g]));
            while (newGlyf.size() % 4 != 0) {
                newGlyf.append('\0');
            }
        }
    }
    Append32(newLoca, std::uint32_t(newGlyf.size()));

    // Long metrics are cut to the kept glyph count. Example: with 3 long metrics and kept 5, the
    // first 12 bytes are copied, then 2-byte side bearings are read at bytes 12 and 14.
    const std::uint32_t longMetrics = std::min<std::uint32_t>(U16(hhea, 34), kept);
    if (longMetrics == 0 || !Has(hmtx, 0, qsizetype(longMetrics) * 4)) {
        return {};
    }
    QByteArray newHmtx = hmtx.left(qsizetype(longMetrics) * 4);
    for (std::uint32_t g = longMetrics; g < kept; ++g) {
        // Left side bearings of the glyphs after the long metrics.
        const qsizetype at = qsizetype(U16(hhea, 34)) * 4 + qsizetype(g - U16(hhea, 34)) * 2;
        Append16(newHmtx, g >= U16(hhea, 34) ? U16(hmtx, at) : U16(hmtx, qsizetype(g) * 4 + 2));
    }
    Put16(hhea, 34, longMetrics);
    Put16(maxp, 4, kept);
    // Zeroing the adjustment first lets head's own checksum and the file sum below be computed as
    // required.
    Put32(head, 8, 0); // checksum adjustment, set below
    // The new loca is always written with long offsets, so the format flag in head must say so.
    Put16(head, 50, 1);

    // std::map orders the tables by tag, which gives the directory its required ascending order.
    std::map<std::string, QByteArray> tables{{"glyf", newGlyf}, {"head", head},    {"hhea", hhea},
                                             {"hmtx", newHmtx}, {"loca", newLoca}, {"maxp", maxp}};
    for (const char* tag : {"cvt ", "fpgm", "prep"}) {
        QByteArray t = table(tag);
        if (!t.isEmpty()) {
            tables.emplace(tag, std::move(t));
        }
    }
    // Derives the directory's search fields from the largest power of two not above the table
    // count. For 9 tables: power 8, log2 3, search range 128, range shift 16.
    const auto count = std::uint32_t(tables.size());
    std::uint32_t power = 1;
    std::uint32_t log2 = 0;
    while (power * 2 <= count) {
        power *= 2;
        ++log2;
    }
    QByteArray file;
    Append32(file, 0x00010000);
    Append16(file, count);
    Append16(file, power * 16);
    Append16(file, log2);
    Append16(file, count * 16 - power * 16);
    // Table data begins after the 12-byte header and one 16-byte record per table; each offset
    // then advances by the table's length rounded up to four.
    std::uint32_t offset = 12 + 16 * count;
    qsizetype headOffset = 0;
    for (const auto& [tag, bytes] : tables) {
        file.append(tag.data(), 4);
        Append32(file, Checksum(bytes));
        Append32(file, offset);
        Append32(file, std::uint32_t(bytes.size()));
        if (tag == "head") {
            headOffset = offset;
        }
        offset += (std::uint32_t(bytes.size()) + 3) & ~3U;
    }
    for (const auto& [tag, bytes] : tables) {
        file.append(bytes);
        while (file.size() % 4 != 0) {
            file.append('\0');
        }
    }
    // Writes into head's adjustment field the constant less the sum of the whole finished file.
    Put32(file, headOffset + 8, 0xB1B0AFBA - Checksum(file));
    return file;
}

} // namespace korvo
