// TElement: the common base of every graphic object on a page. It carries the attributes all kinds
// share, the virtual interface through which the page paints, hit-tests, transforms, snaps, stores
// and exports objects, and the factory that turns a type code from a file into a new object.
#pragma once

#include "objects/geometry.h"
#include "objects/hitregion.h"
#include "objects/objectpool.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <utility>
#include <vector>

namespace korvo {

class Canvas;
class StreamReader;
class StreamWriter;
class TSVG;
class TElement;

// What an object asks of the page that holds it: one pointer per object instead of a callback per
// question, so that a page of many thousand objects stays small and is linked in one store each.
class TElementHost {
public:
    // A text's own text changed: the host resolves its placeholders into the shown text.
    virtual void ElementTextChanged(TElement& sender) = 0;
    // Page units per drawing unit, for dimensions.
    virtual double ElementUnitFactor() = 0;
    // Re-establishes the mapping of the canvas being painted (or of the measuring canvas) after an
    // object drew in device pixels; `sender` is the object for the kinds that say so.
    virtual void PrepareElementCanvas(TElement* sender) = 0;
    // Invalidates a device rectangle of the window that shows the page (without erasing).
    virtual void InvalidateElementRect(const TRect& deviceRect) = 0;
    // The page's shared canvas, which Invalidate measures on.
    virtual Canvas* ElementCanvas() = 0;

protected:
    TElementHost() = default;
    ~TElementHost() = default;
    TElementHost(const TElementHost&) = default;
    TElementHost& operator=(const TElementHost&) = default;
};

using TElementPtr = std::unique_ptr<TElement>;
// An owning list of objects in drawing order (index 0 is drawn first).
using TElementList = std::vector<TElementPtr>;
// Points handed out for node editing and snapping; the object keeps owning them.
using TPointRefs = std::vector<TPointF*>;

// Type codes of the kinds as stored in files. Code 13 is not used.
enum TypeCodes : std::uint8_t {
    tcLine = 0,
    tcEllipse = 1,
    tcRect = 2,
    tcText = 3,
    tcPolyline = 4,
    tcPolygon = 5,
    tcGroup = 6,
    tcComponent = 7,
    tcSolderPoint = 8,
    tcBitmap = 9,
    tcTextBlock = 10,
    tcContact = 11,
    tcBezier = 12,
    tcDimension = 14,
};

// Size of the record part that every kind but the group starts with.
inline constexpr std::size_t kCommonRecordSize = 23;

class TElement {
public:
    KORVO_POOLED_OBJECT

    TElement();
    virtual ~TElement();
    TElement(const TElement&) = delete;
    TElement& operator=(const TElement&) = delete;

    // A number of this object alone for the whole run (never 0): what lists that outlive a change
    // of the page keep to find the object again, since an address may be taken by a new object.
    // Objects read anew (undo, paste) get new serials.
    [[nodiscard]] std::uint64_t Serial() const { return serial_; }

    // --- Link to the owning page (null: nothing is asked) -----------------------------------------
    // Set by the page for the object and what it nests (AssignLinksFrom); never owned.
    TElementHost* Host = nullptr;

    // --- Common attributes -----------------------------------------------------------------------
    bool NoLine = false;
    bool NoFill = true;
    std::int32_t LineWidth = 2;
    TColor LineColor = clBlack;
    std::uint8_t LineStyle = 0;
    TColor FillColor = clWhite;
    std::uint8_t FillStyle = 0;
    bool Visible = true;
    std::uint8_t TypeCode = 0;
    bool Placeholder = false;
    bool Marked = false;
    bool Selected = false;
    bool Background = false;

    // --- Virtual interface -----------------------------------------------------------------------
    // Whether device point (x, y) lies in GetHitRegion(canvas, false).
    virtual bool HitTest(Canvas& canvas, int x, int y);
    // Device-pixel region of the outline widened by HitTolerance plus half the line width; filled
    // shapes cover their interior too.
    virtual HitRegion GetHitRegion(Canvas& canvas, bool wide) = 0;
    // Draws the object (nothing while not Visible) and finally calls the host's PrepareElementCanvas.
    virtual void Draw(Canvas& canvas) = 0;
    // Normalised bounding rectangle in page units; text kinds need a canvas to measure.
    virtual TRectF GetBounds(Canvas* canvas) = 0;
    // Rounded bounds grown by the hit tolerance (and line width where the kind says), in device
    // pixels. Used for invalidation, culling and band selection.
    // The base gives the bounds grown by the wide hit tolerance.
    virtual TRect GetScreenRect(Canvas& canvas);
    // The points a user can drag one by one (none by default).
    virtual void GetNodes(TPointRefs& nodes);
    virtual void NodesChanged() {}
    // Applies the map to every point GetStoredPoints lists, to all of them or to none (a point that
    // would leave the float range leaves the object as it was). Kinds extend it with what follows
    // from the edit; kinds that nest objects pass the map on to them.
    virtual void Transform(const PointMap& map);
    // A 4 × 4 pixel square round the reference point.
    virtual HitRegion GetAnchorRegion(Canvas& canvas);
    virtual void SaveToStream(StreamWriter& out) const = 0;
    virtual void LoadFromStream(StreamReader& in) = 0;
    virtual void SetSelected(bool selected);
    virtual TPointF GetReferencePoint() = 0;
    virtual void SetBackground(bool background);
    // Recolours line and fill; white parts stay white.
    virtual void SetColor(TColor colour);
    virtual void ApplyDefaults();
    virtual bool SnapToConnection(TPointF& point);
    virtual void GetConnectionPoints(TPointRefs& points);
    virtual int SegmentAt(Canvas& canvas, TPoint devicePoint);
    // Writes the object into an SVG file (nothing for kinds without an SVG form, and nothing while
    // not Visible). Writing changes nothing of the object.
    virtual void WriteSvg(TSVG& svg);
    virtual HitRegion GetSegmentRegion(Canvas& canvas, bool wide, int index);

