/*
 * Turns font requests into unhinted glyph outlines and pixel metrics, and draws text by filling
 * those outlines. A GlyphFont holds a shared Face. MakeFace loads the requested family (or the
 * fallback family), reads font-unit metrics from the OS/2 and hhea tables and sizes the em from
 * the requested cell height. Face::Get then fetches each character's outline once, scaled to that
 * em, and caches it. TextOutline lays the cached glyphs along the baseline, adds the bars and
 * turns the result by the escapement; DrawText fills it on a canvas. Process-wide caches of fonts,
 * outline-font names and recent text measurements come last.
 */
#include "objects/glyphs.h"

#include "objects/canvas.h"

#include <QCoreApplication>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QHash>
#include <QRawFont>
#include <QTransform>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <utility>

namespace korvo {

namespace {

// Cell height in pixels used when FontSpec::Height is 0.
constexpr std::int32_t kDefaultCellHeight = 16;
// Largest cell height served; larger ones are narrowed (a damaged file should not make the font
// engine build gigantic outlines).
constexpr double kMaxPixelSize = 1 << 20;
constexpr const char* kFallbackFamily = "DejaVu Sans";

// Big-endian fields of a font table; 0 beyond its end.
std::uint16_t U16(const QByteArray& table, qsizetype offset) {
    // Also rejects a negative offset, so a short or missing table reads as zeros rather than past
    // its end.
    if (offset < 0 || offset + 2 > table.size()) {
        return 0;
    }
    return qFromBigEndian<quint16>(table.constData() + offset);
}

std::int16_t S16(const QByteArray& table, qsizetype offset) {
    return static_cast<std::int16_t>(U16(table, offset));
}

// The font's metrics in font units, from its tables where they are sound.
struct UnitMetrics {
    // Defaults that hold until ReadUnitMetrics overwrites them; they keep the em computation away
    // from a zero divisor.
    double unitsPerEm = 1000;
    double ascent = 800;  // usWinAscent
    double descent = 200; // usWinDescent
    double lineGap = 0;
    double strikeOutPosition = 0;
    double strikeOutSize = 0;
};

// unitsPerEm is accepted only within 16..16384, otherwise it stays 1000. The Windows ascent and
// descent are preferred, then the hhea ascender and descender. The final guard also catches NaN,
// since !(x > 0) is true for NaN: a font with no usable numbers gets 0.8 and 0.2 of the em.
UnitMetrics ReadUnitMetrics(const QRawFont& raw) {
    UnitMetrics m;
    const double upem = raw.unitsPerEm();
    if (upem >= 16 && upem <= 16384) {
        m.unitsPerEm = upem;
    }
    // Fallback for fonts without usable Windows metrics: the raw font's own ascent and descent.
    const double toUnits = raw.pixelSize() > 0 ? m.unitsPerEm / raw.pixelSize() : 1;
    m.ascent = raw.ascent() * toUnits;
    m.descent = raw.descent() * toUnits;

    const QByteArray os2 = raw.fontTable("OS/2");
    const QByteArray hhea = raw.fontTable("hhea");
    // 78 bytes covers the two win fields at 74 and 76; the strike-out fields at 26 and 28 lie
    // inside the same length.
    if (os2.size() >= 78) {
        const double winAscent = U16(os2, 74);
        const double winDescent = U16(os2, 76);
        if (winAscent + winDescent > 0) {
            m.ascent = winAscent;
            m.descent = winDescent;
        }
        m.strikeOutSize = S16(os2, 26);
        m.strikeOutPosition = S16(os2, 28);
    } else if (hhea.size() >= 36 && S16(hhea, 4) - S16(hhea, 6) > 0) {
        m.ascent = S16(hhea, 4);
        m.descent = -S16(hhea, 6);
    }
    if (hhea.size() >= 36) {
        // The hhea line height is the ascender minus the negative descender plus the line gap.
        // Whatever exceeds the chosen cell becomes the external leading, clamped at 0. Example:
        // 1900 − (−500) + 100 = 2500 against a cell of 2400 gives 100.
        const double hheaHeight = double(S16(hhea, 4)) - S16(hhea, 6) + S16(hhea, 8);
        m.lineGap = std::max(0.0, hheaHeight - (m.ascent + m.descent));
    }
    if (!(m.ascent + m.descent > 0)) {
        m.ascent = 0.8 * m.unitsPerEm;
        m.descent = 0.2 * m.unitsPerEm;
    }
    return m;
}

// Weight 0 becomes 400 and other values are clamped to 1..1000 before the cast. A font whose
// unitsPerEm is below 16 is set to 1000 pixels, matching the 1000 that ReadUnitMetrics falls back
// to.
QRawFont LoadRawFont(const QString& family, std::int32_t weight, bool italic) {
    QFont font(family);
    font.setWeight(static_cast<QFont::Weight>(std::clamp(weight == 0 ? 400 : weight, 1, 1000)));
    font.setItalic(italic);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::PreferOutline);
    QRawFont raw = QRawFont::fromFont(font);
    if (raw.isValid()) {
        // At one pixel per font unit the outlines come out in font units: no hinting can touch them.
        raw.setPixelSize(raw.unitsPerEm() >= 16 ? raw.unitsPerEm() : 1000);
    }
    return raw;
}

// outline and advance are in the face's pixels, already scaled from font units.
struct Glyph {
    QPainterPath outline; // pixels, pen at (0, 0)
    double advance = 0;
};

} // namespace

