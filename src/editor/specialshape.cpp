/*
 * Builds the special-shape tool's objects in two steps: BuildSpecialShape makes an element with
 * exactly the number of points (or, for a table, children) that the clamped parameters call for,
 * all at the origin, and FitSpecialShape later moves them into the band the mouse spans. Both
 * clamp the same parameters, and the fitting writes points only into an element whose point count
 * matches, so a shape must be fitted with the parameters it was built with. A table is a group
 * whose children FitTable consumes in the order BuildTable appended them: frame, vertical lines,
 * horizontal lines, then the cell texts column by column.
 */
#include "editor/specialshape.h"

#include "objects/group.h"
#include "objects/lines.h"
#include "objects/shapes.h"
#include "objects/text.h"

#include <QChar>
#include <QLatin1Char>

#include <algorithm>
#include <cmath>
#include <memory>

namespace korvo {

TSpecialShapeParams ClampSpecialShapeParams(TSpecialShapeParams p) {
    // An out-of-range page falls back to the star, the same case the switch statements below reach
    // through default.
    if (p.Page < 0 || p.Page >= kSpecialShapePageCount) {
        p.Page = sspStar;
    }
    p.PolygonEdges = std::clamp(p.PolygonEdges, kMinShapeEdges, kMaxShapeEdges);
    p.PolygonAngle = std::clamp(p.PolygonAngle, 0, kMaxShapeAngle);
    p.StarEdges = std::clamp(p.StarEdges, kMinShapeEdges, kMaxShapeEdges);
    p.StarDepth = std::clamp(p.StarDepth, kMinStarDepth, kMaxStarDepth);
    p.StarAngle = std::clamp(p.StarAngle, 0, kMaxShapeAngle);
    p.TableColumns = std::clamp(p.TableColumns, 1, kMaxTableCells);
    p.TableRows = std::clamp(p.TableRows, 1, kMaxTableCells);
    p.TableTextHeight = std::clamp(p.TableTextHeight, kMinTableTextHeight, kMaxTableTextHeight);
    p.SineWaves = std::clamp(p.SineWaves, 1, kMaxSineWaves);
    return p;
}

namespace {

constexpr double kPi = 3.14159265358979323846;

TPointF Point(double x, double y) {
    return {static_cast<float>(x), static_cast<float>(y)};
}

struct Circle {
    double cx = 0;
    double cy = 0;
    double r = 0;
};

// Only the band's width sets the radius. Example: band (0, 0)–(100, 100) gives r = 50 and centre
// (50, 50).
Circle CircleOf(const TRectF& band) {
    const double r = (double(band.Right) - double(band.Left)) / 2;
    return {double(band.Left) + r, double(band.Top) + r, r};
}

TPointF OnCircle(const Circle& c, double degrees, double radius) {
    const double a = degrees * kPi / 180;
    return Point(c.cx + radius * std::cos(a), c.cy + radius * std::sin(a));
}

// The polygon or polyline of a round shape.
TElementPtr PointShape(bool asLine, std::size_t count) {
    if (asLine) {
        auto line = std::make_unique<TElemPolyline>();
        for (std::size_t i = 0; i < count; ++i) {
            line->AddPoint({0, 0});
        }
        return line;
    }
    auto polygon = std::make_unique<TElemPolygon>();
    for (std::size_t i = 0; i < count; ++i) {
        polygon->AddPoint({0, 0});
    }
    return polygon;
}

// Only polylines and polygons expose a point list here; any other element yields null, and
// SetPoints then leaves it unchanged.
TPointList* PointsOf(TElement& shape) {
    if (auto* line = dynamic_cast<TElemPolyline*>(&shape)) {
        return &line->Points;
    }
    if (auto* polygon = dynamic_cast<TElemPolygon*>(&shape)) {
        return &polygon->Points;
    }
    return nullptr;
}

// Sets the points of a polyline, Bézier curve or polygon when the counts agree.
void SetPoints(TElement& shape, const std::vector<TPointF>& values) {
    TPointList* points = PointsOf(shape);
    // A count mismatch leaves the shape untouched instead of writing a partial set, which is why
    // building and fitting must use the same clamped parameters.
    if (points == nullptr || points->size() != values.size()) {
        return;
    }
    for (std::size_t i = 0; i < values.size(); ++i) {
        *(*points)[i] = values[i];
    }
}

std::unique_ptr<TElemPolyline> TwoPointLine() {
    auto line = std::make_unique<TElemPolyline>();
    line->AddPoint({0, 0});
    line->AddPoint({0, 0});
    return line;
}

TElementPtr BuildTable(const TSpecialShapeParams& p) {
    auto table = std::make_unique<TElemGroup>();
    if (p.TableFrame) {
        auto frame = std::make_unique<TElemPolyline>();
        // Five points, so the frame closes back on its first corner as a polyline.
        for (int i = 0; i < 5; ++i) {
            frame->AddPoint({0, 0});
        }
        table->Children.push_back(std::move(frame));
    }
    // f runs from 1 to columns + rows − 2, giving one line per inner divider: (columns − 1)
    // vertical plus (rows − 1) horizontal. Example: 3 × 3 gives 4 lines.
    for (int f = 1; f < p.TableColumns + p.TableRows - 1; ++f) {
        table->Children.push_back(TwoPointLine());
    }
    if (p.TableText) {
        // Texts are appended column by column, and FitTable walks them in the same order. Each
        // text names its cell; for example, column 2, row 3 reads "B3".
        for (int column = 1; column <= p.TableColumns; ++column) {
            for (int row = 1; row <= p.TableRows; ++row) {
                auto text = std::make_unique<TElemText>();
                text->SetText(TableColumnName(column) + QString::number(row));
                text->SetPosition({0, 0});
                table->Children.push_back(std::move(text));
            }
        }
    }
    return table;
}

void FitTable(TElemGroup& table, const TSpecialShapeParams& p, const TRectF& band) {
    const double x1 = band.Left;
    const double y1 = band.Top;
    const double x2 = band.Right;
    const double y2 = band.Bottom;
    const int columns = p.TableColumns;
    const int rows = p.TableRows;
    std::size_t child = 0;
    // Hands out the children in build order and returns null once they run out, so a group with
    // fewer children is fitted as far as it goes.
    auto next = [&table, &child]() -> TElement* {
        return child < table.Children.size() ? table.Children[child++].get() : nullptr;
    };
    if (p.TableFrame) {
        if (TElement* frame = next()) {
            SetPoints(*frame, {Point(x1, y1), Point(x2, y1), Point(x2, y2), Point(x1, y2), Point(x1, y1)});
        }
    }
    for (int f = 1; f < columns; ++f) {
        // Dividers use the raw corners, so they follow a band dragged in any direction. Example:
        // x1 = 0, x2 = 300 and 3 columns give x = 100 and 200.
        const double x = x1 + (x2 - x1) / columns * f;
        if (TElement* line = next()) {
            SetPoints(*line, {Point(x, y1), Point(x, y2)});
        }
    }
    for (int f = 1; f < rows; ++f) {
        const double y = y1 + (y2 - y1) / rows * f;
        if (TElement* line = next()) {
            SetPoints(*line, {Point(x1, y), Point(x2, y)});
        }
    }
    if (!p.TableText) {
        return;
    }
    // The texts use absolute cell sizes measured from the smaller corner, so they land inside the
    // cells whichever way the band was dragged.
    const double w = std::abs(x2 - x1) / columns;
    const double h = std::abs(y2 - y1) / rows;
    const double left = std::min(x1, x2);
    const double top = std::min(y1, y2);
    const double t = p.TableTextHeight / 100.0;
    const std::int32_t height = TableTextHeight(w, h, p.TableTextHeight);
    for (int column = 0; column < columns; ++column) {
        for (int row = 0; row < rows; ++row) {
            auto* text = dynamic_cast<TElemText*>(next());
            if (text == nullptr) {
                continue;
            }
            text->Font.Height = height;
            // Each text starts a tenth of a cell width in and is lowered by half the share of the
            // cell height not taken by t. Example: h = 40, t = 0.8 places it 4 units below the
            // cell top.
            text->SetPosition(Point(left + column * w + 0.1 * w, top + row * h + h * (1 - t) / 2));
        }
    }
}

} // namespace

std::vector<TPointF> RegularPolygonPoints(int corners, int angle, bool asLine, const TRectF& band) {
    std::vector<TPointF> out;
    if (corners < 1) {
        return out;
    }
    const Circle c = CircleOf(band);
    // The polyline's extra point lands 360° past the first, repeating it to close the outline.
    const int count = asLine ? corners + 1 : corners;
    out.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        // Example: 4 corners, angle 0, band (0, 0)–(100, 100). The angles −90, 0, 90 and 180 give
        // about (50, 0), (100, 50), (50, 100) and (0, 50).
        out.push_back(OnCircle(c, 360.0 / corners * i + angle - 90, c.r));
    }
    return out;
}

