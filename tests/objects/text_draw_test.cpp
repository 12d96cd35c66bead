// Texts and text blocks drawn: ink inside the frame however the frame is turned, mirrored, sheared
// or squashed; the dotted frame of an empty text; links; the outline cache; hit shapes; and a
// sample page compared with the picture kept in tests/data.
#include "objects/callbackhost.h"
#include "objects/canvas.h"
#include "objects/processstate.h"
#include "objects/text.h"

#include "support/renderings.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QImage>

#include <cmath>
#include <functional>
#include <numbers>

namespace korvo {
namespace {

// Opaque white including its alpha byte, as pixel() returns on an RGB32 image. Any other value
// counts as ink.
constexpr QRgb kWhite = 0xFFFFFFFF;

class TextDrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The pixel checks depend on glyph shapes, so the tests run only where Arial is drawn with
        // Liberation Sans and are skipped elsewhere.
        if (GlyphFont(FontSpec{QStringLiteral("Arial"), 100}).RenderFamily() !=
            QLatin1String("Liberation Sans")) {
            GTEST_SKIP() << "Liberation Sans is not installed";
        }
        Fresh(400, 300);
    }

    void Fresh(int width, int height) {
        // The old canvas goes before its image is replaced. A new white image then gets a new
        // canvas, so ink from an earlier case never counts.
        canvas.reset();
        image = QImage(width, height, QImage::Format_RGB32);
        image.fill(kWhite);
        canvas = std::make_unique<Canvas>(image);
    }

    // The inked pixels.
    std::vector<QPoint> Ink() const {
        // Scans row by row and keeps every pixel that is not exactly white, anti-aliased grey
        // included.
        std::vector<QPoint> out;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (image.pixel(x, y) != kWhite) {
                    out.emplace_back(x, y);
                }
            }
        }
        return out;
    }

    // Whether the centre of pixel p lies inside the frame (device pixels at zoom 1), allowing
    // `slack` pixels for anti-aliased edges.
    static bool InsideFrame(const TTextFrame& f, QPoint p, double slack) {
        // The shoelace sum gives the frame's winding, so a mirrored frame, whose corners run the
        // other way, still counts its inside as positive. Example: corners (0,0), (10,0), (10,10)
        // and (0,10) sum to 200, giving orientation 1. For edge (0,0)→(10,0) and pixel (5,5), with
        // centre (5.5,5.5), d = 10·5.5/10 = 5.5, which is inside.
        const double px = p.x() + 0.5;
        const double py = p.y() + 0.5;
        double area = 0;
        for (int i = 0; i < 4; ++i) {
            const TPointF a = f[i];
            const TPointF b = f[(i + 1) % 4];
            area += double(a.X) * b.Y - double(b.X) * a.Y;
        }
        const double orientation = area < 0 ? -1 : 1;
        for (int i = 0; i < 4; ++i) {
            const TPointF a = f[i];
            const TPointF b = f[(i + 1) % 4];
            const double length = std::hypot(b.X - a.X, b.Y - a.Y);
            // A squashed frame can have zero-length edges. Skipping them avoids dividing by zero,
            // and the remaining edges still bound the pixel.
            if (length == 0) {
                continue;
            }
            const double d = orientation * ((b.X - a.X) * (py - a.Y) - (b.Y - a.Y) * (px - a.X)) / length;
            if (d < -slack) {
                return false;
            }
        }
        return true;
    }

    // Each test starts from the default view with anti-aliased text.
    ScopedValue<ViewTransform> view{State().View, ViewTransform{}};
    ScopedValue<bool> smooth{State().TextAntiAliasing, true};
    QImage image;
    std::unique_ptr<Canvas> canvas;
};

