// Point lists that objects own point by point, so that references handed out for node editing stay
// valid while a list grows; their transforms and their stored form (count minus one, then X and Y
// of every point as 32-bit floats).
#pragma once

#include "objects/element.h"
#include "objects/geometry.h"

#include <memory>
#include <vector>

namespace korvo {

class StreamReader;
class StreamWriter;

// Frees a point made by NewPoint.
struct TPointDelete {
    void operator()(TPointF* p) const noexcept;
};
using TPointPtr = std::unique_ptr<TPointF, TPointDelete>;
using TPointList = std::vector<TPointPtr>;

// A point of its own in the object pool.
[[nodiscard]] TPointPtr NewPoint(TPointF p);

void AppendPoint(TPointList& points, TPointF p);
[[nodiscard]] std::vector<TPointF> ValuesOf(const TPointList& points);
// Appends references to every point.
void AppendPointRefs(TPointList& points, TPointRefs& refs);
// The box of the points; all zero for an empty list.
[[nodiscard]] TRectF BoxOf(const TPointList& points);

void WritePointList(StreamWriter& out, const TPointList& points);
// Reads a stored list; a count below zero is an empty list, a count the stream cannot hold is
// damage. Older files hold whole units: with wholeUnits every point is rounded.
[[nodiscard]] TPointList ReadPointList(StreamReader& in, bool wholeUnits);

} // namespace korvo
