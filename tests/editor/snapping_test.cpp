// Snapping: grid, guide magnets, preferred angles and rotation steps; connection snap of a point and
// of a moving selection; the rubber band that drags touching line ends along; aligning to the grid;
// the connection marks.
#include "editor/page.h"
#include "editor/snapping.h"
#include "objects/processstate.h"
#include "support/canvas_fixture.h"
#include "support/object_builders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numbers>
#include <optional>
#include <random>

namespace korvo {
namespace {

using test::Dot;
using test::Line;
using test::Part;
using test::Polyline;

// Converts degrees to radians, the unit SnapRotationAngle takes and returns in these tests.
constexpr double kDegree = std::numbers::pi / 180;

// A page at zoom 1 with its own snap switches; the catch distance of connection points is then
// 10 units.
class SnapPage : public ::testing::Test {
protected:
    // Points the page at this fixture's own snap and display switches, so each test flips only its
    // own settings; at zoom 1 a page unit is one pixel.
    SnapPage() {
        page.Snap = &snap;
        page.Display = &display;
        page.SetZoom(1);
    }
    template <typename T>
    T& Add(std::unique_ptr<T> e, bool selected = false) {
        // The reference is taken before the move, because after std::move the unique_ptr no longer
        // holds the object; it comes back typed as T, so tests reach the concrete members.
        T& ref = *e;
        page.AddObject(std::move(e));
        if (selected) {
            page.SelectObject(ref, true);
        }
        return ref;
    }
    // A vertical guide's Position is an X coordinate and a horizontal one's is a Y, as the magnet
    // tests below show with frame edges.
    void AddGuide(bool vertical, float position) {
        auto guide = std::make_unique<TGuideLine>();
        guide->Position = position;
        (vertical ? page.VerticalGuides : page.HorizontalGuides).push_back(std::move(guide));
    }

