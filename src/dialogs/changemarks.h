// Change marks of a property dialog: which controls the user changed while the dialog's changes may
// go to several objects (multi-edit). A marked control shows a light-blue background; clearing
// the marks gives every control its own background back. Outside multi-edit nothing is marked, so
// a dialog for one object never turns anything blue.
#pragma once

#include "objects/geometry.h"

#include <QPalette>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <vector>

namespace korvo {

// $F0CAA6: the background of a marked control.
inline constexpr TColor kChangeMarkColor = 0xF0CAA6;

class TChangeMarks {
public:
    // Whether the dialog's changes may go to more than one object; only then are marks set.
    bool MultiEdit = false;

    // Marks the control (when MultiEdit) and shows it light blue, unless `visible` is false (a
    // colour panel has no visible mark). A control marked once stays marked until Clear.
    void Mark(QWidget* control, bool visible = true);
    [[nodiscard]] bool IsMarked(const QWidget* control) const;
    // At least one control is marked.
    [[nodiscard]] bool Any() const { return !marks_.empty(); }
    // Unmarks every control and restores its background.
    void Clear();

    // Called after a control's mark changed (a sample button repaints its picture).
    std::function<void(QWidget* control)> OnMarkChanged;

private:
    struct Entry {
        QPointer<QWidget> control;
        QPalette palette; // the control's own palette, put back by Clear
        bool autoFill = false;
        bool visible = true;
    };
    std::vector<Entry> marks_;
};

} // namespace korvo
