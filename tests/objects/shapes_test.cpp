// Rectangles, ellipses and polygons: records of every version, corner rounding, arcs, transforms,
// segments, hit shapes and what they draw.
#include "objects/binarystream.h"
#include "objects/canvas.h"
#include "objects/processstate.h"
#include "objects/shapes.h"

#include "support/renderings.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cmath>
#include <numbers>

namespace korvo {
namespace {

using std::numbers::pi;

// Turns a string of hex digits into raw bytes, so records and their tails can be written as
// readable hex.
QByteArray Hex(const char* hex) {
    return QByteArray::fromHex(hex);
}

// Encodes the floats with the same StreamWriter that shapes save with. The test bytes then match
// the record's float encoding without spelling it out by hand.
QByteArray Floats(std::initializer_list<float> values) {
    StreamWriter out;
    for (const float v : values) {
        out.WriteFloat(v);
    }
    return out.Data();
}

// A common record: line, no fill, width 2, black on white, not in the background.
const QByteArray kCommon = Hex("0001020000000000000000000000ffffff000000000000");

// Compares both coordinates with one tolerance and tags a failure with what, so a loop over cases
// shows which point failed.
void ExpectNear(TPointF actual, TPointF expected, double tolerance, const char* what) {
    EXPECT_NEAR(actual.X, expected.X, tolerance) << what;
    EXPECT_NEAR(actual.Y, expected.Y, tolerance) << what;
}

// --- Samples -------------------------------------------------------------------------------------

std::unique_ptr<TElemRect> SampleRect() {
    // Gives every shape field its own value, so each one lands in its own place in the golden
    // record. The rectangle from (10, 20) to (110, 70) with CornerSize 10 puts the handle half the
    // rounding down the edge from P1, at (10, 25), as the golden bytes show.
    auto r = std::make_unique<TElemRect>();
    r->NoLine = false;
    r->NoFill = false;
    r->LineWidth = 3;
    r->LineColor = 0x0000FF;
    r->FillColor = 0x00FF00;
    r->FillStyle = 2;
    r->Background = false;
    r->CornerSize = 10;
    r->SetRect({10, 20, 110, 70});
    r->TwoColour = true;
    r->SecondColor = 0x123456;
    r->ShapeLineStyle = 3;
    return r;
}

// Four points on a circle of radius 10 round the origin, in the order right, top, left, bottom (Y
// grows downward), with an arc from angle 0 to 1.5.
std::unique_ptr<TElemEllipse> SampleEllipse() {
    auto e = std::make_unique<TElemEllipse>();
    e->NoLine = false;
    e->NoFill = true;
    e->LineWidth = 2;
    e->LineColor = clBlack;
    e->FillColor = clWhite;
    e->FillStyle = 0;
    // The background is set through SetBackground here, while the other samples set the Background
    // field directly.
    e->SetBackground(true);
    for (const TPointF p : {TPointF{10, 0}, TPointF{0, -10}, TPointF{-10, 0}, TPointF{0, 10}}) {
        e->AddPoint(p);
    }
    e->Center = {0, 0};
    e->StartAngle = 0;
    e->EndAngle = 1.5f;
    e->TwoColour = false;
    e->SecondColor = clRed;
    e->ShapeLineStyle = 5;
    return e;
}

// A polygon with no line, hatch style 7 and three points. Its golden record stores a point count
// of 2.
std::unique_ptr<TElemPolygon> SamplePolygon() {
    auto p = std::make_unique<TElemPolygon>();
    p->NoLine = true;
    p->NoFill = false;
    p->LineWidth = 0;
    p->LineColor = 0x123456;
    p->FillColor = 0x0000FF;
    p->FillStyle = 7;
    p->Background = false;
    // Three points, stored with the count 2. The ellipse's four points are stored as 3, so the
    // count in a record is one less than the number of points.
    for (const TPointF q : {TPointF{10, 20}, TPointF{110, 20}, TPointF{0, 70}}) {
        p->AddPoint(q);
    }
    p->TwoColour = false;
    p->SecondColor = clRed;
    p->ShapeLineStyle = 0;
    return p;
}

// --- Factory and defaults ------------------------------------------------------------------------

TEST(ShapeFactory, CodesOneTwoAndFiveGiveTheClosedShapes) {
    // Code 1 gives the ellipse and code 2 the rectangle.
    const TElementPtr ellipse = CreateElement(1);
    const TElementPtr rect = CreateElement(2);
    // A code with the high bit set still yields a polygon, and its TypeCode is the plain
    // tcPolygon.
    const TElementPtr polygon = CreateElement(5 | 0x80);
    ASSERT_NE(dynamic_cast<TElemEllipse*>(ellipse.get()), nullptr);
    ASSERT_NE(dynamic_cast<TElemRect*>(rect.get()), nullptr);
    ASSERT_NE(dynamic_cast<TElemPolygon*>(polygon.get()), nullptr);
    EXPECT_EQ(ellipse->TypeCode, tcEllipse);
    EXPECT_EQ(rect->TypeCode, tcRect);
    EXPECT_EQ(polygon->TypeCode, tcPolygon);
}

// Every field of TShapeDefaults gets a value unlike any built-in one, so a field the factory
// forgot to copy would show up.
TEST(ShapeDefaults, NewShapesTakeEveryShapeDefault) {
    TShapeDefaults d;
    d.LineColor = 0x010203;
    d.FillColor = 0x040506;
    d.SecondColor = 0x070809;
    d.LineWidth = 7;
    d.FillStyle = 4;
    d.ShapeLineStyle = 3;
    d.TwoColour = true;
    d.NoLine = true;
    d.NoFill = false;
    // The replaced defaults hold only for this test's scope, and all three closed-shape codes are
    // created while they are in force.
    ScopedValue defaults(State().ShapeDefaults, d);
    for (const std::uint8_t code : {tcEllipse, tcRect, tcPolygon}) {
        const TElementPtr e = CreateElement(code);
        const auto& s = dynamic_cast<const TElemClosedShape&>(*e);
        EXPECT_EQ(s.LineColor, 0x010203) << int(code);
        EXPECT_EQ(s.FillColor, 0x040506) << int(code);
        EXPECT_EQ(s.SecondColor, 0x070809) << int(code);
        EXPECT_EQ(s.LineWidth, 7) << int(code);
        EXPECT_EQ(s.FillStyle, 4) << int(code);
        EXPECT_EQ(s.ShapeLineStyle, 3) << int(code);
        EXPECT_TRUE(s.TwoColour) << int(code);
        EXPECT_TRUE(s.NoLine) << int(code);
        EXPECT_FALSE(s.NoFill) << int(code);
    }
}

// --- Records -------------------------------------------------------------------------------------

TEST(ShapeRecord, GoldenBytesAtTheNewestVersion) {
    // Each case pairs a sample with the exact bytes SaveToStream must produce at the current file
    // version.
    struct Case {
        const char* name;
        std::unique_ptr<TElement> element;
        QByteArray bytes;
    };
    // Comments in the hex mark only the parts whose meaning matters to the test: the corners and
    // handle of the rectangle, and the count, centre and angles of the ellipse.
    Case cases[] = {
        {"rect", SampleRect(),
         Hex("00"
             "00"
             "03000000"
             "ff000000"
             "00"
             "000000"
             "00ff0000"
             "02"
             "000000"
             "00"
             "00002041"
             "0000a041" // P1 (10, 20)
             "0000dc42"
             "0000a041" // P2 (110, 20)
             "0000dc42"
             "00008c42" // P3 (110, 70)
             "00002041"
             "00008c42" // P4 (10, 70)
             "00002041"
             "0000c841" // handle (10, 25)
             "01"
             "56341200"
             "03000000")},
        {"ellipse", SampleEllipse(),
         Hex("00"
             "01"
             "02000000"
             "00000000"
             "00"
             "000000"
             "ffffff00"
             "00"
             "000000"
             "01"
             "03000000" // four points
             "00002041"
             "00000000"
             "00000000"
             "000020c1"
             "000020c1"
             "00000000"
             "00000000"
             "00002041"
             "00000000"
             "00000000" // centre
             "00000000" // start angle 0
             "0000c03f" // end angle 1.5
             "00"
             "ff000000"
             "05000000")},
        {"polygon", SamplePolygon(),
         Hex("01"
             "00"
             "00000000"
             "56341200"
             "00"
             "000000"
             "ff000000"
             "07"
             "000000"
             "00"
             "02000000" // three points
             "00002041"
             "0000a041"
             "0000dc42"
             "0000a041"
             "00000000"
             "00008c42"
             "00"
             "ff000000"
             "00000000")},
    };
    // The comparison is done on hex text, so a mismatch prints the differing bytes in readable
    // form.
    for (const Case& c : cases) {
        StreamWriter out;
        c.element->SaveToStream(out);
        EXPECT_EQ(out.Data().toHex(), c.bytes.toHex()) << c.name;
    }
}

// Uses values that an axis-aligned, whole-number sample would not cover: fractional bounds, a
// rotated ellipse with an arc and two colours, a rotated rectangle, and a polygon point at 1e6.
TEST(ShapeRecord, WriteReadWriteIsByteIdentical) {
    auto ellipse = std::make_unique<TElemEllipse>();
    ellipse->InitFromRect({10.25f, 20, 170.5f, 95});
    ellipse->RotateAt({50, 50}, 0.3);
    ellipse->StartAngle = 0.7f;
    ellipse->EndAngle = 4.1f;
    ellipse->TwoColour = true;
    ellipse->ShapeLineStyle = 2;
    auto rect = SampleRect();
    rect->RotateAt({0, 0}, 0.4);
    auto polygon = SamplePolygon();
    polygon->AddPoint({-3.75f, 1e6f});
    // The three closed shapes go through the same write, read and write cycle.
    const TElement* samples[] = {ellipse.get(), rect.get(), polygon.get()};
    for (const TElement* original : samples) {
        StreamWriter first;
        original->SaveToStream(first);
        // A fresh object of the same kind, made from the TypeCode, receives the record.
        const TElementPtr copy = CreateElement(original->TypeCode);
        StreamReader in(first.Data());
        copy->LoadFromStream(in);
        // Loading must use up exactly the record, neither stopping short nor reading past it.
        EXPECT_TRUE(in.AtEnd()) << int(original->TypeCode);
        StreamWriter second;
        copy->SaveToStream(second);
        // Rewriting the loaded copy must give the same bytes, so no field is lost, reset or
        // reformatted by a load.
        EXPECT_EQ(first.Data().toHex(), second.Data().toHex()) << int(original->TypeCode);
    }
}

TEST(ShapeRecord, RectangleOfOlderVersions) {
    {
        // Before 60: a rectangle, any way round, and the rounding size; the values are rounded.
        ScopedValue version(State().FileVersion, 50);
        // The rounding 12 puts the handle 6 below P1, at (10, 26).
        const QByteArray bytes = kCommon + Floats({110.4f, 70.6f, 10.2f, 19.5f, 12});
        // Loading over a fully set sample shows which fields the older record resets.
        auto rect = SampleRect(); // a two-colour rectangle: the older record resets those fields
        StreamReader in(bytes);
        rect->LoadFromStream(in);
        EXPECT_TRUE(in.AtEnd());
        const std::array<TPointF, 4> corners{TPointF{10, 20}, TPointF{110, 20}, TPointF{110, 71},
                                             TPointF{10, 71}};
        EXPECT_EQ(rect->Corners, corners);
        EXPECT_EQ(rect->RadiusHandle, (TPointF{10, 26}));
        EXPECT_FLOAT_EQ(rect->CornerSize, 12);
        EXPECT_FALSE(rect->TwoColour);
        EXPECT_EQ(rect->SecondColor, clRed);
        EXPECT_EQ(rect->ShapeLineStyle, 0);
        EXPECT_FALSE(rect->NoLine);
        EXPECT_TRUE(rect->NoFill);
    }
    {
        // The handle is placed from the rounding as stored, down the edge from P1 towards P4 by
        // half of it, even beyond P4; the rounding recomputed from it is limited to the shorter
        // edge.
        const struct {
            float stored;
            TPointF handle;
            float size;
        } cases[] = {{500, {0, 250}, 40}, {30, {0, 15}, 30}, {-8, {0, -4}, 0}};
        // The 100 by 40 rectangle has a 40-unit shorter edge. Stored 500 puts the handle at (0,
        // 250), far beyond P4, but the rounding becomes 40. Stored 30 stays 30. Stored −8 puts the
        // handle above P1, at (0, −4), and gives 0.
        for (const auto& c : cases) {
            ScopedValue version(State().FileVersion, 40);
            const QByteArray bytes = kCommon + Floats({0, 0, 100, 40, c.stored});
            TElemRect rect;
            StreamReader in(bytes);
            rect.LoadFromStream(in);
            // CornerSize comes from the handle, not from the stored number, which only places the
            // handle.
            EXPECT_FLOAT_EQ(rect.CornerSize, c.size) << c.stored;
            ExpectNear(rect.RadiusHandle, c.handle, 1e-4, "handle");
        }
    }
    {
        // 60: corners and handle as stored, no two-colour fields.
        ScopedValue version(State().FileVersion, 60);
        // Version 60 stores the four corners (0, 0), (80, 0), (80, 50), (0, 50) and the handle (0,
        // 7.5). The rounding is twice the handle's distance from P1: 2 × 7.5 = 15.
        const QByteArray bytes = kCommon + Floats({0, 0, 80, 0, 80, 50, 0, 50, 0, 7.5f});
        // A two-colour sample again, to show that version 60 resets the two-colour fields as well.
        auto rect = SampleRect();
        StreamReader in(bytes);
        rect->LoadFromStream(in);
        EXPECT_TRUE(in.AtEnd());
        EXPECT_EQ(rect->Corners[2], (TPointF{80, 50}));
        EXPECT_FLOAT_EQ(rect->CornerSize, 15); // recomputed from the handle
        EXPECT_FALSE(rect->TwoColour);
        EXPECT_EQ(rect->SecondColor, clRed);
        EXPECT_EQ(rect->ShapeLineStyle, 0);
    }
}

TEST(ShapeRecord, EllipseOfOlderVersions) {
    {
        // Before 60: the rectangle it was drawn in, rounded, then both angles.
        ScopedValue version(State().FileVersion, 50);
        // The bounds 0.4, 10, 100, 60.5 round to 0, 10, 100, 60, so the centre is (50, (10 + 60) /
        // 2) = (50, 35). The angles 0 and π follow.
        const QByteArray bytes = kCommon + Floats({0.4f, 10, 100, 60.5f, 0, float(pi)});
        TElemEllipse ellipse;
        StreamReader in(bytes);
        ellipse.LoadFromStream(in);
        EXPECT_TRUE(in.AtEnd());
        // A rectangle record becomes a 32-point outline. Point 0 is at the right, and point 8, a
        // quarter of the way round, is at the top, because angles run counter-clockwise on screen.
        ASSERT_EQ(ellipse.Points.size(), 32u);
        EXPECT_EQ(ellipse.Center, (TPointF{50, 35}));
        EXPECT_EQ(*ellipse.Points[0], (TPointF{100, 35}));
        ExpectNear(*ellipse.Points[8], {50, 10}, 1e-4, "top point");
        EXPECT_FLOAT_EQ(ellipse.StartAngle, 0);
        EXPECT_FLOAT_EQ(ellipse.EndAngle, float(pi));
        // The arc from 0 to π runs from the right end (100, 35) over the top to the left end (0,
        // 35).
        ExpectNear(ellipse.ArcStart, {100, 35}, 0.1, "arc start");
        ExpectNear(ellipse.ArcEnd, {0, 35}, 0.1, "arc end");
        EXPECT_FALSE(ellipse.TwoColour);
        EXPECT_EQ(ellipse.SecondColor, clRed);
    }
    {
        // A rectangle without height gives no outline at all.
        ScopedValue version(State().FileVersion, 40);
        // Top and bottom are both 10, so the ellipse has no height.
        const QByteArray bytes = kCommon + Floats({0, 10, 100, 10, 0, 0});
        TElemEllipse ellipse;
        StreamReader in(bytes);
        ellipse.LoadFromStream(in);
        EXPECT_TRUE(in.AtEnd());
        EXPECT_TRUE(ellipse.Points.empty());
    }
    {
        // 60: the outline as stored, no two-colour fields.
        ScopedValue version(State().FileVersion, 60);
        // The count 3 means four points, followed by the centre (0, 0) and the angles 0 and π/2.
        // With Y growing downward, the arc starts at the right, (10, 0), and ends at the top, (0,
        // −10).
        const QByteArray bytes =
            kCommon + Hex("03000000") + Floats({10, 0, 0, -10, -10, 0, 0, 10, 0, 0, 0, float(pi / 2)});
        auto ellipse = SampleEllipse();
        // TwoColour is set before loading, so the test shows that the version-60 record clears it.
        ellipse->TwoColour = true;
        StreamReader in(bytes);
        ellipse->LoadFromStream(in);
        EXPECT_TRUE(in.AtEnd());
        EXPECT_EQ(ellipse->Points.size(), 4u);
        ExpectNear(ellipse->ArcStart, {10, 0}, 0.1, "arc start");
        ExpectNear(ellipse->ArcEnd, {0, -10}, 0.1, "arc end");
        EXPECT_FALSE(ellipse->TwoColour);
        EXPECT_EQ(ellipse->ShapeLineStyle, 0);
    }
}

TEST(ShapeRecord, PolygonOfOlderVersions) {
    // The count 2 means three points.
    const QByteArray points = Hex("02000000") + Floats({7.5f, 2.5f, 100.4f, 0, 50, 60.6f});
    struct Case {
        int version;
        TPointF first;
        TPointF last;
    };
    // Before version 60 the coordinates are rounded half to even: 7.5 becomes 8 but 2.5 becomes 2,
    // and 60.6 becomes 61. From version 60 on they are kept as stored.
    const Case cases[] = {{40, {8, 2}, {50, 61}}, {50, {8, 2}, {50, 61}}, {60, {7.5f, 2.5f}, {50, 60.6f}}};
    for (const Case& c : cases) {
        ScopedValue version(State().FileVersion, c.version);
        auto polygon = SamplePolygon();
        // These fields are set before loading so that every older version can be seen to reset
        // them.
        polygon->TwoColour = true;
        polygon->ShapeLineStyle = 4;
        const QByteArray bytes = kCommon + points;
        StreamReader in(bytes);
        polygon->LoadFromStream(in);
        EXPECT_TRUE(in.AtEnd()) << c.version;
        ASSERT_EQ(polygon->Points.size(), 3u) << c.version;
        EXPECT_EQ(*polygon->Points[0], c.first) << c.version;
        EXPECT_EQ(*polygon->Points[2], c.last) << c.version;
        EXPECT_FALSE(polygon->TwoColour) << c.version;
        EXPECT_EQ(polygon->SecondColor, clRed) << c.version;
        EXPECT_EQ(polygon->ShapeLineStyle, 0) << c.version;
    }
}

// Each case is a valid common record followed by a broken shape-specific tail. The tails are a
// count far beyond the bytes, a tail cut short, missing angles, and a handle cut short.
TEST(ShapeRecord, DamageStopsCleanlyAndLeavesTheShapeAsItWas) {
    struct Case {
        const char* name;
        std::uint8_t code;
        QByteArray tail; // after the common record
    };
    const Case cases[] = {
        {"polygon, count beyond the data", tcPolygon, Hex("ffffff7f00000000")},
        {"ellipse, count beyond the data", tcEllipse, Hex("4000000000000000")},
        {"polygon, tail cut short", tcPolygon, Hex("00000000") + Floats({1, 2}) + Hex("0102")},
        {"ellipse, angles missing", tcEllipse, Hex("00000000") + Floats({1, 2, 3, 4})},
        {"rect, handle cut short", tcRect, Floats({0, 0, 1, 0, 1, 1, 0, 1, 5})},
    };
    for (const Case& c : cases) {
        // The new element's record, saved before loading, is the reference that the damaged load
        // must not disturb past the common part.
        const TElementPtr e = CreateElement(c.code);
        StreamWriter before;
        e->SaveToStream(before);
        const QByteArray bytes = kCommon + c.tail;
        StreamReader in(bytes);
        // Damage must surface as EStreamError, not as a crash or a silently partial shape.
        EXPECT_THROW(e->LoadFromStream(in), EStreamError) << c.name;
        StreamWriter after;
        e->SaveToStream(after);
        // Only the common part, read before the damage, may have changed.
        EXPECT_EQ(after.Data().mid(kCommonRecordSize), before.Data().mid(kCommonRecordSize)) << c.name;
    }
    // A negative count is an empty list.
    TElemPolygon polygon;
    // A negative point count followed by the rest of the tail. The load still consumes every byte
    // and leaves the list empty.
    const QByteArray bytes = kCommon + Hex("feffffff00ff00000000000000");
    StreamReader in(bytes);
    polygon.LoadFromStream(in);
    EXPECT_TRUE(in.AtEnd());
    EXPECT_TRUE(polygon.Points.empty());
}

// --- Rectangle corners ---------------------------------------------------------------------------

TEST(RectCorners, CornerSizeIsMeasuredAlongTheSteeperCoordinateOfEdgeP1P4) {
    // The handle lies 5 units along the edge from P1 towards P4 and 2 units beside it, so measuring
    // along X gives 10 − 4 tan a and along Y 10 + 4 cot a.
    struct Case {
        double degrees; // direction from P4 to P1
        bool alongY;
    };
    const Case cases[] = {{44, false}, {45, true}, {136, false}, {224, false}, {315, true}, {316, false}};
    for (const Case& c : cases) {
        // The angle runs counter-clockwise on screen. That is why the unit vector's Y is −sin:
        // screen Y grows downward.
        const double a = c.degrees * pi / 180;
        const double ux = std::cos(a), uy = -std::sin(a); // unit vector from P4 to P1
        // n is perpendicular to u. P2 and P3 lie 80 units along it, and the handle is pushed 2
        // units along it off the edge.
        const double nx = std::sin(a), ny = std::cos(a);
        const TPointF p1{100, 100};
        TElemRect rect;
        rect.Corners[0] = p1;
        // P4 lies 60 units from P1 against u, so the edge from P1 to P4 has direction −u.
        rect.Corners[3] = {float(100 - 60 * ux), float(100 - 60 * uy)};
        rect.Corners[1] = {float(100 + 80 * nx), float(100 + 80 * ny)};
        rect.Corners[2] = {float(rect.Corners[3].X + 80 * nx), float(rect.Corners[3].Y + 80 * ny)};
        // The handle is 5 units from P1 along the edge towards P4 and 2 units beside it.
        rect.RadiusHandle = {float(100 - 5 * ux + 2 * nx), float(100 - 5 * uy + 2 * ny)};
        rect.NodesChanged();
        // At 44° X is steeper, so the result is 10 − 4 × tan 44° ≈ 10 − 3.86 = 6.14. At exactly
        // 45° the Y branch wins and gives 10 + 4 × cot 45° = 14, so a tie goes to Y.
        const double expected = c.alongY ? 10 + 4 / std::tan(a) : 10 - 4 * std::tan(a);
        EXPECT_NEAR(rect.CornerSize, expected, 1e-3) << c.degrees;
        // The handle is put back exactly onto the edge.
        ExpectNear(rect.RadiusHandle, {float(100 - ux * expected / 2), float(100 - uy * expected / 2)}, 1e-3,
                   "handle on the edge");
    }
}

TEST(RectCorners, HandleOnP1IsSharpAndFarHandlesAreLimitedToTheShorterEdge) {
    TElemRect rect;
    rect.SetRect({0, 0, 100, 40});
    // A handle on P1 itself gives no rounding.
    rect.RadiusHandle = rect.Corners[0];
    rect.NodesChanged();
    EXPECT_FLOAT_EQ(rect.CornerSize, 0);
    // (0, 35) lies beyond the middle of the 40-unit edge. The rounding is capped at 40, and the
    // handle is moved to half of that, (0, 20).
    rect.RadiusHandle = {0, 35}; // beyond the middle of the shorter edge
    rect.NodesChanged();
    EXPECT_FLOAT_EQ(rect.CornerSize, 40);
    ExpectNear(rect.RadiusHandle, {0, 20}, 1e-4, "handle");
    // A handle above P1, outside the edge, gives a rounding of 0.
    rect.RadiusHandle = {0, -30}; // outside, above P1
    rect.NodesChanged();
    EXPECT_FLOAT_EQ(rect.CornerSize, 0);
}

TEST(RectCorners, RoundingTurnsAndMirrorsWithTheRectangle) {
    TElemRect rect;
    rect.CornerSize = 16;
    rect.SetRect({20, 20, 120, 80});
    // Rotating and mirroring keep the rounding at 16, while scaling by 0.5 halves it to 8.
    rect.RotateAt({70, 50}, 1.1);
    EXPECT_NEAR(rect.CornerSize, 16, 1e-3);
    rect.MirrorHorizontal({0, 0});
    EXPECT_NEAR(rect.CornerSize, 16, 1e-3);
    rect.ScaleAt({0, 0}, 0.5, 0.5);
    EXPECT_NEAR(rect.CornerSize, 8, 1e-3);
    TPointRefs nodes;
    // The rounding handle is the only node. It sits half the rounding, 4 units, from P1.
    rect.GetNodes(nodes);
    ASSERT_EQ(nodes.size(), 1u);
    EXPECT_EQ(nodes[0], &rect.RadiusHandle);
    EXPECT_NEAR(Distance(rect.RadiusHandle, rect.Corners[0]), 4, 1e-3);
}

// --- Ellipse arcs --------------------------------------------------------------------------------

TEST(EllipseArc, InitFromRectMakesAFullEllipseStartingAtTheRight) {
    TElemEllipse ellipse;
    // The box 20, 40, 180, 160 gives the centre (100, 100) and half-axes 80 and 60. The arc starts
    // at the right, (180, 100). Equal start and end angles mean a full ellipse.
    ellipse.InitFromRect({20, 40, 180, 160});
    ASSERT_EQ(ellipse.Points.size(), 32u);
    EXPECT_EQ(ellipse.Center, (TPointF{100, 100}));
    EXPECT_EQ(ellipse.ArcStart, (TPointF{180, 100}));
    EXPECT_EQ(ellipse.ArcEnd, ellipse.ArcStart);
    EXPECT_EQ(ellipse.StartAngle, 0);
    EXPECT_EQ(ellipse.EndAngle, 0);
    EXPECT_TRUE(ellipse.IsFullEllipse());
    EXPECT_FALSE(ellipse.IsCircle());
    // Points of the outline found along rays from the centre.
    ExpectNear(ellipse.OutlinePointAt(pi / 2), {100, 40}, 0.15, "top");
    ExpectNear(ellipse.OutlinePointAt(pi), {20, 100}, 0.15, "left");
    // On a ray at 45° the distance is ab / √(a² sin² + b² cos²) = 4800 / √5000 ≈ 67.9. That is
    // about 48 each way, which gives (148, 52).
    ExpectNear(ellipse.OutlinePointAt(pi / 4), {148, 52}, 0.5, "up right");
    // The reference point is the top-left of the box.
    ExpectNear(ellipse.GetReferencePoint(), {20, 40}, 0.15, "reference point");

    TElemEllipse circle;
    circle.InitFromRect({0, 0, 50, 50});
    EXPECT_TRUE(circle.IsCircle());
    // A rectangle without width changes nothing.
    circle.InitFromRect({10, 10, 10, 90});
    EXPECT_EQ(circle.Center, (TPointF{25, 25}));
    EXPECT_EQ(circle.Points.size(), 32u);
}

TEST(EllipseArc, DrawnPointsRunFromStartOverTheSpanToTheEnd) {
    TElemEllipse ellipse;
    // A circle of radius 80 round (100, 100), with the arc over its upper half.
    ellipse.InitFromRect({20, 20, 180, 180});
    ellipse.StartAngle = 0;
    ellipse.EndAngle = float(pi);
    TPointRefs nodes;
    ellipse.GetNodes(nodes);
    // An arc adds its two ends as nodes.
    ASSERT_EQ(nodes.size(), 2u);
    ExpectNear(ellipse.ArcStart, {180, 100}, 0.15, "start");
    ExpectNear(ellipse.ArcEnd, {20, 100}, 0.15, "end");
    EXPECT_FALSE(ellipse.IsFullEllipse());
    const TRectF bounds = ellipse.GetBounds(nullptr);
    // Only the drawn half counts: the bounds stop at the chord, at Y 100.
    EXPECT_NEAR(bounds.Top, 20, 0.01);
    EXPECT_NEAR(bounds.Bottom, 100, 0.15);

    // Between the outline's points: the ends on the chords, the 15 points between in order.
    ellipse.StartAngle = 0.1f;
    ellipse.EndAngle = float(pi - 0.1);
    ellipse.GetNodes(nodes);
    const std::vector<TPointF> arc = ellipse.DrawnPoints();
    ASSERT_EQ(arc.size(), 2u + 15u);
    ExpectNear(arc.front(), {float(100 + 80 * std::cos(0.1)), float(100 - 80 * std::sin(0.1))}, 0.5, "first");
    ExpectNear(arc.back(), {float(100 - 80 * std::cos(0.1)), float(100 - 80 * std::sin(0.1))}, 0.5, "last");
    for (std::size_t i = 1; i < arc.size(); ++i) {
        EXPECT_LT(arc[i].Y, 100) << i;
        EXPECT_LT(arc[i].X, arc[i - 1].X) << i; // counter-clockwise over the top
    }
}

TEST(EllipseArc, MirroringKeepsTheArcOverTheMirroredSpan) {
    const auto s = float(80 * std::sin(0.1));
    const auto c = float(80 * std::cos(0.1));
    struct Case {
        const char* name;
        bool horizontal;
        TPointF start;
        TPointF end;
        double startAngle;
        double endAngle;
    };
    // The quarter from the right to the top (less 0.1 radians at both ends), mirrored about the
    // centre: the mirrored end becomes the start.
    const Case cases[] = {
        {"left-right", true, {100 - s, 100 - c}, {100 - c, 100 - s}, pi / 2 + 0.1, pi - 0.1},
        {"top-bottom", false, {100 + s, 100 + c}, {100 + c, 100 + s}, 3 * pi / 2 + 0.1, 2 * pi - 0.1},
    };
    // The quarter from 0.1 to π/2 − 0.1 rad holds the outline points at π/16 up to 7π/16 ≈ 1.37.
    // That makes seven points, and mirroring must keep exactly these seven in the mirrored
    // quarter.
    for (const Case& k : cases) {
        TElemEllipse ellipse;
        ellipse.InitFromRect({20, 20, 180, 180});
        ellipse.StartAngle = 0.1f;
        ellipse.EndAngle = float(pi / 2 - 0.1);
        TPointRefs nodes;
        ellipse.GetNodes(nodes);
        if (k.horizontal) {
            // Mirrored left to right about the centre, the arc covers π/2 + 0.1 to π − 0.1. The
            // old end becomes the new start, so the arc still runs counter-clockwise.
            ellipse.MirrorHorizontal({100, 100});
        } else {
            ellipse.MirrorVertical({100, 100});
        }
        EXPECT_NEAR(ellipse.StartAngle, k.startAngle, 0.01) << k.name;
        EXPECT_NEAR(ellipse.EndAngle, k.endAngle, 0.01) << k.name;
        nodes.clear();
        // The arc ends are read again after mirroring, and they must match the mirrored angles.
        ellipse.GetNodes(nodes);
        ExpectNear(ellipse.ArcStart, k.start, 0.5, k.name);
        ExpectNear(ellipse.ArcEnd, k.end, 0.5, k.name);
        // The seven outline points between, all in the mirrored quarter.
        const std::vector<TPointF> arc = ellipse.DrawnPoints();
        EXPECT_EQ(arc.size(), 2u + 7u) << k.name;
        for (const TPointF p : arc) {
            const bool inQuarter = k.horizontal ? (p.X < 100 && p.Y < 100) : (p.X > 100 && p.Y > 100);
            EXPECT_TRUE(inQuarter) << k.name << " " << p.X << ", " << p.Y;
        }
    }
}

TEST(EllipseArc, TransformsOtherThanMovingRecomputeTheAngles) {
    TElemEllipse ellipse;
    ellipse.InitFromRect({20, 20, 180, 180});
    ellipse.StartAngle = 0;
    ellipse.EndAngle = float(pi);
    TPointRefs nodes;
    ellipse.GetNodes(nodes);
    // Clockwise a quarter turn: the right end goes to the bottom, the left end to the top.
    ellipse.RotateAt({100, 100}, pi / 2);
    EXPECT_NEAR(ellipse.StartAngle, 3 * pi / 2, 0.01);
    EXPECT_NEAR(ellipse.EndAngle, pi / 2, 0.01);
    // Moving keeps the angles as they are, even when the arc points are off the outline.
    ellipse.ArcStart = ellipse.Center;
    ellipse.MoveBy({5, 5});
    EXPECT_NEAR(ellipse.StartAngle, 3 * pi / 2, 0.01);
    EXPECT_EQ(ellipse.Center, (TPointF{105, 105}));
}

TEST(EllipseArc, SnapsToArcEndsAndCentre) {
    // Snapping is checked at zoom 1.
    ScopedValue zoom(State().View.ZoomX, 1.0);
    TElemEllipse ellipse;
    ellipse.InitFromRect({0, 0, 200, 100});
    TPointRefs points;
    ellipse.GetConnectionPoints(points);
    // Three connection points: the two arc ends and, last, the centre.
    ASSERT_EQ(points.size(), 3u);
    EXPECT_EQ(points[2], &ellipse.Center);
    TPointF nearCentre{103, 47};
    // (103, 47) is near the centre (100, 50) and is moved onto it.
    EXPECT_TRUE(ellipse.SnapToConnection(nearCentre));
    EXPECT_EQ(nearCentre, (TPointF{100, 50}));
    TPointF nearStart{196, 53};
    // (196, 53) is near the arc start (200, 50). For a full ellipse the start and end coincide.
    EXPECT_TRUE(ellipse.SnapToConnection(nearStart));
    EXPECT_EQ(nearStart, ellipse.ArcStart);
    // A point near neither the ends nor the centre is left alone and reports no snap.
    TPointF elsewhere{50, 50};
    EXPECT_FALSE(ellipse.SnapToConnection(elsewhere));
}

// --- Sturdiness ----------------------------------------------------------------------------------

TEST(ShapeSturdiness, TransformsThatWouldOverflowAreNotApplied) {
    // Each shape gets a coordinate near the float limit. Scaling or shearing by 1e10, or moving by
    // 3e38, would push it past the largest float.
    auto polygon = SamplePolygon();
    polygon->AddPoint({3e38f, -3e38f});
    auto ellipse = std::make_unique<TElemEllipse>();
    ellipse->InitFromRect({0, 0, 3e38f, 1e38f});
    auto rect = SampleRect();
    rect->Corners[2] = {3e38f, 3e38f};
    TElement* shapes[] = {polygon.get(), ellipse.get(), rect.get()};
    for (TElement* e : shapes) {
        StreamWriter before;
        e->SaveToStream(before);
        e->ScaleAt({0, 0}, 1e10, 1e10);
        e->ShearAt({0, 0}, 1e10, 0);
        e->MoveBy({3e38f, 3e38f});
        StreamWriter after;
        e->SaveToStream(after);
        // None of the three transforms may change the shape: the record must stay byte for byte
        // the same.
        EXPECT_EQ(after.Data(), before.Data()) << int(e->TypeCode);
        // What it writes reads back.
        const TElementPtr copy = CreateElement(e->TypeCode);
        StreamReader in(after.Data());
        // The unchanged record must also load without an error.
        EXPECT_NO_THROW(copy->LoadFromStream(in)) << int(e->TypeCode);
    }
}

// Each test gets a white 200 by 200 image at zoom 1, device origin 0 and screen mode. The members
// restore the global view state when the test ends.
class ShapeCanvasTest : public ::testing::Test {
protected:
    void SetUp() override { NewImage(200, 200); }
    void NewImage(int w, int h, QRgb ground = qRgb(255, 255, 255)) {
        // The old canvas is dropped before the image it was made on is replaced.
        canvas.reset();
        image = QImage(w, h, QImage::Format_RGB32);
        image.fill(ground);
        canvas = std::make_unique<Canvas>(image);
        // Scale 1 and origin 0, so logical units are pixels.
        canvas->SetLogicalMapping(1, 1, {0, 0});
    }
    void Draw(TElement& e) {
        e.Draw(*canvas);
        // The mapping is put back after each draw, so the checks that follow always use scale 1.
        canvas->SetLogicalMapping(1, 1, {0, 0});
    }
    ScopedValue<double> zoomX{State().View.ZoomX, 1.0};
    ScopedValue<double> zoomY{State().View.ZoomY, 1.0};
    ScopedValue<TPoint> origin{State().View.DeviceOrigin, TPoint{}};
    ScopedValue<bool> output{State().View.OutputMode, false};
    QImage image;
    std::unique_ptr<Canvas> canvas;
};

TEST_F(ShapeCanvasTest, ShapesWithTooFewPointsAnswerEveryOperationSafely) {
    std::vector<std::unique_ptr<TElemClosedShape>> shapes;
    // Zero, one and two points: too few for a closed outline. Each shape must still answer every
    // query without crashing, hit nothing far away and give finite bounds.
    for (int n = 0; n <= 2; ++n) {
        auto polygon = std::make_unique<TElemPolygon>();
        auto ellipse = std::make_unique<TElemEllipse>();
        for (int i = 0; i < n; ++i) {
            polygon->AddPoint({10.0f + 50 * i, 20});
            ellipse->AddPoint({10.0f + 50 * i, 20});
        }
        // A nonzero end angle makes the ellipse an arc, which takes the arc code paths.
        ellipse->EndAngle = 1;
        shapes.push_back(std::move(polygon));
        shapes.push_back(std::move(ellipse));
    }
    for (const auto& shape : shapes) {
        shape->NoFill = false;
        shape->Selected = true;
        Draw(*shape);
        EXPECT_FALSE(shape->HitTest(*canvas, 150, 150));
        (void)shape->GetHitRegion(*canvas, true);
        const TRectF b = shape->GetBounds(canvas.get());
        EXPECT_TRUE(std::isfinite(b.Left) && std::isfinite(b.Bottom));
        (void)shape->GetScreenRect(*canvas);
        TPointRefs nodes;
        shape->GetNodes(nodes);
        shape->NodesChanged();
        (void)shape->GetReferencePoint();
        // No point makes a segment that can be grabbed.
        EXPECT_EQ(shape->SegmentAt(*canvas, {30, 20}), -1);
        // Indexes below, inside and beyond the range are all asked for.
        for (const int index : {-1, 0, 1, 2, 3}) {
            (void)shape->GetSegmentRegion(*canvas, false, index);
        }
        shape->RotateAt({0, 0}, 1);
        shape->MirrorHorizontal({5, 5});
        if (auto* ellipse = dynamic_cast<TElemEllipse*>(shape.get())) {
            (void)ellipse->DrawnPoints();
            (void)ellipse->OutlinePointAt(2);
        }
    }
}

// --- Hit shapes ----------------------------------------------------------------------------------

TEST_F(ShapeCanvasTest, HitsReachTheToleranceAndTheInteriorOnlyWhenFilled) {
    // At scale 1 the tolerance is 3 units; with line width 2 a hit reaches 4 units from the outline
    // (the pixels 3 units off are in, those 5 units off are out).
    TElemRect rect;
    rect.LineWidth = 2;
    rect.SetRect({20, 20, 180, 120});
    TElemEllipse ellipse;
    ellipse.LineWidth = 2;
    // The smooth outline runs a little inside its points: through (179, 100) and (100, 179).
    ellipse.InitFromRect({20, 20, 180, 180});
    TElemPolygon polygon;
    polygon.LineWidth = 2;
    for (const TPointF p : {TPointF{20, 20}, TPointF{180, 20}, TPointF{100, 120}}) {
        polygon.AddPoint(p);
    }
    struct Case {
        const char* name;
        TElemClosedShape* shape;
        TPoint edge;    // a point of the outline
        TPoint outward; // unit step away from the interior
        TPoint inside;  // deep in the interior
    };
    const Case cases[] = {
        {"rect top", &rect, {100, 20}, {0, -1}, {100, 70}},
        {"rect right", &rect, {180, 70}, {1, 0}, {100, 70}},
        {"ellipse right", &ellipse, {179, 100}, {1, 0}, {100, 100}},
        {"ellipse bottom", &ellipse, {100, 179}, {0, 1}, {100, 100}},
        {"polygon top", &polygon, {100, 20}, {0, -1}, {100, 50}},
    };
    for (const Case& c : cases) {
        for (const bool filled : {false, true}) {
            c.shape->NoFill = !filled;
            // at(k) is k units outward from the outline point. A negative k goes inward.
            auto at = [&c](int k) { return TPoint{c.edge.X + k * c.outward.X, c.edge.Y + k * c.outward.Y}; };
            // The outline itself and 3 units on either side are always hits.
            for (const int k : {-3, 0, 3}) {
                EXPECT_TRUE(c.shape->HitTest(*canvas, at(k).X, at(k).Y)) << c.name << " " << k;
            }
            // 5 units outward is never a hit.
            EXPECT_FALSE(c.shape->HitTest(*canvas, at(5).X, at(5).Y)) << c.name;
            // 5 units inward, and deep inside, are hits only when the shape is filled.
            EXPECT_EQ(c.shape->HitTest(*canvas, at(-5).X, at(-5).Y), filled) << c.name;
            EXPECT_EQ(c.shape->HitTest(*canvas, c.inside.X, c.inside.Y), filled) << c.name;
        }
    }
}

TEST_F(ShapeCanvasTest, PolygonSegmentsIncludeTheClosingOne) {
    TElemPolygon polygon;
    polygon.LineWidth = 2;
    for (const TPointF p : {TPointF{20, 20}, TPointF{180, 20}, TPointF{100, 100}}) {
        polygon.AddPoint(p);
    }
    // Segment 0 runs from the first point to the second, and segment 1 from the second to the
    // third.
    EXPECT_EQ(polygon.SegmentAt(*canvas, {100, 20}), 0);
    EXPECT_EQ(polygon.SegmentAt(*canvas, {140, 60}), 1);
    // (100, 50) is inside but on no edge, and with no fill it finds no segment.
    EXPECT_EQ(polygon.SegmentAt(*canvas, {60, 60}), 2); // back from the last point to the first
    EXPECT_EQ(polygon.SegmentAt(*canvas, {100, 50}), -1);
    EXPECT_TRUE(polygon.GetSegmentRegion(*canvas, false, 2).Contains({60, 63}));
    // A triangle has segments 0 to 2 only, so index 3 gives an empty region.
    EXPECT_TRUE(polygon.GetSegmentRegion(*canvas, false, 3).IsEmpty());
    // The closing edge is part of the hit shape even without a fill.
    EXPECT_TRUE(polygon.HitTest(*canvas, 60, 60));
    // Two points: no segments to grab.
    TElemPolygon line;
    line.AddPoint({20, 20});
    line.AddPoint({180, 20});
    // Two points give no segment to grab, though the line between them is still hit.
    EXPECT_EQ(line.SegmentAt(*canvas, {100, 20}), -1);
    EXPECT_TRUE(line.HitTest(*canvas, 100, 20));
}

TEST_F(ShapeCanvasTest, AnchorsSitAtTheFirstPointOrTheArcStart) {
    TElemRect rect;
    rect.SetRect({30, 40, 100, 90});
    // The rectangle's anchor box spans 2 units round its first corner (30, 40).
    EXPECT_EQ(rect.GetAnchorRegion(*canvas).Bounds(), (TRect{28, 38, 32, 42}));
    TElemEllipse ellipse;
    ellipse.InitFromRect({20, 20, 100, 100});
    // The ellipse's anchor box spans 1 unit round its arc start: the right end of the 20, 40 to
    // 100, 100 box at centre Y 60.
    EXPECT_EQ(ellipse.GetAnchorRegion(*canvas).Bounds(), (TRect{99, 59, 101, 61}));
}

TEST_F(ShapeCanvasTest, BoundsAndScreenRectangle) {
    TElemRect rect;
    rect.LineWidth = 6;
    rect.SetRect({20.4f, 20, 180, 80});
    // A half turn about (100, 50) takes the X range 20.4..180 to 20..179.6.
    rect.RotateAt({100, 50}, pi); // the corners now run the other way round
    const TRectF bounds = rect.GetBounds(nullptr);
    EXPECT_NEAR(bounds.Left, 20, 0.01);
    EXPECT_NEAR(bounds.Right, 179.6, 0.01);
    {
        // With line widths counted, half of 6 is added on each side: 20 − 3 = 17 and 80 + 3 = 83.
        ScopedValue withWidth(State().BoundsWithLineWidth, true);
        const TRectF wider = rect.GetBounds(nullptr);
        EXPECT_NEAR(wider.Left, 17, 0.01);
        EXPECT_NEAR(wider.Bottom, 83, 0.01);
    }
    // Grown by the wide tolerance (3 + 18) and the line width.
    EXPECT_EQ(rect.GetScreenRect(*canvas), (TRect{20 - 27, 20 - 27, 180 + 27, 80 + 27}));
    // Scale 2 with the device origin shifted 10 pixels to the right.
    canvas->SetLogicalMapping(2, 2, {10, 0});
    // At scale 2 the tolerance is 1 + 1 + 18 = 20 units.
    EXPECT_EQ(rect.GetScreenRect(*canvas),
              (TRect{10 + 2 * (20 - 26), 2 * (20 - 26), 10 + 2 * (180 + 26), 2 * (80 + 26)}));
}

// --- Drawing -------------------------------------------------------------------------------------

int CountColour(const QImage& image, QRgb colour, QRect area) {
    // QRect's right and bottom are inclusive, so the loops cover width × height pixels.
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            n += image.pixel(x, y) == colour;
        }
    }
    return n;
}

