// The line family's data: points, transforms, connection points and file records.
#include "objects/lines.h"

#include "objects/binarystream.h"
#include "objects/processstate.h"

#include <cmath>
#include <numbers>

namespace korvo {

namespace {

constexpr double kDegreesPerRadian = 180.0 / std::numbers::pi;

TPointF RoundedPoint(TPointF p) {
    const TPoint r = RoundPoint(p);
    return {static_cast<float>(r.X), static_cast<float>(r.Y)};
}

template <typename F>
void ForEachPoint(TPointList& points, F&& f) {
    for (auto& p : points) {
        *p = f(*p);
    }
}

} // namespace

// --- Polyline ------------------------------------------------------------------------------------

TElemPolyline::TElemPolyline() {
    TypeCode = tcPolyline;
    TElemPolyline::ApplyDefaults();
}

void TElemPolyline::AddPoint(TPointF p) {
    Points.push_back(std::make_unique<TPointF>(p));
}

std::vector<TPointF> TElemPolyline::PointValues() const {
    std::vector<TPointF> out;
    out.reserve(Points.size());
    for (const auto& p : Points) {
        out.push_back(*p);
    }
    return out;
}

void TElemPolyline::ApplyDefaults() {
    const TLineDefaults& d = State().LineDefaults;
    LineWidth = d.LineWidth;
    LineColor = d.LineColor;
    LineStyle = d.LineStyle;
    TwoColour = d.TwoColour;
    SecondColor = d.SecondColor;
    StartArrow = d.StartArrow;
    EndArrow = d.EndArrow;
    ArrowSize = d.ArrowSize;
}

void TElemPolyline::MoveBy(TPointF d) {
    ForEachPoint(Points, [d](TPointF p) { return TPointF{p.X + d.X, p.Y + d.Y}; });
}

void TElemPolyline::GetNodes(TPointRefs& nodes) {
    for (auto& p : Points) {
        nodes.push_back(p.get());
    }
}

void TElemPolyline::ScaleAt(TPointF o, double fx, double fy) {
    ForEachPoint(Points, [&](TPointF p) { return ScalePoint(p, o, fx, fy); });
}

void TElemPolyline::ShearAt(TPointF o, double sx, double sy) {
    ForEachPoint(Points, [&](TPointF p) { return ShearPoint(p, o, sx, sy); });
}

void TElemPolyline::RotateAt(TPointF c, double radians) {
    const double degrees = radians * kDegreesPerRadian;
    ForEachPoint(Points, [&](TPointF p) { return RotatePoint(p, c, degrees); });
}

void TElemPolyline::MirrorHorizontal(TPointF o) {
    ForEachPoint(Points, [&](TPointF p) { return MirrorPointX(p, o); });
}

void TElemPolyline::MirrorVertical(TPointF o) {
    ForEachPoint(Points, [&](TPointF p) { return MirrorPointY(p, o); });
}

TPointF TElemPolyline::GetReferencePoint() {
    return Points.empty() ? TPointF{} : *Points.front();
}

bool TElemPolyline::SnapToConnection(TPointF& point) {
    auto tryPoint = [&point](const TPointF& candidate) {
        if (IsNear(candidate, point)) {
            point = candidate;
            return true;
        }
        return false;
    };
    if (Points.empty()) {
        return false;
    }
    if (State().SymbolSnapMode) {
        return tryPoint(*Points.front()) || tryPoint(*Points.back());
    }
    for (const auto& p : Points) {
        if (tryPoint(*p)) {
            return true;
        }
    }
    return false;
}

void TElemPolyline::GetConnectionPoints(TPointRefs& points) {
    GetNodes(points);
}

void TElemPolyline::SaveToStream(StreamWriter& out) const {
    SaveCommonRecord(out);
    out.WriteInt32(static_cast<std::int32_t>(Points.size()) - 1);
    for (const auto& p : Points) {
        out.WritePoint(*p);
    }
    out.WriteInt32(SecondColor);
    out.WriteBool(TwoColour);
    out.WriteByte(StartArrow);
    out.WriteByte(EndArrow);
    out.WriteInt32(ArrowSize);
}

void TElemPolyline::LoadLineRecord(StreamReader& in, bool versioned) {
    const int version = versioned ? State().FileVersion : kNewestFileVersion;
    // The stored value is the count minus one; anything below zero is an empty list.
    const std::size_t count = in.CheckCount(std::int64_t{in.ReadInt32()} + 1, sizeof(float) * 2);
    TPointList points;
    points.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const TPointF p = in.ReadPoint();
        points.push_back(std::make_unique<TPointF>(version < 60 ? RoundedPoint(p) : p));
    }
    Points = std::move(points);
    if (version < 50) {
        SecondColor = clRed;
        TwoColour = false;
    } else {
        SecondColor = in.ReadInt32();
        TwoColour = in.ReadBool();
    }
    if (version < 60) {
        StartArrow = 0;
        EndArrow = 0;
        ArrowSize = 1;
    } else {
        StartArrow = in.ReadByte();
        EndArrow = in.ReadByte();
        ArrowSize = in.ReadInt32();
    }
}

