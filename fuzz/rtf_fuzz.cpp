// Fuzzes the RTF reader of the parts-list window.
//
// Checked: a read never crashes or hangs, ends either whole or with a message, gives at most one
// character per input byte, and what it read, written again by our writer, reads back whole as the
// same text (carriage returns become line breaks).
#include "fuzz_support.h"
#include "lists/richtext.h"

#include <cstdint>

KORVO_FUZZ_WITH_GUI_APPLICATION

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace korvo;
    using fuzz::Check;
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const TRtfReadResult result = ReadRtf(bytes);
    Check(result.Ok || !result.Message.isEmpty());
    Check(result.Text.size() <= bytes.size());

    std::vector<TRichParagraph> paragraphs;
    for (const QString& line : result.Lines()) {
        paragraphs.push_back({line, 8, false, false, false, 0, {}});
    }
    const TRtfReadResult again = ReadRtf(WriteRtf(paragraphs, QStringLiteral("Arial")));
    Check(again.Ok);
    // The writer makes a line break of a carriage return (the lines hold no line feed).
    QString expected = result.Text;
    expected.replace(u'\r', u'\n');
    Check(again.Text == expected);
    return 0;
}
