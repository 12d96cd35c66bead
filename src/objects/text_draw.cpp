// The one-line text on screen and on paper: glyph outlines mapped into the frame and cached, the
// dotted frame of an empty text, link outlines, underlines and hover marks; hit shapes and bounds.
#include "objects/text.h"

#include "objects/canvas.h"
#include "objects/svg.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <span>

namespace korvo {

namespace {

// Anti-aliased text only up to this device extent (larger texts gain nothing from it).
constexpr double kMaxSmoothExtent = 800;
// While dragging, frames smaller than this (device pixels) are drawn as frames only.
constexpr double kMinDragExtent = 8;
// A frame covering less device area than this (square pixels) shows no glyphs.
constexpr double kMinGlyphArea = 0.25;
// Segments per curve piece when outlines become polygons: parameter steps of 0.2.
constexpr int kCurveSteps = 5;

// Page point to device pixels through the view transform, unrounded, in double precision.
Vec DeviceVec(Vec p) {
    const ViewTransform& v = State().View;
    return {p.X * v.ZoomX + v.DeviceOrigin.X, p.Y * v.ZoomY + v.DeviceOrigin.Y};
}

TPoint DevicePoint(Vec p) {
    const Vec d = DeviceVec(p);
    return {RoundHalfEven(d.X), RoundHalfEven(d.Y)};
}

// Whether the text looks like a web address: it starts with "www." or "http", in any case.
bool LooksLikeWebAddress(const QString& text) {
    const QString head = text.left(4).toLower();
    return head == QLatin1String("www.") || head == QLatin1String("http");
}

bool IsBlank(const QString& text) {
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c == u' '; });
}

// Width in device pixels of the pens of underlines and external-link marks.
int UnderlinePenWidth(const TTextFont& font) {
    const double w = std::max(2.0, font.EffectiveHeight() / 20) * State().View.ZoomX;
    return std::clamp(RoundHalfEven(w), 1, kMaxDevicePenWidth);
}

CanvasPen SolidPen(TColor colour, int width) {
    CanvasPen pen;
    pen.Color = colour;
    pen.Width = std::clamp(width, 1, kMaxDevicePenWidth);
    pen.Geometric = true;
    return pen;
}

void StrokeDevicePolyline(Canvas& canvas, std::initializer_list<Vec> points, bool closed,
                          const CanvasPen& pen) {
    std::vector<TPoint> device;
    device.reserve(points.size());
    for (const Vec p : points) {
        device.push_back(DevicePoint(p));
    }
    canvas.SetPen(pen);
    canvas.StrokePath(PolylinePath(device, closed));
}

// Fills with the canvas's brush and fill rule.
void FillDevicePolygon(Canvas& canvas, std::initializer_list<Vec> points) {
    std::vector<TPoint> device;
    device.reserve(points.size());
    for (const Vec p : points) {
        device.push_back(DevicePoint(p));
    }
    canvas.FillPath(PolylinePath(device, true));
}

} // namespace

// --- Shared by both kinds ----------------------------------------------------------------------------

HitRegion FramePolygonRegion(const Canvas& canvas, const TTextFrame& frame) {
    std::array<TPoint, 4> d;
    for (std::size_t i = 0; i < frame.size(); ++i) {
        d[i] = canvas.LogicalToDevice(RoundPoint(frame[i]));
    }
    return HitRegion::FromPolygon(d);
}

HitRegion AnchorSquareAt(const Canvas& canvas, TPointF p) {
    return HitRegion::FromRect(SquareAround(canvas.LogicalToDevice(RoundPoint(p)), 2));
}

bool IsFiniteFrame(const TTextFrame& frame) {
    return std::all_of(frame.begin(), frame.end(),
                       [](TPointF p) { return std::isfinite(p.X) && std::isfinite(p.Y); });
}

TRectF FrameBox(const TTextFrame& frame) {
    return BoxOfPoints(frame);
}

