// The SVG writer: header, numbers, colours, dash arrays, escaping and the exact text of every
// element; and what each object kind writes through it.
#include "objects/bitmap.h"
#include "objects/component.h"
#include "objects/contact.h"
#include "objects/dimension.h"
#include "objects/group.h"
#include "objects/lines.h"
#include "objects/processstate.h"
#include "objects/shapes.h"
#include "objects/solderpoint.h"
#include "objects/svg.h"
#include "objects/text.h"
#include "support/object_builders.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <cmath>
#include <numbers>

namespace korvo {
namespace {

using std::numbers::pi;

constexpr int kHeaderLines = 16;

// The element lines written after the header.
QStringList Body(const TSVG& svg) {
    return svg.Lines.mid(kHeaderLines);
}

QStringList Written(TElement& e) {
    TSVG svg(100, 100, QStringLiteral("t"));
    e.WriteSvg(svg);
    return Body(svg);
}

int CountStarting(const QStringList& lines, const QString& start) {
    return int(
        std::count_if(lines.begin(), lines.end(), [&](const QString& l) { return l.startsWith(start); }));
}

// --- Writer --------------------------------------------------------------------------------------

TEST(SvgWriter, HeaderAndClosingLineWithCrLf) {
    // Every line in the file, the closing one included, ends in CR LF. Lines holds the sixteen
    // header lines, and FileBytes adds the closing </svg> after them. The title is the sixth line,
    // at index 5.
    const TSVG svg(2970, 2100, QStringLiteral("Plan"));
    const QByteArray expected = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
                                "<!-- Created with \"Korvo\" (https://korvo.example/) -->\r\n"
                                "<svg version=\"1.1\" baseProfile=\"full\"\r\n"
                                "xmlns=\"http://www.w3.org/2000/svg\"\r\n"
                                "width=\"2970\" height=\"2100\">\r\n"
                                "<title>Plan</title>\r\n"
                                "<defs>\r\n"
                                "<style type=\"text/css\">\r\n"
                                "<![CDATA[\r\n"
                                "polyline {stroke-linecap:round; stroke-linejoin:round}\r\n"
                                "polygon {stroke-linecap:round; stroke-linejoin:round}\r\n"
                                "path {stroke-linecap:round; stroke-linejoin:round}\r\n"
                                "circle {stroke-linecap:round; stroke-linejoin:round}\r\n"
                                "]]>\r\n"
                                "</style>\r\n"
                                "</defs>\r\n"
                                "</svg>\r\n";
    // The width and height go into the svg tag exactly as given to the constructor, and the title
    // goes into the title element.
    EXPECT_EQ(svg.FileBytes(), expected);
    EXPECT_EQ(svg.Lines.size(), kHeaderLines);
}

TEST(SvgWriter, TitleIsEscapedAndUtf8) {
    // The title mixes several cases. An ampersand becomes &amp;. '<' and 'ä' become decimal
    // references. A Greek letter is kept as itself. The control U+0007 is dropped. In the file
    // bytes, Ω appears as its two-byte UTF-8 form.
    const TSVG svg(10, 10, QStringLiteral("R&D <\u00E4> \u03A9\u0007"));
    EXPECT_EQ(svg.Lines[5], QStringLiteral("<title>R&amp;D &#60;&#228;> \u03A9</title>"));
    EXPECT_TRUE(svg.FileBytes().contains("<title>R&amp;D &#60;&#228;> \xCE\xA9</title>\r\n"));
}

TEST(SvgWriter, FormatNumber) {
    struct Case {
        std::int32_t scale;
        std::int64_t n;
        const char* text;
    };
    // The scale sets the number of decimals: 10 gives one, 100 gives two and 1000 gives three,
    // padded with zeros, as in 100,5 → "0.05" and 100,100 → "1.00". A negative value whose whole
    // part is zero keeps its sign: 100,-5 → "-0.05". Scale 7 is none of these and writes the plain
    // integer.
    const Case cases[] = {
        {1, 5, "5"},           {1, -1234, "-1234"},       {10, 5, "0.5"},
        {10, -1234, "-123.4"}, {100, 5, "0.05"},          {100, -1234, "-12.34"},
        {100, 0, "0.00"},      {100, -5, "-0.05"},        {100, 100, "1.00"},
        {1000, 5, "0.005"},    {1000, -12345, "-12.345"}, {7, 42, "42"}, // an unknown scale counts as 1
    };
    TSVG svg(1, 1, QString());
    for (const Case& c : cases) {
        svg.NumberScale = c.scale;
        EXPECT_EQ(svg.FormatNumber(c.n), QString::fromLatin1(c.text)) << c.scale << " " << c.n;
    }
    // The smallest 64-bit value has no positive counterpart in int64, so this case checks that its
    // full digits and sign still come out.
    svg.NumberScale = 1;
    EXPECT_EQ(svg.FormatNumber(std::numeric_limits<std::int64_t>::min()),
              QStringLiteral("-9223372036854775808"));
}

TEST(SvgWriter, FormatColor) {
    // Colours are read with red in the lowest byte. 0x0000FF is pure red, and 0x123456 gives red
    // 0x56 = 86, green 0x34 = 52 and blue 0x12 = 18. A negative colour, here -16, writes black.
    // The result carries its own quotes, ready to follow an '='.
    EXPECT_EQ(TSVG::FormatColor(clBlack), QStringLiteral("\"rgb(0,0,0)\""));
    EXPECT_EQ(TSVG::FormatColor(0x0000FF), QStringLiteral("\"rgb(255,0,0)\""));
    EXPECT_EQ(TSVG::FormatColor(0x123456), QStringLiteral("\"rgb(86,52,18)\""));
    EXPECT_EQ(TSVG::FormatColor(-16), QStringLiteral("\"rgb(0,0,0)\""));
}

TEST(SvgWriter, DashArray) {
    // For width 3 every pattern is a multiple of the width w. Style 1 is 2w,4w and style 2 is
    // 8w,5w. Styles 3 and 4 mix 2w and 8w dashes with 4w gaps. Styles 5 and 6 are zero-length
    // dashes every 2w and 4w, which the round caps set in the header turn into dots.
    const char* expected[] = {
        "stroke-dasharray=\"none\"",
        "stroke-dasharray=\"6,12\"",
        "stroke-dasharray=\"24,15\"",
        "stroke-dasharray=\"6,12,24,12\"",
        "stroke-dasharray=\"6,12,6,12,24,12\"",
        "stroke-dasharray=\"0,6\"",
        "stroke-dasharray=\"0,12\"",
    };
    for (int style = 0; style <= 6; ++style) {
        EXPECT_EQ(TSVG::DashArray(style, 3), QString::fromLatin1(expected[style])) << style;
    }
    // Width 0 dashes like width 1, as on screen; styles beyond 6 draw solid.
    EXPECT_EQ(TSVG::DashArray(2, 0), QStringLiteral("stroke-dasharray=\"8,5\""));
    EXPECT_EQ(TSVG::DashArray(7, 3), QStringLiteral("stroke-dasharray=\"none\""));
}

TEST(SvgWriter, EscapingTable) {
    // Each pair is an input and the output of EscapeText. '&', '<', the listed Latin-1 letters and
    // signs and the euro sign become decimal references. '>' and '"' are left as they are in text
    // content.
    const std::pair<QString, QString> table[] = {
        {QStringLiteral("&"), QStringLiteral("&amp;")},
        {QStringLiteral("\u00C4"), QStringLiteral("&#196;")},
        {QStringLiteral("\u00D6"), QStringLiteral("&#214;")},
        {QStringLiteral("\u00DC"), QStringLiteral("&#220;")},
        {QStringLiteral("\u00E4"), QStringLiteral("&#228;")},
        {QStringLiteral("\u00F6"), QStringLiteral("&#246;")},
        {QStringLiteral("\u00FC"), QStringLiteral("&#252;")},
        {QStringLiteral("\u00DF"), QStringLiteral("&#223;")},
        {QStringLiteral("\u00B5"), QStringLiteral("&#181;")},
        {QStringLiteral("\u20AC"), QStringLiteral("&#8364;")},
        {QStringLiteral("\u00A7"), QStringLiteral("&#167;")},
        {QStringLiteral("<"), QStringLiteral("&#60;")},
        {QStringLiteral("\u00A9"), QStringLiteral("&#169;")},
        {QStringLiteral("\u00B0"), QStringLiteral("&#176;")},
        {QStringLiteral("\u00D8"), QStringLiteral("&#216;")},
        {QStringLiteral(">"), QStringLiteral(">")},
        {QStringLiteral("\""), QStringLiteral("\"")},
        // Other characters stay as they are (the file is UTF-8); controls are dropped.
        {QStringLiteral("\u00E9\u03A9"), QStringLiteral("\u00E9\u03A9")},
        {QStringLiteral("a\tb\nc\u0001\u007F\u0085d"), QStringLiteral("abcd")},
        // An ampersand brought in by a reference is not escaped again.
        {QStringLiteral("&\u00C4&"), QStringLiteral("&amp;&#196;&amp;")},
    };
    for (const auto& [text, escaped] : table) {
        EXPECT_EQ(TSVG::EscapeText(text), escaped) << text.toStdString();
    }
    // EscapeAttribute also turns '"' into &#34;, since attribute values are written between double
    // quotes. The text template check shows the same on a font name.
    EXPECT_EQ(TSVG::EscapeAttribute(QStringLiteral("A \"B\" & C")), QStringLiteral("A &#34;B&#34; &amp; C"));
}

TEST(SvgWriter, ElementTemplates) {
    // Each Add call appends one line, and BeginPath through EndPath together append one path line.
    // Body therefore holds seven lines in call order.
    TSVG svg(100, 100, QString());
    const std::array<TPointF, 2> two{TPointF{1, 2}, TPointF{3, 4}};
    // A last argument of 0 comes out as stroke-width 1 with no dash array. The expected line
    // element has two blanks before fill, and the comparison is exact.
    svg.AddLine({1, 2}, {3, 4}, 0x0000FF, 0);
    svg.AddPolyline(two, clBlack, 2, 0);
    svg.AddPolyline(two, clBlack, 2, 1);
    // A std::nullopt fill or stroke is written as "none". The second polygon's style 5 at width 3
    // gives the dots "0,6".
    svg.AddPolygon(two, 0x00FF00, std::nullopt, 3, 0);
    svg.AddPolygon(two, std::nullopt, clBlack, 3, 5);
    svg.AddCircle({10, 20}, 6, clBlack, std::nullopt, 2, 0);
    // The last argument is copied as it stands into the tag, before d. The sharp rectangle below
    // uses this for its caps and joins.
    svg.BeginPath(std::nullopt, clBlack, 2, 2, QStringLiteral("style=\"x\""));
    svg.PathMoveTo({1, 2});
    svg.PathLineTo(two);
    svg.PathQuadTo({5, 6}, {7, 8});
    svg.PathCubicTo({1, 2}, {3, 4}, {5, 6});
    // In d, an arc is "A rx ry 0 large sweep x y": the bool becomes the large-arc flag (1 here, 0
    // in the scale test), and rotation and sweep are written as 0. Each Path call appends its
    // letter and numbers after a blank, which is why d starts with " M".
    svg.PathArcTo(20, 20, true, {9, 10});
    svg.PathClose();
    svg.EndPath();
    const QStringList expected{
        "<line x1=\"1\" y1=\"2\" x2=\"3\" y2=\"4\"  fill=\"none\" stroke=\"rgb(255,0,0)\" stroke-width=\"1\" "
        "/>",
        "<polyline points=\"1 2 3 4\" fill=\"none\" stroke=\"rgb(0,0,0)\" stroke-width=\"2\" />",
        "<polyline points=\"1 2 3 4\" fill=\"none\" stroke=\"rgb(0,0,0)\" stroke-width=\"2\" "
        "stroke-dasharray=\"4,8\" />",
        "<polygon points=\"1 2 3 4\" fill=\"rgb(0,255,0)\" stroke=\"none\" stroke-width=\"3\" />",
        "<polygon points=\"1 2 3 4\" fill=\"none\" stroke=\"rgb(0,0,0)\" stroke-width=\"3\" "
        "stroke-dasharray=\"0,6\" />",
        "<circle cx=\"10\" cy=\"20\" r=\"6\" fill=\"rgb(0,0,0)\" stroke=\"none\" stroke-width=\"2\" />",
        "<path fill=\"none\" stroke=\"rgb(0,0,0)\" stroke-width=\"2\" stroke-dasharray=\"16,10\" style=\"x\" "
        "d=\" M 1 2 L 1 2 3 4 Q 5 6 7 8 C 1 2 3 4 5 6 A 20 20 0 1 0 9 10 Z\" />",
    };
    EXPECT_EQ(Body(svg), expected);
}

TEST(SvgWriter, ScaleAndOffset) {
    // Worked case for scale 100 and offset (100, 50). The point (112.3456, 50) becomes (12.3456,
    // 0), written "12.35 0.00". The circle centre (100, 60) becomes "0.00 10.00", while the radius
    // 2.5 is only formatted, as "2.50", not shifted.
    TSVG svg(100, 100, QString());
    svg.NumberScale = 100;
    svg.Offset = {100, 50};
    const std::array<TPointF, 1> point{TPointF{112.3456f, 50}};
    svg.AddPolyline(point, clBlack, 1, 0);
    svg.AddCircle({100, 60}, 2.5, std::nullopt, clBlack, 1, 0);
    svg.BeginPath(std::nullopt, clBlack, 1, 0);
    // Cubic pieces are written in whole units whatever the scale.
    svg.PathCubicTo({110.4f, 50}, {111, 51}, {112, 52});
    // The arc radii are formatted but not shifted. Its end point (101, 49) becomes (1, -1),
    // written "1.00 -1.00".
    svg.PathArcTo(7.5, 7.5, false, {101, 49});
    svg.EndPath();
    // The scale is read each time an element is written, not fixed when the writer is made. Set
    // back to 1, the same point now comes out as "12 0".
    svg.NumberScale = 1;
    svg.AddPolygon(point, std::nullopt, clBlack, 1, 0);
    const QStringList body = Body(svg);
    ASSERT_EQ(body.size(), 4);
    EXPECT_TRUE(body[0].startsWith(QStringLiteral("<polyline points=\"12.35 0.00\"")))
        << body[0].toStdString();
    EXPECT_TRUE(body[1].startsWith(QStringLiteral("<circle cx=\"0.00\" cy=\"10.00\" r=\"2.50\"")));
    EXPECT_TRUE(body[2].endsWith(QStringLiteral("d=\" C 10 0 11 1 12 2 A 7.50 7.50 0 0 0 1.00 -1.00\" />")))
        << body[2].toStdString();
    EXPECT_TRUE(body[3].startsWith(QStringLiteral("<polygon points=\"12 0\"")));
}

TEST(SvgWriter, TextTemplateKeepsFontNameAsIs) {
    TSVG svg(100, 100, QString());
    TSVG::TextStyle style;
    // %1 and %2 in the font name and the text are QString::arg markers, and they survive
    // unchanged. The content gets text escaping (< becomes &#60;) and the font name gets attribute
    // escaping (quotes become &#34;). The position has two decimals and the rotation and scales
    // three, though the template test at the same default scale wrote whole numbers.
    style.FontName = QStringLiteral("My \"%1\" Font");
    style.SizePoints = 12;
    style.Bold = true;
    style.Color = 0x0000FF;
    svg.AddText(QStringLiteral("A<B %2"), {100, 200}, 0, 1, 1, style);
    EXPECT_EQ(Body(svg).value(0),
              QStringLiteral("<text x=\"100.00\" y=\"200.00\" font-family =\"My &#34;%1&#34; Font\" "
                             "font-size =\"12pt\" font-weight=\"bold\" font-style=\"normal\" "
                             "fill=\"rgb(255,0,0)\" transform=\" rotate(0.000) scale(1.000,1.000)\">A&#60;B "
                             "%2</text>"));
}

// The position written goes back through rotate(a) scale(sx, sy) to the page point given.
TEST(SvgWriter, TextPositionIsUndoneByItsTransform) {
    TSVG svg(100, 100, QString());
    // With offset (10, 20), the page point (110, 220) is (100, 200) on the page. The lines below
    // multiply the written x and y by the scales and rotate by the written angle. This must give
    // back (100, 200) within 0.02, the rounding of a two-decimal position.
    svg.Offset = {10, 20};
    svg.AddText(QStringLiteral("x"), {110, 220}, 30, 2, -0.5, {});
    const QRegularExpression re(QStringLiteral("x=\"([-0-9.]+)\" y=\"([-0-9.]+)\".*rotate\\(([-0-9.]+)\\) "
                                               "scale\\(([-0-9.]+),([-0-9.]+)\\)"));
    const auto m = re.match(Body(svg).value(0));
    ASSERT_TRUE(m.hasMatch());
    const double x = m.captured(1).toDouble() * m.captured(4).toDouble();
    const double y = m.captured(2).toDouble() * m.captured(5).toDouble();
    const double a = m.captured(3).toDouble() * pi / 180;
    EXPECT_NEAR(std::cos(a) * x - std::sin(a) * y, 100, 0.02);
    EXPECT_NEAR(std::sin(a) * x + std::cos(a) * y, 200, 0.02);
    // The negative scale of -0.5 is written with its sign and three decimals.
    EXPECT_EQ(m.captured(5), QStringLiteral("-0.500"));
}

// --- Kinds ---------------------------------------------------------------------------------------

// A plain blue polyline two units wide.
std::unique_ptr<TElemPolyline> Polyline(std::initializer_list<TPointF> points) {
    // 0x0000FF is written as rgb(255,0,0) in every check on these lines.
    return test::MakePolyline(points, 2, 0x0000FF);
}

TEST(SvgKinds, PolylineTwoColourPassThenDashedLine) {
    // The first x, 12.3456, is written "12.35", so polyline points carry two decimals in page
    // coordinates.
    auto line = Polyline({{12.3456f, 20}, {100, 20}});
    line->TwoColour = true;
    line->SecondColor = 0x00FF00;
    line->LineStyle = 2;
    // Two passes are written. First comes a solid line in SecondColor, then the main colour with
    // the style's dashes (8w,5w, which is 16,10 for width 2) over it, so the second colour fills
    // the gaps.
    EXPECT_EQ(
        Written(*line),
        (QStringList{"<polyline points=\"12.35 20.00 100.00 20.00\" fill=\"none\" stroke=\"rgb(0,255,0)\" "
                     "stroke-width=\"2\" />",
                     "<polyline points=\"12.35 20.00 100.00 20.00\" fill=\"none\" stroke=\"rgb(255,0,0)\" "
                     "stroke-width=\"2\" stroke-dasharray=\"16,10\" />"}));
    // A solid two-colour line and an unknown style write one solid line, as they draw.
    line->LineStyle = 9;
    const QStringList solid = Written(*line);
    ASSERT_EQ(solid.size(), 1);
    EXPECT_FALSE(solid[0].contains(QStringLiteral("dasharray")));
    EXPECT_EQ(line->LineStyle, 9) << "writing changes nothing";
}

TEST(SvgKinds, ArrowHeadsOfEveryFigure) {
    struct Case {
        std::uint8_t style;
        const char* element;
        bool whiteFill;
    };
    // Each style adds exactly one element after the line. Styles 3 and 10 are polylines, 4 and 5
    // are circles and the rest are polygons. Styles 1, 4, 6 and 8 are filled white; styles 2, 5, 7
    // and 9 are filled in the line colour.
    const Case cases[] = {{1, "<polygon", true},   {2, "<polygon", false}, {3, "<polyline", false},
                          {4, "<circle", true},    {5, "<circle", false},  {6, "<polygon", true},
                          {7, "<polygon", false},  {8, "<polygon", true},  {9, "<polygon", false},
                          {10, "<polyline", false}};
    for (const Case& c : cases) {
        auto line = Polyline({{0, 0}, {100, 0}});
        line->EndArrow = c.style;
        const QStringList lines = Written(*line);
        ASSERT_EQ(lines.size(), 2) << int(c.style);
        EXPECT_TRUE(lines[1].startsWith(QLatin1String(c.element))) << int(c.style) << lines[1].toStdString();
        // Every head is stroked in the line colour, whatever its fill.
        EXPECT_TRUE(lines[1].contains(QStringLiteral("stroke=\"rgb(255,0,0)\"")));
        if (QLatin1String(c.element) != QLatin1String("<polyline")) {
            EXPECT_TRUE(lines[1].contains(c.whiteFill ? QStringLiteral("fill=\"rgb(255,255,255)\"")
                                                      : QStringLiteral("fill=\"rgb(255,0,0)\"")))
                << int(c.style);
        }
    }
    // The tip of a triangle is the line's end.
    auto line = Polyline({{0, 0}, {100, 0}});
    line->StartArrow = 2;
    // A start arrow puts its tip at the first point, (0, 0), written with two decimals.
    EXPECT_TRUE(Written(*line).value(1).contains(QStringLiteral(" 0.00 0.00 ")));
}

TEST(SvgKinds, BezierPathInWholeUnits) {
    // Five points are stored, but only the first four make the cubic: M to the first, then C with
    // the next three. The x of 0.4 rounds to 0, the y of 10.6 rounds to 11, and width 0 is written
    // as stroke-width 1.
    TElemBezier curve;
    for (const TPointF p :
         {TPointF{0.4f, 0}, TPointF{10, 0}, TPointF{20, 10.6f}, TPointF{30, 10}, TPointF{40, 0}}) {
        curve.AddPoint(p);
    }
    curve.LineWidth = 0;
    curve.LineColor = clBlack;
    curve.LineStyle = 0;
    curve.TwoColour = false;
    curve.StartArrow = curve.EndArrow = 0;
    EXPECT_EQ(Written(curve), QStringList{"<path fill=\"none\" stroke=\"rgb(0,0,0)\" stroke-width=\"1\" "
                                          "d=\" M 0 0 C 10 0 20 11 30 10\" />"});
}

TEST(SvgKinds, NoLineWritesWhatIsDrawn) {
    // A polyline is drawn whatever NoLine says: both passes and its arrow.
    auto line = Polyline({{0, 0}, {100, 0}});
    line->NoLine = true;
    line->TwoColour = true;
    line->SecondColor = 0x00FF00;
    line->LineStyle = 2;
    line->EndArrow = 2;
    // The three lines are the solid SecondColor pass, the dashed pass and the end arrow's polygon.
    const QStringList lines = Written(*line);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[0].contains(QStringLiteral("stroke=\"rgb(0,255,0)\"")));
    EXPECT_TRUE(lines[1].contains(QStringLiteral("stroke-dasharray")));
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("<polygon ")));

    // A curve with NoLine keeps its arrow heads, and they sit at its last stored point, here a
    // fifth point beyond the drawn segment.
    TElemBezier curve;
    for (const TPointF p :
         {TPointF{0, 0}, TPointF{10, 0}, TPointF{20, 10}, TPointF{30, 10}, TPointF{40, 0}}) {
        curve.AddPoint(p);
    }
    curve.LineColor = clBlack;
    // EndArrow 2 gives a polygon whose points include (40, 0), the fifth stored point, though the
    // path ends at (30, 10).
    curve.EndArrow = 2;
    QStringList written = Written(curve);
    ASSERT_EQ(written.size(), 2);
    EXPECT_TRUE(written[0].startsWith(QStringLiteral("<path ")));
    EXPECT_TRUE(written[1].contains(QStringLiteral(" 40.00 0.00 "))) << written[1].toStdString();
    // With NoLine the path line goes, and the one line left is the arrow polygon.
    curve.NoLine = true;
    written = Written(curve);
    ASSERT_EQ(written.size(), 1);
    EXPECT_TRUE(written[0].startsWith(QStringLiteral("<polygon ")));
}

