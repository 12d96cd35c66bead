/*
 * Records which controls the user changed in a multi-edit property dialog, and tints them. Mark
 * saves each control's palette and auto-fill flag before recolouring it. IsMarked looks a control
 * up by pointer. Clear puts the saved looks back, and Mark and Clear both report each control they
 * touch through OnMarkChanged.
 */
#include "dialogs/changemarks.h"

#include "objects/canvas.h"

#include <algorithm>

namespace korvo {

void TChangeMarks::Mark(QWidget* control, bool visible) {
    if (!MultiEdit || control == nullptr || IsMarked(control)) {
        return;
    }
    // The palette is saved before it is recoloured so that Clear can restore the original.
    Entry entry{control, control->palette(), control->autoFillBackground(), visible};
    marks_.push_back(entry);
    if (visible) {
        QPalette marked = control->palette();
        const QColor blue = ToQColor(kChangeMarkColor);
        marked.setColor(QPalette::Base, blue);
        marked.setColor(QPalette::Button, blue);
        marked.setColor(QPalette::Window, blue);
        control->setPalette(marked);
        control->setAutoFillBackground(true);
    }
    if (OnMarkChanged) {
        OnMarkChanged(control);
    }
}

bool TChangeMarks::IsMarked(const QWidget* control) const {
    return std::any_of(marks_.begin(), marks_.end(),
                       [control](const Entry& e) { return e.control.data() == control; });
}

void TChangeMarks::Clear() {
    std::vector<Entry> cleared;
    // Swapping the list out first leaves it empty while the callbacks run, so IsMarked already
    // answers false inside OnMarkChanged.
    cleared.swap(marks_);
    for (const Entry& e : cleared) {
        if (e.control.isNull()) {
            continue;
        }
        if (e.visible) {
            e.control->setPalette(e.palette);
            e.control->setAutoFillBackground(e.autoFill);
        }
        if (OnMarkChanged) {
            OnMarkChanged(e.control.data());
        }
    }
}

} // namespace korvo
