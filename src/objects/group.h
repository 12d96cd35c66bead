// The group (TElemGroup): objects that act as one. It draws, hit-tests, transforms, snaps and
// stores all of its children, and is also the symbol of every component.
#pragma once

#include "objects/element.h"

#include <cstddef>
#include <optional>

namespace korvo {

// Deepest nesting of groups (and of components, whose symbols are groups) that a reader accepts.
inline constexpr int kMaxGroupDepth = 64;
// Smallest stored size of one child: its type code and the shortest record (a group's count).
inline constexpr std::size_t kMinChildRecordSize = 5;

class TElemGroup : public TElement {
public:
    TElemGroup();

    // Owned children in drawing order.
    TElementList Children;

    TElementList* ChildList() override { return &Children; }

    bool HitTest(Canvas& canvas, int x, int y) override;
    HitRegion GetHitRegion(Canvas& canvas, bool wide) override;
    void Draw(Canvas& canvas) override;
    // The union of the children's bounds; an empty group gives the empty box at its reference point.
    TRectF GetBounds(Canvas* canvas) override;
    TRect GetScreenRect(Canvas& canvas) override;
    void Transform(const PointMap& map) override;
    void SaveToStream(StreamWriter& out) const override;
    // Reads the children into a list of its own and takes them over only when the whole record was
    // read: damage leaves the group as it was.
    void LoadFromStream(StreamReader& in) override;
    void SetSelected(bool selected) override;
    TPointF GetReferencePoint() override;
    void SetBackground(bool background) override;
    void SetColor(TColor colour) override;
    bool SnapToConnection(TPointF& point) override;
    void GetConnectionPoints(TPointRefs& points) override;
    void WriteSvg(TSVG& svg) override;

    // The union of the children's bounds; none for a group without children.
    [[nodiscard]] std::optional<TRectF> ChildBounds(Canvas* canvas) const;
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
