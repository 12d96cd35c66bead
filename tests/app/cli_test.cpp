// korvo-cli, run as the built program on files made here: info prints the JSON of documents, page
// files and form sheets; convert writes documents and page files that read back; usage errors end
// with exit code 2, unreadable, damaged and unwritable files with 1 and one line on stderr.
#include "cli_support.h"
#include "document/document.h"
#include "document/placeholders.h"
#include "library/libraryfile.h"
#include "objects/component.h"
#include "objects/lines.h"
#include "objects/processstate.h"
#include "objects/shapes.h"
#include "objects/text.h"
#include "support/object_builders.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>

#include <algorithm>

namespace korvo {
namespace {

using test::CliRun;
using test::ParseJson;
using test::ReadAll;
using test::RunCli;
using test::WriteAll;

// Fixture for every test below: each test gets a fresh temporary folder holding a three-page
// document file and a form-sheet file written from the same document by SetUp.
class CliTest : public ::testing::Test {
protected:
    // Each ASSERT here ends SetUp early; gtest then skips the test body, so a failed save never
    // runs the CLI on a missing file.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // Three pages; the second holds a text with placeholders and has a stored scroll position,
        // the third a polyline and a form-sheet rectangle. The second page is the one shown.
        TDocument document;
        // The resolver is attached before any page is added, so pages added afterwards get their
        // placeholders resolved; test InfoPrints expects "Pump 2/3" as the shown text of the
        // second page.
        TPlaceholderResolver resolver(document); // texts are stored as the program shows them
        resolver.AttachNewPages();
        document.DocumentVariables = {{QStringLiteral("Project"), QStringLiteral("Pump")}};
        // Only TabPageNumbers is set; designatorPageNumbers is left at its default, which info is
        // expected to print as false.
        document.TabPageNumbers = true;
        for (const char* name : {"Cover", "Motors", "Wiring"}) {
            document.AddPage(QString::fromLatin1(name));
        }
        TEditor& motors = *document.Pages[1];
        auto& text = static_cast<TElemText&>(motors.AddObject(std::make_unique<TElemText>()));
        text.SetText(QStringLiteral("<PROJECT> <PAGENO>/<PAGECOUNT>"));
        text.SetPosition({100, 100});
        motors.ScrollX = 120;
        motors.ScrollY = 80;
        // Scroll and zoom are stored per page; info must report them unchanged as [120, 80] and
        // 0.5.
        motors.Zoom = 0.5f;

        TEditor& wiring = *document.Pages[2];
        auto line = std::make_unique<TElemPolyline>();
        line->AddPoint({10, 20});
        // 0.1f widened to double is not exactly 0.1, yet the test compares with the double 0.1, so
        // info must print the stored float in a form that reads back as 0.1; 1e6 checks that large
        // coordinates keep their value.
        line->AddPoint({0.1f, 1e6f});
        wiring.AddObject(std::move(line));
        auto frame = std::make_unique<TElemRect>();
        frame->SetRect({0, 0, 2970, 2100});
        // The Background flag is what the form-sheet info test checks on the one object it reads
        // back.
        frame->Background = true;
        wiring.AddObject(std::move(frame));
        // Index 1 is the second page, "Motors"; convert with no --page falls back to this page.
        document.CurrentPageIndex = 1;

        documentPath = Path("plan.krv7");
        ASSERT_TRUE(SaveDocumentFile(document, documentPath, DocumentFileMode::Document).Ok);
        // Changed after the document save and before the form-sheet save, so the form sheet is
        // written from the third page; the form-sheet test finds only the rectangle there, not the
        // polyline.
        document.CurrentPageIndex = 2;
        formSheetPath = Path("frame.dat"); // recognised by its header, not by its name
        ASSERT_TRUE(SaveDocumentFile(document, formSheetPath, DocumentFileMode::FormSheet).Ok);
    }

    // Every file a test makes goes through this, so all of them lie in the temporary folder and
    // are removed with it.
    QString Path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }

    QTemporaryDir dir;
    QString documentPath;
    QString formSheetPath;
};

