// Polylines, Bézier curves and legacy lines: records of every version, conversion, snapping,
// segments, arrows and what they draw.
#include "objects/binarystream.h"
#include "objects/canvas.h"
#include "objects/lines.h"
#include "objects/processstate.h"

#include "support/canvas_fixture.h"
#include "support/renderings.h"

#include <gtest/gtest.h>

#include <QImage>

namespace korvo {
namespace {

// Builds test records from hex digits. Adjacent string literals in a call are joined by the
// compiler, so each field can sit on its own line.
QByteArray Hex(const char* hex) {
    return QByteArray::fromHex(hex);
}

// Sets every field that the newest record writes to a non-default value, so the golden-bytes test
// covers each one. The X of 30.5 checks that a fractional coordinate is written as a float rather
// than rounded.
std::unique_ptr<TElemPolyline> SamplePolyline() {
    auto p = std::make_unique<TElemPolyline>();
    p->AddPoint({10, 20});
    p->AddPoint({30.5f, 40});
    p->LineWidth = 3;
    p->LineColor = 0x0000FF;
    p->LineStyle = 2;
    p->TwoColour = true;
    p->SecondColor = 0x00FF00;
    p->StartArrow = 2;
    p->EndArrow = 10;
    p->ArrowSize = 0;
    return p;
}

// The comparison is made on hex text, so a mismatch prints readably. The expected bytes fix the
// field order and widths that SaveToStream produces at the current file version.
TEST(PolylineRecord, GoldenBytesAtTheNewestVersion) {
    StreamWriter out;
    SamplePolyline()->SaveToStream(out);
    EXPECT_EQ(out.Data().toHex(), QByteArray("0001"
                                             "03000000"
                                             "ff000000"
                                             "02"
                                             "000000"
                                             "ffffff00"
                                             "00"
                                             "000000"
                                             "00"
                                             "01000000"
                                             "00002041"
                                             "0000a041"
                                             "0000f441"
                                             "00002042"
                                             "00ff0000"
                                             "01"
                                             "02"
                                             "0a"
                                             "00000000"));
}

TEST(PolylineRecord, WriteReadWriteIsByteIdentical) {
    // CreateElement is given both type codes. The Bezier is a subclass of TElemPolyline, as the
    // NoLine test below shows, so the cast on the next line holds for both.
    for (const std::uint8_t code : {tcPolyline, tcBezier}) {
        auto original = CreateElement(code);
        auto* line = static_cast<TElemPolyline*>(original.get());
        for (int i = 0; i < 7; ++i) {
            line->AddPoint({i * 1.25f, -i * 3.5f});
        }
        line->EndArrow = 7;
        StreamWriter first;
        original->SaveToStream(first);
        auto copy = CreateElement(code);
        StreamReader in(first.Data());
        copy->LoadFromStream(in);
        // AtEnd proves that the loader consumes exactly what the saver wrote, no more and no less.
        EXPECT_TRUE(in.AtEnd());
        StreamWriter second;
        copy->SaveToStream(second);
        EXPECT_EQ(first.Data(), second.Data()) << int(code);
    }
}

// Holds the values expected after reading one shared record at a given file version. The tail
// differs per version, and the last field shows whether point coordinates were rounded on reading.
struct VersionCase {
    int version;
    QByteArray tail; // bytes after the common record and the points
    TColor secondColor;
    bool twoColour;
    std::uint8_t startArrow;
    std::int32_t arrowSize;
    float x; // first point's X as read
};

TEST(PolylineRecord, OlderVersionsReadTheirShorterRecords) {
    const QByteArray common = Hex("0001020000000000000000000000ffffff000000000000");
    const QByteArray points = Hex("01000000"
                                  "3333f340"
                                  "00000000"
                                  "00002041"
                                  "00002041"); // (7.6, 0), (10, 10)
    // Worked example: versions 40 and 50 read the first X as 8, while 60 and 70 keep 7.6. At 40
    // there is no tail, so SecondColor stays clRed, TwoColour false, StartArrow 0 and ArrowSize 1.
    // Version 50 adds only the second colour and the flag. Versions 60 and 70 read the same longer
    // tail.
    const VersionCase cases[] = {
        {40, {}, clRed, false, 0, 1, 8},
        {50,
         Hex("00ff0000"
             "01"),
         0x00FF00, true, 0, 1, 8},
        {60,
         Hex("00ff0000"
             "01"
             "03"
             "04"
             "02000000"),
         0x00FF00, true, 3, 2, 7.6f},
        {70,
         Hex("00ff0000"
             "01"
             "03"
             "04"
             "02000000"),
         0x00FF00, true, 3, 2, 7.6f},
    };
    for (const VersionCase& c : cases) {
        // The loader picks its branch from the global FileVersion, not from the bytes. ScopedValue
        // sets it for this iteration only and restores it afterwards.
        ScopedValue version(State().FileVersion, c.version);
        const QByteArray bytes = common + points + c.tail;
        TElemPolyline line;
        StreamReader in(bytes);
        line.LoadFromStream(in);
        // Each version must stop exactly at the end of its own tail; a longer or shorter read
        // would fail here.
        EXPECT_TRUE(in.AtEnd()) << c.version;
        ASSERT_EQ(line.Points.size(), 2u);
        EXPECT_EQ(line.Points[0]->X, c.x) << c.version;
        EXPECT_EQ(line.SecondColor, c.secondColor) << c.version;
        EXPECT_EQ(line.TwoColour, c.twoColour) << c.version;
        EXPECT_EQ(line.StartArrow, c.startArrow) << c.version;
        EXPECT_EQ(line.ArrowSize, c.arrowSize) << c.version;
    }
}

// Even at version 40, where a polyline rounds its points and skips the tail, the Bezier reads the
// full record. StartArrow 5 and the X of 0.5 therefore survive unrounded.
TEST(PolylineRecord, BezierAlwaysReadsTheFullRecord) {
    ScopedValue version(State().FileVersion, 40);
    auto source = std::make_unique<TElemBezier>();
    for (int i = 0; i < 4; ++i) {
        source->AddPoint({i + 0.5f, 1});
    }
    source->StartArrow = 5;
    StreamWriter out;
    source->SaveToStream(out);
    TElemBezier copy;
    StreamReader in(out.Data());
    copy.LoadFromStream(in);
    EXPECT_TRUE(in.AtEnd());
    EXPECT_EQ(copy.StartArrow, 5);
    EXPECT_EQ(copy.Points[0]->X, 0.5f);
}

TEST(PolylineRecord, DamagedCountsStopCleanly) {
    const QByteArray common = Hex("0001020000000000000000000000ffffff000000000000");
    {
        // A negative count is an empty list.
        const QByteArray bytes = common + Hex("feffffff"
                                              "00000000"
                                              "00"
                                              "00"
                                              "00"
                                              "01000000");
        TElemPolyline line;
        StreamReader in(bytes);
        line.LoadFromStream(in);
        // After a negative count the reader carries on through the remaining fields without
        // reading any points.
        EXPECT_TRUE(line.Points.empty());
    }
    {
        // A count far beyond the data is damage, reported before anything is allocated.
        const QByteArray bytes = common + Hex("ffffff7f"
                                              "00000000");
        // The polyline starts with two points, so the check after the throw shows the list was
        // neither cleared nor grown before the count was rejected.
        auto line = SamplePolyline();
        StreamReader in(bytes);
        EXPECT_THROW(line->LoadFromStream(in), EStreamError);
        EXPECT_EQ(line->Points.size(), 2u);
    }
}

TEST(LegacyLine, IsReadRoundedAndBecomesAPolylineWithLineDefaults) {
    // Only the two-colour settings of these defaults are checked after conversion; the other
    // fields are set so that a wrong source would show up.
    ScopedValue defaults(State().LineDefaults, TLineDefaults{5, 0x123456, 1, true, 0x00AA00, 3, 4, 2});
    ScopedValue version(State().FileVersion, 40);
    StreamWriter out;
    TElemLine written;
    written.P1 = {10.4f, 20.6f};
    written.P2 = {2.5f, 3.5f};
    written.LineWidth = 7;
    written.LineStyle = 3;
    written.LineColor = 0x0000FF;
    written.Background = true;
    written.SaveToStream(out);

    auto line = std::make_unique<TElemLine>();
    StreamReader in(out.Data());
    line->LoadFromStream(in);
    // At version 40 the legacy line rounds its points on reading, with halves going to the even
    // neighbour: 10.4→10, 20.6→21, 2.5→2 and 3.5→4.
    EXPECT_EQ(line->P1, (TPointF{10, 21}));
    EXPECT_EQ(line->P2, (TPointF{2, 4}));

    // The conversion takes ownership of the line. Width, style, colour and Background are copied
    // from the line itself, while the arrows stay off and ArrowSize is 1.
    auto polyline = ConvertLineToPolyline(std::move(line));
    ASSERT_EQ(polyline->Points.size(), 2u);
    EXPECT_EQ(*polyline->Points[1], (TPointF{2, 4}));
    EXPECT_EQ(polyline->LineWidth, 7);
    EXPECT_EQ(polyline->LineStyle, 3);
    EXPECT_EQ(polyline->LineColor, 0x0000FF);
    EXPECT_TRUE(polyline->Background);
    EXPECT_EQ(polyline->StartArrow, 0);
    EXPECT_EQ(polyline->EndArrow, 0);
    EXPECT_EQ(polyline->ArrowSize, 1);
    // The two-colour settings come from the line defaults.
    EXPECT_TRUE(polyline->TwoColour);
    EXPECT_EQ(polyline->SecondColor, 0x00AA00);
}

TEST(LegacyLine, KeepsALengthWhenScaledToAPoint) {
    TElemLine line;
    line.P1 = {0, 0};
    line.P2 = {10, 0};
    // Scaling by zero collapses both points onto the origin. P2 is then moved to (1, 1), so the
    // line keeps a non-zero length.
    line.ScaleAt({0, 0}, 0, 0);
    EXPECT_EQ(line.P2, (TPointF{1, 1}));
}

TEST(Polyline, SnapsToItsPointsOrOnlyItsEndsInSymbolMode) {
    // At zoom 1 the snap distance in units equals the distance in pixels, so (103, 4) is close
    // enough to the middle point (100, 0).
    ScopedValue zoom(State().View.ZoomX, 1.0);
    TElemPolyline line;
    for (const TPointF p : {TPointF{0, 0}, TPointF{100, 0}, TPointF{200, 0}}) {
        line.AddPoint(p);
    }
    TPointF near{103, 4};
    EXPECT_TRUE(line.SnapToConnection(near));
    EXPECT_EQ(near, (TPointF{100, 0}));
    // Constructing any polyline clears SymbolSnapMode. If the ScopedValue were set before this
    // line, the mode would be off by the time of the checks.
    TElemPolyline probe; // a new object resets the symbol switch, so set it afterwards
    ScopedValue symbols(State().SymbolSnapMode, true);
    TPointF middle{103, 4};
    // In symbol mode only the two end points are offered, so a point near the middle vertex no
    // longer snaps.
    EXPECT_FALSE(line.SnapToConnection(middle));
    TPointF end{197, 2};
    EXPECT_TRUE(line.SnapToConnection(end));
    EXPECT_EQ(end, (TPointF{200, 0}));
}

TEST(Bezier, DrawsTheFirstPointAndWholeGroupsOfThree) {
    // Rule shown by the table: fewer than four points draw nothing. Otherwise the first point plus
    // whole groups of three are drawn. For example, n = 8 gives 1 + 3·2 = 7, and the last point is
    // kept but not drawn.
    const std::pair<std::size_t, std::size_t> cases[] = {{3, 0}, {4, 4}, {5, 4}, {6, 4},
                                                         {7, 7}, {8, 7}, {9, 7}, {10, 10}};
    for (const auto& [n, drawn] : cases) {
        EXPECT_EQ(TElemBezier::DrawnPointCount(n), drawn) << n;
    }
}

using LineCanvasTest = test::CanvasFixture<200, 100>;

TEST_F(LineCanvasTest, SegmentAtNeedsThreePointsAndFindsTheFirstSegment) {
    TElemPolyline line;
    line.AddPoint({10, 10});
    line.AddPoint({100, 10});
    // With only two points, SegmentAt returns -1 even for a point lying on the line.
    EXPECT_EQ(line.SegmentAt(*canvas, {50, 10}), -1);
    line.AddPoint({100, 80});
    EXPECT_EQ(line.SegmentAt(*canvas, {50, 10}), 0);
    // (100, 50) lies on the second, vertical segment, so its index is 1; (50, 50) is off both
    // segments.
    EXPECT_EQ(line.SegmentAt(*canvas, {100, 50}), 1);
    EXPECT_EQ(line.SegmentAt(*canvas, {50, 50}), -1);
}

TEST_F(LineCanvasTest, HitRegionCoversTheToleranceAndNoMore) {
    TElemPolyline line;
    line.LineWidth = 2;
    line.AddPoint({10, 50});
    line.AddPoint({150, 50});
    // Tolerance at scale 1: 2 pixels + 1, plus half the line width (1): 4 units each side.
    EXPECT_TRUE(line.HitTest(*canvas, 80, 50 + 3));
    // Worked example: 50 − 4 = 46 is at the edge of the 4-unit band and still hits, while 55 is
    // outside. Beyond the end point at x = 150 nothing hits at x = 170.
    EXPECT_TRUE(line.HitTest(*canvas, 80, 50 - 4));
    EXPECT_FALSE(line.HitTest(*canvas, 80, 50 + 5));
    EXPECT_FALSE(line.HitTest(*canvas, 170, 50));
}

TEST_F(LineCanvasTest, StyleAboveSixDrawsSolidAndIsStoredAsSolid) {
    TElemPolyline line;
    line.LineWidth = 2;
    // Style 9 is past the last style the line knows.
    line.LineStyle = 9;
    line.AddPoint({10, 50});
    line.AddPoint({190, 50});
    line.Draw(*canvas);
    // Draw both renders the out-of-range style as solid and writes 0 back to the object, so a
    // later save stores solid.
    EXPECT_EQ(line.LineStyle, 0);
    // The ends are skipped so that the cap pixels do not matter. Every pixel between them must be
    // black, with no dash gaps.
    for (int x = 12; x < 188; ++x) {
        ASSERT_EQ(image.pixel(x, 50), qRgb(0, 0, 0)) << x;
    }
}

TEST_F(LineCanvasTest, TwoColourDashesShowTheSecondColourInTheGaps) {
    TElemPolyline line;
    line.LineWidth = 3;
    line.LineStyle = 2; // long dashes
    line.TwoColour = true;
    line.SecondColor = 0x00FF00;
    // The colour value 0x0000FF is drawn as qRgb(255, 0, 0). TColor therefore keeps red in its
    // lowest byte, and 0x00FF00 is green in both orders.
    line.LineColor = 0x0000FF;
    line.AddPoint({10, 50});
    line.AddPoint({190, 50});
    line.Draw(*canvas);
    int red = 0, green = 0, other = 0;
    for (int x = 20; x < 180; ++x) {
        const QRgb c = image.pixel(x, 50);
        red += c == qRgb(255, 0, 0);
        green += c == qRgb(0, 255, 0);
        other += c != qRgb(255, 0, 0) && c != qRgb(0, 255, 0);
    }
    EXPECT_GT(red, 40);
    EXPECT_GT(green, 20);
    // No pixel on row 50 may be a blend, so both colours are drawn without smoothing along the
    // centre row.
    EXPECT_EQ(other, 0);
}

TEST_F(LineCanvasTest, AnArrowOnADoubledEndPointStillPointsAlongTheLine) {
    TElemPolyline line;
    line.LineWidth = 2;
    line.EndArrow = 2;
    line.AddPoint({20, 50});
    line.AddPoint({150, 50});
    // Repeating the last point gives a zero-length final segment. The head must still take its
    // direction from the earlier stretch and point along +x.
    line.AddPoint({150, 50});
    line.Draw(*canvas);
    // The filled triangle lies behind the tip, left of x = 150, spread across the line.
    EXPECT_EQ(image.pixel(134, 50 - 3), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(134, 50 + 3), qRgb(0, 0, 0));
    // Beyond the tip at 150 the image stays white, so the head is not flipped past the end point.
    EXPECT_EQ(image.pixel(160, 50 - 4), qRgb(255, 255, 255));
    const TRectF bounds = line.GetBounds(canvas.get());
    // The bounds reach beyond ±5 of the line because they include the spread of the head, not just
    // the 2-unit stroke.
    EXPECT_LT(bounds.Top, 45);
    EXPECT_GT(bounds.Bottom, 55);
}

// A filled triangle at the end (180, 50) of a line that arrives from the left, width 2: inked just
// off the line, 16 units behind the tip.
bool EndArrowDrawn(const QImage& image) {
    // Checks both sides, three units off the centre line, so that a plain stroke without a head
    // cannot pass.
    return image.pixel(164, 47) == qRgb(0, 0, 0) && image.pixel(164, 53) == qRgb(0, 0, 0);
}

TEST_F(LineCanvasTest, NoLineTakesAwayOnlyTheStrokesOfACurve) {
    const struct {
        bool bezier;
        bool noLine;
        bool stroke;
    } cases[] = {{false, false, true}, {false, true, true}, {true, false, true}, {true, true, false}};
    for (const auto& c : cases) {
        image.fill(Qt::white);
        std::unique_ptr<TElemPolyline> line =
            c.bezier ? std::make_unique<TElemBezier>() : std::make_unique<TElemPolyline>();
        line->LineWidth = 2;
        line->NoLine = c.noLine;
        line->EndArrow = 2;
        for (const float x : {20.0f, 80.0f, 120.0f, 180.0f}) {
            line->AddPoint({x, 50});
        }
        line->Draw(*canvas);
        canvas->SetLogicalMapping(1, 1, {0, 0});
        const std::string what = std::string(c.bezier ? "curve" : "polyline") + (c.noLine ? ", NoLine" : "");
        EXPECT_EQ(image.pixel(60, 50) == qRgb(0, 0, 0), c.stroke) << what;
        EXPECT_TRUE(EndArrowDrawn(image)) << what;
    }
}

TEST_F(LineCanvasTest, BezierEndArrowSitsAtTheLastStoredPoint) {
    // Four points make the drawn curve from 20 to 120; the fifth, at 180, is kept but not drawn.
    TElemBezier curve;
    curve.LineWidth = 2;
    curve.EndArrow = 2;
    for (const float x : {20.0f, 50.0f, 90.0f, 120.0f, 180.0f}) {
        curve.AddPoint({x, 50});
    }
    curve.Draw(*canvas);
    EXPECT_TRUE(EndArrowDrawn(image));
    // No head at the last drawn point: (104, 47) would be inked if the head sat at 120.
    EXPECT_EQ(image.pixel(104, 47), qRgb(255, 255, 255)) << "nothing at the last drawn point";
    EXPECT_EQ(image.pixel(150, 50), qRgb(255, 255, 255)) << "the surplus stretch is not drawn";
    // Hit shape and bounds take the head where it is drawn.
    canvas->SetLogicalMapping(1, 1, {0, 0});
    // The hit test at 170 falls inside the head near 180, on the surplus stretch that is not
    // drawn.
    EXPECT_TRUE(curve.HitTest(*canvas, 170, 50));
    EXPECT_GE(curve.GetBounds(canvas.get()).Right, 180);
}

} // namespace
} // namespace korvo