void DrawFrameOutline(Canvas& canvas, const TTextFrame& f, const CanvasPen& pen) {
    canvas.SetDeviceMapping();
    StrokeDevicePolyline(canvas, {ToVec(f[fcTL]), ToVec(f[fcTR]), ToVec(f[fcBR]), ToVec(f[fcBL])}, true, pen);
}

// --- Outline caches ----------------------------------------------------------------------------------

void TElemText::EnsureOutlines() {
    DrawCache& cache = Cache();
    if (cache.outlineValid && cache.outlineFont.SameFace(Font) && cache.outlineText == ShownText) {
        return;
    }
    const GlyphFont font = TextGlyphFont(Font);
    const FontMetrics& m = font.Metrics();
    const QList<uint> characters = ShownText.toUcs4();
    const CharWidths first = font.Widths(characters.isEmpty() ? uint(' ') : characters.front());
    FirstCharA = RoundHalfEven(first.A);
    FirstCharC = RoundHalfEven(first.C);
    // A first character that reaches left of its pen start (negative A) moves the text right by
    // that much, so that its ink starts inside the frame; the cell grows by the same amount.
    const double lead = std::max(0.0, -first.A);
    cache.outlines.clear();
    double x = lead;
    for (const uint c : characters) {
        const QPainterPath outline = font.CharOutline(c);
        if (!outline.isEmpty()) {
            for (QPolygonF& polygon : OutlinePolygons(outline, kCurveSteps)) {
                polygon.translate(x, m.Ascent);
                cache.outlines.push_back(std::move(polygon));
            }
        }
        x += font.Advance(c);
    }
    auto addBar = [&](double top, double height) {
        cache.outlines.push_back(QPolygonF(QRectF(lead, top, x - lead, height)));
    };
    if (x > lead && Font.Underline) {
        addBar(m.Ascent + m.UnderlinePosition, m.UnderlineThickness);
    }
    if (x > lead && Font.StrikeOut) {
        addBar(m.Ascent - m.StrikeOutPosition - m.StrikeOutThickness, m.StrikeOutThickness);
    }

    const Measure100 measure = MeasureAt100();
    cache.outlineWidth100 = measure.width + lead > 0 ? measure.width + lead : 1;
    cache.outlineHeight100 = measure.height > 0 ? measure.height : 100;
    DescentOffset = static_cast<float>(measure.descent / cache.outlineHeight100 * TextHeight());
    cache.outlineFont = Font;
    cache.outlineText = ShownText;
    cache.outlineValid = true;
    ++cache.outlineGeneration;
    ++cache.outlineBuilds;
}

const QPainterPath* TElemText::DeviceGlyphPath() {
    DrawCache& c = Cache();
    EnsureOutlines();
    const ViewTransform& view = State().View;
    const DeviceKey key{Frame, view.ZoomX, view.ZoomY, view.DeviceOrigin, c.outlineGeneration};
    if (c.deviceValid && !LayoutDirty && key == c.deviceKey) {
        return c.deviceFlat ? nullptr : &c.devicePath;
    }
    // The cell of the text (outline units) maps affinely onto the frame: its width onto TL→TR, its
    // height onto TL→BL.
    const Vec tl = DeviceVec(ToVec(Frame[fcTL]));
    const Vec across = DeviceVec(ToVec(Frame[fcTR])) - tl;
    const Vec down = DeviceVec(ToVec(Frame[fcBL])) - tl;
    const double area = std::abs(Cross(across, down));
    c.deviceFlat = !(area >= kMinGlyphArea) || !IsFinite(tl) || !IsFinite(across) || !IsFinite(down);
    c.devicePath = QPainterPath();
    c.devicePath.setFillRule(Qt::WindingFill);
    if (!c.deviceFlat) {
        const Vec u = (1 / c.outlineWidth100) * across;
        const Vec v = (1 / c.outlineHeight100) * down;
        int points = 0;
        for (const QPolygonF& polygon : c.outlines) {
            points += static_cast<int>(polygon.size()) + 1;
        }
        c.devicePath.reserve(points);
        QPolygonF mapped;
        for (const QPolygonF& polygon : c.outlines) {
            mapped.resize(polygon.size());
            for (qsizetype i = 0; i < polygon.size(); ++i) {
                const QPointF& p = polygon[i];
                mapped[i] = QPointF(tl.X + p.x() * u.X + p.y() * v.X, tl.Y + p.x() * u.Y + p.y() * v.Y);
            }
            c.devicePath.addPolygon(mapped);
            c.devicePath.closeSubpath();
        }
    }
    c.deviceKey = key;
    c.deviceValid = true;
    LayoutDirty = false;
    ++c.devicePathBuilds;
    return c.deviceFlat ? nullptr : &c.devicePath;
}

