/*
 * Wraps a QPainter that draws into an image or paint device, mapping logical page points to device
 * pixels (scale per axis plus an origin) or taking device points as they are once device mapping
 * is set. Each primitive either strokes and fills at once through Stroke and Fill, or, between
 * BeginPath and EndPath or TakePath, adds to a recorded path that is later stroked, filled,
 * widened or turned into a hit region. Pen, brush, pen mode, fill rule and clip are state that
 * every primitive reads. The clip is kept as an optional HitRegion and pushed to the painter on
 * each change. Palette and 1-bit images are painted through a 32-bit copy that End, also run by
 * the destructor, writes back.
 */
#include "objects/canvas.h"

#include "objects/dashpath.h"

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainterPathStroker>

#include <algorithm>
#include <array>
#include <cmath>
#include <unordered_map>

namespace korvo {

namespace {

// Pixel patterns of the thin predefined pen styles.
constexpr std::array<double, 2> kDash = {18, 6};
constexpr std::array<double, 2> kDot = {3, 3};
constexpr std::array<double, 4> kDashDot = {9, 6, 3, 6};
constexpr std::array<double, 6> kDashDotDot = {9, 3, 3, 3, 3, 3};

// Only the four predefined dash styles have a pattern here; every other style gets an empty span,
// which EffectiveDashes reads as a solid line.
std::span<const double> PredefinedPattern(PenStyle style) {
    switch (style) {
    case PenStyle::Dash:
        return kDash;
    case PenStyle::Dot:
        return kDot;
    case PenStyle::DashDot:
        return kDashDot;
    case PenStyle::DashDotDot:
        return kDashDotDot;
    default:
        return {};
    }
}

// Any cap other than Square and Flat becomes round.
Qt::PenCapStyle ToQt(PenCap cap) {
    switch (cap) {
    case PenCap::Square:
        return Qt::SquareCap;
    case PenCap::Flat:
        return Qt::FlatCap;
    default:
        return Qt::RoundCap;
    }
}

// Any join other than Miter and Bevel becomes round.
Qt::PenJoinStyle ToQt(PenJoin join) {
    switch (join) {
    case PenJoin::Miter:
        return Qt::MiterJoin;
    case PenJoin::Bevel:
        return Qt::BevelJoin;
    default:
        return Qt::RoundJoin;
    }
}

// Clear and any style not listed map to NoBrush, so nothing is filled.
Qt::BrushStyle ToQt(BrushStyle style) {
    switch (style) {
    case BrushStyle::Solid:
        return Qt::SolidPattern;
    case BrushStyle::Horizontal:
        return Qt::HorPattern;
    case BrushStyle::Vertical:
        return Qt::VerPattern;
    case BrushStyle::FDiagonal:
        return Qt::FDiagPattern;
    case BrushStyle::BDiagonal:
        return Qt::BDiagPattern;
    case BrushStyle::Cross:
        return Qt::CrossPattern;
    case BrushStyle::DiagCross:
        return Qt::DiagCrossPattern;
    default:
        return Qt::NoBrush;
    }
}

// Every rule other than Winding fills even-odd.
Qt::FillRule ToQt(FillRule rule) {
    return rule == FillRule::Winding ? Qt::WindingFill : Qt::OddEvenFill;
}

// The raster operations are set only on a raster engine (see PrepareRaster); Copy and any other
// mode draw with plain source-over.
QPainter::CompositionMode ToQt(PenMode mode) {
    switch (mode) {
    case PenMode::NotXor:
        return QPainter::RasterOp_NotSourceXorDestination;
    case PenMode::Invert:
        return QPainter::RasterOp_NotDestination;
    default:
        return QPainter::CompositionMode_SourceOver;
    }
}

// Whether a figure's box reaches into an area (boxes of lines may have no width or height).
bool Reaches(const QRectF& box, const QRectF& area) {
    // The comparisons include equality, so a vertical line's box of zero width still counts: a box
    // with left = right = 5 reaches the area from 0 to 10.
    return box.right() >= area.left() && box.left() <= area.right() && box.bottom() >= area.top() &&
           box.top() <= area.bottom();
}

// Normalised first, so the rectangle runs from the smaller to the larger corner: {3, 2, 0, 0}
// gives a QRectF 3 wide and 2 high at (0, 0).
QRectF PixelArea(const TRect& r) {
    const TRect n = NormalizeRect(r);
    return QRectF(QPointF(n.Left, n.Top), QPointF(n.Right, n.Bottom));
}

// QPainter paints neither 1-bit nor palette images; the canvas paints those through a copy.
bool IsPaletteFormat(QImage::Format format) {
    // Only these three formats are painted through a 32-bit buffer by the canvas.
    return format == QImage::Format_Mono || format == QImage::Format_MonoLSB ||
           format == QImage::Format_Indexed8;
}

// Writes a 32-bit buffer back into a 1-bit or palette image, each pixel as the nearest colour of
// the image's colour table (no dithering).
void WriteBackToPalette(const QImage& buffer, QImage& target) {
    // The image's colour table is worked on as a copy; it is written back into the image only when
    // replaced below.
    QList<QRgb> table = target.colorTable();
    // A 1-bit image with fewer than two colours is given black and white, so indices 0 and 1 both
    // stand for real colours; an 8-bit palette keeps the table it has.
    if (table.size() < 2 && target.format() != QImage::Format_Indexed8) {
        table = {qRgb(0, 0, 0), qRgb(255, 255, 255)};
        target.setColorTable(table);
    }
    // An empty table, which only an 8-bit palette image can still have here, leaves the target
    // unchanged.
    if (table.isEmpty()) {
        return;
    }
    const auto distance = [](QRgb a, QRgb b) {
        const int dr = qRed(a) - qRed(b), dg = qGreen(a) - qGreen(b), db = qBlue(a) - qBlue(b);
        return dr * dr + dg * dg + db * db;
    };
    // Many pixels share a colour, so each colour's table index is searched once and cached.
    std::unordered_map<QRgb, int> nearest;
    const auto indexOf = [&](QRgb colour) {
        // Alpha is forced opaque before the lookup, so colours that differ only in alpha share one
        // cache entry.
        colour |= 0xFF000000u;
        if (const auto it = nearest.find(colour); it != nearest.end()) {
            return it->second;
        }
        // Only a strictly smaller distance replaces the best entry, so on a tie the lower index
        // wins.
        int best = 0;
        for (int i = 1; i < table.size(); ++i) {
            if (distance(colour, table[i]) < distance(colour, table[best])) {
                best = i;
            }
        }
        nearest.emplace(colour, best);
        return best;
    };
    const QImage::Format format = target.format();
    // Only the area both images cover is written; any part of the target outside the buffer keeps
    // its pixels.
    const int width = std::min(buffer.width(), target.width());
    const int height = std::min(buffer.height(), target.height());
    for (int y = 0; y < height; ++y) {
        const auto* src = reinterpret_cast<const QRgb*>(buffer.constScanLine(y));
        uchar* dst = target.scanLine(y);
        for (int x = 0; x < width; ++x) {
            const int index = indexOf(src[x]);
            if (format == QImage::Format_Indexed8) {
                dst[x] = static_cast<uchar>(index);
                continue;
            }
            // MonoLSB holds the leftmost pixel of a byte in the lowest bit, Mono in the highest:
            // for x = 10 the byte is 1 and the bit is 0x04 in MonoLSB, 0x20 in Mono.
            const uchar bit =
                format == QImage::Format_MonoLSB ? uchar(1u << (x & 7)) : uchar(0x80u >> (x & 7));
            // Index 0 clears the pixel's bit and any other index sets it; the other seven bits of
            // the byte stay as they were.
            dst[x >> 3] = index != 0 ? uchar(dst[x >> 3] | bit) : uchar(dst[x >> 3] & ~bit);
        }
    }
}

} // namespace

// --- Colours and helpers ------------------------------------------------------------------------

QColor ToQColor(TColor colour) {
    // TColor keeps red in the lowest byte, green in the next, blue in the third; the top byte is
    // ignored. For 0x00FF8000: red 0x00, green 0x80, blue 0xFF.
    const auto c = static_cast<std::uint32_t>(colour);
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

TColor FromQColor(const QColor& colour) {
    // Packs the colour the same way as ToQColor reads it; alpha is dropped.
    const QRgb c = colour.rgb();
    return static_cast<TColor>(qRed(c) | (qGreen(c) << 8) | (qBlue(c) << 16));
}

// Takes the points as device points with no mapping; an empty span gives an empty path.
QPainterPath PolylinePath(std::span<const TPoint> devicePoints, bool closed) {
    QPainterPath path;
    if (devicePoints.empty()) {
        return path;
    }
    path.moveTo(devicePoints[0].X, devicePoints[0].Y);
    for (std::size_t i = 1; i < devicePoints.size(); ++i) {
        path.lineTo(devicePoints[i].X, devicePoints[i].Y);
    }
    if (closed) {
        path.closeSubpath();
    }
    return path;
}

// Sets only colour, width and style; every other field keeps the value a default-constructed pen
// has.
CanvasPen CanvasPen::Cosmetic(TColor colour, std::int32_t width, PenStyle style) {
    CanvasPen pen;
    pen.Color = colour;
    pen.Width = width;
    pen.Style = style;
    return pen;
}

CanvasPen CanvasPen::Clear() {
    CanvasPen pen;
    pen.Style = PenStyle::Clear;
    return pen;
}

// --- Construction -------------------------------------------------------------------------------

Canvas::Canvas(QImage& image) {
    // A null palette image is not buffered: the painter is opened on it directly.
    if (IsPaletteFormat(image.format()) && !image.isNull()) {
        paletteTarget_ = &image;
        buffer_ = image.convertToFormat(QImage::Format_RGB32);
        painter_ = std::make_unique<QPainter>(&buffer_);
    } else {
        painter_ = std::make_unique<QPainter>(&image);
    }
    // raster_ decides whether pen modes are applied as raster operations and whether Pixel can
    // read the device.
    raster_ = painter_->isActive() && painter_->paintEngine()->type() == QPaintEngine::Raster;
}

Canvas::Canvas(QPaintDevice* device) : painter_(std::make_unique<QPainter>(device)) {
    raster_ = painter_->isActive() && painter_->paintEngine()->type() == QPaintEngine::Raster;
    if (painter_->isActive()) {
        // The text target is set only when the painter opened and the device implements
        // CanvasTextTarget; otherwise DrawText returns false.
        textTarget_ = dynamic_cast<CanvasTextTarget*>(device);
    }
}

bool Canvas::DrawText(const CanvasText& text) {
    if (textTarget_ == nullptr || !painter_->isActive()) {
        return false;
    }
    // The current clip is passed on so the text target can clip text itself.
    return textTarget_->DrawCanvasText(text, clip_ ? &clip_->Path() : nullptr);
}

Canvas::~Canvas() {
    // Ending here means a palette image gets its pixels written back even when End was never
    // called.
    End();
}

// Safe to call twice: the second call finds the painter inactive and no palette target, does
// nothing and returns true.
bool Canvas::End() {
    bool ok = true;
    if (painter_->isActive()) {
        ok = painter_->end();
    }
    // The write-back comes after the painter ends, so every painted pixel is already in the
    // buffer.
    if (paletteTarget_ != nullptr) {
        WriteBackToPalette(buffer_, *paletteTarget_);
        paletteTarget_ = nullptr;
    }
    return ok;
}

// Without a device the bounds are an all-zero rectangle, so VisibleArea and ClipBox shrink to it.
TRect Canvas::DeviceBounds() const {
    const QPaintDevice* device = painter_->device();
    if (device == nullptr) {
        return {};
    }
    return {0, 0, device->width(), device->height()};
}

// --- Mapping ------------------------------------------------------------------------------------

void Canvas::SetLogicalMapping(double scaleX, double scaleY, TPoint viewportOrigin) {
    // Device point = logical point × scale + origin, per axis, rounded half to even (see
    // LogicalToDevice).
    deviceMapping_ = false;
    scaleX_ = scaleX;
    scaleY_ = scaleY;
    origin_ = viewportOrigin;
}

void Canvas::SetDeviceMapping() {
    deviceMapping_ = true;
    scaleX_ = 1.0;
    scaleY_ = 1.0;
    origin_ = {};
}

// With scale 0.5 and origin (10, 20), the logical point (7, 4) gives 3.5 + 10 = 13.5, which rounds
// to 14, and 2 + 20 = 22.
TPoint Canvas::LogicalToDevice(TPoint p) const {
    return {RoundHalfEven(p.X * scaleX_ + origin_.X), RoundHalfEven(p.Y * scaleY_ + origin_.Y)};
}

// The exact inverse of LogicalToDevice before rounding: (14, 22) with the mapping above gives (8,
// 4), not (7, 4), because of the two roundings.
TPoint Canvas::DeviceToLogical(TPoint p) const {
    return {RoundHalfEven((double(p.X) - origin_.X) / scaleX_),
            RoundHalfEven((double(p.Y) - origin_.Y) / scaleY_)};
}

// Each corner is mapped on its own and the result is not normalised; a negative scale swaps left
// and right, which ToDeviceRect then fixes.
TRect Canvas::LogicalToDevice(const TRect& r) const {
    const TPoint a = LogicalToDevice(TPoint{r.Left, r.Top});
    const TPoint b = LogicalToDevice(TPoint{r.Right, r.Bottom});
    return {a.X, a.Y, b.X, b.Y};
}

TRect Canvas::DeviceToLogical(const TRect& r) const {
    const TPoint a = DeviceToLogical(TPoint{r.Left, r.Top});
    const TPoint b = DeviceToLogical(TPoint{r.Right, r.Bottom});
    return {a.X, a.Y, b.X, b.Y};
}

// Under device mapping the point is used as it stands, with no rounding step.
QPointF Canvas::ToDevicePoint(TPoint p) const {
    const TPoint d = deviceMapping_ ? p : LogicalToDevice(p);
    return QPointF(d.X, d.Y);
}

TRect Canvas::ToDeviceRect(const TRect& r) const {
    return NormalizeRect(deviceMapping_ ? r : LogicalToDevice(r));
}

// Unlike PolylinePath, each point is mapped to the device first.
QPainterPath Canvas::DevicePolyline(std::span<const TPoint> points, bool closed) const {
    QPainterPath path;
    if (points.empty()) {
        return path;
    }
    path.moveTo(ToDevicePoint(points[0]));
    for (const TPoint p : points.subspan(1)) {
        path.lineTo(ToDevicePoint(p));
    }
    if (closed) {
        path.closeSubpath();
    }
    return path;
}

// --- Pen and brush ------------------------------------------------------------------------------

int Canvas::DevicePenWidth() const {
    // A clear pen has width 0; every other pen draws at least one pixel wide and at most
    // kMaxDevicePenWidth.
    if (pen_.Style == PenStyle::Clear) {
        return 0;
    }
    double width = pen_.Width;
    // Under a logical mapping a non-geometric pen's width is multiplied by the mean of the two
    // absolute scales: width 3 at scales 0.5 and 1.5 stays 3, width 1 at scale 0.25 rounds to 0
    // and is clamped to 1.
    if (!pen_.Geometric && !deviceMapping_) {
        width *= (std::abs(scaleX_) + std::abs(scaleY_)) / 2;
    }
    return std::clamp(RoundHalfEven(width), 1, kMaxDevicePenWidth);
}

void Canvas::PrepareRaster(bool forFill) {
    QPainter& p = *painter_;
    // Raster operations are set only on the raster engine; other engines keep their composition
    // mode.
    if (raster_) {
        p.setCompositionMode(ToQt(penMode_));
    }
    // Strokes are never antialiased and fills only in Copy mode, so not-XOR and invert touch each
    // pixel with no partial coverage.
    p.setRenderHint(QPainter::Antialiasing, forFill && antialiasing_ && penMode_ == PenMode::Copy);
    p.setBackgroundMode(Qt::TransparentMode);
    // A fixed brush origin keeps hatch patterns of separate fills lined up.
    p.setBrushOrigin(0, 0);
}

// The device bounds cut by the clip's bounds, then widened by `margin` on every side.
QRectF Canvas::VisibleArea(double margin) const {
    TRect box = DeviceBounds();
    if (clip_) {
        const TRect c = clip_->Bounds();
        box = IntersectRects(box, c);
    }
    return QRectF(QPointF(box.Left, box.Top), QPointF(box.Right, box.Bottom))
        .adjusted(-margin, -margin, margin, margin);
}

// The dash pattern the current pen draws with, in pixels; empty for a solid line.
static std::vector<double> EffectiveDashes(const CanvasPen& pen, int deviceWidth) {
    // User dash entries are clamped to 0..kMaxDashLength before normalising.
    if (pen.Style == PenStyle::User) {
        std::vector<double> entries;
        entries.reserve(pen.Dashes.size());
        for (const std::int32_t e : pen.Dashes) {
            entries.push_back(std::clamp<double>(e, 0, kMaxDashLength));
        }
        return NormalizeDashes(entries);
    }
    const std::span<const double> predefined = PredefinedPattern(pen.Style);
    if (predefined.empty()) {
        return {};
    }
    if (!pen.Geometric) {
        // A wide cosmetic pen draws solid, as the platform's wide pens always did.
        return deviceWidth <= 1 ? NormalizeDashes(predefined) : std::vector<double>{};
    }
    // A geometric pen's pattern grows with its width: Dash at width 4 becomes {72, 24}.
    std::vector<double> scaled(predefined.begin(), predefined.end());
    for (double& e : scaled) {
        e *= deviceWidth;
    }
    return NormalizeDashes(scaled);
}

void Canvas::Stroke(const QPainterPath& devicePath) {
    // A clear pen, an empty path or a painter that is not active draws nothing.
    if (pen_.Style == PenStyle::Clear || devicePath.isEmpty() || !painter_->isActive()) {
        return;
    }
    const int width = DevicePenWidth();
    // The margin of width + 2 keeps a path that lies just outside the visible area but whose
    // stroke reaches into it.
    const QRectF visible = VisibleArea(width + 2.0);
    if (!Reaches(devicePath.controlPointRect(), visible)) {
        return;
    }
    const std::vector<double> dashes = EffectiveDashes(pen_, width);
    PrepareRaster(false);
    QPen qpen(ToQColor(pen_.Color));
    qpen.setWidthF(width);
    // A miter limit of 10 applies to geometric pens with miter joins; longer spikes are cut back.
    qpen.setMiterLimit(10);
    qpen.setJoinStyle(ToQt(pen_.Join));
    qpen.setCapStyle(ToQt(pen_.Cap));
    if (!pen_.Geometric) {
        // The thinnest line runs like the platform's: from the first pixel up to, not including, the
        // last. Wider cosmetic pens have round ends and joins.
        qpen.setCapStyle(width <= 1 ? Qt::FlatCap : Qt::RoundCap);
        qpen.setJoinStyle(Qt::RoundJoin);
    }
    QPainter& p = *painter_;
    p.setBrush(Qt::NoBrush);
    if (width <= 1) {
        // Qt's one-pixel stroker takes the points as pixel positions, as we do.
        p.strokePath(dashes.empty() ? devicePath : DashPath(devicePath, dashes, visible), qpen);
        return;
    }
    // Wider pens are centred on the pixel centres.
    const QPainterPath centred = devicePath.translated(0.5, 0.5);
    if (dashes.empty()) {
        p.strokePath(centred, qpen);
        return;
    }
    // Dashes are stroked as one outline so that no pixel is drawn twice (not-XOR stays exact).
    QPainterPathStroker stroker(qpen);
    // The visible area is moved by the same half pixel as the path, so the two still line up.
    QPainterPath outline = stroker.createStroke(DashPath(centred, dashes, visible.translated(0.5, 0.5)));
    outline.setFillRule(Qt::WindingFill);
    p.fillPath(outline, QBrush(ToQColor(pen_.Color)));
}

void Canvas::Fill(const QPainterPath& devicePath, const CanvasBrush& brush, FillRule rule) {
    if (brush.Style == BrushStyle::Clear || devicePath.isEmpty() || !painter_->isActive()) {
        return;
    }
    // A fill is culled with a margin of one pixel, since it has no stroke width to allow for.
    if (!Reaches(devicePath.controlPointRect(), VisibleArea(1))) {
        return;
    }
    PrepareRaster(true);
    QPainterPath path = devicePath;
    path.setFillRule(ToQt(rule));
    painter_->fillPath(path, QBrush(ToQColor(brush.Color), ToQt(brush.Style)));
}

// --- Primitives ---------------------------------------------------------------------------------

bool Canvas::Record(const QPainterPath& devicePath) {
    // Returns whether the path was recorded, so callers draw only when it was not.
    if (recording_) {
        path_.addPath(devicePath);
    }
    return recording_;
}

void Canvas::MoveTo(TPoint p) {
    position_ = p;
    if (recording_) {
        path_.moveTo(ToDevicePoint(p));
    }
}

void Canvas::LineTo(TPoint p) {
    // Both ends are mapped before position_ moves, so the segment starts where the last primitive
    // left off.
    const QPointF from = ToDevicePoint(position_);
    const QPointF to = ToDevicePoint(p);
    position_ = p;
    if (recording_) {
        // When the recorded path is still empty it is first started at the current position, so
        // the first segment is not lost.
        if (path_.elementCount() == 0) {
            path_.moveTo(from);
        }
        path_.lineTo(to);
        return;
    }
    QPainterPath segment(from);
    segment.lineTo(to);
    Stroke(segment);
}

void Canvas::Line(TPoint from, TPoint to) {
    MoveTo(from);
    LineTo(to);
}

void Canvas::Polyline(std::span<const TPoint> points) {
    if (points.empty()) {
        return;
    }
    const QPainterPath path = DevicePolyline(points, false);
    // A single point is recorded while a path is open but is never stroked.
    if (!Record(path) && points.size() >= 2) {
        Stroke(path);
    }
}

// The path starts at the current position and position_ ends on the last point.
void Canvas::PolylineTo(std::span<const TPoint> points) {
    if (points.empty()) {
        return;
    }
    QPainterPath path(ToDevicePoint(position_));
    for (const TPoint p : points) {
        path.lineTo(ToDevicePoint(p));
    }
    position_ = points.back();
    if (recording_) {
        if (path_.elementCount() == 0) {
            // An empty recording starts at the current position; otherwise element 0 is skipped
            // and the lines join the path where it already ends.
            path_.moveTo(path.elementAt(0));
        }
        for (int i = 1; i < path.elementCount(); ++i) {
            path_.lineTo(path.elementAt(i));
        }
        return;
    }
    Stroke(path);
}

// Points after the last full triple are ignored: with 6 points one curve is built from points 1 to
// 3 and points 4 and 5 are dropped.
void Canvas::PolyBezier(std::span<const TPoint> points) {
    if (points.size() < 4) {
        return;
    }
    QPainterPath path(ToDevicePoint(points[0]));
    for (std::size_t i = 1; i + 2 < points.size(); i += 3) {
        path.cubicTo(ToDevicePoint(points[i]), ToDevicePoint(points[i + 1]), ToDevicePoint(points[i + 2]));
    }
    if (!Record(path)) {
        Stroke(path);
    }
}

void Canvas::PolyBezierTo(std::span<const TPoint> points) {
    if (points.size() < 3) {
        return;
    }
    if (recording_ && path_.elementCount() == 0) {
        path_.moveTo(ToDevicePoint(position_));
    }
    QPainterPath path(ToDevicePoint(position_));
    // While recording the curves go straight into path_, and the local path is left unused.
    QPainterPath& target = recording_ ? path_ : path;
    std::size_t i = 0;
    for (; i + 2 < points.size(); i += 3) {
        target.cubicTo(ToDevicePoint(points[i]), ToDevicePoint(points[i + 1]), ToDevicePoint(points[i + 2]));
    }
    // position_ moves to the end of the last whole curve: with 5 points the loop stops at i = 3,
    // so position_ becomes points[2] and points 3 and 4 are ignored. At least three points make i
    // - 1 valid.
    position_ = points[i - 1];
    if (!recording_) {
        Stroke(path);
    }
}

void Canvas::Polygon(std::span<const TPoint> points) {
    // Fewer than two points draw nothing.
    if (points.size() >= 2) {
        FillAndStroke(DevicePolyline(points, true));
    }
}

// All polygons go into one path, so the fill rule works across them: with the alternate rule an
// inner polygon cuts a hole in an outer one. Polygons with fewer than two points are left out.
void Canvas::PolyPolygon(std::span<const std::vector<TPoint>> polygons) {
    QPainterPath path;
    for (const std::vector<TPoint>& polygon : polygons) {
        if (polygon.size() >= 2) {
            path.addPath(DevicePolyline(polygon, true));
        }
    }
    FillAndStroke(path);
}

// The fill comes first and the stroke is drawn over it.
void Canvas::FillAndStroke(const QPainterPath& devicePath) {
    if (!Record(devicePath)) {
        Fill(devicePath, brush_, fillRule_);
        Stroke(devicePath);
    }
}

void Canvas::Rectangle(const TRect& r) {
    const TRect d = ToDeviceRect(r);
    // An empty device rectangle draws and records nothing.
    if (d.IsEmpty()) {
        return;
    }
    const QRectF area = PixelArea(d);
    if (recording_) {
        path_.addRect(area);
        return;
    }
    QPainterPath fill;
    fill.addRect(area);
    Fill(fill, brush_, FillRule::Alternate);
    // The outline runs through the outermost pixels.
    const std::array<TPoint, 4> corners = {TPoint{d.Left, d.Top}, TPoint{d.Right - 1, d.Top},
                                           TPoint{d.Right - 1, d.Bottom - 1}, TPoint{d.Left, d.Bottom - 1}};
    Stroke(PolylinePath(corners, true));
}

void Canvas::Ellipse(const TRect& r) {
    const TRect d = ToDeviceRect(r);
    if (d.IsEmpty()) {
        return;
    }
    if (recording_) {
        path_.addEllipse(PixelArea(d));
        return;
    }
    QPainterPath fill;
    fill.addEllipse(PixelArea(d));
    Fill(fill, brush_, FillRule::Alternate);
    QPainterPath outline;
    // In double: the corners of a rectangle from a damaged file may span the whole 32-bit range.
    outline.addEllipse(QRectF(d.Left, d.Top, double(d.Right) - 1 - d.Left, double(d.Bottom) - 1 - d.Top));
    Stroke(outline);
}

void Canvas::FillRect(const TRect& r) {
    FillRect(r, brush_);
}

// The pen mode is set to Copy for the fill and restored after, so the brush colour is painted
// whatever mode is current.
void Canvas::FillRect(const TRect& r, const CanvasBrush& brush) {
    const TRect d = ToDeviceRect(r);
    if (d.IsEmpty()) {
        return;
    }
    const PenMode mode = std::exchange(penMode_, PenMode::Copy);
    QPainterPath path;
    path.addRect(PixelArea(d));
    Fill(path, brush, FillRule::Alternate);
    penMode_ = mode;
}

void Canvas::SetPixel(TPoint p, TColor colour) {
    const QPointF d = ToDevicePoint(p);
    FillRect(TRect{int(d.x()), int(d.y()), int(d.x()) + 1, int(d.y()) + 1},
             CanvasBrush{colour, BrushStyle::Solid});
}

// Reads only a QImage behind a raster engine; any other device or a point outside the image gives
// -1. For a palette image this reads the 32-bit buffer.
TColor Canvas::Pixel(TPoint devicePoint) const {
    const QPaintDevice* device = painter_->device();
    if (!raster_ || device == nullptr || device->devType() != QInternal::Image) {
        return -1;
    }
    const auto* image = static_cast<const QImage*>(device);
    if (!image->valid(devicePoint.X, devicePoint.Y)) {
        return -1;
    }
    return FromQColor(QColor(image->pixel(devicePoint.X, devicePoint.Y)));
}

// --- Paths --------------------------------------------------------------------------------------

void Canvas::BeginPath() {
    // Starting a path discards anything recorded before.
    path_ = QPainterPath();
    recording_ = true;
}

void Canvas::EndPath() {
    recording_ = false;
}

void Canvas::CloseFigure() {
    if (recording_) {
        path_.closeSubpath();
    }
}

// Stops recording and leaves an empty recording behind, so a second call gives an empty path.
QPainterPath Canvas::TakePath() {
    recording_ = false;
    return std::exchange(path_, QPainterPath());
}

void Canvas::StrokePath() {
    // The path is taken before it is drawn, so recording has stopped and Stroke draws instead of
    // recording.
    StrokePath(TakePath());
}
void Canvas::FillPath() {
    FillPath(TakePath());
}
void Canvas::StrokeAndFillPath() {
    StrokeAndFillPath(TakePath());
}

// Replaces the recording with its widened outline, which TakePath or PathToRegion can then pick
// up.
void Canvas::WidenPath() {
    recording_ = false;
    path_ = WidenPath(path_);
}

// The region fills with the current fill rule.
HitRegion Canvas::PathToRegion() {
    return HitRegion::FromPath(TakePath(), ToQt(fillRule_));
}

void Canvas::StrokePath(const QPainterPath& devicePath) {
    Stroke(devicePath);
}

void Canvas::FillPath(const QPainterPath& devicePath) {
    Fill(devicePath, brush_, fillRule_);
}

void Canvas::StrokeAndFillPath(const QPainterPath& devicePath) {
    Fill(devicePath, brush_, fillRule_);
    Stroke(devicePath);
}

QPainterPath Canvas::WidenPath(const QPainterPath& devicePath) const {
    if (devicePath.isEmpty()) {
        return {};
    }
    // Widened at least one pixel wide, even for a clear pen whose width is 0.
    const int width = std::max(1, DevicePenWidth());
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    stroker.setMiterLimit(10);
    stroker.setCapStyle(pen_.Geometric ? ToQt(pen_.Cap) : Qt::RoundCap);
    stroker.setJoinStyle(pen_.Geometric ? ToQt(pen_.Join) : Qt::RoundJoin);
    // Centred by half a pixel as in Stroke, so the outline matches what Stroke draws for wider
    // pens.
    const QPainterPath centred = devicePath.translated(0.5, 0.5);
    const std::vector<double> dashes = EffectiveDashes(pen_, width);
    QPainterPath outline;
    if (dashes.empty()) {
        outline = stroker.createStroke(centred);
    } else {
        // Hit shapes cover the whole figure, not only the visible part of the target.
        const QRectF all = centred.controlPointRect().adjusted(-1, -1, 1, 1);
        outline = stroker.createStroke(DashPath(centred, dashes, all));
    }
    outline.setFillRule(Qt::WindingFill);
    return outline;
}

HitRegion Canvas::WidenPathToRegion(const QPainterPath& devicePath) const {
    return HitRegion::FromPath(WidenPath(devicePath));
}

// --- Clipping -----------------------------------------------------------------------------------

void Canvas::ApplyClip() {
    // With an inactive painter the clip is kept but not applied.
    if (!painter_->isActive()) {
        return;
    }
    if (!clip_) {
        painter_->setClipping(false);
        return;
    }
    // A rectangle clips fastest as a rectangle.
    const QPainterPath& path = clip_->Path();
    QPainterPath box;
    box.addRect(path.boundingRect());
    // A path equal to the rectangle of its own bounds is set as a clip rectangle.
    if (path == box) {
        const TRect r = clip_->Bounds();
        // The size is worked out in 64 bits and saturated, since Right - Left can exceed the
        // 32-bit range when the corners lie at opposite ends of it.
        painter_->setClipRect(QRect(r.Left, r.Top, SaturateInt32(std::int64_t{r.Right} - r.Left),
                                    SaturateInt32(std::int64_t{r.Bottom} - r.Top)));
        return;
    }
    painter_->setClipPath(path);
}

void Canvas::SetClipRect(const TRect& r) {
    clip_ = HitRegion::FromRect(deviceMapping_ ? r : LogicalToDevice(r));
    ApplyClip();
}

void Canvas::IntersectClipRect(const TRect& r) {
    // With no clip yet, intersecting just sets the rectangle as the clip.
    if (!clip_) {
        SetClipRect(r);
        return;
    }
    IntersectClipRegion(HitRegion::FromRect(deviceMapping_ ? r : LogicalToDevice(r)));
}

void Canvas::SetClipRegion(const HitRegion& deviceRegion) {
    clip_ = deviceRegion;
    ApplyClip();
}

void Canvas::IntersectClipRegion(const HitRegion& deviceRegion) {
    if (!clip_) {
        SetClipRegion(deviceRegion);
        return;
    }
    // The result of a path operation fills with the alternate rule.
    clip_ = HitRegion::FromPath(clip_->Path().intersected(deviceRegion.Path()), Qt::OddEvenFill);
    ApplyClip();
}

void Canvas::ClearClip() {
    clip_.reset();
    ApplyClip();
}

// ClipRegion and this SetClipRegion overload together save and restore the clip, including the
// state of no clip at all (an empty optional).
std::optional<HitRegion> Canvas::ClipRegion() const {
    return clip_;
}

void Canvas::SetClipRegion(const std::optional<HitRegion>& deviceRegion) {
    clip_ = deviceRegion;
    ApplyClip();
}

TRect Canvas::ClipBox() const {
    TRect box = DeviceBounds();
    if (clip_) {
        const TRect c = clip_->Bounds();
        box = IntersectRects(box, c);
        // An empty intersection becomes the all-zero rectangle.
        if (box.IsEmpty()) {
            box = {};
        }
    }
    // Given in logical units under a logical mapping, normalised because a negative scale can swap
    // the corners.
    return deviceMapping_ ? box : NormalizeRect(DeviceToLogical(box));
}

} // namespace korvo
