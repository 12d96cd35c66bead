// The placed component (TElemComponent): a symbol (a group), a designator text and a value text,
// with the properties that numbering, the parts list and the parent/child bookkeeping use.
//
// Parent and children are runtime links between components of a page: SetParent keeps both sides
// in step, and a component that is destroyed leaves no link to itself behind, whichever side of
// the family goes first.
#pragma once

#include "objects/contact.h"
#include "objects/element.h"
#include "objects/group.h"
#include "objects/idallocator.h"
#include "objects/text.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace korvo {

// Longest description, designator and parts-list text.
inline constexpr std::size_t kMaxComponentString = 250;

// Family box colours: parent, highlighted parent, child, highlighted child.
inline constexpr TColor kParentBoxColor = 0xFFE2E2;
inline constexpr TColor kParentBoxMarkedColor = 0xFFBEB4;
inline constexpr TColor kChildBoxColor = 0xE6E4FF;
inline constexpr TColor kChildBoxMarkedColor = 0xBEBEFF;

class TElemComponent : public TElemCompound {
public:
    TElemComponent();
    // Empty labels that measure nothing, for reading (see TToRead).
    explicit TElemComponent(TToRead);
    ~TElemComponent() override;

    std::int32_t Number = 0;
    // Set through SetParent only.
    TElemComponent* Parent = nullptr;
    std::unique_ptr<TElemGroup> Symbol;
    std::unique_ptr<TElemText> DesignatorText;
    std::unique_ptr<TElemText> ValueText;
    bool AutoNumber = false;
    bool AskValue = false;
    bool ShowValue = true;
    bool ShowDesignator = true;
    QString Description;
    // From the symbol's reference point to the component's insertion point.
    TPointF AnchorOffset;
    std::int32_t EditGrid = 10;
    QString Designator;
    bool InPartsList = true;
    bool IsMarkedFamily = false;
    QString PartsListText;
    bool AcceptsChildren = false;
    std::int32_t UniqueId = 0;
    std::int32_t ParentId = 0;

    // Components whose Parent is this one (not owned), in the order they joined; kept by SetParent.
    // A new list on each call.
    [[nodiscard]] std::vector<TElemComponent*> Children() const;
    // Number := n; with AutoNumber the designator text shows Designator followed by n.
    void SetNumber(std::int32_t n);
    // Links this component to the parent p (none: unlinks it) on both sides; the designator, the
    // value and every contact of the symbol get p as their ParentComponent, and ParentId becomes
    // p's UniqueId when p is given.
    void SetParent(TElemComponent* p);
    // Index in Children of the child whose designator, value or contact is the text; −1 for none.
    [[nodiscard]] int IndexOfChildOwning(const TElement* text) const;
    // Whether the text is this component's designator, value or one of its symbol's contacts.
    [[nodiscard]] bool Owns(const TElement* text) const;
    // The insertion point: the reference point plus AnchorOffset.
    [[nodiscard]] TPointF InsertionPoint();

    TElementList* ChildList() override { return &Symbol->Children; }
    void AppendPrimitives(std::vector<TElement*>& out) override;
    void AssignLinksFrom(const TElement& source) override;

    void Draw(Canvas& canvas) override;
    TRectF GetBounds(Canvas* canvas) override;
    void Transform(const PointMap& map) override;
    void SaveToStream(StreamWriter& out) const override;
    // Reads the whole record into new parts before anything changes.
    void LoadFromStream(StreamReader& in) override;
    TPointF GetReferencePoint() override;
    bool SnapToConnection(TPointF& point) override;
    void GetConnectionPoints(TPointRefs& points) override;

protected:
    // The symbol and the texts: all of them, or the texts only while they are shown.
    [[nodiscard]] std::vector<TElement*> Parts(PartSet set) const override;

private:
    // The texts drawn, hit and exported now.
    [[nodiscard]] std::vector<TElemText*> ShownTexts() const;
    // Whether this component or one of its family is marked.
    [[nodiscard]] bool FamilyMarked() const;
    void DrawFamilyBox(Canvas& canvas);
    void DetachFromFamily();
    // Takes this component out of its parent's children; Parent stays as it is.
    void LeaveParentsChildren();

    // The children are chained through their sibling links, so that a child leaves its family in
    // the same few steps however large the family is: tearing down a family is linear.
    TElemComponent* firstChild_ = nullptr;
    TElemComponent* lastChild_ = nullptr;
    TElemComponent* previousSibling_ = nullptr;
    TElemComponent* nextSibling_ = nullptr;
};

} // namespace korvo