TEST(SvgKinds, PolygonInWholeUnitsWithTwoColourPass) {
    // Polygon points are written in whole units, so 12.3456 becomes 12. FillColor 0x00FFFF, read
    // with red in the lowest byte, gives rgb(255,255,0).
    TElemPolygon polygon;
    for (const TPointF p : {TPointF{12.3456f, 0}, TPointF{50, 0}, TPointF{50, 40}}) {
        polygon.AddPoint(p);
    }
    polygon.NoFill = false;
    polygon.FillStyle = 0;
    polygon.FillColor = 0x00FFFF;
    polygon.NoLine = false;
    polygon.LineColor = clBlack;
    polygon.LineWidth = 3;
    polygon.TwoColour = true;
    polygon.SecondColor = 0x0000FF;
    polygon.ShapeLineStyle = 1;
    // The solid pass in SecondColor comes first, then the dashed pass in LineColor (style 1 at
    // width 3 gives 6,12). Both passes carry the fill.
    EXPECT_EQ(
        Written(polygon),
        (QStringList{"<polygon points=\"12 0 50 0 50 40\" fill=\"rgb(255,255,0)\" stroke=\"rgb(255,0,0)\" "
                     "stroke-width=\"3\" />",
                     "<polygon points=\"12 0 50 0 50 40\" fill=\"rgb(255,255,0)\" stroke=\"rgb(0,0,0)\" "
                     "stroke-width=\"3\" stroke-dasharray=\"6,12\" />"}));
    // Fill style 1 is the clear brush; no line writes stroke none.
    polygon.FillStyle = 1;
    polygon.NoLine = true;
    EXPECT_EQ(Written(polygon),
              QStringList{"<polygon points=\"12 0 50 0 50 40\" fill=\"none\" stroke=\"none\" "
                          "stroke-width=\"3\" stroke-dasharray=\"6,12\" />"});
}

