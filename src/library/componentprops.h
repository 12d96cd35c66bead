// The properties of placed components as the user edits them: the fields of the properties dialog
// taken from and given to a component, numbering by prefix, and what follows an edit (children
// released when a component stops being a parent, the children's labels showing the parent anew).
#pragma once

#include "objects/element.h"

#include <QString>

#include <cstdint>
#include <utility>
#include <vector>

namespace korvo {

class TElemComponent;
class TElemText;

// The fields of the properties dialog, one bit each, for the change marks of multi-edit.
enum ComponentField : std::uint32_t {
    kFieldDesignator = 1u << 0,
    kFieldShowDesignator = 1u << 1,
    kFieldAutoNumber = 1u << 2,
    kFieldValue = 1u << 3,
    kFieldShowValue = 1u << 4,
    kFieldAskValue = 1u << 5,
    kFieldAcceptsChildren = 1u << 6,
    kFieldInPartsList = 1u << 7,
    kFieldPartsListText = 1u << 8,
    kFieldDescription = 1u << 9,
    kAllComponentFields = (1u << 10) - 1,
};

struct TComponentFields {
    QString Designator;
    bool ShowDesignator = true;
    bool AutoNumber = false;
    // The value label's own text (placeholders unresolved).
    QString Value;
    bool ShowValue = true;
    bool AskValue = false;
    bool AcceptsChildren = false;
    bool InPartsList = true;
    QString PartsListText;
    QString Description;
    // One row per contact of the symbol, in symbol order: its name and its text.
    std::vector<std::pair<QString, QString>> Contacts;

    friend bool operator==(const TComponentFields&, const TComponentFields&) = default;
};

// The dialog's fields filled from the component.
[[nodiscard]] TComponentFields FieldsOf(TElemComponent& component);

// A label takes a new text and keeps its font, alignment and height.
void SetLabelText(TElemText& label, const QString& text);

// The highest number the top-level components of the list use with the prefix: with automatic
// numbering a component whose Designator is the prefix gives its Number; without, a designator
// that is the prefix followed by digits gives that number when it is above 0. Components inside
// groups are not looked at. 0 when none. A digit run too long for a 32-bit number gives none.
[[nodiscard]] std::int32_t NextComponentNumber(const TElementList& objects, const QString& prefix);

// Gives the fields to the component: every field (`fields` = kAllComponentFields, with the
// contacts) or only the marked ones (without the contacts). A component that has a parent never
// becomes a parent. One that stops accepting children releases them: each component of `family`
// (every component of the document) whose parent it is is detached, and it takes a new UniqueId so
// that the children's stored ParentId no longer names it. Answers whether the designator changed.
bool ApplyComponentFields(TElemComponent& component, const TComponentFields& values, std::uint32_t fields,
                          bool contacts, const std::vector<TElemComponent*>& family);

// The designator after an edit. With automatic numbering (of the component the dialog was opened
// for): a changed designator starts numbering anew, and a component without a number (or a
// changed designator) takes the next free number of the objects (+1 more on a drawing page);
// otherwise the designator text is refreshed. Without: no number, and the text is the designator.
void RenumberAfterEdit(TElemComponent& component, bool autoNumber, bool designatorChanged,
                       const TElementList& objects, bool drawingPage);

// The designator and value labels of the component's children are set to their own texts again,
// and their contacts refreshed, so that their placeholders show the parent's designator and value.
void RefreshChildLabels(TElemComponent& parent);

} // namespace korvo
