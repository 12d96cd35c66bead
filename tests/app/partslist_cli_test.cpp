// korvo-cli partslist, run as the built program on a document made here: the list of every page as
// plain text, delimited text that Python's csv module reads back, and RTF that reads back as the
// same lines; usage errors end with exit code 2, unreadable and unwritable files with 1.
#include "cli_support.h"
#include "document/document.h"
#include "document/placeholders.h"
#include "lists/lists_support.h"
#include "lists/richtext.h"
#include "objects/component.h"
#include "support/object_builders.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace korvo {
namespace {

using test::CliRun;
using test::ReadAll;
using test::RunCli;

using test::PartsComponent;

// Fixture for every partslist test: each test gets a new temporary folder holding plan.krv7, saved
// by SetUp with a Motors page and a Wiring page, so runs in one test can write into the folder
// without touching other tests.
class PartsListCliTest : public ::testing::Test {
protected:
    // Builds and saves the document the CLI later reads. A failed ASSERT here stops the test
    // before any run starts.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        TDocument document;
        TPlaceholderResolver resolver(document);
        resolver.AttachNewPages();
        // The K component's value "<SUPPLY>" shows as "24V" in every expected list, taken from
        // this document variable.
        document.DocumentVariables = {{QStringLiteral("Supply"), QStringLiteral("24V")}};
        TEditor& motors = document.AddPage(QStringLiteral("Motors"));
        TEditor& wiring = document.AddPage(QStringLiteral("Wiring"));
        // With the flag true, the number is added to the identifier: "R" and 1 give R1, and the
        // next line gives R10. With the flag false and 0, the identifier stays as given, as R2
        // does.
        motors.AddObject(PartsComponent(QStringLiteral("R"), true, 1, QStringLiteral("4k7")));
        motors.AddObject(PartsComponent(QStringLiteral("R"), true, 10, QStringLiteral("1k")));
        // The comment "coil" shows in parentheses in the plain list ("K1\t= 24V (coil)") and is
        // dropped in the collected list.
        motors.AddObject(
            PartsComponent(QStringLiteral("K"), true, 1, QStringLiteral("<SUPPLY>"), QStringLiteral("coil")));
        // R2 sits on another page, yet it lists between R1 and R10, so identifiers are ordered by
        // their number and not as strings.
        wiring.AddObject(
            PartsComponent(QStringLiteral("R2"), false, 0, QStringLiteral("4k7"), QStringLiteral("1%")));
        // Fields that a delimited file must quote, and characters outside ASCII.
        wiring.AddObject(PartsComponent(QStringLiteral("X\"1"), false, 0, QStringLiteral("a;b x = c")));
        // Ü3, µ and größer must come through as the same characters in the plain, delimited and
        // RTF outputs.
        wiring.AddObject(
            PartsComponent(QStringLiteral("Ü3"), false, 0, QStringLiteral("µ"), QStringLiteral("größer")));
        // D1 is taken out of the parts list, so it appears in none of the expected outputs.
        auto spare = PartsComponent(QStringLiteral("D1"), false, 0, QStringLiteral("1N4148"));
        spare->InPartsList = false;
        wiring.AddObject(std::move(spare));
        documentPath = dir.filePath(QStringLiteral("plan.krv7"));
        ASSERT_TRUE(SaveDocumentFile(document, documentPath, DocumentFileMode::Document).Ok);
    }

    // Gives a path inside the temporary folder, which is removed with the fixture.
    QString Path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }

    QTemporaryDir dir;
    QString documentPath;
};

// The plain list, shared by the stdout and RTF tests. Groups are K, R, X, Ü, each preceded by a
// line of one space. An entry is the identifier, a tab, "= " and the value, with any comment added
// in parentheses.
const QStringList kPlainLines = {
    "Component list", " ", "K1\t= 24V (coil)",  " ", "R1\t= 4k7",       "R2\t= 4k7 (1%)",
    "R10\t= 1k",      " ", "X\"1\t= a;b x = c", " ", "Ü3\t= µ (größer)"};

TEST_F(PartsListCliTest, PrintsThePlainListOfEveryPage) {
    const CliRun run = RunCli({"partslist", documentPath});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.err.isEmpty());
    EXPECT_EQ(QString::fromUtf8(run.out), kPlainLines.join(u'\n') + u'\n');

    // --collect joins equal values: R1 and R2 both hold 4k7 and give "R1,R2\t= 2 x 4k7". With
    // --by-quantity, R10 (1 x) comes before them, and the R group is placed ahead of K.
    const CliRun collected = RunCli({"partslist", "--collect", "--by-quantity", documentPath});
    ASSERT_EQ(collected.exitCode, 0) << collected.err.toStdString();
    EXPECT_EQ(QString::fromUtf8(collected.out),
              QStringLiteral("Component list\n \nR10\t= 1 x 1k\nR1,R2\t= 2 x 4k7\n \nK1\t= 1 x 24V\n \n"
                             "X\"1\t= 1 x a;b x = c\n \nÜ3\t= 1 x µ\n"));

    const CliRun withData = RunCli({"partslist", "--file-data", documentPath});
    ASSERT_EQ(withData.exitCode, 0) << withData.err.toStdString();
    const QStringList lines = QString::fromUtf8(withData.out).split(u'\n');
    // At least 7 lines keeps the indexes 2 to 5 below in range. The date line changes on each run,
    // so only its prefix is checked.
    ASSERT_GE(lines.size(), 7);
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("Datum:\t")));
    EXPECT_EQ(lines[3], QStringLiteral("File:\t") + QFileInfo(documentPath).absoluteFilePath());
    EXPECT_EQ(lines.mid(4, 2), (QStringList{"Page:\t\"Motors\"", "Page:\t\"Wiring\""}));
}

