// The inscription of components: the fonts and heights of their designators, values and contacts,
// set at once for every component of the document, of one page or of the selection.
#pragma once

#include "objects/text.h"

#include <cstdint>
#include <vector>

namespace korvo {

class TEditor;

enum class TInscriptionScope : std::uint8_t {
    WholeProject,       // every page of the document
    CurrentPage,        // the current page
    SelectedComponents, // the selected components of the current page
};

// Heights in page units (tenths of a millimetre) in the font's Height.
inline constexpr int kMinInscriptionHeight = 1;
inline constexpr int kMaxInscriptionHeight = 10000;

struct TInscription {
    TTextFont Designator = DefaultFont(24);
    TTextFont Value = DefaultFont(24);
    TTextFont Contact = DefaultFont(16);
    TInscriptionScope Scope = TInscriptionScope::SelectedComponents;

    [[nodiscard]] static TTextFont DefaultFont(std::int32_t height) {
        TTextFont font;
        font.Height = height;
        return font;
    }
};

// The inscription of the last selected component of the page (groups searched): its designator's,
// value's and first contact's fonts, each with its text's height rounded; the defaults for what the
// page does not have.
[[nodiscard]] TInscription InscriptionOfSelection(const TEditor& page);

// Gives every component in the scope (groups searched) the three fonts: the designator, the value
// and every contact of the symbol take their font and its height, each keeping its own text and
// alignment. Each page with a component in the scope changes as one step (one undo step); the
// pages that changed are returned. A page that refuses the change (a gesture owns it) stays as it
// is and is not returned.
std::vector<TEditor*> ApplyInscription(const std::vector<TEditor*>& pages, TEditor& currentPage,
                                       const TInscription& inscription);

} // namespace korvo
