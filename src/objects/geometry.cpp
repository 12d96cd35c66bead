/*
 * Collects the shared geometry helpers: rounding and saturation to 32-bit coordinates, rectangle
 * arithmetic, conversions that read the global view (State().View) or a Canvas, angles and point
 * transforms in screen coordinates where Y grows downwards, and segment crossing on rounded pixel
 * coordinates. PointMap packs one transform (a kind, an origin and two numbers) and applies it
 * point by point through the free functions above it. The file ends with an ordering of designator
 * strings that compares their text middle first, then the trailing number, then the leading
 * number.
 */
#include "objects/geometry.h"

#include "objects/binarystream.h"
#include "objects/canvas.h"
#include "objects/processstate.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>
#include <string>

namespace korvo {

// Rounds half to even and saturates: NaN gives 0, 2.5 gives 2, 3.5 gives 4, and anything at or
// beyond the int32 limits, infinities included, gives that limit.
std::int32_t RoundHalfEven(double v) {
    constexpr double lo = std::numeric_limits<std::int32_t>::min();
    constexpr double hi = std::numeric_limits<std::int32_t>::max();
    if (std::isnan(v)) {
        return 0;
    }
    // std::nearbyint rounds half to even in the default rounding mode.
    const double r = std::nearbyint(v);
    if (r <= lo) {
        return std::numeric_limits<std::int32_t>::min();
    }
    if (r >= hi) {
        return std::numeric_limits<std::int32_t>::max();
    }
    return static_cast<std::int32_t>(r);
}

std::int32_t SaturateInt32(std::int64_t v) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

// The offset is applied in 64-bit arithmetic and each edge is then clamped, so a rectangle near
// the int32 limits saturates instead of wrapping; a negative d shrinks the rectangle.
TRect InflateRect(const TRect& r, std::int64_t d) {
    return {SaturateInt32(r.Left - d), SaturateInt32(r.Top - d), SaturateInt32(r.Right + d),
            SaturateInt32(r.Bottom + d)};
}

// A square of side 2·half centred on p, e.g. p = (5, 5), half = 3 gives (2, 2, 8, 8).
TRect SquareAround(TPoint p, std::int64_t half) {
    return InflateRect(TRect{p.X, p.Y, p.X, p.Y}, half);
}

bool IsFinitePoint(TPointF p) {
    return std::isfinite(p.X) && std::isfinite(p.Y);
}

// Starting from the first point keeps the box normalized from the start; an empty span returns a
// default-constructed rectangle.
TRectF BoxOfPoints(std::span<const TPointF> points) {
    if (points.empty()) {
        return {};
    }
    TRectF box{points[0].X, points[0].Y, points[0].X, points[0].Y};
    for (const TPointF p : points.subspan(1)) {
        IncludePoint(box, p);
    }
    return box;
}

// Only widens the box, so it expects the box to be normalized already.
void IncludePoint(TRectF& box, TPointF p) {
    box.Left = std::min(box.Left, p.X);
    box.Top = std::min(box.Top, p.Y);
    box.Right = std::max(box.Right, p.X);
    box.Bottom = std::max(box.Bottom, p.Y);
}

TRectF GrowRectF(const TRectF& r, float d) {
    return {r.Left - d, r.Top - d, r.Right + d, r.Bottom + d};
}

// Unlike UniteScreenRects below, no side is treated as empty, so a degenerate rectangle still
// pulls the union towards its corner.
TRectF UniteRects(const TRectF& a, const TRectF& b) {
    return {std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right),
            std::max(a.Bottom, b.Bottom)};
}

TRect UniteScreenRects(const TRect& a, const TRect& b) {
    if (a.IsEmpty()) {
        return b;
    }
    if (b.IsEmpty()) {
        return a;
    }
    return {std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right),
            std::max(a.Bottom, b.Bottom)};
}

// When the rectangles do not overlap, the result comes out with Right < Left or Bottom < Top;
// callers must test for that themselves.
TRect IntersectRects(const TRect& a, const TRect& b) {
    return {std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right),
            std::min(a.Bottom, b.Bottom)};
}

TPoint RoundPoint(TPointF p) {
    return {RoundHalfEven(p.X), RoundHalfEven(p.Y)};
}

TRect RoundRect(const TRectF& r) {
    return {RoundHalfEven(r.Left), RoundHalfEven(r.Top), RoundHalfEven(r.Right), RoundHalfEven(r.Bottom)};
}

