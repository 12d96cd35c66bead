/*
 * Each press of the edit mode becomes a Gesture object kept in gesture_, together with the button
 * that started it. A left press chooses an anchor, node, handle, guide, object or band gesture; a
 * middle press pans; a right press cancels a gesture or opens a pop-up. Moves go to the running
 * gesture, or to the hover highlight when idle. The release on the starting button hands the
 * gesture over and EndGesture restores the frame and node marks. Keys cancel with Escape or nudge
 * with the arrows. ignoreNextDown_ swallows the press that follows a double click which acted.
 */
#include "editor/tools/edittool.h"

#include "editor/page.h"
#include "editor/pagechange.h"
#include "editor/snapping.h"
#include "editor/tools/anchorgesture.h"
#include "editor/tools/bandgesture.h"
#include "editor/tools/gestures.h"
#include "editor/tools/movegesture.h"
#include "editor/tools/nodemarks.h"
#include "editor/tools/pangesture.h"
#include "objects/component.h"

#include <vector>

namespace korvo {

namespace {

// Direction codes of Nudge.
constexpr int kRight = 1;
// DirectionOfKey maps the arrow keys to the codes 1 to 4; 0 means the key is not an arrow.
constexpr int kLeft = 2;
constexpr int kDown = 3;
constexpr int kUp = 4;
// The view's scroll step when the arrow keys have nothing to move.
constexpr int kNudgeScrollStep = 40;

// The component's text under a device point that a press pulls away: the designator, else the
// value (each while shown), else the first contact of its symbol.
TElemText* LabelAt(TEditor& page, TElemComponent& component, TPoint device) {
    // The designator, the value and then the symbol's contacts are tried in turn. Each hit test
    // starts from a freshly prepared shared canvas, and the canvas is prepared once more at the
    // end.
    Canvas& canvas = page.SharedCanvas();
    const auto hit = [&](TElemText& text) {
        page.PrepareCanvas(canvas);
        return text.HitTest(canvas, device.X, device.Y);
    };
    TElemText* found = nullptr;
    if (component.ShowDesignator && hit(*component.DesignatorText)) {
        found = component.DesignatorText.get();
    } else if (component.ShowValue && hit(*component.ValueText)) {
        found = component.ValueText.get();
    } else {
        for (TElement* contact : CollectContacts(component.Symbol->Children)) {
            // This assumes every contact that CollectContacts returns is a TElemText.
            if (hit(static_cast<TElemText&>(*contact))) {
                found = static_cast<TElemText*>(contact);
                break;
            }
        }
    }
    page.PrepareCanvas(canvas);
    return found;
}

int DirectionOfKey(int key) {
    switch (key) {
    case Qt::Key_Right:
        return kRight;
    case Qt::Key_Left:
        return kLeft;
    case Qt::Key_Down:
        return kDown;
    case Qt::Key_Up:
        return kUp;
    default:
        return 0;
    }
}

} // namespace

EditTool::EditTool(TEditor& page) : PageTool(page), hover_(page) {}

EditTool::~EditTool() = default;

void EditTool::Exit() {
    // Whatever the gesture is, it goes as if Escape had been pressed; the button counts as up.
    Abort();
}

// --- Press ---------------------------------------------------------------------------------------

void EditTool::Press(const PointerEvent& event) {
    switch (event.Button) {
    case Qt::LeftButton:
        PressLeft(event);
        break;
    case Qt::MiddleButton:
        // A middle press while any gesture runs is ignored. PressPoint is kept in control
        // coordinates: device (300,200) with ControlPos (20,10) gives (280,190).
        if (!gesture_) {
            TEditor& page = Page();
            hover_.Clear();
            page.PressPoint = {event.Device.X - page.ControlPos.X, event.Device.Y - page.ControlPos.Y};
            gesture_ = std::make_unique<PanGesture>(page, event);
            gestureButton_ = Qt::MiddleButton;
        }
        break;
    case Qt::RightButton:
        // A right press cancels a running gesture. With the left button down and no gesture, it
        // does nothing.
        if (gesture_) {
            Cancel();
        } else if (!Page().LeftDown) {
            PressRight(event);
        }
        break;
    default:
        break;
    }
}

void EditTool::PressLeft(const PointerEvent& event) {
    // This swallows only the press that directly follows an acting double click; any move or
    // release in between clears the flag.
    if (ignoreNextDown_) {
        ignoreNextDown_ = false;
        return;
    }
    if (gesture_) {
        return; // the view is being panned
    }
    TEditor& page = Page();
    hover_.Clear();
    TrackPress(event);
    const TPoint device = event.Device;

    std::unique_ptr<Gesture> gesture;
    // Anchor markers come first. Node marks are tested only when shown and no anchor was hit, and
    // handles only when the frame is shown and nothing earlier was hit.
    const bool anchor = AnchorMarkerAt(page, device);
    const int node = !anchor && page.NodeMarksShown ? NodeMarkAt(page, device) : -1;
    const int handle = !anchor && node < 0 && page.FrameShown ? HandleAt(page, device) : -1;
    if (anchor) {
        gesture = std::make_unique<AnchorGesture>(page, event);
    } else if (node >= 0) {
        gesture = MakeNodeGesture(page, node, event);
    } else if (handle >= 0) {
        gesture = MakeHandleGesture(page, handle, event);
    }
    if (gesture) {
        // The frame and marks stay hidden while an anchor, node or handle is dragged, and
        // EndGesture shows them again.
        page.HideSelectionFrame();
        page.HideNodeMarks();
    } else if (const GuideHit guide = GuideAt(page, device); guide.Index >= 0) {
        page.DeselectAll();
        gesture = MakeGuideGesture(page, guide, event);
    }
    if (!gesture) {
        if (TElement* object = page.ObjectAt(device)) {
            gesture = PressObject(*object, event);
        } else {
            // With Shift the selection stays, so the band adds to it.
            if (!event.Modifiers.testFlag(Qt::ShiftModifier)) {
                page.DeselectAll();
                page.RotateMode = false;
            }
            gesture = std::make_unique<BandGesture>(page, event);
        }
    }
    gesture_ = std::move(gesture);
    gestureButton_ = Qt::LeftButton;
}

std::unique_ptr<Gesture> EditTool::PressObject(TElement& object, const PointerEvent& event) {
    TEditor& page = Page();
    const bool shift = event.Modifiers.testFlag(Qt::ShiftModifier);
    if (object.Selected) {
        // A Shift press on a selected object removes it from the selection, yet the rest of the
        // selection still moves with the drag.
        if (shift) {
            page.SelectObject(object, false);
            page.UpdateSelectionFrame();
            page.RepaintView();
            NotifySelectionChanged();
            return MoveGesture::ForSelection(page, event);
        }
        if (event.Modifiers.testFlag(Qt::AltModifier) && HasMidpointMarks(object)) {
            Canvas& canvas = page.SharedCanvas();
            page.PrepareCanvas(canvas);
            const int segment = object.SegmentAt(canvas, event.Device);
            // The canvas is prepared again after SegmentAt, so the shared canvas is left with the
            // page's mapping.
            page.PrepareCanvas(canvas);
            // When there is no segment or no segment gesture, the press falls through to the
            // handle toggle below.
            if (segment >= 0) {
                if (std::unique_ptr<Gesture> gesture = MakeSegmentGesture(page, object, segment, event)) {
                    page.HideSelectionFrame();
                    page.HideNodeMarks();
                    return gesture;
                }
            }
        }
        // A second press on the selection shows the other kind of handles.
        page.RotateMode = !page.RotateMode;
        page.RepaintView();
        return MoveGesture::ForSelection(page, event);
    }
    if (!shift) {
        page.DeselectAll();
        page.RotateMode = false;
    }
    if (object.TypeCode == tcComponent) {
        auto& component = static_cast<TElemComponent&>(object);
        // A label pulled off a component is moved without the component being selected.
        if (TElemText* label = LabelAt(page, component, event.Device)) {
            NotifySelectionChanged();
            return MoveGesture::ForLabel(page, *label, component, event);
        }
    }
    page.SelectObject(object, true);
    page.UpdateSelectionFrame();
    NotifySelectionChanged();
    return MoveGesture::ForSelection(page, event);
}

void EditTool::PressRight(const PointerEvent& event) {
    TEditor& page = Page();
    const TPoint device = event.Device;
    hover_.Clear();
    bool nodePopup = false;
    if (page.NodeMarksShown) {
        TElement* single = page.SingleSelected();
        const int mark = NodeMarkAt(page, device);
        // The node pop-up needs a single selected object with midpoint marks and a hit mark whose
        // index lies within that object's node list.
        if (single != nullptr && mark >= 0 && HasMidpointMarks(*single)) {
            TPointRefs nodes;
            single->GetNodes(nodes);
            nodePopup = static_cast<std::size_t>(mark) < nodes.size();
        }
        // The node pop-up's commands act on the node under the click.
        page.SetNodeCommandTarget(nodePopup ? single : nullptr, mark);
    } else {
        page.SetNodeCommandTarget(nullptr, -1);
    }
    if (!nodePopup) {
        TElement* object = page.ObjectAt(device);
        // A right press on an unselected object makes it the only selection. On a selected object
        // or on empty space, the selection stays.
        if (object != nullptr && !object->Selected) {
            page.DeselectAll();
            page.SelectObject(*object, true);
            page.ShowSelectionFrame();
            page.ShowNodeMarks();
        }
    }
    NotifySelectionChanged();
    if (page.OnPopup) {
        page.OnPopup(nodePopup ? PagePopup::Node : PagePopup::Page, device);
    }
}

// --- Move and release ----------------------------------------------------------------------------

void EditTool::Move(const PointerEvent& event) {
    TEditor& page = Page();
    ignoreNextDown_ = false;
    if (gesture_) {
        gesture_->Move(event);
        // gesture_ is checked again after the gesture's own Move. The view auto-scrolls only for a
        // left-button gesture while the button is down.
        if (gesture_ && gestureButton_ == Qt::LeftButton && page.LeftDown) {
            AutoScroll(page, event.Device);
        }
    } else if (!page.LeftDown) {
        hover_.Update(event);
    }
    UpdateStatus(event);
}

void EditTool::Release(const PointerEvent& event) {
    ignoreNextDown_ = false;
    // A release of any other button leaves the gesture running, for example a right release during
    // a left band.
    if (gesture_ && event.Button == gestureButton_) {
        // Out of the tool first: what the release notifies may end the gesture again.
        const std::unique_ptr<Gesture> gesture = std::move(gesture_);
        gesture->Release(event);
        EndGesture(false);
    }
    TrackRelease(event);
}

void EditTool::EndGesture(bool cancelled) {
    TEditor& page = Page();
    gestureButton_ = Qt::NoButton;
    // The frame comes back only if the page is still in edit mode and the frame is hidden.
    if (Page().Mode() == PageMode::Edit && !page.FrameShown) {
        page.ShowSelectionFrame();
        page.ShowNodeMarks();
    }
    page.OverlayChanged();
    // A cancelled gesture sends no selection notification.
    if (!cancelled) {
        NotifySelectionChanged();
    }
}

bool EditTool::CancelGesture() {
    if (!gesture_) {
        return false;
    }
    // Out of the tool first, as at a release.
    const std::unique_ptr<Gesture> gesture = std::move(gesture_);
    gesture->Cancel();
    EndGesture(true);
    return true;
}

void EditTool::Cancel() {
    TEditor& page = Page();
    if (CancelGesture()) {
        return;
    }
    // Escape with no gesture running clears the whole selection.
    page.HideSelectionFrame();
    page.HideNodeMarks();
    page.DeselectAll();
    page.RepaintView();
    NotifySelectionChanged();
}

// Unlike Cancel, this keeps the selection and only drops the gesture and the button state.
void EditTool::Abort() {
    CancelGesture();
    Page().LeftDown = false;
    ignoreNextDown_ = false;
    hover_.Clear();
}

// --- Double click and keys -----------------------------------------------------------------------

void EditTool::DoubleClick(const PointerEvent& event) {
    // A double click is ignored while a gesture runs.
    if (event.Button != Qt::LeftButton || gesture_) {
        return;
    }
    TEditor& page = Page();
    if (const LinkHit link = LinkAt(page, event.Device); link.Kind != 0) {
        // The link is stored on the page before OnFollowLink runs, so the handler reads it from
        // there.
        page.HoverLink = link.Text;
        page.HoverLinkKind = link.Kind;
        ignoreNextDown_ = true;
        if (page.OnFollowLink) {
            page.OnFollowLink();
        }
        return;
    }
    if (TElement* object = InnermostObjectAt(page, event.Device)) {
        ignoreNextDown_ = true;
        if (page.OnProperties) {
            page.OnProperties(object);
        }
    }
}

bool EditTool::Key(const KeyEvent& event) {
    if (event.Key == Qt::Key_Escape) {
        Cancel();
        return true;
    }
    if (const int direction = DirectionOfKey(event.Key); direction != 0) {
        // Arrow keys count as handled even when Nudge ends up moving nothing.
        Nudge(direction, event.Modifiers.testFlag(Qt::ControlModifier));
        return true;
    }
    return false;
}

void EditTool::Nudge(int direction, bool ctrl) {
    TEditor& page = Page();
    if (page.LeftDown || gesture_) {
        return;
    }
    // The step is the grid with grid snap on, no Ctrl and a positive grid, and otherwise 1. Grid 5
    // gives 5; with Ctrl it gives 1.
    const float step = page.Snap->GridSnap && !ctrl && page.Grid > 0 ? float(page.Grid) : 1.0f;
    // The limits are ten times the page size: PageWidth 210 gives 2100. With frame.Right at 2098
    // and step 5, 2103 > 2100, so nothing moves.
    const float width = 10.0f * float(page.PageWidth);
    const float height = 10.0f * float(page.PageHeight);
    if (page.FrameShown) {
        // The frame is measured anew so the limits apply to the selection as it is now.
        page.UpdateSelectionFrame();
        const TRectF frame = page.FrameRect();
        TPointF d;
        switch (direction) {
        case kRight:
            if (frame.Right + step > width) {
                return;
            }
            d.X = step;
            break;
        case kLeft:
            if (frame.Left - step < 0) {
                return;
            }
            d.X = -step;
            break;
        case kDown:
            if (frame.Bottom + step > height) {
                return;
            }
            d.Y = step;
            break;
        case kUp:
            if (frame.Top - step < 0) {
                return;
            }
            d.Y = -step;
            break;
        default:
            return;
        }
        TPageChange change(page);
        // If the change cannot be opened, nothing moves.
        if (!change) {
            return;
        }
        for (const TElementPtr& e : page.Objects) {
            if (e->Selected) {
                e->MoveBy(d);
            }
        }
        page.Repaint();
        return;
    }

    // Left and right move the vertical guides, and up and down move the horizontal ones.
    const bool vertical = direction == kRight || direction == kLeft;
    const bool forward = direction == kRight || direction == kDown;
    const bool anyHighlighted =
        std::ranges::any_of(page.VerticalGuides, [](const auto& g) { return g->Highlighted; }) ||
        std::ranges::any_of(page.HorizontalGuides, [](const auto& g) { return g->Highlighted; });
    if (anyHighlighted) {
        const float extent = vertical ? width : height;
        std::vector<TGuideLine*> movable;
        for (const auto& g : vertical ? page.VerticalGuides : page.HorizontalGuides) {
            // A highlighted guide moves only if it stays strictly between step and extent minus
            // step. Guides at the edge stay put while the others move.
            if (g->Highlighted && (forward ? g->Position < extent - step : g->Position > step)) {
                movable.push_back(g.get());
            }
        }
        if (movable.empty()) {
            return;
        }
        TPageChange change(page);
        if (!change) {
            return;
        }
        for (TGuideLine* g : movable) {
            g->Position += forward ? step : -step;
            // DragPosition follows, so it agrees with the new position.
            g->DragPosition = g->Position;
        }
        page.Repaint();
        return;
    }

    // Nothing to move: the view scrolls.
    TPoint scroll = page.ScrollPosition();
    // A forward key lowers the scroll coordinate by 40 and a backward key raises it by 40.
    const int by = forward ? -kNudgeScrollStep : kNudgeScrollStep;
    (vertical ? scroll.X : scroll.Y) += by;
    page.SetScrollPosition(scroll);
    page.RepaintView();
    if (page.OnRulersChanged) {
        page.OnRulersChanged(true, true);
    }
}

// --- Status and drag images ----------------------------------------------------------------------

void EditTool::UpdateStatus(const PointerEvent& event) {
    TEditor& page = Page();
    if (!page.OnStatus) {
        return;
    }
    const bool ctrl = event.Modifiers.testFlag(Qt::ControlModifier);
    const TPointF snapped = SnapPoint(page, event.Page, ctrl);
    // The status shows coordinates from ZeroPoint, divided by 10 and multiplied by Scale:
    // snapped.X 250, ZeroPoint.X 50 and Scale 1 give 20.
    const double x = (double(snapped.X) - page.ZeroPoint.X) / 10.0 * page.Scale;
    const double y = (double(snapped.Y) - page.ZeroPoint.Y) / 10.0 * page.Scale;
    QString t3;
    QString t4;
    // Without a gesture, the third and fourth texts stay empty.
    if (gesture_) {
        gesture_->StatusTexts(t3, t4);
    }
    // The point passed on is in screen coordinates, moved by ControlPos like PressPoint.
    const TPoint control = page.PageToScreen(snapped);
    page.OnStatus(QStringLiteral("X: ") + page.FormatLength(x, false),
                  QStringLiteral("Y: ") + page.FormatLength(y, false), t3, t4,
                  TPoint{control.X + page.ControlPos.X, control.Y + page.ControlPos.Y}, page.Zoom);
}

bool EditTool::HasOverlay() const {
    return gesture_ != nullptr || hover_.HasOverlay();
}

void EditTool::PaintOverlay(Canvas& canvas) {
    // A running gesture's drag image takes the place of the hover highlight.
    if (gesture_) {
        gesture_->PaintOverlay(canvas);
    } else {
        hover_.PaintOverlay(canvas);
    }
}

} // namespace korvo
