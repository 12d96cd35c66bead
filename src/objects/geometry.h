// Page geometry: points and rectangles in page units (0.1 mm), the rounding used everywhere,
// catch tests, angles and the four affine edits that every object kind shares.
#pragma once

#include <QString>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <span>

namespace korvo {

class Canvas;

// A point in page units: two 32-bit floats, X to the right, Y downwards, origin at the sheet's
// top-left corner. This is the form objects and files keep their geometry in.
struct TPointF {
    float X = 0;
    float Y = 0;
    friend bool operator==(const TPointF&, const TPointF&) = default;
};

struct TRectF {
    float Left = 0;
    float Top = 0;
    float Right = 0;
    float Bottom = 0;
    friend bool operator==(const TRectF&, const TRectF&) = default;
};

// Integer point and rectangle for logical and device coordinates. Right and Bottom are exclusive
// when a rectangle is used as a pixel area.
struct TPoint {
    std::int32_t X = 0;
    std::int32_t Y = 0;
    friend bool operator==(const TPoint&, const TPoint&) = default;
};

struct TRect {
    std::int32_t Left = 0;
    std::int32_t Top = 0;
    std::int32_t Right = 0;
    std::int32_t Bottom = 0;
    friend bool operator==(const TRect&, const TRect&) = default;
    [[nodiscard]] bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
};

// Colour as $00BBGGRR. Negative values are the platform's system colours; readers turn them into 0.
using TColor = std::int32_t;
inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clRed = 0x0000FF;

inline constexpr double kDegreesPerRadian = 180.0 / std::numbers::pi;

// Round half to even. Non-finite values and values beyond the 32-bit range saturate (NaN gives 0),
// so no caller ever meets undefined behaviour from a wild coordinate.
[[nodiscard]] std::int32_t RoundHalfEven(double v);

// The nearest 32-bit value: integer sums of coordinates, widths and tolerances from a file can leave
// the 32-bit range, and saturate instead of overflowing.
[[nodiscard]] std::int32_t SaturateInt32(std::int64_t v);
// The rectangle grown by d on every side (shrunk for negative d), saturating.
[[nodiscard]] TRect InflateRect(const TRect& r, std::int64_t d);
// The square from (p.X − half, p.Y − half) to (p.X + half, p.Y + half), saturating.
[[nodiscard]] TRect SquareAround(TPoint p, std::int64_t half);

[[nodiscard]] bool IsFinitePoint(TPointF p);

// A vector (or a point) in double precision: the arithmetic of frames, arrow heads and dimensions
// runs in it and goes back to float points at the end.
struct Vec {
    double X = 0;
    double Y = 0;
};

inline Vec operator+(Vec a, Vec b) {
    return {a.X + b.X, a.Y + b.Y};
}
inline Vec operator-(Vec a, Vec b) {
    return {a.X - b.X, a.Y - b.Y};
}
inline Vec operator*(double k, Vec a) {
    return {k * a.X, k * a.Y};
}
[[nodiscard]] inline double Dot(Vec a, Vec b) {
    return a.X * b.X + a.Y * b.Y;
}
[[nodiscard]] inline double Cross(Vec a, Vec b) {
    return a.X * b.Y - a.Y * b.X;
}
[[nodiscard]] inline double Length(Vec a) {
    return std::hypot(a.X, a.Y);
}
[[nodiscard]] inline Vec ToVec(TPointF p) {
    return {p.X, p.Y};
}
// The nearest float point (a value beyond the float range becomes infinite).
[[nodiscard]] inline TPointF ToPointF(Vec v) {
    return {static_cast<float>(v.X), static_cast<float>(v.Y)};
}
// The unit vector of a, or `otherwise` when a has no length.
[[nodiscard]] inline Vec Unit(Vec a, Vec otherwise) {
    const double l = Length(a);
    return l > 0 && std::isfinite(l) ? Vec{a.X / l, a.Y / l} : otherwise;
}
[[nodiscard]] inline bool IsFinite(Vec a) {
    return std::isfinite(a.X) && std::isfinite(a.Y);
}

// The box of the points; all zero for none.
[[nodiscard]] TRectF BoxOfPoints(std::span<const TPointF> points);
// Grows the box so that it holds p.
void IncludePoint(TRectF& box, TPointF p);
// The rectangle grown by d on every side.
[[nodiscard]] TRectF GrowRectF(const TRectF& r, float d);
// The union of two rectangles (normalised inputs).
[[nodiscard]] TRectF UniteRects(const TRectF& a, const TRectF& b);
// The union of two integer rectangles; an empty one counts as nothing.
[[nodiscard]] TRect UniteScreenRects(const TRect& a, const TRect& b);
// The common part of two integer rectangles; empty (maybe inverted) where they do not meet.
[[nodiscard]] TRect IntersectRects(const TRect& a, const TRect& b);

[[nodiscard]] TPoint RoundPoint(TPointF p);
[[nodiscard]] TRect RoundRect(const TRectF& r);
[[nodiscard]] TRectF NormalizeRectF(const TRectF& r);
[[nodiscard]] TRect NormalizeRect(const TRect& r);

// Page point to device pixels through the process-wide view transform (not rounded).
[[nodiscard]] TPointF ToDevice(TPointF p);
// A length in page units to device pixels: round((ZoomX + ZoomY) × n / 2).
[[nodiscard]] int ScaleLength(int n);
// n device pixels as logical units on the canvas's current mapping (X component).
[[nodiscard]] int DeviceToPageLength(const Canvas& canvas, int n);
// Two device pixels in logical units plus 1; plus 18 units (1.8 mm) more when wide.
[[nodiscard]] int HitTolerance(const Canvas& canvas, bool wide);

[[nodiscard]] bool IsNear(TPointF p, TPointF q);
[[nodiscard]] bool SamePoint(TPointF p, TPointF q);
[[nodiscard]] double Distance(TPointF p, TPointF q);
[[nodiscard]] TPointF MidPoint(TPointF p, TPointF q);
// Direction of the vector from p to q in [0, 2π), counter-clockwise as seen on screen, 0 = right.
[[nodiscard]] double Angle(TPointF p, TPointF q);

[[nodiscard]] TPointF ScalePoint(TPointF p, TPointF origin, double fx, double fy);
[[nodiscard]] TPointF ShearPoint(TPointF p, TPointF origin, double sx, double sy);
// Positive degrees turn clockwise on screen.
[[nodiscard]] TPointF RotatePoint(TPointF p, TPointF centre, double degrees);
[[nodiscard]] TPointF MirrorPointX(TPointF p, TPointF origin);
[[nodiscard]] TPointF MirrorPointY(TPointF p, TPointF origin);

// One of the affine edits as a map of page points: objects apply it to every point they store, and
// objects that nest others pass it on.
class PointMap {
public:
    enum class Kind : std::uint8_t { Move, Scale, Shear, Rotate, MirrorHorizontal, MirrorVertical };

