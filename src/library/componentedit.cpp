/*
 * Moves a component's symbol onto the component-editor page and back. LoadComponentForEdit sets up
 * the page, copies the symbol in through its record shifted so its box sits at the margin with the
 * insertion point on the grid, and adds two placeholder texts for the labels. The returned
 * TComponentEdit keeps the shift, the original symbol bytes and the placeholder records.
 * StoreEditedComponent needs that same edit and language: it lets moved placeholders reposition
 * the labels, writes the remaining page back into the symbol and removes the shift.
 * RestoreEditedComponent reloads the original bytes instead, and FlagPlaceholders marks
 * placeholder texts again by their text.
 */
#include "library/componentedit.h"

#include "editor/page.h"
#include "objects/binarystream.h"
#include "objects/component.h"
#include "objects/contact.h"
#include "objects/processstate.h"
#include "objects/text.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace korvo {

namespace {

int Language(int language) {
    // A language outside 0..kLanguageCount-1 falls back to index 0.
    return language >= 0 && language < kLanguageCount ? language : 0;
}

std::vector<TElemContact*> ContactsOf(const TElementList& list) {
    std::vector<TElemContact*> contacts;
    for (TElement* e : CollectContacts(list)) {
        contacts.push_back(static_cast<TElemContact*>(e));
    }
    return contacts;
}

// A placeholder text in the place, font and alignment of a label.
std::unique_ptr<TElemText> PlaceholderFor(const TElemText& label, const QString& text) {
    auto p = std::make_unique<TElemText>();
    p->Frame = label.Frame;
    p->Font = label.Font;
    p->Alignment = label.Alignment;
    p->SetText(label.ShownText);
    p->ApplyFormat(text, label.Font, label.Alignment, p->TextHeight());
    // This flag is how StoreEditedComponent finds the placeholders and how it removes them before
    // writing the symbol.
    p->Placeholder = true;
    return p;
}

// The label takes the placeholder's corners, font and alignment and shows its own text again.
void TakePlaceholder(TElemText& label, const TElemText& placeholder) {
    label.Frame = placeholder.Frame;
    label.Font = placeholder.Font;
    label.Alignment = placeholder.Alignment;
    label.LayoutDirty = true;
    label.ApplyFormat(label.Text, placeholder.Font, placeholder.Alignment, placeholder.TextHeight());
}

} // namespace

QString DesignatorPlaceholderText(int language) {
    static constexpr const char* texts[kLanguageCount] = {"[Kennz]", "[ID]", "[ID]"};
    return QString::fromLatin1(texts[Language(language)]);
}

QString ValuePlaceholderText(int language) {
    static constexpr const char* texts[kLanguageCount] = {"[Wert]", "[Value]", "[Valeur]"};
    return QString::fromLatin1(texts[Language(language)]);
}

namespace {

QByteArray RecordBytes(const TElement& e) {
    StreamWriter out;
    e.SaveToStream(out);
    return out.TakeData();
}

} // namespace

TComponentEdit LoadComponentForEdit(TEditor& page, TElemComponent& component, int language) {
    TComponentEdit edit;
    // An EditGrid of 0 or less falls back to 10.
    const std::int32_t grid = component.EditGrid > 0 ? component.EditGrid : 10;
    page.Grid = grid;
    page.PageWidth = kComponentEditorPageSize;
    page.PageHeight = kComponentEditorPageSize;
    page.PaperFormat = 0;

    TRectF box;
    {
        ScopedValue byPoints(State().BoundsByPoints, true);
        box = component.GetBounds(&page.SharedCanvas());
    }
    // Example: with a box top-left of (120,45), the offset is (margin-120, margin-45), which puts
    // the box corner at the margin.
    TPointF offset{kComponentEditorMargin - box.Left, kComponentEditorMargin - box.Top};
    // The insertion point on the editor page lies on the grid.
    const TPointF insertion = component.InsertionPoint();
    const TPointF anchor{insertion.X + offset.X, insertion.Y + offset.Y};
    const double g = grid;
    // Example: with grid 10, an anchor at (33,47.6) snaps to (30,50), so the offset shifts by
    // (-3,+2.4) and the whole symbol moves with it. nearbyint under the default rounding mode
    // rounds halves to even, so 2.5 grid steps gives 2.
    const TPointF snapped{float(std::nearbyint(double(anchor.X) / g) * g),
                          float(std::nearbyint(double(anchor.Y) / g) * g)};
    offset = {offset.X + (snapped.X - anchor.X), offset.Y + (snapped.Y - anchor.Y)};
    edit.Offset = offset;
    page.AnchorMarkerPosition = snapped;
    page.AnchorMarkerShown = true;

    // The symbol is copied through its record: the component itself stays as it is until the edit
    // is stored, and a cancelled edit gets back exactly these bytes.
    {
        ScopedValue editorOff(State().ComponentEditorActive, false);
        StreamWriter out;
        component.Symbol->SaveToStream(out);
        edit.OriginalSymbol = out.Data();
        StreamReader in(edit.OriginalSymbol);
        // Only the objects read now, from index first onward, are shifted; objects already on the
        // page stay put.
        const std::size_t first = page.Objects.size();
        page.ReadObjects(in);
        for (std::size_t i = first; i < page.Objects.size(); ++i) {
            page.Objects[i]->MoveBy(offset);
        }
    }
    {
        ScopedValue editorOn(State().ComponentEditorActive, true);
        for (TElemContact* contact : ContactsOf(page.Objects)) {
            contact->ShowFrame = true;
            contact->ContactText = contact->Text;
            contact->ShowNameOrText();
        }
    }

    auto designator = PlaceholderFor(*component.DesignatorText, DesignatorPlaceholderText(language));
    designator->MoveBy(offset);
    // Recorded after the shift, so in StoreEditedComponent the record differs only when the user
    // changed the placeholder.
    edit.DesignatorPlaceholder = RecordBytes(*designator);
    page.AddObject(std::move(designator));
    auto value = PlaceholderFor(*component.ValueText, ValuePlaceholderText(language));
    value->MoveBy(offset);
    edit.ValuePlaceholder = RecordBytes(*value);
    page.AddObject(std::move(value));
    return edit;
}

