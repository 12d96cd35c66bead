// The parameters of the special-shape tool: which shape it builds (regular polygon, star, table or
// sine curve) and the values of each. The special-shape dialog edits them for the run; the drawing
// tool reads them when it builds a shape.
#pragma once

#include <cstdint>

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

} // namespace korvo
