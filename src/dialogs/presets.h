// The line and fill presets of the status bar: the defaults of new lines and new closed shapes
// edited with the ordinary style dialogs, through a temporary object that carries them.
#pragma once

#include "dialogs/propertydialog.h"
#include "objects/processstate.h"

namespace korvo {

class LineDialog;
class ShapeDialog;

// Shows the line dialog filled from the defaults (for one object, nothing marked); on OK the
// dialog's values become the defaults. Whether the user confirmed.
bool RunLinePreset(LineDialog& dialog, TLineDefaults& defaults, const TPropertyDialogHooks& hooks = {});
// The same with the pen and brush dialog and the defaults of closed shapes.
bool RunShapePreset(ShapeDialog& dialog, TShapeDefaults& defaults, const TPropertyDialogHooks& hooks = {});

} // namespace korvo
