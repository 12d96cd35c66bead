// The open strokes of a drawing: the polyline (what the line tool draws and most wires are), the
// cubic Bézier curve, and the legacy straight line that only old files hold and that becomes a
// polyline as soon as it is read.
#pragma once

#include "objects/element.h"
#include "objects/pointlist.h"

#include <array>
#include <memory>
#include <vector>

namespace korvo {

// Arrow head styles at line ends.
inline constexpr std::uint8_t kLastArrowStyle = 10;

class TElemPolyline : public TElement {
public:
    TElemPolyline();

    TPointList Points;
    bool TwoColour = false;
    TColor SecondColor = clRed;
    std::uint8_t StartArrow = 0;
    std::uint8_t EndArrow = 0;
    std::int32_t ArrowSize = 1; // 0 small, 1 medium, 2 large

    void AddPoint(TPointF p);
    [[nodiscard]] std::vector<TPointF> PointValues() const;

    HitRegion GetHitRegion(Canvas& canvas, bool wide) override;
    void Draw(Canvas& canvas) override;
    TRectF GetBounds(Canvas* canvas) override;
    TRect GetScreenRect(Canvas& canvas) override;
    void GetNodes(TPointRefs& nodes) override;
    void SaveToStream(StreamWriter& out) const override;
    void LoadFromStream(StreamReader& in) override;
    TPointF GetReferencePoint() override;
    void ApplyDefaults() override;
    bool SnapToConnection(TPointF& point) override;
    void GetConnectionPoints(TPointRefs& points) override;
    int SegmentAt(Canvas& canvas, TPoint devicePoint) override;
    HitRegion GetSegmentRegion(Canvas& canvas, bool wide, int index) override;
    void WriteSvg(TSVG& svg) override;

protected:
    void GetStoredPoints(TPointRefs& points) override;
    // The record after the common part: point count, points and the line extras. The Bézier curve
    // always has the full layout; the polyline's depends on the version of the file being read.
    void LoadLineRecord(StreamReader& in, bool versioned);
    // Calls f(frame, style) for each end that carries an arrow and has a direction.
    template <typename F>
    void ForEachArrow(F&& f) const;
    // Arrow heads at both ends, written as SVG elements in the line's colour.
    void WriteSvgArrows(TSVG& svg) const;
    // Pen and brush from the attributes, an unknown line style made solid; the colour the strokes
    // and arrows take.
    TColor PrepareStrokes(Canvas& canvas);
    // Arrow heads at both ends, drawn in device pixels with the line's colour.
    void DrawArrows(Canvas& canvas, TColor colour);
    // The outline quadrilaterals of the arrows, in page units, for hit tests and bounds.
    void AppendArrowOutlines(std::vector<std::array<TPointF, 4>>& out) const;
    TRectF PointBox() const;
};

class TElemBezier : public TElemPolyline {
public:
    TElemBezier();

    // How many of the points the curve draws: the first, then whole groups of three.
    [[nodiscard]] static std::size_t DrawnPointCount(std::size_t pointCount);

    HitRegion GetHitRegion(Canvas& canvas, bool wide) override;
    void Draw(Canvas& canvas) override;
    TRectF GetBounds(Canvas* canvas) override;
    TRect GetScreenRect(Canvas& canvas) override;
    void LoadFromStream(StreamReader& in) override;
    bool SnapToConnection(TPointF& point) override;
    void GetConnectionPoints(TPointRefs& points) override;
    int SegmentAt(Canvas& canvas, TPoint devicePoint) override;
    HitRegion GetSegmentRegion(Canvas& canvas, bool wide, int index) override;
    void WriteSvg(TSVG& svg) override;

private:
    QPainterPath DevicePath() const;
};

// A straight line from P1 to P2, read from old files only.
class TElemLine : public TElement {
public:
    TElemLine();

    TPointF P1;
    TPointF P2;

    HitRegion GetHitRegion(Canvas& canvas, bool wide) override;
    void Draw(Canvas& canvas) override;
    TRectF GetBounds(Canvas* canvas) override;
    TRect GetScreenRect(Canvas& canvas) override;
    void GetNodes(TPointRefs& nodes) override;
    void Transform(const PointMap& map) override;
    void SaveToStream(StreamWriter& out) const override;
    void LoadFromStream(StreamReader& in) override;
    TPointF GetReferencePoint() override { return P1; }
    bool SnapToConnection(TPointF& point) override;
    void GetConnectionPoints(TPointRefs& points) override;

private:
    void GetStoredPoints(TPointRefs& points) override;
    void KeepLength();
};

// The figure of an arrow head in page units: a triangle, diamond or square (Polygon), the open
// arrow (OpenPolyline), a circle, or a bar across the tip.
struct TArrowHead {
    enum class Figure { None, Polygon, OpenPolyline, Circle, Bar };
    Figure Kind = Figure::None;
    bool Hollow = false; // filled with white instead of the line colour
    std::vector<TPointF> Points;
    TPointF Centre; // of the circle
    double Radius = 0;
};

// The arrow head of a style (1 to 10) and size (0 small, 1 medium, 2 large) at the tip of a line
// that arrives from `from`.
[[nodiscard]] TArrowHead ArrowHeadAt(TPointF tip, TPointF from, std::uint8_t style, std::int32_t lineWidth,
                                     std::int32_t arrowSize);

// Hit shape of one straight segment, `tolerance` page units to every side of it (device pixels
// through the canvas's logical mapping).
[[nodiscard]] HitRegion LineSegmentRegion(const Canvas& canvas, TPointF from, TPointF to, int tolerance);

// The polyline that replaces a legacy line: the same two points and attributes, no arrows.
[[nodiscard]] std::unique_ptr<TElemPolyline> ConvertLineToPolyline(std::unique_ptr<TElemLine> line);

} // namespace korvo