std::vector<QPolygonF> TElemText::PageOutlines() {
    DrawCache& c = Cache();
    EnsureOutlines();
    const Vec tl = ToVec(Frame[fcTL]);
    const Vec u = (1 / c.outlineWidth100) * (ToVec(Frame[fcTR]) - tl);
    const Vec v = (1 / c.outlineHeight100) * (ToVec(Frame[fcBL]) - tl);
    std::vector<QPolygonF> out;
    out.reserve(c.outlines.size());
    for (const QPolygonF& polygon : c.outlines) {
        QPolygonF mapped(polygon.size());
        for (qsizetype i = 0; i < polygon.size(); ++i) {
            const QPointF& p = polygon[i];
            mapped[i] = QPointF(tl.X + p.x() * u.X + p.y() * v.X, tl.Y + p.x() * u.Y + p.y() * v.Y);
        }
        out.push_back(std::move(mapped));
    }
    return out;
}

// --- Drawing -----------------------------------------------------------------------------------------

bool TElemText::ShowsEmptyFrame() const {
    return IsBlank(ShownText) && !IsDesignator && !IsValue && !IsBlockLine && TypeCode != tcContact;
}

void TElemText::Draw(Canvas& canvas) {
    if (!Visible) {
        return;
    }
    const ViewTransform& view = State().View;
    const TColor colour = DrawnColor(Font.Color);
    // Placeholders resolve to what they stand for now (a page number, a date).
    RefreshShownText();

    canvas.SetDeviceMapping();
    const bool dragging = canvas.GetPenMode() == PenMode::NotXor;
    const Vec tl = DeviceVec(ToVec(Frame[fcTL]));
    const double width = Length(DeviceVec(ToVec(Frame[fcTR])) - tl);
    const double height = Length(DeviceVec(ToVec(Frame[fcBL])) - tl);
    if (dragging && (width < kMinDragExtent || height < kMinDragExtent)) {
        DrawFrameOutline(canvas, Frame, CanvasPen::Cosmetic(colour));
    } else {
        if (!view.OutputMode && ShowsEmptyFrame()) {
            DrawFrameOutline(canvas, Frame, CanvasPen::Cosmetic(colour, 0, PenStyle::Dot));
        } else if (canvas.KeepsText() && !dragging && DrawAsText(canvas, colour)) {
            // Written as text, searchable in the output.
        } else if (const QPainterPath* glyphs = DeviceGlyphPath()) {
            const TRectF box = FrameBox(Frame);
            const double extentX = (double(box.Right) - box.Left) * std::abs(view.ZoomX);
            const double extentY = (double(box.Bottom) - box.Top) * std::abs(view.ZoomY);
            const bool smooth = State().TextAntiAliasing && !view.OutputMode && !dragging &&
                                extentX <= kMaxSmoothExtent && extentY <= kMaxSmoothExtent;
            const CanvasBrush savedBrush = canvas.Brush();
            const FillRule savedRule = canvas.GetFillRule();
            canvas.SetBrush({colour, BrushStyle::Solid});
            canvas.SetFillRule(FillRule::Winding);
            canvas.SetAntialiasing(smooth);
            canvas.FillPath(*glyphs);
            canvas.SetAntialiasing(false);
            canvas.SetBrush(savedBrush);
            canvas.SetFillRule(savedRule);
        }
        if (!LinkTarget.isEmpty() || IsLinkTarget) {
            DrawLinkOutline(canvas, colour);
        }
        if (LooksLikeWebAddress(ShownText) || !ExternalLink.isEmpty()) {
            DrawUnderline(canvas, colour);
        }
    }
    PrepareHostCanvas(nullptr);
}

