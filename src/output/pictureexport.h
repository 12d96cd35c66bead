// The picture export of a page as the export dialog and the clipboard command ask for it: the
// format, the part of the page and the resolution turned into the picture's origin and size, then
// the page drawn into a GIF, JPEG, BMP, EMF or SVG file, or into a picture for the clipboard.
// Nothing of the page changes: objects stay where they are and the selection stays.
#pragma once

#include "output/exportoptions.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <optional>

namespace korvo {

class TEditor;

struct TPictureRequest {
    ExportFormat Format = ExportFormat::Gif;
    ExportScope Scope = ExportScope::WholePage;
    int Dpi = kDefaultExportDpi;
    // BMP only: one bit per pixel, every colour but white black.
    bool BlackAndWhite = false;
};

// The rectangle of the scope in page units: the page, the bounds of all objects, or the frame of
// the selected ones.
[[nodiscard]] TRectF ScopeRect(TEditor& page, ExportScope scope);
// The sizes the request gives for the page.
[[nodiscard]] TExportSizes PictureSizes(TEditor& page, const TPictureRequest& request);

// Writes the picture file. False, with the reason in *error, for nothing to export (no objects, no
// selection for a selection export), a picture too large for its format or a file that cannot be
// written; an old file of that name then stays as it was.
bool ExportPicture(TEditor& page, const TPictureRequest& request, const QString& path,
                   QString* error = nullptr);

// What the clipboard command offers: the picture at the resolution (the bounds of all or of the
// selected objects, 4 mm round them), and the same objects as SVG for programs that take vector
// pictures.
struct TClipboardPicture {
    QImage Image;
    QByteArray Svg;
};
[[nodiscard]] std::optional<TClipboardPicture> ClipboardPicture(TEditor& page, bool selectionOnly, int dpi,
                                                                QString* error = nullptr);

} // namespace korvo
