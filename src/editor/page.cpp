/*
 * Implements the window-independent core of TEditor: sheet settings, zoom and the page's canvas
 * mapping, attaching objects, invalidation, and a cache of object screen rectangles for hit tests
 * and culling. Routes that add an object, invalidate an area or report a state change call
 * DropScreenRects, and EnsureScreenRects then measures the whole list again on the next query.
 * Rectangles are cached relative to ControlPos, so scrolling keeps them; a zoom change does not,
 * because the cache records the scale it was measured at. Invalidation and repainting go through
 * the host and do nothing without one.
 */
#include "editor/page.h"

#include "editor/pagechange.h"
#include "editor/tools/pagetool.h"
#include "objects/processstate.h"
#include "objects/text.h"

#include <algorithm>

namespace korvo {

// The 1×1 image only backs the shared measuring canvas; SetZoom clamps the initial zoom and writes
// it into the process-wide view state.
TEditor::TEditor()
    : measureImage_(1, 1, QImage::Format_RGB32), canvas_(std::make_unique<Canvas>(measureImage_)) {
    SetZoom(Zoom);
}

TEditor::~TEditor() {
    // Objects may call back into the page while they go; release them while the page is whole.
    Objects.clear();
}

bool TEditor::GestureInProgress() const {
    // Floating placement counts as a gesture even with no button held, so commands cannot change
    // the page under the floating objects.
    return LeftDown || CreationInProgress || LabelDrag || mode_ == PageMode::FloatingPlacement;
}

TSheetSettings TEditor::SheetSettings() const {
    return {PaperFormat, PageWidth, PageHeight, Portrait, PageName, PageDescription};
}

void TEditor::SetSheet(const TSheetSettings& settings) {
    const bool noPaint = NoPaint;
    NoPaint = true;
    // An unknown format number falls back to 0, the custom size.
    PaperFormat = settings.PaperFormat <= kLastPaperFormat ? settings.PaperFormat : 0;
    PageWidth = std::clamp(settings.Width, kMinPageSize, kMaxPageSize);
    PageHeight = std::clamp(settings.Height, kMinPageSize, kMaxPageSize);
    Portrait = settings.Portrait;
    // The zoom again: the page control takes the new sheet size and the scroll range follows.
    SetZoom(Zoom);
    if (host_ != nullptr) {
        host_->ControlSizeChanged();
    }
    // Setting the current scroll position again limits it to the new scroll range, for example
    // after the sheet shrank.
    SetScrollPosition(ScrollPosition());
    PageName = settings.Name.left(static_cast<qsizetype>(kPageNameCapacity));
    PageDescription = settings.Description;
    // NoPaint is restored rather than cleared, so a caller that had set it keeps it.
    NoPaint = noPaint;
}

bool TEditor::ApplySheetSettings(const TSheetSettings& settings) {
    TPageChange change(*this, TUndoStep::Untracked);
    // A refused change returns before any field is touched.
    if (!change) {
        return false;
    }
    change.SetMarksOnExit(TMarksOnExit::None);
    {
        // The page paints nothing until the sheet and the selection are settled.
        const ScopedValue noPaint(NoPaint, true);
        SetSheet(settings);
        DeselectAll();
    }
    // Runs after the scope restored NoPaint, so that Paint is not suppressed.
    Repaint();
    return true;
}

void TEditor::SetZoom(float z) {
    Zoom = std::clamp(z, kMinZoom, kMaxZoom);
    State().View.ZoomX = Zoom;
    // Both axes take the same zoom, as the mapping is isotropic.
    State().View.ZoomY = Zoom;
    if (OnStatus) {
        OnStatus({}, {}, {}, {}, TPoint{-100, -100}, Zoom);
    }
}

void TEditor::PrepareCanvas(Canvas& canvas) {
    // One logical unit is one page unit: the platform's isotropic mapping with a window extent of
    // 1000 and a viewport extent of round(zoom × 1000), the printer's scales while printing.
    if (printRendering_) {
        canvas.SetLogicalMapping(RoundHalfEven(printScaleX_ * 1000) / 1000.0,
                                 RoundHalfEven(printScaleY_ * 1000) / 1000.0, ControlPos);
    } else {
        // Rounded to thousandths like the platform mapping: zoom 0.12345 gives round(123.45) =
        // 123, a scale of 0.123; zoom 0.2 stays 0.2.
        const double scale = RoundHalfEven(double(Zoom) * 1000) / 1000.0;
        canvas.SetLogicalMapping(scale, scale, ControlPos);
    }
    State().View.DeviceOrigin = ControlPos;
}

Canvas& TEditor::SharedCanvas() {
    return *canvas_;
}

void TEditor::AttachObject(TElement& element) {
    element.SetHost(this);
}

void TEditor::ElementTextChanged(TElement& sender) {
    if (OnResolveText) {
        OnResolveText(&sender, PageNumber);
    } else if (auto* text = dynamic_cast<TElemText*>(&sender)) {
        // No document expands placeholders: the text shows what it holds.
        text->ShownText = text->Text;
    }
}

void TEditor::PrepareElementCanvas(TElement* /*sender*/) {
    // During Paint or RenderForPrint an object's mapping goes to the canvas being drawn; at other
    // times to the measuring canvas.
    PrepareCanvas(activeCanvas_ != nullptr ? *activeCanvas_ : SharedCanvas());
}

TElement& TEditor::AddObject(TElementPtr element) {
    // The cache is dropped before the list grows, so no query uses entries measured for the old
    // list.
    DropScreenRects();
    AttachObject(*element);
    Objects.push_back(std::move(element));
    return *Objects.back();
}

void TEditor::InvalidateObject(TElement& element) {
    PrepareCanvas(SharedCanvas());
    // The shared canvas is prepared first, so the rectangle is in device pixels at the page's
    // current zoom.
    InvalidateDeviceRect(element.GetScreenRect(SharedCanvas()));
}

void TEditor::InvalidateDeviceRect(const TRect& rect) {
    DropScreenRects();
    if (host_ != nullptr) {
        host_->InvalidateDeviceRect(rect);
    }
}

void TEditor::Repaint() {
    DropScreenRects();
    RepaintView();
}

void TEditor::RepaintView() {
    if (host_ != nullptr) {
        host_->Repaint();
    }
}

TElementPtr TEditor::NewGroup() {
    return CreateElement(tcGroup);
}

TRect TEditor::MeasureScreenRect(TElement& e, Canvas& canvas) {
    const TRect r = NormalizeRect(e.GetScreenRect(canvas));
    // Prepared again after measuring, so the canvas is left with the page's mapping. The result is
    // stored relative to ControlPos: with ControlPos.X = −50 a device left edge of 150 is kept as
    // 200, and after scrolling to ControlPos.X = −100 ScreenRectAt returns 100.
    PrepareCanvas(canvas);
    return {r.Left - ControlPos.X, r.Top - ControlPos.Y, r.Right - ControlPos.X, r.Bottom - ControlPos.Y};
}

void TEditor::EnsureScreenRects(Canvas& canvas) {
    PrepareCanvas(canvas);
    // Valid only for the scale it was measured at and for as many entries as objects; a scale of 0
    // never matches, because the clamped zoom keeps the canvas scale above 0.
    if (screenRectScale_ == canvas.ScaleX() && screenRects_.size() == Objects.size()) {
        return;
    }
    screenRects_.clear();
    screenRects_.reserve(Objects.size());
    for (const TElementPtr& e : Objects) {
        screenRects_.push_back({e.get(), MeasureScreenRect(*e, canvas)});
    }
    screenRectScale_ = canvas.ScaleX();
}

TRect TEditor::ScreenRectAt(std::size_t index, Canvas& canvas) {
    ScreenRectEntry& entry = screenRects_[index];
    // Same count but a different object at this index, after a reorder or replacement: only this
    // entry is measured again. The index must be below Objects.size() and the cache ensured.
    if (entry.element != Objects[index].get()) {
        entry = {Objects[index].get(), MeasureScreenRect(*Objects[index], canvas)};
    }
    const TRect& r = entry.rect;
    return {r.Left + ControlPos.X, r.Top + ControlPos.Y, r.Right + ControlPos.X, r.Bottom + ControlPos.Y};
}

TRect TEditor::CachedScreenRect(std::size_t index) {
    Canvas& canvas = SharedCanvas();
    EnsureScreenRects(canvas);
    return ScreenRectAt(index, canvas);
}

void TEditor::NotifyStateChanged() {
    // A state change may move objects, so the cache goes before the window hears of it.
    DropScreenRects();
    NotifySelectionChanged();
}

void TEditor::NotifySelectionChanged() {
    if (OnStateChanged) {
        OnStateChanged();
    }
}

void TEditor::InvalidateSelectionOf(TElement& element) {
    // Without a host nothing is invalidated; the cache is not dropped, since selection does not
    // change an object's rectangle.
    if (host_ != nullptr) {
        PrepareCanvas(SharedCanvas());
        host_->InvalidateDeviceRect(element.GetScreenRect(SharedCanvas()));
    }
}

} // namespace korvo