TEST_F(CliTest, InfoPrintsTheDocumentWithItsTextsExpanded) {
    const CliRun run = RunCli({"info", documentPath});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.err.isEmpty());
    const QJsonObject root = ParseJson(run.out);
    EXPECT_EQ(root["format"].toString(), "document");
    // Both the document and form-sheet files are expected to report version 70.
    EXPECT_EQ(root["version"].toInt(), 70);
    EXPECT_EQ(root["variables"].toArray(), QJsonArray({QJsonArray{"Project", "Pump"}}));
    EXPECT_FALSE(root["designatorPageNumbers"].toBool());
    EXPECT_TRUE(root["tabPageNumbers"].toBool());
    EXPECT_EQ(root["currentPage"].toInt(), 1);
    const QJsonArray pages = root["pages"].toArray();
    ASSERT_EQ(pages.size(), 3);
    EXPECT_EQ(pages[2]["name"].toString(), "Wiring");
    const QJsonObject text = pages[1]["objects"][0].toObject();
    EXPECT_EQ(text["kind"].toString(), "TElemText");
    EXPECT_EQ(text["Text"].toString(), "<PROJECT> <PAGENO>/<PAGECOUNT>");
    // Text keeps the stored placeholders; ShownText is the expansion: project variable "Pump",
    // page 2 of 3.
    EXPECT_EQ(text["ShownText"].toString(), "Pump 2/3");
    EXPECT_EQ(pages[1]["scroll"].toArray(), QJsonArray({120, 80}));
    EXPECT_EQ(pages[1]["zoom"].toDouble(), 0.5);
    EXPECT_EQ(pages[2]["objects"][0]["points"].toArray(),
              QJsonArray({QJsonArray{10, 20}, QJsonArray{0.1, 1e6}}));
}

TEST_F(CliTest, InfoRecognisesFormSheetsByTheirHeader) {
    const CliRun run = RunCli({"info", formSheetPath});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QJsonObject root = ParseJson(run.out);
    EXPECT_EQ(root["format"].toString(), "formsheet");
    EXPECT_EQ(root["version"].toInt(), 70);
    // The form sheet carries the document's one variable pair even though it holds a single page.
    EXPECT_EQ(root["variables"].toArray().size(), 1);
    const QJsonArray objects = root["pages"][0]["objects"].toArray();
    ASSERT_EQ(objects.size(), 1);
    EXPECT_EQ(objects[0]["kind"].toString(), "TElemRect");
    EXPECT_TRUE(objects[0]["Background"].toBool());
}

