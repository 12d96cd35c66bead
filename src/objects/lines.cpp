// The line family's data: points, transforms, connection points and file records.
#include "objects/lines.h"

#include "objects/binarystream.h"
#include "objects/processstate.h"

#include <cmath>

namespace korvo {

namespace {

// Rounds each coordinate to a whole unit through RoundPoint and gives it back as floats, so a
// legacy line's points land on the integer grid.
TPointF RoundedPoint(TPointF p) {
    const TPoint r = RoundPoint(p);
    return {static_cast<float>(r.X), static_cast<float>(r.Y)};
}

} // namespace

// --- Polyline ------------------------------------------------------------------------------------

TElemPolyline::TElemPolyline() {
    TypeCode = tcPolyline;
    // The constructor starts from the current line defaults in State(); the qualified call names
    // this class's version explicitly.
    TElemPolyline::ApplyDefaults();
}

void TElemPolyline::AddPoint(TPointF p) {
    AppendPoint(Points, p);
}

std::vector<TPointF> TElemPolyline::PointValues() const {
    return ValuesOf(Points);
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

void TElemPolyline::GetStoredPoints(TPointRefs& points) {
    AppendPointRefs(Points, points);
}

void TElemPolyline::GetNodes(TPointRefs& nodes) {
    AppendPointRefs(Points, nodes);
}

TPointF TElemPolyline::GetReferencePoint() {
    // The first stored point, or the origin for a polyline with no points.
    return Points.empty() ? TPointF{} : *Points.front();
}

// Moves `point` onto the first stored point within IsNear of it and reports whether one was found.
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
    // In symbol snap mode only the two ends can take a connection; otherwise every point is tried
    // in order and the earliest near one wins.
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
    WritePointList(out, Points);
    out.WriteInt32(SecondColor);
    out.WriteBool(TwoColour);
    out.WriteByte(StartArrow);
    out.WriteByte(EndArrow);
    out.WriteInt32(ArrowSize);
}

void TElemPolyline::LoadLineRecord(StreamReader& in, bool versioned) {
    // Without `versioned` the newest layout is read whatever file is open, which is how the Bézier
    // curve always gets the full record.
    const int version = versioned ? State().FileVersion : kNewestFileVersion;
    // Everything is read before anything changes, so damage leaves the object as it was.
    TPointList points = ReadPointList(in, version < 60);
    TColor secondColour = clRed;
    bool twoColour = false;
    std::uint8_t startArrow = 0, endArrow = 0;
    std::int32_t arrowSize = 1;
    // Files before version 50 hold no second colour, so such lines keep red and a single colour.
    if (version >= 50) {
        secondColour = std::max<TColor>(0, in.ReadInt32()); // a system colour reads as black
        twoColour = in.ReadBool();
    }
    // Before version 60 there are no arrow fields: both ends stay plain with the medium size 1.
    if (version >= 60) {
        startArrow = in.ReadByte();
        endArrow = in.ReadByte();
        arrowSize = in.ReadInt32();
    }
    // Only now, with every field read, is the object changed.
    Points = std::move(points);
    SecondColor = secondColour;
    TwoColour = twoColour;
    StartArrow = startArrow;
    EndArrow = endArrow;
    ArrowSize = arrowSize;
}

void TElemPolyline::LoadFromStream(StreamReader& in) {
    LoadCommonRecord(in);
    LoadLineRecord(in, true);
}

TRectF TElemPolyline::PointBox() const {
    return BoxOf(Points);
}

// --- Bézier curve ----------------------------------------------------------------------------------

TElemBezier::TElemBezier() {
    TypeCode = tcBezier;
}

std::size_t TElemBezier::DrawnPointCount(std::size_t n) {
    // Only the first point and complete groups of three count: 3 points give 0, 4 to 6 give 4, 7
    // give 7, 10 give 10.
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
    // Unlike the polyline, a curve snaps only to its first and last stored point, whatever the
    // snap mode.
    for (const TPointF* candidate : {Points.front().get(), Points.back().get()}) {
        if (IsNear(*candidate, point)) {
            point = *candidate;
            return true;
        }
    }
    return false;
}

void TElemBezier::GetConnectionPoints(TPointRefs& points) {
    // The last point is added only when it is a different entry, so a one-point curve yields a
    // single connection point.
    if (!Points.empty()) {
        points.push_back(Points.front().get());
        if (Points.size() > 1) {
            points.push_back(Points.back().get());
        }
    }
}

// Curves offer no segment picking: no index is ever found and the segment region is empty.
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

void TElemLine::GetStoredPoints(TPointRefs& points) {
    points.push_back(&P1);
    points.push_back(&P2);
}

void TElemLine::GetNodes(TPointRefs& nodes) {
    nodes.push_back(&P1);
    nodes.push_back(&P2);
}

void TElemLine::KeepLength() {
    // When both ends coincide, P2 is pushed one unit right and down, e.g. (5,5),(5,5) becomes
    // (5,5),(6,6), so the line keeps a direction.
    if (P1 == P2) {
        P2 = {P2.X + 1, P2.Y + 1};
    }
}

void TElemLine::Transform(const PointMap& map) {
    MapStoredPoints(map);
    // Only a distorting map can collapse the ends, so only then is the length restored.
    if (map.Distorts()) {
        KeepLength();
    }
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
    // Both points are read before either field changes, so a read that fails leaves the line as it
    // was.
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
    // The constructor took arrows and their size from the line defaults; they are set back
    // explicitly so the converted line carries no arrows.
    polyline->StartArrow = 0;
    polyline->EndArrow = 0;
    polyline->ArrowSize = 1;
    polyline->AssignLinksFrom(*line);
    return polyline;
}

} // namespace korvo