std::vector<TPointF> StarPoints(int spikes, int depth, int angle, bool asLine, const TRectF& band) {
    std::vector<TPointF> out;
    if (spikes < 1) {
        return out;
    }
    const Circle c = CircleOf(band);
    // Example: r = 50 and depth 50 give an inner radius of 25.
    const double inner = c.r * (100 - depth) / 100.0;
    const int count = asLine ? 2 * spikes + 1 : 2 * spikes;
    out.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        // Even i are the inner points and odd i the spike tips; i = 0 sits at angle + 90°, and
        // each step of 180 / k alternates between tip and notch.
        out.push_back(OnCircle(c, angle + 180.0 / spikes * i + 90, i % 2 == 1 ? c.r : inner));
    }
    return out;
}

std::vector<TPointF> SinePoints(int waves, const TRectF& band) {
    std::vector<TPointF> out;
    if (waves < 1) {
        return out;
    }
    const double x1 = band.Left;
    const double y1 = band.Top;
    const double y2 = band.Bottom;
    // f is a quarter period. Each wave adds six points after the start: two controls at the top,
    // the middle crossing, two controls at the bottom, and the end crossing. Example: m = 1, band
    // x 0–400, y 0–100 gives f = 100 and the points (0,50), (75,0), (125,0), (200,50), (275,100),
    // (325,100), (400,50).
    const double f = (double(band.Right) - x1) / (4.0 * waves);
    const double middle = (y1 + y2) / 2;
    const int count = 6 * waves + 1;
    out.reserve(static_cast<std::size_t>(count));
    out.push_back(Point(x1, middle));
    for (int i = 1; i < count; ++i) {
        // g is the quarter index at which wave i / 6 begins; when i % 6 is 0, the point closes the
        // previous wave on the middle line at x1 + g·f.
        const int g = 4 * (i / 6);
        switch (i % 6) {
        case 1:
            out.push_back(Point(x1 + (g + 1) * f - f / 4, y1));
            break;
        case 2:
            out.push_back(Point(x1 + (g + 1) * f + f / 4, y1));
            break;
        case 3:
            out.push_back(Point(x1 + (g + 2) * f, middle));
            break;
        case 4:
            out.push_back(Point(x1 + (g + 3) * f - f / 4, y2));
            break;
        case 5:
            out.push_back(Point(x1 + (g + 3) * f + f / 4, y2));
            break;
        default:
            out.push_back(Point(x1 + g * f, middle));
            break;
        }
    }
    return out;
}

