/*
 * Keeps each point in its own pool block, owned through TPointPtr. A growing vector then moves
 * only the owning pointers, and the raw pointers from AppendPointRefs stay valid until their point
 * is erased. NewPoint and TPointDelete pair placement new with ReleaseObjectMemory of
 * sizeof(TPointF), which meets the pool's rule that a block is released with its allocation size.
 * Writing and reading use the count-minus-one form.
 */
#include "objects/pointlist.h"

#include "objects/binarystream.h"
#include "objects/objectpool.h"

#include <algorithm>
#include <new>
#include <type_traits>

namespace korvo {

void TPointDelete::operator()(TPointF* p) const noexcept {
    // No destructor is run before the memory goes back; the assert keeps that correct if TPointF
    // changes.
    static_assert(std::is_trivially_destructible_v<TPointF>);
    ReleaseObjectMemory(p, sizeof(TPointF));
}

TPointPtr NewPoint(TPointF p) {
    // If AllocateObjectMemory throws, no point is built and nothing leaks.
    return TPointPtr(::new (AllocateObjectMemory(sizeof(TPointF))) TPointF(p));
}

void AppendPoint(TPointList& points, TPointF p) {
    points.push_back(NewPoint(p));
}

std::vector<TPointF> ValuesOf(const TPointList& points) {
    std::vector<TPointF> out;
    out.reserve(points.size());
    for (const auto& p : points) {
        out.push_back(*p);
    }
    return out;
}

void AppendPointRefs(TPointList& points, TPointRefs& refs) {
    for (auto& p : points) {
        refs.push_back(p.get());
    }
}

TRectF BoxOf(const TPointList& points) {
    if (points.empty()) {
        return {};
    }
    // The box is seeded with the first point so that it does not stretch to the origin. The loop
    // includes that point again, which changes nothing.
    TRectF r{points[0]->X, points[0]->Y, points[0]->X, points[0]->Y};
    for (const auto& p : points) {
        IncludePoint(r, *p);
    }
    return r;
}

void WritePointList(StreamWriter& out, const TPointList& points) {
    // An empty list is written as -1.
    out.WriteInt32(static_cast<std::int32_t>(points.size()) - 1);
    for (const auto& p : points) {
        out.WritePoint(*p);
    }
}

TPointList ReadPointList(StreamReader& in, bool wholeUnits) {
    // The stored value is the count minus one.
    const std::size_t count = in.CheckCount(std::int64_t{in.ReadInt32()} + 1, sizeof(float) * 2);
    TPointList points;
    points.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const TPointF p = in.ReadPoint();
        if (wholeUnits) {
            const TPoint r = RoundPoint(p);
            AppendPoint(points, {static_cast<float>(r.X), static_cast<float>(r.Y)});
        } else {
            AppendPoint(points, p);
        }
    }
    return points;
}

} // namespace korvo