    // snap and display are declared before page, so they are built before it and outlive it,
    // keeping valid the pointers the constructor stores in page.
    SnapSettings snap;
    DisplaySettings display;
    TEditor page;
};

// --- Grid -----------------------------------------------------------------------------------------------

TEST_F(SnapPage, SnapPointFollowsTheGridThroughTheZeroPointAndRoundsTiesToEven) {
    // One row per check: grid snap switch, grid step, zero point, Ctrl, input point and the
    // expected snapped point.
    struct Case {
        bool gridSnap;
        std::int32_t grid;
        TPointF zero;
        bool ctrl;
        TPointF in;
        TPointF out;
    };
    // Tracing the first row: 27 − 3 = 24 is 2.4 steps, rounded to 2, so X = 20 + 3 = 23; Y 14 is
    // 1.4 steps, giving 10. In the last row X 13 is 1.3 steps (1, so 10 − 13 = −3) and Y −27 is
    // −2.7 steps (−3, so −30 + 27 = −3).
    const Case cases[] = {
        {true, 10, {3, 0}, false, {27, 14}, {23, 10}},            // the grid passes through the zero point
        {false, 10, {0.5f, 0}, false, {12.2f, 7.7f}, {12.5f, 8}}, // whole units plus the zero's fraction
        {true, 10, {0, 0}, false, {15, 25}, {20, 20}},            // 1.5 and 2.5 grid steps: ties to even
        {true, 10, {0, 0}, false, {-15, -25}, {-20, -20}},
        {false, 10, {0, 0}, false, {2.5f, 3.5f}, {2, 4}},
        {true, 10, {0, 0}, true, {12.4f, 17.6f}, {12, 18}}, // Ctrl: whole units
        {true, 0, {0, 0}, false, {12.4f, 17.6f}, {12, 18}}, // no grid: whole units, no division by 0
        {true, -5, {0, 0}, false, {12.4f, 17.6f}, {12, 18}},
        {true, 10, {-13, 27}, false, {0, 0}, {-3, -3}},
    };
    // Every row sets all three page values, so no row inherits the grid or zero point of the row
    // before.
    for (const Case& c : cases) {
        snap.GridSnap = c.gridSnap;
        page.Grid = c.grid;
        page.ZeroPoint = c.zero;
        const TPointF out = SnapPoint(page, c.in, c.ctrl);
        EXPECT_FLOAT_EQ(out.X, c.out.X) << c.in.X << " grid " << c.grid;
        EXPECT_FLOAT_EQ(out.Y, c.out.Y) << c.in.Y << " grid " << c.grid;
    }
}

TEST_F(SnapPage, SnapDeltaUsesWholeGridStepsAndLeavesOffsetsAloneWithoutAGrid) {
    page.Grid = 10;
    // 15 and −25 are 1.5 and −2.5 grid steps; ties go to the even step, giving 20 and −20.
    EXPECT_EQ(SnapDelta(page, {15, -25}, false), (TPointF{20, -20}));
    // With Ctrl the offset comes back unchanged, not even rounded to whole units.
    EXPECT_EQ(SnapDelta(page, {14, 6}, true), (TPointF{14, 6}));
    // A grid of zero or below has no step to round to, so the offset, fraction included, is
    // returned as given.
    for (const std::int32_t grid : {0, -10}) {
        page.Grid = grid;
        EXPECT_EQ(SnapDelta(page, {14.5f, 6}, false), (TPointF{14.5f, 6}));
    }
}

// --- Guide magnets --------------------------------------------------------------------------------------

TEST_F(SnapPage, GuideToleranceIsTwentyPixelsOrOneGridStepWhenThatIsLarger) {
    // At zoom 0.2 a grid of 10 units spans 2 pixels, under the 20-pixel floor, so the floor wins.
    page.SetZoom(0.2f);
    page.Grid = 10;
    EXPECT_EQ(GuideTolerance(page), 20);
    page.Grid = 200; // 40 pixels
    EXPECT_EQ(GuideTolerance(page), 40);
    // With grid snap off the grid step stops counting, even when it is the larger.
    snap.GridSnap = false;
    EXPECT_EQ(GuideTolerance(page), 20);

    // At zoom 0.2, 20 pixels are 100 units: a frame edge 99 units from the line is caught.
    snap.GridSnap = true;
    page.Grid = 10;
    AddGuide(true, 1000);
    const TRectF frame{0, 0, 500, 50};
    // Offset 901 puts the frame's left edge at 901, 99 units from the guide, so the offset becomes
    // 1000 and the edge lands on the line. At 899 the gap is 101 units and the offset is returned
    // unchanged.
    EXPECT_EQ(GuideMagnet(page, {901, 0}, frame, false), (TPointF{1000, 0}));
    EXPECT_EQ(GuideMagnet(page, {899, 0}, frame, false), (TPointF{899, 0}));
}

TEST_F(SnapPage, GuideMagnetMeasuresTheSignedDistanceAndTheLastMatchWins) {
    AddGuide(true, 30);
    // A node left of the origin is 58 units from the line, not 2: it stays where it is.
    EXPECT_EQ(GuideMagnet(page, {0, 0}, TPointF{-28, 500}, false), (TPointF{0, 0}));
    // A node at 25 with offset 0 is 5 units left of the guide, so the offset becomes (5, 0); Y is
    // untouched because there is no horizontal guide.
    EXPECT_EQ(GuideMagnet(page, {0, 0}, TPointF{25, 500}, false), (TPointF{5, 0}));

    // Left edge onto 30 wants +5, right edge (100) onto 98 wants −2; the later test wins, and each
    // test starts from the incoming offset.
    AddGuide(true, 98);
    // The first guide moves to 5, so the left edge at 0 would need +5. The right edge at 100 is 2
    // past the guide at 98, and that later test gives −2.
    page.VerticalGuides.front()->Position = 5;
    // The bottom edge at 200 is 10 above this horizontal guide, which sets the Y offset to 10
    // apart from X.
    AddGuide(false, 210);
    const TRectF frame{0, 0, 100, 200};
    EXPECT_EQ(GuideMagnet(page, {0, 0}, frame, false), (TPointF{-2, 10}));
    // Ctrl switches the magnet off: the incoming offset comes back.
    EXPECT_EQ(GuideMagnet(page, {0, 0}, frame, true), (TPointF{0, 0})) << "Ctrl";
    // Hidden guides attract nothing either.
    display.GuidesHidden = true;
    EXPECT_EQ(GuideMagnet(page, {0, 0}, frame, false), (TPointF{0, 0}));
}

// --- Angles ---------------------------------------------------------------------------------------------

TEST_F(SnapPage, AngleSnapPutsTheEndOnTheNearestPreferredRay) {
    // With grid snap off, only whole-unit rounding follows the angle snap, which is why every
    // expected point is whole.
    snap.GridSnap = false;
    const TPointF a{0, 0};
    struct Case {
        int setting;
        TPointF in;
        TPointF out;
    };
    // The setting counts tenths of a degree: 450 gives rays every 45°, 50 every 5°. For (−100,
    // 145) the angle is about 180° + atan(145/100) ≈ 235.4°; on the 235° ray with X kept, Y = 100
    // × tan 55° ≈ 142.8, rounded to 143. For (−50, 86.6), already on the 240° ray, only the
    // rounding of Y to 87 shows.
    const Case cases[] = {
        // 30° above the horizontal (Y grows downwards) goes onto the 45° ray, keeping X.
        {450, {100, -57.735f}, {100, -100}},
        {450, {10, -100}, {0, -100}}, // near 90°: onto the vertical
        {450, {10, 100}, {0, 100}},   // near 270°
        {450, {100, 10}, {100, 0}},   // near 0° (and 360°)
        {450, {100, -10}, {100, 0}},
        // 235° itself still keeps X; just beyond it the ray keeps Y.
        {50, {-100, 145}, {-100, 143}},
        {50, {-50, 86.6f}, {-50, 87}},
        {0, {100, -57.4f}, {100, -57}}, // off: only the grid snap
    };
    for (const Case& c : cases) {
        snap.AngleSnap = c.setting;
        // a is the point the rays leave from; both flags are off.
        const TPointF out = AngleSnap(page, c.in, a, false, false);
        EXPECT_FLOAT_EQ(out.X, c.out.X) << c.setting << ": " << c.in.X << ", " << c.in.Y;
        EXPECT_FLOAT_EQ(out.Y, c.out.Y) << c.setting << ": " << c.in.X << ", " << c.in.Y;
    }
    snap.AngleSnap = 450;
    // With the first flag set, as Shift, the rays are skipped and the end is only rounded, as with
    // the setting 0.
    EXPECT_EQ(AngleSnap(page, {100, -57.4f}, a, true, false), (TPointF{100, -57})) << "Shift";
}

TEST(SnapRotation, RoundsToTheSettingOrToTenthsOfADegree) {
    // A setting of 150 means 15° steps: 17.2° rounds to the nearest multiple, 15°, and 23° rounds
    // to 30°.
    EXPECT_NEAR(SnapRotationAngle(17.2 * kDegree, 150, false), 15 * kDegree, 1e-12);
    EXPECT_NEAR(SnapRotationAngle(23 * kDegree, 150, false), 30 * kDegree, 1e-12);
    // −8° is 7° from −15° and 8° from 0°, so it goes to −15°.
    EXPECT_NEAR(SnapRotationAngle(-8 * kDegree, 150, false), -15 * kDegree, 1e-12);
    // With the flag set the setting is ignored and the angle goes to the nearest tenth of a
    // degree; a setting of 0 does the same, turning 17.26° into 17.3°.
    EXPECT_NEAR(SnapRotationAngle(17.23 * kDegree, 150, true), 17.2 * kDegree, 1e-12);
    EXPECT_NEAR(SnapRotationAngle(17.26 * kDegree, 0, false), 17.3 * kDegree, 1e-12);
}

// --- Connection snap ------------------------------------------------------------------------------------

TEST_F(SnapPage, ConnectionSnapSkipsExcludedObjectsAndPointsTheBandDragsAlong) {
    // Three vertical lines near x = 200: the selected one at 200, a background one at 203 and an
    // ordinary one at 198. The probe (201, 202) is within 10 units of the top end of each.
    Add(Line({200, 200}, {200, 300}), true);
    auto& behind = Add(Line({203, 200}, {203, 300}));
    behind.Background = true; // the form sheet's
    auto& created = Add(Line({198, 200}, {198, 300}));
    TPointF p{201, 202};
    ASSERT_TRUE(ConnectionSnap(page, p, {}));
    EXPECT_EQ(p, (TPointF{200, 200})) << "the first candidate in list order";

    p = {201, 202};
    // Excluding the selection skips the line at 200, and the background line at 203 is passed over
    // too, so the end at 198 is taken although it is the farthest of the three.
    ASSERT_TRUE(ConnectionSnap(page, p, {.Selected = true}));
    EXPECT_EQ(p, (TPointF{198, 200}));
    // With a creation under way the last object, the line at 198, is left out, and no other
    // candidate remains.
    page.CreationInProgress = true; // the last object is being created
    p = {201, 202};
    EXPECT_FALSE(ConnectionSnap(page, p, {.Selected = true}));
    page.CreationInProgress = false;
    p = {201, 202};
    // Naming the line at 198 as Object excludes it the same way.
    EXPECT_FALSE(ConnectionSnap(page, p, {.Selected = true, .Object = &created}));
    EXPECT_FALSE(ConnectionSnap(page, p, {.Selected = true, .From = 2}));
    // A failed search leaves the probe point as it came in.
    EXPECT_EQ(p, (TPointF{201, 202}));
    snap.ConnectionSnap = false;
    // With connection snap switched off nothing is caught, even with no exclusions.
    EXPECT_FALSE(ConnectionSnap(page, p, {}));

    // A wire end that the selection drags along is no target: the next candidate wins.
    snap.ConnectionSnap = true;
    page.DeselectAll();
    page.Objects.clear();
    // The selected part has one pin at (300, 300), where the first line starts. The band collects
    // that line end as a foreign point, to be dragged along with the part.
    Add(Part({240, 290}, {{300, 300}}), true);
    Add(Line({300, 300}, {300, 400}));
    Add(Line({305, 300}, {305, 400}));
    TRubberBand band;
    band.Collect(page);
    ASSERT_EQ(band.ForeignPoints().size(), 1u);
    p = {303, 301};
    // The end at (300, 300) comes first in list order but is foreign, so the second line's end at
    // (305, 300) is taken; the selected part's own pin is excluded as well.
    ASSERT_TRUE(ConnectionSnap(page, p, {.Selected = true, .Band = &band}));
    EXPECT_EQ(p, (TPointF{305, 300}));
}

TEST_F(SnapPage, MovingAWireEndOntoAPinSnapsTheSelectionAndMarksThePin) {
    // The pins are at (480, 500) and (560, 500); the selected wire ends at (470, 497).
    Add(Part({500, 490}, {{480, 500}, {560, 500}}));
    auto& wire = Add(Line({300, 500}, {470, 497}), true);
    TPointRefs points;
    wire.GetConnectionPoints(points);
    TConnectionMarks marks;
    marks.Add({1, 1}); // left over from the last move
    TPointF d{4, 0};
    // Moving by (4, 0) puts the wire end at (474, 497), about 6.7 units from the pin at (480, 500)
    // and inside the catch distance of 10. The offset becomes the exact step onto the pin: (480 −
    // 470, 500 − 497) = (10, 3). Only the pin is listed as new, not the mark left over from
    // before.
    ASSERT_TRUE(ConnectionSnapMove(page, d, points, {.Selected = true}, &marks));
    EXPECT_EQ(d, (TPointF{10, 3}));
    EXPECT_EQ(marks.New(), (std::vector<TPointF>{{480, 500}}));

    d = {-50, 0};
    // At (−50, 0) the end lands at (420, 497), far from both pins: the offset is kept and the new
    // marks are emptied.
    EXPECT_FALSE(ConnectionSnapMove(page, d, points, {.Selected = true}, &marks));
    EXPECT_EQ(d, (TPointF{-50, 0}));
    EXPECT_TRUE(marks.New().empty());
    // Switched off, even the move that caught the pin above finds nothing.
    snap.ConnectionSnap = false;
    d = {4, 0};
    EXPECT_FALSE(ConnectionSnapMove(page, d, points, {.Selected = true}, &marks));
}

// The measured candidates must give what asking every object in list order gives: a page of
// random wires, dots and parts, moved by random offsets, against the rule written out plainly.
TEST_F(SnapPage, ConnectionSnapMoveAnswersAsAskingEveryObjectWould) {
    page.SetZoom(0.2f); // catch distance 50 units
    // A fixed seed makes the page and the 150 trials the same on every run.
    std::mt19937 random(5);
    std::uniform_real_distribution<float> x(0, 2900), y(0, 2000), step(-120, 120);
    // Kinds 0–4 give three-point polylines, 5–6 dots, 7–8 parts with two pins and 9 rectangles, so
    // wires make up about half the objects.
    std::uniform_int_distribution<int> kind(0, 9);
    for (int i = 0; i < 1500; ++i) {
        const TPointF at{x(random), y(random)};
        const int k = kind(random);
        TElement* e = nullptr;
        if (k < 5) {
            e = &Add(Polyline({at, {at.X + step(random), at.Y}, {at.X + step(random), at.Y + step(random)}}));
        } else if (k < 7) {
            e = &Add(Dot(at));
        } else if (k < 9) {
            e = &Add(Part(at, {{at.X - 20, at.Y + 10}, {at.X + 60, at.Y + 10}}));
        } else {
            e = &Add(test::Rect(at.X, at.Y, at.X + 300, at.Y + 200));
        }
        // Every fifteenth object is selected, giving the band moving points and foreign ends on
        // unselected wires.
        if (i % 15 == 0) {
            page.SelectObject(*e, true);
        }
    }
    TRubberBand band;
    band.Collect(page);
    const ConnectionSnapExclusions exclude{.Selected = true, .Band = &band};
    // The moving points are the band's connection points, those of the selection.
    const TPointRefs& points = band.ConnectionPoints();
    ASSERT_GT(points.size(), 50u);
    // Sets State().View.ZoomX to 0.2 for the rest of the test, matching the page's zoom set above.
    ScopedValue zoom(State().View.ZoomX, 0.2);

    // The reference rule: take each moving point in order, shift it by d, and ask every unselected
    // object in list order to snap it. Hits on foreign points are skipped, and the first hit is
    // returned as an offset from the unshifted point.
    const auto plain = [&](TPointF d) -> std::optional<TPointF> {
        for (const TPointF* p : points) {
            const TPointF q{p->X + d.X, p->Y + d.Y};
            for (const TElementPtr& e : page.Objects) {
                TPointF probe = q;
                if (!e->Selected && e->SnapToConnection(probe) && !band.IsForeignPoint(probe)) {
                    return TPointF{probe.X - p->X, probe.Y - p->Y};
                }
            }
        }
        return std::nullopt;
    };
    int snapped = 0;
    for (int trial = 0; trial < 150; ++trial) {
        const TPointF d0{step(random), step(random)};
        TPointF d = d0;
        // ConnectionSnapMove gets its own copy of the offset, which it may change; the rule is
        // asked with the untouched d0.
        const bool found = ConnectionSnapMove(page, d, points, exclude, nullptr);
        const std::optional<TPointF> expected = plain(d0);
        ASSERT_EQ(found, expected.has_value()) << trial;
        EXPECT_EQ(d, expected.value_or(d0)) << trial;
        snapped += found;
        TPointF measuredNow = d0;
        // The same move with no band must still agree on whether something is caught.
        EXPECT_EQ(ConnectionSnapMove(page, measuredNow, points, {.Selected = true, .Band = nullptr}, nullptr),
                  found);
    }
    // At least 20 of the 150 trials must snap, or the comparison would mostly check misses.
    EXPECT_GT(snapped, 20) << "the trials should meet connections";
}

// --- Rubber band ----------------------------------------------------------------------------------------

TEST_F(SnapPage, RubberBandDragsTouchingEndsAlongAndDropsAWireLeftWithoutLength) {
    // The part's pins are at (80, 100) and (160, 100). down starts 0.4 below the first pin and the
    // dot sits on it. shortWire, the curve and the selected wire meet the second pin, and the
    // curve's first two points both lie on it.
    auto& part = Add(Part({100, 90}, {{80, 100}, {160, 100}}), true);
    auto& down = Add(Polyline({{80, 100.4f}, {80, 300}, {200, 300}}));
    auto& shortWire = Add(Line({220, 100}, {160, 100}));
    auto& dot = Add(Dot({80, 100}));
    auto bezier = std::make_unique<TElemBezier>();
    for (const TPointF p : {TPointF{160, 100}, TPointF{160, 100}, TPointF{300, 50}, TPointF{400, 100}}) {
        bezier->AddPoint(p);
    }
    auto& arch = Add(std::move(bezier));
    auto& formSheet = Add(Line({80, 100}, {80, 0}));
    formSheet.Background = true;
    auto& selectedWire = Add(Line({160, 100}, {160, 0}), true);

    TRubberBand band;
    band.Collect(page);
    EXPECT_EQ(band.ConnectionPoints().size(), 6u) << "both ends of the two leads and of the selected wire";
    // down's first point, shortWire's second, the dot, the curve's first point (not its control).
    EXPECT_EQ(band.ForeignPoints().size(), 4u);
    // The background line touches the first pin but is not an owner, and neither is the selected
    // wire, which moves itself.
    EXPECT_EQ(band.Owners(), (std::vector<TElement*>{&down, &shortWire, &dot, &arch}));

    const auto polylines = [this] {
        return std::count_if(page.Objects.begin(), page.Objects.end(),
                             [](const TElementPtr& e) { return e->TypeCode == tcPolyline; });
    };
    const std::size_t before = page.Objects.size();
    const auto polylinesBefore = polylines();
    // The caller moves the selection; Apply then moves the foreign points by the same offset and
    // clears them.
    part.MoveBy({60, 0});
    selectedWire.MoveBy({60, 0});
    band.Apply(page, {60, 0});
    EXPECT_TRUE(band.ForeignPoints().empty());
    // down's first point moves by 60 and keeps its 0.4 offset from the pin.
    EXPECT_EQ(down.PointValues(), (std::vector<TPointF>{{140, 100.4f}, {80, 300}, {200, 300}}));
    EXPECT_EQ(dot.Center, (TPointF{140, 100}));
    // The curve's first point follows the pin to (220, 100).
    EXPECT_EQ(*arch.Points[0], (TPointF{220, 100}));
    EXPECT_EQ(*arch.Points[1], (TPointF{160, 100})) << "curves keep their points";
    // shortWire's second end goes from (160, 100) to (220, 100), onto its first end. With no
    // length left it is removed: one object fewer, and one polyline fewer.
    EXPECT_EQ(page.Objects.size(), before - 1);
    EXPECT_EQ(polylines(), polylinesBefore - 1) << "the wire whose ends met was removed";
}

TEST_F(SnapPage, MergedPolylinePointsKeepTheEndThatFollowedThePin) {
    Add(Part({100, 90}, {{80, 100}}), true);
    auto& wire = Add(Polyline({{0, 100}, {81.2f, 100}, {80, 100}}));
    // With the rubber band switch off, Collect finds no foreign points.
    snap.RubberBand = false;
    TRubberBand band;
    band.Collect(page);
    EXPECT_TRUE(band.ForeignPoints().empty()) << "rubber band off";
    snap.RubberBand = true;
    band.Collect(page);
    ASSERT_EQ(band.ForeignPoints().size(), 1u);
    // The end on the pin moves from 80 to 80.5. The middle point at 81.2 and the moved end then
    // become one point at 80.5, the value of the end that followed the pin.
    band.Apply(page, {0.5f, 0});
    EXPECT_EQ(wire.PointValues(), (std::vector<TPointF>{{0, 100}, {80.5f, 100}}));
}

// --- Aligning -------------------------------------------------------------------------------------------

TEST_F(SnapPage, AligningTheSelectionPrefersComponentsAndMovesTheBandAlong) {
    // The rectangle and both parts are selected. b's insertion point is (201 − 1, 299 + 1) = (200,
    // 300), and the wire's first end lies on a's pin at (20, 57).
    auto& box = Add(test::Rect(11, 11, 50, 50), true);
    auto& a = Add(Part({33, 47}, {{20, 57}}), true);
    auto& b = Add(Part({201, 299}, {}), true);
    b.AnchorOffset = {-1, 1}; // insertion point (200, 300): on the grid
    auto& wire = Add(Line({20, 57}, {0, 57}));
    TRubberBand band;
    band.Collect(page);

    const std::optional<TGridReference> reference = SelectionGridReference(page, false);
    ASSERT_TRUE(reference);
    EXPECT_EQ(reference->Reference, (TPointF{200, 300})) << "the first component already on the grid";
    // With a component already on the grid the offset is zero and nothing moves.
    EXPECT_EQ(AlignSelectionToGrid(page, false, &band), (TPointF{0, 0}));

    // b's insertion point goes to (203, 296), so no component is on the grid any more and b, the
    // last one, decides: (200, 300) − (203, 296) = (−3, 4), applied to the whole selection.
    b.MoveBy({3, -4});
    EXPECT_EQ(AlignSelectionToGrid(page, false, &band), (TPointF{-3, 4})) << "else the last component";
    EXPECT_EQ(a.GetReferencePoint(), (TPointF{30, 51}));
    EXPECT_EQ(box.GetBounds(nullptr).Left, 8);
    // The band drags the wire end on a's pin by the same (−3, 4).
    EXPECT_EQ(*wire.Points[0], (TPointF{17, 61}));
    EXPECT_EQ(page.FrameRect().Left, 8) << "the frame follows";

    // Without components: the other kinds, inside selected groups too.
    page.DeselectAll();
    page.Objects.clear();
    auto group = std::make_unique<TElemGroup>();
    group->Children.push_back(test::Rect(13, 26, 40, 40));
    Add(std::move(group), true);
    // The rectangle in the group has (13, 26), which snaps to (10, 30): the same (−3, 4).
    EXPECT_EQ(AlignSelectionToGrid(page, false, nullptr), (TPointF{-3, 4}));
    page.DeselectAll();
    // With nothing selected there is no reference, and aligning moves nothing.
    EXPECT_FALSE(SelectionGridReference(page, false));
    EXPECT_EQ(AlignSelectionToGrid(page, false, nullptr), (TPointF{0, 0}));
}

TEST_F(SnapPage, AligningOneObjectMovesItsInsertionPointByAtMostOneGridStep) {
    auto& part = Add(Part({33, 47}, {}));
    part.AnchorOffset = {25, 0};
    // SnapPoint(33, 47) − (33, 47) − (25, 0) = (−28, 3), brought within one step: (−8, 3).
    EXPECT_EQ(AlignObjectToGrid(page, part, false), (TPointF{-8, 3}));
    // The part's reference point moves by (−8, 3), from (33, 47) to (25, 50).
    EXPECT_EQ(part.GetReferencePoint(), (TPointF{25, 50}));

    // An anchor millions of units away still yields an offset within one grid step on each axis.
    auto& far = Add(Part({0, 0}, {}));
    far.AnchorOffset = {-1e7f, 2.5e6f};
    const TPointF v = AlignObjectToGrid(page, far, false);
    EXPECT_TRUE(std::abs(v.X) <= 10 && std::abs(v.Y) <= 10) << v.X << ", " << v.Y;

    for (const std::int32_t grid : {0, -10}) { // never loops
        page.Grid = grid;
        auto& p = Add(Part({33.4f, 47}, {}));
        p.AnchorOffset = {25, 0};
        const TPointF v = AlignObjectToGrid(page, p, false);
        // Without a step the snap only rounds to whole units: 33 − 33.4 − 25 = −25.4 in X and 0 in
        // Y. This is returned as is, since there is no step to bring it within.
        EXPECT_NEAR(v.X, -25.4, 1e-4);
        EXPECT_EQ(v.Y, 0);
    }
}

// --- Connection marks -----------------------------------------------------------------------------------

using ConnectionMarksPaint = test::CanvasFixture<60, 60>;

TEST_F(ConnectionMarksPaint, RedSquaresInvertedSoThatASecondPaintErasesThem) {
    TConnectionMarks marks;
    marks.Add({30, 30});
    marks.Add({30.5f, 29.5f}); // the same point
    // Refresh turns the added points into the shown set, where the two count as one.
    marks.Refresh();
    ASSERT_EQ(marks.Shown().size(), 1u);
    // Kept to compare against after the second paint.
    const QImage before = image.copy();
    marks.Paint(*canvas);
    // At zoom 1 the half-size is 5 pixels: the outline runs through x = 25 and 34.
    EXPECT_EQ(FromQColor(image.pixelColor(25, 30)), clRed);
    EXPECT_EQ(FromQColor(image.pixelColor(30, 25)), clRed);
    EXPECT_EQ(FromQColor(image.pixelColor(30, 30)), clWhite) << "clear inside";
    EXPECT_EQ(canvas->GetPenMode(), PenMode::Copy) << "the canvas's mode is put back";
    // Painting again inverts the same pixels back, restoring the copy exactly.
    marks.Paint(*canvas);
    EXPECT_EQ(image, before);
}

} // namespace
} // namespace korvo
