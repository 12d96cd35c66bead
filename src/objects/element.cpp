/*
 * Common behaviour of every page object: each construction takes a serial from the shared state's
 * counter and clears the symbol snap and offset drag flags there. Hit testing, screen rectangles
 * and transforms are built on the kind's GetHitRegion, GetBounds and GetStoredPoints. The host
 * link is spread through nested lists by AssignLinksFrom, and the 23-byte common record is written
 * and read field by field. The factory turns a file's type code into a fresh object, with kToRead
 * constructors for the kinds whose record replaces their defaults.
 */
#include "objects/element.h"

#include "objects/binarystream.h"
#include "objects/bitmap.h"
#include "objects/canvas.h"
#include "objects/component.h"
#include "objects/contact.h"
#include "objects/dimension.h"
#include "objects/group.h"
#include "objects/lines.h"
#include "objects/processstate.h"
#include "objects/shapes.h"
#include "objects/solderpoint.h"
#include "objects/text.h"

#include <algorithm>

namespace korvo {

TElement::TElement() : serial_(State().NextObjectSerial++) {
    State().SymbolSnapMode = false;
    State().OffsetDragging = false;
}

TElement::~TElement() = default;

bool TElement::HitTest(Canvas& canvas, int x, int y) {
    return GetHitRegion(canvas, false).Contains(TPoint{x, y});
}

HitRegion TElement::GetAnchorRegion(Canvas& canvas) {
    const TPoint logical = RoundPoint(GetReferencePoint());
    // The reference point is rounded to logical integers before mapping, so the 4 × 4 square lands
    // on whole device pixels.
    const TPoint d = canvas.LogicalToDevice(logical);
    return HitRegion::FromRect(SquareAround(d, 2));
}

void TElement::SetSelected(bool selected) {
    Selected = selected;
}

void TElement::SetBackground(bool background) {
    Background = background;
}

void TElement::SetColor(TColor colour) {
    if (LineColor != clWhite) {
        LineColor = colour;
    }
    if (FillColor != clWhite) {
        FillColor = colour;
    }
}

void TElement::ApplyDefaults() {
    const TShapeDefaults& d = State().ShapeDefaults;
    LineColor = d.LineColor;
    FillColor = d.FillColor;
    LineWidth = d.LineWidth;
    FillStyle = d.FillStyle;
    NoLine = d.NoLine;
    NoFill = d.NoFill;
}

TRect TElement::GetScreenRect(Canvas& canvas) {
    // Growing by the wide hit tolerance keeps the whole hit area inside the rectangle that is
    // invalidated and culled.
    return ScreenRectOf(canvas, GetBounds(&canvas), HitTolerance(canvas, true));
}

TRect TElement::ScreenRectOf(const Canvas& canvas, const TRectF& bounds, std::int64_t grow) {
    return canvas.LogicalToDevice(InflateRect(RoundRect(bounds), grow));
}

void TElement::GetNodes(TPointRefs&) {}

void TElement::Transform(const PointMap& map) {
    MapStoredPoints(map);
}

void TElement::GetStoredPoints(TPointRefs&) {}

bool TElement::SnapToConnection(TPointF&) {
    return false;
}
void TElement::GetConnectionPoints(TPointRefs&) {}
int TElement::SegmentAt(Canvas&, TPoint) {
    return -1;
}
void TElement::WriteSvg(TSVG&) {}
HitRegion TElement::GetSegmentRegion(Canvas&, bool, int) {
    return {};
}

// Recurses through ChildList, so a nesting object adds only its leaf primitives, never itself.
void TElement::AppendPrimitives(std::vector<TElement*>& out) {
    if (TElementList* children = ChildList()) {
        for (const TElementPtr& child : *children) {
            child->AppendPrimitives(out);
        }
    } else {
        out.push_back(this);
    }
}

TColor TElement::DrawnColor(TColor own) const {
    return Selected ? State().SelectionColor : own;
}

// Without a host, or without a shared canvas, nothing is invalidated.
void TElement::Invalidate() {
    if (Host == nullptr) {
        return;
    }
    // The canvas mapping is set up before measuring, so the screen rectangle comes from the page
    // mapping rather than from whatever mapping an earlier draw left.
    Host->PrepareElementCanvas(nullptr);
    if (Canvas* canvas = Host->ElementCanvas()) {
        Host->InvalidateElementRect(GetScreenRect(*canvas));
    }
}

void TElement::SetHost(TElementHost* host) {
    Host = host;
    // Passing the object itself copies Host onto itself and then hands it to every nested object,
    // and through overrides to any further objects the kind owns.
    AssignLinksFrom(*this);
}

void TElement::AssignLinksFrom(const TElement& source) {
    Host = source.Host;
    if (TElementList* children = ChildList()) {
        for (const TElementPtr& child : *children) {
            child->AssignLinksFrom(source);
        }
    }
}

void TElement::SaveCommonRecord(StreamWriter& out) const {
    // Layout: two bools, width and line colour as 4 bytes each, style byte plus 3 zero bytes, fill
    // colour as 4 bytes, style byte plus 3 zero bytes, background bool: 1+1+4+4+1+3+4+1+3+1 = 23,
    // matching kCommonRecordSize.
    out.WriteBool(NoLine);
    out.WriteBool(NoFill);
    out.WriteInt32(LineWidth);
    out.WriteInt32(LineColor);
    out.WriteByte(LineStyle);
    out.WriteZeros(3);
    out.WriteInt32(FillColor);
    out.WriteByte(FillStyle);
    out.WriteZeros(3);
    out.WriteBool(Background);
}

void TElement::LoadCommonRecord(StreamReader& in) {
    // Read the whole block before changing anything, so that a record cut short leaves the object
    // as it was.
    const bool noLine = in.ReadBool();
    const bool noFill = in.ReadBool();
    const std::int32_t lineWidth = in.ReadInt32();
    const TColor lineColor = in.ReadInt32();
    const std::uint8_t lineStyle = in.ReadByte();
    in.Skip(3);
    const TColor fillColor = in.ReadInt32();
    const std::uint8_t fillStyle = in.ReadByte();
    in.Skip(3);
    const bool background = in.ReadBool();

    NoLine = noLine;
    NoFill = noFill;
    LineWidth = lineWidth;
    // Negative values are system colours of the platform that wrote the file: they become black.
    LineColor = std::max<TColor>(0, lineColor);
    LineStyle = lineStyle;
    FillColor = std::max<TColor>(0, fillColor);
    FillStyle = fillStyle;
    // Goes through the virtual setter, so kinds that react to the background flag do so on load as
    // well.
    SetBackground(background);
}

TElementPtr CreateElement(std::uint8_t code) {
    // The high bit is masked off, so 0x8E creates a dimension just as 14 does. Code 13 and unknown
    // codes give null.
    switch (code & 0x7F) {
    case tcLine:
        return std::make_unique<TElemLine>();
    case tcEllipse:
        return std::make_unique<TElemEllipse>();
    case tcRect:
        return std::make_unique<TElemRect>();
    case tcText:
        return std::make_unique<TElemText>();
    case tcPolyline:
        return std::make_unique<TElemPolyline>();
    case tcPolygon:
        return std::make_unique<TElemPolygon>();
    case tcGroup:
        return std::make_unique<TElemGroup>();
    case tcComponent:
        return std::make_unique<TElemComponent>();
    case tcTextBlock:
        return std::make_unique<TElemTextBlock>();
    case tcContact:
        return std::make_unique<TElemContact>();
    case tcBezier:
        return std::make_unique<TElemBezier>();
    case tcSolderPoint:
        return std::make_unique<TElemSolderPoint>();
    case tcBitmap:
        return std::make_unique<TElemBitmap>();
    case tcDimension:
        return std::make_unique<TElemDimension>();
    default:
        return nullptr;
    }
}

TElementPtr CreateElementToRead(std::uint8_t code) {
    switch (code & 0x7F) {
    case tcText:
        // Only text, component and contact have kToRead constructors; every other code falls back
        // to CreateElement.
        return std::make_unique<TElemText>(kToRead);
    case tcComponent:
        return std::make_unique<TElemComponent>(kToRead);
    case tcContact:
        return std::make_unique<TElemContact>(kToRead);
    default:
        return CreateElement(code);
    }
}

bool Enters(Descent descent, TElement& e) {
    const bool kindEntered =
        e.TypeCode == tcGroup || (descent == Descent::GroupsAndComponents && e.TypeCode == tcComponent);
    // A group or component whose ChildList is null is visited but not entered.
    return kindEntered && e.ChildList() != nullptr;
}

std::vector<TElement*> CollectContacts(const TElementList& list) {
    std::vector<TElement*> out;
    // Descent::Groups leaves component symbols unsearched, so contacts inside components are not
    // collected.
    ForEachObject(list, Descent::Groups, [&out](TElement& e) {
        if (e.TypeCode == tcContact) {
            out.push_back(&e);
        }
    });
    return out;
}

} // namespace korvo
