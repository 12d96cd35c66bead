// The real korvo window on an X server of its own (Xvfb), driven by xdotool: the zero point dragged
// from the corner between the rulers onto the page, and a grid chosen from the menu of the status
// bar's grid label, are saved with the page; korvo-cli reads the saved file.
#include "document/document.h"
#include "objects/shapes.h"
#include "support/object_builders.h"
#include "xvfb_run.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <string>

namespace korvo {
namespace {

// Runs drive_window.sh with its steps on an X server of its own, korvo speaking English and
// keeping its settings in the folder; answers the script's exit status and what it logged.
// Servers from number 140 on, away from the other drives that may run at the same time.
int DriveSteps(const QTemporaryDir& dir, const QString& document, const QStringList& steps,
               std::string& log) {
    std::string output;
    const int status = test::RunOnXvfb(
        test::KorvoEnvironment(dir, true), 140,
        QStringList{QStringLiteral(KORVO_SOURCE_DIR "/tests/app/drive_window.sh"), QStringLiteral(KORVO_PATH),
                    document, dir.path(), QStringLiteral("steps")} +
            steps,
        output);
    log += test::ReadLog(dir, "drive.log") + test::ReadLog(dir, "korvo.log");
    return status;
}

QJsonObject SavedPage(const QString& path) {
    QProcess cli;
    cli.start(QStringLiteral(KORVO_CLI_PATH), {QStringLiteral("info"), path});
    if (!cli.waitForFinished(60000) || cli.exitCode() != 0) {
        ADD_FAILURE() << "korvo-cli info failed: " << cli.readAllStandardError().toStdString();
        return {};
    }
    return QJsonDocument::fromJson(cli.readAllStandardOutput())["pages"][0].toObject();
}

TEST(RulerDrive, TheZeroPointDraggedFromTheCornerAndTheGridChosenAtTheLabelAreSaved) {
    if (!test::ToolsPresent({"xvfb-run", "xdotool", "import", "convert"})) {
        GTEST_SKIP() << "needs xvfb-run, xdotool and ImageMagick (scripts/install-deps installs them)";
    }
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A red rectangle centred on the page point (1200, 750), shown at zoom 1 (one pixel per page
    // unit) scrolled by (800, 450): its centre lies 400, 300 pixels into the drawing area, whose
    // top-left corner the drive finds from it.
    const QString path = dir.filePath(QStringLiteral("rulers.krv7"));
    {
        TDocument document;
        TEditor& page = document.AddPage(QStringLiteral("Rulers"));
        auto rect = test::Rect(1000, 600, 1400, 900);
        test::Shape(*rect, true, 0x0000FF, 2, clBlack, 0);
        page.AddObject(std::move(rect));
        page.Grid = 10;
        page.SetZoom(1);
        page.ScrollX = 800;
        page.ScrollY = 450;
        ASSERT_TRUE(SaveDocumentFile(document, path, DocumentFileMode::Document).Ok);
    }
    std::string log;
    const int status = DriveSteps(dir, path,
                                  {
                                      // The zero-point button in the corner left of and above the
                                      // drawing area, dragged to the page point (1000, 600).
                                      QStringLiteral("at -413 -313"),
                                      QStringLiteral("press 1"),
                                      QStringLiteral("at -300 -200"),
                                      QStringLiteral("at -197 -152"),
                                      QStringLiteral("release 1"),
                                      // The grid label, upper left in the status bar of the
                                      // window of 1200 x 760 pixels at the screen's corner; its
                                      // menu opens at the mouse, the sixth item is 2.5 mm.
                                      QStringLiteral("screen 200 734"),
                                      QStringLiteral("click 1"),
                                      QStringLiteral("key Down"),
                                      QStringLiteral("key Down"),
                                      QStringLiteral("key Down"),
                                      QStringLiteral("key Down"),
                                      QStringLiteral("key Down"),
                                      QStringLiteral("key Down"),
                                      QStringLiteral("key Return"),
                                  },
                                  log);
    ASSERT_EQ(status, 0) << log;
    const QJsonObject page = SavedPage(path);
    EXPECT_EQ(page["zeroPoint"][0].toDouble(), 1000) << log;
    EXPECT_EQ(page["zeroPoint"][1].toDouble(), 600) << log;
    EXPECT_EQ(page["grid"].toInt(), 25) << log;
}

} // namespace
} // namespace korvo