namespace korvo {
namespace {

TEST_F(LineCanvasTest, EveryArrowStyleDrawsAtBothEnds) {
    // The old canvas is released before the image it paints on is replaced, then rebuilt on a
    // larger image. Ten rows, at y = 30·style up to 300, must fit within a height of 330.
    canvas.reset();
    image = QImage(420, 330, QImage::Format_RGB32);
    image.fill(Qt::white);
    canvas = std::make_unique<Canvas>(image);
    canvas->SetLogicalMapping(1, 1, {0, 0});
    for (std::uint8_t style = 1; style <= 10; ++style) {
        TElemPolyline line;
        line.LineWidth = 2;
        line.StartArrow = style;
        line.EndArrow = style;
        // The sizes cycle through 1, 2, 0 as the style goes from 1 to 10, so each size is drawn
        // several times.
        line.ArrowSize = style % 3;
        const float y = 30.0f * style;
        line.AddPoint({60, y});
        line.AddPoint({360, y});
        line.Draw(*canvas);
        canvas->SetLogicalMapping(1, 1, {0, 0});
        // Something of the head stands off the line near both tips.
        auto inked = [&](int x0, int x1) {
            for (int x = x0; x <= x1; ++x) {
                for (int dy : {-3, 3}) {
                    if (image.pixel(x, static_cast<int>(y) + dy) != qRgb(255, 255, 255)) {
                        return true;
                    }
                }
            }
            return false;
        };
        EXPECT_TRUE(inked(50, 75)) << int(style);
        EXPECT_TRUE(inked(345, 370)) << int(style);
    }
    canvas->End();
    // The finished image is kept as arrows.png.
    test::KeepRendering(image, QStringLiteral("arrows.png"));
}

} // namespace
} // namespace korvo