bool TElemText::DrawAsText(Canvas& canvas, TColor colour) {
    DrawCache& c = Cache();
    if (IsBlank(ShownText)) {
        return true;
    }
    EnsureOutlines();
    const Vec tl = DeviceVec(ToVec(Frame[fcTL]));
    const Vec across = DeviceVec(ToVec(Frame[fcTR])) - tl;
    const Vec down = DeviceVec(ToVec(Frame[fcBL])) - tl;
    if (!(std::abs(Cross(across, down)) >= kMinGlyphArea) || !IsFinite(tl) || !IsFinite(across) ||
        !IsFinite(down)) {
        return true; // nothing shows, as with outlines
    }
    const GlyphFont font = TextGlyphFont(Font);
    const FontMetrics& m = font.Metrics();
    // Outline cell units to device pixels, as DeviceGlyphPath maps them.
    const Vec u = (1 / c.outlineWidth100) * across;
    const Vec v = (1 / c.outlineHeight100) * down;
    const double lead = std::max(0.0, c.outlineWidth100 - MeasureAt100().width);
    const Vec origin = tl + lead * u + m.Ascent * v;
    const double em = m.EmSize;
    CanvasText text;
    text.Text = ShownText;
    text.Family = font.RenderFamily();
    text.Weight = font.Request().Weight;
    text.Italic = font.Request().Italic;
    text.EmToDevice = QTransform(em * u.X, em * u.Y, -em * v.X, -em * v.Y, origin.X, origin.Y);
    text.Color = colour;
    if (!canvas.DrawText(text)) {
        return false;
    }
    // Underline and strike-out bars are the last outlines of the cache.
    const std::size_t bars = std::size_t{Font.Underline} + std::size_t{Font.StrikeOut};
    if (bars > 0 && c.outlines.size() >= bars) {
        QPainterPath path;
        for (std::size_t i = c.outlines.size() - bars; i < c.outlines.size(); ++i) {
            QPolygonF mapped;
            for (const QPointF& p : c.outlines[i]) {
                mapped.append(QPointF(tl.X + p.x() * u.X + p.y() * v.X, tl.Y + p.x() * u.Y + p.y() * v.Y));
            }
            path.addPolygon(mapped);
            path.closeSubpath();
        }
        const CanvasBrush savedBrush = canvas.Brush();
        canvas.SetBrush({colour, BrushStyle::Solid});
        canvas.FillPath(path);
        canvas.SetBrush(savedBrush);
    }
    return true;
}

void TElemText::DrawLinkOutline(Canvas& canvas, TColor colour) {
    const Vec tl = ToVec(Frame[fcTL]);
    const Vec tr = ToVec(Frame[fcTR]);
    const Vec br = ToVec(Frame[fcBR]);
    const Vec bl = ToVec(Frame[fcBL]);
    const Vec e = Unit(tr - tl, {0, 0}); // along the baseline, away from the text at the right
    const double half = Length(tr - br) / 2;
    std::vector<Vec> outline{tl, tr};
    if (!LinkTarget.isEmpty()) {
        outline.push_back(0.5 * (tr + br) + half * e); // arrow tip
    }
    outline.push_back(br);
    outline.push_back(bl);
    if (IsLinkTarget) {
        outline.push_back(bl - half * e); // notch
        outline.push_back(0.5 * (tl + bl));
        outline.push_back(tl - half * e);
    }
    std::vector<TPoint> device;
    device.reserve(outline.size());
    for (const Vec p : outline) {
        device.push_back(DevicePoint(p));
    }
    canvas.SetPen(SolidPen(colour, RoundHalfEven(State().View.ZoomX)));
    canvas.StrokePath(PolylinePath(device, true));
}

