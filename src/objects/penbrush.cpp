/*
 * Turns an element's line and fill attributes into canvas pens and brushes. ApplyPenAndBrush sets
 * the plain cosmetic pen and brush. ApplySelectionColour then recolours whatever pen and brush the
 * canvas holds, so it must run after them. Lines are drawn with a geometric pen from
 * CreateLinePen, whose dash array DashPattern builds from the StyleFactors table. StrokeTwoColour
 * strokes a path with that pen, and for a dashed pen it first lays a solid stroke in a second
 * colour. MakeHatchBrush gives a separate brush that applies only when rendering in output mode.
 */
#include "objects/penbrush.h"

#include "objects/element.h"
#include "objects/processstate.h"

#include <algorithm>
#include <array>
#include <span>

namespace korvo {

namespace {

// Dash and gap lengths of the line styles in multiples of the base width.
constexpr std::array<int, 2> kStyle1 = {2, 4};
constexpr std::array<int, 2> kStyle2 = {8, 5};
constexpr std::array<int, 4> kStyle3 = {2, 4, 8, 4};
constexpr std::array<int, 6> kStyle4 = {2, 4, 2, 4, 8, 4};
constexpr std::array<int, 2> kStyle5 = {0, 2};
constexpr std::array<int, 2> kStyle6 = {0, 4};

std::span<const int> StyleFactors(int style) {
    switch (style) {
    case 1:
        return kStyle1;
    case 2:
        return kStyle2;
    case 3:
        return kStyle3;
    case 4:
        return kStyle4;
    case 5:
        return kStyle5;
    case 6:
        return kStyle6;
    default:
        // Style 0 and unknown styles get an empty span, which makes DashPattern return no dashes
        // and the pen solid.
        return {};
    }
}

} // namespace

BrushStyle BrushStyleOf(std::uint8_t fillStyle) {
    switch (fillStyle) {
    case 1:
        return BrushStyle::Clear;
    case 2:
        return BrushStyle::Horizontal;
    case 3:
        return BrushStyle::Vertical;
    case 4:
        return BrushStyle::FDiagonal;
    case 5:
        return BrushStyle::BDiagonal;
    case 6:
        return BrushStyle::Cross;
    case 7:
        return BrushStyle::DiagCross;
    default:
        // Fill style 0 and any value above 7 both fall here.
        return BrushStyle::Solid;
    }
}

void ApplyPenAndBrush(const TElement& element, Canvas& canvas) {
    // A negative stored width is raised to 0 so that it never reaches the pen.
    CanvasPen pen = CanvasPen::Cosmetic(element.LineColor, std::max<std::int32_t>(0, element.LineWidth));
    if (element.NoLine) {
        pen.Style = PenStyle::Clear;
    }
    canvas.SetPen(pen);
    CanvasBrush brush{element.FillColor, BrushStyleOf(element.FillStyle)};
    if (element.NoFill) {
        brush.Style = BrushStyle::Clear;
    }
    canvas.SetBrush(brush);
}

void ApplySelectionColour(const TElement& element, Canvas& canvas, bool fillToo) {
    if (!element.Selected) {
        return;
    }
    // The pen is read back from the canvas so that only its colour changes; width, style and
    // dashes stay as ApplyPenAndBrush or the caller left them.
    CanvasPen pen = canvas.Pen();
    pen.Color = State().SelectionColor;
    canvas.SetPen(pen);
    if (fillToo) {
        CanvasBrush brush = canvas.Brush();
        brush.Color = State().SelectionColor;
        canvas.SetBrush(brush);
    }
}

std::optional<CanvasBrush> MakeHatchBrush(const TElement& element) {
    // Styles 0 (solid) and 1 (clear) and anything above 7 give no hatch, so the ordinary brush
    // stays in use.
    if (!State().View.OutputMode || element.NoFill || element.FillStyle < 2 || element.FillStyle > 7) {
        return std::nullopt;
    }
    return CanvasBrush{element.FillColor, BrushStyleOf(element.FillStyle)};
}

std::vector<std::int32_t> DashPattern(int style, std::int32_t baseWidth, bool scaled) {
    const std::span<const int> factors = StyleFactors(style);
    // A width of 0 counts as 1; a negative one (damaged data) too.
    const std::int64_t w = baseWidth > 0 ? baseWidth : 1;
    std::vector<std::int32_t> pattern;
    pattern.reserve(factors.size());
    for (const int factor : factors) {
        // For example, style 2 with base width 3, unscaled, gives {24, 15}.
        const auto units = static_cast<std::int32_t>(std::min<std::int64_t>(factor * w, kMaxDashLength));
        if (!scaled) {
            pattern.push_back(units);
            continue;
        }
        // Rounded like every device length: far out a dash shrinks to a dot and a gap to nothing.
        pattern.push_back(std::clamp(ScaleLength(units), 0, kMaxDashLength));
    }
    return pattern;
}

CanvasPen CreateLinePen(TColor colour, std::int32_t deviceWidth, std::int32_t baseWidth, bool round,
                        bool scaled, int style) {
    CanvasPen pen;
    pen.Color = colour;
    // A zero or negative device width becomes 1.
    pen.Width = std::clamp(deviceWidth, 1, kMaxDevicePenWidth);
    pen.Geometric = true;
    pen.Cap = round ? PenCap::Round : PenCap::Square;
    pen.Join = round ? PenJoin::Round : PenJoin::Miter;
    pen.Dashes = DashPattern(style, baseWidth, scaled);
    // Only an empty pattern gives a solid style; a pattern of all zeros stays User.
    pen.Style = pen.Dashes.empty() ? PenStyle::Solid : PenStyle::User;
    return pen;
}

void StrokeTwoColour(Canvas& canvas, const QPainterPath& devicePath, const CanvasPen& linePen, bool twoColour,
                     TColor secondColour) {
    // The canvas pen is saved here because the ground stroke and the line stroke each replace it.
    const CanvasPen saved = canvas.Pen();
    // A solid line pen would cover a ground stroke completely, so the ground is drawn only under
    // dashes. It copies the line pen's width, caps and join, so it matches the line's shape.
    if (twoColour && linePen.Style == PenStyle::User) {
        CanvasPen ground = linePen;
        ground.Color = secondColour;
        ground.Style = PenStyle::Solid;
        ground.Dashes.clear();
        canvas.SetPen(ground);
        canvas.StrokePath(devicePath);
    }
    canvas.SetPen(linePen);
    canvas.StrokePath(devicePath);
    canvas.SetPen(saved);
}

} // namespace korvo
