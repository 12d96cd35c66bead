// The closed shapes of a drawing: the rectangle with optionally rounded corners, the ellipse (which
// also serves for circles and elliptic arcs) and the polygon. All three are kept as points, so they
// stay exact under rotation, shear and mirroring, and all three can be outlined, filled, hatched and
// drawn with a dashed or two-colour outline.
#pragma once

#include "objects/element.h"
#include "objects/lines.h"
#include "objects/pointlist.h"

#include <QPainterPath>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace korvo {

// What the three closed shapes share: the outline's dash style and two-colour setting, their
// defaults, the tail of their file records and the order of the drawing steps.
class TElemClosedShape : public TElement {
public:
    bool TwoColour = false;
    TColor SecondColor = clRed;
    // Dash pattern 0 to 6 of the outline (the common LineStyle is not used by the closed shapes);
    // any other value draws solid.
    std::int32_t ShapeLineStyle = 0;

    // Common attributes, outline style and two-colour setting from the shape defaults.
    void ApplyDefaults() override;
    TRect GetScreenRect(Canvas& canvas) override;
    // A 4 × 4 pixel square round the reference point.
    HitRegion GetAnchorRegion(Canvas& canvas) override;

protected:
    TElemClosedShape();

    // The outline of the shape as the drawing steps need it.
    struct Outline {
        QPainterPath path;  // device pixels
        bool closed = true; // false for an open arc, which is closed by its chord where it is filled
        bool roundPen = true;
    };

    // Draws the shape through the common steps: the centre cross while dragging, pen and brush with
    // the selection colours, the hatch brush for output, the two-colour pass, the outline and fill.
    // `centre` (page units) is where the centre mark goes, none for kinds without one.
    void DrawShape(Canvas& canvas, const std::optional<TPointF>& centre);
    // The device path of the outline, built after the canvas was switched to device pixels.
    virtual Outline DeviceOutline() = 0;

    // The anchor region, joined with the outline (a device path made from logical points) widened
    // by the hit tolerance on both sides plus the line width, and with the interior unless NoFill.
    HitRegion OutlineHitRegion(Canvas& canvas, bool wide, const QPainterPath& outline,
                               const QPainterPath& interior);
    // The box of the points, grown by half the line width while BoundsWithLineWidth is on.
    TRectF BoundsOf(std::span<const TPointF> points) const;

    // The record after the shape's own fields: two-colour flag, second colour, outline style. Files
    // before version 70 do not have it.
    void SaveShapeTail(StreamWriter& out) const;
    struct ShapeTail {
        bool twoColour = false;
        TColor secondColor = clRed;
        std::int32_t lineStyle = 0;
    };
    [[nodiscard]] static ShapeTail ReadShapeTail(StreamReader& in);
    void ApplyShapeTail(const ShapeTail& tail);

    // Writes the shape the way DrawShape draws it: the two-colour pass (the outline solid in the
    // second colour) when the outline is dashed, then fill and outline. `write` appends one element
    // with the fill, stroke and dash style given.
    using SvgShapeWriter =
        std::function<void(std::optional<TColor> fill, std::optional<TColor> stroke, int style)>;
    void WriteShapeSvg(const SvgShapeWriter& write) const;

    // A square of ±half device pixels round a point in page units.
    [[nodiscard]] static HitRegion AnchorSquare(const Canvas& canvas, TPointF p, int half);
};

class TElemRect : public TElemClosedShape {
public:
    TElemRect();

    // P1 to P4 in drawing order; a rectangle drawn on the page (SetRect) has P1 top-left, P2
    // top-right, P3 bottom-right and P4 bottom-left.
    std::array<TPointF, 4> Corners{};
    // The node that sets the corner rounding; it lies on the edge from P1 towards P4.
    TPointF RadiusHandle;
    // The corners are cut at CornerSize / 2 along each edge; below 3 they are sharp. Derived from
    // RadiusHandle.
    float CornerSize = 0;

    // Corners from a rectangle in page units: (Left, Top), (Right, Top), (Right, Bottom),
    // (Left, Bottom), and the handle placed from CornerSize.
    void SetRect(const TRectF& r);
    // CornerSize from the handle, limited to 0 and the shorter of the edges at P1.
    [[nodiscard]] float CornerSizeFromHandle() const;
    // Puts the handle on the edge from P1 towards P4 at CornerSize / 2.
    void PlaceHandle();

