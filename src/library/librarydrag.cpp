/*
 * Drags library objects over a page. Enter reads them in through DropLibraryObjects, MoveTo shifts
 * them with snapping inside the sheet, and Drop keeps them while Leave removes them. The dragged
 * objects are those from first_ to the end of page_.Objects, so the index range must hold for the
 * whole drag. reference_ follows the snapped centre and bounds_ the objects' box, both shifted
 * with every move. undoSize_ records the undo list's length right after reading in, so Leave can
 * remove the drag's own step.
 */
#include "library/librarydrag.h"

#include "editor/page.h"
#include "editor/pagechange.h"
#include "library/librarydrop.h"
#include "objects/component.h"
#include "objects/processstate.h"

#include <algorithm>
#include <cmath>

namespace korvo {

TLibraryDrag::TLibraryDrag(const std::vector<std::unique_ptr<TEditor>>& pages, TEditor& page)
    : pages_(pages), page_(page) {}

// The union of the dragged objects' boxes; it stays a default TRectF when there are none.
TRectF TLibraryDrag::DraggedBounds() const {
    Canvas& canvas = page_.SharedCanvas();
    bool any = false;
    TRectF box;
    for (std::size_t i = first_; i < page_.Objects.size(); ++i) {
        const TRectF b = page_.Objects[i]->GetBounds(&canvas);
        if (!any) {
            box = b;
            any = true;
        } else {
            box = {std::min(box.Left, b.Left), std::min(box.Top, b.Top), std::max(box.Right, b.Right),
                   std::max(box.Bottom, b.Bottom)};
        }
    }
    return box;
}

bool TLibraryDrag::Enter(QByteArrayView bytes, TPointF at, bool ctrl) {
    // A second Enter during a drag, or during another gesture on the page, is refused.
    if (active_ || page_.GestureInProgress()) {
        return false;
    }
    const std::optional<TLibraryDrop> drop = DropLibraryObjects(pages_, page_, bytes, at);
    if (!drop) {
        return false;
    }
    active_ = true;
    first_ = drop->First;
    main_ = drop->Main;
    // Taken after DropLibraryObjects, so any later growth of the undo list shows that a newer step
    // was recorded.
    undoSize_ = page_.UndoList.size();
    bounds_ = DraggedBounds();
    const TPointF centre{(bounds_.Left + bounds_.Right) / 2, (bounds_.Top + bounds_.Bottom) / 2};
    // Targets are measured against this snapped centre, so the objects move by snapped steps and
    // keep their grid alignment.
    reference_ = SnapPoint(page_, centre, ctrl);
    // Puts the objects under the cursor at once.
    MoveTo(at, ctrl);
    return true;
}

bool TLibraryDrag::MoveTo(TPointF at, bool ctrl) {
    if (!active_ || first_ >= page_.Objects.size()) {
        return false;
    }
    // Kept on the sheet with one grid spacing to spare: the centre no closer to the border than
    // half the objects' extent plus the grid.
    const double grid = std::max(0, page_.Grid);
    // Example: a box 40 wide with grid 5 gives halfW 25. If PageWidth is 297, the sheet is 2970
    // wide and the centre's X is held to [25, 2945].
    const double halfW = (double(bounds_.Right) - bounds_.Left) / 2 + grid;
    const double halfH = (double(bounds_.Bottom) - bounds_.Top) / 2 + grid;
    const double sheetW = 10.0 * page_.PageWidth;
    const double sheetH = 10.0 * page_.PageHeight;
    const auto limit = [](double v, double low, double high) {
        // When the objects are larger than the sheet, the range is empty and the centre goes to
        // the middle.
        return low <= high ? std::clamp(v, low, high) : (low + high) / 2;
    };
    const TPointF target = SnapPoint(
        page_, {float(limit(at.X, halfW, sheetW - halfW)), float(limit(at.Y, halfH, sheetH - halfH))}, ctrl);
    TPointF d{float(std::nearbyint(double(target.X) - reference_.X)),
              float(std::nearbyint(double(target.Y) - reference_.Y))};
    if (page_.Snap->ConnectionSnap) {
        TPointRefs points;
        for (std::size_t i = first_; i < page_.Objects.size(); ++i) {
            page_.Objects[i]->GetConnectionPoints(points);
        }
        // Objects from first_ on are excluded so the dragged objects do not snap to their own
        // connection points.
        ConnectionSnapExclusions exclude;
        exclude.From = first_;
        ConnectionSnapMove(page_, d, points, exclude, &marks_);
        marks_.Refresh();
    }
    // A non-finite or zero shift moves nothing and answers false.
    if (!IsFinitePoint(d) || (d.X == 0 && d.Y == 0)) {
        return false;
    }
    for (std::size_t i = first_; i < page_.Objects.size(); ++i) {
        page_.Objects[i]->MoveBy(d);
    }
    // Reference and box move with the objects, so the next move needs no recomputation of the
    // bounds.
    reference_ = {reference_.X + d.X, reference_.Y + d.Y};
    bounds_ = {bounds_.Left + d.X, bounds_.Top + d.Y, bounds_.Right + d.X, bounds_.Bottom + d.Y};
    page_.UpdateSelectionFrame();
    page_.Repaint();
    return true;
}

TElemComponent* TLibraryDrag::Drop() {
    if (!active_) {
        return nullptr;
    }
    active_ = false;
    marks_.Clear();
    // The dropped objects stay selected only in edit mode.
    if (page_.Mode() != PageMode::Edit) {
        page_.DeselectAll();
    }
    page_.UpdateSelectionFrame();
    page_.Repaint();
    return main_;
}

void TLibraryDrag::Leave() {
    if (!active_) {
        return;
    }
    active_ = false;
    marks_.Clear();
    {
        // The removal runs as a gesture whose undo step is discarded, so leaving adds no step of
        // its own.
        TPageChange change(page_, TUndoStep::Discard, TChangeSource::Gesture);
        change.SetMarksOnExit(TMarksOnExit::None);
        // The objects read in that are still selected go; placeholders stay.
        TElementList& objects = page_.Objects;
        TElementList kept;
        kept.reserve(objects.size());
        for (std::size_t i = 0; i < objects.size(); ++i) {
            TElementPtr& e = objects[i];
            // Only objects read in by this drag that are still selected and are not placeholders
            // are removed. All others keep their order.
            if (i >= first_ && e->Selected && !e->Placeholder) {
                page_.InvalidateObject(*e);
            } else {
                kept.push_back(std::move(e));
            }
        }
        objects = std::move(kept);
        page_.DeselectAll();
        // The drag's own undo step goes with it, unless something recorded a newer one.
        if (page_.UndoList.size() == undoSize_ && !page_.UndoList.empty()) {
            page_.UndoList.pop_back();
        }
    }
    page_.Repaint();
}

} // namespace korvo