TEST(SvgKinds, RectangleSharpAndRounded) {
    TElemRect rect;
    // A sharp rectangle is written as a path closed by repeating the first corner, (10 20), with
    // no Z. Its style attribute sets square caps and mitre joins in place of the header's round
    // ones.
    rect.SetRect({10, 20, 110, 70});
    test::Shape(rect, false, clWhite, 2, clBlack, 0);
    EXPECT_EQ(Written(rect), QStringList{"<path fill=\"none\" stroke=\"rgb(0,0,0)\" stroke-width=\"2\" "
                                         "style=\"stroke-linecap:square; stroke-linejoin:miter\" "
                                         "d=\" M 10 20 L 110 20 110 70 10 70 10 20\" />"});
    // With CornerSize 20, each corner is a cubic 10 long. The path starts at (10, 30), ten below
    // the top-left corner. Each C uses the corner itself as the first control point and the end
    // point as both the second control and the end. The path ends with Z and has no style
    // attribute. PlaceHandle is called after the size change and before writing.
    rect.CornerSize = 20;
    rect.PlaceHandle();
    EXPECT_EQ(Written(rect),
              QStringList{"<path fill=\"none\" stroke=\"rgb(0,0,0)\" stroke-width=\"2\" "
                          "d=\" M 10 30 C 10 20 20 20 20 20 L 100 20 C 110 20 110 30 110 30 "
                          "L 110 60 C 110 70 100 70 100 70 L 20 70 C 10 70 10 60 10 60 L 10 30 Z\" />"});
}