TEST_F(ShapeCanvasTest, AFilledArcIsClosedByItsChordAnOpenOneIsNot) {
    for (const bool filled : {true, false}) {
        // Each pass gets a fresh image, so the filled pass leaves nothing behind for the open one.
        NewImage(200, 200);
        TElemEllipse arc;
        arc.LineWidth = 2;
        arc.LineColor = clBlack;
        arc.FillColor = 0x00FF00;
        arc.NoFill = !filled;
        arc.InitFromRect({20, 20, 180, 180});
        arc.StartAngle = 0;
        // From 0 to π is the upper half, so the chord lies along Y 100.
        arc.EndAngle = float(pi); // the upper half
        TPointRefs nodes;
        arc.GetNodes(nodes);
        Draw(arc);
        // The smooth outline runs a little inside its points: over the top at y = 21.
        EXPECT_EQ(image.pixel(100, 21), qRgb(0, 0, 0)) << filled;
        // The chord is drawn only when the arc is filled.
        EXPECT_EQ(image.pixel(100, 100), filled ? qRgb(0, 0, 0) : qRgb(255, 255, 255)) << filled; // chord
        EXPECT_EQ(image.pixel(100, 60), filled ? qRgb(0, 255, 0) : qRgb(255, 255, 255)) << filled;
        // The rows below the chord, from Y 104, must be untouched in both passes.
        EXPECT_EQ(CountColour(image, qRgb(255, 255, 255), QRect(20, 104, 160, 80)), 160 * 80) << filled;
    }
}

