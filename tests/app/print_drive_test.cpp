// The real korvo window on an X server of its own (Xvfb), driven by xdotool: Ctrl+P opens the print
// preview, "Print" asks for the PDF file of a printer that writes PDF, and "Close" returns to the
// window. pdfinfo and pdftotext read the printed file.
#include "document/document.h"
#include "objects/shapes.h"
#include "output/output_support.h"
#include "support/object_builders.h"
#include "xvfb_run.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace korvo {
namespace {

// Saves the drawing that is printed. At zoom 1, a scroll of (800, 450) places the marker's
// top-left corner at 200, 150 pixels into the drawing area.
QString WriteDrawing(const QTemporaryDir& dir) {
    const QString path = dir.filePath(QStringLiteral("printing.krv7"));
    TDocument document;
    TEditor& page = document.AddPage(QStringLiteral("Printing"));
    auto marker = test::Rect(1000, 600, 1040, 640);
    // The drive script looks for this filled marker on the screen and exits with status 2 when it
    // does not find it.
    test::Shape(*marker, true, 0x0000FF, 2, 0x0000FF, 0);
    page.AddObject(std::move(marker));
    // pdftotext must find this text in the printed file.
    page.AddObject(test::MakeText(QStringLiteral("Main switch Q1"), {300, 300}, 50, clBlack));
    page.SetZoom(1);
    page.ScrollX = 800;
    page.ScrollY = 450;
    // EXPECT, not ASSERT, because gtest's ASSERT macros only work in functions that return void.
    EXPECT_TRUE(SaveDocumentFile(document, path, DocumentFileMode::Document).Ok);
    return path;
}

TEST(PrintDrive, CtrlPPrintsThePageIntoAPdf) {
    if (!test::ToolsPresent({"xvfb-run", "xdotool", "import", "convert", "pdfinfo", "pdftotext"})) {
        GTEST_SKIP() << "needs xvfb-run, xdotool, ImageMagick and poppler-utils";
    }
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = WriteDrawing(dir);
    const QString pdf = dir.filePath(QStringLiteral("printed.pdf"));
    // Ctrl+P opens the preview, Alt+P starts printing, the PDF dialog takes the file path, and
    // Alt+C closes the preview once it is back. Each "dialog" step names the window expected at
    // that point.
    const QStringList steps{
        QStringLiteral("key ctrl+p"), QStringLiteral("dialog Preview"), QStringLiteral("shot preview"),
        QStringLiteral("key alt+p"),  QStringLiteral("dialog PDF"),     QStringLiteral("type ") + pdf,
        QStringLiteral("key Return"), QStringLiteral("dialog Preview"), QStringLiteral("key alt+c")};
    std::string log;
    // X servers are taken from number 170 on, apart from the 120 and 140 that the other drives
    // use.
    const int status =
        test::RunOnXvfb(test::KorvoEnvironment(dir, true), 170,
                        QStringList{QStringLiteral(KORVO_SOURCE_DIR "/tests/app/drive_window.sh"),
                                    QStringLiteral(KORVO_PATH), path, dir.path(), QStringLiteral("steps")} +
                            steps,
                        log);
    log += test::ReadLog(dir, "drive.log") + test::ReadLog(dir, "korvo.log");
    // The specific statuses 4 and 2 are checked first, so a failure names its cause before the
    // general status check runs.
    ASSERT_NE(status, 4) << "no korvo window appeared\n" << log;
    ASSERT_NE(status, 2) << "the red marker did not show on the screen\n" << log;
    EXPECT_EQ(status, 0) << log;

    ASSERT_TRUE(QFile::exists(pdf)) << log;
    const test::ProgramRun info = test::RunProgram(QStringLiteral("pdfinfo"), {pdf});
    const QString text = QString::fromUtf8(info.out);
    // The trailing \n keeps a count such as 10 from matching.
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n")))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Korvo - ["))) << text.toStdString();
    // The "-" argument makes pdftotext write the text to stdout.
    const test::ProgramRun words = test::RunProgram(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    EXPECT_TRUE(QString::fromUtf8(words.out).contains(QStringLiteral("Main switch Q1")))
        << words.out.toStdString();
}

} // namespace
} // namespace korvo