TEST(SvgKinds, EllipseAsCircleOnlyWhenRound) {
    TElemEllipse circle;
    // A 100 by 100 box is written as a circle with centre (150, 150) and radius 50, in two
    // decimals.
    circle.InitFromRect({100, 100, 200, 200});
    test::Shape(circle, false, clWhite, 2, clBlack, 0);
    EXPECT_EQ(Written(circle), QStringList{"<circle cx=\"150.00\" cy=\"150.00\" r=\"50.00\" fill=\"none\" "
                                           "stroke=\"rgb(0,0,0)\" stroke-width=\"2\" />"});

    // Turned by 45 degrees, an ellipse of 2 : 1 has a square box, and is still no circle.
    TElemEllipse turned;
    // Turned 45° about its centre, the 200 by 100 ellipse has a square box and IsCircle returns
    // true. The writer still writes it as a closed path of 32 quadratic pieces.
    turned.InitFromRect({0, 0, 200, 100});
    turned.RotateAt({100, 50}, pi / 4);
    ASSERT_TRUE(turned.IsCircle());
    const QStringList lines = Written(turned);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("<path ")));
    EXPECT_EQ(lines[0].count(QStringLiteral(" Q ")), 32);
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral(" Z\" />")));
}

TEST(SvgKinds, ArcClosedOnlyWhenFilled) {
    TElemEllipse arc;
    arc.InitFromRect({0, 0, 200, 100});
    // OutlinePointAt(0) is (200, 50) and OutlinePointAt(pi) is (0, 50), as the path's first and
    // last points show. An unfilled arc starts with M at ArcStart, runs through quadratics and
    // ends with L at ArcEnd, with no Z.
    arc.ArcStart = arc.OutlinePointAt(0);
    arc.ArcEnd = arc.OutlinePointAt(pi);
    arc.NoFill = true;
    ASSERT_FALSE(arc.IsFullEllipse());
    const QString open = Written(arc).value(0);
    EXPECT_TRUE(open.contains(QStringLiteral("d=\" M 200.00 50.00 Q ")));
    EXPECT_TRUE(open.endsWith(QStringLiteral(" L 0.00 50.00\" />"))) << open.toStdString();
    // Filling with style 0 adds Z after the same end point.
    arc.NoFill = false;
    arc.FillStyle = 0;
    EXPECT_TRUE(Written(arc).value(0).endsWith(QStringLiteral(" L 0.00 50.00 Z\" />")));
}