QString TableColumnName(int column) {
    if (column < 1) {
        return {};
    }
    // Letters come from character codes counted from the code just before 'A', so 1 gives 'A'.
    auto letter = [](int code) { return QChar(char16_t(code)); };
    if (column <= 26) {
        return QString(letter(64 + column));
    }
    // Where the plain remainder would be 0, the name ends in 'Z' and the leading letter is one
    // lower: 52 gives "AZ".
    if (column % 26 == 0) {
        return QString(letter(63 + column / 26)) + QLatin1Char('Z');
    }
    return QString(letter(64 + column / 26)) + letter(64 + column % 26);
}

std::int32_t TableTextHeight(double w, double h, int percent) {
    // nearbyint rounds in the current rounding mode. Example: w = 100, h = 40 and 80 percent give
    // 32.
    const double height = std::nearbyint(std::min(w, h) * percent / 100.0);
    // The upper bound keeps the cast to a 32-bit integer in range for huge cells.
    return static_cast<std::int32_t>(std::clamp(height, 5.0, 1e6));
}

TElementPtr BuildSpecialShape(const TSpecialShapeParams& params) {
    const TSpecialShapeParams p = ClampSpecialShapeParams(params);
    switch (p.Page) {
    case sspPolygon:
        // Point counts match RegularPolygonPoints: n, or n + 1 for a polyline.
        return PointShape(p.PolygonAsLine,
                          static_cast<std::size_t>(p.PolygonEdges + (p.PolygonAsLine ? 1 : 0)));
    case sspTable:
        return BuildTable(p);
    case sspSine: {
        auto curve = std::make_unique<TElemBezier>();
        // 6m + 1 points, the count SinePoints produces.
        for (int i = 0; i < 6 * p.SineWaves + 1; ++i) {
            curve->AddPoint({0, 0});
        }
        return curve;
    }
    default:
        // The default case also serves sspStar and matches StarPoints' count of 2k, or 2k + 1 for
        // a polyline.
        return PointShape(p.StarAsLine, static_cast<std::size_t>(2 * p.StarEdges + (p.StarAsLine ? 1 : 0)));
    }
}

void FitSpecialShape(TElement& shape, const TSpecialShapeParams& params, const TRectF& band) {
    const TSpecialShapeParams p = ClampSpecialShapeParams(params);
    switch (p.Page) {
    case sspPolygon:
        SetPoints(shape, RegularPolygonPoints(p.PolygonEdges, p.PolygonAngle, p.PolygonAsLine, band));
        break;
    case sspTable:
        // Only a group can take a table's fitting; any other element is left as it is.
        if (auto* table = dynamic_cast<TElemGroup*>(&shape)) {
            FitTable(*table, p, band);
        }
        break;
    case sspSine:
        SetPoints(shape, SinePoints(p.SineWaves, band));
        break;
    default:
        SetPoints(shape, StarPoints(p.StarEdges, p.StarDepth, p.StarAngle, p.StarAsLine, band));
        break;
    }
}

} // namespace korvo
