// Painting a page into an image: the ground, the grid's spacing, anchoring, marking and colours,
// which objects are drawn (culling, layers, gestures), the handles, node marks and guide lines, and
// the print rendering with its mapping and preview paper.
#include "editor/page.h"
#include "objects/processstate.h"
#include "support/fake_element.h"

#include <gtest/gtest.h>

#include <QImage>

#include <set>
#include <utility>
#include <vector>

namespace korvo {
namespace {

using test::FakeElement;

constexpr TColor kSentinel = 0x123456;
constexpr TColor kPage = 0xF2FEFF;
constexpr TColor kFormSheet = 0xE6E6E6;
constexpr TColor kBlue = 0xFF0000;

// A fake that also remembers what the view transform and the canvas said while it drew.
class RecordingElement : public FakeElement {
public:
    using FakeElement::FakeElement;
    void Draw(Canvas& canvas) override {
        FakeElement::Draw(canvas);
        outputMode = State().View.OutputMode;
        zoomX = State().View.ZoomX;
        zoomY = State().View.ZoomY;
        origin = State().View.DeviceOrigin;
        scaleY = canvas.ScaleY();
        // Like the real kinds, leave the canvas in device pixels.
        canvas.SetDeviceMapping();
    }
    bool outputMode = false;
    double zoomX = 0;
    double zoomY = 0;
    double scaleY = 0;
    TPoint origin;
};

// A page whose object lists (the clipboard's too) are read as fakes.
class FakePage : public TEditor {
protected:
    TElementPtr NewElement(std::uint8_t code) override { return std::make_unique<FakeElement>(code); }
};

class PagePaint : public ::testing::Test {
protected:
    void SetUp() override { page.Display = &display; }

    // Paints the whole control into an image of its size (plus a border) and answers the image.
    const QImage& PaintAll(int border = 0) {
        const QSize size = page.ControlSize() + QSize(2 * border, 2 * border);
        image = QImage(size, QImage::Format_RGB32);
        image.fill(ToQColor(kSentinel));
        page.ControlPos = {border, border};
        Canvas canvas(image);
        page.Paint(canvas, {0, 0, size.width(), size.height()});
        return image;
    }

    TColor At(int x, int y) const { return FromQColor(QColor(image.pixel(x, y))); }

    FakeElement& Add(TPointF a, TPointF b) {
        return static_cast<FakeElement&>(page.AddObject(std::make_unique<FakeElement>(tcRect, a, b)));
    }

    // The columns of a row (or the rows of a column) that show a colour.
    std::vector<int> RunOf(TColor colour, int fixed, bool alongRow, int limit) const {
        std::vector<int> out;
        for (int i = 0; i < limit; ++i) {
            if ((alongRow ? At(i, fixed) : At(fixed, i)) == colour) {
                out.push_back(i);
            }
        }
        return out;
    }

