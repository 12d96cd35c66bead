// The parts list as the window shows it and as it leaves the program: plain text, rich text (RTF
// and HTML) and the paragraphs both are made of.
#pragma once

#include "lists/partslist.h"
#include "lists/richtext.h"

#include <QByteArray>
#include <QString>

#include <vector>

namespace korvo {

// The font of the whole list.
inline constexpr const char* kPartsListFont = "Arial";

// One paragraph per line: the title in 14 points, bold, italic and underlined; everything else in
// 8 points, the group lines indented with their one tab stop.
[[nodiscard]] std::vector<TRichParagraph> PartsListParagraphs(const TPartsList& list);

// The lines, each ended by "\n".
[[nodiscard]] QString PartsListPlainText(const TPartsList& list);
[[nodiscard]] QByteArray PartsListRtf(const TPartsList& list);
[[nodiscard]] QString PartsListHtml(const TPartsList& list);

} // namespace korvo