    // The list of objects this object owns and nests (a group's children, a component's symbol);
    // null for every other kind.
    virtual TElementList* ChildList() { return nullptr; }
    // Appends the drawable primitives of this object: the object itself, or for objects that nest
    // others (groups, components) their parts, recursively.
    virtual void AppendPrimitives(std::vector<TElement*>& out);

    // --- Non-virtual -----------------------------------------------------------------------------
    // The affine edits, each one point map through Transform.
    void MoveBy(TPointF delta) { Transform(PointMap::Move(delta)); }
    void ScaleAt(TPointF origin, double fx, double fy) { Transform(PointMap::Scale(origin, fx, fy)); }
    void ShearAt(TPointF origin, double sx, double sy) { Transform(PointMap::Shear(origin, sx, sy)); }
    // Positive radians turn clockwise on screen.
    void RotateAt(TPointF centre, double radians) { Transform(PointMap::Rotate(centre, radians)); }
    void MirrorHorizontal(TPointF origin) { Transform(PointMap::MirrorHorizontal(origin)); }
    void MirrorVertical(TPointF origin) { Transform(PointMap::MirrorVertical(origin)); }
    // Invalidates the object's screen rectangle on the page's shared canvas.
    void Invalidate();
    // The colour the object draws its lines and glyphs in: the selection colour while it is
    // selected, else `own`.
    [[nodiscard]] TColor DrawnColor(TColor own) const;
    // Gives this object the links of another (and, through ChildList, its nested objects). Kinds
    // that own further objects outside ChildList pass the links on to them too.
    virtual void AssignLinksFrom(const TElement& source);
    // Links the object and what it nests to the host.
    void SetHost(TElementHost* host);
    // The host's PrepareElementCanvas, when there is a host.
    void PrepareHostCanvas(TElement* sender) {
        if (Host != nullptr) {
            Host->PrepareElementCanvas(sender);
        }
    }

protected:
    // Bounds rounded and grown by `grow` logical units, in device pixels.
    [[nodiscard]] static TRect ScreenRectOf(const Canvas& canvas, const TRectF& bounds, std::int64_t grow);
    // Every point of the object's record that moves with the object, in record order; none for
    // kinds that nest others.
    virtual void GetStoredPoints(TPointRefs& points);
    // Applies f to every stored point, or to none when a point would leave the float range; whether
    // the points moved.
    template <typename F>
    bool MapStoredPoints(F&& f);

    // The 23-byte block that starts every record but the group's.
    void SaveCommonRecord(StreamWriter& out) const;
    void LoadCommonRecord(StreamReader& in);

private:
    std::uint64_t serial_;
};

// Applies f to every point, or to none: a transform that would push any point out of the float
// range is not applied, so the object always writes a record that reads back. Whether it applied.
template <typename F>
bool MapPoints(const TPointRefs& points, F&& f) {
    std::vector<TPointF> moved;
    moved.reserve(points.size());
    for (const TPointF* p : points) {
        moved.push_back(f(*p));
        if (!IsFinitePoint(moved.back())) {
            return false;
        }
    }
    for (std::size_t i = 0; i < points.size(); ++i) {
        *points[i] = moved[i];
    }
    return true;
}

template <typename F>
bool TElement::MapStoredPoints(F&& f) {
    TPointRefs points;
    GetStoredPoints(points);
    return MapPoints(points, std::forward<F>(f));
}

// A new object of the kind of the code (low seven bits), with its defaults; null for an unknown
// code or a kind this build does not know.
[[nodiscard]] TElementPtr CreateElement(std::uint8_t code);

// Chooses the constructors of objects whose record is read next: they skip what the record
// replaces anyway (measuring a default text, building default labels). Such an object is whole
// only once its LoadFromStream has succeeded; a reader drops it when the read fails.
struct TToRead {};
inline constexpr TToRead kToRead{};

// CreateElement for an object whose record is read next (see TToRead).
[[nodiscard]] TElementPtr CreateElementToRead(std::uint8_t code);

// Which nesting objects a walk over an object list enters.
enum class Descent : std::uint8_t {
    // Groups only: a component counts as one object.
    Groups,
    // Groups and the symbols of components.
    GroupsAndComponents,
};

// Whether a walk by the rule enters the object's nested list.
[[nodiscard]] bool Enters(Descent descent, TElement& e);

// Calls visit(TElement&) on every object of the list in order and, depth-first, on the objects
// nested in those the rule enters, each nesting object before what it nests. Iterative: nesting
// read from a file cannot exhaust the call stack.
template <typename F>
void ForEachObject(std::span<const TElementPtr> list, Descent descent, F&& visit) {
    std::vector<std::span<const TElementPtr>> stack{list};
    while (!stack.empty()) {
        std::span<const TElementPtr>& level = stack.back();
        if (level.empty()) {
            stack.pop_back();
            continue;
        }
        TElement& e = *level.front();
        level = level.subspan(1);
        visit(e);
        if (Enters(descent, e)) {
            stack.emplace_back(*e.ChildList());
        }
    }
}

// Every contact of the list in order, descending depth-first into groups (not into components).
[[nodiscard]] std::vector<TElement*> CollectContacts(const TElementList& list);

} // namespace korvo
