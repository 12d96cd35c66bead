/*
 * A compound object made of a symbol group and two labels, one for the designator and one for the
 * value, which joins other such objects in a parent-child family. The family is an intrusive
 * doubly linked list: a parent holds its first and last child, and each child holds its
 * neighbours. SetParent keeps that list, the labels' and contacts' back-pointers and ParentId in
 * step, and DetachFromFamily undoes all of it on destruction. LoadFromStream reads every part into
 * fresh objects before replacing any member, then reruns SetParent, SetNumber and SetBackground so
 * the links and the designator text match what was read.
 */
#include "objects/component.h"

#include "objects/binarystream.h"
#include "objects/canvas.h"
#include "objects/processstate.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace korvo {

namespace {

// A label is either the designator or the value, never both. It starts with empty text.
std::unique_ptr<TElemText> NewLabel(bool designator) {
    auto text = std::make_unique<TElemText>();
    text->IsDesignator = designator;
    text->IsValue = !designator;
    text->SetText(QString());
    return text;
}

// A label whose record is read next.
std::unique_ptr<TElemText> LabelToRead(bool designator) {
    // The text is not set here because the record read next supplies it.
    auto text = std::make_unique<TElemText>(kToRead);
    text->IsDesignator = designator;
    text->IsValue = !designator;
    return text;
}

// The vector from `from` to `to`, for example to (5, 3) from (2, 1) gives (3, 2).
TPointF Offset(TPointF to, TPointF from) {
    return {to.X - from.X, to.Y - from.Y};
}

} // namespace

// SetParent(nullptr) still points every label back at this component, even though there is no
// parent yet.
TElemComponent::TElemComponent()
    : Symbol(std::make_unique<TElemGroup>()), DesignatorText(NewLabel(true)), ValueText(NewLabel(false)),
      UniqueId(NewUniqueId()) {
    TypeCode = tcComponent;
    SetParent(nullptr);
}

// Same links as the default constructor; only the labels are built for reading.
TElemComponent::TElemComponent(TToRead)
    : Symbol(std::make_unique<TElemGroup>()), DesignatorText(LabelToRead(true)),
      ValueText(LabelToRead(false)), UniqueId(NewUniqueId()) {
    TypeCode = tcComponent;
    SetParent(nullptr);
}

// Unlinking here means no parent, sibling or child keeps a pointer to the freed component.
TElemComponent::~TElemComponent() {
    DetachFromFamily();
}

// Each child is left standing alone with no parent and no siblings. Its labels and contacts lose
// their ParentComponent, but their OwnerComponent is kept.
void TElemComponent::DetachFromFamily() {
    if (Parent != nullptr) {
        LeaveParentsChildren();
        Parent = nullptr;
    }
    // exchange takes the list head and empties it in one step. The loop also takes each next
    // sibling before clearing it.
    TElemComponent* child = std::exchange(firstChild_, nullptr);
    lastChild_ = nullptr;
    while (child != nullptr) {
        // The child keeps ParentId, so that its family can be found again when it is read back.
        child->Parent = nullptr;
        child->previousSibling_ = nullptr;
        child->DesignatorText->ParentComponent = nullptr;
        child->ValueText->ParentComponent = nullptr;
        // The cast takes each contact collected from the symbol as a label.
        for (TElement* contact : CollectContacts(child->Symbol->Children)) {
            static_cast<TElemText*>(contact)->ParentComponent = nullptr;
        }
        child = std::exchange(child->nextSibling_, nullptr);
    }
}

// Precondition: Parent is not null, because it is dereferenced when this is the first or last
// child. With children A, B, C, removing B sets A's next to C and C's previous to A. Removing A
// instead sets the parent's first child to B.
void TElemComponent::LeaveParentsChildren() {
    (previousSibling_ != nullptr ? previousSibling_->nextSibling_ : Parent->firstChild_) = nextSibling_;
    (nextSibling_ != nullptr ? nextSibling_->previousSibling_ : Parent->lastChild_) = previousSibling_;
    previousSibling_ = nullptr;
    nextSibling_ = nullptr;
}

// The order is the order of attachment, since SetParent appends at the tail.
std::vector<TElemComponent*> TElemComponent::Children() const {
    std::vector<TElemComponent*> children;
    for (TElemComponent* c = firstChild_; c != nullptr; c = c->nextSibling_) {
        children.push_back(c);
    }
    return children;
}