TEST(SvgKinds, SolderPointAtItsRoundedCentre) {
    TElemSolderPoint dot;
    // The centre is rounded to whole units, 100.4 to 100 and 199.6 to 200. The dot is a
    // black-filled circle of radius 6 with no stroke.
    dot.Center = {100.4f, 199.6f};
    EXPECT_EQ(Written(dot), QStringList{"<circle cx=\"100\" cy=\"200\" r=\"6\" fill=\"rgb(0,0,0)\" "
                                        "stroke=\"none\" stroke-width=\"2\" />"});
}

// Holds one parsed text line: the written position, the rotation in degrees, the two scales, the
// size in points and the escaped content.
struct TextLine {
    double x = 0, y = 0, degrees = 0, sx = 0, sy = 0;
    int points = 0;
    QString content;
};

std::optional<TextLine> ParseText(const QString& line) {
    // The pattern matches the exact template, including the blank before '=' after font-family and
    // font-size. Captures 1 and 2 are x and y, 3 is the size, 6 the angle, 7 and 8 the scales and
    // 9 the content. Captures 4 and 5 must match but are not kept. Any other element, such as a
    // path, gives nullopt.
    static const QRegularExpression re(QStringLiteral(
        "^<text x=\"([-0-9.]+)\" y=\"([-0-9.]+)\" font-family =\"[^\"]*\" font-size =\"([0-9]+)pt\" "
        "font-weight=\"(bold|normal)\" font-style=\"(italic|normal)\" fill=\"rgb\\([0-9,]+\\)\" "
        "transform=\" rotate\\(([-0-9.]+)\\) scale\\(([-0-9.]+),([-0-9.]+)\\)\">(.*)</text>$"));
    const auto m = re.match(line);
    if (!m.hasMatch()) {
        return std::nullopt;
    }
    // The aggregate follows the order of TextLine's fields, not of the captures, so 6, 7 and 8
    // come before 3.
    return TextLine{m.captured(1).toDouble(),
                    m.captured(2).toDouble(),
                    m.captured(6).toDouble(),
                    m.captured(7).toDouble(),
                    m.captured(8).toDouble(),
                    m.captured(3).toInt(),
                    m.captured(9)};
}

