// The three-column table of the parts-list export and the delimited text file made from it.
//
// The table comes from the list itself while the window shows the list as it was built (its cells
// are the real fields, whatever characters they hold), or from the lines of the text shown after
// the user edited it or opened another file.
#pragma once

#include "lists/partslist.h"

#include <QByteArray>
#include <QChar>
#include <QStringList>

#include <vector>

namespace korvo {

struct TPartsListExportOptions {
    // The column names as the first row.
    bool FieldNames = false;
    // An empty row for each empty line of the list (the lines that open the groups).
    bool EmptyLines = false;
};

// The rows of the export (the preview grid without its fixed row of column names).
using TPartsListTable = std::vector<TPartsListCells>;

// The table of a list as it was built.
[[nodiscard]] TPartsListTable PartsListTable(const TPartsList& list, const TPartsListExportOptions& options);

// The table read from text lines as the parts-list window shows them: the title, the file data
// (collectValues and pageLines as the list was built with) and the first group's blank line are
// skipped; each line is trimmed. An entry is split at the TAB before its "=" (at the first "=" when
// no TAB stands before one); a plain entry's comment is the parenthesised text that ends it; a
// collected entry's count is the number before " x ". Lines without "=" are left out of a plain
// list and joined to the next entry's designators in a collected one.
[[nodiscard]] TPartsListTable PartsListTableFromLines(const QStringList& lines, bool collectValues,
                                                      bool fileData, int pageLines,
                                                      const TPartsListExportOptions& options);

// Field separators of the export.
inline constexpr QChar kSemicolonSeparator = u';';
inline constexpr QChar kTabSeparator = u'\t';

// The delimited text of the rows: fields joined by the separator, each row ended by CR LF. A field
// that holds the separator, a quote, CR or LF is quoted, its quotes doubled. The text is in
// Windows-1252 when every character fits, else in UTF-8 with a byte-order mark, so that nothing is
// lost or replaced.
[[nodiscard]] QByteArray DelimitedText(const TPartsListTable& rows, QChar separator);

} // namespace korvo
