// Selection, hit testing and the selection rectangle of a page.
#include "editor/page.h"

#include "objects/processstate.h"

#include <algorithm>

namespace korvo {

namespace {

// Half-open test: a point on the Left or Top edge counts as inside, one on Right or Bottom as
// outside; with Left 10 and Right 20, X 20 fails.
bool InRect(const TRect& r, TPoint p) {
    return p.X >= r.Left && p.X < r.Right && p.Y >= r.Top && p.Y < r.Bottom;
}

// Builds a union across calls: the first call copies r and clears first, and later calls widen
// acc. A caller that never calls it keeps its default-constructed rectangle.
void Unite(TRectF& acc, const TRectF& r, bool& first) {
    acc = first ? r : UniteRects(acc, r);
    first = false;
}

} // namespace

// Returns early when the state already matches, so an unchanged object causes no invalidation and
// no callback. The parent-child callback fires only for components while the parent-child display
// is on.
void TEditor::SelectObject(TElement& element, bool state) {
    if (element.Selected == state) {
        return;
    }
    element.SetSelected(state);
    InvalidateSelectionOf(element);
    if (ParentChildDisplay && element.TypeCode == tcComponent && OnParentChildChanged) {
        OnParentChildChanged();
    }
}

// Clears the flag on the element and, when Enters allows descent into groups, on every object
// beneath it, so no nested selection survives.
void TEditor::DeselectTree(TElement& element) {
    element.SetSelected(false);
    if (Enters(Descent::Groups, element)) {
        ForEachObject(*element.ChildList(), Descent::Groups, [](TElement& e) { e.SetSelected(false); });
    }
}

// RepaintView runs once for each highlighted guide cleared in either list; with no highlighted
// guide nothing is repainted.
void TEditor::ClearGuideHighlights() {
    for (TGuideList* guides : {&VerticalGuides, &HorizontalGuides}) {
        for (const auto& g : *guides) {
            if (g->Highlighted) {
                g->Highlighted = false;
                RepaintView();
            }
        }
    }
}

// The rotation centre is invalidated so the next transform computes it afresh in CommandCentre.
// Every top-level object is deselected down its tree, but only selected ones are invalidated for
// repaint.
void TEditor::DeselectAll() {
    HideNodeMarks();
    HideSelectionFrame();
    RotationCentreValid = false;
    if (ParentChildDisplay && OnClearParentChild) {
        OnClearParentChild();
    }
    for (const TElementPtr& e : Objects) {
        if (e->Selected) {
            InvalidateSelectionOf(*e);
        }
        DeselectTree(*e);
    }
    ClearGuideHighlights();
    NotifySelectionChanged();
}

// Ignored during a left-button drag. Only objects in the current layer get selected; a selection
// in another layer is left as it is.
void TEditor::SelectAll() {
    if (LeftDown) {
        return;
    }
    for (const TElementPtr& e : Objects) {
        if (InCurrentLayer(*e)) {
            SelectObject(*e, true);
        }
    }
    ShowSelectionFrame();
    ShowNodeMarks();
    NotifySelectionChanged();
}

// Moves the selection one object on within the current layer. With switchPage set, the call goes
// to OnSwitchPage and the selection is not touched.
void TEditor::SelectNext(bool backwards, bool switchPage) {
    if (mode_ != PageMode::Edit || LeftDown) {
        return;
    }
    if (switchPage) {
        if (OnSwitchPage) {
            OnSwitchPage();
        }
        return;
    }
    if (Objects.empty()) {
        return;
    }
    const auto count = static_cast<std::ptrdiff_t>(Objects.size());
    // Only the first selected object of the current layer is the starting point, even when several
    // are selected.
    std::ptrdiff_t selected = -1;
    for (std::ptrdiff_t i = 0; i < count; ++i) {
        if (Objects[i]->Selected && InCurrentLayer(*Objects[i])) {
            selected = i;
            break;
        }
    }
    std::ptrdiff_t i;
    // Wraps at both ends: with 5 objects and object 4 selected, forward gives 5, which becomes 0;
    // backwards from 0 gives -1, which becomes 4.
    if (selected < 0) {
        i = backwards ? count - 1 : 0;
    } else {
        i = backwards ? selected - 1 : selected + 1;
        if (i >= count) {
            i = 0;
        } else if (i < 0) {
            i = count - 1;
        }
    }
    // Scan to the first object of the current layer, stopping at the end of the list.
    const std::ptrdiff_t step = backwards ? -1 : 1;
    // The loop stops one short of the list end, so the final index may still lie outside the
    // current layer; the check below then leaves nothing selected.
    while (i + step >= 0 && i + step < count && !InCurrentLayer(*Objects[i])) {
        i += step;
    }
    DeselectAll();
    if (InCurrentLayer(*Objects[i])) {
        SelectObject(*Objects[i], true);
        ShowSelectionFrame();
        ShowNodeMarks();
    }
    NotifySelectionChanged();
}

// Searches topmost first, in reverse list order. The screen-rectangle test comes before the exact
// HitTest. Returns null when nothing in the current layer is hit.
TElement* TEditor::ObjectAt(TPoint p) {
    Canvas& canvas = SharedCanvas();
    EnsureScreenRects(canvas);
    // Solder points first, so that one wins over any object drawn above it.
    for (const bool solderPass : {true, false}) {
        // The `i-- > 0` form visits size()-1 down to 0 and runs no iteration on an empty list,
        // with no unsigned wraparound.
        for (std::size_t i = Objects.size(); i-- > 0;) {
            TElement& e = *Objects[i];
            if (!InCurrentLayer(e) || (e.TypeCode == tcSolderPoint) != solderPass) {
                continue;
            }
            if (InRect(ScreenRectAt(i, canvas), p) && e.HitTest(canvas, p.X, p.Y)) {
                return &e;
            }
        }
    }
    return nullptr;
}

int TEditor::SelectedCount() const {
    return static_cast<int>(
        std::count_if(Objects.begin(), Objects.end(), [](const TElementPtr& e) { return e->Selected; }));
}

// Returns the only selected object, or null when none or more than one is selected; it stops at
// the second selected object.
TElement* TEditor::SingleSelected() const {
    TElement* single = nullptr;
    for (const TElementPtr& e : Objects) {
        if (e->Selected) {
            if (single != nullptr) {
                return nullptr;
            }
            single = e.get();
        }
    }
    return single;
}

// Builds two unions over the selected objects: the frame from plain bounds and the handle
// rectangle from bounds that include line width. Returns the number of selected objects; with
// none, both rectangles stay default.
int TEditor::UpdateSelectionFrame() {
    Canvas& canvas = SharedCanvas();
    PrepareCanvas(canvas);
    int count = 0;
    bool firstFrame = true;
    TRectF frame;
    for (const TElementPtr& e : Objects) {
        if (e->Selected) {
            Unite(frame, e->GetBounds(&canvas), firstFrame);
            ++count;
        }
    }
    bool firstHandle = true;
    TRectF handles;
    {
        // The flag holds only inside this block and is restored when it ends, so later GetBounds
        // calls measure without line width.
        ScopedValue withLineWidth(State().BoundsWithLineWidth, true);
        for (const TElementPtr& e : Objects) {
            if (e->Selected) {
                Unite(handles, e->GetBounds(&canvas), firstHandle);
            }
        }
    }
    frameRect_ = frame;
    handleRect_ = handles;
    return count;
}

// Gives the same union as the frame in UpdateSelectionFrame, without storing it or counting.
TRectF TEditor::SelectionBounds() {
    Canvas& canvas = SharedCanvas();
    PrepareCanvas(canvas);
    bool first = true;
    TRectF r;
    for (const TElementPtr& e : Objects) {
        if (e->Selected) {
            Unite(r, e->GetBounds(&canvas), first);
        }
    }
    return r;
}

// Union over all objects, or over the current layer only; with no matching object the result is a
// default rectangle.
TRectF TEditor::BoundsOf(bool currentLayerOnly) {
    Canvas& canvas = SharedCanvas();
    PrepareCanvas(canvas);
    bool first = true;
    TRectF r;
    for (const TElementPtr& e : Objects) {
        if (!currentLayerOnly || InCurrentLayer(*e)) {
            Unite(r, e->GetBounds(&canvas), first);
        }
    }
    return r;
}

TRectF TEditor::DrawingBounds() {
    return BoundsOf(false);
}

TRectF TEditor::LayerBounds() {
    return BoundsOf(true);
}

void TEditor::ShowSelectionFrame() {
    // FrameShown is true only when at least one object is selected.
    FrameShown = UpdateSelectionFrame() > 0;
    // The frame shown anew gives the rotate and mirror commands a new centre.
    RotationCentreValid = false;
    if (FrameShown) {
        RepaintView();
    }
}

void TEditor::HideSelectionFrame() {
    if (FrameShown) {
        FrameShown = false;
        RepaintView();
    }
}

// Marks are shown only while something is selected.
void TEditor::ShowNodeMarks() {
    NodeMarksShown = SelectedCount() > 0;
}

void TEditor::HideNodeMarks() {
    NodeMarksShown = false;
    HoverNodeMark = -1;
}

} // namespace korvo
