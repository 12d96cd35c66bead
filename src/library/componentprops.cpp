/*
 * Moves a placed component's properties between the component and TComponentFields, and carries
 * out what an edit entails. FieldsOf fills the dialog; ApplyComponentFields writes back the marked
 * fields and detaches children when the component may no longer be a parent. RenumberAfterEdit
 * then settles the number, using NextComponentNumber over the page's objects. RefreshChildLabels
 * makes the children's placeholders show the parent anew. Label texts are changed through
 * SetLabelText so the font height survives.
 */
#include "library/componentprops.h"

#include "objects/component.h"
#include "objects/contact.h"
#include "objects/idallocator.h"
#include "objects/text.h"

#include <algorithm>
#include <limits>

namespace korvo {

namespace {

// Contacts in CollectContacts order; only this position pairs each contact with its row in
// TComponentFields::Contacts.
std::vector<TElemContact*> ContactsOf(TElemComponent& component) {
    std::vector<TElemContact*> contacts;
    for (TElement* e : CollectContacts(component.Symbol->Children)) {
        contacts.push_back(static_cast<TElemContact*>(e));
    }
    return contacts;
}

// The designator split into the text before a trailing run of digits and that run's number; the
// number is 0 without digits and -1 when the digits do not fit 32 bits.
std::pair<QString, std::int64_t> SplitDesignator(const QString& designator) {
    // Scans back over ASCII digits only. Examples: "R12" gives ("R", 12), "R" gives ("R", 0), "12"
    // gives ("", 12).
    qsizetype start = designator.size();
    while (start > 0 && designator[start - 1] >= u'0' && designator[start - 1] <= u'9') {
        --start;
    }
    const QString digits = designator.mid(start);
    std::int64_t number = 0;
    for (const QChar c : digits) {
        number = number * 10 + (c.unicode() - u'0');
        // Stopping as soon as the value passes the 32-bit maximum also keeps the 64-bit sum from
        // overflowing on long runs. Example: "X99999999999" gives ("X", -1).
        if (number > std::numeric_limits<std::int32_t>::max()) {
            return {designator.left(start), -1};
        }
    }
    return {designator.left(start), number};
}

} // namespace

TComponentFields FieldsOf(TElemComponent& component) {
    TComponentFields f;
    f.Designator = component.Designator;
    f.ShowDesignator = component.ShowDesignator;
    f.AutoNumber = component.AutoNumber;
    // This is the raw label text, so placeholders stay unresolved.
    f.Value = component.ValueText->Text;
    f.ShowValue = component.ShowValue;
    f.AskValue = component.AskValue;
    f.AcceptsChildren = component.AcceptsChildren;
    f.InPartsList = component.InPartsList;
    f.PartsListText = component.PartsListText;
    f.Description = component.Description;
    for (TElemContact* contact : ContactsOf(component)) {
        f.Contacts.emplace_back(contact->ContactName, contact->ContactText);
    }
    return f;
}

void SetLabelText(TElemText& label, const QString& text) {
    // A new text is no change of format: the font keeps its height even where the frame's
    // measured height would round to another one.
    const std::int32_t fontHeight = label.Font.Height;
    label.ApplyFormat(text, label.Font, label.Alignment, label.TextHeight());
    label.Font.Height = fontHeight;
}

// Example with prefix "R": an automatically numbered "R" with Number 5 and a manual "R7" give 7.
// "R0", "R" and "Rx1" add nothing, and neither does an overflowing run, since -1 is not above 0.
std::int32_t NextComponentNumber(const TElementList& objects, const QString& prefix) {
    std::int32_t highest = 0;
    for (const auto& object : objects) {
        if (object->TypeCode != tcComponent) {
            continue;
        }
        const auto& component = static_cast<const TElemComponent&>(*object);
        // For automatic numbering the whole designator must equal the prefix, and the stored
        // Number counts. Manual designators are split into text and digits instead.
        if (component.AutoNumber) {
            if (component.Designator == prefix) {
                highest = std::max(highest, component.Number);
            }
            continue;
        }
        const auto [text, number] = SplitDesignator(component.Designator);
        if (text == prefix && number > 0) {
            highest = std::max(highest, static_cast<std::int32_t>(number));
        }
    }
    return highest;
}

bool ApplyComponentFields(TElemComponent& component, const TComponentFields& values, std::uint32_t fields,
                          bool contacts, const std::vector<TElemComponent*>& family) {
    const auto take = [fields](ComponentField field) { return (fields & field) != 0; };
    bool designatorChanged = false;
    if (take(kFieldDesignator)) {
        // The comparison uses the untruncated new designator, while the stored one is cut to
        // kMaxComponentString UTF-16 units.
        designatorChanged = component.Designator != values.Designator;
        component.Designator = values.Designator.left(static_cast<qsizetype>(kMaxComponentString));
    }
    if (take(kFieldShowDesignator)) {
        component.ShowDesignator = values.ShowDesignator;
    }
    if (take(kFieldShowValue)) {
        component.ShowValue = values.ShowValue;
    }
    if (take(kFieldAutoNumber)) {
        component.AutoNumber = values.AutoNumber;
    }
    if (take(kFieldAskValue)) {
        component.AskValue = values.AskValue;
    }
    if (take(kFieldDescription)) {
        component.Description = values.Description.left(static_cast<qsizetype>(kMaxComponentString));
    }
    if (take(kFieldPartsListText)) {
        component.PartsListText = values.PartsListText.left(static_cast<qsizetype>(kMaxComponentString));
    }
    if (take(kFieldInPartsList)) {
        component.InPartsList = values.InPartsList;
    }
    if (take(kFieldAcceptsChildren)) {
        component.AcceptsChildren = values.AcceptsChildren;
    }
    // This runs after the fields are copied, so a component with a parent ends up not accepting
    // children whatever the dialog said.
    if (component.Parent != nullptr) {
        component.AcceptsChildren = false;
    }
    // The label is rewritten only when its text differs, so an unchanged value keeps its label
    // exactly as it was.
    if (take(kFieldValue) && component.ValueText->Text != values.Value) {
        SetLabelText(*component.ValueText, values.Value);
    }
    // Release happens only when there is something to release. Every component of `family`
    // pointing at this one is detached, then the new UniqueId breaks stored ParentId links.
    if (!component.AcceptsChildren && !component.Children().empty()) {
        for (TElemComponent* other : family) {
            if (other->Parent == &component) {
                other->SetParent(nullptr);
            }
        }
        component.UniqueId = NewUniqueId();
    }
    if (contacts) {
        const std::vector<TElemContact*> list = ContactsOf(component);
        // Contacts and rows pair by index, and any surplus on either side is left alone. Example:
        // three contacts and two rows leave the third contact untouched.
        const std::size_t n = std::min(list.size(), values.Contacts.size());
        for (std::size_t i = 0; i < n; ++i) {
            list[i]->ContactName = values.Contacts[i].first;
            // The name is always written, but the display is reworked only when the contact text
            // really changed.
            if (list[i]->ContactText != values.Contacts[i].second) {
                list[i]->ContactText = values.Contacts[i].second;
                list[i]->ShowNameOrText();
            }
        }
    }
    return designatorChanged;
}

void RenumberAfterEdit(TElemComponent& component, bool autoNumber, bool designatorChanged,
                       const TElementList& objects, bool drawingPage) {
    // Without automatic numbering the number is dropped and the label shows the plain designator,
    // rewritten only if it differs.
    if (!autoNumber) {
        component.SetNumber(-1);
        if (component.DesignatorText->Text != component.Designator) {
            SetLabelText(*component.DesignatorText, component.Designator);
        }
        return;
    }
    // A new designator drops the old number, so the next free number is searched under the new
    // prefix.
    if (designatorChanged) {
        component.SetNumber(-1);
    }
    // Example: prefix "K" where the highest number used is 3 gives 3, and 4 on a drawing page.
    if (component.Number < 0 || designatorChanged) {
        component.SetNumber(NextComponentNumber(objects, component.Designator));
        if (drawingPage) {
            component.SetNumber(component.Number + 1);
        }
    } else {
        // The unchanged number is set again so that the designator text is refreshed while the
        // number stays the same.
        component.SetNumber(component.Number);
    }
}

void RefreshChildLabels(TElemComponent& parent) {
    for (TElemComponent* child : parent.Children()) {
        // Each label is given its own text again and then re-expanded, so its placeholders resolve
        // against the parent's current designator and value.
        child->DesignatorText->SetText(child->DesignatorText->Text);
        child->ValueText->SetText(child->ValueText->Text);
        child->DesignatorText->RefreshShownText();
        child->ValueText->RefreshShownText();
        for (TElemContact* contact : ContactsOf(*child)) {
            contact->RefreshShownText();
        }
    }
}

} // namespace korvo