TEST_F(ShapeCanvasTest, EllipseOutlineLiesWithinTwoPixelsOfTheTrueEllipse) {
    // The ellipse has half-axes 90 and 60, and is drawn with a thin line after a rotation of 0.5
    // rad.
    const double cx = 100, cy = 100, a = 90, b = 60;
    TElemEllipse ellipse;
    ellipse.LineWidth = 0;
    ellipse.InitFromRect({float(cx - a), float(cy - b), float(cx + a), float(cy + b)});
    ellipse.RotateAt({100, 100}, 0.5);
    Draw(ellipse);
    std::vector<QPointF> curve;
    // 2,000 samples of the true rotated ellipse. Each one is turned the same way as the shape.
    for (int i = 0; i < 2000; ++i) {
        const double t = 2 * pi * i / 2000;
        // The same rotation: clockwise on screen by 0.5 radians.
        const double x = a * std::cos(t), y = -b * std::sin(t);
        curve.emplace_back(cx + x * std::cos(0.5) - y * std::sin(0.5),
                           cy + x * std::sin(0.5) + y * std::cos(0.5));
    }
    auto distance = [&curve](double x, double y) {
        double best = 1e9;
        for (const QPointF& q : curve) {
            best = std::min(best, std::hypot(q.x() - x, q.y() - y));
        }
        return best;
    };
    int inked = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != qRgb(255, 255, 255)) {
                ++inked;
                // Every inked pixel lies within 2 pixels of some sample.
                ASSERT_LE(distance(x, y), 2.0) << x << ", " << y;
            }
        }
    }
    // And the outline is closed: every point of the true ellipse has ink near it.
    for (std::size_t i = 0; i < curve.size(); i += 25) {
        bool found = false;
        for (int dy = -2; dy <= 2 && !found; ++dy) {
            for (int dx = -2; dx <= 2 && !found; ++dx) {
                found = image.pixel(int(std::lround(curve[i].x())) + dx,
                                    int(std::lround(curve[i].y())) + dy) != qRgb(255, 255, 255);
            }
        }
        EXPECT_TRUE(found) << curve[i].x() << ", " << curve[i].y();
    }
    // Without this floor, an almost empty picture would pass the closeness check.
    EXPECT_GT(inked, 400);
}

