// Snapping: how the points and offsets the mouse produces on a page are adjusted before they are
// used: to the grid, to the guide lines, to connection points of other objects and to preferred
// angles; and the rubber band, which drags the ends of touching lines along with moving objects.
// The switches are the page's SnapSettings; "ctrl" says whether Ctrl is held (it bypasses the grid
// and the guide magnets).
#pragma once

#include "objects/element.h"
#include "objects/geometry.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace korvo {

class Canvas;
class TEditor;

// --- Grid ------------------------------------------------------------------------------------------
// Grid snap of a position: the grid passes through the zero point; with grid snap off or Ctrl held
// the position snaps to whole units offset by the zero point's fraction. Ties round to even.
[[nodiscard]] TPointF SnapPoint(const TEditor& page, TPointF p, bool ctrl);
// Grid snap of an offset: each coordinate to a multiple of Grid (unchanged with grid snap off or
// Ctrl held). A grid of 0 or less leaves the offset as it is.
[[nodiscard]] TPointF SnapDelta(const TEditor& page, TPointF d, bool ctrl);

// --- Guide magnets ---------------------------------------------------------------------------------
// The catch distance of a guide line in device pixels at the page's zoom and grid.
[[nodiscard]] double GuideTolerance(const TEditor& page);
// The offset of a moving selection pulled onto guide lines, tested with the frame's edges.
[[nodiscard]] TPointF GuideMagnet(const TEditor& page, TPointF d, const TRectF& frame, bool ctrl);
// The offset of a dragged node pulled onto guide lines, tested with the node's position.
[[nodiscard]] TPointF GuideMagnet(const TEditor& page, TPointF d, TPointF node, bool ctrl);

// --- Angles ----------------------------------------------------------------------------------------
// The moving end p of a segment from `previous` put on the nearest preferred ray (SnapSettings::
// AngleSnap), then grid-snapped. Nothing but the grid snap while Shift is held or the setting is 0.
[[nodiscard]] TPointF AngleSnap(const TEditor& page, TPointF p, TPointF previous, bool shift, bool ctrl);
// A rotation in radians rounded to the steps of the rotation-angle snap (0.1° with Ctrl held or a
// setting below 1).
[[nodiscard]] double SnapRotationAngle(double radians, int setting, bool ctrl);

// --- Connection marks ------------------------------------------------------------------------------
// The red square that marks a connection point: half-size five pixels in page units (at least 3),
// drawn inverting so that drawing it again erases it, on a canvas prepared with the page's mapping.
// The canvas's pen, brush and mode are left as they were.
void PaintConnectionMark(Canvas& canvas, TPointF p);

// The red squares on the points where a connection snap succeeded. "New" collects the points of
// the current step; Refresh makes them the shown ones.
class TConnectionMarks {
public:
    // Adds a point to the new list unless a SamePoint one is in it.
    void Add(TPointF p);
    void ClearNew() { new_.clear(); }
    // The new points become the shown ones (without duplicates); the new list is cleared.
    void Refresh();
    void Clear();
    [[nodiscard]] const std::vector<TPointF>& Shown() const { return shown_; }
    [[nodiscard]] const std::vector<TPointF>& New() const { return new_; }
    // Draws the shown marks on a canvas prepared with the page's mapping.
    void Paint(Canvas& canvas) const;

private:
    std::vector<TPointF> new_;
    std::vector<TPointF> shown_;
};

// --- Connection candidates ------------------------------------------------------------------------
// The bounds of a page's objects of the current layer, measured once and kept in cells, so that a
// point finds the objects near it without visiting every object. Objects that do not move keep
// their bounds while a gesture runs, so one measurement serves every move of the gesture.
class TConnectionCandidates {
public:
    // Measures the objects of the page's current layer (every other object is never found); with
    // skipSelected the selected ones are left out too (they move and cannot be caught), so that a
    // move of many objects asks only the objects that stay.
    void Build(TEditor& page, bool skipSelected = false);
    void Clear();
    [[nodiscard]] bool Empty() const { return entries_.empty(); }
    // Whether the measured objects are still the page's objects at the same indices.
    [[nodiscard]] bool Describes(const TEditor& page, bool skipSelected = false) const;
    // Replaces `out` by the indices, ascending, of the measured objects whose bounds meet r (edges
    // included).
    void Query(const TRectF& r, std::vector<std::uint32_t>& out) const;

private:
    struct Entry {
        const TElement* Element = nullptr; // null: not measured (the other layer)
        TRectF Bounds;
    };
    [[nodiscard]] bool Measures(const TEditor& page, const TElement& e) const;
    [[nodiscard]] int Column(float x) const;
    [[nodiscard]] int Row(float y) const;

