// The parts list as plain text, as RTF that unrtf turns back into the same lines, and as RTF that our
// reader reads back line for line.
#include "lists/partslistformats.h"
#include "lists_support.h"
#include "objects/processstate.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace korvo {
namespace {

using test::Listed;

// Nine components mixing cases the formats must carry. R1 to R6 share the value 4k7, and R2 adds a
// third argument holding braces. C1 and Ü1 hold characters outside ASCII and a backslash, and "5"
// is a name made only of a digit.
std::vector<TPartsListComponent> Components() {
    return {Listed("R1", "4k7"),  Listed("R2", "4k7", "1% {metal}"),
            Listed("R3", "4k7"),  Listed("R4", "4k7"),
            Listed("R5", "4k7"),  Listed("R6", "4k7"),
            Listed("C1", "100µ"), Listed("Ü1", "größer\\kleiner"),
            Listed("5", "x")};
}

// Fixed file data whose path and first trailing string hold characters outside ASCII, so text
// beyond the components also passes through every format.
TPartsListFileData FileData() {
    return {QStringLiteral("13.12.26"),
            QStringLiteral("23:10:05"),
            QStringLiteral("/home/u/Pläne/Pumpe.krv7"),
            {QStringLiteral("Übersicht"), QStringLiteral("Motor")}};
}

TEST(PartsListFormats, PlainTextIsTheLinesEachEndedByALineBreak) {
    // Language index 1 gives the English heading "Component list" expected below.
    const ScopedValue english(State().LanguageIndex, 1);
    const TPartsList list = BuildPartsList({Listed("R1", "1k")}, {}, {});
    // The heading, a line holding one blank, then the component with a tab before "= value". The
    // last line gets its "\n" too.
    EXPECT_EQ(PartsListPlainText(list), QStringLiteral("Component list\n \nR1\t= 1k\n"));
}

// The columns unrtf counts for a text: it counts from the last group it closed, and every character
// outside ASCII is written in a group of its own.
qsizetype UnrtfColumns(const QString& text) {
    // Any non-ASCII character resets the count. For "größer", g and r give 2, ö and ß reset it to
    // 0, and e and r give 2 again.
    qsizetype columns = 0;
    for (const QChar c : text) {
        columns = c.unicode() < 0x80 ? columns + 1 : 0;
    }
    return columns;
}

// unrtf's text rendering of a line: a TAB becomes blanks up to the next multiple of 8 columns (at
// least one) and a line break.
QString AsUnrtfShowsIt(const QString& line) {
    // Worked case: "R1\t= 4k7" splits into "R1" and "= 4k7". From column 2 the loop adds six
    // blanks to reach column 8, then a line break and "= 4k7". Because of the do-while, a tab at
    // column 8 adds eight blanks, not none.
    QString out;
    const QStringList parts = line.split(u'\t');
    out = parts[0];
    qsizetype column = UnrtfColumns(parts[0]);
    for (qsizetype i = 1; i < parts.size(); ++i) {
        do {
            out += u' ';
            ++column;
        } while (column % 8 != 0);
        out += u'\n' + parts[i];
        // The text after a tab starts a new line, so its columns count from zero.
        column = UnrtfColumns(parts[i]);
    }
    return out;
}

TEST(PartsListFormats, UnrtfTurnsTheRtfIntoTheSameLines) {
    // Both languages and both settings of the second option give four lists, each checked on its
    // own.
    for (const int language : {0, 1}) {
        const ScopedValue languageGuard(State().LanguageIndex, language);
        for (const bool collect : {false, true}) {
            const TPartsList list = BuildPartsList(Components(), {true, collect, false}, FileData());
            // An empty result is taken as unrtf not being available, which skips the test rather
            // than failing it.
            const std::optional<QByteArray> out =
                test::RunProgram(QStringLiteral("unrtf"), {QStringLiteral("--text")}, PartsListRtf(list));
            if (!out) {
                GTEST_SKIP() << "unrtf is not installed (scripts/install-deps installs it)";
            }
            // After unrtf's header; its 8-bit text is Latin-1.
            const QString text = QString::fromLatin1(out->mid(out->indexOf("-----------------\n") + 18));
            QStringList expected;
            for (const QString& line : list.TextLines()) {
                expected.append(AsUnrtfShowsIt(line));
            }
            // Trimming ignores leading and trailing blank space on both sides. The streamed values
            // name the failing combination.
            EXPECT_EQ(text.trimmed(), expected.join(u'\n').trimmed()) << language << collect;
        }
    }
}

// LibreOffice, an independent RTF reader, saves our RTF as text with the same lines.
TEST(PartsListFormats, LibreOfficeTurnsTheRtfIntoTheSameLines) {
    // Skipped when soffice is not found on the search path.
    if (QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty()) {
        GTEST_SKIP() << "soffice is not installed (scripts/install-deps installs it)";
    }
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const ScopedValue languageGuard(State().LanguageIndex, 0);
    std::vector<TPartsList> lists;
    QStringList files;
    for (const bool collect : {false, true}) {
        lists.push_back(BuildPartsList(Components(), {true, collect, false}, FileData()));
        // Files are named list0.rtf and list1.rtf after the option, matching the list0.txt and
        // list1.txt read back below by index.
        const QString path = dir.filePath(QStringLiteral("list%1.rtf").arg(int(collect)));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(PartsListRtf(lists.back()));
        files << path;
    }
    // One run converts both files. The user installation points into the temporary directory, so
    // soffice works on a profile of its own there.
    const std::optional<QByteArray> run = test::RunProgram(
        QStringLiteral("soffice"),
        QStringList{QStringLiteral("-env:UserInstallation=file://") + dir.filePath(QStringLiteral("profile")),
                    QStringLiteral("--headless"), QStringLiteral("--convert-to"),
                    QStringLiteral("txt:Text (encoded):UTF8"), QStringLiteral("--outdir"), dir.path()} +
            files);
    // Unlike the unrtf test, a failed run fails the test here, since soffice was found above.
    ASSERT_TRUE(run.has_value()) << "soffice failed";
    for (std::size_t i = 0; i < lists.size(); ++i) {
        QFile text(dir.filePath(QStringLiteral("list%1.txt").arg(i)));
        ASSERT_TRUE(text.open(QIODevice::ReadOnly)) << i;
        QString read = QString::fromUtf8(text.readAll());
        // A leading byte order mark is dropped before comparing.
        if (read.startsWith(QChar(0xFEFF))) {
            read.remove(0, 1);
        }
        // Line ends become "\n" so they compare with the joined lines.
        read.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        EXPECT_EQ(read.trimmed(), lists[i].TextLines().join(u'\n').trimmed()) << i;
    }
}

TEST(PartsListFormats, OurReaderReadsTheRtfBackLineForLine) {
    for (const bool collect : {false, true}) {
        const TPartsList list = BuildPartsList(Components(), {true, collect, false}, FileData());
        // The reader's lines must equal the list's lines exactly, tabs and non-ASCII characters
        // included.
        const TRtfReadResult read = ReadRtf(PartsListRtf(list));
        ASSERT_TRUE(read.Ok) << read.Message.toStdString();
        EXPECT_EQ(read.Lines(), list.TextLines());
    }
}

TEST(PartsListFormats, TitleAndGroupLinesCarryTheirFormat) {
    // Default options and no file data. The size check keeps the use of p[2] in range.
    const TPartsList plain = BuildPartsList(Components(), {}, {});
    const std::vector<TRichParagraph> p = PartsListParagraphs(plain);
    ASSERT_GE(p.size(), 3u);
    EXPECT_EQ(p[0].FontPoints, 14);
    EXPECT_TRUE(p[0].Bold && p[0].Italic && p[0].Underline);
    EXPECT_EQ(p[2].FontPoints, 8);
    EXPECT_FALSE(p[2].Bold);
    EXPECT_EQ(p[2].LeftIndentPoints, 50);
    EXPECT_EQ(p[2].TabStopsPoints, std::vector<int>{90});
    // Setting the second option moves the column of paragraph 2: indent 80 and tab stop 150
    // instead of 50 and 90.
    const TPartsList collected = BuildPartsList(Components(), {false, true, false}, {});
    EXPECT_EQ(PartsListParagraphs(collected)[2].LeftIndentPoints, 80);
    EXPECT_EQ(PartsListParagraphs(collected)[2].TabStopsPoints, std::vector<int>{150});
}

} // namespace
} // namespace korvo
