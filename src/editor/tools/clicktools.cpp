#include "editor/tools/clicktools.h"

#include "editor/page.h"
#include "editor/pagechange.h"
#include "editor/snapping.h"
#include "objects/bitmap.h"
#include "objects/processstate.h"
#include "objects/solderpoint.h"
#include "objects/text.h"

#include <memory>
#include <utility>

namespace korvo {

TElement& PlaceNewObject(TEditor& page, TElementPtr element, bool select) {
    TElement& placed = page.AddObject(std::move(element));
    if (page.FormSheetMode) {
        placed.SetBackground(true);
    }
    if (select) {
        page.SelectObject(placed, true);
    } else {
        page.InvalidateObject(placed);
    }
    return placed;
}

TPointF SnappedPressPoint(const TEditor& page, const PointerEvent& press) {
    return SnapPoint(page, page.ScreenToPage(page.PressPoint), press.Modifiers.testFlag(Qt::ControlModifier));
}

// --- Text ------------------------------------------------------------------------------------------

void TextTool::Press(const PointerEvent& event) {
    DrawingTool::Press(event);
    if (event.Button != Qt::LeftButton) {
        return;
    }
    TEditor& page = Page();
    const TPointF at = SnappedPressPoint(page, event);
    page.DeselectAll();
    if (!page.OnEditNewText) {
        return;
    }
    auto text = std::make_unique<TElemText>();
    // Linked first, so that the page resolves the placeholders the dialog shows.
    page.AttachObject(*text);
    text->Font = TTextFont(State().TextDefaults);
    text->Alignment = 0;
    text->IsLinkTarget = false;
    text->LinkTarget.clear();
    text->ExternalLink.clear();
    text->SetText(page.TextToolUsed ? page.NewTextLabel : DefaultTextLabel());
    page.TextToolUsed = true;
    // The dialog takes the release; the press is over once it opens.
    page.LeftDown = false;
    const bool confirmed = page.OnEditNewText(*text);
    page.NewTextLabel = text->Text;
    if (!confirmed) {
        return;
    }
    const TPageChange change(page, TUndoStep::Snapshot, TChangeSource::Gesture);
    text->SetPosition(at);
    PlaceNewObject(page, std::move(text), true);
}

// --- Solder point ----------------------------------------------------------------------------------

void SolderPointTool::Press(const PointerEvent& event) {
    DrawingTool::Press(event);
    if (event.Button != Qt::LeftButton) {
        return;
    }
    TEditor& page = Page();
    // The press's own point, caught as the cross-hair would catch it (it normally stands there).
    page.CrossHair.Update(page, event.Page, event.Modifiers.testFlag(Qt::ControlModifier));
    HideCrossHair();
    {
        TPageChange change(page, TUndoStep::Snapshot, TChangeSource::Gesture);
        change.SetMarksOnExit(TMarksOnExit::None);
        auto point = std::make_unique<TElemSolderPoint>();
        point->Center = page.CrossHair.Position;
        PlaceNewObject(page, std::move(point), false);
    }
    page.CrossHair.Drawn = true;
    page.OverlayChanged();
}

// --- Picture ---------------------------------------------------------------------------------------

void PictureTool::Press(const PointerEvent& event) {
    DrawingTool::Press(event);
    if (event.Button != Qt::LeftButton) {
        return;
    }
    TEditor& page = Page();
    const TPointF at = SnappedPressPoint(page, event);
    page.DeselectAll();
    if (!page.OnChoosePictureFile) {
        return;
    }
    // The file dialog takes the release; the press is over once it opens.
    page.LeftDown = false;
    const QString file = page.OnChoosePictureFile();
    if (file.isEmpty()) {
        return;
    }
    auto picture = std::make_unique<TElemBitmap>();
    // Loaded before anything is recorded: a file that cannot be read leaves no undo step.
    if (!picture->LoadFromFile(file, at)) {
        if (page.OnReadError) {
            page.OnReadError(TElemBitmap::LoadErrorText());
        }
        return;
    }
    const TPageChange change(page, TUndoStep::Snapshot, TChangeSource::Gesture);
    PlaceNewObject(page, std::move(picture), true);
}

} // namespace korvo
