/*
 * Implements compound objects and groups. TElemCompound forwards hit tests, screen boxes,
 * transforms, flags and SVG output to whatever Parts returns. Shown parts are used for what is
 * seen and all parts for edits. TElemGroup owns its children, returns all of them as parts, draws
 * them in order and reads and writes them as a counted list of type-tagged records. Reading
 * converts lines to polylines, drops ellipses without points and hands the last kept child's
 * background flag to the whole group. Reference and connection points come from the children.
 */
#include "objects/group.h"

#include "objects/binarystream.h"
#include "objects/canvas.h"
#include "objects/lines.h"
#include "objects/processstate.h"
#include "objects/shapes.h"

#include <QCoreApplication>

#include <algorithm>
#include <limits>

namespace korvo {

// Keeps a candidate only while the next point is at least as far left and strictly higher.
// Example: best (10, 10), point (10.3, 9.4). Exact keeps the best (10.3 > 10); rounded compares
// (10, 9) with (10, 10) and takes the point. Returns nothing for an empty list.
std::optional<TPointF> TopLeftReferencePoint(const TElementList& list, bool withContacts,
                                             TPointComparison comparison) {
    const auto further = [comparison](TPointF p, TPointF best) {
        if (comparison == TPointComparison::Exact) {
            return p.X <= best.X && p.Y < best.Y;
        }
        const TPoint r = RoundPoint(p);
        const TPoint b = RoundPoint(best);
        return r.X <= b.X && r.Y < b.Y;
    };
    std::optional<TPointF> best;
    for (const TElementPtr& child : list) {
        if (!withContacts && child->TypeCode == tcContact) {
            continue;
        }
        const TPointF p = child->GetReferencePoint();
        if (!best || further(p, *best)) {
            best = p;
        }
    }
    return best;
}

// --- Compound --------------------------------------------------------------------------------------

bool TElemCompound::HitTest(Canvas& canvas, int x, int y) {
    // Any shown part that reports a hit is enough; evaluation stops at the first one.
    const std::vector<TElement*> parts = Parts(PartSet::Shown);
    return std::any_of(parts.begin(), parts.end(),
                       [&](TElement* part) { return part->HitTest(canvas, x, y); });
}

HitRegion TElemCompound::GetHitRegion(Canvas& canvas, bool wide) {
    HitRegion region;
    for (TElement* part : Parts(PartSet::Shown)) {
        region.Unite(part->GetHitRegion(canvas, wide));
    }
    return region;
}

TRect TElemCompound::GetScreenRect(Canvas& canvas) {
    // Starts as an empty rectangle, which UniteScreenRects treats as nothing, so no parts give an
    // empty result.
    TRect r;
    for (TElement* part : Parts(PartSet::Shown)) {
        r = UniteScreenRects(r, part->GetScreenRect(canvas));
    }
    return r;
}

// Edits and flag changes go to every part, hidden ones included, so showing a part later reveals
// it in step.
void TElemCompound::Transform(const PointMap& map) {
    for (TElement* part : Parts(PartSet::All)) {
        part->Transform(map);
    }
}

// The compound's own flag is set first, then each part's.
void TElemCompound::SetSelected(bool selected) {
    TElement::SetSelected(selected);
    for (TElement* part : Parts(PartSet::All)) {
        part->SetSelected(selected);
    }
}

void TElemCompound::SetBackground(bool background) {
    TElement::SetBackground(background);
    for (TElement* part : Parts(PartSet::All)) {
        part->SetBackground(background);
    }
}

void TElemCompound::SetColor(TColor colour) {
    TElement::SetColor(colour);
    for (TElement* part : Parts(PartSet::All)) {
        part->SetColor(colour);
    }
}

// An invisible compound writes nothing, even if its parts are visible.
void TElemCompound::WriteSvg(TSVG& svg) {
    if (!Visible) {
        return;
    }
    for (TElement* part : Parts(PartSet::Shown)) {
        part->WriteSvg(svg);
    }
}

// --- Group -----------------------------------------------------------------------------------------

TElemGroup::TElemGroup() {
    TypeCode = tcGroup;
}

// Children draw in list order, so later ones paint over earlier ones.
void TElemGroup::Draw(Canvas& canvas) {
    if (!Visible) {
        return;
    }
    for (const TElementPtr& child : Children) {
        child->Draw(canvas);
    }
    PrepareHostCanvas(nullptr);
}

// A group has no hidden parts: both sets are its children.
std::vector<TElement*> TElemGroup::Parts(PartSet) const {
    std::vector<TElement*> parts;
    parts.reserve(Children.size());
    for (const TElementPtr& child : Children) {
        parts.push_back(child.get());
    }
    return parts;
}

// Empty when there are no children; the caller then falls back to a zero-size box.
std::optional<TRectF> TElemGroup::ChildBounds(Canvas* canvas) const {
    std::optional<TRectF> box;
    for (const TElementPtr& child : Children) {
        const TRectF b = child->GetBounds(canvas);
        box = box ? UniteRects(*box, b) : b;
    }
    return box;
}

TRectF TElemGroup::GetBounds(Canvas* canvas) {
    if (const std::optional<TRectF> box = ChildBounds(canvas)) {
        return *box;
    }
    // For an empty group the reference point is (0, 0), so the box is the single point there.
    const TPointF p = GetReferencePoint();
    return {p.X, p.Y, p.X, p.Y};
}

void TElemGroup::SaveToStream(StreamWriter& out) const {
    const std::size_t n = std::min<std::size_t>(Children.size(), std::numeric_limits<std::int32_t>::max());
    // The count is written minus one, so an empty group writes −1. Each child record is its type
    // byte followed by its own data.
    out.WriteInt32(static_cast<std::int32_t>(n) - 1);
    for (std::size_t i = 0; i < n; ++i) {
        out.WriteByte(Children[i]->TypeCode);
        Children[i]->SaveToStream(out);
    }
}

// The nesting guard is scoped to the whole call, so depth is checked against kMaxGroupDepth at
// every level of nested groups.
void TElemGroup::LoadFromStream(StreamReader& in) {
    const StreamReader::NestedRecord level(in);
    if (in.NestingDepth() > kMaxGroupDepth) {
        in.Fail(QCoreApplication::translate("Objects", "Damaged data: groups nested deeper than %1 levels.")
                    .arg(kMaxGroupDepth));
    }
    const std::int32_t stored = in.ReadInt32();
    // A stored −1 or less gives 0 children. Adding 1 in 64 bits avoids overflow at the int32
    // maximum.
    const std::size_t count =
        in.CheckCount(std::max<std::int64_t>(0, std::int64_t{stored} + 1), kMinChildRecordSize);
    TElementList read;
    std::optional<bool> lastBackground;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t at = in.Position();
        const std::uint8_t code = in.ReadByte();
        // Links are copied from the group before the child reads, and again onto the polyline that
        // replaces a line.
        TElementPtr child = CreateElementToRead(code);
        if (child == nullptr) {
            in.Fail(QCoreApplication::translate("Objects", "Damaged data: unknown object type %1 at byte %2.")
                        .arg(code)
                        .arg(at));
        }
        child->AssignLinksFrom(*this);
        child->LoadFromStream(in);
        if (child->TypeCode == tcLine) {
            auto* line = static_cast<TElemLine*>(child.release());
            child = ConvertLineToPolyline(std::unique_ptr<TElemLine>(line));
            child->AssignLinksFrom(*this);
        } else if (child->TypeCode == tcEllipse && static_cast<const TElemEllipse&>(*child).Points.empty()) {
            // An ellipse read with no points is dropped and neither kept nor counted toward the
            // background flag.
            continue;
        }
        // The record has no flag of its own: the group takes the last kept child's, so that a
        // dropped child cannot give it one that writing would lose.
        lastBackground = child->Background;
        read.push_back(std::move(child));
    }
    // Children are replaced only after the whole list has been read.
    Children = std::move(read);
    // SetBackground passes the flag on to every child as well; a group with no kept child keeps
    // its own flag.
    if (lastBackground) {
        SetBackground(*lastBackground);
    }
}

TPointF TElemGroup::GetReferencePoint() {
    // Contacts count only when there is nothing else, so that a symbol of contacts alone still has
    // a point to be placed by.
    if (std::optional<TPointF> p = TopLeftReferencePoint(Children, false)) {
        return *p;
    }
    return TopLeftReferencePoint(Children, true).value_or(TPointF{});
}

// Tries children in order and stops at the first that snaps, so an earlier child wins where two
// overlap.
bool TElemGroup::SnapToConnection(TPointF& point) {
    return std::any_of(Children.begin(), Children.end(),
                       [&](const TElementPtr& child) { return child->SnapToConnection(point); });
}

// Appends every child's points in child order.
void TElemGroup::GetConnectionPoints(TPointRefs& points) {
    for (const TElementPtr& child : Children) {
        child->GetConnectionPoints(points);
    }
}

} // namespace korvo