TEST_F(CliTest, InfoReadsAHeaderlessFormSheetByItsName) {
    // The oldest form sheets start with their object list: an empty one is int32 -1.
    WriteAll(Path("old.sbk"), QByteArray::fromHex("ffffffff"));
    const CliRun run = RunCli({"info", Path("old.sbk")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QJsonObject root = ParseJson(run.out);
    EXPECT_EQ(root["format"].toString(), "formsheet");
    // With no header there is no stored version; the CLI reports 40 for this oldest layout.
    EXPECT_EQ(root["version"].toInt(), 40);
    EXPECT_TRUE(root["pages"][0]["objects"].toArray().isEmpty());

    QFile::copy(Path("old.sbk"), Path("old.dat"));
    // The same bytes under the name .dat fail with exit code 1: a .dat file is read by its header,
    // and these bytes have none.
    EXPECT_EQ(RunCli({"info", Path("old.dat")}).exitCode, 1);
}

TEST_F(CliTest, InfoAndConvertReadLibraryPageFiles) {
    TEditor library;
    library.PageName = QStringLiteral("Relays");
    auto relay = test::Part({100, 100}, {{90, 110}, {150, 110}});
    relay->Designator = QStringLiteral("K");
    relay->ValueText->SetText(QStringLiteral("24V"));
    library.AddObject(std::move(relay));
    library.AddObject(test::Part({100, 300}, {{90, 310}}));
    const QString path = Path("parts.LIB");
    // WriteLibraryPageFile is called directly rather than through the CLI, so this test checks the
    // CLI reader against the library writer.
    ASSERT_TRUE(WriteLibraryPageFile(library, path).Ok);

    const CliRun info = RunCli({"info", path});
    ASSERT_EQ(info.exitCode, 0) << info.err.toStdString();
    const QJsonObject root = ParseJson(info.out);
    EXPECT_EQ(root["format"].toString(), "library");
    EXPECT_EQ(root["version"].toInt(), 70);
    // A library page has no document variables, so the array is present but empty.
    EXPECT_TRUE(root["variables"].toArray().isEmpty());
    const QJsonArray pages = root["pages"].toArray();
    ASSERT_EQ(pages.size(), 1);
    EXPECT_EQ(pages[0]["name"].toString(), "Relays");
    const QJsonArray objects = pages[0]["objects"].toArray();
    ASSERT_EQ(objects.size(), 2);
    EXPECT_EQ(objects[0]["kind"].toString(), "TElemComponent");

    // Converted, the library page is an ordinary page with the same objects.
    ASSERT_EQ(RunCli({"convert", path, Path("relays.blt")}).exitCode, 0);
    const QJsonObject page = ParseJson(RunCli({"info", Path("relays.blt")}).out);
    EXPECT_EQ(page["format"].toString(), "page");
    EXPECT_EQ(page["pages"][0]["name"].toString(), "Relays");
    // Whole object arrays are compared, so every property info prints must survive the convert
    // from library page to page file.
    EXPECT_EQ(page["pages"][0]["objects"], pages[0]["objects"]);
    ASSERT_EQ(RunCli({"convert", path, Path("relays.svg")}).exitCode, 0);
    // For the SVG only the opening tag is checked.
    EXPECT_TRUE(ReadAll(Path("relays.svg")).contains("<svg"));
    ASSERT_EQ(RunCli({"convert", path, Path("relays.krv7")}).exitCode, 0);
    TDocument read;
    ASSERT_TRUE(LoadDocumentFile(read, Path("relays.krv7"), DocumentLoadMode::Document).Ok);
    ASSERT_EQ(read.Pages.size(), 1u);
    EXPECT_EQ(read.Pages[0]->Objects.size(), 2u);

    // Only the name tells a library page from a document: a document named so reads as damage, and
    // so does a library page cut short.
    QFile::copy(documentPath, Path("plan.lib"));
    const QByteArray bytes = ReadAll(path);
    // Dropping the last 10 bytes leaves a file whose name is right but whose object list ends
    // early.
    WriteAll(Path("cut.lib"), bytes.left(bytes.size() - 10));
    for (const char* name : {"plan.lib", "cut.lib"}) {
        const CliRun damaged = RunCli({"info", Path(name)});
        EXPECT_EQ(damaged.exitCode, 1) << name;
        EXPECT_TRUE(damaged.err.contains("damaged")) << damaged.err.toStdString();
        // On failure nothing may reach stdout, so a caller never gets half a JSON document.
        EXPECT_TRUE(damaged.out.isEmpty());
    }
}

TEST_F(CliTest, ConvertWritesADocumentThatReadsBackTheSame) {
    // The upper-case extension checks that the output format is chosen by extension regardless of
    // case.
    const QString out = Path("copy.KRV7");
    const CliRun run = RunCli({"convert", documentPath, out});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.err.isEmpty());
    // Texts expanded as they were when saved, scroll positions as stored: the same bytes.
    const QByteArray written = ReadAll(out);
    const QByteArray original = ReadAll(documentPath);
    EXPECT_EQ(written.size(), original.size());
    // Finds the first differing byte; it is only used to build the failure message below.
    const auto firstDifference =
        std::mismatch(written.begin(), written.end(), original.begin(), original.end());
    // The message shows 24 bytes starting 8 before the first difference, from both files, as hex.
    EXPECT_TRUE(written == original)
        << "first difference at byte " << (firstDifference.first - written.begin()) << ": "
        << written.mid(firstDifference.first - written.begin() - 8, 24).toHex().toStdString()
        << " instead of "
        << original.mid(firstDifference.first - written.begin() - 8, 24).toHex().toStdString();
    // Besides equal bytes, the JSON of the copy must equal that of the source.
    EXPECT_EQ(ParseJson(RunCli({"info", out}).out), ParseJson(RunCli({"info", documentPath}).out));

    // --page makes another page the one shown.
    const QString third = Path("third.krv7");
    // --page counts from 1: "3" makes the third page the shown one, stored as CurrentPageIndex 2.
    ASSERT_EQ(RunCli({"convert", documentPath, third, "--page", "3"}).exitCode, 0);
    TDocument read;
    ASSERT_TRUE(LoadDocumentFile(read, third, DocumentLoadMode::Document).Ok);
    EXPECT_EQ(read.Pages.size(), 3u);
    EXPECT_EQ(read.CurrentPageIndex, 2);
}

TEST_F(CliTest, ConvertWritesPageFilesOfTheChosenPages) {
    const struct {
        QStringList options;
        const char* expectedName;
    } cases[] = {
        {{}, "Motors"}, // the page shown
        {{"--page", "1"}, "Cover"},
        {{"--page", "3"}, "Wiring"},
    };
    for (const auto& c : cases) {
        const QString out = Path("page.blt");
        // Removed before each case so a convert that writes nothing cannot pass on the file left
        // by the previous case.
        QFile::remove(out);
        const CliRun run = RunCli(QStringList{"convert", documentPath, out} + c.options);
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        const QJsonObject root = ParseJson(RunCli({"info", out}).out);
        EXPECT_EQ(root["format"].toString(), "page");
        EXPECT_EQ(root["version"].toInt(), 70);
        ASSERT_EQ(root["pages"].toArray().size(), 1);
        EXPECT_EQ(root["pages"][0]["name"].toString(), c.expectedName);

        TDocument read;
        // The page file is appended after an existing page: one existing page plus one read gives
        // 2 pages, the read one at index 1.
        read.AddPage(QStringLiteral("Existing"));
        ASSERT_TRUE(LoadDocumentFile(read, out, DocumentLoadMode::Append).Ok);
        ASSERT_EQ(read.Pages.size(), 2u);
        EXPECT_EQ(read.Pages[1]->PageName, c.expectedName);
    }

    // With --all-pages the given name is a pattern: page N is written as each-N.blt, counted from
    // 1, and each.blt itself is never created.
    const CliRun all = RunCli({"convert", documentPath, Path("each.blt"), "--all-pages"});
    ASSERT_EQ(all.exitCode, 0) << all.err.toStdString();
    const char* names[] = {"Cover", "Motors", "Wiring"};
    for (int i = 0; i < 3; ++i) {
        const QString path = Path("each-%1.blt").arg(i + 1);
        const QJsonObject root = ParseJson(RunCli({"info", path}).out);
        EXPECT_EQ(root["pages"][0]["name"].toString(), names[i]) << path.toStdString();
    }
    EXPECT_FALSE(QFile::exists(Path("each.blt")));
}

TEST_F(CliTest, ExitCodesForUsageErrors) {
    const QString out = Path("x.blt");
    // Each case is a usage error: no command, an unknown command, a missing or extra argument, an
    // output extension without a format, --page with no value, 0, a word, a page past the third, a
    // repeated --page, --page together with --all-pages, or an unknown option.
    const QList<QStringList> cases = {
        {},
        {"frobnicate"},
        {"info"},
        {"info", documentPath, documentPath},
        {"convert", documentPath},
        {"convert", documentPath, Path("x.txt")},
        {"convert", documentPath, Path("noextension")},
        {"convert", documentPath, out, "--page"},
        {"convert", documentPath, out, "--page", "0"},
        {"convert", documentPath, out, "--page", "two"},
        {"convert", documentPath, out, "--page", "4"},
        {"convert", documentPath, out, "--page", "1", "--page", "2"},
        {"convert", documentPath, out, "--page", "1", "--all-pages"},
        {"convert", documentPath, out, "--bogus"},
    };
    for (const QStringList& args : cases) {
        const CliRun run = RunCli(args);
        EXPECT_EQ(run.exitCode, 2) << args.join(u' ').toStdString();
        EXPECT_FALSE(run.err.isEmpty());
        EXPECT_TRUE(run.out.isEmpty());
    }
    // None of the rejected converts, including those with the valid output name x.blt, may leave a
    // file behind.
    EXPECT_FALSE(QFile::exists(out));
    const CliRun help = RunCli({"help"});
    EXPECT_EQ(help.exitCode, 0);
    // help is the one command here that succeeds without a file, and its text must name convert.
    EXPECT_TRUE(help.out.contains("convert"));
}

TEST_F(CliTest, ExitCodeOneForFilesThatCannotBeReadOrWritten) {
    const QByteArray document = ReadAll(documentPath);
    WriteAll(Path("truncated.krv7"), document.left(document.size() - 40));
    WriteAll(Path("notes.txt"), "just some text, long enough to be read");
    // Overwrites two bytes at offset 6 with the ASCII characters "99"; the error for this file is
    // expected to quote them.
    WriteAll(Path("future.krv7"), QByteArray(document).replace(6, 2, "99"));

    const struct {
        QStringList args;
        const char* inMessage;
    } cases[] = {
        {{"info", Path("missing.krv7")}, "can not be read"},
        {{"info", dir.path()}, "can not be read"},
        {{"info", Path("notes.txt")}, "has not the Korvo file format"},
        {{"info", Path("truncated.krv7")}, "damaged"},
        {{"info", Path("future.krv7")}, "99"},
        {{"convert", Path("truncated.krv7"), Path("out.krv7")}, "damaged"},
        {{"convert", documentPath, Path("no/such/folder/out.krv7")}, "can not be written"},
        {{"convert", documentPath, Path("no/such/folder/out.blt"), "--all-pages"}, "can not be written"},
    };
    for (const auto& c : cases) {
        const CliRun run = RunCli(c.args);
        EXPECT_EQ(run.exitCode, 1) << c.args.join(u' ').toStdString();
        EXPECT_TRUE(run.out.isEmpty());
        EXPECT_TRUE(run.err.contains(c.inMessage)) << run.err.toStdString();
        // Exactly one newline: the whole error is a single line on stderr.
        EXPECT_EQ(run.err.count('\n'), 1) << "one line: " << run.err.toStdString();
    }
    // The convert from the truncated file fails on reading, so no output file may be created.
    EXPECT_FALSE(QFile::exists(Path("out.krv7")));
}

} // namespace
} // namespace korvo