// The page point the text's transform puts the written position at.
TPointF TextOrigin(const TextLine& t) {
    // Scale is applied before rotation, as rotate(a) scale(sx,sy) acts on a point. Example: x 50,
    // y 100, scale (2, 1) and 90° give (100, 100) after scaling and (-100, 100) after rotation.
    const double a = t.degrees * pi / 180;
    const double x = t.x * t.sx;
    const double y = t.y * t.sy;
    return {float(std::cos(a) * x - std::sin(a) * y), float(std::sin(a) * x + std::cos(a) * y)};
}

// Where the baseline starts: above BL by the descent.
TPointF BaselineStart(const TElemText& text) {
    // The point lies on the left edge from BL toward TL, DescentOffset along from BL. k is that
    // offset as a fraction of the edge length, so the point follows a turned, stretched or
    // mirrored frame. An edge 50 long with DescentOffset 10 gives k = 0.2.
    const TPointF bl = text.Frame[fcBL];
    const TPointF tl = text.Frame[fcTL];
    const double h = Distance(bl, tl);
    const double k = text.DescentOffset / h;
    return {float(bl.X + (tl.X - bl.X) * k), float(bl.Y + (tl.Y - bl.Y) * k)};
}

std::unique_ptr<TElemText> SampleText(const QString& s) {
    // Arial at height 40, in the colour written as rgb(255,0,0), placed at (100, 200).
    auto text = std::make_unique<TElemText>();
    text->Font.Name = QStringLiteral("Arial");
    text->Font.Height = 40;
    text->Font.Color = 0x0000FF;
    text->SetText(s);
    text->SetPosition({100, 200});
    return text;
}

