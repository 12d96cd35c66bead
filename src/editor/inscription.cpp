/*
 * Reads the designator, value and contact fonts of the last selected component, and writes chosen
 * fonts back to every component in a scope. ApplyInscription goes page by page, opens one
 * TPageChange for each page that has components, and reformats each component's texts through
 * Inscribe between two invalidations. Heights read through FontOf are held in
 * kMinInscriptionHeight..kMaxInscriptionHeight; Inscribe enforces only the lower bound.
 */
#include "editor/inscription.h"

#include "editor/page.h"
#include "editor/pagechange.h"
#include "objects/component.h"

#include <algorithm>
#include <cmath>

namespace korvo {

namespace {

// Type-code mask for ObjectsOfKinds that picks components only.
constexpr std::uint32_t kComponentKind = 1u << tcComponent;

// The text's font with its height as the text stands, in the dialog's range.
TTextFont FontOf(const TElemText& text) {
    TTextFont font = text.Font;
    const double h = text.TextHeight();
    // A finite height is first held in 0..1e6, so that rounding stays in range, then rounded half
    // to even and brought into the dialog's range: 23.5 gives 24, −3 gives 1, 2e7 gives 10000. NaN
    // or infinity keeps the font's own height.
    font.Height = std::isfinite(h) ? std::clamp(RoundHalfEven(std::clamp(h, 0.0, 1.0e6)),
                                                kMinInscriptionHeight, kMaxInscriptionHeight)
                                   : font.Height;
    return font;
}

void Inscribe(TElemText& text, const TTextFont& font) {
    // The text and alignment stay as they are; a height below 1 becomes 1, and there is no upper
    // bound here.
    text.ApplyFormat(text.Text, font, text.Alignment, std::max(font.Height, kMinInscriptionHeight));
}

} // namespace

TInscription InscriptionOfSelection(const TEditor& page) {
    TInscription inscription;
    const std::vector<TElement*> selected = TEditor::ObjectsOfKinds(page.Objects, kComponentKind, true);
    if (selected.empty()) {
        return inscription;
    }
    // The last entry of the search, not the first, supplies the fonts.
    const auto& component = static_cast<const TElemComponent&>(*selected.back());
    inscription.Designator = FontOf(*component.DesignatorText);
    inscription.Value = FontOf(*component.ValueText);
    const std::vector<TElement*> contacts = CollectContacts(component.Symbol->Children);
    if (!contacts.empty()) {
        // Only the first contact's font is taken; a symbol without contacts leaves the default.
        inscription.Contact = FontOf(static_cast<const TElemText&>(*contacts.front()));
    }
    return inscription;
}

std::vector<TEditor*> ApplyInscription(const std::vector<TEditor*>& pages, TEditor& currentPage,
                                       const TInscription& inscription) {
    std::vector<TEditor*> scope;
    if (inscription.Scope == TInscriptionScope::WholeProject) {
        scope = pages;
    } else {
        scope.push_back(&currentPage);
    }
    // Only this scope limits the search to selected objects; the other two take every component.
    const bool selectedOnly = inscription.Scope == TInscriptionScope::SelectedComponents;
    std::vector<TEditor*> changed;
    for (TEditor* page : scope) {
        const std::vector<TElement*> components =
            TEditor::ObjectsOfKinds(page->Objects, kComponentKind, selectedOnly);
        // A page without components opens no change, so it gets no undo step and is not returned.
        if (components.empty()) {
            continue;
        }
        TPageChange change(*page);
        // Refused while a gesture owns the page: the page is skipped and left out of the result.
        if (!change) {
            continue;
        }
        for (TElement* e : components) {
            auto& component = static_cast<TElemComponent&>(*e);
            // Invalidated before and after reformatting, so the areas of both the old and the new
            // inscription repaint.
            page->InvalidateObject(component);
            Inscribe(*component.DesignatorText, inscription.Designator);
            Inscribe(*component.ValueText, inscription.Value);
            for (TElement* contact : CollectContacts(component.Symbol->Children)) {
                Inscribe(static_cast<TElemText&>(*contact), inscription.Contact);
            }
            page->InvalidateObject(component);
        }
        changed.push_back(page);
    }
    return changed;
}

} // namespace korvo
