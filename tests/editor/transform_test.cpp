/*
 * Tests the editor's transform and node commands through TEditor's public methods. The transform
 * commands are turn, scale, mirror, align and recolour of a selection; the node commands insert,
 * remove, divide, straighten and snap points of one targeted polyline or polygon. Small helpers
 * build shapes and read back points or bounds, and most checks compare positions or the page's
 * saved bytes before and after a command. Node commands need SelectObject followed by
 * SetNodeCommandTarget, and they act only while that target is the selected object. The last tests
 * check that each command records one undo step and one OnModified call, and changes nothing while
 * LeftDown is set or nothing is selected.
 */
#include "editor/page.h"
#include "editor/snapping.h"
#include "objects/shapes.h"
#include "support/object_builders.h"
#include "support/pointer_page.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace korvo::test {
namespace {

// Points are added in the order given, and the helper appends no repeated first point to close the
// shape.
std::unique_ptr<TElemPolygon> Polygon(std::initializer_list<TPointF> points) {
    auto polygon = std::make_unique<TElemPolygon>();
    for (const TPointF p : points) {
        polygon->AddPoint(p);
    }
    return polygon;
}

std::vector<TPointF> PointsOf(const TElement& e) {
    // Any element that is not tcPolygon is cast to a polyline, so callers may pass only these two
    // kinds.
    if (e.TypeCode == tcPolygon) {
        return static_cast<const TElemPolygon&>(e).PointValues();
    }
    return static_cast<const TElemPolyline&>(e).PointValues();
}

TRectF BoundsOf(TEditor& page, std::size_t i) {
    // Bounds are measured with the page's shared canvas, so line width may count as it does on
    // screen.
    return page.Objects[i]->GetBounds(&page.SharedCanvas());
}

// A page holding an L-shaped polyline (its frame's centre moves when it turns by 45°) and a
// rectangle, both selected.
void AddTurningSelection(TEditor& page) {
    page.AddObject(MakePolyline({{100, 100}, {300, 100}, {100, 160}}, 2, clBlack));
    page.AddObject(Rect(120, 200, 170, 230));
    page.SelectAll();
}

// Turning in steps must give the same centre and points as one turn by their sum: 90+90 = 180,
// 45+45 = 90 and 30−90+150 = 90. That holds only if the first turn fixes the centre and later
// turns reuse it, rather than taking it again from the frame that has moved.
TEST(TransformCommands, RepeatedTurnsKeepTheirCentre) {
    struct Case {
        std::vector<double> steps;
        double once;
    };
    for (const Case& c : {Case{{90, 90}, 180}, Case{{45, 45}, 90}, Case{{30, -90, 150}, 90}}) {
        TEditor stepped;
        AddTurningSelection(stepped);
        stepped.ShowSelectionFrame();
        for (const double step : c.steps) {
            stepped.RotateSelection(step);
        }
        TEditor direct;
        AddTurningSelection(direct);
        direct.ShowSelectionFrame();
        direct.RotateSelection(c.once);
        // The centre stays valid after the turns while the frame has not been shown again.
        EXPECT_TRUE(stepped.RotationCentreValid);
        EXPECT_EQ(stepped.RotationCentre, direct.RotationCentre);
        // Bytes are compared only for 90+90 against 180. The other cases compare points within
        // 0.01, since a sequence of turns and a single turn need not round alike.
        if (c.steps.size() == 2 && c.once == 180) {
            EXPECT_EQ(PageBytes(stepped), PageBytes(direct));
        }
        const std::vector<TPointF> a = PointsOf(*stepped.Objects[0]);
        const std::vector<TPointF> b = PointsOf(*direct.Objects[0]);
        ASSERT_EQ(a.size(), b.size());
        for (std::size_t i = 0; i < a.size(); ++i) {
            EXPECT_NEAR(a[i].X, b[i].X, 0.01) << c.once << " point " << i;
            EXPECT_NEAR(a[i].Y, b[i].Y, 0.01) << c.once << " point " << i;
        }
    }
}

// Showing the frame again clears the kept centre. The next transform, here a mirror, takes the
// centre of the frame as it is after the 45° turn, snapped to the grid. Deselecting clears it once
// more.
TEST(TransformCommands, TheCentreIsTakenAnewOnceTheFrameIsShownAgain) {
    TEditor page;
    AddTurningSelection(page);
    page.ShowSelectionFrame();
    page.RotateSelection(45);
    page.ShowSelectionFrame();
    EXPECT_FALSE(page.RotationCentreValid);
    // The centre of the frame as it is now, snapped to the grid.
    const TRectF frame = page.FrameRect();
    const TPointF expected =
        SnapPoint(page, {(frame.Left + frame.Right) / 2, (frame.Top + frame.Bottom) / 2}, false);
    page.MirrorSelectionHorizontal();
    EXPECT_TRUE(page.RotationCentreValid);
    EXPECT_EQ(page.RotationCentre, expected);
    page.DeselectAll();
    EXPECT_FALSE(page.RotationCentreValid);
    // The snapped X is a whole multiple of the grid, which shows that SnapPoint really moved it.
    EXPECT_EQ(std::fmod(expected.X, float(page.Grid)), 0.0f);
}

// Each mirror must be its own exact inverse. Applying it once must change the bytes, and applying
// it twice must give back the very same bytes, with no float drift.
TEST(TransformCommands, MirroringTwiceGivesTheSameBytes) {
    TEditor page;
    AddTurningSelection(page);
    page.ShowSelectionFrame();
    const QByteArray before = PageBytes(page);
    // Member-function pointers run both mirrors on one page; the vertical pass starts from the
    // state that the horizontal pass restored.
    for (const auto mirror : {&TEditor::MirrorSelectionHorizontal, &TEditor::MirrorSelectionVertical}) {
        (page.*mirror)();
        EXPECT_NE(PageBytes(page), before);
        (page.*mirror)();
        EXPECT_EQ(PageBytes(page), before);
    }
}

// The rectangle spans x 30..130 and the polyline x 100..230, so the frame is 200 wide and 100 high
// (y 40..140). The cases show the percent is held to a range: 50% gives 100 and 200% gives 400,
// while 5% gives 40 (20% of 200) and 900% gives 1000 (500%). In every case the top-left corner
// stays put.
TEST(TransformCommands, ScalingKeepsTheFrameTopLeftWithinTheRange) {
    struct Case {
        double percent;
        float width; // of the 200 × 100 frame afterwards
    };
    for (const Case c : {Case{50, 100}, Case{200, 400}, Case{5, 40}, Case{900, 1000}}) {
        TEditor page;
        page.AddObject(Rect(30, 40, 130, 90));
        page.AddObject(MakePolyline({{100, 100}, {230, 140}}, 2, clBlack));
        page.SelectAll();
        const TRectF before = page.SelectionBounds();
        // This precondition is what the width table in the cases relies on.
        ASSERT_EQ(before.Right - before.Left, 200);
        page.ScaleSelection(c.percent);
        const TRectF after = page.SelectionBounds();
        EXPECT_FLOAT_EQ(after.Left, before.Left) << c.percent;
        EXPECT_FLOAT_EQ(after.Top, before.Top) << c.percent;
        EXPECT_FLOAT_EQ(after.Right - after.Left, c.width) << c.percent;
        EXPECT_FLOAT_EQ(after.Bottom - after.Top, c.width / 2) << c.percent;
    }
}

// Object 0 (100..200 × 100..160) is the reference, and codes 1 to 6 match the other object to its
// top, bottom, left, right, horizontal centre and vertical centre. For example, code 5 puts the
// 40-wide box's centre at x 150, giving 130..170, and code 6 puts the 20-high box's centre at y
// 130, giving 120..140.
TEST(TransformCommands, AlignmentFollowsTheFirstSelectedInListOrder) {
    struct Case {
        int code;
        TRectF second; // the second selected object, 40 × 20 at (0, 0) before
    };
    // The reference is the first in the list: 100..200 × 100..160, not the left-most.
    for (const Case c :
         {Case{1, {0, 100, 40, 120}}, Case{2, {0, 140, 40, 160}}, Case{3, {100, 0, 140, 20}},
          Case{4, {160, 0, 200, 20}}, Case{5, {130, 0, 170, 20}}, Case{6, {0, 120, 40, 140}}}) {
        TEditor page;
        page.AddObject(Rect(100, 100, 200, 160));
        page.AddObject(Rect(0, 0, 40, 20));
        page.AddObject(Rect(500, 300, 520, 310)); // not selected
        // Object 1 is selected before object 0, yet object 0 stays fixed, so list order wins over
        // selection order.
        page.SelectObject(*page.Objects[1], true);
        page.SelectObject(*page.Objects[0], true);
        page.AlignSelection(c.code);
        EXPECT_EQ(BoundsOf(page, 0), (TRectF{100, 100, 200, 160})) << c.code;
        EXPECT_EQ(BoundsOf(page, 1), c.second) << c.code;
        // The unselected third object must not move for any code.
        EXPECT_EQ(BoundsOf(page, 2), (TRectF{500, 300, 520, 310})) << c.code;
    }
}

// Recolouring sets the selected object's line colour but leaves a white fill white, and the
// unselected polyline keeps 0x123456.
TEST(TransformCommands, RecolouringKeepsWhiteAndTurnsASystemColourBlack) {
    // The second value is negative, and a negative chosen colour is expected to come out as black.
    for (const TColor chosen : {TColor(0x0000FF), TColor(-2147483633)}) {
        TEditor page;
        auto rect = Rect(0, 0, 10, 10);
        rect->LineColor = 0x00FF00;
        rect->FillColor = clWhite;
        page.AddObject(std::move(rect));
        page.AddObject(MakePolyline({{0, 50}, {10, 50}}, 2, 0x123456)); // not selected
        page.SelectObject(*page.Objects[0], true);
        page.RecolourSelection(chosen);
        const TColor expected = chosen < 0 ? clBlack : chosen;
        EXPECT_EQ(page.Objects[0]->LineColor, expected);
        EXPECT_EQ(page.Objects[0]->FillColor, clWhite);
        EXPECT_EQ(page.Objects[1]->LineColor, 0x123456);
    }
}

// --- Node commands ----------------------------------------------------------------------------------

// A page whose only object is selected and targeted by the node pop-up at `node`.
TElement& Targeted(TEditor& page, TElementPtr object, int node) {
    TElement& e = page.AddObject(std::move(object));
    page.SelectObject(e, true);
    // The target is set after the selection, which is the order the node commands check for.
    page.SetNodeCommandTarget(&e, node);
    return e;
}

// Insert puts the midpoint of the segment that ends at the target node. For polyline node 2,
// (100,50) lands at index 2; polyline node 0 has no segment before it, so the first segment's
// midpoint (50,0) goes to index 1. For polygon node 0 the closing segment from (100,100) back to
// (0,0) is used, so (50,50) lands at index 0.
TEST(NodeCommands, InsertPutsTheMidpointIntoTheSegmentBeforeTheNode) {
    struct Case {
        bool polygon;
        int node;
        std::size_t index;
        TPointF point;
    };
    for (const Case c : {Case{false, 0, 1, {50, 0}}, Case{false, 2, 2, {100, 50}}, Case{true, 0, 0, {50, 50}},
                         Case{true, 1, 1, {50, 0}}}) {
        TEditor page;
        TElementPtr object = c.polygon ? TElementPtr(Polygon({{0, 0}, {100, 0}, {100, 100}}))
                                       : TElementPtr(Polyline({{0, 0}, {100, 0}, {100, 100}}));
        TElement& e = Targeted(page, std::move(object), c.node);
        EXPECT_TRUE(page.InsertNode());
        const std::vector<TPointF> points = PointsOf(e);
        ASSERT_EQ(points.size(), 4u);
        EXPECT_EQ(points[c.index], c.point) << c.polygon << " node " << c.node;
        // After the command the target is cleared, so a second call needs a new target.
        EXPECT_EQ(page.NodeCommandObject(), nullptr); // forgotten
    }
}

// Removal refuses to go below three points for a polygon or two for a polyline. The undo list
// gains one entry only when a point was actually removed.
TEST(NodeCommands, RemovingKeepsTwoPointsOfALineAndThreeOfAPolygon) {
    struct Case {
        bool polygon;
        std::size_t points;
        bool removed;
    };
    for (const Case c :
         {Case{true, 3, false}, Case{true, 4, true}, Case{false, 2, false}, Case{false, 3, true}}) {
        TEditor page;
        TElementPtr object = c.polygon ? TElementPtr(Polygon({{0, 0}, {100, 0}, {100, 100}}))
                                       : TElementPtr(Polyline({{0, 0}, {100, 0}}));
        TElement& e = page.AddObject(std::move(object));
        // The shape is padded with (0,100) points until it has the case's count.
        while (PointsOf(e).size() < c.points) {
            c.polygon ? static_cast<TElemPolygon&>(e).AddPoint({0, 100})
                      : static_cast<TElemPolyline&>(e).AddPoint({0, 100});
        }
        page.SelectObject(e, true);
        page.SetNodeCommandTarget(&e, 1);
        EXPECT_EQ(page.RemoveNode(), c.removed);
        EXPECT_EQ(PointsOf(e).size(), c.removed ? c.points - 1 : c.points);
        EXPECT_EQ(page.UndoList.size(), c.removed ? 1u : 0u);
    }
}

// Dividing a five-point line at node 2 keeps the object itself as the head (points 0..2, start
// arrow) and appends a tail (points 2..4, end arrow). The tail copies width, colour and style, and
// the whole division is one undo step.
TEST(NodeCommands, SplittingGivesTwoLinesSharingTheNodeAndMovesTheEndArrow) {
    TEditor page;
    auto line = MakePolyline({{0, 0}, {10, 0}, {20, 0}, {30, 0}, {40, 0}}, 7, 0x0000FF);
    line->StartArrow = 2;
    line->EndArrow = 3;
    line->LineStyle = 2;
    TElement& e = Targeted(page, std::move(line), 2);
    ASSERT_TRUE(page.DivideCurve());
    ASSERT_EQ(page.Objects.size(), 2u);
    const auto& head = static_cast<const TElemPolyline&>(e);
    const auto& tail = static_cast<const TElemPolyline&>(*page.Objects[1]);
    EXPECT_EQ(head.PointValues(), (std::vector<TPointF>{{0, 0}, {10, 0}, {20, 0}}));
    EXPECT_EQ(tail.PointValues(), (std::vector<TPointF>{{20, 0}, {30, 0}, {40, 0}}));
    EXPECT_EQ(head.StartArrow, 2);
    EXPECT_EQ(head.EndArrow, 0);
    EXPECT_EQ(tail.StartArrow, 0);
    EXPECT_EQ(tail.EndArrow, 3);
    EXPECT_EQ(tail.LineWidth, 7);
    EXPECT_EQ(tail.LineColor, 0x0000FF);
    EXPECT_EQ(tail.LineStyle, 2);
    EXPECT_EQ(page.UndoList.size(), 1u);

    // Not at an end node, and never a polygon.
    for (int node : {0, 2}) {
        TEditor other;
        TElement& end = Targeted(other,
                                 node == 0 ? TElementPtr(Polyline({{0, 0}, {10, 0}, {20, 0}}))
                                           : TElementPtr(Polygon({{0, 0}, {10, 0}, {20, 9}})),
                                 node);
        EXPECT_FALSE(other.DivideCurve());
        EXPECT_EQ(PointsOf(end).size(), 3u);
        EXPECT_EQ(other.Objects.size(), 1u);
    }
}

// MakeStraight keeps the point count and both end points, and moves only inner points so that
// every segment is horizontal or vertical. It is tried on shapes with four, three and five points.
TEST(NodeCommands, MakeStraightLeavesOnlyHorizontalAndVerticalSegments) {
    for (const auto& points : {std::vector<TPointF>{{0, 0}, {100, 7}, {96, 80}, {200, 90}},
                               std::vector<TPointF>{{0, 0}, {5, 60}, {90, 100}},
                               std::vector<TPointF>{{10, 10}, {80, 12}, {83, 70}, {150, 75}, {160, 140}}}) {
        TEditor page;
        auto line = std::make_unique<TElemPolyline>();
        for (const TPointF p : points) {
            line->AddPoint(p);
        }
        TElement& e = Targeted(page, std::move(line), 1);
        ASSERT_TRUE(page.MakeStraight());
        const std::vector<TPointF> after = PointsOf(e);
        ASSERT_EQ(after.size(), points.size());
        EXPECT_EQ(after.front(), points.front());
        EXPECT_EQ(after.back(), points.back());
        for (std::size_t i = 1; i < after.size(); ++i) {
            EXPECT_TRUE(after[i].X == after[i - 1].X || after[i].Y == after[i - 1].Y)
                << points.size() << " points, segment " << i;
        }
    }
}

TEST(NodeCommands, AllNodesToGridSnapsEveryPoint) {
    TEditor page;
    TElement& e = Targeted(page, Polyline({{3, 14}, {26, 4}, {61, 55}}), 0);
    ASSERT_TRUE(page.AllNodesToGrid());
    // In these expectations each coordinate goes to the nearest multiple of 10: 26 → 30, 4 → 0,
    // and 55 goes up to 60.
    EXPECT_EQ(PointsOf(e), (std::vector<TPointF>{{0, 10}, {30, 0}, {60, 60}}));
}

// A command without a selected target refuses, and so does a node index past the end (3 on a
// three-point line, which has nodes 0..2); neither leaves an undo step.
TEST(NodeCommands, ActOnlyOnTheTargetWhileItIsTheSelectedObject) {
    TEditor page;
    TElement& e = Targeted(page, Polyline({{0, 0}, {10, 0}, {20, 0}}), 1);
    page.DeselectAll();
    EXPECT_FALSE(page.RemoveNode());
    page.SelectObject(e, true);
    page.SetNodeCommandTarget(&e, 3); // no such node
    EXPECT_FALSE(page.RemoveNode());
    EXPECT_EQ(PointsOf(e).size(), 3u);
    EXPECT_TRUE(page.UndoList.empty());
}

class NodePopupTarget : public PointerPage {};

// A right-click at (200,100), the second node, opens the Node pop-up and records object and node
// 1. A right-click at (150,100), mid-segment, opens the Page pop-up and clears the target.
TEST_F(NodePopupTarget, TheRightClickOnANodeRemembersObjectAndNode) {
    TElement& e = Add(Polyline({{100, 100}, {200, 100}, {200, 200}}));
    page.SelectObject(e, true);
    page.ShowSelectionFrame();
    page.ShowNodeMarks();
    std::vector<PagePopup> popups;
    page.OnPopup = [&](PagePopup p, TPoint) { popups.push_back(p); };
    Press({200, 100}, {}, Qt::RightButton);
    Release({200, 100}, {}, Qt::RightButton);
    ASSERT_EQ(popups, std::vector<PagePopup>{PagePopup::Node});
    EXPECT_EQ(page.NodeCommandObject(), &e);
    EXPECT_EQ(page.NodeCommandNode(), 1);
    // Away from the nodes the page pop-up opens and nothing is targeted.
    Press({150, 100}, {}, Qt::RightButton);
    Release({150, 100}, {}, Qt::RightButton);
    EXPECT_EQ(popups.back(), PagePopup::Page);
    EXPECT_EQ(page.NodeCommandObject(), nullptr);
}

// --- One change each ---------------------------------------------------------------------------------

TEST(TransformCommands, EachIsOneUndoStepThatMarksTheDocumentChanged) {
    struct Command {
        std::string name;
        std::function<bool(TEditor&)> run;
        std::size_t undoSteps;
    };
    // Wraps a command that returns nothing so that it reports true, using the comma operator.
    const auto always = [](void (*f)(TEditor&)) { return [f](TEditor& p) { return f(p), true; }; };
    // Every entry expects one undo step except grid, which changes Grid without an undo entry but
    // must still call OnModified once.
    const std::vector<Command> commands = {
        {"rotate", always([](TEditor& p) { p.RotateSelection(90); }), 1},
        {"scale", always([](TEditor& p) { p.ScaleSelection(50); }), 1},
        {"mirror h", always([](TEditor& p) { p.MirrorSelectionHorizontal(); }), 1},
        {"mirror v", always([](TEditor& p) { p.MirrorSelectionVertical(); }), 1},
        {"align", always([](TEditor& p) { p.AlignSelection(3); }), 1},
        {"recolour", always([](TEditor& p) { p.RecolourSelection(0xFF); }), 1},
        {"grid", always([](TEditor& p) { p.SetGrid(25); }), 0},
        {"insert", [](TEditor& p) { return p.InsertNode(); }, 1},
        {"remove", [](TEditor& p) { return p.RemoveNode(); }, 1},
        {"divide", [](TEditor& p) { return p.DivideCurve(); }, 1},
        {"to grid", [](TEditor& p) { return p.AllNodesToGrid(); }, 1},
        {"straight", [](TEditor& p) { return p.MakeStraight(); }, 1},
    };
    for (const Command& c : commands) {
        // With LeftDown set, as during a mouse gesture, every command must leave bytes, grid, the
        // modified count and the undo list untouched.
        for (const bool gesture : {false, true}) {
            TEditor page;
            page.AddObject(Polyline({{3, 3}, {47, 9}, {90, 61}, {120, 90}}));
            // Node commands target node 1 of the polyline; the others act on both objects selected
            // together.
            const bool nodeCommand = c.name == "insert" || c.name == "remove" || c.name == "divide" ||
                                     c.name == "to grid" || c.name == "straight";
            if (!nodeCommand) {
                page.AddObject(Rect(200, 200, 260, 240));
                page.SelectAll();
            } else {
                page.SelectObject(*page.Objects[0], true);
                page.SetNodeCommandTarget(page.Objects[0].get(), 1);
            }
            int modified = 0;
            page.OnModified = [&] { ++modified; };
            page.LeftDown = gesture;
            const QByteArray before = PageBytes(page);
            const std::int32_t grid = page.Grid;
            const bool ran = c.run(page);
            if (gesture) {
                EXPECT_EQ(PageBytes(page), before) << c.name;
                EXPECT_EQ(page.Grid, grid) << c.name;
                EXPECT_EQ(modified, 0) << c.name;
                EXPECT_TRUE(page.UndoList.empty()) << c.name;
                continue;
            }
            EXPECT_TRUE(ran) << c.name;
            // SetGrid changes Grid but not the saved bytes, hence the either-or check.
            EXPECT_TRUE(PageBytes(page) != before || page.Grid != grid) << c.name;
            EXPECT_EQ(page.UndoList.size(), c.undoSteps) << c.name;
            EXPECT_EQ(modified, 1) << c.name;
            if (c.undoSteps == 1) {
                // Undo must give back the exact bytes from before the command.
                page.Undo();
                EXPECT_EQ(PageBytes(page), before) << c.name;
            }
        }
    }
}

// With nothing selected, every selection command does nothing, and InsertNode has no target and
// returns false.
TEST(TransformCommands, NothingSelectedRecordsNothing) {
    TEditor page;
    page.AddObject(Rect(0, 0, 30, 30));
    int modified = 0;
    page.OnModified = [&] { ++modified; };
    page.RotateSelection(90);
    page.ScaleSelection(50);
    page.MirrorSelectionHorizontal();
    page.MirrorSelectionVertical();
    page.AlignSelection(1);
    page.RecolourSelection(0xFF);
    EXPECT_FALSE(page.InsertNode());
    EXPECT_TRUE(page.UndoList.empty());
    EXPECT_EQ(modified, 0);
}

} // namespace
} // namespace korvo::test