TEST_F(ShapeCanvasTest, HatchesInOutputModeShowTheGroundBetweenTheirLines) {
    // The ground is blue, so the hatch lines can be told apart from the gaps between them.
    NewImage(200, 200, qRgb(0, 0, 255));
    ScopedValue printing(State().View.OutputMode, true);
    TElemRect rect;
    rect.NoLine = true;
    rect.NoFill = false;
    rect.FillStyle = 2; // horizontal
    // The TColor 0x0000FF comes out as qRgb(255, 0, 0), so the hatch is red.
    rect.FillColor = 0x0000FF;
    rect.SetRect({20, 20, 180, 180});
    Draw(rect);
    const QRect column(100, 30, 1, 140);
    const int red = CountColour(image, qRgb(255, 0, 0), column);
    const int ground = CountColour(image, qRgb(0, 0, 255), column);
    EXPECT_EQ(red + ground, 140);
    // About one pixel in eight of the 140-pixel column is red, so about 17.
    EXPECT_NEAR(red, 140 / 8, 2);
    // A row of the hatch is red all along.
    int row = 30;
    // Finds the first red row of the column, which is one hatch line.
    while (image.pixel(100, row) != qRgb(255, 0, 0)) {
        ++row;
    }
    // That hatch line is red across the whole inside of the rectangle.
    EXPECT_EQ(CountColour(image, qRgb(255, 0, 0), QRect(21, row, 158, 1)), 158);
    // Nothing outside the rectangle.
    EXPECT_EQ(CountColour(image, qRgb(0, 0, 255), QRect(0, 0, 200, 19)), 200 * 19);
}

