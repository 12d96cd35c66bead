// A TrueType font cut down to the glyphs a document uses, for embedding in a PDF.
#pragma once

#include <QByteArray>

#include <cstdint>
#include <functional>
#include <set>

namespace korvo {

// A font's table by its four-letter tag (empty when the font has none).
using FontTableReader = std::function<QByteArray(const char* tag)>;

struct TrueTypeMetrics {
    int UnitsPerEm = 1000;
    int XMin = 0, YMin = 0, XMax = 0, YMax = 0; // bounding box of all glyphs, font units
    int Ascent = 0, Descent = 0;                // from the horizontal header
    int NumGlyphs = 0;
};

// The font's units, box and glyph count; false when the font has no TrueType outlines or its
// header tables are damaged.
bool ReadTrueTypeMetrics(const FontTableReader& table, TrueTypeMetrics* metrics);

// Advance width of a glyph in font units (0 for a glyph the metrics do not cover).
int TrueTypeAdvance(const QByteArray& hmtx, const QByteArray& hhea, std::uint32_t glyph);

// A TrueType file with the glyphs numbered as before, keeping the outlines of `used` (glyph 0 and
// the components of composite glyphs are added to it) and emptying every other glyph; the glyph
// count ends after the highest kept glyph. Empty when the font's tables are damaged.
QByteArray SubsetTrueType(const FontTableReader& table, std::set<std::uint32_t>& used);

} // namespace korvo