// Only a self-parent is refused. When the parent is unchanged, the list stays as it is but the
// back-pointers are still refreshed, which LoadFromStream needs after it replaces the labels. With
// a null parent, ParentId keeps its old value.
void TElemComponent::SetParent(TElemComponent* p) {
    if (p == this) {
        return;
    }
    if (Parent != p) {
        if (Parent != nullptr) {
            LeaveParentsChildren();
        }
        Parent = p;
        if (p != nullptr) {
            // The old last child becomes the predecessor. If it was null, the list was empty and
            // this becomes the first child too.
            previousSibling_ = std::exchange(p->lastChild_, this);
            (previousSibling_ != nullptr ? previousSibling_->nextSibling_ : p->firstChild_) = this;
        }
    }
    for (TElemText* text : {DesignatorText.get(), ValueText.get()}) {
        text->ParentComponent = p;
        text->OwnerComponent = this;
    }
    for (TElement* contact : CollectContacts(Symbol->Children)) {
        auto* text = static_cast<TElemText*>(contact);
        text->ParentComponent = p;
        text->OwnerComponent = this;
    }
    if (p != nullptr) {
        ParentId = p->UniqueId;
    }
}

// The cost is linear in the symbol's contacts, which are collected anew on each call.
bool TElemComponent::Owns(const TElement* text) const {
    if (DesignatorText.get() == text || ValueText.get() == text) {
        return true;
    }
    const std::vector<TElement*> contacts = CollectContacts(Symbol->Children);
    return std::find(contacts.begin(), contacts.end(), text) != contacts.end();
}

// Answers -1 when the element is not a label, has no owner, its owner is not a child here, or that
// owner no longer holds it.
int TElemComponent::IndexOfChildOwning(const TElement* text) const {
    // The text names its component: only that child's parts are searched to confirm it, so a
    // lookup costs one pass over the children, not one over every child's symbol.
    const auto* label = dynamic_cast<const TElemText*>(text);
    if (label == nullptr || label->OwnerComponent == nullptr) {
        return -1;
    }
    int index = 0;
    for (const TElemComponent* child = firstChild_; child != nullptr; child = child->nextSibling_, ++index) {
        if (child == label->OwnerComponent) {
            return child->Owns(text) ? index : -1;
        }
    }
    return -1;
}

// Number is always stored, but the label is rebuilt only under AutoNumber. For example, Designator
// "R" and n = 12 give "R12"; an unchanged text skips the reformat.
void TElemComponent::SetNumber(std::int32_t n) {
    Number = n;
    if (!AutoNumber) {
        return;
    }
    const QString text = Designator + QString::number(n);
    if (text != DesignatorText->Text) {
        // A new number is no change of format: the font keeps its height even where the frame's
        // measured height would round to another one.
        const std::int32_t fontHeight = DesignatorText->Font.Height;
        // ApplyFormat may change the font height, so it is saved before and put back after.
        DesignatorText->ApplyFormat(text, DesignatorText->Font, DesignatorText->Alignment,
                                    DesignatorText->TextHeight());
        DesignatorText->Font.Height = fontHeight;
    }
}

// The anchor sits at a fixed offset from the symbol's reference point.
TPointF TElemComponent::InsertionPoint() {
    const TPointF r = GetReferencePoint();
    return {r.X + AnchorOffset.X, r.Y + AnchorOffset.Y};
}

// The designator comes before the value. Hidden labels are left out.
std::vector<TElemText*> TElemComponent::ShownTexts() const {
    std::vector<TElemText*> texts;
    if (ShowDesignator) {
        texts.push_back(DesignatorText.get());
    }
    if (ShowValue) {
        texts.push_back(ValueText.get());
    }
    return texts;
}

// Hidden labels add no primitives.
void TElemComponent::AppendPrimitives(std::vector<TElement*>& out) {
    Symbol->AppendPrimitives(out);
    for (TElemText* text : ShownTexts()) {
        out.push_back(text);
    }
}

void TElemComponent::AssignLinksFrom(const TElement& source) {
    TElement::AssignLinksFrom(source);
    Symbol->AssignLinksFrom(source);
    DesignatorText->AssignLinksFrom(source);
    ValueText->AssignLinksFrom(source);
}

// --- Parts, bounds, drawing ------------------------------------------------------------------------

std::vector<TElement*> TElemComponent::Parts(PartSet set) const {
    // PartSet::All includes hidden labels; any other set gives only the symbol and the shown
    // labels.
    if (set == PartSet::All) {
        return {Symbol.get(), DesignatorText.get(), ValueText.get()};
    }
    std::vector<TElement*> parts{Symbol.get()};
    for (TElemText* text : ShownTexts()) {
        parts.push_back(text);
    }
    return parts;
}

// Labels with empty shown text add nothing. With no bounds at all, the result is a zero-size
// rectangle at the reference point.
TRectF TElemComponent::GetBounds(Canvas* canvas) {
    std::optional<TRectF> box = Symbol->ChildBounds(canvas);
    for (TElemText* text : ShownTexts()) {
        if (!text->ShownText.isEmpty()) {
            const TRectF b = text->GetBounds(canvas);
            box = box ? UniteRects(*box, b) : b;
        }
    }
    if (box) {
        return *box;
    }
    const TPointF p = GetReferencePoint();
    return {p.X, p.Y, p.X, p.Y};
}