namespace korvo {
namespace {

// Runs an outside program; its exit code and output, or -1 when it is not installed.
CliRun RunTool(const QString& program, const QStringList& args) {
    QProcess process;
    // start does not block; a program that is not installed never reaches the started state.
    process.start(program, args);
    CliRun run;
    // After 10 seconds without a start the default CliRun is returned, which the callers treat as
    // the tool being absent.
    if (!process.waitForStarted(10000)) {
        return run;
    }
    process.waitForFinished(120000);
    // Output is read after the wait, so both streams hold everything the tool wrote.
    run.exitCode = process.exitCode();
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

// Pictures and PDF: what other programs read of them.
TEST_F(CliTest, ConvertWritesSvgPngAndPdfThatOtherProgramsRead) {
    const QString svg = Path("motors.svg");
    ASSERT_EQ(RunCli({"convert", documentPath, svg}).exitCode, 0);
    const QByteArray text = ReadAll(svg);
    EXPECT_TRUE(text.contains("Pump 2/3")) << text.toStdString(); // the shown page, its texts expanded
    const CliRun lint = RunTool("xmllint", {"--noout", svg});
    // xmllint is optional: when it is missing the SVG is still checked for the expanded text.
    if (lint.exitCode != -1) {
        EXPECT_EQ(lint.exitCode, 0) << lint.err.toStdString();
    }

    // A4 landscape at 100 dpi: 297 mm and 210 mm make 1169 by 827 pixels.
    const QString png = Path("wiring.png");
    ASSERT_EQ(RunCli({"convert", documentPath, png, "--page", "3", "--dpi", "100"}).exitCode, 0);
    const QImage image(png);
    ASSERT_FALSE(image.isNull());
    EXPECT_NEAR(image.width(), 1169, 1);
    EXPECT_NEAR(image.height(), 827, 1);
    // The mask drops the alpha byte so that only the RGB value is compared with white.
    EXPECT_EQ(image.pixel(600, 5) & 0xFFFFFF, 0xFFFFFFu); // the white ground

    const QString pdf = Path("all.pdf");
    ASSERT_EQ(RunCli({"convert", documentPath, pdf, "--all-pages"}).exitCode, 0);
    const CliRun info = RunTool("pdfinfo", {pdf});
    // The skip comes after the SVG and PNG checks, so those still count when pdfinfo is missing.
    if (info.exitCode == -1) {
        GTEST_SKIP() << "pdfinfo is not installed";
    }
    EXPECT_TRUE(info.out.simplified().contains("Pages: 3")) << info.out.toStdString();
    // The sheet exactly: 297 mm by 210 mm are 841.89 by 595.28 points.
    EXPECT_TRUE(info.out.contains("841.89 x 595.276 pts")) << info.out.toStdString();
    // The title is the input file's name.
    EXPECT_TRUE(info.out.simplified().contains("Title: plan.krv7")) << info.out.toStdString();

    // A --dpi of zero or one that is not a number is a usage error, exit code 2, like the cases in
    // ExitCodesForUsageErrors.
    for (const QStringList& bad : {QStringList{"convert", documentPath, png, "--dpi", "0"},
                                   QStringList{"convert", documentPath, png, "--dpi", "many"}}) {
        EXPECT_EQ(RunCli(bad).exitCode, 2) << bad.join(u' ').toStdString();
    }
}

TEST_F(CliTest, ConvertWritesBmpJpgAndGifOfTheWholePage) {
    // A4 landscape at 50 dpi: 297 mm and 210 mm make 585 by 413 pixels.
    const QStringList outputs{Path("wiring.bmp"), Path("wiring.jpg"), Path("wiring.gif"), Path("wiring.png")};
    // The PNG is written as well so the GIF's pixels can be compared with it further down.
    for (const QString& out : outputs) {
        const CliRun run = RunCli({"convert", documentPath, out, "--page", "3", "--dpi", "50"});
        ASSERT_EQ(run.exitCode, 0) << out.toStdString() << run.err.toStdString();
    }
    // Bytes 28–29 of a BMP are the little-endian bit count of its info header; 0x18 is 24.
    EXPECT_EQ(ReadAll(outputs[0]).mid(28, 2), QByteArray("\x18\0", 2)) << "24 bits per pixel";
    const CliRun identify =
        RunTool("identify", {"-format", "%m %w %h\n", outputs[0], outputs[1], outputs[2]});
    if (identify.exitCode == -1) {
        GTEST_SKIP() << "ImageMagick is not installed";
    }
    EXPECT_EQ(identify.out, "BMP3 585 413\nJPEG 585 413\nGIF 585 413\n") << identify.err.toStdString();
    // %Q prints the JPEG quality the file was saved with.
    EXPECT_EQ(RunTool("identify", {"-format", "%Q", outputs[1]}).out, "90");
    // The GIF holds the pixels of the page's PNG (a drawing of few colours is not reduced).
    const CliRun gif = RunTool("/usr/bin/convert", {outputs[2], "rgb:-"});
    const CliRun png = RunTool("/usr/bin/convert", {outputs[3], "rgb:-"});
    EXPECT_EQ(gif.exitCode, 0);
    // Equal raw pixels mean the GIF's palette kept every colour the PNG has.
    EXPECT_TRUE(gif.out.size() == 585 * 413 * 3 && gif.out == png.out);
}

// A metafile of one page: a whole file with its header, the rectangle of the page's objects as its
// frame, even when a point lies a hundred metres away (32-bit points then).
TEST_F(CliTest, ConvertWritesAMetafileOfThePage) {
    // Reads a little-endian 32-bit word at a byte offset; EMF stores all its header fields this
    // way.
    const auto u32 = [](const QByteArray& b, qsizetype at) {
        return qFromLittleEndian<quint32>(b.constData() + at);
    };
    const QString text = Path("motors.emf");
    ASSERT_EQ(RunCli({"convert", documentPath, text, "--page", "2"}).exitCode, 0);
    const QByteArray small = ReadAll(text);
    // Guards the reads below, which go up to byte 51 of the header record.
    ASSERT_GE(small.size(), 108);
    // The first record of an EMF has type 1, the header record.
    EXPECT_EQ(u32(small, 0), 1u);
    EXPECT_EQ(small.mid(40, 4), QByteArray(" EMF"));
    // Offset 48 holds the file's total size in bytes, so it must match the size read back.
    EXPECT_EQ(u32(small, 48), quint32(small.size()));

    const QString far = Path("wiring.emf");
    ASSERT_EQ(RunCli({"convert", documentPath, far, "--page", "3"}).exitCode, 0);
    const QByteArray large = ReadAll(far);
    ASSERT_GE(large.size(), 108);
    EXPECT_EQ(u32(large, 48), quint32(large.size()));
    // Offsets 32 and 36 are the right and bottom of the header's frame; both are 100 times the
    // page units, 2970 → 297000 and 1e6 → 1e8.
    EXPECT_EQ(u32(large, 32), 297000u);            // the form-sheet rectangle's 2970 page units
    EXPECT_NEAR(double(u32(large, 36)), 1e8, 1e3); // down to the point at 1e6
    // The wire as a 32-bit polyline (type 4).
    bool polyline32 = false;
    // Walks the records by their size field at offset 4; a size below 8 stops the walk, so a bad
    // size cannot loop forever or step backwards.
    for (qsizetype at = 0; at + 8 <= large.size() && u32(large, at + 4) >= 8;) {
        polyline32 = polyline32 || u32(large, at) == 4;
        at += u32(large, at + 4);
    }
    EXPECT_TRUE(polyline32);
}

} // namespace
} // namespace korvo
