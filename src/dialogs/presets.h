// The line and fill presets of the status bar: the defaults of new lines and new closed shapes
// edited with the ordinary style dialogs, through a temporary object that carries them.
#pragma once

#include "dialogs/propertydialog.h"
#include "objects/processstate.h"

#include <QImage>
#include <QSize>

namespace korvo {

class LineDialog;
class ShapeDialog;

// Shows the line dialog filled from the defaults (for one object, nothing marked); on OK the
// dialog's values become the defaults. Whether the user confirmed.
bool RunLinePreset(LineDialog& dialog, TLineDefaults& defaults, const TPropertyDialogHooks& hooks = {});
// The same with the pen and brush dialog and the defaults of closed shapes.
bool RunShapePreset(ShapeDialog& dialog, TShapeDefaults& defaults, const TPropertyDialogHooks& hooks = {});

// The sample on the line preset button: on the background a horizontal line from x = 4 to the
// width - 4 through the middle, with the defaults but one unit wide.
[[nodiscard]] QImage LinePresetSample(QSize size, TColor background, const TLineDefaults& defaults);
// The sample on the fill preset button: a rectangle from (1, 1) to (width - 1, height - 1) with the
// defaults but one unit wide.
[[nodiscard]] QImage FillPresetSample(QSize size, TColor background, const TShapeDefaults& defaults);

} // namespace korvo