TEST_F(TextDrawTest, InkStaysInsideTheFrameHoweverItIsTurned) {
    struct Case {
        const char* name;
        std::function<void(TElemText&)> transform;
    };
    const TPointF centre{200, 150};
    const Case cases[] = {
        {"upright", [](TElemText&) {}},
        {"turned 90", [&](TElemText& t) { t.RotateAt(centre, std::numbers::pi / 2); }},
        {"turned 180", [&](TElemText& t) { t.RotateAt(centre, std::numbers::pi); }},
        {"turned 30", [&](TElemText& t) { t.RotateAt(centre, -std::numbers::pi / 6); }},
        {"mirrored left-right", [&](TElemText& t) { t.MirrorHorizontal(centre); }},
        {"mirrored top-bottom", [&](TElemText& t) { t.MirrorVertical(centre); }},
        {"sheared", [&](TElemText& t) { t.ShearAt(centre, 0.6, 0); }},
        {"sheared and turned",
         [&](TElemText& t) {
             t.ShearAt(centre, -0.4, 0.2);
             t.RotateAt(centre, 2.2);
         }},
        {"stretched", [&](TElemText& t) { t.ScaleAt(centre, 0.4, 1.7); }},
    };
    // Both the smooth and the aliased drawing must keep every transform's ink within one pixel of
    // the frame.
    for (const bool antialiased : {true, false}) {
        ScopedValue aa(State().TextAntiAliasing, antialiased);
        for (const Case& c : cases) {
            Fresh(400, 300);
            TElemText t;
            t.Font.Height = 48;
            // Starts with a left overhang (j), ends with a right one (f), reaches up and down.
            t.SetText(QStringLiteral("jÄgyp_Wf"));
            t.SetPosition({110, 126});
            c.transform(t);
            t.Draw(*canvas);
            const std::vector<QPoint> ink = Ink();
            // More than 300 inked pixels shows that something was drawn, so a count of zero
            // outside the frame cannot come from a blank image.
            EXPECT_GT(ink.size(), 300u) << c.name;
            int outside = 0;
            for (const QPoint p : ink) {
                outside += InsideFrame(t.Frame, p, 1.0) ? 0 : 1;
            }
            EXPECT_EQ(outside, 0) << c.name << (antialiased ? " smooth" : " aliased");
        }
    }
}

TEST_F(TextDrawTest, ASquashedFrameDrawsNothingAndDividesByNothing) {
    // A scale of zero on x, y or both collapses the frame. Drawing must leave the image white and
    // TextHeight must stay finite, and a block must draw nothing too.
    for (const auto& [fx, fy] : {std::pair{0.0, 1.0}, std::pair{1.0, 0.0}, std::pair{0.0, 0.0}}) {
        Fresh(400, 300);
        TElemText t;
        t.SetText(QStringLiteral("Squashed"));
        t.SetPosition({100, 100});
        t.ScaleAt({100, 100}, fx, fy);
        t.Draw(*canvas);
        EXPECT_TRUE(Ink().empty()) << fx << " " << fy;
        EXPECT_TRUE(std::isfinite(t.TextHeight()));
        TElemTextBlock b;
        b.SetFrameRect({50, 50, 300, 200});
        b.ScaleAt({50, 50}, fx, fy);
        b.Draw(*canvas);
        EXPECT_TRUE(Ink().empty()) << fx << " " << fy;
    }
}

TEST_F(TextDrawTest, AnEmptyTextIsADottedFrameOnScreenAndNothingInPrint) {
    TElemText t;
    t.SetText(QStringLiteral("   "));
    t.SetPosition({50, 50});
    t.Draw(*canvas);
    const std::size_t dots = Ink().size();
    // More than 20 inked pixels shows that a dotted frame was drawn.
    EXPECT_GT(dots, 20u);
    // The dots run along the frame: on its pixels or, at the right and bottom edges, one beyond.
    for (const QPoint p : Ink()) {
        EXPECT_TRUE(t.HitTest(*canvas, p.x(), p.y()) || t.HitTest(*canvas, p.x() - 1, p.y()) ||
                    t.HitTest(*canvas, p.x(), p.y() - 1) || t.HitTest(*canvas, p.x() - 1, p.y() - 1));
    }
    Fresh(400, 300);
    {
        // In output mode the same empty text draws nothing.
        ScopedValue print(State().View.OutputMode, true);
        t.Draw(*canvas);
    }
    EXPECT_TRUE(Ink().empty());
    // The labels of components stay invisible when empty.
    t.IsValue = true;
    t.Draw(*canvas);
    EXPECT_TRUE(Ink().empty());
}