namespace {

template <typename Rect>
Rect Normalized(Rect r) {
    if (r.Right < r.Left) {
        std::swap(r.Left, r.Right);
    }
    if (r.Bottom < r.Top) {
        std::swap(r.Top, r.Bottom);
    }
    return r;
}

} // namespace

TRectF NormalizeRectF(const TRectF& r) {
    return Normalized(r);
}

TRect NormalizeRect(const TRect& r) {
    return Normalized(r);
}

// Page to device through the global view: each axis is multiplied by its own zoom, then the device
// origin is added.
TPointF ToDevice(TPointF p) {
    const ViewTransform& v = State().View;
    return {static_cast<float>(p.X * v.ZoomX + v.DeviceOrigin.X),
            static_cast<float>(p.Y * v.ZoomY + v.DeviceOrigin.Y)};
}

// Uses the mean of both zooms, e.g. ZoomX 2 and ZoomY 1 turn n = 10 into 15.
int ScaleLength(int n) {
    const ViewTransform& v = State().View;
    return RoundHalfEven((v.ZoomX + v.ZoomY) * n / 2.0);
}

// Maps (n, n) and (0, 0) through the canvas and keeps only the X difference, so the length follows
// the horizontal scale.
int DeviceToPageLength(const Canvas& canvas, int n) {
    return canvas.DeviceToLogical(TPoint{n, n}).X - canvas.DeviceToLogical(TPoint{0, 0}).X;
}

// Two device pixels in page units plus one, with 18 more page units when a wide hit area is asked
// for.
int HitTolerance(const Canvas& canvas, bool wide) {
    return DeviceToPageLength(canvas, 2) + 1 + (wide ? 18 : 0);
}

// Both points are rounded first; the tolerance is 10/zoom clamped to [5, 50], so zoom 1 gives 10,
// zoom 4 gives 5 and a zoom of zero or below gives 50. Each axis is tested on its own, so the near
// area is a square, not a circle.
bool IsNear(TPointF p, TPointF q) {
    const TPoint a = RoundPoint(p);
    const TPoint b = RoundPoint(q);
    const double zoom = State().View.ZoomX;
    double t = zoom > 0 ? 10.0 / zoom : 50.0;
    t = std::clamp(t, 5.0, 50.0);
    return std::abs(double(a.X) - b.X) < t && std::abs(double(a.Y) - b.Y) < t;
}

// Less than one unit apart on each axis, with no rounding.
bool SamePoint(TPointF p, TPointF q) {
    return std::abs(p.X - q.X) < 1 && std::abs(p.Y - q.Y) < 1;
}

double Distance(TPointF p, TPointF q) {
    return std::hypot(double(q.X) - p.X, double(q.Y) - p.Y);
}

// The sum is taken in double so that two large coordinates cannot overflow to infinity.
TPointF MidPoint(TPointF p, TPointF q) {
    return {static_cast<float>((double(p.X) + q.X) / 2), static_cast<float>((double(p.Y) + q.Y) / 2)};
}

// The direction of q seen from p, counter-clockwise from +X on a screen where Y grows down, in [0,
// 2π). Example: p = (0, 0), q = (1, −1) gives π/4; q = (−1, −1) gives atan(1) + π/2 = 3π/4.
double Angle(TPointF p, TPointF q) {
    using std::numbers::pi;
    const double a = q.X, b = p.X, c = q.Y, d = p.Y;
    if (a > b && c < d) {
        return std::atan((d - c) / (a - b));
    }
    if (a < b && c < d) {
        return std::atan((b - a) / (d - c)) + pi / 2;
    }
    if (a < b && c > d) {
        return std::atan((c - d) / (b - a)) + pi;
    }
    if (a > b && c > d) {
        // A vector a hair below the X axis can round up to exactly 2π; keep the result in [0, 2π).
        const double angle = std::atan((a - b) / (c - d)) + 3 * pi / 2;
        return angle < 2 * pi ? angle : 0.0;
    }
    if (a == b && c < d) {
        return pi / 2;
    }
    if (a < b && c == d) {
        return pi;
    }
    if (a == b && c > d) {
        return 3 * pi / 2;
    }
    return 0; // straight right, or p = q
}

TPointF ScalePoint(TPointF p, TPointF c, double fx, double fy) {
    return {static_cast<float>(c.X + (double(p.X) - c.X) * fx),
            static_cast<float>(c.Y + (double(p.Y) - c.Y) * fy)};
}

