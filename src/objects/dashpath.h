// Cutting a path into the dashes of a pen pattern. The canvas dashes its strokes itself instead of
// leaving it to Qt's pen, so that lengths are exact pixels whatever the pen width, zero-length
// dashes become dots, and a long line far outside the visible area costs no dashes.
#pragma once

#include <QPainterPath>
#include <QRectF>

#include <span>
#include <vector>

namespace korvo {

// The length of a zero-length dash as emitted: a stroker draws caps only round a segment of some
// length, so a dot is a segment this long in the direction of the line.
inline constexpr double kDotLength = 1.0 / 64;

// A dash pattern ready for DashPath: dash, gap, ... in pixels, every entry ≥ 0, an even count and a
// positive period. Empty when the entries give no usable pattern (a solid line).
[[nodiscard]] std::vector<double> NormalizeDashes(std::span<const double> entries);

// The dashes of every figure of the path as open sub-paths; each figure starts the pattern afresh.
// Curves are flattened first. Stretches outside `visible` produce nothing but keep the pattern's
// phase, so what is visible is the same as if the whole path had been dashed. `pattern` must come
// from NormalizeDashes.
[[nodiscard]] QPainterPath DashPath(const QPainterPath& path, std::span<const double> pattern,
                                    const QRectF& visible);

} // namespace korvo