struct GlyphFont::Face {
    FontSpec request;
    QRawFont raw;
    // fallbackLoaded stops a failed fallback from being reloaded for every missing character.
    QRawFont fallback; // for characters the font does not have, loaded when first needed
    bool fallbackLoaded = false;
    UnitMetrics units;
    // Pixels per unit of the main font. Fetch rescales from the fallback's own em square.
    double scale = 0; // pixels per font unit
    FontMetrics metrics;
    bool installed = false;
    // One entry per character ever asked for, including characters with no glyph (empty outline,
    // zero advance). fetches counts the misses.
    std::unordered_map<char32_t, Glyph> cache;
    int fetches = 0;

    // emplace happens only on a miss, so a returned reference stays valid: unordered_map does not
    // move its elements when it rehashes.
    const Glyph& Get(char32_t c) {
        if (const auto it = cache.find(c); it != cache.end()) {
            return it->second;
        }
        ++fetches;
        return cache.emplace(c, Fetch(c)).first->second;
    }

    // Uses the main font, or the fallback when only the fallback has the character. If neither has
    // it, the main font still answers, usually with its missing-glyph shape. Only the first glyph
    // index of the character is used.
    Glyph Fetch(char32_t c) {
        const QString s = QString::fromUcs4(&c, 1);
        const QRawFont* font = &raw;
        if (!raw.supportsCharacter(c)) {
            if (!fallbackLoaded) {
                fallback = LoadRawFont(QString::fromLatin1(kFallbackFamily), request.Weight, request.Italic);
                fallbackLoaded = true;
            }
            if (fallback.isValid() && fallback.supportsCharacter(c)) {
                font = &fallback;
            }
        }
        Glyph g;
        if (!font->isValid()) {
            return g;
        }
        const QList<quint32> indexes = font->glyphIndexesForString(s);
        if (indexes.isEmpty()) {
            return g;
        }
        // Pixels per unit of the font the glyph comes from (the fallback has its own em square).
        const double upem = font->pixelSize() > 0 ? font->pixelSize() : units.unitsPerEm;
        // Both raw fonts run at one pixel per font unit, so s2 is em divided by that font's em.
        // Example: em 13.65 with a fallback of 2048 units gives s2 ≈ 0.00667; with 1000 units it
        // gives ≈ 0.01365.
        const double s2 = scale * units.unitsPerEm / upem;
        const QList<QPointF> advances = font->advancesForGlyphIndexes(indexes, QRawFont::UseDesignMetrics);
        g.advance = advances.isEmpty() ? 0 : advances[0].x() * s2;
        g.outline = QTransform::fromScale(s2, s2).map(font->pathForGlyph(indexes[0]));
        g.outline.setFillRule(Qt::WindingFill);
        return g;
    }
};

GlyphFont::GlyphFont() = default;

// A default-constructed GlyphFont leaves face_ empty until F() first runs. Copies taken before
// that each build their own face.
GlyphFont::GlyphFont(const FontSpec& request) : face_(MakeFace(request)) {}

