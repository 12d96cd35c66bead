/*
 * Lets the status bar's presets for new lines and new closed shapes be edited with the ordinary
 * property dialogs and drawn as button samples. Each function builds a temporary polyline or
 * rectangle and gives it the passed defaults through a scoped value on the process state. It then
 * either runs the dialog on that object and copies the style fields back into the defaults, or
 * draws the object one unit wide into an image.
 */
#include "dialogs/presets.h"

#include "dialogs/linedialog.h"
#include "dialogs/shapedialog.h"
#include "dialogs/stylepreview.h"
#include "objects/canvas.h"
#include "objects/lines.h"
#include "objects/shapes.h"

namespace korvo {

namespace {

// Fills the dialog from the object for a single object and shows it; whether the user confirmed.
// The object then holds the dialog's values.
bool RunPreset(TPropertyDialog& dialog, TElement& object, const TPropertyDialogHooks& hooks) {
    // A preset is edited as a single object: multi-edit is off and nothing is marked, so only
    // StoreToObject writes and ApplyChanges plays no part.
    dialog.SetMultiEdit(false);
    dialog.LoadFromObject(object);
    dialog.ClearChangeMarks();
    const int answer = hooks.Exec ? hooks.Exec(dialog) : dialog.exec();
    if (answer != QDialog::Accepted) {
        return false;
    }
    dialog.StoreToObject(object);
    return true;
}

} // namespace

bool RunLinePreset(LineDialog& dialog, TLineDefaults& defaults, const TPropertyDialogHooks& hooks) {
    TElemPolyline line;
    {
        // For the length of this block the process state's line defaults are the passed ones, so
        // ApplyDefaults gives the new polyline those values; the block ends before the dialog
        // runs.
        const ScopedValue preset(State().LineDefaults, defaults);
        line.ApplyDefaults();
    }
    if (!RunPreset(dialog, line, hooks)) {
        return false;
    }
    // Only the style fields listed here go back into the defaults; the polyline itself is thrown
    // away.
    defaults.LineWidth = line.LineWidth;
    defaults.LineColor = line.LineColor;
    defaults.LineStyle = line.LineStyle;
    defaults.TwoColour = line.TwoColour;
    defaults.SecondColor = line.SecondColor;
    defaults.StartArrow = line.StartArrow;
    defaults.EndArrow = line.EndArrow;
    defaults.ArrowSize = line.ArrowSize;
    return true;
}

bool RunShapePreset(ShapeDialog& dialog, TShapeDefaults& defaults, const TPropertyDialogHooks& hooks) {
    TElemRect rect;
    {
        const ScopedValue preset(State().ShapeDefaults, defaults);
        rect.ApplyDefaults();
    }
    if (!RunPreset(dialog, rect, hooks)) {
        return false;
    }
    defaults.LineColor = rect.LineColor;
    defaults.FillColor = rect.FillColor;
    defaults.SecondColor = rect.SecondColor;
    defaults.LineWidth = rect.LineWidth;
    defaults.FillStyle = rect.FillStyle;
    defaults.ShapeLineStyle = rect.ShapeLineStyle;
    defaults.TwoColour = rect.TwoColour;
    defaults.NoLine = rect.NoLine;
    defaults.NoFill = rect.NoFill;
    return true;
}

QImage LinePresetSample(QSize size, TColor background, const TLineDefaults& defaults) {
    TElemPolyline line;
    {
        const ScopedValue preset(State().LineDefaults, defaults);
        line.ApplyDefaults();
    }
    // The sample always draws one unit wide, whatever width the defaults hold; the other fields
    // come from the defaults.
    line.LineWidth = 1;
    constexpr int kInset = 4;
    return LineSample(size, background, line, kInset, size.width() - kInset);
}

QImage FillPresetSample(QSize size, TColor background, const TShapeDefaults& defaults) {
    // The image starts filled with the background colour, and only the rectangle is drawn on it.
    QImage image(size, QImage::Format_RGB32);
    image.fill(ToQColor(background));
    TElemRect rect;
    {
        const ScopedValue preset(State().ShapeDefaults, defaults);
        rect.ApplyDefaults();
    }
    // The rectangle stops one pixel short of each edge: for a 24 × 16 button it runs from (1, 1)
    // to (23, 15).
    rect.SetRect({1, 1, static_cast<float>(size.width() - 1), static_cast<float>(size.height() - 1)});
    rect.LineWidth = 1;
    DrawAtZoomOne(image, rect);
    return image;
}

} // namespace korvo