TEST(SvgKinds, UprightTextAtItsBaseline) {
    auto text = SampleText(QStringLiteral("Hello & <you>"));
    const auto t = ParseText(Written(*text).value(0));
    ASSERT_TRUE(t);
    // The content is escaped as text: '&' becomes &amp;, '<' becomes &#60;, and '>' stays.
    EXPECT_EQ(t->content, QStringLiteral("Hello &amp; &#60;you>"));
    EXPECT_EQ(t->degrees, 0);
    EXPECT_NEAR(t->sx, 1, 0.03);
    EXPECT_NEAR(t->sy, 1, 0.03);
    // The em of a 4 mm Arial cell is about 3.6 mm: 27 points of 4/3 units.
    EXPECT_EQ(t->points, 27);
    const TPointF origin = TextOrigin(*t);
    const TPointF expected = BaselineStart(*text);
    EXPECT_NEAR(origin.X, expected.X, 0.5);
    EXPECT_NEAR(origin.Y, expected.Y, 0.5);
}

TEST(SvgKinds, TurnedStretchedAndMirroredTexts) {
    struct Case {
        const char* name;
        std::function<void(TElemText&)> change;
        double ratio; // sx / |sy|
        bool mirrored;
    };
    // The ratio is sx / |sy|. Turning keeps it at 1, doubling the height halves it and doubling
    // the width doubles it. Mirroring top to bottom keeps 1 but makes sy negative. Each case must
    // still put the baseline start where the transform sends the written position, within half a
    // unit.
    const Case cases[] = {
        {"turned",
         [](TElemText& t) {
             t.RotateAt({100, 200}, pi / 6);
         },
         1, false},
        {"twice as high",
         [](TElemText& t) {
             t.ScaleAt({100, 200}, 1, 2);
         },
         0.5, false},
        {"twice as wide",
         [](TElemText& t) {
             t.ScaleAt({100, 200}, 2, 1);
         },
         2, false},
        {"upside down",
         [](TElemText& t) {
             t.MirrorVertical({100, 300});
         },
         1, true},
    };
    for (const Case& c : cases) {
        auto text = SampleText(QStringLiteral("Hello"));
        c.change(*text);
        const auto t = ParseText(Written(*text).value(0));
        ASSERT_TRUE(t) << c.name;
        EXPECT_NEAR(t->sx / std::abs(t->sy), c.ratio, 0.02) << c.name;
        EXPECT_EQ(t->sy < 0, c.mirrored) << c.name;
        const TPointF origin = TextOrigin(*t);
        const TPointF expected = BaselineStart(*text);
        EXPECT_NEAR(origin.X, expected.X, 0.5) << c.name;
        EXPECT_NEAR(origin.Y, expected.Y, 0.5) << c.name;
    }
}

TEST(SvgKinds, ShearedOrUnderlinedTextAsOutlines) {
    auto sheared = SampleText(QStringLiteral("Ab"));
    // A shear is not of the form rotate then scale, so the text is written as one filled and
    // stroked path of glyph outlines in the font colour. Each outline opens with M and closes with
    // Z, hence the equal counts.
    sheared->ShearAt({100, 200}, 0.5, 0);
    const QStringList lines = Written(*sheared);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("<path fill=\"rgb(255,0,0)\" stroke=\"rgb(255,0,0)\" "
                                                   "stroke-width=\"1\" d=\" M ")));
    EXPECT_EQ(lines[0].count(QStringLiteral(" M ")), lines[0].count(QStringLiteral(" Z")));
    EXPECT_GE(lines[0].count(QStringLiteral(" M ")), 3); // A, the hole of A, b and its hole

    auto underlined = SampleText(QStringLiteral("Ab"));
    // Underlining alone also switches to the outline path.
    underlined->Font.Underline = true;
    EXPECT_TRUE(Written(*underlined).value(0).startsWith(QStringLiteral("<path ")));
}

TEST(SvgKinds, BlanksKeptAndEmptyTextsSkipped) {
    // Leading and trailing blanks, and the second of two blanks, become U+00A0 so that SVG
    // whitespace handling keeps them. A single blank between words stays ordinary. A text of
    // blanks only writes no line at all.
    auto text = SampleText(QStringLiteral(" a  b "));
    const auto t = ParseText(Written(*text).value(0));
    ASSERT_TRUE(t);
    EXPECT_EQ(t->content, QStringLiteral("\u00A0a \u00A0b\u00A0"));
    auto blank = SampleText(QStringLiteral("   "));
    EXPECT_TRUE(Written(*blank).isEmpty());
}

TEST(SvgKinds, TextBlockLinesInTheBlocksColour) {
    TElemTextBlock block;
    // Each line of the block becomes its own text element in the block's font colour.
    block.Font.Color = 0x00FF00;
    block.SetFrameRect({0, 0, 600, 300});
    block.SetLines({QStringLiteral("one"), QStringLiteral("two")});
    const QStringList lines = Written(block);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].contains(QStringLiteral("fill=\"rgb(0,255,0)\"")));
    EXPECT_TRUE(lines[1].endsWith(QStringLiteral(">two</text>")));
}

