// The form sheet of a page exchanged for another one read from a file.
#include "editor/page.h"
#include "editor/pagechange.h"
#include "objects/text.h"

#include <algorithm>
#include <iterator>

namespace korvo {

bool TEditor::ReplaceFormSheet(TElementList objects) {
    const bool hadFormSheet =
        std::ranges::any_of(Objects, [](const TElementPtr& e) { return e->Background; });
    if (!hadFormSheet && objects.empty()) {
        return !GestureInProgress();
    }
    TPageChange change(*this);
    if (!change) {
        return false;
    }
    change.SetMarksOnExit(TMarksOnExit::None);
    // Runs inside this change: the deletion is part of the same undo step.
    RemoveFormSheet();
    DeselectAll();
    for (TElementPtr& e : objects) {
        AttachObject(*e);
        e->SetBackground(true);
    }
    // Placeholders (the page number, the document's variables) show what they stand for on this
    // page, now that the texts belong to it.
    for (TElement* part : PrimitivesOf(objects, false)) {
        if (auto* text = dynamic_cast<TElemText*>(part)) {
            text->RefreshShownText();
        }
    }
    DropScreenRects();
    Objects.insert(Objects.end(), std::make_move_iterator(objects.begin()),
                   std::make_move_iterator(objects.end()));
    MoveFormSheetToFront();
    Repaint();
    return true;
}

} // namespace korvo