void TElemText::DrawUnderline(Canvas& canvas, TColor colour) {
    StrokeDevicePolyline(canvas, {ToVec(Frame[fcBL]), ToVec(Frame[fcBR])}, false,
                         SolidPen(colour, UnderlinePenWidth(Font)));
}

void TElemText::DrawLinkMark(Canvas& canvas, int kind) {
    const TColor colour = DrawnColor(Font.Color);
    const Vec tl = ToVec(Frame[fcTL]);
    const Vec tr = ToVec(Frame[fcTR]);
    const Vec br = ToVec(Frame[fcBR]);
    const Vec bl = ToVec(Frame[fcBL]);
    const Vec e = Unit(tr - tl, {0, 0});
    const double half = Length(tr - br) / 2;
    canvas.SetDeviceMapping();
    const CanvasBrush savedBrush = canvas.Brush();
    const FillRule savedRule = canvas.GetFillRule();
    canvas.SetBrush({colour, BrushStyle::Solid});
    canvas.SetFillRule(FillRule::Winding);
    switch (kind) {
    case lmJumpTarget:
        // Points into the text from the left.
        FillDevicePolygon(canvas, {tl - half * e, bl - half * e, 0.5 * (tl + bl)});
        break;
    case lmInternalLink:
        FillDevicePolygon(canvas, {tr, br, 0.5 * (tr + br) + half * e});
        break;
    case lmExternalLink: {
        const Vec top1 = bl + 0.1 * (tl - bl);
        const Vec top2 = br + 0.1 * (tr - br);
        FillDevicePolygon(canvas, {top1, top2, br, bl});
        StrokeDevicePolyline(canvas, {top1, top2, br, bl}, true, SolidPen(colour, UnderlinePenWidth(Font)));
        break;
    }
    default:
        break;
    }
    canvas.SetBrush(savedBrush);
    canvas.SetFillRule(savedRule);
    PrepareHostCanvas(nullptr);
}

// --- Hit shapes and bounds -------------------------------------------------------------------------

TTextFrame TElemText::LinkFrame() const {
    TTextFrame f = Frame;
    const double w = Distance(f[fcTL], f[fcTR]);
    if (!(w > 0) || (LinkTarget.isEmpty() && !IsLinkTarget)) {
        return f;
    }
    const double k = (w + Distance(f[fcTR], f[fcBR]) / 2) / w;
    auto lengthen = [k](TPointF from, TPointF to) {
        return ToPointF(ToVec(from) + k * (ToVec(to) - ToVec(from)));
    };
    if (!LinkTarget.isEmpty()) {
        f[fcTR] = lengthen(f[fcTL], f[fcTR]);
        f[fcBR] = lengthen(f[fcBL], f[fcBR]);
    }
    if (IsLinkTarget) {
        f[fcTL] = lengthen(f[fcTR], f[fcTL]);
        f[fcBL] = lengthen(f[fcBR], f[fcBL]);
    }
    return f;
}

HitRegion TElemText::GetAnchorRegion(Canvas& canvas) {
    return AnchorSquareAt(canvas, Frame[fcTL]);
}

HitRegion TElemText::GetHitRegion(Canvas& canvas, bool) {
    HitRegion region = GetAnchorRegion(canvas);
    region.Unite(FramePolygonRegion(canvas, LinkFrame()));
    return region;
}

TRectF TElemText::GetBounds(Canvas*) {
    return FrameBox(LinkFrame());
}

// --- SVG -------------------------------------------------------------------------------------------