TPointF ShearPoint(TPointF p, TPointF c, double sx, double sy) {
    return {static_cast<float>(p.X + (double(p.Y) - c.Y) * sx),
            static_cast<float>(p.Y + (double(p.X) - c.X) * sy)};
}

// Turns p about c by degrees, clockwise on screen for positive values: Angle plus π/2 makes sin
// and cos give x and y directly. Example: c = (0, 0), p = (10, 0), 90 gives x = 0 and the point
// (0, 10).
TPointF RotatePoint(TPointF p, TPointF c, double degrees) {
    using std::numbers::pi;
    const double r = Distance(c, p);
    double x = Angle(c, p) + pi / 2 - degrees * pi / 180;
    if (x > 2 * pi) {
        x -= 2 * pi;
    }
    return {static_cast<float>(c.X + r * std::sin(x)), static_cast<float>(c.Y + r * std::cos(x))};
}

// These two reflect p across the vertical and the horizontal line through c.
TPointF MirrorPointX(TPointF p, TPointF c) {
    return {2 * c.X - p.X, p.Y};
}
TPointF MirrorPointY(TPointF p, TPointF c) {
    return {p.X, 2 * c.Y - p.Y};
}

// For Move the delta is kept in the origin field, and operator() adds it.
PointMap PointMap::Move(TPointF delta) {
    return {Kind::Move, delta, 0, 0};
}

PointMap PointMap::Scale(TPointF origin, double fx, double fy) {
    return {Kind::Scale, origin, fx, fy};
}

PointMap PointMap::Shear(TPointF origin, double sx, double sy) {
    return {Kind::Shear, origin, sx, sy};
}

// Stored in degrees because RotatePoint takes degrees.
PointMap PointMap::Rotate(TPointF centre, double radians) {
    return {Kind::Rotate, centre, radians * kDegreesPerRadian, 0};
}

PointMap PointMap::MirrorHorizontal(TPointF origin) {
    return {Kind::MirrorHorizontal, origin, 0, 0};
}

PointMap PointMap::MirrorVertical(TPointF origin) {
    return {Kind::MirrorVertical, origin, 0, 0};
}

TPointF PointMap::operator()(TPointF p) const {
    switch (kind_) {
    case Kind::Move:
        return {p.X + origin_.X, p.Y + origin_.Y};
    case Kind::Scale:
        return ScalePoint(p, origin_, a_, b_);
    case Kind::Shear:
        return ShearPoint(p, origin_, a_, b_);
    case Kind::Rotate:
        return RotatePoint(p, origin_, a_);
    case Kind::MirrorHorizontal:
        return MirrorPointX(p, origin_);
    case Kind::MirrorVertical:
        return MirrorPointY(p, origin_);
    }
    // Reached only by a kind outside the enumeration, which leaves the point as it is.
    return p;
}

// The four ends are rounded first; each segment's box is grown by one unit and the boxes must
// overlap. Example: (0,0)–(10,0) against (5,−5)–(5,5) gives den = 100, w = 0.5 and the crossing
// (5, 0), which lies in the overlap and returns true.
bool SegmentIntersection(TPointF a1, TPointF a2, TPointF b1, TPointF b2, TPointF& crossing) {
    const TPoint A1 = RoundPoint(a1), A2 = RoundPoint(a2), B1 = RoundPoint(b1), B2 = RoundPoint(b2);
    // Wide arithmetic: rounded coordinates may saturate at the ends of the 32-bit range.
    auto box = [](TPoint p, TPoint q) {
        const TRect r = NormalizeRect({p.X, p.Y, q.X, q.Y});
        return std::array<double, 4>{r.Left - 1.0, r.Top - 1.0, r.Right + 1.0, r.Bottom + 1.0};
    };
    const auto ra = box(A1, A2);
    const auto rb = box(B1, B2);
    const double left = std::max(ra[0], rb[0]), top = std::max(ra[1], rb[1]);
    const double right = std::min(ra[2], rb[2]), bottom = std::min(ra[3], rb[3]);
    // Rectangles that only share an edge do not overlap (their intersection holds no pixel).
    if (left >= right || top >= bottom) {
        return false;
    }
    const double r = A1.X, t = A1.Y, h = A2.X, l = A2.Y;
    const double u = B1.X, v = B1.Y, d = B2.X, e = B2.Y;
    // The cross product of the two directions; zero means parallel or collinear segments, which
    // are never reported as crossing.
    const double den = (e - v) * (h - r) - (d - u) * (l - t);
    if (den == 0) {
        return false;
    }
    // The parameter along segment A: its product with A's direction is rounded and added to A1.
    const double w = ((e - v) * (u - r) + (d - u) * (t - v)) / den;
    const double x = r + RoundHalfEven((h - r) * w);
    const double y = t + RoundHalfEven((l - t) * w);
    crossing = {static_cast<float>(x), static_cast<float>(y)};
    // Inside as a pixel rectangle: right and bottom edges exclusive.
    return x >= left - 1 && x < right + 1 && y >= top - 1 && y < bottom + 1;
}