TEST(SvgKinds, ContactTextAndFrame) {
    TElemContact contact;
    // Without ShowFrame, a contact writes only its text.
    contact.ContactText = QStringLiteral("1");
    contact.SetText(QStringLiteral("1"));
    contact.SetPosition({10, 10});
    EXPECT_EQ(Written(contact).size(), 1);
    contact.ShowFrame = true;
    contact.Font.Color = 0x0000FF;
    // The frame corners keep two decimals, so 30.5 becomes "30.50".
    contact.Frame = {TPointF{10, 10}, TPointF{30.5f, 10}, TPointF{30.5f, 28}, TPointF{10, 28}};
    const QStringList lines = Written(contact);
    ASSERT_EQ(lines.size(), 2);
    // The frame as drawn: TL, TR, BR, BL, unfilled, in the font's colour.
    EXPECT_EQ(lines[1], QStringLiteral("<polygon points=\"10.00 10.00 30.50 10.00 30.50 28.00 10.00 28.00\" "
                                       "fill=\"none\" stroke=\"rgb(255,0,0)\" stroke-width=\"1\" />"));
}

TEST(SvgKinds, DimensionsWithoutTheirToleranceTexts) {
    TElemDimension linear;
    // A dimension from (100, 100) to (400, 100) with offset -50 writes three lines, two arrow
    // polygons and one text, whose value reads 30 for A and B 300 apart.
    linear.A = {100, 100};
    linear.B = {400, 100};
    linear.C = linear.A;
    linear.Offset = -50;
    linear.UpdateValueText();
    linear.Layout();
    QStringList lines = Written(linear);
    EXPECT_EQ(CountStarting(lines, "<line "), 3);
    EXPECT_EQ(CountStarting(lines, "<polygon "), 2);
    EXPECT_EQ(CountStarting(lines, "<text "), 1);
    EXPECT_TRUE(lines.filter(QStringLiteral(">30</text>")).size() == 1) << lines.join('\n').toStdString();

    // Tolerance texts are drawn on screen but not written.
    linear.UpperTolText->SetText(QStringLiteral("+0.1"));
    linear.LowerTolText->SetText(QStringLiteral("-0.2"));
    lines = Written(linear);
    EXPECT_EQ(CountStarting(lines, "<text "), 1);
    EXPECT_EQ(lines.filter(QStringLiteral(">30</text>")).size(), 1);

    TElemDimension angle;
    angle.DimType = dtAngle;
    // An angle dimension at C (100, 100) between A (300, 100) and B (100, -100), each 200 from C,
    // writes two lines and one arc with radii 180 and flags 0 0.
    angle.C = {100, 100};
    angle.A = {300, 100};
    angle.B = {100, -100};
    angle.UpdateValueText();
    angle.Layout();
    lines = Written(angle);
    EXPECT_EQ(CountStarting(lines, "<line "), 2);
    const QStringList arcs = lines.filter(QStringLiteral(" A 180.00 180.00 0 0 0 "));
    EXPECT_EQ(arcs.size(), 1) << lines.join('\n').toStdString();

    // Hidden dimensions are not written.
    const ScopedValue hidden(State().DimensionsShown, false);
    EXPECT_TRUE(Written(linear).isEmpty());
}

TEST(SvgKinds, GroupsAndComponentsRecurse) {
    TElemComponent component;
    // The symbol's children are written in order, recursing into the nested group, then the
    // designator and the value, giving four lines. With AutoNumber on, SetNumber(7) makes the
    // designator "R7".
    auto body = std::make_unique<TElemRect>();
    body->SetRect({100, 100, 160, 120});
    component.Symbol->Children.push_back(std::move(body));
    auto nested = std::make_unique<TElemGroup>();
    nested->Children.push_back(Polyline({{0, 0}, {10, 0}}));
    component.Symbol->Children.push_back(std::move(nested));
    component.Designator = QStringLiteral("R");
    component.AutoNumber = true;
    component.DesignatorText->SetPosition({100, 60});
    component.SetNumber(7);
    component.ValueText->SetText(QStringLiteral("4k7"));
    component.ValueText->SetPosition({100, 130});
    QStringList lines = Written(component);
    ASSERT_EQ(lines.size(), 4);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("<path ")));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("<polyline ")));
    EXPECT_TRUE(lines[2].endsWith(QStringLiteral(">R7</text>")));
    EXPECT_TRUE(lines[3].endsWith(QStringLiteral(">4k7</text>")));
    // Hiding the value drops only its text. Making the component invisible drops every line, the
    // symbol included.
    component.ShowValue = false;
    EXPECT_EQ(Written(component).size(), 3);
    component.Visible = false;
    EXPECT_TRUE(Written(component).isEmpty());
}

TEST(SvgKinds, PicturesLegacyLinesAndInvisibleObjectsWriteNothing) {
    TElemBitmap picture;
    // A default bitmap, a TElemLine and an invisible polyline each write no lines.
    EXPECT_TRUE(Written(picture).isEmpty());
    TElemLine legacy;
    legacy.P2 = {10, 10};
    EXPECT_TRUE(Written(legacy).isEmpty());
    auto hidden = Polyline({{0, 0}, {10, 0}});
    hidden->Visible = false;
    EXPECT_TRUE(Written(*hidden).isEmpty());
}

} // namespace
} // namespace korvo
