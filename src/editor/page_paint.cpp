// Painting a page on screen: the ground, the grid, the objects, the selection handles, the node
// marks and the guide lines, in that order; and drawing the objects alone for printing and the
// print preview. Everything here draws on a Canvas, so a widget's back buffer, a test's image and
// a printer are painted alike.
#include "editor/page.h"
#include "editor/tools/anchorgesture.h"

#include "editor/tools/nodemarks.h"
#include "objects/processstate.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <utility>

namespace korvo {

namespace {

constexpr TColor clGray = 0x808080;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clBlue = 0xFF0000;
// Below this spacing in pixels no grid is drawn.
constexpr int kMinGridPixels = 8;

bool Meets(const TRect& a, const TRect& b) {
    return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
}

// A clip rectangle that is empty in one direction covers one pixel there.
TRect WidenedWhereEmpty(const TRect& clip) {
    TRect r = NormalizeRect(clip);
    if (r.Right == r.Left) {
        ++r.Right;
    }
    if (r.Bottom == r.Top) {
        ++r.Bottom;
    }
    return r;
}

// Grid positions along one axis: every zero + k × g whose device pixel lies within [lo, hi) or
// close enough for a cross to reach in, as the device pixel and whether the position is marked.
void CollectGridPositions(double zero, int g, int markStep, int lo, int hi, bool xAxis,
                          std::vector<std::pair<std::int32_t, bool>>& out) {
    out.clear();
    const ViewTransform& view = State().View;
    const double zoom = xAxis ? view.ZoomX : view.ZoomY;
    const int origin = xAxis ? view.DeviceOrigin.X : view.DeviceOrigin.Y;
    double offset = zero - std::trunc(zero / g) * g;
    if (!std::isfinite(offset)) {
        offset = 0;
        zero = 0;
    }
    // The painted range in page units, one spacing more on each side.
    const double pageLo = (double(lo) - origin) / zoom;
    const double pageHi = (double(hi) - origin) / zoom;
    const auto kLo = static_cast<std::int64_t>(std::floor((pageLo - offset) / g)) - 1;
    const auto kHi = static_cast<std::int64_t>(std::ceil((pageHi - offset) / g)) + 1;
    const std::int64_t markSpacing = std::int64_t(markStep) * g;
    for (std::int64_t k = kLo; k <= kHi; ++k) {
        const double position = offset + double(k) * g;
        const TPointF page = xAxis ? TPointF{float(position), 0} : TPointF{0, float(position)};
        const TPointF device = ToDevice(page);
        const std::int32_t pixel = RoundHalfEven(xAxis ? device.X : device.Y);
        if (pixel < lo - 2 || pixel >= hi + 2) {
            continue;
        }
        const bool marked = markSpacing > 0 && RoundHalfEven(position - zero) % markSpacing == 0;
        out.emplace_back(pixel, marked);
    }
}

TColor LineGridColour(int contrast, bool formSheetGround) {
    switch (contrast) {
    case 1:
        return formSheetGround ? 0xDEDEDE : 0xE6E6E6;
    case 2:
        return clSilver;
    default:
        return 0x404040;
    }
}

TColor CrossColour(int contrast) {
    switch (contrast) {
    case 1:
        return clSilver;
    case 2:
        return clGray;
    default:
        return clBlack;
    }
}

// The resize handles round a handle rectangle given in device pixels: 8 × 8 squares outside it.
std::array<TRect, 8> HandleRectsAround(const TRect& d) {
    const int l = d.Left, t = d.Top, r = d.Right, b = d.Bottom;
    const int cx = (l + r) / 2, cy = (t + b) / 2;
    return {{
        {l - 12, t - 12, l - 4, t - 4},
        {cx - 4, t - 12, cx + 4, t - 4},
        {r + 4, t - 12, r + 12, t - 4},
        {r + 4, cy - 4, r + 12, cy + 4},
        {r + 4, b + 4, r + 12, b + 12},
        {cx - 4, b + 4, cx + 4, b + 12},
        {l - 12, b + 4, l - 4, b + 12},
        {l - 12, cy - 4, l - 4, cy + 4},
    }};
}

// The rotate-mode handles: 16 × 16 pictures, the corners over the frame's corners, the edges
// outside its edges.
std::array<TRect, 8> RotateHandleRectsAround(const TRect& d) {
    const int l = d.Left, t = d.Top, r = d.Right, b = d.Bottom;
    const int cx = (l + r) / 2, cy = (t + b) / 2;
    return {{
        {l - 14, t - 14, l + 2, t + 2},
        {cx - 8, t - 22, cx + 8, t - 6},
        {r - 2, t - 14, r + 14, t + 2},
        {r + 6, cy - 8, r + 22, cy + 8},
        {r - 2, b - 2, r + 14, b + 14},
        {cx - 8, b + 6, cx + 8, b + 22},
        {l - 14, b - 2, l + 2, b + 14},
        {l - 22, cy - 8, l - 6, cy + 8},
    }};
}

constexpr int kHandlePictureSize = 16;
using HandlePicture = std::array<const char*, kHandlePictureSize>;

// The turn handle at the top-left corner ("SZ_OL"): a quarter arc round the frame's corner with an
// arrow head at each end. '#' pixels are inverted, the others left as they are. The other corners
// ("SZ_OR", "SZ_UR", "SZ_UL") are its mirror images.
constexpr HandlePicture kTurnPicture = {
    "................", "...........#....", "...........##...", "...........###..",
    "...........####.", ".........#####..", ".......###.##...", "......##...#....",
    "......#.........", ".....##.........", ".....#..........", ".#######........",
    "..#####.........", "...###..........", "....#...........", "................",
};

// The horizontal shear handle ("SZ_SCHER_H"): two arrows in opposite directions. The vertical one
// ("SZ_SCHER_V") is its transpose.
constexpr HandlePicture kShearPicture = {
    "................", "...........#....", "...........##...", "...........###..",
    "..#############.", "...........###..", "...........##...", "...........#....",
    "....#...........", "...##...........", "..###...........", ".#############..",
    "..###...........", "...##...........", "....#...........", "................",
};

// Whether pixel (x, y) of handle i's picture is set.
bool HandlePixel(int handle, int x, int y) {
    const int last = kHandlePictureSize - 1;
    switch (handle) {
    case 0:
        return kTurnPicture[std::size_t(y)][x] == '#';
    case 2:
        return kTurnPicture[std::size_t(y)][last - x] == '#';
    case 4:
        return kTurnPicture[std::size_t(last - y)][last - x] == '#';
    case 6:
        return kTurnPicture[std::size_t(last - y)][x] == '#';
    case 1:
    case 5:
        return kShearPicture[std::size_t(y)][x] == '#';
    default:
        return kShearPicture[std::size_t(x)][y] == '#';
    }
}

// The set pixels of handle i's picture placed at `at`, as one device path of row runs.
QPainterPath HandlePicturePath(int handle, TPoint at) {
    QPainterPath path;
    for (int y = 0; y < kHandlePictureSize; ++y) {
        int x = 0;
        while (x < kHandlePictureSize) {
            if (!HandlePixel(handle, x, y)) {
                ++x;
                continue;
            }
            const int start = x;
            while (x < kHandlePictureSize && HandlePixel(handle, x, y)) {
                ++x;
            }
            path.addRect(at.X + start, at.Y + y, x - start, 1);
        }
    }
    return path;
}

bool SameMapping(const Canvas& canvas, bool device, double sx, double sy, TPoint origin) {
    return canvas.IsDeviceMapping() == device && canvas.ScaleX() == sx && canvas.ScaleY() == sy &&
           canvas.ViewportOrigin() == origin;
}

} // namespace

// --- Screen ---------------------------------------------------------------------------------------

void TEditor::Paint(Canvas& canvas, const TRect& clipDevice) {
    if (NoPaint) {
        return;
    }
    State().View.ZoomX = Zoom;
    State().View.ZoomY = Zoom;
    // Nothing outside the page control belongs to the page.
    TRect clip = IntersectRects(WidenedWhereEmpty(clipDevice), ControlRect());
    if (const TRect bounds = canvas.DeviceBounds(); !bounds.IsEmpty()) {
        clip = IntersectRects(clip, bounds);
    }
    if (clip.IsEmpty()) {
        return;
    }
    const std::optional<HitRegion> callerClip = canvas.ClipRegion();
    ScopedValue<Canvas*> painting(activeCanvas_, &canvas);
    canvas.SetDeviceMapping();
    canvas.IntersectClipRect(clip);

    const bool formSheetGround = FormSheetMode || AnchorMarkerShown;
    canvas.FillRect(clip, CanvasBrush{formSheetGround ? Display->FormSheetColor : Display->PageColor});
    PrepareCanvas(canvas);
    if (Display->GridContrast > 0) {
        PaintGrid(canvas, clip);
    }
    DrawObjects(canvas, &clip, true);
    if (FrameShown) {
        PaintSelectionHandles(canvas);
    }
    PrepareCanvas(canvas);
    if (NodeMarksShown) {
        PaintNodeMarks(canvas);
    }
    PrepareCanvas(canvas);
    if (!Display->GuidesHidden) {
        PaintGuides(canvas, clip);
    }
    if (AnchorMarkerShown && !AnchorMarkerDragging) {
        PaintAnchorMarker(canvas);
    }
    PrepareCanvas(canvas);
    PaintCrossHair(canvas);

    canvas.SetClipRegion(callerClip);
}

void TEditor::DrawObjects(Canvas& canvas, const TRect* cull, bool screen,
                          const std::function<bool(const TElement&)>& only) {
    std::size_t end = Objects.size();
    // The object being created shows as the creation's drag image instead.
    if (screen && CreationInProgress && end > 0) {
        --end;
    }
    const bool hideSelected =
        screen && ((mode_ == PageMode::FloatingPlacement && DuplicatePlacement) || Moving);
    const bool formSheetOnly = screen && FormSheetMode;
    if (screen) {
        EnsureScreenRects(SharedCanvas());
    }
    PrepareCanvas(canvas);
    const bool device = canvas.IsDeviceMapping();
    const double sx = canvas.ScaleX();
    const double sy = canvas.ScaleY();
    const TPoint origin = canvas.ViewportOrigin();
    for (std::size_t i = 0; i < end; ++i) {
        TElement& e = *Objects[i];
        if ((formSheetOnly && !e.Background) || (hideSelected && e.Selected) || (only && !only(e))) {
            continue;
        }
        const TRect screenRect =
            screen ? ScreenRectAt(i, SharedCanvas()) : NormalizeRect(e.GetScreenRect(canvas));
        if (cull != nullptr && !Meets(screenRect, *cull)) {
            continue;
        }
        e.Draw(canvas);
        // Objects that drew in device pixels leave the canvas so; the next one needs the page's.
        if (!SameMapping(canvas, device, sx, sy, origin)) {
            PrepareCanvas(canvas);
        }
    }
}

void TEditor::PaintGrid(Canvas& canvas, const TRect& clip) {
    const int g = Grid;
    if (g <= 0 || !(Zoom > 0) || RoundHalfEven(double(g) * Zoom) < kMinGridPixels) {
        return;
    }
    const DisplaySettings& display = *Display;
    const int contrast = std::min(display.GridContrast, 3);
    const int markStep = GridMarkingStep(display.GridMarking);
    CollectGridPositions(ZeroPoint.X, g, markStep, clip.Left, clip.Right, true, gridColumns_);
    CollectGridPositions(ZeroPoint.Y, g, markStep, clip.Top, clip.Bottom, false, gridRows_);

    // Whole device pixels, straight through the painter: one call per line or one for all dots.
    QPainter& painter = canvas.Painter();
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setRenderHint(QPainter::Antialiasing, false);
    if (!display.DottedGrid) {
        // A marked line is drawn a second time one pixel to the right (below).
        const QColor colour = ToQColor(LineGridColour(contrast, FormSheetMode || AnchorMarkerShown));
        for (const auto& [x, marked] : gridColumns_) {
            painter.fillRect(QRect(x, clip.Top, marked ? 2 : 1, clip.Bottom - clip.Top), colour);
        }
        for (const auto& [y, marked] : gridRows_) {
            painter.fillRect(QRect(clip.Left, y, clip.Right - clip.Left, marked ? 2 : 1), colour);
        }
        return;
    }
    gridDots_.clear();
    gridRects_.clear();
    for (const auto& [y, markedRow] : gridRows_) {
        for (const auto& [x, markedColumn] : gridColumns_) {
            gridDots_.emplace_back(x, y);
            if (markedRow && markedColumn) {
                gridRects_.emplace_back(x - 2, y, 5, 1);
                gridRects_.emplace_back(x, y - 2, 1, 5);
            }
        }
    }
    // Crosses first, so that the marked point itself stays black like every other.
    const QColor crossColour = ToQColor(CrossColour(contrast));
    for (const QRect& r : gridRects_) {
        painter.fillRect(r, crossColour);
    }
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPoints(gridDots_.data(), int(gridDots_.size()));
}

std::array<TRect, 8> TEditor::SelectionHandleRects() {
    Canvas& canvas = SharedCanvas();
    PrepareCanvas(canvas);
    const TRect around = NormalizeRect(canvas.LogicalToDevice(RoundRect(HandleRect())));
    return RotateMode ? RotateHandleRectsAround(around) : HandleRectsAround(around);
}

void TEditor::PaintSelectionHandles(Canvas& canvas) {
    PrepareCanvas(canvas);
    const TRect around = NormalizeRect(canvas.LogicalToDevice(RoundRect(HandleRect())));
    canvas.SetDeviceMapping();
    if (RotateMode) {
        // The turn and shear pictures invert what lies under their pixels.
        const std::array<TRect, 8> handles = RotateHandleRectsAround(around);
        canvas.SetPenMode(PenMode::Invert);
        canvas.SetBrush(CanvasBrush{clBlack});
        for (std::size_t i = 0; i < handles.size(); ++i) {
            canvas.FillPath(HandlePicturePath(int(i), {handles[i].Left, handles[i].Top}));
        }
        canvas.SetPenMode(PenMode::Copy);
        return;
    }
    // Resize handles: black squares with a white border.
    canvas.SetPenMode(PenMode::Copy);
    canvas.SetPen(CanvasPen::Cosmetic(clWhite));
    canvas.SetBrush(CanvasBrush{clBlack});
    for (const TRect& r : HandleRectsAround(around)) {
        canvas.Rectangle(r);
    }
}

void TEditor::PaintNodeMarks(Canvas& canvas) {
    TElement* single = SingleSelected();
    if (single == nullptr) {
        return;
    }
    const NodeMarkLayout marks = LayOutNodeMarks(*single);
    canvas.SetDeviceMapping();
    canvas.SetPenMode(PenMode::Copy);
    // Segment midpoints: round marks, blue with a white border.
    const int r = marks.MidpointRadius;
    canvas.SetPen(CanvasPen::Cosmetic(clWhite));
    canvas.SetBrush(CanvasBrush{clBlue});
    for (const TPoint m : marks.Midpoints) {
        canvas.Ellipse({m.X - r, m.Y - r, m.X + r, m.Y + r});
    }
    // Nodes: white squares with a black border, 8 × 8 pixels centred on each node; the node under
    // the mouse 16 × 16 in red with a white square 2 pixels inside.
    for (std::size_t i = 0; i < marks.Nodes.size(); ++i) {
        const TPoint d = marks.Nodes[i];
        if (std::cmp_equal(HoverNodeMark, i)) {
            canvas.SetPen(CanvasPen::Cosmetic(clRed));
            canvas.SetBrush(CanvasBrush{clRed});
            const int big = kHoverNodeMarkHalf;
            canvas.Rectangle({d.X - big, d.Y - big, d.X + big, d.Y + big});
            canvas.SetPen(CanvasPen::Cosmetic(clWhite));
            canvas.SetBrush(CanvasBrush{clRed, BrushStyle::Clear});
            canvas.Rectangle({d.X - big + 2, d.Y - big + 2, d.X + big - 2, d.Y + big - 2});
            continue;
        }
        const int h = kNodeMarkHalf;
        canvas.SetPen(CanvasPen::Cosmetic(clBlack));
        canvas.SetBrush(CanvasBrush{clWhite});
        canvas.Rectangle({d.X - h, d.Y - h, d.X + h, d.Y + h});
    }
}

void TEditor::PaintGuides(Canvas& canvas, const TRect& clip) {
    const TRect logicalClip = NormalizeRect(canvas.DeviceToLogical(clip));
    const DisplaySettings& display = *Display;
    canvas.SetPenMode(PenMode::Copy);
    const auto pick = [&display](const TGuideLine& guide) {
        if (display.GuidesFixed) {
            return clGray;
        }
        return guide.Highlighted ? display.GuideHighlightColor : clBlue;
    };
    for (const auto& guide : VerticalGuides) {
        const int x = RoundHalfEven(guide->Position);
        canvas.SetPen(CanvasPen::Cosmetic(pick(*guide), 0, PenStyle::Dash));
        canvas.Line({x, 0}, {x, logicalClip.Bottom});
    }
    for (const auto& guide : HorizontalGuides) {
        const int y = RoundHalfEven(guide->Position);
        canvas.SetPen(CanvasPen::Cosmetic(pick(*guide), 0, PenStyle::Dash));
        canvas.Line({0, y}, {logicalClip.Right, y});
    }
}

void TEditor::PaintAnchorMarker(Canvas& canvas) {
    DrawAnchorMarker(*this, canvas, AnchorMarkerPosition);
}

// A cross-hair on the screen is drawn again with the scene, so that its inverting image survives
// the repaint, unless the tool draws it over the cached scene as one of its drag images.
void TEditor::PaintCrossHair(Canvas& canvas) {
    if (CrossHair.Drawn && !HasOverlay()) {
        CrossHair.Paint(canvas);
    }
}

// --- Printing -----------------------------------------------------------------------------------

void TEditor::RenderForPrint(Canvas& canvas, TPoint offset, int marginX, int marginY, float scaleX,
                             float scaleY, bool clip, bool preview,
                             const std::function<bool(const TElement&)>& only) {
    const TPoint origin{offset.X - marginX, offset.Y - marginY};
    ScopedValue printing(printRendering_, true);
    ScopedValue<Canvas*> painting(activeCanvas_, &canvas);
    ScopedValue printScaleX(printScaleX_, double(scaleX));
    ScopedValue printScaleY(printScaleY_, double(scaleY));
    // Objects re-establish the page's mapping through PrepareCanvas; while printing it must
    // answer the printer's origin and scale.
    ScopedValue controlPos(ControlPos, origin);
    ScopedValue zoom(Zoom, scaleX);
    ScopedValue zoomX(State().View.ZoomX, double(scaleX));
    ScopedValue zoomY(State().View.ZoomY, double(scaleY));
    ScopedValue deviceOrigin(State().View.DeviceOrigin, origin);
    ScopedValue output(State().View.OutputMode, true);

    if (preview && clip) {
        // The paper of the preview (the clip area: one printer sheet's printable area) is white;
        // the sheet on it shows in the form-sheet colour with a dotted silver outline. Nothing
        // outside the clip is touched, so the other sheets of a banner stay as they are.
        canvas.SetDeviceMapping();
        canvas.FillRect(canvas.ClipBox(), CanvasBrush{clWhite});
        PrepareCanvas(canvas);
        const TRect sheet{0, 0, 10 * PageWidth, 10 * PageHeight};
        canvas.FillRect(sheet, CanvasBrush{Display->FormSheetColor});
        canvas.SetPenMode(PenMode::Copy);
        canvas.SetPen(CanvasPen::Cosmetic(clSilver, 0, PenStyle::Dot));
        canvas.SetBrush(CanvasBrush{clWhite, BrushStyle::Clear});
        canvas.Rectangle(sheet);
    }
    if (clip) {
        canvas.SetDeviceMapping();
        const TRect box = canvas.ClipBox();
        DrawObjects(canvas, &box, false, only);
    } else {
        DrawObjects(canvas, nullptr, false, only);
    }
}

} // namespace korvo