namespace {

// One designator cut into its three parts. The middle text is kept as character codes of the file
// character set with a to z folded to capitals, so it orders the way the stored bytes do.
struct DesignatorParts {
    QStringView leading; // digits, without leading zeros
    std::u32string middle;
    QStringView trailing; // digits, without leading zeros
};

// At most this many characters after the leading digits count; trailing digits are looked for only
// within that cut, and anything beyond it is ignored.
constexpr qsizetype kMiddleLimit = 90;

bool IsDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

QStringView StripZeros(QStringView digits) {
    qsizetype i = 0;
    while (i < digits.size() && digits[i] == QLatin1Char('0')) {
        ++i;
    }
    return digits.mid(i);
}

// Drops spaces and control characters at both ends (a no-break space is kept: it is a character
// of the designator, not padding).
QStringView TrimControls(QStringView s) {
    while (!s.isEmpty() && s.front().unicode() <= 0x20) {
        s = s.sliced(1);
    }
    while (!s.isEmpty() && s.back().unicode() <= 0x20) {
        s.chop(1);
    }
    return s;
}

// Folds only ASCII a to z; other characters take their byte in the file set when Cp1252Byte finds
// one.
char32_t OrderCode(QChar c) {
    const char16_t u = c.unicode();
    if (u >= u'a' && u <= u'z') {
        return u - (u'a' - u'A');
    }
    const int b = Cp1252Byte(c);
    // Characters the file set cannot hold sort after all others, among themselves by code point.
    return b >= 0 ? char32_t(b) : char32_t(0x100 + u);
}

// Only the text before an '=' counts, and it is trimmed only in that case. Example: "12AB034"
// gives leading "12", middle "AB", trailing "34"; "R010" gives middle "R" and trailing "10".
DesignatorParts SplitDesignator(const QString& text) {
    QStringView s(text);
    if (const qsizetype eq = s.indexOf(QLatin1Char('=')); eq >= 0) {
        s = TrimControls(s.left(eq));
    }
    qsizetype lead = 0;
    while (lead < s.size() && IsDigit(s[lead])) {
        ++lead;
    }
    const QStringView rest = s.mid(lead, kMiddleLimit);
    qsizetype trail = rest.size();
    while (trail > 0 && IsDigit(rest[trail - 1])) {
        --trail;
    }
    DesignatorParts parts;
    parts.leading = StripZeros(s.left(lead));
    parts.trailing = StripZeros(rest.mid(trail));
    parts.middle.reserve(static_cast<std::size_t>(trail));
    for (const QChar c : rest.left(trail)) {
        parts.middle.push_back(OrderCode(c));
    }
    return parts;
}

// Compares two runs of digits without leading zeros by value, however long they are.
int CompareDigitRuns(QStringView a, QStringView b) {
    // With leading zeros stripped, the longer run is the larger number; equal lengths compare by
    // characters. An empty run and a run of zeros compare equal, so "R" and "R0" tie.
    if (a.size() != b.size()) {
        return a.size() < b.size() ? -1 : 1;
    }
    const int c = a.compare(b);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

} // namespace

// Returns −1, 0 or 1. The middle text decides first, then the trailing number, then the leading
// one: "R2" comes before "R10", and "3C1" comes before "1C2" even though 3 > 1.
int CompareDesignators(const QString& a, const QString& b) {
    const DesignatorParts pa = SplitDesignator(a);
    const DesignatorParts pb = SplitDesignator(b);
    if (const int middle = pa.middle.compare(pb.middle); middle != 0) {
        return middle < 0 ? -1 : 1;
    }
    if (const int t = CompareDigitRuns(pa.trailing, pb.trailing); t != 0) {
        return t;
    }
    return CompareDigitRuns(pa.leading, pb.leading);
}

} // namespace korvo
