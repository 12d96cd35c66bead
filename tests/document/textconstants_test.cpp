/*
 * Checks the text-constants list: saving and loading a file in a folder, and parsing raw bytes
 * with limits on line length, line count and bytes read. Saving sorts without regard to case and
 * drops blank lines, and parsing does the same to what it reads.
 */
#include "document/textconstants.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

using namespace korvo;

TEST(TextConstants, FileRoundTripSortsAndDropsBlankLines) {
    QTemporaryDir dir;
    const TTextConstantsFile file(dir.path());
    EXPECT_TRUE(file.Load().isEmpty()); // no file yet
    ASSERT_TRUE(file.Save({QStringLiteral("zeta"), QStringLiteral("  "), QStringLiteral("Größe ±5 %"),
                           QString(), QStringLiteral("alpha"), QStringLiteral("Beta")}));
    const QStringList expected{QStringLiteral("alpha"), QStringLiteral("Beta"), QStringLiteral("Größe ±5 %"),
                               QStringLiteral("zeta")};
    EXPECT_EQ(file.Load(), expected);

    QFile written(file.Path());
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // Each line ends in CRLF, the last one too.
    EXPECT_EQ(written.readAll(), QByteArray("alpha\r\nBeta\r\nGr\xF6\xDF"
                                            "e \xB1"
                                            "5 %\r\nzeta\r\n"));
    // Save does not create missing folders; it reports failure.
    EXPECT_FALSE(TTextConstantsFile(dir.filePath(QStringLiteral("missing/deeper"))).Save(expected));
}

TEST(TextConstants, MalformedAndHugeInputIsBounded) {
    // Mixed line ends, blank lines, a NUL and a line longer than a text can hold.
    const QByteArray mixed = QByteArray("b\r\r\n \t \na\0c\rx", 13) + QByteArray(400, 'y');
    // A lone CR ends a line as LF and CRLF do; blank and whitespace-only lines go, the NUL stays
    // inside its line, and the last line is cut to 255.
    const QStringList parsed = ParseTextConstants(mixed);
    ASSERT_EQ(parsed.size(), 3);
    EXPECT_EQ(parsed[0], QString::fromLatin1("a\0c", 3));
    EXPECT_EQ(parsed[1], QStringLiteral("b"));
    EXPECT_EQ(parsed[2].size(), 255);

    // Far more lines than are kept, and more bytes than are read.
    QByteArray many;
    for (int i = 0; i < 3 * kMaxTextConstants; ++i) {
        many += "k\n";
    }
    // Equal lines are all kept, so only the count limit cuts the list.
    EXPECT_EQ(ParseTextConstants(many).size(), kMaxTextConstants);
    const QByteArray huge(3 * kMaxTextConstantsFileSize, 'q');
    const QStringList bounded = ParseTextConstants(huge);
    // One line with no line end, longer than both limits, still gives a single entry of 255
    // characters.
    ASSERT_EQ(bounded.size(), 1);
    EXPECT_EQ(bounded[0].size(), 255);
}