TEST_F(TextDrawTest, LinksDrawOutlinesAndUnderlinesThatTheHitShapeCovers) {
    TElemText t;
    t.Font.Height = 40;
    t.SetText(QStringLiteral("HTTP://korvo"));
    t.SetPosition({100, 100});
    t.LinkTarget = QStringLiteral("Sheet 2");
    t.IsLinkTarget = true;
    t.Draw(*canvas);
    // Worked numbers: for a frame 200 wide with h = 40, the arrow adds h/2 = 20 on the right. Then
    // k = (200 + 20)/200 = 1.1, so the notch adds 1.1 × 20 = 22 on the left. The bounds must match
    // within 0.001.
    const double h = t.TextHeight();
    const TRectF bounds = t.GetBounds(canvas.get());
    const TRectF frame = FrameBox(t.Frame);
    // Lengthened for the arrow by half the height, and for the notch, measured from the lengthened
    // end, by k = (w + h/2) / w times as much.
    const double k = (frame.Right - frame.Left + h / 2) / (frame.Right - frame.Left);
    EXPECT_NEAR(bounds.Right - frame.Right, h / 2, 1e-3);
    EXPECT_NEAR(frame.Left - bounds.Left, k * h / 2, 1e-3);
    auto inkedNear = [this](double x, double y) {
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                if (image.pixel(int(x) + dx, int(y) + dy) != kWhite) {
                    return true;
                }
            }
        }
        return false;
    };
    // The arrow tip, the notch's points and the underline (a web address) along the bottom edge.
    EXPECT_TRUE(inkedNear(frame.Right + h / 2, frame.Top + h / 2));
    EXPECT_TRUE(inkedNear(frame.Left - h / 2, frame.Top));
    EXPECT_TRUE(inkedNear(frame.Left - h / 2, frame.Bottom));
    EXPECT_FALSE(inkedNear(frame.Right + h / 2, frame.Top + 3));
    int underline = 0;
    // The upper-case scheme still counts as a web address. The underline must ink more than 90% of
    // the frame's bottom row, two pixels in from each end.
    for (int x = int(frame.Left) + 2; x < int(frame.Right) - 2; ++x) {
        underline += image.pixel(x, int(frame.Bottom)) != kWhite;
    }
    EXPECT_GT(underline, (frame.Right - frame.Left) * 0.9);
    // Everything drawn lies in the hit shape, but for the outer half of the pens on its edges.
    canvas->SetLogicalMapping(1, 1, {0, 0});
    // Each inked pixel is checked in image coordinates and may hit anywhere within two pixels in
    // each direction.
    for (const QPoint p : Ink()) {
        bool hit = false;
        for (int dy = -2; dy <= 2 && !hit; ++dy) {
            for (int dx = -2; dx <= 2 && !hit; ++dx) {
                hit = t.HitTest(*canvas, p.x() + dx, p.y() + dy);
            }
        }
        EXPECT_TRUE(hit) << p.x() << " " << p.y();
    }
    // A point five pixels beyond the bounds must miss, so the hit shape does not reach past the
    // drawing.
    EXPECT_FALSE(t.HitTest(*canvas, int(bounds.Right) + 5, int(frame.Top) + 5));
}

TEST_F(TextDrawTest, HoverMarksPointAtTheLinks) {
    TElemText t;
    t.SetText(QStringLiteral("Target"));
    t.SetPosition({150, 100});
    const TRectF f = FrameBox(t.Frame);
    const float h = f.Bottom - f.Top;
    // A jump target's mark sits left of the frame at mid height and leaves the text unmarked. An
    // internal link's mark sits to the right. An external link's mark runs along the bottom edge,
    // not through the middle.
    t.DrawLinkMark(*canvas, lmJumpTarget);
    EXPECT_NE(image.pixel(int(f.Left - h / 4), int(f.Top + h / 2)), kWhite);
    EXPECT_EQ(image.pixel(int(f.Left + 5), int(f.Top + h / 2)), kWhite);
    t.DrawLinkMark(*canvas, lmInternalLink);
    EXPECT_NE(image.pixel(int(f.Right + h / 4), int(f.Top + h / 2)), kWhite);
    t.DrawLinkMark(*canvas, lmExternalLink);
    EXPECT_NE(image.pixel(int((f.Left + f.Right) / 2), int(f.Bottom - h / 20)), kWhite);
    EXPECT_EQ(image.pixel(int((f.Left + f.Right) / 2), int(f.Top + h / 2)), kWhite);
}

