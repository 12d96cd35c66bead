// Fonts as outlines: glyph shapes, character widths and text metrics of an outline font, sized the
// way cell heights have always been given in Korvo's files (see FontSpec::Height). Texts are drawn by
// filling these outlines (winding rule), so they turn, shear and scale like every other figure and
// look the same on screen, in print and in exports.
//
// The font name stored with a text is never changed: a name the system does not have (Arial, Times
// New Roman, Courier New on a Linux machine) is substituted here, when the outlines are made, by
// fontconfig's metric-compatible choice.
#pragma once

#include "objects/geometry.h"

#include <QPainterPath>
#include <QPolygonF>
#include <QString>

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace korvo {

class Canvas;

struct FontSpec {
    QString Name;
    // Cell height in pixels (ascent + descent of the font's Windows metrics). Negative: the
    // character (em) height, without internal leading. 0: a default cell height of 16 pixels.
    std::int32_t Height = 0;
    // 100 (thin) to 900 (black); 400 normal, 700 bold; 0 counts as 400.
    std::int32_t Weight = 400;
    bool Italic = false;
    bool Underline = false;
    bool StrikeOut = false;
    // Direction of the baseline in tenths of a degree, counter-clockwise on screen.
    std::int32_t Escapement = 0;
    friend bool operator==(const FontSpec&, const FontSpec&) = default;
};

// Text metrics in pixels at the font's size.
struct FontMetrics {
    double Ascent = 0;            // baseline to the top of the cell
    double Descent = 0;           // baseline to the bottom of the cell
    double Height = 0;            // Ascent + Descent: the cell height
    double InternalLeading = 0;   // Height − EmSize
    double ExternalLeading = 0;   // extra line gap the font asks for
    double EmSize = 0;            // the em square in pixels
    double UnderlinePosition = 0; // below the baseline, to the top of the bar
    double UnderlineThickness = 0;
    double StrikeOutPosition = 0; // above the baseline, to the bottom of the bar
    double StrikeOutThickness = 0;
};

// A character's widths in pixels: A from the pen position to the left of the ink, B the ink's width,
// C from the ink's right to the next pen position (negative for overhangs). A + B + C is the advance.
struct CharWidths {
    double A = 0;
    double B = 0;
    double C = 0;
    [[nodiscard]] double Advance() const { return A + B + C; }
};

// One font at one size. Copies share the font and its outline cache; a character's outline is
// fetched from the font once per GlyphFont and then served from the cache.
class GlyphFont {
public:
    // The system's default font at the default cell height (loaded when first used).
    GlyphFont();
    explicit GlyphFont(const FontSpec& request);
    ~GlyphFont();
    GlyphFont(const GlyphFont&);
    GlyphFont& operator=(const GlyphFont&);

    [[nodiscard]] const FontSpec& Request() const;
    // False when no outline font could be found at all (not even a fallback).
    [[nodiscard]] bool IsValid() const;
    // The family whose outlines are used (after substitution).
    [[nodiscard]] QString RenderFamily() const;
    // Whether the stored name names an installed outline font itself (no substitution took place).
    [[nodiscard]] bool IsInstalled() const;
    [[nodiscard]] const FontMetrics& Metrics() const;

    [[nodiscard]] CharWidths Widths(char32_t c) const;
    [[nodiscard]] double Advance(char32_t c) const;
    // Sum of the advances of the characters, without kerning.
    [[nodiscard]] double TextWidth(const QString& text) const;

    // The outline of one character with the pen at (0, 0) on the baseline, Y downwards, in pixels,
    // unhinted. Curves are the font's quadratic pieces raised to cubic ones (same parameter t).
    [[nodiscard]] QPainterPath CharOutline(char32_t c) const;
    // The outlines of the characters side by side from (0, 0) on the baseline (advances without
    // kerning), with the underline and strike-out bars when the font has them, turned by the
    // escapement. Winding fill rule.
    [[nodiscard]] QPainterPath TextOutline(const QString& text) const;

    // How many character outlines were fetched from the font so far (cache misses).
    [[nodiscard]] int OutlineFetches() const;

private:
    struct Face;
    static std::shared_ptr<Face> MakeFace(const FontSpec& request);
    Face& F() const;

    mutable std::shared_ptr<Face> face_;
};

// The contours of an outline as polygons, every curve piece sampled at `steps` equal steps of its
// parameter (5 gives t = 0.2, 0.4, …, 1).
[[nodiscard]] std::vector<QPolygonF> OutlinePolygons(const QPainterPath& outline, int steps = 5);

// Draws a text with its cell's top-left corner at p (current mapping), the baseline following the
// font's escapement, filled in the colour. The font's sizes are device pixels whatever the mapping.
// The canvas's pen, brush and fill rule are left unchanged.
void DrawText(Canvas& canvas, const GlyphFont& font, TPoint p, const QString& text, TColor colour);

// ===== Shared fonts (used by texts) ==============================================================
// Texts measure and outline their characters at one size in a handful of fonts. The cache keeps one
// GlyphFont per font request, so that every text in the same font shares one face and its outline cache
// instead of loading the font again. Copies of the cache share the fonts.

struct FontSpecHash {
    [[nodiscard]] std::size_t operator()(const FontSpec& request) const noexcept;
};

class GlyphFontCache {
public:
    // The shared font of the request, made on first request. A cache that would grow beyond
    // kMaxFonts (many names from a damaged file) starts afresh.
    [[nodiscard]] GlyphFont Get(const FontSpec& request);
    // Drops every font. Fonts handed out stay valid; they no longer share with new requests.
    void Clear() { fonts_.clear(); }
    [[nodiscard]] std::size_t Size() const { return fonts_.size(); }
    // Character outlines fetched from the fonts in the cache so far.
    [[nodiscard]] int OutlineFetches() const;

    static constexpr std::size_t kMaxFonts = 256;

private:
    std::unordered_map<FontSpec, GlyphFont, FontSpecHash> fonts_;
};

// The run's shared fonts. They are dropped before the application goes: fonts must not outlive the
// font system.
[[nodiscard]] GlyphFontCache& SharedGlyphFonts();

// Whether texts may keep a font of this name: false only for a font installed here that has no
// outlines (a bitmap font). Names that are not installed are substituted when drawing and kept.
// Remembered by name for the run: asking the font database runs a fontconfig lookup, which reading
// thousands of texts must not repeat.
[[nodiscard]] bool IsOutlineFontName(const QString& name);

// ===== Measured texts ===========================================================================
// Reading a drawing measures the same few labels, contact numbers and designators over and over:
// the last few measurements are remembered.

struct TextMeasure {
    double Width = 0;
    double Height = 0;
    double Ascent = 0;
    double Descent = 0;
};

struct TextMeasureKey {
    QString Text;
    QString FontName;
    bool Bold = false;
    bool Italic = false;
    friend bool operator==(const TextMeasureKey&, const TextMeasureKey&) = default;
};

class TextMeasureMemo {
public:
    [[nodiscard]] std::optional<TextMeasure> Find(const TextMeasureKey& key) const;
    // Takes the place of the oldest measurement.
    void Remember(const TextMeasureKey& key, const TextMeasure& measure);

private:
    struct Slot {
        bool Used = false;
        TextMeasureKey Key;
        TextMeasure Measure;
    };
    std::array<Slot, 8> slots_;
    std::size_t next_ = 0;
};

// The run's memo of measured texts.
[[nodiscard]] TextMeasureMemo& SharedTextMeasures();

} // namespace korvo