// True when this component or one of its children is marked, or when its parent or any of the
// parent's children (its siblings) is marked.
bool TElemComponent::FamilyMarked() const {
    auto marked = [](const TElemComponent& c) {
        if (c.IsMarkedFamily) {
            return true;
        }
        for (const TElemComponent* k = c.firstChild_; k != nullptr; k = k->nextSibling_) {
            if (k->IsMarkedFamily) {
                return true;
            }
        }
        return false;
    };
    return marked(*this) || (Parent != nullptr && marked(*Parent));
}

// Drawn only on raster targets outside output mode and not in not-XOR pen mode. A component with
// no parent that accepts no children gets no box.
void TElemComponent::DrawFamilyBox(Canvas& canvas) {
    const ProcessState& state = State();
    if (!state.ShowParentChild || state.View.OutputMode || canvas.GetPenMode() == PenMode::NotXor ||
        !canvas.IsRaster() || (Parent == nullptr && !AcceptsChildren)) {
        return;
    }
    TRectF bounds;
    {
        // The bounds include line width only while measuring; the scoped value restores the
        // setting afterwards.
        ScopedValue withWidth(State().BoundsWithLineWidth, true);
        bounds = GetBounds(&canvas);
    }
    // The 5-unit margin is added in page units, before the corners are mapped to the device.
    const TRect box = InflateRect(RoundRect(bounds), 5);
    const TPointF a = ToDevice({float(box.Left), float(box.Top)});
    const TPointF b = ToDevice({float(box.Right), float(box.Bottom)});
    if (!IsFinitePoint(a) || !IsFinitePoint(b)) {
        return;
    }
    const bool marked = FamilyMarked();
    const TColor colour = AcceptsChildren ? (marked ? kParentBoxMarkedColor : kParentBoxColor)
                                          : (marked ? kChildBoxMarkedColor : kChildBoxColor);
    // Only the part on the target: a box far out on the page has coordinates no width can hold.
    const TRect whole =
        NormalizeRect({RoundHalfEven(a.X), RoundHalfEven(a.Y), RoundHalfEven(b.X), RoundHalfEven(b.Y)});
    const TRect device = IntersectRects(whole, canvas.DeviceBounds());
    if (device.IsEmpty()) {
        return;
    }
    // Mask mode: each pixel becomes the AND of the tint and what is drawn there already.
    QPainter& painter = canvas.Painter();
    painter.save();
    painter.resetTransform();
    // ANDing keeps black as black and turns white into the tint, so the drawing stays visible
    // under the box.
    painter.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
    painter.fillRect(QRect(device.Left, device.Top, device.Right - device.Left, device.Bottom - device.Top),
                     ToQColor(colour));
    painter.restore();
}

void TElemComponent::Draw(Canvas& canvas) {
    if (!Visible) {
        return;
    }
    // The symbol is drawn first, then the shown labels; the family box goes over them.
    for (TElement* part : Parts(PartSet::Shown)) {
        part->Draw(canvas);
    }
    DrawFamilyBox(canvas);
    PrepareHostCanvas(nullptr);
}

// --- Transforms ------------------------------------------------------------------------------------

void TElemComponent::Transform(const PointMap& map) {
    // A move keeps the insertion point's offset; every other edit carries the insertion point along.
    const bool carriesAnchor = map.GetKind() != PointMap::Kind::Move;
    // On a move, the compound transform shifts the reference point and anchor alike, so
    // AnchorOffset stays. Otherwise, say the anchor is at (10, 0) and the reference point becomes
    // (0, 0) after a rotation that maps the anchor to (0, 10); the offset becomes (0, 10). A
    // non-finite result keeps the old offset.
    const TPointF anchor = carriesAnchor ? InsertionPoint() : TPointF{};
    TElemCompound::Transform(map);
    if (!carriesAnchor) {
        return;
    }
    const TPointF offset = Offset(map(anchor), GetReferencePoint());
    if (IsFinitePoint(offset)) {
        AnchorOffset = offset;
    }
}

// --- Flags, snapping ---------------------------------------------------------------------------------

TPointF TElemComponent::GetReferencePoint() {
    return Symbol->GetReferencePoint();
}

bool TElemComponent::SnapToConnection(TPointF& point) {
    // Of the symbol's polylines only the ends are connections.
    ScopedValue symbolSnap(State().SymbolSnapMode, true);
    return Symbol->SnapToConnection(point);
}

// Only candidates that snap to a connection are kept. A copy is probed so the candidate point
// itself is not moved.
void TElemComponent::GetConnectionPoints(TPointRefs& points) {
    TPointRefs candidates;
    Symbol->GetConnectionPoints(candidates);
    for (TPointF* p : candidates) {
        TPointF probe = *p;
        if (SnapToConnection(probe)) {
            points.push_back(p);
        }
    }
}