TEST_F(TextDrawTest, ARepaintThatChangesNothingBuildsNoGlyphPath) {
    TElemText t;
    t.SetText(QStringLiteral("Cached"));
    t.SetPosition({20, 20});
    t.Draw(*canvas);
    // The first draw builds one outline and one device path. Three identical repeats build neither
    // again and fetch no glyph outline from the shared fonts.
    const int fetches = SharedGlyphFonts().OutlineFetches();
    EXPECT_EQ(t.OutlineBuilds(), 1);
    EXPECT_EQ(t.DevicePathBuilds(), 1);
    const QImage first = image.copy();
    for (int i = 0; i < 3; ++i) {
        t.Draw(*canvas);
    }
    EXPECT_EQ(t.DevicePathBuilds(), 1);
    EXPECT_EQ(t.OutlineBuilds(), 1);
    EXPECT_EQ(SharedGlyphFonts().OutlineFetches(), fetches);
    // The frame, the view and the text are part of the key.
    t.MoveBy({10, 0});
    t.Draw(*canvas);
    EXPECT_EQ(t.DevicePathBuilds(), 2);
    EXPECT_EQ(t.OutlineBuilds(), 1);
    {
        // A zoom changes the view and so rebuilds the device path. Italic, below, and new text
        // change the outline itself.
        ScopedValue zoom(State().View.ZoomX, 1.5);
        t.Draw(*canvas);
        EXPECT_EQ(t.DevicePathBuilds(), 3);
    }
    t.Font.Italic = true;
    t.Draw(*canvas);
    EXPECT_EQ(t.OutlineBuilds(), 2);
    t.SetText(QStringLiteral("Changed"));
    t.Draw(*canvas);
    EXPECT_EQ(t.OutlineBuilds(), 3);
    // A second text in the same font fetches no outline already fetched.
    const int before = SharedGlyphFonts().OutlineFetches();
    // "Change" uses only glyphs of "Changed", already fetched in the same italic font, so no new
    // fetch is made.
    TElemText other;
    other.Font = t.Font;
    other.SetText(QStringLiteral("Change"));
    other.Draw(*canvas);
    EXPECT_EQ(SharedGlyphFonts().OutlineFetches(), before);
}

TEST_F(TextDrawTest, PlaceholdersResolveAgainWhenDrawn) {
    QString page = QStringLiteral("1");
    TCallbackHost host;
    // Each call rebuilds ShownText from Text, replacing <PAGENO> with the current page, which the
    // lambda reads by reference.
    host.OnTextChanged = [&page](TElement* sender) {
        auto* text = static_cast<TElemText*>(sender);
        text->ShownText = QString(text->Text).replace(QStringLiteral("<PAGENO>"), page);
    };
    TElemText t;
    t.SetHost(&host);
    t.Alignment = 2;
    t.SetText(QStringLiteral("Page <PAGENO>"));
    t.SetPosition({300, 100});
    // Draw asks the host again, so ShownText becomes "Page 1". A second, identical draw reuses the
    // device path.
    t.Draw(*canvas);
    EXPECT_EQ(t.ShownText, QStringLiteral("Page 1"));
    const TTextFrame before = t.Frame;
    const int builds = t.DevicePathBuilds();
    t.Draw(*canvas);
    EXPECT_EQ(t.DevicePathBuilds(), builds);
    // The page number grew: the text widens to the left and keeps its right end.
    page = QStringLiteral("1000");
    // Only the page string changed, and the next Draw picks it up without a call to SetText.
    t.Draw(*canvas);
    EXPECT_EQ(t.ShownText, QStringLiteral("Page 1000"));
    EXPECT_EQ(t.Frame[fcTR], before[fcTR]);
    EXPECT_LT(t.Frame[fcTL].X, before[fcTL].X - 10);
    // Writing stores what is shown now.
    page = QStringLiteral("7");
    // RefreshShownText resolves the placeholder without drawing.
    t.RefreshShownText();
    EXPECT_EQ(t.ShownText, QStringLiteral("Page 7"));
}