TEST_F(ShapeCanvasTest, TwoColourOutlines) {
    struct Case {
        const char* name;
        std::int32_t style;
        bool noFill;
        bool greenInGaps;  // the second colour shows on the outline
        bool blueInterior; // the fill is drawn
    };
    // LineColor 0x0000FF draws red, SecondColor 0x00FF00 green, and FillColor 0xFF0000 blue.
    const Case cases[] = {
        {"dashed", 2, true, true, false},
        {"dashed and filled", 2, false, true, true},
        // Solid outline: the second colour has nothing to show, but the fill stays.
        {"solid and filled", 0, false, false, true},
        // A style the outline does not know draws solid.
        {"unknown style", 9, true, false, false},
    };
    for (const Case& c : cases) {
        NewImage(200, 200);
        TElemRect rect;
        rect.LineWidth = 3;
        rect.LineColor = 0x0000FF;
        rect.SecondColor = 0x00FF00;
        rect.FillColor = 0xFF0000;
        rect.TwoColour = true;
        rect.ShapeLineStyle = c.style;
        rect.NoFill = c.noFill;
        rect.SetRect({20, 20, 180, 180});
        Draw(rect);
        // A stretch of the top edge at Y 20 between the corners. Every pixel of it is line or gap
        // colour.
        const QRect top(30, 20, 140, 1);
        const int red = CountColour(image, qRgb(255, 0, 0), top);
        const int green = CountColour(image, qRgb(0, 255, 0), top);
        EXPECT_EQ(red + green, 140) << c.name;
        EXPECT_EQ(green > 20, c.greenInGaps) << c.name;
        EXPECT_GT(red, 40) << c.name;
        EXPECT_EQ(image.pixel(100, 100) == qRgb(0, 0, 255), c.blueInterior) << c.name;
    }
}