namespace {

// A frame sheared at least this much (the tangent of the slant) is written as outlines.
constexpr double kMaxSvgTextShear = 0.1;
// CSS points per user unit: the file's user unit is a pixel, and a point is 4/3 of one.
constexpr double kPixelsPerPoint = 4.0 / 3.0;

// Blanks that SVG would collapse (leading, trailing and repeated ones) as no-break spaces, so that
// the text keeps its place and width.
QString KeepBlanks(const QString& text) {
    QString out = text;
    for (qsizetype i = 0; i < out.size(); ++i) {
        if (out[i] != u' ') {
            continue;
        }
        const bool edge = i == 0 || i + 1 == out.size();
        const bool repeated = i > 0 && (out[i - 1] == u' ' || out[i - 1] == QChar(0xA0));
        if (edge || repeated) {
            out[i] = QChar(0xA0);
        }
    }
    return out;
}

} // namespace

void TElemText::WriteSvg(TSVG& svg) {
    WriteSvgInColour(svg, Font.Color);
}

void TElemText::WriteSvgInColour(TSVG& svg, TColor colour) {
    DrawCache& c = Cache();
    if (!Visible || IsBlank(ShownText) || !IsFiniteFrame(Frame)) {
        return;
    }
    EnsureOutlines();
    const Vec tl = ToVec(Frame[fcTL]);
    const Vec along = ToVec(Frame[fcTR]) - tl;
    const Vec down = ToVec(Frame[fcBL]) - tl;
    const double length = Length(along);
    const double cross = Cross(along, down);
    const double height = length > 0 ? std::abs(cross) / length : 0;
    if (!(length > 0) || !(height > 0) || !std::isfinite(length) || !std::isfinite(height)) {
        return;
    }
    const double shear = Dot(along, down) / length / height;

    // Underline and strike-out bars are part of the outlines; a text element has no room for them.
    if (std::abs(shear) >= kMaxSvgTextShear || Font.Underline || Font.StrikeOut) {
        const ScopedValue scale(svg.NumberScale, 100);
        const std::vector<QPolygonF> contours = PageOutlines();
        svg.BeginPath(colour, colour, 1, 0);
        for (const QPolygonF& contour : contours) {
            if (contour.isEmpty()) {
                continue;
            }
            std::vector<TPointF> points;
            points.reserve(contour.size());
            for (const QPointF& p : contour) {
                points.push_back({float(p.x()), float(p.y())});
            }
            svg.PathMoveTo(points.front());
            if (points.size() > 1) {
                svg.PathLineTo(std::span(points).subspan(1));
            }
            svg.PathClose();
        }
        svg.EndPath();
        return;
    }

    // The cell at a height of 100 maps onto the frame: its width onto TL→TR, its height onto
    // TL→BL. The pen starts after the lead that the outlines were moved right by, on the baseline.
    const Measure100 measure = MeasureAt100();
    const double lead = std::max(0.0, c.outlineWidth100 - measure.width);
    const Vec origin = tl + (lead / c.outlineWidth100) * along + (measure.ascent / c.outlineHeight100) * down;

    // The font size is the em of the frame's height in whole points; the stretches make up for the
    // rounding, for a frame wider or narrower than the text, and for a mirrored frame.
    const double em100 = TextGlyphFont(Font).Metrics().EmSize;
    const double em = (em100 > 0 ? em100 : c.outlineHeight100) / c.outlineHeight100 * height;
    const std::int32_t points = std::max(1, RoundHalfEven(em / kPixelsPerPoint));
    const double written = points * kPixelsPerPoint;
    const double sy = (cross < 0 ? -1.0 : 1.0) * em / written;
    const double naturalLength = c.outlineWidth100 / c.outlineHeight100 * height;
    const double sx = length / naturalLength * em / written;
    const double degrees = std::atan2(along.Y, along.X) * 180 / std::numbers::pi;

    TSVG::TextStyle style;
    style.FontName = Font.Name;
    style.SizePoints = points;
    style.Bold = Font.Bold;
    style.Italic = Font.Italic;
    style.Color = colour;
    svg.AddText(KeepBlanks(ShownText), ToPointF(origin), degrees, sx, sy, style);
}

} // namespace korvo