namespace korvo {
namespace {

TEST_F(LineCanvasTest, HugeCoordinatesAndWidthsSaturateInsteadOfOverflowing) {
    // Both ±3e9 lie outside the int32 range. 2147483520 is the largest float below 2^31, so it
    // fits as a float but sits at the edge once rounded to an integer.
    for (const float far : {3e9f, -3e9f, 2147483520.0f}) {
        TElemPolyline line;
        // The largest int32 width, so adding the hit tolerance or the arrow size to it would
        // overflow without saturation.
        line.LineWidth = std::numeric_limits<std::int32_t>::max();
        line.EndArrow = 4;
        line.AddPoint({far, far});
        line.AddPoint({far, 0});
        const TRect screen = line.GetScreenRect(*canvas);
        // A wrapped coordinate would flip the rectangle and give Left greater than Right.
        EXPECT_LE(screen.Left, screen.Right);
        (void)line.HitTest(*canvas, 10, 10); // a line that wide may well cover the point
        TElemLine legacy;
        legacy.P1 = {far, far};
        // A far anchor that wrapped around could land on the origin; a saturated one stays far
        // away.
        EXPECT_FALSE(legacy.GetAnchorRegion(*canvas).Contains({0, 0}));
    }
}

} // namespace
} // namespace korvo