TEST_F(ShapeCanvasTest, SharpCornersAreMitredRoundedOnesCut) {
    TElemRect sharp;
    sharp.LineWidth = 10;
    // A rounding of 2.5 against a width of 10 is drawn as a sharp, mitred corner.
    sharp.CornerSize = 2.5f;
    sharp.SetRect({20, 20, 90, 90});
    Draw(sharp);
    // Drawing does not change the stored rounding.
    EXPECT_FLOAT_EQ(sharp.CornerSize, 2.5f);
    EXPECT_EQ(image.pixel(16, 16), qRgb(0, 0, 0)); // the mitre fills the outer corner
    TElemRect rounded;
    rounded.LineWidth = 2;
    rounded.CornerSize = 40;
    rounded.SetRect({110, 20, 190, 90});
    Draw(rounded);
    // With a rounding of 40, the pixel just inside the corner stays white while the straight edges
    // are inked.
    EXPECT_EQ(image.pixel(112, 22), qRgb(255, 255, 255)); // the corner is cut away
    EXPECT_EQ(image.pixel(150, 20), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(110, 55), qRgb(0, 0, 0));
}

TEST_F(ShapeCanvasTest, SelectedShapesDrawInTheSelectionColours) {
    struct Case {
        TColor fill;
        TColor drawn;
    };
    // A black fill is drawn in the selection colour, a white fill stays white, and any other fill
    // is drawn in the selection fill colour.
    const Case cases[] = {
        {clBlack, State().SelectionColor}, {clWhite, clWhite}, {0x00FF00, State().SelectionFillColor}};
    for (const Case& c : cases) {
        NewImage(200, 200, qRgb(0, 0, 255));
        TElemPolygon polygon;
        polygon.NoFill = false;
        polygon.FillColor = c.fill;
        polygon.Selected = true;
        for (const TPointF p : {TPointF{20, 20}, TPointF{180, 20}, TPointF{100, 180}}) {
            polygon.AddPoint(p);
        }
        Draw(polygon);
        EXPECT_EQ(image.pixel(100, 60), ToQColor(c.drawn).rgb()) << c.fill;
        // The outline of a selected shape is drawn in the selection colour.
        EXPECT_EQ(image.pixel(100, 20), ToQColor(State().SelectionColor).rgb()) << c.fill;
    }
}

