// The real korvo window on an X server of its own (Xvfb), driven by xdotool: "Renumber
// components..." chosen from the Functions menu, the page choice confirmed and the order "Rows"
// chosen with its keyboard shortcut; the resistors, drawn right to left, are saved numbered left to
// right. korvo-cli reads the saved file.
#include "document/document.h"
#include "objects/component.h"
#include "objects/shapes.h"
#include "support/object_builders.h"
#include "xvfb_run.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <map>
#include <string>

namespace korvo {
namespace {

// A page at zoom 1 with the red square the drive finds its way by and three resistors "R99" drawn
// from right to left on one row.
QString WriteResistors(const QTemporaryDir& dir) {
    const QString path = dir.filePath(QStringLiteral("numbering.krv7"));
    TDocument document;
    TEditor& page = document.AddPage(QStringLiteral("Numbering"));
    auto marker = test::Rect(1000, 600, 1040, 640);
    test::Shape(*marker, true, 0x0000FF, 2, 0x0000FF, 0);
    page.AddObject(std::move(marker));
    for (const float x : {1500.0f, 1000.0f, 500.0f}) {
        auto r = test::Part({x, 300}, {{x - 10, 310}, {x + 50, 310}});
        r->Designator = QStringLiteral("R");
        r->AutoNumber = true;
        r->SetNumber(99);
        page.AddObject(std::move(r));
    }
    page.Grid = 10;
    page.SetZoom(1);
    page.ScrollX = 800;
    page.ScrollY = 450;
    EXPECT_TRUE(SaveDocumentFile(document, path, DocumentFileMode::Document).Ok);
    return path;
}

TEST(NumberingDrive, RenumberedByRowsFromTheMenuTheResistorsAreSavedLeftToRight) {
    if (!test::ToolsPresent({"xvfb-run", "xdotool", "import", "convert"})) {
        GTEST_SKIP() << "needs xvfb-run, xdotool and ImageMagick (scripts/install-deps installs them)";
    }
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = WriteResistors(dir);

    // The Functions menu's title at the top-left of the window, then its item "Renumber
    // components...";
    // the page choice keeps the current page; the order dialog takes "Rows" (Alt+R).
    const QStringList steps{
        QStringLiteral("screen 206 8"),    QStringLiteral("click 1"),       QStringLiteral("screen 277 235"),
        QStringLiteral("click 1"),         QStringLiteral("dialog Select"), QStringLiteral("key Return"),
        QStringLiteral("dialog Renumber"), QStringLiteral("key alt+r"),     QStringLiteral("key Return")};
    std::string log;
    const int status =
        test::RunOnXvfb(test::KorvoEnvironment(dir, true), 170,
                        QStringList{QStringLiteral(KORVO_SOURCE_DIR "/tests/app/drive_window.sh"),
                                    QStringLiteral(KORVO_PATH), path, dir.path(), QStringLiteral("steps")} +
                            steps,
                        log);
    log += test::ReadLog(dir, "drive.log") + test::ReadLog(dir, "korvo.log");
    ASSERT_NE(status, 4) << "no korvo window appeared\n" << log;
    ASSERT_NE(status, 2) << "the red marker did not show on the screen\n" << log;
    EXPECT_EQ(status, 0) << log;

    QProcess cli;
    cli.start(QStringLiteral(KORVO_CLI_PATH), {QStringLiteral("info"), path});
    ASSERT_TRUE(cli.waitForFinished(60000));
    const QJsonArray objects =
        QJsonDocument::fromJson(cli.readAllStandardOutput())["pages"][0]["objects"].toArray();
    ASSERT_EQ(objects.size(), 4) << log;
    std::map<double, QString> byLeft;
    for (const QJsonValue object : objects) {
        if (object["code"].toInt() == 7) {
            // Where its body lies (the component's own bounds take in its labels).
            byLeft[object["children"][0]["bounds"][0].toDouble()] =
                object["DesignatorText"]["Text"].toString();
        }
    }
    ASSERT_EQ(byLeft.size(), 3u) << log;
    QStringList order;
    for (const auto& [left, designator] : byLeft) {
        order << designator;
    }
    EXPECT_EQ(order, QStringList({"R1", "R2", "R3"})) << log;
    if (HasFailure()) {
        dir.setAutoRemove(false);
    }
}

} // namespace
} // namespace korvo
