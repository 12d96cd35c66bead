/*
 * Turns a built list into the forms it leaves the program in. PartsListParagraphs gives each line
 * a format by its kind, and the RTF and HTML writers both use those paragraphs. Plain text only
 * joins the line texts.
 */
#include "lists/partslistformats.h"

namespace korvo {

std::vector<TRichParagraph> PartsListParagraphs(const TPartsList& list) {
    std::vector<TRichParagraph> paragraphs;
    paragraphs.reserve(list.Lines.size());
    for (const TPartsListLine& line : list.Lines) {
        TRichParagraph p;
        p.Text = line.Text;
        switch (line.Kind) {
        case TPartsListLineKind::Title:
            p.FontPoints = 14;
            p.Bold = p.Italic = p.Underline = true;
            break;
        case TPartsListLineKind::GroupStart:
        case TPartsListLineKind::Continuation:
        case TPartsListLineKind::Entry:
            // GroupStart, continuation and entry lines share the indent, so the designators of a
            // group line up.
            p.LeftIndentPoints = list.GroupIndentPoints();
            // The stop is measured from the margin: indent plus stop, which is 80 + 70 = 150
            // points when collected and 50 + 40 = 90 when plain.
            p.TabStopsPoints = {list.GroupIndentPoints() + list.TabStopPoints()};
            break;
        default:
            break;
        }
        paragraphs.push_back(std::move(p));
    }
    return paragraphs;
}

QString PartsListPlainText(const TPartsList& list) {
    QString text;
    for (const TPartsListLine& line : list.Lines) {
        text += line.Text;
        // The last line ends with "\n" as well.
        text += u'\n';
    }
    return text;
}

QByteArray PartsListRtf(const TPartsList& list) {
    return WriteRtf(PartsListParagraphs(list), QString::fromLatin1(kPartsListFont));
}

QString PartsListHtml(const TPartsList& list) {
    return WriteHtml(PartsListParagraphs(list), QString::fromLatin1(kPartsListFont));
}

} // namespace korvo