    DisplaySettings display;
    FakePage page;
    QImage image;
};

TEST_F(PagePaint, GroundInPageOrFormSheetColourInsideTheControlOnly) {
    display.GridContrast = 0;
    PaintAll(5);
    EXPECT_EQ(At(5, 5), kPage);
    EXPECT_EQ(At(5 + 593, 5 + 419), kPage);
    EXPECT_EQ(At(4, 4), kSentinel);
    EXPECT_EQ(At(5 + 594, 5 + 420), kSentinel);

    page.FormSheetMode = true;
    PaintAll();
    EXPECT_EQ(At(100, 100), kFormSheet);
    page.FormSheetMode = false;
    page.AnchorMarkerShown = true;
    PaintAll();
    EXPECT_EQ(At(100, 100), kFormSheet);

    page.NoPaint = true;
    PaintAll();
    EXPECT_EQ(At(100, 100), kSentinel);
}

TEST_F(PagePaint, OnlyTheClipIsPaintedAndAnEmptyClipCoversOnePixel) {
    display.GridContrast = 0;
    image = QImage(page.ControlSize(), QImage::Format_RGB32);
    image.fill(ToQColor(kSentinel));
    Canvas canvas(image);
    page.Paint(canvas, {10, 10, 20, 20});
    page.Paint(canvas, {50, 60, 50, 70}); // no width
    canvas.End();
    EXPECT_EQ(At(10, 10), kPage);
    EXPECT_EQ(At(19, 19), kPage);
    EXPECT_EQ(At(20, 20), kSentinel);
    EXPECT_EQ(At(50, 60), kPage);
    EXPECT_EQ(At(50, 69), kPage);
    EXPECT_EQ(At(51, 60), kSentinel);
    EXPECT_EQ(At(50, 70), kSentinel);
}

TEST_F(PagePaint, NoGridBelowEightPixelSpacing) {
    for (const bool dotted : {true, false}) {
        display.DottedGrid = dotted;
        page.SetZoom(0.7f); // 7 pixels
        PaintAll();
        EXPECT_EQ(RunOf(kPage, 7, true, 600).size(), 600u) << "dotted " << dotted;
        page.SetZoom(0.8f); // 8 pixels
        PaintAll();
        EXPECT_LT(RunOf(kPage, 8, true, 600).size(), 600u) << "dotted " << dotted;
    }
}

TEST_F(PagePaint, LineGridIsAnchoredAtTheZeroPointAndMarksEveryFifthLine) {
    display.DottedGrid = false;
    display.GridContrast = 2;
    display.GridMarking = 2;
    page.ZeroPoint = {25, 0};
    page.SetZoom(0.8f);
    PaintAll();
    // Vertical lines through x = 5, 15, 25 … (device 4, 12, 20 …); the marked ones through
    // 25, 75 … are two pixels wide.
    std::vector<int> expected;
    for (int x = 5; x * 0.8 < image.width(); x += 10) {
        const int device = RoundHalfEven(x * double(0.8f));
        expected.push_back(device);
        if ((x - 25) % 50 == 0) {
            expected.push_back(device + 1);
        }
    }
    const std::vector<int> columns = RunOf(0xC0C0C0, 4, true, image.width());
    EXPECT_EQ(columns, expected);
    EXPECT_EQ(std::vector<int>(columns.begin(), columns.begin() + 6),
              (std::vector<int>{4, 12, 20, 21, 28, 36}));
    // Horizontal lines through y = 0, 10 … with the marked ones through 0, 50, 100 ….
    const std::vector<int> rows = RunOf(0xC0C0C0, 2, false, 50);
    EXPECT_EQ(rows, (std::vector<int>{0, 1, 8, 16, 24, 32, 40, 41, 48}));
}

TEST_F(PagePaint, LineGridColoursByContrastAndLayer) {
    display.DottedGrid = false;
    page.SetZoom(1);
    const struct {
        int contrast;
        bool formSheet;
        TColor colour;
    } cases[] = {
        {1, false, 0xE6E6E6}, {1, true, 0xDEDEDE},  {2, false, 0xC0C0C0},
        {2, true, 0xC0C0C0},  {3, false, 0x404040}, {0, false, kPage},
    };
    for (const auto& c : cases) {
        display.GridContrast = c.contrast;
        page.FormSheetMode = c.formSheet;
        PaintAll();
        EXPECT_EQ(At(10, 5), c.colour) << "contrast " << c.contrast << " form sheet " << c.formSheet;
        EXPECT_EQ(At(15, 5), c.formSheet ? kFormSheet : kPage);
    }
}

TEST_F(PagePaint, DottedGridWithCrossesAtMarkedPoints) {
    display.GridContrast = 2;
    display.GridMarking = 2;
    page.ZeroPoint = {25, 0};
    page.SetZoom(0.8f);
    PaintAll();
    // An ordinary grid point: one black pixel.
    EXPECT_EQ(At(12, 8), clBlack);
    EXPECT_EQ(At(13, 8), kPage);
    EXPECT_EQ(At(12, 9), kPage);
    // A marked point (x − 25 and y multiples of 50): a grey cross of five pixels each way.
    EXPECT_EQ(At(20, 40), clBlack);
    for (const TPoint p :
         {TPoint{18, 40}, TPoint{19, 40}, TPoint{21, 40}, TPoint{22, 40}, TPoint{20, 38}, TPoint{20, 42}}) {
        EXPECT_EQ(At(p.X, p.Y), 0x808080) << p.X << ", " << p.Y;
    }
    EXPECT_EQ(At(23, 40), kPage);
    EXPECT_EQ(At(20, 43), kPage);

    display.GridMarking = 0;
    PaintAll();
    EXPECT_EQ(At(20, 40), clBlack);
    EXPECT_EQ(At(18, 40), kPage);
}

TEST_F(PagePaint, CullingDrawsOnlyWhatTheClipMeets) {
    display.GridContrast = 0;
    page.SetZoom(1);
    std::vector<FakeElement*> objects;
    for (int i = 0; i < 1000; ++i) {
        const float x = 70.0f * float(i % 40), y = 70.0f * float(i / 40);
        objects.push_back(&Add({x, y}, {x + 60, y + 60}));
    }
    image = QImage(page.ControlSize(), QImage::Format_RGB32);
    Canvas canvas(image);
    page.PrepareCanvas(canvas);
    const TRect r = objects[537]->GetScreenRect(canvas);
    page.Paint(canvas, {r.Left + 3, r.Top + 3, r.Right - 3, r.Bottom - 3});
    for (int i = 0; i < 1000; ++i) {
        ASSERT_EQ(objects[i]->drawCount, i == 537 ? 1 : 0) << i;
    }
    page.Paint(canvas, {0, 0, image.width(), image.height()});
    EXPECT_EQ(objects[0]->drawCount, 1);
    EXPECT_EQ(objects[537]->drawCount, 2);
    EXPECT_EQ(objects[999]->drawCount, 1);
}

TEST_F(PagePaint, LayersCreationAndMovingDecideWhatIsDrawn) {
    auto& background = Add({0, 0}, {10, 10});
    background.Background = true;
    auto& selected = Add({20, 0}, {30, 10});
    selected.Selected = true;
    auto& plain = Add({40, 0}, {50, 10});
    auto& last = Add({60, 0}, {70, 10});
    const auto counts = [&] {
        std::array<int, 4> c{background.drawCount, selected.drawCount, plain.drawCount, last.drawCount};
        for (FakeElement* e : {&background, &selected, &plain, &last}) {
            e->drawCount = 0;
        }
        return c;
    };
    PaintAll();
    EXPECT_EQ(counts(), (std::array<int, 4>{1, 1, 1, 1}));

    page.CreationInProgress = true; // the last object is the one being created
    PaintAll();
    EXPECT_EQ(counts(), (std::array<int, 4>{1, 1, 1, 0}));
    page.CreationInProgress = false;

    page.FormSheetMode = true;
    PaintAll();
    EXPECT_EQ(counts(), (std::array<int, 4>{1, 0, 0, 0}));
    page.FormSheetMode = false;

    page.Moving = true;
    PaintAll();
    EXPECT_EQ(counts(), (std::array<int, 4>{1, 0, 1, 1}));
    page.Moving = false;

    // A duplicate floats selected and is drawn, unless duplicate placement hides the selection.
    page.DuplicateSelection();
    ASSERT_EQ(page.Mode(), PageMode::FloatingPlacement);
    auto& copy = static_cast<FakeElement&>(*page.Objects.back());
    ASSERT_TRUE(copy.Selected);
    PaintAll();
    EXPECT_EQ(counts(), (std::array<int, 4>{1, 1, 1, 1}));
    EXPECT_EQ(std::exchange(copy.drawCount, 0), 1);
    page.DuplicatePlacement = true;
    PaintAll();
    EXPECT_EQ(counts(), (std::array<int, 4>{1, 1, 1, 1}));
    EXPECT_EQ(copy.drawCount, 0);
}

TEST_F(PagePaint, SelectionHandlesAroundTheHandleRectangle) {
    display.GridContrast = 0;
    page.SetZoom(1);
    auto& e = Add({100, 100}, {200, 150});
    page.SelectObject(e, true);
    page.ShowSelectionFrame();
    ASSERT_TRUE(page.FrameShown);
    const std::array<TRect, 8> handles = page.SelectionHandleRects();
    EXPECT_EQ(handles[0], (TRect{88, 88, 96, 96}));
    EXPECT_EQ(handles[1], (TRect{146, 88, 154, 96}));
    EXPECT_EQ(handles[3], (TRect{204, 121, 212, 129}));
    EXPECT_EQ(handles[4], (TRect{204, 154, 212, 162}));
    EXPECT_EQ(handles[7], (TRect{88, 121, 96, 129}));
    PaintAll();
    for (const TRect& h : handles) {
        EXPECT_EQ(At(h.Left, h.Top), clWhite);             // border
        EXPECT_EQ(At(h.Right - 1, h.Bottom - 1), clWhite); // border
        EXPECT_EQ(At(h.Left + 3, h.Top + 3), clBlack);     // inside
        EXPECT_EQ(At(h.Right, h.Bottom), kPage);
    }
}

TEST_F(PagePaint, NodeMarksOfTheSingleSelectedObject) {
    display.GridContrast = 0;
    page.SetZoom(1);
    auto& e = Add({100, 100}, {200, 150});
    auto& other = Add({300, 100}, {400, 150});
    page.SelectObject(e, true);
    page.NodeMarksShown = true;
    PaintAll();
    for (const TPoint node : {TPoint{100, 100}, TPoint{200, 150}}) {
        EXPECT_EQ(At(node.X - 4, node.Y - 4), clBlack);
        EXPECT_EQ(At(node.X + 3, node.Y + 3), clBlack);
        EXPECT_EQ(At(node.X, node.Y), clWhite);
        EXPECT_EQ(At(node.X + 4, node.Y + 4), kPage);
    }
    page.SelectObject(other, true); // two selected: no marks
    PaintAll();
    EXPECT_EQ(At(96, 96), kPage);
}

TEST_F(PagePaint, GuideLinesDashedInTheirColours) {
    display.GridContrast = 0;
    page.SetZoom(1);
    page.VerticalGuides.push_back(std::make_unique<TGuideLine>(TGuideLine{300.4f}));
    page.HorizontalGuides.push_back(std::make_unique<TGuideLine>(TGuideLine{199.6f}));
    PaintAll();
    // Dashes of 18 pixels with gaps of 6, from the top (left) edge of the sheet.
    EXPECT_EQ(At(300, 0), kBlue);
    EXPECT_EQ(At(300, 17), kBlue);
    EXPECT_EQ(At(300, 20), kPage);
    EXPECT_EQ(At(300, 24), kBlue);
    EXPECT_EQ(At(301, 5), kPage);
    EXPECT_EQ(At(5, 200), kBlue);
    EXPECT_EQ(At(20, 200), kPage);
    EXPECT_EQ(At(2000, 200), kBlue); // 2000 = 83 × 24 + 8: inside a dash
    EXPECT_EQ(At(300, 2000), kBlue);

    page.VerticalGuides[0]->Highlighted = true;
    PaintAll();
    EXPECT_EQ(At(300, 5), 0xF028F0);
    EXPECT_EQ(At(5, 200), kBlue);

    display.GuidesFixed = true;
    PaintAll();
    EXPECT_EQ(At(300, 5), 0x808080);
    EXPECT_EQ(At(5, 200), 0x808080);

    display.GuidesHidden = true;
    PaintAll();
    EXPECT_EQ(At(300, 5), kPage);
    EXPECT_EQ(At(5, 200), kPage);
}

TEST_F(PagePaint, PaintRestoresTheCallersClip) {
    image = QImage(page.ControlSize(), QImage::Format_RGB32);
    Canvas canvas(image);
    canvas.SetClipRect({0, 0, 300, 300});
    page.Paint(canvas, {100, 100, 200, 200});
    ASSERT_TRUE(canvas.ClipRegion().has_value());
    EXPECT_EQ(canvas.ClipRegion()->Bounds(), (TRect{0, 0, 300, 300}));
}

// --- Print rendering ------------------------------------------------------------------------------

TEST_F(PagePaint, RenderForPrintDrawsEveryObjectAtThePrintersMapping) {
    page.SetZoom(1);
    page.SetScrollPosition({100, 50});
    auto& a = static_cast<RecordingElement&>(
        page.AddObject(std::make_unique<RecordingElement>(tcRect, TPointF{0, 0}, TPointF{100, 100})));
    auto& b = static_cast<RecordingElement&>(
        page.AddObject(std::make_unique<RecordingElement>(tcRect, TPointF{2000, 1500}, TPointF{2100, 1600})));
    b.Background = true;
    b.Selected = true;
    // Editing state that hides objects on screen does not matter on paper.
    page.CreationInProgress = true;
    page.Moving = true;

    QImage paper(800, 600, QImage::Format_RGB32);
    Canvas canvas(paper);
    page.RenderForPrint(canvas, {50, 40}, 10, 20, 0.25f, 0.3f, false, false);
    EXPECT_EQ(a.drawCount, 1);
    EXPECT_EQ(b.drawCount, 1);
    EXPECT_TRUE(b.outputMode);
    EXPECT_DOUBLE_EQ(b.zoomX, 0.25);
    EXPECT_DOUBLE_EQ(b.zoomY, double(0.3f));
    EXPECT_DOUBLE_EQ(b.scaleY, 0.3); // after a's Draw left the canvas in device pixels
    EXPECT_EQ(b.origin, (TPoint{40, 20}));
    // Everything is as before.
    EXPECT_FALSE(State().View.OutputMode);
    EXPECT_DOUBLE_EQ(State().View.ZoomX, 1);
    EXPECT_EQ(page.ControlPos, (TPoint{-100, -50}));
    EXPECT_FLOAT_EQ(page.Zoom, 1);
    EXPECT_FALSE(page.PrintRendering());

    // With clipping only what meets the canvas's clip box: a lies at (40, 20)–(65, 50).
    canvas.SetClipRect({0, 0, 100, 100});
    page.RenderForPrint(canvas, {50, 40}, 10, 20, 0.25f, 0.3f, true, false);
    EXPECT_EQ(a.drawCount, 2);
    EXPECT_EQ(b.drawCount, 1);
}

TEST_F(PagePaint, PreviewPaperIsWhiteWithTheSheetOutlined) {
    QImage paper(400, 300, QImage::Format_RGB32);
    paper.fill(ToQColor(kSentinel));
    {
        Canvas canvas(paper);
        canvas.SetClipRect({0, 0, 380, 280});
        page.RenderForPrint(canvas, {50, 40}, 10, 10, 0.1f, 0.1f, true, true);
    }
    image = paper;
    // The paper (the clip area) is white, the sheet (297 × 210 pixels at (40, 30)) grey with a
    // dotted silver edge; outside the clip nothing changed.
    EXPECT_EQ(At(10, 10), clWhite);
    EXPECT_EQ(At(379, 279), clWhite);
    EXPECT_EQ(At(380, 100), kSentinel);
    EXPECT_EQ(At(399, 299), kSentinel);
    EXPECT_EQ(At(100, 100), kFormSheet);
    EXPECT_EQ(At(40, 30), 0xC0C0C0);
    EXPECT_EQ(At(39, 30), clWhite);
    EXPECT_EQ(At(337, 240), clWhite);
    // The edges are dotted: silver and grey alternate along them.
    for (const bool alongRow : {true, false}) {
        const int length = alongRow ? 297 : 210;
        const std::vector<int> silver = RunOf(0xC0C0C0, alongRow ? 30 : 40, alongRow, alongRow ? 337 : 240);
        EXPECT_GT(silver.size(), std::size_t(length / 3)) << alongRow;
        EXPECT_LT(silver.size(), std::size_t(length * 2 / 3)) << alongRow;
    }
}

} // namespace
} // namespace korvo
