// The component editor's model: a component's symbol laid out on the editor's page for editing
// (its objects as top-level objects of the page, its labels as two placeholder texts, its insertion
// point as the page's anchor marker), and written back into the component or restored as it was.
// No window is involved; the editor window drives these steps.
#pragma once

#include "objects/geometry.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace korvo {

class TEditor;
class TElemComponent;

// The placeholder texts standing for the designator and the value, in a user-interface language
// (0 German, 1 English, 2 French).
[[nodiscard]] QString DesignatorPlaceholderText(int language);
[[nodiscard]] QString ValuePlaceholderText(int language);

// Side of the editor page in millimetres.
inline constexpr std::int32_t kComponentEditorPageSize = 300;
// Where the top-left corner of the symbol's box lies on the editor page (page units).
inline constexpr float kComponentEditorMargin = 100;

// What an edit keeps between loading and storing or restoring.
struct TComponentEdit {
    // The shift from the component's place on its page to its place on the editor page.
    TPointF Offset;
    // The symbol's record as it was before editing, at its own place.
    QByteArray OriginalSymbol;
    // The placeholders' records as they were laid out: a placeholder that is still the same gives
    // its label nothing, so that saving without edits leaves the labels' bytes as they were.
    QByteArray DesignatorPlaceholder;
    QByteArray ValuePlaceholder;
};

// Lays the component out on an empty editor page: the page's grid becomes the component's edit
// grid and its size 300 × 300 mm; the symbol's objects are read into the page shifted so that the
// component's box starts at (100, 100) and its insertion point lies on the grid, where the anchor
// marker is shown; contacts show their frame and their names; the designator and value labels
// become placeholder texts in their places. The component itself is not changed.
TComponentEdit LoadComponentForEdit(TEditor& page, TElemComponent& component, int language);

// Writes the edited page back into the component: the placeholders give the labels their corners,
// fonts and alignment (a missing one leaves its label as it was) and leave the page, the page's
// objects become the new symbol, the anchor marker gives the new anchor offset, and the component
// goes back to its place with the page's grid as its edit grid. The symbol may come back empty.
void StoreEditedComponent(TEditor& page, TElemComponent& component, const TComponentEdit& edit, int language);

// Puts the symbol back exactly as it was before editing (the edit was cancelled).
void RestoreEditedComponent(TElemComponent& component, const TComponentEdit& edit);

// Marks every text of the page that reads exactly like a placeholder as a placeholder again (undo
// and redo bring texts back without the mark).
void FlagPlaceholders(TEditor& page, int language);

} // namespace korvo
