// Pages as a PDF file: one PDF page per document page, each the size of its sheet, drawn with the
// page's own object drawing for output.
#pragma once

#include <QString>

#include <vector>

namespace korvo {

class TEditor;

// Resolution the PDF pages are drawn at, in dots per inch.
inline constexpr int kPdfResolution = 600;

// Writes the pages in order (through a temporary file, so a failed write leaves an old file as it
// was), texts as searchable text; the title goes into the document information. False, with the
// reason in *error, for no pages, a sheet without size or a file that cannot be written. Selections
// are the same afterwards.
bool WritePdf(const std::vector<TEditor*>& pages, const QString& path, const QString& title,
              QString* error = nullptr);
bool WritePdf(const std::vector<TEditor*>& pages, const QString& path, QString* error = nullptr);

} // namespace korvo