std::shared_ptr<GlyphFont::Face> GlyphFont::MakeFace(const FontSpec& request) {
    auto face = std::make_shared<Face>();
    Face& f = *face;
    f.request = request;
    f.raw = LoadRawFont(request.Name, request.Weight, request.Italic);
    if (!f.raw.isValid()) {
        f.raw = LoadRawFont(QString::fromLatin1(kFallbackFamily), request.Weight, request.Italic);
    }
    // False whenever the fallback family stood in, unless its name happens to equal the requested
    // one ignoring case.
    f.installed = f.raw.isValid() && f.raw.familyName().compare(request.Name, Qt::CaseInsensitive) == 0;
    f.units = ReadUnitMetrics(f.raw);

    const UnitMetrics& u = f.units;
    double em = 0;
    // A positive height is a cell height and is scaled to an em through the cell's share of the
    // em. Example: 16 px, 2048 units, ascent + descent 2400 gives em ≈ 13.65 and scale ≈ 0.00667.
    // Negative is the em itself: −12 gives 12.
    if (request.Height > 0) {
        em = double(request.Height) * u.unitsPerEm / (u.ascent + u.descent);
    } else if (request.Height < 0) {
        em = -double(request.Height);
    } else {
        em = kDefaultCellHeight * u.unitsPerEm / (u.ascent + u.descent);
    }
    // Caps the em at 1<<20 pixels; scale, and with it every glyph, follows this cap.
    em = std::min(em, kMaxPixelSize);
    f.scale = em / u.unitsPerEm;

    FontMetrics& m = f.metrics;
    m.EmSize = em;
    m.Ascent = u.ascent * f.scale;
    m.Descent = u.descent * f.scale;
    m.Height = m.Ascent + m.Descent;
    m.InternalLeading = m.Height - em;
    m.ExternalLeading = u.lineGap * f.scale;
    if (f.raw.isValid()) {
        // Qt reports underline metrics in the raw font's pixels. em / pixelSize converts them to
        // pixels at the requested em.
        const double toPixels = f.raw.pixelSize() > 0 ? em / f.raw.pixelSize() : 0;
        m.UnderlinePosition = f.raw.underlinePosition() * toPixels;
        m.UnderlineThickness = f.raw.lineThickness() * toPixels;
    }
    // Fonts without an underline thickness get em/14 thick at em/10 below the baseline; em 14
    // gives 1 px at 1.4 px.
    if (m.UnderlineThickness <= 0) {
        m.UnderlineThickness = em / 14;
        m.UnderlinePosition = em / 10;
    }
    // Zero or negative table values fall back: strike-out thickness to the underline's, position
    // to a quarter em.
    m.StrikeOutThickness = u.strikeOutSize > 0 ? u.strikeOutSize * f.scale : m.UnderlineThickness;
    m.StrikeOutPosition = u.strikeOutPosition > 0 ? u.strikeOutPosition * f.scale : em * 0.25;
    return face;
}

// Lazily gives an empty GlyphFont the default request; face_ is mutable so const accessors can do
// this.
GlyphFont::Face& GlyphFont::F() const {
    if (!face_) {
        face_ = MakeFace(FontSpec{});
    }
    return *face_;
}

GlyphFont::~GlyphFont() = default;
GlyphFont::GlyphFont(const GlyphFont&) = default;
GlyphFont& GlyphFont::operator=(const GlyphFont&) = default;

const FontSpec& GlyphFont::Request() const {
    return F().request;
}
bool GlyphFont::IsValid() const {
    return F().raw.isValid();
}
QString GlyphFont::RenderFamily() const {
    return F().raw.familyName();
}
bool GlyphFont::IsInstalled() const {
    return F().installed;
}
const FontMetrics& GlyphFont::Metrics() const {
    return F().metrics;
}
int GlyphFont::OutlineFetches() const {
    return F().fetches;
}

// A character without ink (a space) reports its whole advance as C. Example: advance 8, ink from 1
// to 6 gives A 1, B 5, C 2.
CharWidths GlyphFont::Widths(char32_t c) const {
    const Glyph& g = F().Get(c);
    if (g.outline.isEmpty()) {
        return {0, 0, g.advance};
    }
    const QRectF ink = g.outline.boundingRect();
    return {ink.left(), ink.width(), g.advance - ink.right()};
}

