// Pictures placed by the window's "Import picture..." command.
#include "editor/page.h"
#include "editor/pagechange.h"
#include "editor/snapping.h"
#include "editor/tools/clicktools.h"
#include "objects/bitmap.h"

#include <memory>
#include <utility>

namespace korvo {

bool TEditor::ImportPicture(const QString& path) {
    if (GestureInProgress()) {
        return false;
    }
    DeselectAll();
    const TPointF corner = SnapPoint(*this, ScreenToPage(ScrollPosition()), false);
    auto picture = std::make_unique<TElemBitmap>();
    // Loaded before anything is recorded: a file that cannot be read leaves no undo step.
    if (!picture->LoadFromFile(path, corner)) {
        if (OnReadError) {
            OnReadError(TElemBitmap::LoadErrorText());
        }
        return false;
    }
    const TPageChange change(*this);
    if (!change) {
        return false;
    }
    PlaceNewObject(*this, std::move(picture), true);
    return true;
}

} // namespace korvo