    HitRegion GetHitRegion(Canvas& canvas, bool wide) override;
    void Draw(Canvas& canvas) override;
    TRectF GetBounds(Canvas* canvas) override;
    void GetNodes(TPointRefs& nodes) override;
    void NodesChanged() override;
    void Transform(const PointMap& map) override;
    void SaveToStream(StreamWriter& out) const override;
    void LoadFromStream(StreamReader& in) override;
    void WriteSvg(TSVG& svg) override;
    TPointF GetReferencePoint() override { return Corners[0]; }

private:
    Outline DeviceOutline() override;
    // The outline through the points (page units) mapped by `map`: the corner polygon, or with
    // rounded corners straight edges joined by Bézier pieces.
    template <typename Map>
    QPainterPath OutlinePath(Map&& map) const;
    // A_1, B_1, ..., A_4, B_4: where the rounding of each corner starts and ends.
    [[nodiscard]] std::array<TPointF, 8> CornerCuts() const;
    // The corners and the radius handle.
    void GetStoredPoints(TPointRefs& points) override;
};

class TElemEllipse : public TElemClosedShape {
public:
    TElemEllipse();

    // The outline, counter-clockwise on screen as InitFromRect makes it, transformed with the shape
    // since.
    TPointList Points;
    TPointF Center;
    // Points on the outline where the arc begins and ends; the same direction means a full ellipse.
    TPointF ArcStart;
    TPointF ArcEnd;
    // Directions of ArcStart and ArcEnd from the centre in radians, measured like Angle.
    float StartAngle = 0;
    float EndAngle = 2;

    void AddPoint(TPointF p);
    [[nodiscard]] std::vector<TPointF> PointValues() const;

    // A circle of 32 points stretched into the rectangle, a full ellipse starting at the right.
    // Nothing happens when the rectangle has no width or no height.
    void InitFromRect(const TRectF& r);
    // Where a ray from the centre in the direction `radians` leaves the outline; the centre when it
    // meets no segment. `segment` receives the index of the segment it crosses (-1 for none).
    [[nodiscard]] TPointF OutlinePointAt(double radians, int* segment = nullptr) const;
    // Whether the arc spans (almost) the whole turn.
    [[nodiscard]] bool IsFullEllipse() const;
    // Whether it is a full ellipse whose box is as wide as it is high.
    [[nodiscard]] bool IsCircle() const;
    // Whether it is a full ellipse whose outline points all lie at one distance from the centre of
    // their box (a turned ellipse can have a square box and still be no circle).
    [[nodiscard]] bool IsRoundCircle() const;
    // The points the shape draws through: the outline of a full ellipse, or the arc's start point,
    // the outline points within its span and its end point.
    [[nodiscard]] std::vector<TPointF> DrawnPoints() const;

    HitRegion GetHitRegion(Canvas& canvas, bool wide) override;
    void Draw(Canvas& canvas) override;
    TRectF GetBounds(Canvas* canvas) override;
    void GetNodes(TPointRefs& nodes) override;
    void NodesChanged() override;
    void Transform(const PointMap& map) override;
    HitRegion GetAnchorRegion(Canvas& canvas) override;
    void SaveToStream(StreamWriter& out) const override;
    void LoadFromStream(StreamReader& in) override;
    void WriteSvg(TSVG& svg) override;
    TPointF GetReferencePoint() override;
    bool SnapToConnection(TPointF& point) override;
    void GetConnectionPoints(TPointRefs& points) override;

private:
    Outline DeviceOutline() override;
    // ArcStart and ArcEnd put on the outline in the directions of the two angles.
    void PlaceArcPoints();
    // The outline, the centre and the arc's ends.
    void GetStoredPoints(TPointRefs& points) override;
};

class TElemPolygon : public TElemClosedShape {
public:
    TElemPolygon();

    // Three or more points for a polygon; two draw as a closed line.
    TPointList Points;

    void AddPoint(TPointF p);
    [[nodiscard]] std::vector<TPointF> PointValues() const;

    HitRegion GetHitRegion(Canvas& canvas, bool wide) override;
    void Draw(Canvas& canvas) override;
    TRectF GetBounds(Canvas* canvas) override;
    void GetNodes(TPointRefs& nodes) override;
    void SaveToStream(StreamWriter& out) const override;
    void LoadFromStream(StreamReader& in) override;
    void WriteSvg(TSVG& svg) override;
    TPointF GetReferencePoint() override;
    // Segments run from point i to point i + 1; the last one closes the polygon back to point 0.
    int SegmentAt(Canvas& canvas, TPoint devicePoint) override;
    HitRegion GetSegmentRegion(Canvas& canvas, bool wide, int index) override;

private:
    void GetStoredPoints(TPointRefs& points) override;
    Outline DeviceOutline() override;
};

// The smooth outline through a control polygon (a quadratic B-spline), flattened at t = 0, 0.2,
// ..., 1 per piece. Closed: one piece per control point, cyclic. Open: from the first control point
// through the pieces between to the last one.
[[nodiscard]] std::vector<TPoint> SmoothOutline(std::span<const TPoint> control, bool closed);

} // namespace korvo