double GlyphFont::Advance(char32_t c) const {
    return F().Get(c).advance;
}

// Iterates UCS-4 code points, so a surrogate pair counts as one character.
double GlyphFont::TextWidth(const QString& text) const {
    double width = 0;
    for (const char32_t c : text.toUcs4()) {
        width += Advance(c);
    }
    return width;
}

QPainterPath GlyphFont::CharOutline(char32_t c) const {
    return F().Get(c).outline;
}

QPainterPath GlyphFont::TextOutline(const QString& text) const {
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    double x = 0;
    for (const char32_t c : text.toUcs4()) {
        const Glyph& g = F().Get(c);
        if (!g.outline.isEmpty()) {
            path.addPath(g.outline.translated(x, 0));
        }
        x += g.advance;
    }
    const FontMetrics& m = F().metrics;
    // An empty or zero-width text gets no bars.
    if (F().request.Underline && x > 0) {
        path.addRect(QRectF(0, m.UnderlinePosition, x, m.UnderlineThickness));
    }
    if (F().request.StrikeOut && x > 0) {
        // The rectangle's top is above the baseline by position plus thickness, so its bottom sits
        // StrikeOutPosition above the baseline.
        path.addRect(QRectF(0, -m.StrikeOutPosition - m.StrikeOutThickness, x, m.StrikeOutThickness));
    }
    // Whole turns (0, 3600, −3600, …) are skipped. The negation makes the counter-clockwise
    // escapement turn counter-clockwise on a Y-down screen: 900 rotates by −90.
    if (F().request.Escapement % 3600 != 0) {
        path = QTransform().rotate(-F().request.Escapement / 10.0).map(path);
    }
    path.setFillRule(Qt::WindingFill);
    return path;
}

// Each MoveTo starts a new polygon and keeps the previous one only if it has two or more points;
// contours are not explicitly closed. Each cubic adds steps samples and not its start, which is
// already the last point.
std::vector<QPolygonF> OutlinePolygons(const QPainterPath& outline, int steps) {
    steps = std::max(1, steps);
    std::vector<QPolygonF> polygons;
    QPolygonF current;
    QPointF last;
    for (int i = 0; i < outline.elementCount(); ++i) {
        const QPainterPath::Element e = outline.elementAt(i);
        switch (e.type) {
        case QPainterPath::MoveToElement:
            if (current.size() > 1) {
                polygons.push_back(current);
            }
            current = QPolygonF{QPointF(e)};
            last = e;
            break;
        case QPainterPath::LineToElement:
            current.append(QPointF(e));
            last = e;
            break;
        case QPainterPath::CurveToElement: {
            // A curve without its two data elements is dropped, and its control points are not
            // added.
            if (i + 2 >= outline.elementCount()) {
                break;
            }
            const QPointF p0 = last;
            const QPointF p1 = e;
            const QPointF p2 = outline.elementAt(i + 1);
            const QPointF p3 = outline.elementAt(i + 2);
            for (int k = 1; k <= steps; ++k) {
                const double t = double(k) / steps;
                const double u = 1 - t;
                current.append(u * u * u * p0 + 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t * p3);
            }
            last = p3;
            // Skips the two data elements just consumed; the CurveToData case covers any stray
            // ones.
            i += 2;
            break;
        }
        case QPainterPath::CurveToDataElement:
            break;
        }
    }
    if (current.size() > 1) {
        polygons.push_back(current);
    }
    return polygons;
}

