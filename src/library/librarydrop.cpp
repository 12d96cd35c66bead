/*
 * Places components dragged from the library panel onto a drawing page. DropLibraryObjects reads
 * the bytes and opens one page change before touching the page. It appends the objects selected,
 * links them, and shifts them so the first one's reference point lands on the pointer. Then, in
 * insertion order, it numbers components, sets their background, arranges a parent's children with
 * ArrangeDroppedChildren and aligns each object to the grid. ChildGap gives the spacing that
 * arrangement uses.
 */
#include "library/librarydrop.h"

#include "document/parentchild.h"
#include "editor/page.h"
#include "editor/pagechange.h"
#include "editor/pagestream.h"
#include "editor/snapping.h"
#include "library/componentprops.h"
#include "objects/component.h"
#include "objects/processstate.h"

#include <algorithm>

namespace korvo {

QString LibraryMimeType() {
    return QStringLiteral("application/x-korvo-library-objects");
}

// The gap is the largest multiple of g not above 20, plus one more g. Grid 8 gives 8 × 2 + 8 = 24,
// grid 25 gives 0 + 25 = 25, and a grid of 0 or below is taken as 1, giving 21.
double ChildGap(int grid) {
    const int g = std::max(1, grid);
    return double(g) * (20 / g) + g;
}

void ArrangeDroppedChildren(TEditor& page, TElemComponent& parent) {
    const ScopedValue lineWidth(State().BoundsWithLineWidth, true);
    Canvas& canvas = page.SharedCanvas();
    const double gap = ChildGap(page.Grid);
    RefreshChildLabels(parent);
    const TRectF box = parent.GetBounds(&canvas);
    // Children are laid left to right, starting one gap right of the parent's box. With the
    // parent's right edge at 100, a gap of 24 and a first child 30 wide, the first child's left
    // edge goes to 124 and the next to 124 + 30 + 24 = 178.
    double x = double(box.Right) + gap;
    for (TElemComponent* child : parent.Children()) {
        // Only selected children move: after a drop these are the ones just inserted, because the
        // page was deselected before them.
        if (!child->Selected) {
            continue;
        }
        const TRectF b = child->GetBounds(&canvas);
        child->MoveBy({static_cast<float>(x - b.Left), box.Top - b.Top});
        x += double(b.Right) - b.Left + gap;
    }
}

std::optional<TLibraryDrop> DropLibraryObjects(const std::vector<std::unique_ptr<TEditor>>& pages,
                                               TEditor& page, QByteArrayView bytes, TPointF at) {
    ObjectBlock read = page.ReadInsertedObjects(bytes);
    if (read.Error || read.Objects.empty()) {
        return std::nullopt;
    }
    TPageChange change(page);
    if (!change) {
        return std::nullopt;
    }
    change.SetMarksOnExit(TMarksOnExit::Frame);
    // Deselecting first makes the selection exactly the inserted objects, which
    // ArrangeDroppedChildren relies on.
    page.DeselectAll();
    TLibraryDrop drop;
    // AddObject appends, so everything from First to the end of the list is the drop.
    drop.First = page.Objects.size();
    for (TElementPtr& e : read.Objects) {
        page.AddObject(std::move(e));
    }
    for (std::size_t i = drop.First; i < page.Objects.size(); ++i) {
        page.SelectObject(*page.Objects[i], true);
    }
    LinkInsertedObjects(pages, page, drop.First);
    const TPointF origin = page.Objects[drop.First]->GetReferencePoint();
    // One shift moves the whole group. With the pointer at (50, 40) and the first reference point
    // at (10, 5), every object moves by (40, 35).
    const TPointF shift{at.X - origin.X, at.Y - origin.Y};
    for (std::size_t i = drop.First; i < page.Objects.size(); ++i) {
        page.Objects[i]->MoveBy(shift);
    }
    for (std::size_t i = drop.First; i < page.Objects.size(); ++i) {
        TElement& e = *page.Objects[i];
        if (e.TypeCode == tcComponent) {
            auto& c = static_cast<TElemComponent&>(e);
            if (c.AutoNumber) {
                c.SetNumber(NextComponentNumber(page.Objects, c.Designator) + 1);
            }
        }
        e.SetBackground(page.FormSheetMode);
        if (e.TypeCode == tcComponent) {
            auto& c = static_cast<TElemComponent&>(e);
            if (!c.Children().empty()) {
                ArrangeDroppedChildren(page, c);
            }
        }
        AlignObjectToGrid(page, e, false);
    }
    // Main starts as the last inserted object; the loop replaces it with the last inserted
    // component that has children.
    TElement* main = page.Objects.back().get();
    for (std::size_t i = drop.First; i < page.Objects.size(); ++i) {
        TElement& e = *page.Objects[i];
        if (e.TypeCode == tcComponent && !static_cast<TElemComponent&>(e).Children().empty()) {
            main = &e;
        }
    }
    // Main is null when the chosen object is not a component.
    drop.Main = main->TypeCode == tcComponent ? static_cast<TElemComponent*>(main) : nullptr;
    return drop;
}

} // namespace korvo