TEST_F(ShapeCanvasTest, WhileDraggingTheCentreIsMarkedAndTwoDrawingsCancel) {
    TElemEllipse ellipse;
    ellipse.InitFromRect({20, 40, 180, 160});
    TElemRect rect;
    rect.NoLine = true; // still outlined while dragged
    rect.SetRect({30, 30, 120, 170});
    // In NotXor mode a second drawing of the same shape undoes the first, so dragging can erase
    // without a redraw.
    canvas->SetPenMode(PenMode::NotXor);
    Draw(ellipse);
    Draw(rect);
    const int half = 4;                                     // max(3, round(4 × zoom))
    EXPECT_EQ(image.pixel(100 + half, 100), qRgb(0, 0, 0)); // the ellipse's centre mark, inverted
    EXPECT_EQ(image.pixel(100, 100 - half), qRgb(0, 0, 0));
    // The rectangle's diagonals cross at (75, 100), and its mark reaches 4 pixels below that
    // point.
    EXPECT_EQ(image.pixel(75, 100 + half), qRgb(0, 0, 0)); // the rectangle's, where its diagonals cross
    EXPECT_NE(image.pixel(60, 30), qRgb(255, 255, 255));   // the outline of the rectangle without line
    Draw(rect);
    Draw(ellipse);
    // Drawing both shapes again in reverse order restores every white pixel.
    EXPECT_EQ(CountColour(image, qRgb(255, 255, 255), image.rect()), 200 * 200);
}