// Under a device mapping p is already in pixels; otherwise it is mapped once, and the outline is
// built in device pixels from there.
void DrawText(Canvas& canvas, const GlyphFont& font, TPoint p, const QString& text, TColor colour) {
    const TPoint d = canvas.IsDeviceMapping() ? p : canvas.LogicalToDevice(p);
    const double turn = -font.Request().Escapement / 10.0;
    // From the cell's top-left corner down to the baseline, in the direction the text is turned.
    const QPointF baseline = QTransform().rotate(turn).map(QPointF(0, font.Metrics().Ascent));
    const QPainterPath outline = font.TextOutline(text).translated(d.X + baseline.x(), d.Y + baseline.y());
    // Brush and fill rule are restored afterwards, so callers' later fills are unaffected; the pen
    // is never touched.
    const CanvasBrush savedBrush = canvas.Brush();
    const FillRule savedRule = canvas.GetFillRule();
    canvas.SetBrush(CanvasBrush{colour, BrushStyle::Solid});
    canvas.SetFillRule(FillRule::Winding);
    canvas.FillPath(outline);
    canvas.SetBrush(savedBrush);
    canvas.SetFillRule(savedRule);
}

// ===== Shared fonts (used by texts) ==============================================================

std::size_t FontSpecHash::operator()(const FontSpec& request) const noexcept {
    // Each field is widened to 64 bits and folded in with multiply-and-xor, so Name, Height,
    // Weight, the three flags and Escapement all affect the hash, matching the defaulted
    // operator==.
    std::size_t h = qHash(request.Name);
    for (const std::int64_t v : {std::int64_t{request.Height}, std::int64_t{request.Weight},
                                 std::int64_t{request.Italic}, std::int64_t{request.Underline},
                                 std::int64_t{request.StrikeOut}, std::int64_t{request.Escapement}}) {
        h = h * 1000003u ^ std::hash<std::int64_t>{}(v);
    }
    return h;
}

// Returns a copy that shares the cached face. When the map reaches kMaxFonts it is emptied before
// the insert, and fonts handed out earlier keep their faces through the shared pointer.
GlyphFont GlyphFontCache::Get(const FontSpec& request) {
    if (const auto it = fonts_.find(request); it != fonts_.end()) {
        return it->second;
    }
    if (fonts_.size() >= kMaxFonts) {
        fonts_.clear();
    }
    return fonts_.emplace(request, GlyphFont(request)).first->second;
}

int GlyphFontCache::OutlineFetches() const {
    int fetches = 0;
    for (const auto& entry : fonts_) {
        fetches += entry.second.OutlineFetches();
    }
    return fetches;
}

// --- The run's caches ----------------------------------------------------------------------------
// Caches, not state: what they hold can always be made again and changes no answer.

GlyphFontCache& SharedGlyphFonts() {
    static GlyphFontCache fonts;
    static bool cleanupRegistered = false;
    // Registration waits until a QCoreApplication exists and is retried on later calls until then.
    // The routine resets the flag, so a later application registers again.
    if (!cleanupRegistered && QCoreApplication::instance() != nullptr) {
        qAddPostRoutine([] {
            fonts.Clear();
            cleanupRegistered = false;
        });
        cleanupRegistered = true;
    }
    return fonts;
}

bool IsOutlineFontName(const QString& name) {
    if (name.isEmpty()) {
        return true;
    }
    // A one-entry memo in front of the hash skips even the hash lookup for runs of the same name.
    // An empty name counts as outline without asking.
    static QHash<QString, bool> known;
    static std::pair<QString, bool> last;
    // Texts read one after another mostly share their font.
    if (name == last.first) {
        return last.second;
    }
    auto it = known.constFind(name);
    if (it == known.constEnd()) {
        // Names the database does not know are accepted; they are substituted when drawn.
        it = known.insert(name, !QFontDatabase::hasFamily(name) || QFontDatabase::isSmoothlyScalable(name));
    }
    last = {name, *it};
    return *it;
}

// Linear scan over the eight slots; unused ones are skipped so an empty key never matches. The
// first match in slot order wins.
std::optional<TextMeasure> TextMeasureMemo::Find(const TextMeasureKey& key) const {
    for (const Slot& slot : slots_) {
        if (slot.Used && slot.Key == key) {
            return slot.Measure;
        }
    }
    return std::nullopt;
}

void TextMeasureMemo::Remember(const TextMeasureKey& key, const TextMeasure& measure) {
    // Ring buffer: next_ runs 0..7 and wraps, so the ninth Remember overwrites the first slot.
    slots_[next_] = {true, key, measure};
    next_ = (next_ + 1) % slots_.size();
}

TextMeasureMemo& SharedTextMeasures() {
    static TextMeasureMemo memo;
    return memo;
}

} // namespace korvo