TEST_F(TextDrawTest, ABlocksInkNeverLeavesItsFrame) {
    const TPointF centre{200, 150};
    const std::function<void(TElemTextBlock&)> transforms[] = {
        [](TElemTextBlock&) {},
        [&](TElemTextBlock& b) { b.RotateAt(centre, 0.5); },
        [&](TElemTextBlock& b) { b.ShearAt(centre, 0.5, 0); },
        [&](TElemTextBlock& b) { b.RotateAt(centre, std::numbers::pi); },
        [&](TElemTextBlock& b) { b.MirrorHorizontal(centre); },
        [&](TElemTextBlock& b) { b.MirrorVertical(centre); },
    };
    // Every alignment is tried with every transform. Lines that are too long and too many must all
    // be clipped to the frame, within one pixel.
    for (const std::uint8_t alignment : {baLeft, baRight, baCentre}) {
        for (std::size_t i = 0; i < std::size(transforms); ++i) {
            Fresh(400, 300);
            TElemTextBlock b;
            b.Font.Height = 30;
            b.BlockAlignment = alignment;
            b.SetFrameRect({110, 90, 290, 210});
            // Lines wider and more than the frame holds.
            b.SetLines({QStringLiteral("A first line that is far too long"), QStringLiteral("gjpqy"),
                        QStringLiteral("third"), QStringLiteral("fourth"), QStringLiteral("fifth"),
                        QStringLiteral("sixth")});
            transforms[i](b);
            b.Draw(*canvas);
            const std::vector<QPoint> ink = Ink();
            EXPECT_GT(ink.size(), 200u) << int(alignment) << " " << i;
            int outside = 0;
            for (const QPoint p : ink) {
                outside += InsideFrame(b.Frame, p, 1.0) ? 0 : 1;
            }
            EXPECT_EQ(outside, 0) << int(alignment) << " " << i;
        }
    }
}

TEST_F(TextDrawTest, ABlocksHitShapeIsItsLinesOrItsFrameWhenEmpty) {
    canvas->SetLogicalMapping(1, 1, {0, 0});
    TElemTextBlock b;
    b.Font.Height = 30;
    b.SetFrameRect({100, 100, 300, 250});
    b.SetLines({QStringLiteral("ab"), QString()});
    // The hit shape follows the drawn lines. (105, 140) on the empty second line misses, and so
    // does (250, 200), inside the frame but beside the text. Once every line is empty the whole
    // frame hits, and (98, 98), two units outside TL at (100, 100), hits through the anchor
    // square.
    EXPECT_TRUE(b.HitTest(*canvas, 105, 110));  // on the first line
    EXPECT_FALSE(b.HitTest(*canvas, 105, 140)); // on the empty second line
    EXPECT_FALSE(b.HitTest(*canvas, 250, 200));
    b.SetLines({QString(), QString()});
    EXPECT_TRUE(b.HitTest(*canvas, 250, 200));
    EXPECT_TRUE(b.HitTest(*canvas, 98, 98)); // the anchor square round TL
    // Selected and empty: a dotted frame on screen.
    b.SetSelected(true);
    b.Draw(*canvas);
    EXPECT_FALSE(Ink().empty());
}

// --- The sample page ---------------------------------------------------------------------------------

