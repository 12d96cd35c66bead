// A page's objects as an enhanced metafile: every object of the page, or only the selected ones,
// drawn with the page's own output drawing into a metafile of the rectangle round them.
//
// The picture covers the bounds of the objects (selected only: the frame rectangle of the
// selection) without a margin, and declares its size as round(width × 100) by round(height × 100)
// hundredths of a millimetre for a rectangle of width × height page units: ten times the size on
// paper. A side shorter than a page unit (a straight line alone) gets the extent the lines draw
// with, at least one page unit, so that the picture is never empty. It is drawn at the reference device's
// kEmfReferenceDpi / 25.4 pixels per page unit, with the rectangle's top-left corner at the picture's (0, 0),
// texts without smoothed edges, selected objects in their own colours. Nothing of the page changes: objects
// stay where they are and the selection is the same afterwards.
//
// For the export dialog: PageEmf for the file's bytes (or the clipboard), SaveEmf to write a file.
#pragma once

#include <QByteArray>
#include <QString>

namespace korvo {

class TEditor;

// The metafile's bytes; empty, with the reason in *error, when there is nothing to draw (no objects,
// or nothing selected for selectedOnly).
[[nodiscard]] QByteArray PageEmf(TEditor& page, bool selectedOnly, QString* error = nullptr);

// PageEmf written to the file whole or not at all (an old file stays as it was when writing
// fails). False, with the reason in *error, when there is nothing to draw or the file cannot be
// written.
bool SaveEmf(TEditor& page, bool selectedOnly, const QString& path, QString* error = nullptr);

} // namespace korvo