// --- Record ------------------------------------------------------------------------------------------

void TElemComponent::SaveToStream(StreamWriter& out) const {
    // The field order must match the read order in LoadFromStream.
    Symbol->SaveToStream(out);
    DesignatorText->SaveToStream(out);
    ValueText->SaveToStream(out);
    out.WriteBool(AutoNumber);
    out.WriteBool(AskValue);
    out.WriteBool(ShowValue);
    out.WriteBool(ShowDesignator);
    WriteCountedString(out, Description, kMaxComponentString);
    WriteCountedString(out, Designator, kMaxComponentString);
    out.WriteInt32(Number);
    out.WritePoint(AnchorOffset);
    out.WriteInt32(EditGrid);
    out.WriteBool(InPartsList);
    WriteCountedString(out, PartsListText, kMaxComponentString);
    out.WriteBool(AcceptsChildren);
    out.WriteInt32(UniqueId);
    out.WriteInt32(ParentId);
}

void TElemComponent::LoadFromStream(StreamReader& in) {
    const int version = State().FileVersion;
    // Parts get their links before they load, as a copy made through its record does.
    auto symbol = std::make_unique<TElemGroup>();
    symbol->AssignLinksFrom(*this);
    symbol->LoadFromStream(in);
    auto designator = LabelToRead(true);
    designator->AssignLinksFrom(*this);
    designator->LoadFromStream(in);
    auto value = LabelToRead(false);
    value->AssignLinksFrom(*this);
    value->LoadFromStream(in);
    const bool autoNumber = in.ReadBool();
    const bool askValue = in.ReadBool();
    const bool showValue = in.ReadBool();
    const bool showDesignator = in.ReadBool();
    QString description = ReadCountedString(in, kMaxComponentString);
    QString designatorPrefix = ReadCountedString(in, kMaxComponentString);
    const std::int32_t number = in.ReadInt32();
    TPointF anchorOffset = in.ReadPoint();
    const std::int32_t editGrid = in.ReadInt32();
    const bool inPartsList = in.ReadBool();
    // The parts-list text exists from version 50 on. The family fields exist from 70 on; before
    // that, the current ids are kept and children are not accepted.
    QString partsListText = version >= 50 ? ReadCountedString(in, kMaxComponentString) : QString();
    bool acceptsChildren = false;
    std::int32_t uniqueId = UniqueId;
    std::int32_t parentId = 0;
    if (version >= 70) {
        acceptsChildren = in.ReadBool();
        uniqueId = in.ReadInt32();
        parentId = in.ReadInt32();
    }

    // The contacts of the old symbol go with it: no text of this component points anywhere now.
    Symbol = std::move(symbol);
    DesignatorText = std::move(designator);
    ValueText = std::move(value);
    AutoNumber = autoNumber;
    AskValue = askValue;
    ShowValue = showValue;
    ShowDesignator = showDesignator;
    Description = std::move(description);
    Designator = std::move(designatorPrefix);
    Number = number;
    EditGrid = editGrid;
    InPartsList = inPartsList;
    PartsListText = std::move(partsListText);
    AcceptsChildren = acceptsChildren;
    if (version >= 70) {
        // An id of 0 or below would mean "no parent" to the children: give a fresh one.
        UniqueId = uniqueId > 0 ? uniqueId : NewUniqueId();
        NoteUniqueId(UniqueId);
        ParentId = parentId;
    }
    // Example: a stored offset of (3.4, 2) rounds to (3, 2). With reference point (10, 10) and
    // top-left point (8, 9), the offset becomes (3 − 2, 2 − 1) = (1, 1).
    if (version < 60) {
        // Older files kept the offset in whole units from the top-left-most point of the symbol,
        // contacts included, found on the points as they are.
        anchorOffset = {float(RoundHalfEven(anchorOffset.X)), float(RoundHalfEven(anchorOffset.Y))};
        const TPointF r = GetReferencePoint();
        const TPointF s = TopLeftReferencePoint(Symbol->Children, true, TPointComparison::Exact).value_or(r);
        anchorOffset.X -= float(RoundHalfEven(double(r.X) - s.X));
        anchorOffset.Y -= float(RoundHalfEven(double(r.Y) - s.Y));
    }
    AnchorOffset = anchorOffset;
    // This relinks the new labels and contacts to the family. With a parent, it also replaces the
    // ParentId just read with the parent's UniqueId.
    SetParent(Parent);
    // Under AutoNumber, this rebuilds the designator label from the prefix and number just read.
    SetNumber(Number);
    SetBackground(DesignatorText->Background);
}

} // namespace korvo
