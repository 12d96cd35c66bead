// The real korvo window on an X server of its own (Xvfb), driven by xdotool: a component dragged
// from the library panel onto the page is saved there, numbered; a drag that crosses the page and
// ends outside it leaves the page as it was. korvo starts with an empty settings and data folder,
// so the panel shows the first page ("Passive") of the starter library it writes on a first start;
// its first cell is the resistor "R" with the value "1k". korvo-cli reads the saved file.
#include "document/document.h"
#include "objects/shapes.h"
#include "support/object_builders.h"
#include "xvfb_run.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <string>
#include <utility>

namespace korvo {
namespace {

// Runs drive_window.sh with its steps on an X server of its own, korvo speaking English and
// keeping its settings and libraries in the folder; answers the script's exit status and what it
// logged. Servers from number 160 on, away from the other drives that may run at the same time.
int DriveSteps(const QTemporaryDir& dir, const QString& document, const QStringList& steps,
               std::string& log) {
    const int status = test::RunOnXvfb(
        test::KorvoEnvironment(dir, true), 160,
        QStringList{QStringLiteral(KORVO_SOURCE_DIR "/tests/app/drive_window.sh"), QStringLiteral(KORVO_PATH),
                    document, dir.path(), QStringLiteral("steps")} +
            steps,
        log);
    log += test::ReadLog(dir, "drive.log") + test::ReadLog(dir, "korvo.log");
    return status;
}

// Every object of the first page as `korvo-cli info` shows it.
QJsonArray SavedObjects(const QString& path) {
    QProcess cli;
    cli.start(QStringLiteral(KORVO_CLI_PATH), {QStringLiteral("info"), path});
    if (!cli.waitForFinished(60000) || cli.exitCode() != 0) {
        ADD_FAILURE() << "korvo-cli info failed: " << cli.readAllStandardError().toStdString();
        return {};
    }
    return QJsonDocument::fromJson(cli.readAllStandardOutput())["pages"][0]["objects"].toArray();
}

bool ToolsMissing() {
    return !test::ToolsPresent({"xvfb-run", "xdotool", "import", "convert"});
}

// A page at zoom 1 (one pixel per page unit) on the grid of 10 with one small red square the
// drive finds its way by; its centre is at (1020, 620).
QString WriteMarkedDocument(const QTemporaryDir& dir) {
    const QString path = dir.filePath(QStringLiteral("library.krv7"));
    TDocument document;
    TEditor& page = document.AddPage(QStringLiteral("Library"));
    auto marker = test::Rect(1000, 600, 1040, 640);
    test::Shape(*marker, true, 0x0000FF, 2, 0x0000FF, 0);
    page.AddObject(std::move(marker));
    page.Grid = 10;
    page.SetZoom(1);
    page.ScrollX = 800;
    page.ScrollY = 450;
    EXPECT_TRUE(SaveDocumentFile(document, path, DocumentFileMode::Document).Ok);
    return path;
}

// The press on the resistor's cell, the top-left cell of the panel in a window of 1200 × 760 at
// the top-left corner of the screen, and the first motion: a few pixels so that the panel starts
// its drag, then out of the panel over the mode tool bar.
const QStringList kPickResistor{QStringLiteral("screen 49 150"),  QStringLiteral("press 1"),
                                QStringLiteral("screen 53 152"),  QStringLiteral("screen 58 155"),
                                QStringLiteral("screen 120 200"), QStringLiteral("screen 300 300")};

TEST(LibraryDrive, AResistorDraggedFromThePanelIsSavedOnThePage) {
    if (ToolsMissing()) {
        GTEST_SKIP() << "needs xvfb-run, xdotool and ImageMagick (scripts/install-deps installs them)";
    }
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = WriteMarkedDocument(dir);
    ASSERT_EQ(SavedObjects(path).size(), 1);

    // Released 100 pixels right of and 150 below the marker's centre: at (1120, 770) on the page.
    std::string log;
    const int status =
        DriveSteps(dir, path,
                   kPickResistor + QStringList{QStringLiteral("at 80 140"), QStringLiteral("at 97 148"),
                                               QStringLiteral("at 100 150"), QStringLiteral("shot over"),
                                               QStringLiteral("release 1")},
                   log);
    ASSERT_NE(status, 4) << "no korvo window appeared\n" << log;
    ASSERT_NE(status, 2) << "the red marker did not show on the screen\n" << log;
    EXPECT_EQ(status, 0) << log;

    const QJsonArray objects = SavedObjects(path);
    ASSERT_EQ(objects.size(), 2) << "the drop did not land; screenshots in " << dir.path().toStdString()
                                 << "\n"
                                 << log;
    const QJsonObject resistor = objects[1].toObject();
    EXPECT_EQ(resistor["code"].toInt(), 7);
    EXPECT_EQ(resistor["Designator"].toString(), QStringLiteral("R"));
    EXPECT_EQ(resistor["Number"].toInt(), 1);
    EXPECT_TRUE(resistor["AutoNumber"].toBool());
    EXPECT_EQ(resistor["DesignatorText"]["Text"].toString(), QStringLiteral("R1"));
    EXPECT_EQ(resistor["ValueText"]["Text"].toString(), QStringLiteral("1k"));
    // It lies where it was dropped, give or take the grid snap of its anchor.
    const QJsonArray bounds = resistor["bounds"].toArray();
    ASSERT_EQ(bounds.size(), 4);
    EXPECT_LE(bounds[0].toDouble(), 1120 + 10);
    EXPECT_LE(bounds[1].toDouble(), 770 + 10);
    EXPECT_GE(bounds[2].toDouble(), 1120 - 10);
    EXPECT_GE(bounds[3].toDouble(), 770 - 10);
    if (HasFailure()) {
        dir.setAutoRemove(false);
    }
}

// The first drag passes over the page and is released on the mode tool bar; the second one drops
// on the page. Only the second resistor is on the page, and it is the first one numbered.
TEST(LibraryDrive, AResistorReleasedOutsideThePageLeavesNothingBehind) {
    if (ToolsMissing()) {
        GTEST_SKIP() << "needs xvfb-run, xdotool and ImageMagick (scripts/install-deps installs them)";
    }
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = WriteMarkedDocument(dir);

    std::string log;
    const int status =
        DriveSteps(dir, path,
                   kPickResistor +
                       QStringList{QStringLiteral("at 100 150"), QStringLiteral("at 102 151"),
                                   QStringLiteral("screen 300 600"), QStringLiteral("screen 230 600"),
                                   QStringLiteral("screen 220 600"), QStringLiteral("release 1")} +
                       kPickResistor +
                       QStringList{QStringLiteral("at 200 100"), QStringLiteral("at 202 101"),
                                   QStringLiteral("release 1")},
                   log);
    ASSERT_NE(status, 4) << "no korvo window appeared\n" << log;
    ASSERT_NE(status, 2) << "the red marker did not show on the screen\n" << log;
    EXPECT_EQ(status, 0) << log;

    const QJsonArray objects = SavedObjects(path);
    ASSERT_EQ(objects.size(), 2) << log;
    EXPECT_EQ(objects[0]["code"].toInt(), 2);
    EXPECT_EQ(objects[1]["code"].toInt(), 7);
    EXPECT_EQ(objects[1]["DesignatorText"]["Text"].toString(), QStringLiteral("R1"));
}

} // namespace
} // namespace korvo