void TElemPolyline::LoadFromStream(StreamReader& in) {
    LoadCommonRecord(in);
    LoadLineRecord(in, true);
}

TRectF TElemPolyline::PointBox() const {
    if (Points.empty()) {
        return {};
    }
    TRectF r{Points[0]->X, Points[0]->Y, Points[0]->X, Points[0]->Y};
    for (const auto& p : Points) {
        r.Left = std::min(r.Left, p->X);
        r.Top = std::min(r.Top, p->Y);
        r.Right = std::max(r.Right, p->X);
        r.Bottom = std::max(r.Bottom, p->Y);
    }
    return r;
}

// --- Bézier curve ----------------------------------------------------------------------------------

TElemBezier::TElemBezier() {
    TypeCode = tcBezier;
}

std::size_t TElemBezier::DrawnPointCount(std::size_t n) {
    return n < 4 ? 0 : 4 + 3 * ((n - 4) / 3);
}

void TElemBezier::LoadFromStream(StreamReader& in) {
    LoadCommonRecord(in);
    LoadLineRecord(in, false);
}

bool TElemBezier::SnapToConnection(TPointF& point) {
    if (Points.empty()) {
        return false;
    }
    for (const TPointF* candidate : {Points.front().get(), Points.back().get()}) {
        if (IsNear(*candidate, point)) {
            point = *candidate;
            return true;
        }
    }
    return false;
}

void TElemBezier::GetConnectionPoints(TPointRefs& points) {
    if (!Points.empty()) {
        points.push_back(Points.front().get());
        if (Points.size() > 1) {
            points.push_back(Points.back().get());
        }
    }
}

int TElemBezier::SegmentAt(Canvas&, TPoint) {
    return -1;
}

HitRegion TElemBezier::GetSegmentRegion(Canvas&, bool, int) {
    return {};
}

// --- Legacy line -----------------------------------------------------------------------------------

TElemLine::TElemLine() {
    TypeCode = tcLine;
}

void TElemLine::MoveBy(TPointF d) {
    P1 = {P1.X + d.X, P1.Y + d.Y};
    P2 = {P2.X + d.X, P2.Y + d.Y};
}

void TElemLine::GetNodes(TPointRefs& nodes) {
    nodes.push_back(&P1);
    nodes.push_back(&P2);
}

void TElemLine::KeepLength() {
    if (P1 == P2) {
        P2 = {P2.X + 1, P2.Y + 1};
    }
}

void TElemLine::ScaleAt(TPointF o, double fx, double fy) {
    P1 = ScalePoint(P1, o, fx, fy);
    P2 = ScalePoint(P2, o, fx, fy);
    KeepLength();
}

void TElemLine::ShearAt(TPointF o, double sx, double sy) {
    P1 = ShearPoint(P1, o, sx, sy);
    P2 = ShearPoint(P2, o, sx, sy);
    KeepLength();
}

void TElemLine::RotateAt(TPointF c, double radians) {
    P1 = RotatePoint(P1, c, radians * kDegreesPerRadian);
    P2 = RotatePoint(P2, c, radians * kDegreesPerRadian);
}

void TElemLine::MirrorHorizontal(TPointF o) {
    P1 = MirrorPointX(P1, o);
    P2 = MirrorPointX(P2, o);
}

void TElemLine::MirrorVertical(TPointF o) {
    P1 = MirrorPointY(P1, o);
    P2 = MirrorPointY(P2, o);
}

bool TElemLine::SnapToConnection(TPointF& point) {
    for (const TPointF* candidate : {&P1, &P2}) {
        if (IsNear(*candidate, point)) {
            point = *candidate;
            return true;
        }
    }
    return false;
}

void TElemLine::GetConnectionPoints(TPointRefs& points) {
    GetNodes(points);
}

void TElemLine::SaveToStream(StreamWriter& out) const {
    SaveCommonRecord(out);
    out.WritePoint(P1);
    out.WritePoint(P2);
}

void TElemLine::LoadFromStream(StreamReader& in) {
    LoadCommonRecord(in);
    const TPointF a = in.ReadPoint();
    const TPointF b = in.ReadPoint();
    P1 = RoundedPoint(a);
    P2 = RoundedPoint(b);
}

std::unique_ptr<TElemPolyline> ConvertLineToPolyline(std::unique_ptr<TElemLine> line) {
    auto polyline = std::make_unique<TElemPolyline>();
    polyline->AddPoint(line->P1);
    polyline->AddPoint(line->P2);
    polyline->NoLine = line->NoLine;
    polyline->NoFill = line->NoFill;
    polyline->LineWidth = line->LineWidth;
    polyline->LineColor = line->LineColor;
    polyline->LineStyle = line->LineStyle;
    polyline->FillColor = line->FillColor;
    polyline->FillStyle = line->FillStyle;
    polyline->SetBackground(line->Background);
    polyline->StartArrow = 0;
    polyline->EndArrow = 0;
    polyline->ArrowSize = 1;
    polyline->AssignLinksFrom(*line);
    return polyline;
}

} // namespace korvo