    [[nodiscard]] static PointMap Move(TPointF delta);
    [[nodiscard]] static PointMap Scale(TPointF origin, double fx, double fy);
    [[nodiscard]] static PointMap Shear(TPointF origin, double sx, double sy);
    // Positive radians turn clockwise on screen.
    [[nodiscard]] static PointMap Rotate(TPointF centre, double radians);
    [[nodiscard]] static PointMap MirrorHorizontal(TPointF origin);
    [[nodiscard]] static PointMap MirrorVertical(TPointF origin);

    [[nodiscard]] TPointF operator()(TPointF p) const;
    [[nodiscard]] Kind GetKind() const { return kind_; }
    // Whether lengths and angles may change (scale and shear).
    [[nodiscard]] bool Distorts() const { return kind_ == Kind::Scale || kind_ == Kind::Shear; }
    // Whether the sense of turning reverses (the mirrors).
    [[nodiscard]] bool Mirrors() const {
        return kind_ == Kind::MirrorHorizontal || kind_ == Kind::MirrorVertical;
    }

private:
    PointMap(Kind kind, TPointF origin, double a, double b) : kind_(kind), origin_(origin), a_(a), b_(b) {}

    Kind kind_;
    // The delta of a move, else the fixed point.
    TPointF origin_;
    // The factors of a scale or shear; the degrees of a turn.
    double a_ = 0;
    double b_ = 0;
};

// Crossing of two segments on whole units. Once the crossing of the two lines is computed it is
// returned in `crossing`, whether or not it lies on both segments; when the segments' boxes do not
// overlap or the segments are parallel, `crossing` is left as it was.
[[nodiscard]] bool SegmentIntersection(TPointF a1, TPointF a2, TPointF b1, TPointF b2, TPointF& crossing);

// Natural order of designators: R2 before R10, C1 before R1, a–z compared as capitals and every
// other character by its Windows-1252 code, the tail from "=" on ignored. Negative, 0 or positive;
// a strict weak order usable with std::sort.
[[nodiscard]] int CompareDesignators(const QString& a, const QString& b);

} // namespace korvo
