/*
 * Moves the selection, or one text of a component, with the mouse, and holds the offset rules this
 * move shares with other tools. The constructor records the press in control pixels. The first
 * Move calls Start, which collects the moving objects and the rubber band, aligns a reference
 * point to the grid and hides the frame and node marks. Each later Move turns the mouse into an
 * offset (DragOffset, LimitToSheet, SnapMoveOffset) and hands it to SetDelta, which asks for an
 * overlay repaint. PaintOverlay puts down a cached inverted layer shifted by the offset and draws
 * the band copies. Release or Cancel calls Finish first; Release then applies the total offset
 * once inside a TPageChange. The gesture also sets and clears the page's Moving, LabelDrag and
 * RotateMode flags.
 */
#include "editor/tools/movegesture.h"

#include "editor/page.h"
#include "editor/pagechange.h"
#include "objects/binarystream.h"
#include "objects/canvas.h"
#include "objects/component.h"
#include "objects/processstate.h"
#include "objects/text.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <unordered_set>

namespace korvo {

namespace {

constexpr TColor clBlue = 0xFF0000;

// Strict overlap on both axes, so rectangles that only share an edge do not meet (a.Right ==
// b.Left gives false); objects that fail this are left out of the layer.
bool Meets(const TRect& a, const TRect& b) {
    return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
}

TPointF Sum(TPointF a, TPointF b) {
    return {a.X + b.X, a.Y + b.Y};
}

TRectF ShiftedF(const TRectF& r, TPointF by) {
    return {r.Left + by.X, r.Top + by.Y, r.Right + by.X, r.Bottom + by.Y};
}

// One limit of the offset along an axis: the low edge may not go below 0, the high edge not beyond
// the extent. When both cannot hold, the offset stays between the two bounds.
double LimitAxis(double d, double low, double high, double extent) {
    // atLeast keeps the low edge at or above 0 and atMost keeps the high edge at or below the
    // extent. Example: frame 20..60 with extent 100 allows d in −20..40; frame −10..120 with
    // extent 100 gives atLeast 10 and atMost −20, so d is clamped to −20..10.
    const double atLeast = -low;
    const double atMost = extent - high;
    // An infinite or NaN bound gives no usable limit, so the offset passes through unchanged.
    if (!std::isfinite(atLeast) || !std::isfinite(atMost)) {
        return d;
    }
    return atLeast <= atMost ? std::clamp(d, atLeast, atMost) : std::clamp(d, atMost, atLeast);
}

// A copy of an object made through its record, for drawing a changed form of it.
TElementPtr CopyOf(TElement& e) {
    // The object is saved and read back into a new object of the same type code, so the copy's
    // nodes can be moved without touching the original.
    StreamWriter out;
    e.SaveToStream(out);
    const QByteArray bytes = out.TakeData();
    TElementPtr copy = CreateElementToRead(e.TypeCode);
    if (!copy) {
        return nullptr;
    }
    // Any exception while reading yields nullptr, and the caller then leaves that object out.
    try {
        StreamReader in(bytes);
        copy->LoadFromStream(in);
    } catch (...) {
        return nullptr;
    }
    return copy;
}

// Draws an object of the move image and gives the canvas the page's mapping back.
void DrawMoved(TEditor& page, Canvas& canvas, TElement& e) {
    e.Draw(canvas);
    page.PrepareCanvas(canvas);
}

} // namespace

// --- Offset rules ------------------------------------------------------------------------------------

TPointF LimitToSheet(const TEditor& page, TPointF d, const TRectF& frame) {
    // Each axis is limited on its own, and the result is narrowed to float.
    return {float(LimitAxis(d.X, frame.Left, frame.Right, 10.0 * page.PageWidth)),
            float(LimitAxis(d.Y, frame.Top, frame.Bottom, 10.0 * page.PageHeight))};
}

TPointF SnapMoveOffset(TEditor& page, TPointF d, const MoveSnapInput& in) {
    // Label drags pass no connection points, so for them only the grid and guide steps run.
    const bool connect =
        page.Snap->ConnectionSnap && in.ConnectionPoints != nullptr && !in.ConnectionPoints->empty();
    // The connection snap sees the points where they will be: with the applied offset too.
    const auto snapToConnection = [&](TPointF& offset) {
        // Example: applied (0.4, 0) and offset (10, 0) give total (10.4, 0); if the snap moves
        // total to (12, 0), the offset becomes (11.6, 0).
        TPointF total = Sum(in.Applied, offset);
        if (!ConnectionSnapMove(page, total, *in.ConnectionPoints, in.Exclude, in.Marks)) {
            return false;
        }
        offset = {total.X - in.Applied.X, total.Y - in.Applied.Y};
        return true;
    };
    // A connection found from the raw offset wins, and the grid and guides are skipped.
    if (connect && snapToConnection(d)) {
        return d;
    }
    d = SnapDelta(page, d, in.Ctrl);
    d = GuideMagnet(page, d, in.Frame, in.Ctrl);
    if (connect) {
        // The second try changes d in place when it hits; its result is not needed, because d is
        // returned either way.
        snapToConnection(d);
    }
    return d;
}

TPointF DragOffset(const TEditor& page, TPoint press, TPoint at, bool shift) {
    if (shift) {
        // The differences are taken in 64 bits so that extreme pixel values cannot overflow. When
        // both moves are equal, X is locked and only the vertical movement counts.
        if (std::abs(std::int64_t{at.Y} - press.Y) < std::abs(std::int64_t{at.X} - press.X)) {
            at.Y = press.Y;
        } else {
            at.X = press.X;
        }
    }
    const double zoom = page.Zoom;
    // Example: 25 pixels at zoom 2 gives 12.5, which rounds half to even to 12.
    return {float(std::nearbyint((double(at.X) - press.X) / zoom)),
            float(std::nearbyint((double(at.Y) - press.Y) / zoom))};
}

void PaintReferenceCross(Canvas& canvas, TPoint c, float zoom) {
    // The half size of the cross is zoom × 10 rounded and clamped to 3..40: zoom 0.5 gives 5, and
    // zoom 8 gives 40.
    const int h = std::clamp(RoundHalfEven(double(zoom) * 10), 3, 40);
    // The centre is already in device pixels, so the page mapping is dropped here; callers prepare
    // the canvas again afterwards.
    canvas.SetDeviceMapping();
    canvas.SetPen(CanvasPen::Cosmetic(clBlue));
    canvas.Line({c.X - h, c.Y - h}, {c.X + h + 1, c.Y + h + 1});
    canvas.Line({c.X - h, c.Y + h}, {c.X + h + 1, c.Y - h - 1});
}

// --- The gesture -------------------------------------------------------------------------------------

MoveGesture::MoveGesture(TEditor& page, const PointerEvent& press, TElemText* label, TElemComponent* owner)
    : Gesture(page), label_(label),
      owner_(owner), pressed_{press.Device.X - page.ControlPos.X, press.Device.Y - page.ControlPos.Y},
      press_(pressed_) {}

MoveGesture::~MoveGesture() = default;

std::unique_ptr<MoveGesture> MoveGesture::ForSelection(TEditor& page, const PointerEvent& press) {
    return std::unique_ptr<MoveGesture>(new MoveGesture(page, press, nullptr, nullptr));
}

std::unique_ptr<MoveGesture> MoveGesture::ForLabel(TEditor& page, TElemText& label, TElemComponent& owner,
                                                   const PointerEvent& press) {
    // The flag stays set until Finish clears it, whether the drag is released or cancelled.
    page.LabelDrag = true;
    return std::unique_ptr<MoveGesture>(new MoveGesture(page, press, &label, &owner));
}

TPointF MoveGesture::Offset() const {
    // Offset is align_ plus delta_; both are set only once Start has run.
    return started_ ? Sum(align_, delta_) : TPointF{};
}

void MoveGesture::Start(const PointerEvent& event) {
    TEditor& page = Page();
    started_ = true;
    const bool ctrl = event.Modifiers.testFlag(Qt::ControlModifier);
    const TPoint origin = page.ControlPos;
    const auto relative = [origin](const TRect& r) {
        return TRect{r.Left - origin.X, r.Top - origin.Y, r.Right - origin.X, r.Bottom - origin.Y};
    };
    // The shared canvas is prepared before the label is measured and again after, so that it keeps
    // the page's mapping for later users.
    if (label_ != nullptr) {
        Canvas& canvas = page.SharedCanvas();
        page.PrepareCanvas(canvas);
        frame_ = label_->GetBounds(&canvas);
        moving_.push_back(label_);
        AddShown(*label_, relative(NormalizeRect(label_->GetScreenRect(canvas))));
        page.PrepareCanvas(canvas);
        reference_ = label_->GetReferencePoint();
        // A reference that is not finite is dropped, so the label gets no grid alignment and no
        // reference cross.
        if (!IsFinitePoint(*reference_)) {
            reference_.reset();
        }
    } else {
        // The frame is brought up to date before it is read. The loop runs by index because
        // CachedScreenRect takes the object's position in Objects.
        page.UpdateSelectionFrame();
        frame_ = page.FrameRect();
        for (std::size_t i = 0; i < page.Objects.size(); ++i) {
            if (page.Objects[i]->Selected) {
                moving_.push_back(page.Objects[i].get());
                AddShown(*page.Objects[i], relative(page.CachedScreenRect(i)));
            }
        }
        band_.Collect(page);
        if (const std::optional<TGridReference> grid = SelectionGridReference(page, ctrl)) {
            reference_ = grid->Reference;
        }
        // This must come after band_.Collect, because it reads the band's owners and foreign
        // points.
        PrepareBandCopies();
    }
    if (reference_) {
        const TPointF snapped = SnapPoint(page, *reference_, ctrl);
        // Example: a reference at (13, 7) that the grid snaps to (15, 5) gives an alignment of (2,
        // −2).
        align_ = {snapped.X - reference_->X, snapped.Y - reference_->Y};
        if (!IsFinitePoint(align_)) {
            align_ = {};
        }
    }
    // The frame is shifted so that the sheet limit and the guides test where the objects will
    // actually be.
    frame_ = ShiftedF(frame_, align_);
    // The press moves with the alignment, so that the objects keep their place under the mouse.
    press_.X += RoundHalfEven(double(align_.X) * page.Zoom);
    press_.Y += RoundHalfEven(double(align_.Y) * page.Zoom);

    // The marks and the frame stay hidden for the whole drag; Release and Cancel show them again
    // when nothing moves.
    page.HideNodeMarks();
    page.HideSelectionFrame();
    if (label_ == nullptr) {
        // The moving objects leave the scene; only their image shows.
        page.Moving = true;
    }
    page.RepaintView();
}

void MoveGesture::PrepareBandCopies() {
    const TPointRefs& foreign = band_.ForeignPoints();
    // A hash set of the foreign node addresses lets each owner's nodes be checked in constant
    // time.
    const std::unordered_set<const TPointF*> dragged(foreign.begin(), foreign.end());
    for (TElement* owner : band_.Owners()) {
        TPointRefs nodes;
        owner->GetNodes(nodes);
        if (nodes.empty()) {
            // A solder point follows as a whole.
            TEditor& page = Page();
            Canvas& canvas = page.SharedCanvas();
            page.PrepareCanvas(canvas);
            const TRect r = NormalizeRect(owner->GetScreenRect(canvas));
            const TPoint origin = page.ControlPos;
            AddShown(*owner, {r.Left - origin.X, r.Top - origin.Y, r.Right - origin.X, r.Bottom - origin.Y});
            page.PrepareCanvas(canvas);
            continue;
        }
        // An owner whose copy fails, or whose copy reports a different node count, is skipped and
        // is not drawn during the drag. Equal counts let index k pair each original node with the
        // copy's node.
        BandCopy entry{CopyOf(*owner), {}, {}};
        if (!entry.copy) {
            continue;
        }
        TPointRefs copyNodes;
        entry.copy->GetNodes(copyNodes);
        if (copyNodes.size() != nodes.size()) {
            continue;
        }
        for (std::size_t k = 0; k < nodes.size(); ++k) {
            if (dragged.contains(nodes[k])) {
                entry.dragged.push_back(copyNodes[k]);
                entry.origins.push_back(*nodes[k]);
            }
        }
        bandCopies_.push_back(std::move(entry));
    }
}

void MoveGesture::Move(const PointerEvent& event) {
    // Events that arrive after Release or Cancel are ignored.
    if (finished_) {
        return;
    }
    TEditor& page = Page();
    const bool first = !started_;
    if (first) {
        Start(event);
    }
    const bool ctrl = event.Modifiers.testFlag(Qt::ControlModifier);
    const bool shift = event.Modifiers.testFlag(Qt::ShiftModifier);
    // The mouse position is taken relative to the page control, the same space as pressed_ and
    // press_.
    const TPoint at{event.Device.X - page.ControlPos.X, event.Device.Y - page.ControlPos.Y};
    if (at == pressed_) {
        // Back where the press was: the objects stay where they are, off the grid or not.
        SetDelta({-align_.X, -align_.Y}, first);
        return;
    }
    TPointF d = LimitToSheet(page, DragOffset(page, press_, at, shift), frame_);
    MoveSnapInput snap;
    snap.Applied = align_;
    snap.Frame = frame_;
    snap.ConnectionPoints = label_ != nullptr ? nullptr : &band_.ConnectionPoints();
    // The selection and the band's own points are excluded, so the moving objects do not snap to
    // themselves.
    snap.Exclude.Selected = true;
    snap.Exclude.Band = &band_;
    snap.Marks = &marks_;
    snap.Ctrl = ctrl;
    d = SnapMoveOffset(page, d, snap);
    // A non-finite offset is dropped, and the image stays where it was.
    if (IsFinitePoint(d)) {
        SetDelta(d, first);
    }
}

void MoveGesture::SetDelta(TPointF d, bool first) {
    // An unchanged offset costs nothing, except on the first move, where the image has to appear
    // at all.
    if (!first && d == delta_) {
        return;
    }
    TEditor& page = Page();
    delta_ = d;
    const TPointF total = Offset();
    // RotateMode is cleared only when both the dragged part and the total are non-zero.
    if ((d.X != 0 || d.Y != 0) && (total.X != 0 || total.Y != 0)) {
        // A real move: the frame shows resize handles again afterwards.
        page.RotateMode = false;
    }
    marks_.Refresh();
    page.OverlayChanged();
}

void MoveGesture::Finish() {
    TEditor& page = Page();
    // Finish does not show the frame or the marks again; each caller decides that.
    finished_ = true;
    page.Moving = false;
    page.LabelDrag = false;
    marks_.Clear();
    bandCopies_.clear();
    layer_ = QImage();
}

void MoveGesture::Release(const PointerEvent&) {
    if (finished_) {
        return;
    }
    TEditor& page = Page();
    const TPointF total = Offset();
    Finish();
    // When nothing moved, the page gets no change and no undo step; only the frame and marks come
    // back.
    if (!started_ || moving_.empty() || (total.X == 0 && total.Y == 0)) {
        page.ShowSelectionFrame();
        page.ShowNodeMarks();
        page.RepaintView();
        return;
    }
    // The change object is created before any object moves and lasts to the end of the function,
    // so the moves and the band update fall inside it.
    TPageChange change(page, TUndoStep::Snapshot, TChangeSource::Gesture);
    if (label_ != nullptr) {
        label_->MoveBy(total);
    } else {
        for (TElement* e : moving_) {
            e->MoveBy(total);
        }
        // The band gets the same total, so the ends of touching lines follow the objects.
        band_.Apply(page, total);
    }
    band_.Clear();
    page.Repaint();
}

void MoveGesture::Cancel() {
    if (finished_) {
        return;
    }
    Finish();
    TEditor& page = Page();
    page.ShowSelectionFrame();
    page.ShowNodeMarks();
    page.RepaintView();
}

void MoveGesture::AddShown(TElement& object, const TRect& controlRect) {
    shown_.push_back({&object, controlRect});
    shownBox_ = UniteScreenRects(shownBox_, controlRect);
}

void MoveGesture::RenderLayer(const TRect& need) {
    TEditor& page = Page();
    // A quarter of the view more on every side, so that the next frames find what they need.
    const int marginX = (need.Right - need.Left) / 4;
    const int marginY = (need.Bottom - need.Top) / 4;
    layerArea_ = IntersectRects(
        {need.Left - marginX, need.Top - marginY, need.Right + marginX, need.Bottom + marginY}, shownBox_);
    layer_ =
        QImage(layerArea_.Right - layerArea_.Left, layerArea_.Bottom - layerArea_.Top, QImage::Format_RGB32);
    // White is what the inverting pen leaves unchanged when the layer is put down.
    layer_.fill(Qt::white);
    {
        Canvas canvas(layer_);
        // ControlPos is set so that the layer's pixel (0, 0) is the area's top left corner; both
        // scoped values are restored when the block ends.
        const ScopedValue control(page.ControlPos, TPoint{-layerArea_.Left, -layerArea_.Top});
        const ScopedValue deviceOrigin(State().View.DeviceOrigin, State().View.DeviceOrigin);
        page.PrepareCanvas(canvas);
        canvas.SetPenMode(PenMode::NotXor);
        // Objects wholly outside the area are not drawn.
        for (const Shown& s : shown_) {
            if (Meets(s.rect, layerArea_)) {
                DrawMoved(page, canvas, *s.object);
            }
        }
        // The painter is ended before the image is used or kept.
        canvas.End();
    }
    // Objects prepared the page's measuring canvas while the view was moved.
    page.PrepareCanvas(page.SharedCanvas());
}

void MoveGesture::PaintOverlay(Canvas& canvas) {
    if (!started_ || finished_) {
        return;
    }
    TEditor& page = Page();
    const TPointF total = Offset();
    const double scale = canvas.ScaleX();
    // The offset is turned into device pixels with the canvas's own scale, so that the shift
    // matches whatever canvas is painting.
    const TPoint shift{RoundHalfEven(double(total.X) * scale), RoundHalfEven(double(total.Y) * scale)};
    const TPoint origin = page.ControlPos;
    const TRect view = canvas.DeviceBounds();
    // The part of the unshifted image that shows in the view. Inverting twice restores a pixel, so
    // the layer of inverted objects put down with the inverting pen equals drawing them one by one.
    const TRect need{view.Left - origin.X - shift.X, view.Top - origin.Y - shift.Y,
                     view.Right - origin.X - shift.X, view.Bottom - origin.Y - shift.Y};
    const TRect required = IntersectRects(need, shownBox_);
    // The layer is used only on a raster canvas and only when some shown object falls in view.
    if (!required.IsEmpty() && canvas.IsRaster()) {
        // The layer is reused while the needed part lies inside it, so most small drags draw no
        // objects again.
        const bool covered = !layer_.isNull() && required.Left >= layerArea_.Left &&
                             required.Top >= layerArea_.Top && required.Right <= layerArea_.Right &&
                             required.Bottom <= layerArea_.Bottom;
        if (!covered) {
            RenderLayer(need);
        }
        QPainter& painter = canvas.Painter();
        painter.save();
        // The raster mode inverts under black layer pixels and leaves the destination unchanged
        // under white ones.
        painter.setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
        painter.drawImage(QPoint(layerArea_.Left + origin.X + shift.X, layerArea_.Top + origin.Y + shift.Y),
                          layer_);
        painter.restore();
    }
    page.PrepareCanvas(canvas);
    canvas.SetPenMode(PenMode::NotXor);
    for (BandCopy& entry : bandCopies_) {
        for (std::size_t k = 0; k < entry.dragged.size(); ++k) {
            *entry.dragged[k] = Sum(entry.origins[k], total);
        }
        DrawMoved(page, canvas, *entry.copy);
    }
    if (reference_) {
        PaintReferenceCross(canvas, page.PageToDevice(Sum(*reference_, total)), page.Zoom);
        page.PrepareCanvas(canvas);
    }
    marks_.Paint(canvas);
    canvas.SetPenMode(PenMode::Copy);
    // Both the shared canvas and the overlay canvas get the page mapping back, after the cross and
    // the marks changed them.
    page.PrepareCanvas(page.SharedCanvas());
    page.PrepareCanvas(canvas);
}

void OffsetStatusTexts(const TEditor& page, TPointF d, QString& t3, QString& t4) {
    // The offset is divided by 10 and multiplied by the page's Scale before formatting; for
    // example, d.X = 25 is formatted as 2.5 × Scale.
    t3 = QStringLiteral("dX: ") + page.FormatLength(double(d.X) / 10.0 * page.Scale, false);
    t4 = QStringLiteral("dY: ") + page.FormatLength(double(d.Y) / 10.0 * page.Scale, false);
}

void MoveGesture::StatusTexts(QString& t3, QString& t4) const {
    OffsetStatusTexts(Page(), Offset(), t3, t4);
}

} // namespace korvo
