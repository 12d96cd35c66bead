// The RTF writer's escapes, what unrtf makes of its output, and the RTF reader: our own files back
// line for line, plain RTF of other programs, and damaged or hostile input ending with a message.
#include "lists/richtext.h"
#include "lists_support.h"
#include "objects/processstate.h"

#include <gtest/gtest.h>

#include <QTextCursor>
#include <QTextDocument>

#include <random>

namespace korvo {
namespace {

using test::RunProgram;

TEST(RtfWriter, EscapesEveryUserCharacterOutsidePrintableAscii) {
    // Units above 32767 are written less 65536: U+FFFD is 65533, giving -3, and the emoji's two
    // units 55357 and 56832 give -10179 and -8704. The bell, a control character, also gets the
    // group form, with '?' rather than a byte.
    const struct {
        QString text;
        QByteArray rtf;
    } cases[] = {
        {QStringLiteral("plain = 4k7 (x)"), "plain = 4k7 (x)"},
        {QStringLiteral("a\\b{c}d"), "a\\\\b\\{c\\}d"},
        {QStringLiteral("R1\t= 1"), "R1\\tab = 1"},
        {QStringLiteral("one\ntwo\r\nthree\rfour"), "one\\line two\\line three\\line four"},
        {QStringLiteral("Stückliste"), "St{\\u252\\'fc}ckliste"},
        {QStringLiteral("€ µ"), "{\\u8364\\'80} {\\u181\\'b5}"},
        // Outside Windows-1252: "?" stands in; above 32767 the unit is negative.
        {QStringLiteral("Ω中"), "{\\u937?}{\\u20013?}"},
        {QStringLiteral("\uFFFD"), "{\\u-3?}"},
        {QString::fromUtf8("\xF0\x9F\x98\x80"), "{\\u-10179?}{\\u-8704?}"},
        {QStringLiteral("bell\x07"), "bell{\\u7?}"},
    };
    // The streamed text names the failing case.
    for (const auto& c : cases) {
        EXPECT_EQ(RtfEscaped(c.text), c.rtf) << c.text.toStdString();
    }
}

TEST(RtfWriter, WritesSevenBitWithFontSizesStylesIndentsAndTabStops) {
    // Field order as used here: text, font points, bold, italic, underline, left indent in points
    // and tab stops in points.
    TRichParagraph title{QStringLiteral("T}"), 14, true, true, true, 0, {}};
    TRichParagraph body{QStringLiteral("ä"), 8, false, false, false, 50, {90}};
    const QByteArray rtf = WriteRtf({title, body}, QStringLiteral("Arial"));
    // Every output byte must be below 0x80, so characters outside ASCII may only appear as
    // escapes.
    for (const char c : rtf) {
        EXPECT_LT(static_cast<unsigned char>(c), 0x80u);
    }
    EXPECT_TRUE(rtf.startsWith("{\\rtf1\\ansi\\ansicpg1252"));
    EXPECT_TRUE(rtf.contains("{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}}"));
    // Sizes are written in half points and lengths in twentieths of a point. So 14 points gives
    // \fs28 and 8 gives \fs16, an indent of 50 gives \li1000, and a tab stop at 90 gives \tx1800.
    // The brace in "T}" comes out escaped.
    EXPECT_TRUE(rtf.contains("\\fs28\\b\\i\\ul T\\}\\par"));
    // The last paragraph is followed by CR LF and the closing brace, with no \par after it.
    EXPECT_TRUE(rtf.contains("\\pard\\li1000\\tx1800\\plain\\f0\\cf1\\fs16 {\\u228\\'e4}\r\n}"));
}

// unrtf's HTML rendering as text: its tags dropped and its entities decoded (by Python's html module).
std::optional<QString> UnrtfHtmlText(const QByteArray& rtf) {
    // unrtf's HTML goes to python3 on standard input. If either program fails the result is empty,
    // which the caller treats as a reason to skip.
    const std::optional<QByteArray> html =
        RunProgram(QStringLiteral("unrtf"), {QStringLiteral("--html")}, rtf);
    if (!html) {
        return std::nullopt;
    }
    // The script keeps what follows <body>, drops tags and line breaks, and decodes entities, so
    // characters unrtf wrote as entities compare as plain text.
    const std::optional<QByteArray> text = RunProgram(
        QStringLiteral("python3"),
        {QStringLiteral("-c"),
         QStringLiteral(
             "import html, re, sys\n"
             "s = sys.stdin.buffer.read().decode('utf-8', 'replace')\n"
             "s = s.split('<body>', 1)[-1]\n"
             "s = re.sub(r'<br>', '\\n', s)\n"
             "s = re.sub(r'<[^>]*>|\\n(?!$)', lambda m: '' if m.group(0).startswith('<') else '', s)\n"
             "sys.stdout.buffer.write(html.unescape(s).encode('utf-8'))\n")},
        *html);
    if (!text) {
        return std::nullopt;
    }
    return QString::fromUtf8(*text);
}

TEST(RtfWriter, UnrtfReadsEveryCharacterBack) {
    // (unrtf writes the two halves of a character beyond 16 bits as two entities that no decoder
    // joins again; our own reader is tested with them below.)
    const QString hostile = QStringLiteral("R{1}\\x=\"q\" ü€µ Ω中 end");
    // The text holds braces, a backslash and quotes that RTF or HTML treat specially, plus
    // characters inside and outside Windows-1252.
    const QByteArray rtf = WriteRtf({{hostile, 8, false, false, false, 0, {}}}, QStringLiteral("Arial"));
    const std::optional<QString> text = UnrtfHtmlText(rtf);
    if (!text) {
        GTEST_SKIP() << "unrtf or python3 is not installed (scripts/install-deps installs unrtf)";
    }
    // The check uses containment rather than equality, since the converted output may carry more
    // text around the paragraph.
    EXPECT_TRUE(text->contains(hostile)) << text->toStdString();
}

TEST(RtfReader, ReadsOurOwnRtfBackLineForLine) {
    // Lines that look like RTF syntax, a blank, an empty line and a character beyond 16 bits must
    // all come back as plain text. This shows that the writer's escapes and the reader agree.
    const QStringList lines = {QStringLiteral("Stückliste"),
                               QStringLiteral(" "),
                               QStringLiteral("R{1}\\x\t= 4k7 (\"a\")"),
                               QString(),
                               QStringLiteral("€ Ω中 ") + QString::fromUtf8("\xF0\x9F\x98\x80"),
                               QStringLiteral("{\\rtf1 not a header}"),
                               QStringLiteral("\\bin5 \\u65 \\'41")};
    std::vector<TRichParagraph> paragraphs;
    for (const QString& line : lines) {
        // Every line gets the same formatting; only the text is compared.
        paragraphs.push_back({line, 8, true, false, false, 50, {90}});
    }
    const TRtfReadResult result = ReadRtf(WriteRtf(paragraphs, QStringLiteral("Arial")));
    ASSERT_TRUE(result.Ok) << result.Message.toStdString();
    EXPECT_EQ(result.Lines(), lines);
}

TEST(RtfReader, ReadsPlainRtfOfOtherPrograms) {
    const ScopedValue english(State().LanguageIndex, 1);
    // What word processors write around the text: tables of fonts, colours and styles, document
    // information, ignorable destinations, a picture in hex and in binary, fields, Unicode with two
    // stand-in characters, 8-bit text.
    const QByteArray rtf =
        "{\\rtf1\\ansi\\ansicpg1252\\deff0\\nouicompat\\deflang1031"
        "{\\fonttbl{\\f0\\fnil\\fcharset0 Calibri;}{\\f1\\froman Times New Roman;}}\r\n"
        "{\\colortbl ;\\red255\\green0\\blue0;}\r\n"
        "{\\stylesheet{\\s0 Normal;}{\\s1\\b heading 1;}}"
        "{\\*\\generator Some Writer 1.0;}{\\info{\\title Parts}{\\author Someone}}"
        "\\viewkind4\\uc1 \r\n"
        "\\pard\\sa200\\sl276\\slmult1\\f0\\fs22\\lang7 St\\'fcckliste\\par\r\n"
        "{\\b R1}\\tab = 4k7 {\\*\\unknowndest hidden} x\\~y\\-z\\par\r\n"
        "{\\pict\\wmetafile8\\picw10\\pich10 0102030405060708}"
        "{\\pict\\pngblip\\bin4 {}\\}}"
        "\\uc2 a\\u8364\\'80\\'80b\\uc1\\u937?c\\emdash d\\par\r\n"
        "{\\field{\\*\\fldinst HYPERLINK \"x\"}{\\fldrslt link}}\\line next\\cell cell\\row\r\n"
        "\xe4\\'e4\\unknownword123 end\r\n"
        "}trailing text is not read";
    const TRtfReadResult result = ReadRtf(rtf);
    ASSERT_TRUE(result.Ok) << result.Message.toStdString();
    // The dropped destination leaves the spaces on both sides of it, hence "4k7  x". A field keeps
    // only its result, "link". \line and \row end lines and \cell becomes a tab. A raw byte e4
    // reads as ä, like \'e4. CR LF and the unknown word add nothing, and text after the last brace
    // is not read.
    EXPECT_EQ(result.Lines(),
              (QStringList{QStringLiteral("Stückliste"), QStringLiteral("R1\t= 4k7  x\u00A0yz"),
                           QStringLiteral("a€bΩc\u2014d"), QStringLiteral("link"),
                           QStringLiteral("next\tcell"), QStringLiteral("ääend")}));
}

TEST(RtfReader, DamagedInputStopsWithAMessageAndKeepsWhatWasRead) {
    const ScopedValue english(State().LanguageIndex, 1);
    // 100000 opening braces exceed the allowed depth, yet the text "before", read up to there,
    // must survive.
    const QByteArray deep = "{\\rtf1 before" + QByteArray(100000, '{') + "x" + QByteArray(100000, '}') + "}";
    const struct {
        const char* name;
        QByteArray rtf;
        const char* message; // part of the message
        QString kept;
    } cases[] = {
        {"not RTF", "Hello {\\rtf1}", "not an RTF file", QString()},
        {"empty", "", "not an RTF file", QString()},
        {"deep nesting", deep, "nested too deeply", QStringLiteral("before")},
        {"unclosed groups", "{\\rtf1 abc{\\b def", "before its groups are closed", QStringLiteral("abcdef")},
        {"ends in a control word", "{\\rtf1 abc\\", "inside a control word", QStringLiteral("abc")},
        {"ends in a hex escape", "{\\rtf1 abc\\'f", "inside \\'", QStringLiteral("abc")},
        {"broken hex escape", "{\\rtf1 abc\\'zz}", "hexadecimal", QStringLiteral("abc")},
        {"huge binary count", "{\\rtf1 abc\\bin4000000000 xyz}", "more bytes than the file holds",
         QStringLiteral("abc")},
        {"overlong number", "{\\rtf1 abc\\bin400000000000 xyz}", "number is too long", QStringLiteral("abc")},
        {"binary beyond the end", "{\\rtf1 abc\\bin999999 xyz}", "more bytes than the file holds",
         QStringLiteral("abc")},
        {"negative binary count", "{\\rtf1 abc\\bin-5 xyz}", "more bytes than the file holds",
         QStringLiteral("abc")},
        {"long control word", "{\\rtf1 abc\\" + QByteArray(5000, 'a') + " x}", "control word is too long",
         QStringLiteral("abc")},
        {"dangling minus", "{\\rtf1 abc\\u- x}", "missing after", QStringLiteral("abc")},
    };
    for (const auto& c : cases) {
        const TRtfReadResult result = ReadRtf(c.rtf);
        // Among the count cases, 4000000000 parses but exceeds the file, twelve digits are refused
        // as too long, and -5 is reported like a count past the end.
        EXPECT_FALSE(result.Ok) << c.name;
        EXPECT_TRUE(result.Message.contains(QString::fromUtf8(c.message)))
            << c.name << ": " << result.Message.toStdString();
        // Text read before the damage is kept; for example, unclosed groups still give "abcdef".
        EXPECT_EQ(result.Text, c.kept) << c.name;
    }
}

TEST(RtfReader, SurvivesRandomBytes) {
    // A fixed seed makes the 2000 rounds identical on every run, so a failure can be reproduced.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> byte(0, 255);
    // Bytes that matter to RTF more often than others.
    const char special[] = {'{', '}', '\\', '\'', 'u', 'b', 'i', 'n', '-', '1', '9', '*', ' '};
    std::uniform_int_distribution<int> pick(0, static_cast<int>(sizeof special) - 1);
    for (int round = 0; round < 2000; ++round) {
        QByteArray rtf = "{\\rtf1 ";
        // Up to 255 × 4 = 1020 bytes follow the header.
        const int size = byte(random) * 4;
        for (int i = 0; i < size; ++i) {
            // About half the bytes come from the special set; the rest are any byte.
            rtf += byte(random) < 128 ? special[pick(random)] : static_cast<char>(byte(random));
        }
        const TRtfReadResult result = ReadRtf(rtf);
        // Each input must end either successfully or with a message. The text may be at most twice
        // the input's length in UTF-16 units.
        EXPECT_TRUE(result.Ok || !result.Message.isEmpty());
        EXPECT_LE(result.Text.size(), rtf.size() * 2);
    }
}

TEST(HtmlWriter, QtReadsTheParagraphsBackWithTheirTabs) {
    // The title holds the HTML specials < > and &, and the third paragraph a tab and quotes.
    // toPlainText must give all of them back, with "\n" between paragraphs.
    const std::vector<TRichParagraph> paragraphs = {
        {QStringLiteral("Component <list> & more"), 14, true, true, true, 0, {}},
        {QStringLiteral(" "), 8, false, false, false, 50, {90}},
        {QStringLiteral("R1\t= \"4k7\" Ω"), 8, false, false, false, 50, {90}},
    };
    QTextDocument document;
    document.setHtml(WriteHtml(paragraphs, QStringLiteral("Arial")));
    EXPECT_EQ(document.toPlainText(), QStringLiteral("Component <list> & more\n \nR1\t= \"4k7\" Ω"))
        << document.toPlainText().toStdString();
    QTextCursor title(&document);
    // Position 1 lies inside the title, so the cursor's character format is the title's.
    title.setPosition(1);
    EXPECT_TRUE(title.charFormat().fontUnderline());
    EXPECT_TRUE(title.charFormat().fontItalic());
    EXPECT_EQ(title.charFormat().fontWeight(), QFont::Bold);
    EXPECT_EQ(title.charFormat().fontPointSize(), 14);
}

} // namespace
} // namespace korvo