// Texts of every alignment, turned, mirrored and sheared, with links, an empty text and a block.
QImage RenderSamplePage() {
    QImage page(480, 360, QImage::Format_RGB32);
    page.fill(kWhite);
    // Zoom 1 with origin (0, 0), smoothing on and language index 1 fix every setting the picture
    // depends on.
    ScopedValue view(State().View, ViewTransform{1.0, 1.0, TPoint{0, 0}, false});
    ScopedValue smooth(State().TextAntiAliasing, true);
    ScopedValue language(State().LanguageIndex, 1);
    Canvas canvas(page);
    TTextFont font;
    font.Name = QStringLiteral("Arial");
    font.Height = 28;

    // A grey guide at x = 240, from the top to y 120, where the three alignment texts are anchored
    // 36 apart from y 10.
    canvas.SetPen(CanvasPen::Cosmetic(0xC0C0C0));
    canvas.Line({240, 0}, {240, 120});
    const char* names[] = {"Left", "Centre", "Right"};
    for (std::int32_t a = 0; a < 3; ++a) {
        TElemText t;
        t.Font = font;
        t.Alignment = a;
        t.SetText(QStringLiteral("x"));
        t.SetPosition({240, 10.0f + 36 * a});
        if (a == 1) {
            // The centred text's position moves left by half the width MeasureText gives for "x".
            // ApplyFormat then sets the real text, font, alignment and height 28.
            t.SetPosition({240 - float(t.MeasureText().Width) / 2, 10.0f + 36 * a});
        }
        t.ApplyFormat(QString::fromLatin1(names[a]) + QStringLiteral(" aligned"), font, a, 28);
        t.Draw(canvas);
    }
    auto text = [&](const QString& s, TPointF at, TColor colour) {
        auto t = std::make_unique<TElemText>();
        t->Font = font;
        t->Font.Color = colour;
        t->SetText(s);
        t->SetPosition(at);
        return t;
    };
    auto up = text(QStringLiteral("Turned 90°"), {30, 340}, 0x800000);
    up->RotateAt({30, 340}, -std::numbers::pi / 2);
    up->Draw(canvas);
    auto down = text(QStringLiteral("Turned 180°"), {230, 140}, 0x008000);
    down->RotateAt({230, 140}, std::numbers::pi);
    down->Draw(canvas);
    auto slanted = text(QStringLiteral("Sheared, 30°"), {80, 290}, 0x0000C0);
    // The shear comes before the rotation; the two do not commute, so the picture depends on this
    // order.
    slanted->ShearAt({80, 290}, 0.5, 0);
    slanted->RotateAt({80, 290}, -std::numbers::pi / 6);
    slanted->Draw(canvas);
    auto mirrored = text(QStringLiteral("Mirrored"), {300, 130}, clBlack);
    // Mirrored about x = 360, which lies 60 right of its position at 300.
    mirrored->MirrorHorizontal({360, 0});
    mirrored->Draw(canvas);
    auto target = text(QStringLiteral("Target"), {300, 170}, clBlack);
    target->IsLinkTarget = true;
    target->Draw(canvas);
    auto link = text(QStringLiteral("Go to target"), {300, 210}, clBlack);
    link->LinkTarget = QStringLiteral("Target");
    link->Draw(canvas);
    auto web = text(QStringLiteral("http://korvo"), {300, 245}, 0xC00000);
    web->Draw(canvas);
    // A single blank draws as a dotted frame on screen.
    auto empty = text(QStringLiteral(" "), {420, 10}, clBlack);
    empty->Draw(canvas);
    auto selected = text(QStringLiteral("Selected"), {150, 318}, clBlack);
    selected->SetSelected(true);
    selected->Draw(canvas);

    TElemTextBlock block;
    block.Font = font;
    block.Font.Height = 20;
    block.BlockAlignment = baCentre;
    // Four lines at height 20 against a frame 70 high, so the block's clipping shows in the
    // picture.
    block.SetFrameRect({300, 280, 470, 350});
    block.SetLines({QStringLiteral("A text block,"), QStringLiteral("centred and clipped"),
                    QStringLiteral("to its frame"), QStringLiteral("(hidden line)")});
    block.Draw(canvas);
    // A dotted grey outline of the frame, one unit larger to the right and bottom, with a clear
    // brush so the text stays visible.
    canvas.SetPen(CanvasPen::Cosmetic(0xC0C0C0, 0, PenStyle::Dot));
    canvas.SetBrush({clWhite, BrushStyle::Clear});
    canvas.Rectangle({300, 280, 471, 351});
    // Painting is finished before the image is returned.
    canvas.End();
    return page;
}

TEST_F(TextDrawTest, SamplePageLooksAsKept) {
    const QImage page = RenderSamplePage();
    test::KeepRendering(page, QStringLiteral("texts_sample.png"));
    const QString path =
        QDir(QStringLiteral(KORVO_SOURCE_DIR)).filePath(QStringLiteral("tests/data/texts_sample.png"));
    // With KORVO_UPDATE_TEST_DATA set, the page replaces the kept file before the comparison,
    // which then matches by construction.
    if (qEnvironmentVariableIsSet("KORVO_UPDATE_TEST_DATA")) {
        ASSERT_TRUE(page.save(path));
    }
    QImage kept(path);
    ASSERT_FALSE(kept.isNull()) << path.toStdString();
    // The kept PNG may load in another format, and converting it makes the pixel values
    // comparable.
    kept = kept.convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(kept.size(), page.size());
    // Renderers differ in the shading of edges: count clearly different pixels only.
    int different = 0;
    for (int y = 0; y < page.height(); ++y) {
        for (int x = 0; x < page.width(); ++x) {
            const QRgb a = page.pixel(x, y);
            const QRgb b = kept.pixel(x, y);
            // A pixel counts as different when any channel is more than 64 apart. Fewer than 1 in
            // 200 may differ, which is 864 of 172800 pixels.
            const int d = std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                    std::abs(qBlue(a) - qBlue(b))});
            different += d > 64 ? 1 : 0;
        }
    }
    EXPECT_LT(different, page.width() * page.height() / 200) << different << " pixels differ";
}

} // namespace
} // namespace korvo