namespace korvo {
namespace {

// Arrow heads at the tip (100, 0) of a line arriving from the left, line width 2: the size unit s
// is 3, 6 and 12 for the sizes small, medium and large; R = (101, 0) lies one unit beyond the tip.
TEST(ArrowHead, VerticesOfEveryStyleAndSize) {
    using Figure = TArrowHead::Figure;
    // One arrow style with the figure kind, fill and vertices expected for it.
    struct Case {
        std::uint8_t style;
        Figure kind;
        bool hollow;
        std::vector<TPointF> points; // at s = 1: scaled by s below, then moved to the tip
    };
    // Offsets from the tip T at s = 1 (B = T − 3.4 s, R = T + 1 is added separately).
    const Case cases[] = {
        {1, Figure::Polygon, true, {{-3.4f, 0.9f}, {0, 0}, {-3.4f, -0.9f}}},
        {2, Figure::Polygon, false, {{-3.4f, 0.9f}, {0, 0}, {-3.4f, -0.9f}}},
        {3, Figure::OpenPolyline, false, {{-3.4f, 0.9f}, {0, 0}, {-3.4f, -0.9f}}},
        {6, Figure::Polygon, true, {{-2, 0}, {-1, 1}, {0, 0}, {-1, -1}}},
        {7, Figure::Polygon, false, {{-2, 0}, {-1, 1}, {0, 0}, {-1, -1}}},
        {8, Figure::Polygon, true, {{-2, 1}, {-2, -1}, {0, -1}, {0, 1}}},
        {9, Figure::Polygon, false, {{-2, 1}, {-2, -1}, {0, -1}, {0, 1}}},
        {10, Figure::Bar, false, {{0, 1}, {0, -1}}},
    };
    // Each arrow size is paired with its size unit s at line width 2. Every case offset is scaled
    // by that unit before comparing.
    for (const auto& [size, s] : {std::pair{0, 3.0f}, std::pair{1, 6.0f}, std::pair{2, 12.0f}}) {
        for (const Case& c : cases) {
            // The arguments are the tip, the point the line arrives from, the style, the line
            // width and the arrow size.
            const TArrowHead head = ArrowHeadAt({100, 0}, {0, 0}, c.style, 2, size);
            EXPECT_EQ(head.Kind, c.kind) << int(c.style);
            EXPECT_EQ(head.Hollow, c.hollow) << int(c.style);
            ASSERT_EQ(head.Points.size(), c.points.size()) << int(c.style);
            // Styles 1 to 3 are measured from the tip, the others from R.
            const float base = c.style <= 3 ? 100.0f : 101.0f;
            for (std::size_t k = 0; k < c.points.size(); ++k) {
                EXPECT_NEAR(head.Points[k].X, base + s * c.points[k].X, 1e-4)
                    << int(c.style) << " size " << size;
                EXPECT_NEAR(head.Points[k].Y, s * c.points[k].Y, 1e-4) << int(c.style) << " size " << size;
            }
        }
        for (const std::uint8_t style : {std::uint8_t{4}, std::uint8_t{5}}) {
            // Styles 4 and 5 give a circle, hollow for 4. Its centre lies s behind R, for example
            // 101 − 12 = 89 at size 2, and its radius is s.
            const TArrowHead circle = ArrowHeadAt({100, 0}, {0, 0}, style, 2, size);
            EXPECT_EQ(circle.Kind, TArrowHead::Figure::Circle);
            EXPECT_EQ(circle.Hollow, style == 4);
            EXPECT_NEAR(circle.Centre.X, 101 - s, 1e-4);
            EXPECT_NEAR(circle.Radius, s, 1e-9);
        }
    }
    // Arrow size 0 with line width 0 gives the unit 1.
    EXPECT_NEAR(ArrowHeadAt({100, 0}, {0, 0}, 5, 0, 0).Radius, 1, 1e-9);
    // Pointing down the page (Y grows downwards): the head turns with the line.
    const TArrowHead down = ArrowHeadAt({0, 100}, {0, 0}, 2, 2, 1);
    // With the line arriving from above, the base lies 3.4·6 = 20.4 units before the tip, at y =
    // 79.6.
    EXPECT_NEAR(down.Points[0].Y, 100 - 3.4 * 6, 1e-4);
    // The absolute value is used because which side the first vertex falls on depends on the turn
    // direction. Only its distance of 5.4 from the axis is fixed.
    EXPECT_NEAR(std::abs(down.Points[0].X), 0.9 * 6, 1e-4);
}

TEST_F(LineCanvasTest, PolylinesWithTooFewPointsAreSafeEverywhere) {
    // Counts 0 and 1 cover an empty polyline and a single point. Every drawing, hit, bounds,
    // segment, snap, rotate and stream path must cope with both.
    for (int count = 0; count < 2; ++count) {
        TElemPolyline line;
        line.StartArrow = 2;
        line.EndArrow = 3;
        for (int i = 0; i < count; ++i) {
            line.AddPoint({10, 10});
        }
        line.Draw(*canvas);
        canvas->SetLogicalMapping(1, 1, {0, 0});
        (void)line.GetHitRegion(*canvas, true);
        (void)line.GetBounds(canvas.get());
        (void)line.GetScreenRect(*canvas);
        EXPECT_EQ(line.SegmentAt(*canvas, {10, 10}), -1);
        EXPECT_TRUE(line.GetSegmentRegion(*canvas, false, 0).IsEmpty());
        TPointF p{10, 10};
        // Snapping succeeds only with the one point, which lies exactly at (10, 10). With no
        // points there is nothing to snap to.
        EXPECT_EQ(line.SnapToConnection(p), count == 1);
        line.RotateAt({0, 0}, 1);
        StreamWriter out;
        line.SaveToStream(out);
        TElemPolyline copy;
        StreamReader in(out.Data());
        copy.LoadFromStream(in);
        // The loaded copy must keep the short point list after rotating and saving, without
        // padding it or rejecting it.
        EXPECT_EQ(copy.Points.size(), static_cast<std::size_t>(count));
    }
}

} // namespace
} // namespace korvo