TEST_F(ShapeCanvasTest, AFewShapesForTheEye) {
    NewImage(400, 300);
    TElemRect rect;
    rect.LineWidth = 4;
    rect.NoFill = false;
    rect.FillColor = 0x80FFFF;
    rect.CornerSize = 30;
    rect.SetRect({20, 20, 180, 130});
    // The rectangle is rotated 0.2 rad about its centre.
    rect.RotateAt({100, 75}, 0.2);
    Draw(rect);
    TElemEllipse arc;
    arc.LineWidth = 3;
    arc.NoFill = false;
    arc.FillColor = 0x00C000;
    arc.InitFromRect({210, 20, 380, 140});
    arc.StartAngle = 0.5f;
    // An arc from 0.5 to 3.5 rad, filled and closed by its chord.
    arc.EndAngle = 3.5f;
    TPointRefs nodes;
    arc.GetNodes(nodes);
    Draw(arc);
    TElemEllipse dashed;
    dashed.LineWidth = 3;
    dashed.ShapeLineStyle = 3;
    dashed.TwoColour = true;
    dashed.SecondColor = 0x00C0FF;
    dashed.InitFromRect({210, 160, 380, 280});
    dashed.ShearAt({300, 220}, 0.4, 0);
    Draw(dashed);
    TElemPolygon star;
    star.LineWidth = 2;
    star.NoFill = false;
    star.FillStyle = 7;
    star.FillColor = 0xFF0000;
    // Ten points alternating between radius 80 and 35, every π/5, starting at the top, make a
    // five-pointed star.
    for (int i = 0; i < 10; ++i) {
        const double r = i % 2 == 0 ? 80 : 35;
        const double t = pi / 2 + i * pi / 5;
        star.AddPoint({float(100 + r * std::cos(t)), float(220 - r * std::sin(t))});
    }
    Draw(star);
    // Something of each shape is on the picture.
    EXPECT_GT(CountColour(image, ToQColor(0x80FFFF).rgb(), image.rect()), 1000);
    EXPECT_GT(CountColour(image, ToQColor(0x00C000).rgb(), image.rect()), 1000);
    EXPECT_GT(CountColour(image, ToQColor(0x00C0FF).rgb(), image.rect()), 50);
    EXPECT_GT(CountColour(image, ToQColor(0xFF0000).rgb(), image.rect()), 200);
    // Painting is ended before the image is handed to KeepRendering.
    canvas->End();
    test::KeepRendering(image, QStringLiteral("shapes.png"));
}

} // namespace
} // namespace korvo