TEST_F(PartsListCliTest, DelimitedTextReadsBackInPythonsCsvModule) {
    const QString script = QStringLiteral("import csv, io, json, sys\n"
                                          "data = open(sys.argv[1], 'rb').read()\n"
                                          "rows = csv.reader(io.StringIO(data.decode('cp1252'), newline=''), "
                                          "delimiter=sys.argv[2], strict=True)\n"
                                          "print(json.dumps(list(rows), ensure_ascii=True))\n");
    // --field-names gives the header row, and --empty-lines gives the all-empty rows between
    // groups. X"1 and "a;b x = c" must come back whole, even though they hold a quote and the ";"
    // separator.
    const QString expected = QStringLiteral(
        "[[\"Identifier\", \"Value\", \"Comment\"], [\"K1\", \"24V\", \"coil\"], [\"\", \"\", \"\"], "
        "[\"R1\", \"4k7\", \"\"], [\"R2\", \"4k7\", \"1%\"], [\"R10\", \"1k\", \"\"], [\"\", \"\", \"\"], "
        "[\"X\\\"1\", \"a;b x = c\", \"\"], [\"\", \"\", \"\"], [\"\\u00dc3\", \"\\u00b5\", "
        "\"gr\\u00f6\\u00dfer\"]]\n");
    const struct {
        const char* option;
        const char* separator;
    } cases[] = {{"--csv", ";"}, {"--tsv", "\t"}};
    for (const auto& c : cases) {
        const QString out = Path("list.txt");
        const CliRun run =
            RunCli({"partslist", documentPath, c.option, "--field-names", "--empty-lines", out});
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        // When an output file is named, nothing is written to stdout.
        EXPECT_TRUE(run.out.isEmpty());
        const std::optional<QByteArray> json =
            test::RunProgram(QStringLiteral("python3"), {QStringLiteral("-c"), script, out, c.separator});
        // GTEST_SKIP returns from the whole test, so the second case is skipped as well.
        if (!json) {
            GTEST_SKIP() << "python3 is not installed";
        }
        EXPECT_EQ(QString::fromUtf8(*json), expected) << c.option;
        // On stdout the same bytes.
        EXPECT_EQ(RunCli({"partslist", documentPath, c.option, "--field-names", "--empty-lines"}).out,
                  ReadAll(out));
    }
}

TEST_F(PartsListCliTest, RtfReadsBackAsTheSameLines) {
    const QString out = Path("list.rtf");
    const CliRun run = RunCli({"partslist", "--rtf", documentPath, out});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const TRtfReadResult read = ReadRtf(ReadAll(out));
    ASSERT_TRUE(read.Ok) << read.Message.toStdString();
    EXPECT_EQ(read.Lines(), kPlainLines);
}

TEST_F(PartsListCliTest, UsageAndFileErrors) {
    // The cases are: no file, two output paths, two formats, the same format twice, and an unknown
    // option.
    const QList<QStringList> usage = {
        {"partslist"},
        {"partslist", documentPath, Path("a"), Path("b")},
        {"partslist", documentPath, "--csv", "--rtf"},
        {"partslist", documentPath, "--tsv", "--tsv"},
        {"partslist", documentPath, "--xml"},
    };
    for (const QStringList& args : usage) {
        const CliRun run = RunCli(args);
        EXPECT_EQ(run.exitCode, 2) << args.join(u' ').toStdString();
        EXPECT_FALSE(run.err.isEmpty());
        EXPECT_TRUE(run.out.isEmpty());
    }
    const struct {
        QStringList args;
        const char* inMessage;
    } files[] = {
        {{"partslist", Path("missing.krv7")}, "can not be read"},
        {{"partslist", documentPath, "--csv", Path("no/such/folder/list.csv")}, "can not be written"},
    };
    for (const auto& c : files) {
        const CliRun run = RunCli(c.args);
        EXPECT_EQ(run.exitCode, 1) << c.args.join(u' ').toStdString();
        EXPECT_TRUE(run.err.contains(c.inMessage)) << run.err.toStdString();
        // The message must be a single line.
        EXPECT_EQ(run.err.count('\n'), 1);
        EXPECT_TRUE(run.out.isEmpty());
    }
    const CliRun help = RunCli({"help"});
    EXPECT_TRUE(help.out.contains("partslist FILE [--csv | --tsv | --rtf]"));
}

} // namespace
} // namespace korvo