void StoreEditedComponent(TEditor& page, TElemComponent& component, const TComponentEdit& edit,
                          int language) {
    const QString valueText = ValuePlaceholderText(language);
    const TElemText* designator = nullptr;
    const TElemText* value = nullptr;
    for (const TElementPtr& e : page.Objects) {
        if (!e->Placeholder || (e->TypeCode != tcText && e->TypeCode != tcContact)) {
            continue;
        }
        // A text equal to the value placeholder text is taken as the value. Every other flagged
        // text or contact is taken as the designator, and a later one replaces an earlier one.
        const auto* text = static_cast<const TElemText*>(e.get());
        (text->Text == valueText ? value : designator) = text;
    }

    ScopedValue editorOff(State().ComponentEditorActive, false);
    for (TElemContact* contact : ContactsOf(page.Objects)) {
        contact->ShowNameOrText();
    }
    // A placeholder left as it was laid out leaves its label untouched.
    const bool designatorPlaced =
        designator != nullptr && RecordBytes(*designator) != edit.DesignatorPlaceholder;
    // Any difference in the record (position, font or text) counts as placed, and a missing
    // placeholder counts as not placed.
    const bool valuePlaced = value != nullptr && RecordBytes(*value) != edit.ValuePlaceholder;
    if (designatorPlaced) {
        TakePlaceholder(*component.DesignatorText, *designator);
    }
    if (valuePlaced) {
        TakePlaceholder(*component.ValueText, *value);
    }
    // Placeholders are removed before writing, so they never enter the symbol.
    std::erase_if(page.Objects, [](const TElementPtr& e) { return e->Placeholder; });

    StreamWriter out;
    // The whole remaining page becomes the new symbol through its stream record.
    page.WriteObjects(out, false);
    const QByteArray symbol = out.Data();
    StreamReader in(symbol);
    component.Symbol->LoadFromStream(in);
    component.SetParent(component.Parent);

    const TPointF reference = component.GetReferencePoint();
    // Both points are in editor-page coordinates, taken before the symbol is shifted back.
    component.AnchorOffset = {page.AnchorMarkerPosition.X - reference.X,
                              page.AnchorMarkerPosition.Y - reference.Y};
    // Back to the component's place: the symbol, and the labels that took a placeholder's place (a
    // label without its placeholder never left).
    const TPointF back{-edit.Offset.X, -edit.Offset.Y};
    component.Symbol->MoveBy(back);
    if (designatorPlaced) {
        component.DesignatorText->MoveBy(back);
    }
    if (valuePlaced) {
        component.ValueText->MoveBy(back);
    }
    // Saved for the next edit, which reads it when it sets the page grid.
    component.EditGrid = page.Grid;
}

void RestoreEditedComponent(TElemComponent& component, const TComponentEdit& edit) {
    ScopedValue editorOff(State().ComponentEditorActive, false);
    // The editor page contents are ignored; the symbol gets back exactly the bytes recorded at
    // load.
    StreamReader in(edit.OriginalSymbol);
    component.Symbol->LoadFromStream(in);
    component.SetParent(component.Parent);
}

void FlagPlaceholders(TEditor& page, int language) {
    const QString designator = DesignatorPlaceholderText(language);
    const QString value = ValuePlaceholderText(language);
    // Only text objects are checked, and only against the placeholder texts of the language given.
    for (TElement* e : TEditor::ObjectsOfKinds(page.Objects, 1U << tcText, false)) {
        const auto* text = static_cast<const TElemText*>(e);
        if (text->Text == designator || text->Text == value) {
            e->Placeholder = true;
        }
    }
}

} // namespace korvo
