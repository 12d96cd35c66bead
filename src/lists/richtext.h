// Rich text of the lists: an RTF writer for paragraphs of one font, the same paragraphs as HTML (for
// the clipboard and the window), and a tolerant RTF reader that gives back the text of an RTF file,
// one line per paragraph.
//
// The writer's output is 7-bit: backslash and braces are escaped, TAB becomes \tab, a line break
// inside a paragraph \line, and every other character outside printable ASCII \uN (N the signed
// 16-bit UTF-16 unit) with its stand-in for readers without Unicode, the Windows-1252 escape \'hh or
// "?", both in a group of their own ({\u252\'fc}, {\u20013?}): readers that skip the whole word after
// \uN instead of one character lose nothing. So any text survives whatever code page the reader
// assumes.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <vector>

namespace korvo {

struct TRichParagraph {
    // TAB and line breaks allowed.
    QString Text;
    int FontPoints = 8;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    int LeftIndentPoints = 0;
    // Tab stops from the left margin, in points, ascending.
    std::vector<int> TabStopsPoints;
};

// An RTF document of the paragraphs in the font (black text).
[[nodiscard]] QByteArray WriteRtf(const std::vector<TRichParagraph>& paragraphs, const QString& fontName);
// The text as RTF text: 7-bit, escaped as described above.
[[nodiscard]] QByteArray RtfEscaped(const QString& text);

// An HTML document of the paragraphs in the font, blanks and tabs kept.
[[nodiscard]] QString WriteHtml(const std::vector<TRichParagraph>& paragraphs, const QString& fontName);

// --- Reading -----------------------------------------------------------------------------------------

// Deepest group nesting the reader follows.
inline constexpr int kMaxRtfNesting = 200;

struct TRtfReadResult {
    // False when the input is no RTF or is damaged; the text read before the damage is kept.
    bool Ok = true;
    // Why not, in the user-interface language.
    QString Message;
    // Paragraphs (and line breaks) separated by "\n"; TAB for \tab and table cells.
    QString Text;
    [[nodiscard]] QStringList Lines() const { return Text.split(u'\n'); }
};

// Reads the text of an RTF document. Groups of destinations that hold no text (font and colour
// tables, style sheets, pictures, document information, ignorable destinations) are skipped,
// unknown control words ignored; \uN and \'hh (Windows-1252) are decoded, as is 8-bit text. Nesting
// deeper than kMaxRtfNesting, a \bin longer than the input, a broken escape or an end before the
// groups are closed stop the reading with a message.
[[nodiscard]] TRtfReadResult ReadRtf(QByteArrayView bytes);

} // namespace korvo
