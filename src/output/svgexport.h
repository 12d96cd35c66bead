// SVG export of a page: every object of the page, or only the selected ones, written through the
// SVG writer into a file. The sheet's top-left corner is the file's (0, 0); a selection is written
// with a margin of 4 mm round its bounds. Writing changes nothing of the page.
#pragma once

#include "objects/svg.h"

#include <QString>

namespace korvo {

class TEditor;

// The margin round an exported selection, in page units.
inline constexpr float kSelectionExportMargin = 40;

// The SVG of the page (or its selected objects) with the title given; nothing selected gives the
// header of an empty selection.
[[nodiscard]] TSVG PageSvg(const TEditor& page, const QString& title, bool selectionOnly);
// The SVG of width × height page units whose top-left corner is the page point origin: every object
// of the page, or only the selected ones.
[[nodiscard]] TSVG PageSvg(const TEditor& page, const QString& title, TPointF origin, std::int32_t width,
                           std::int32_t height, bool selectionOnly);

// Writes PageSvg to the file (through a temporary file, so a failed write leaves an old file as it
// was), titled with the file's name without folder and extension. False, with the reason in
// *error, when nothing is selected for a selection export or the file cannot be written.
bool ExportSvg(const TEditor& page, const QString& path, bool selectionOnly, QString* error = nullptr);

} // namespace korvo
