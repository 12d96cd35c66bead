// Pens and brushes made from an object's common line and fill attributes: the plain pen and brush,
// the hatch brush for printing, the dash patterns of the line styles, the geometric line pen and the
// two-colour line.
#pragma once

#include "objects/canvas.h"
#include "objects/geometry.h"

#include <QPainterPath>

#include <cstdint>
#include <optional>
#include <vector>

namespace korvo {

class TElement;

// Line styles (LineStyle): 0 solid, 1 to 6 the patterns of DashPattern.
inline constexpr int kLastLineStyle = 6;

// Brush of a fill style (FillStyle): 0 solid, 1 clear, 2 to 7 the hatches horizontal, vertical,
// forward diagonal, backward diagonal, cross, diagonal cross. Other values fill solid.
[[nodiscard]] BrushStyle BrushStyleOf(std::uint8_t fillStyle);

// Pen: cosmetic, width LineWidth (logical units), LineColor, solid; clear when NoLine.
// Brush: FillColor in the style of FillStyle; clear when NoFill.
void ApplyPenAndBrush(const TElement& element, Canvas& canvas);
// While the object is selected, the canvas's pen (and with fillToo its brush) takes the selection
// colour; otherwise nothing changes.
void ApplySelectionColour(const TElement& element, Canvas& canvas, bool fillToo);

// The hatch brush an object fills with while rendering for printing or preview: only in output mode,
// only when the object fills, and only for fill styles 2 to 7. Otherwise none, and the ordinary
// brush is used.
[[nodiscard]] std::optional<CanvasBrush> MakeHatchBrush(const TElement& element);

// Dash, gap, ... of a line style for the base width w (page units; 0 counts as 1):
//   1: 2w 4w   2: 8w 5w   3: 2w 4w 8w 4w   4: 2w 4w 2w 4w 8w 4w   5: 0 2w   6: 0 4w
// (5 and 6 are dots: zero-length dashes drawn with round caps). Empty for style 0 and unknown
// styles. Scaled: every entry is converted to device pixels by ScaleLength, so below half a pixel
// a dash becomes a dot and a gap closes; a pattern of nothing but zeros draws a solid line.
[[nodiscard]] std::vector<std::int32_t> DashPattern(int style, std::int32_t baseWidth, bool scaled);

// A geometric pen of the colour and device width with a solid brush. Round: round caps and joins;
// otherwise square caps and mitred joins. A style with a pattern gives the pattern of DashPattern
// (base width and scaled flag passed on); any other style is solid. Absurd widths are narrowed to
// kMaxDevicePenWidth.
[[nodiscard]] CanvasPen CreateLinePen(TColor colour, std::int32_t deviceWidth, std::int32_t baseWidth,
                                      bool round, bool scaled, int style);

// Strokes a device path with a line pen; with twoColour and a dashed pen, first solid in the second
// colour, so that the gaps of the pattern show it. Leaves the canvas's pen as it was.
void StrokeTwoColour(Canvas& canvas, const QPainterPath& devicePath, const CanvasPen& linePen, bool twoColour,
                     TColor secondColour);

} // namespace korvo
