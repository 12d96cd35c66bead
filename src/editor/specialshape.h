// The parameters of the special-shape tool: which shape it builds (regular polygon, star, table or
// sine curve) and the values of each. The special-shape dialog edits them for the run; the drawing
// tool reads them when it builds a shape. The shapes themselves are built and fitted into the band
// the mouse spans by the functions below, which need no window.
#pragma once

#include "objects/element.h"
#include "objects/geometry.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace korvo {

// The pages of the special-shape dialog, in their order.
enum TSpecialShapePage : std::uint8_t {
    sspPolygon = 0,
    sspStar = 1,
    sspTable = 2,
    sspSine = 3,
};
inline constexpr int kSpecialShapePageCount = 4;

// The ranges of the values. The edge counts and the star's depth are bounded so that a value
// from a file or the settings cannot make the tool build an endless shape: 360 edges are already
// more than a circle drawn on paper shows.
inline constexpr int kMinShapeEdges = 3;
inline constexpr int kMaxShapeEdges = 360;
inline constexpr int kMaxShapeAngle = 360;
inline constexpr int kMinStarDepth = 1;
inline constexpr int kMaxStarDepth = 99;      // percent of the outer radius
inline constexpr int kMaxTableCells = 50;     // columns and rows each
inline constexpr int kMinTableTextHeight = 5; // percent of the cell height
inline constexpr int kMaxTableTextHeight = 100;
inline constexpr int kMaxSineWaves = 20;

struct TSpecialShapeParams {
    int Page = sspStar;
    int PolygonEdges = 5;
    int PolygonAngle = 0; // degrees
    bool PolygonAsLine = false;
    int StarEdges = 5;
    int StarDepth = 50; // percent
    int StarAngle = 0;  // degrees
    bool StarAsLine = false;
    int TableColumns = 3;
    int TableRows = 3;
    bool TableFrame = true;
    bool TableText = false;
    int TableTextHeight = 80; // percent of the cell height
    int SineWaves = 1;
    friend bool operator==(const TSpecialShapeParams&, const TSpecialShapeParams&) = default;
};

// Every value brought into its range (a page out of range becomes the star's).
[[nodiscard]] TSpecialShapeParams ClampSpecialShapeParams(TSpecialShapeParams params);

// --- Building the shapes ---------------------------------------------------------------------------
// A band is given as the mouse spans it: Left/Top the first corner (x1, y1), Right/Bottom the second
// (x2, y2), not normalised. The round shapes take r = (x2 − x1) / 2 and the centre (x1 + r, y1 + r),
// so they expect a square band.

// The corners of a regular polygon: point i at (360 / n × i + angle − 90)° on the circle, so that
// with angle 0 the first corner is at the top; n points, or n + 1 for a polyline whose last point
// repeats the first.
[[nodiscard]] std::vector<TPointF> RegularPolygonPoints(int corners, int angle, bool asLine,
                                                        const TRectF& band);
// The points of a star of k spikes: point i at (angle + 180 / k × i + 90)°, on the circle for odd
// i and at (100 − depth) percent of the radius for even i; 2k points, or 2k + 1 for a polyline.
[[nodiscard]] std::vector<TPointF> StarPoints(int spikes, int depth, int angle, bool asLine,
                                              const TRectF& band);
// The 6m + 1 points of a Bézier curve that runs m sine periods from the left edge of the band to
// the right one, between its top and bottom.
[[nodiscard]] std::vector<TPointF> SinePoints(int waves, const TRectF& band);
// The name of a table column (counted from 1): "A" to "Z", then two letters (27 AA, 52 AZ, 53 BA).
// Empty below 1.
[[nodiscard]] QString TableColumnName(int column);
// The height of a table's cell texts for cells of w by h units and a text height of `percent` of
// the cell: round(min(w, h) × percent / 100), at least 5 units.
[[nodiscard]] std::int32_t TableTextHeight(double w, double h, int percent);

// The shape of the parameters' page with the number of points it keeps (all at the origin): a
// polygon or polyline, a table group (frame, grid lines, cell texts) or a Bézier curve. The
// parameters are clamped first.
[[nodiscard]] TElementPtr BuildSpecialShape(const TSpecialShapeParams& params);
// Fits a shape built for the same parameters into a band.
void FitSpecialShape(TElement& shape, const TSpecialShapeParams& params, const TRectF& band);

} // namespace korvo