    std::vector<Entry> entries_;
    bool skipSelected_ = false;
    // Cells of cell_ page units from origin_: the objects meeting cell k are
    // cellItems_[cellStart_[k] .. cellStart_[k + 1]).
    TPointF origin_;
    float cell_ = 1;
    int columns_ = 0;
    int rows_ = 0;
    std::vector<std::uint32_t> cellStart_;
    std::vector<std::uint32_t> cellItems_;
    // Objects too large for the cells (or with bounds that are not finite): tested by every query.
    std::vector<std::uint32_t> large_;
    // The query each object was last found in, so that an object in several cells is found once.
    mutable std::vector<std::uint32_t> seen_;
    mutable std::uint32_t query_ = 0;
};

// --- Rubber band -----------------------------------------------------------------------------------
// Built when a move of the selection starts: the connection points of the moving objects, the
// points of other objects that lie on them (they follow the move) and the objects owning them.
class TRubberBand {
public:
    // Collects the connection points of the selected objects and, with the rubber band on, the
    // foreign points of unselected objects of the current layer that coincide with them.
    void Collect(TEditor& page);
    void Clear();
    [[nodiscard]] const TPointRefs& ConnectionPoints() const { return connectionPoints_; }
    [[nodiscard]] const TPointRefs& ForeignPoints() const { return foreignPoints_; }
    [[nodiscard]] const std::vector<TElement*>& Owners() const { return owners_; }
    [[nodiscard]] bool IsForeignPoint(TPointF p) const;
    // The move was applied: the foreign points move by d, each remembered polyline merges equal
    // neighbours, and a polyline left with fewer than 2 points is removed from the page. The band
    // is empty afterwards (its points may be gone).
    void Apply(TEditor& page, TPointF d);
    // Moves the foreign points by d while the gesture goes on (aligning the selection to the grid).
    void MoveForeignPoints(TEditor& page, TPointF d);
    // The objects a connection snap of this gesture looks at, measured at the first request and
    // kept until Collect, Clear, Apply or MoveForeignPoints (the objects that do not move stay as
    // they are meanwhile).
    // With skipSelected the selected objects are left out (the exclusions leave them out anyway).
    [[nodiscard]] const TConnectionCandidates& Candidates(TEditor& page, bool skipSelected = false) const;

private:
    TPointRefs connectionPoints_;
    TPointRefs foreignPoints_;
    std::vector<TElement*> owners_;
    mutable TConnectionCandidates candidates_;
};

// --- Connection snap -------------------------------------------------------------------------------
// Which objects are not candidates of a connection snap.
struct ConnectionSnapExclusions {
    // The selected objects (a move, a node drag or placing is in progress).
    bool Selected = false;
    // The object being created, whose segment is dragged, or null.
    const TElement* Object = nullptr;
    // Objects from this index on (objects just dragged in from the library); npos: none.
    std::size_t From = static_cast<std::size_t>(-1);
    // A snapped point that coincides with a foreign point of this band does not count. A move of
    // the selection also measures the other objects once through it (TRubberBand::Candidates).
    const TRubberBand* Band = nullptr;
    // Objects measured once for the gesture (placing, dragging in); ConnectionSnapMove takes them
    // before the band's. Without either, every call measures the page anew.
    const TConnectionCandidates* Candidates = nullptr;
};

// Snaps a point to another object's connection point (candidates in list order, current layer;
// while a creation is in progress its object, the last one, is never a candidate). False, and the
// point unchanged, with connection snap off.
bool ConnectionSnap(TEditor& page, TPointF& p, const ConnectionSnapExclusions& exclude);
// Snaps the offset of a moving selection so that one of its connection points meets another
// object's; the point met is added to the marks' new list (which is cleared first). Only with
// connection snap on. Only objects whose bounds come within 50 units of a moved point are asked.
bool ConnectionSnapMove(TEditor& page, TPointF& d, const TPointRefs& points,
                        const ConnectionSnapExclusions& exclude, TConnectionMarks* marks);

// --- Aligning --------------------------------------------------------------------------------------
// The reference point of the selection and where it snaps to: the first selected component's
// insertion point (reference point plus anchor offset) that lies on the grid already, else the
// last one's; without selected components the same over the other selected kinds (not groups),
// found inside selected groups too. None when nothing qualifies. Changes nothing.
struct TGridReference {
    TPointF Reference;
    TPointF Snapped;
    [[nodiscard]] TPointF Offset() const { return {Snapped.X - Reference.X, Snapped.Y - Reference.Y}; }
};
[[nodiscard]] std::optional<TGridReference> SelectionGridReference(TEditor& page, bool ctrl);
// At the first move of a move: the selection's reference point is snapped and every selected object
// (and the band's foreign points) moved by the difference, which is answered; (0, 0) without a
// reference. The frame rectangle is recomputed.
TPointF AlignSelectionToGrid(TEditor& page, bool ctrl, TRubberBand* band);
// An object dragged in from the library: its insertion point moves to the grid point nearest its
// reference point, by at most one grid step per axis (with a grid of 0 or less, by what snapping
// gives). The object is moved by the answered offset; the frame rectangle is recomputed.
TPointF AlignObjectToGrid(TEditor& page, TElement& element, bool ctrl);

} // namespace korvo
