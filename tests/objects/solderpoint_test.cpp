// Solder points: the record of every version, the fixed radius, transforms of the centre, hit shape,
// bounds, connection and what they draw.
#include "objects/binarystream.h"
#include "objects/canvas.h"
#include "objects/processstate.h"
#include "objects/solderpoint.h"
#include "support/canvas_fixture.h"
#include "support/object_builders.h"

#include <gtest/gtest.h>

#include <QImage>

#include <numbers>

namespace korvo {
namespace {

// A common record of a solder point as its constructor sets it: no line, filled black.
const QByteArray kCommon = QByteArray::fromHex("0100020000000000000000000000000000000000000000");

using test::RecordOf;

TEST(SolderPointTest, StartsAsABlackDotWithoutOutline) {
    const TElemSolderPoint p;
    EXPECT_EQ(p.TypeCode, tcSolderPoint);
    EXPECT_EQ(p.Radius, 6);
    EXPECT_TRUE(p.NoLine);
    EXPECT_FALSE(p.NoFill);
    EXPECT_EQ(p.LineWidth, 2);
    EXPECT_EQ(p.LineColor, clBlack);
    EXPECT_EQ(p.FillColor, clBlack);
    EXPECT_EQ(p.FillStyle, 0);
    EXPECT_EQ(CreateElement(tcSolderPoint)->TypeCode, tcSolderPoint);
}

// Radius 20 is set before writing so that the expected record, which holds only the common block
// and the centre, shows the radius is not written.
TEST(SolderPointTest, RecordIsTheCommonBlockAndTheCentreInEveryVersion) {
    TElemSolderPoint p;
    p.Center = {12.5f, -3};
    p.Radius = 20; // not stored
    StreamWriter centre;
    centre.WritePoint({12.5f, -3});
    const QByteArray expected = kCommon + centre.Data();
    EXPECT_EQ(RecordOf(p), expected);

    // The same bytes must load the same way under each listed file version, so the layout does not
    // depend on the version.
    for (const int version : {40, 50, 60, 70}) {
        ScopedValue v(State().FileVersion, version);
        TElemSolderPoint read;
        read.Radius = 9;
        // One extra byte follows the record; position 31 is the 23-byte common block plus the
        // centre, so the reader must stop before that byte.
        const QByteArray withNextCode = expected + QByteArray("\x7f", 1);
        StreamReader in(withNextCode);
        read.LoadFromStream(in);
        EXPECT_EQ(in.Position(), std::size_t(31)) << version;
        EXPECT_EQ(read.Center, (TPointF{12.5f, -3})) << version;
        // Every point read from a file has the standard radius.
        EXPECT_EQ(read.Radius, 6) << version;
        EXPECT_EQ(RecordOf(read), expected) << version;
    }
}

TEST(SolderPointTest, RecordCutShortOrWithNonFiniteCentreLeavesThePointAsItWas) {
    StreamWriter nan;
    nan.WriteUInt32(0x7fc00000);
    nan.WriteFloat(1);
    // Three failing inputs: the common block alone, the common block with 7 bytes (one short of
    // the 8-byte centre), and a centre whose X is the IEEE 754 quiet NaN bit pattern.
    for (const QByteArray& bytes : {kCommon, kCommon + QByteArray(7, '\0'), kCommon + nan.Data()}) {
        TElemSolderPoint p;
        p.Center = {5, 6};
        p.LineColor = 0x123456;
        StreamReader in(bytes);
        EXPECT_THROW(p.LoadFromStream(in), EStreamError);
        // A failed load must not change any field, including the line colour held in the common
        // block.
        EXPECT_EQ(p.Center, (TPointF{5, 6}));
        EXPECT_EQ(p.LineColor, 0x123456);
    }
}

TEST(SolderPointTest, TransformsMoveTheCentreOnly) {
    TElemSolderPoint p;
    p.Center = {10, 0};
    // The sign of Y after a quarter turn is not checked, only that the point lands 10 from the
    // origin on the Y axis.
    p.RotateAt({0, 0}, std::numbers::pi / 2);
    EXPECT_NEAR(p.Center.X, 0, 1e-4);
    EXPECT_NEAR(std::abs(p.Center.Y), 10, 1e-4);
    p.Center = {10, 20};
    // X is scaled by 3 and Y by 0.5: (10,20) becomes (30,10).
    p.ScaleAt({0, 0}, 3, 0.5);
    EXPECT_EQ(p.Center, (TPointF{30, 10}));
    // Mirroring about x=40 gives 2*40-30=50; the vertical mirror about y=0 then turns 10 into -10.
    p.MirrorHorizontal({40, 0});
    EXPECT_EQ(p.Center.X, 50);
    p.MirrorVertical({0, 0});
    EXPECT_EQ(p.Center.Y, -10);
    p.MoveBy({-50, 10});
    EXPECT_EQ(p.Center, (TPointF{0, 0}));
    // (0,0) scaled about (1,1) by 1e39 would reach -1e39, beyond the float maximum of about
    // 3.4e38, so the centre keeps its value.
    p.ScaleAt({1, 1}, 1e39, 1e39); // would leave the float range
    EXPECT_EQ(p.Center, (TPointF{0, 0}));
    EXPECT_EQ(p.Radius, 6);
}

TEST(SolderPointTest, BoundsConnectionAndSnapAreTheCentre) {
    // At zoom 1 the bounds are the centre plus or minus the radius 6.
    ScopedValue zoom(State().View.ZoomX, 1.0);
    TElemSolderPoint p;
    p.Center = {100, 50};
    EXPECT_EQ(p.GetBounds(nullptr), (TRectF{94, 44, 106, 56}));
    EXPECT_EQ(p.GetReferencePoint(), (TPointF{100, 50}));
    TPointRefs points;
    p.GetConnectionPoints(points);
    ASSERT_EQ(points.size(), 1u);
    EXPECT_EQ(points[0], &p.Center);
    TPointRefs nodes;
    p.GetNodes(nodes);
    EXPECT_TRUE(nodes.empty());
    // (103,48) is about 3.6 from the centre and snaps onto it; (300,48) is 200 away, so it stays
    // where it is.
    TPointF near{103, 48};
    EXPECT_TRUE(p.SnapToConnection(near));
    EXPECT_EQ(near, (TPointF{100, 50}));
    TPointF far{300, 48};
    EXPECT_FALSE(p.SnapToConnection(far));
    EXPECT_EQ(far, (TPointF{300, 48}));
}

using SolderPointCanvasTest = test::CanvasFixture<100, 100>;

TEST_F(SolderPointCanvasTest, DrawsAFilledDotOfTheRadiusInTheSelectionColourWhenSelected) {
    TElemSolderPoint p;
    p.Center = {50, 50};
    p.Draw(*canvas);
    // With radius 6, x=55 lies inside the dot, while x=58 and y=43 (7 above) lie outside.
    EXPECT_EQ(canvas->Pixel({50, 50}), clBlack);
    EXPECT_EQ(canvas->Pixel({55, 50}), clBlack);
    EXPECT_EQ(canvas->Pixel({58, 50}), clWhite);
    EXPECT_EQ(canvas->Pixel({50, 43}), clWhite);

    p.SetSelected(true);
    p.Draw(*canvas);
    EXPECT_EQ(canvas->Pixel({50, 50}), State().SelectionColor);

    // An invisible point draws nothing, so the canvas stays white at its new centre.
    p.Visible = false;
    p.Center = {20, 20};
    p.Draw(*canvas);
    EXPECT_EQ(canvas->Pixel({20, 20}), clWhite);
}

TEST_F(SolderPointCanvasTest, HitShapeIsTheDotGrownByTheToleranceAndHalfTheLineWidth) {
    TElemSolderPoint p;
    p.Center = {50, 50};
    // Tolerance at zoom 1: 3 units; half the line width: 1; the dot: 6.
    EXPECT_TRUE(p.HitTest(*canvas, 50, 50));
    // The reach is 6+3+1=10: x=59 is inside and x=61 is outside.
    EXPECT_TRUE(p.HitTest(*canvas, 59, 50));
    EXPECT_FALSE(p.HitTest(*canvas, 61, 50));
    // The region is round: the corner of its box is outside.
    EXPECT_FALSE(p.HitTest(*canvas, 59, 59));
    const TRect wide = p.GetHitRegion(*canvas, true).Bounds();
    // With true the region reaches past x=40, further than the 10-unit reach, and the screen
    // rectangle must still enclose it.
    EXPECT_LT(wide.Left, 40);
    const TRect screen = p.GetScreenRect(*canvas);
    EXPECT_LE(screen.Left, wide.Left);
    EXPECT_GE(screen.Right, wide.Right);
}

} // namespace
} // namespace korvo
