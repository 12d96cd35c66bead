// The group (TElemGroup): objects that act as one. It draws, hit-tests, transforms, snaps and
// stores all of its children, and is also the symbol of every component. What it shares with the
// component, an object made of parts, is TElemCompound.
#pragma once

#include "objects/element.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace korvo {

// Deepest nesting of groups (and of components, whose symbols are groups) that a reader accepts.
inline constexpr int kMaxGroupDepth = 64;
// Smallest stored size of one child: its type code and the shortest record (a group's count).
inline constexpr std::size_t kMinChildRecordSize = 5;

// An object made of parts that it hits, bounds on screen, exports, flags, recolours and transforms
// as one.
class TElemCompound : public TElement {
public:
    bool HitTest(Canvas& canvas, int x, int y) override;
    HitRegion GetHitRegion(Canvas& canvas, bool wide) override;
    TRect GetScreenRect(Canvas& canvas) override;
    // Passes the map on to every part.
    void Transform(const PointMap& map) override;
    void SetSelected(bool selected) override;
    void SetBackground(bool background) override;
    void SetColor(TColor colour) override;
    // Writes the shown parts (nothing while not Visible).
    void WriteSvg(TSVG& svg) override;

protected:
    enum class PartSet : std::uint8_t {
        Shown, // drawn, hit and exported now
        All,   // taking the flags, the colour and the edits
    };
    // The parts of the set in drawing order.
    [[nodiscard]] virtual std::vector<TElement*> Parts(PartSet set) const = 0;
};

class TElemGroup : public TElemCompound {
public:
    TElemGroup();

    // Owned children in drawing order.
    TElementList Children;

    TElementList* ChildList() override { return &Children; }

    void Draw(Canvas& canvas) override;
    // The union of the children's bounds; an empty group gives the empty box at its reference point.
    TRectF GetBounds(Canvas* canvas) override;
    void SaveToStream(StreamWriter& out) const override;
    // Reads the children into a list of its own and takes them over only when the whole record was
    // read: damage leaves the group as it was.
    void LoadFromStream(StreamReader& in) override;
    TPointF GetReferencePoint() override;
    bool SnapToConnection(TPointF& point) override;
    void GetConnectionPoints(TPointRefs& points) override;

    // The union of the children's bounds; none for a group without children.
    [[nodiscard]] std::optional<TRectF> ChildBounds(Canvas* canvas) const;

protected:
    // The children, shown or not.
    [[nodiscard]] std::vector<TElement*> Parts(PartSet set) const override;
};

// How TopLeftReferencePoint compares two points: rounded to whole units, or as they are.
enum class TPointComparison { Rounded, Exact };

// The top-left-most reference point of a list: the first candidate's point, replaced by each
// further candidate's whose X is not greater and whose Y is smaller (both rounded, unless the
// comparison is exact). Contacts are candidates only when withContacts is set; none when there is
// no candidate.
[[nodiscard]] std::optional<TPointF>
TopLeftReferencePoint(const TElementList& list, bool withContacts,
                      TPointComparison comparison = TPointComparison::Rounded);

} // namespace korvo
