// The real korvo window on an X server of its own (Xvfb), driven by xdotool: a rectangle dragged with
// the mouse is saved where the move put it; a line's property dialog changes the saved line. The offset is
// the distance in pixels divided by the zoom and rounded, then snapped to the page's grid; korvo-cli reads
// the saved file.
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

#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace korvo {
namespace {

// The pages[0].objects[0] of `korvo-cli info`, and the page's zoom.
struct SavedRectangle {
    double zoom = 0;
    std::vector<QPointF> points;
};

SavedRectangle ReadSaved(const QString& path) {
    QProcess cli;
    cli.start(QStringLiteral(KORVO_CLI_PATH), {QStringLiteral("info"), path});
    SavedRectangle saved;
    if (!cli.waitForFinished(60000) || cli.exitCode() != 0) {
        ADD_FAILURE() << "korvo-cli info failed: " << cli.readAllStandardError().toStdString();
        return saved;
    }
    const QJsonObject page = QJsonDocument::fromJson(cli.readAllStandardOutput())["pages"][0].toObject();
    saved.zoom = page["zoom"].toDouble();
    for (const QJsonValue p : page["objects"][0]["points"].toArray()) {
        saved.points.emplace_back(p[0].toDouble(), p[1].toDouble());
    }
    return saved;
}

// The first object of the first page as `korvo-cli info` shows it.
QJsonObject ReadSavedObject(const QString& path) {
    QProcess cli;
    cli.start(QStringLiteral(KORVO_CLI_PATH), {QStringLiteral("info"), path});
    if (!cli.waitForFinished(60000) || cli.exitCode() != 0) {
        ADD_FAILURE() << "korvo-cli info failed: " << cli.readAllStandardError().toStdString();
        return {};
    }
    return QJsonDocument::fromJson(cli.readAllStandardOutput())["pages"][0]["objects"][0].toObject();
}

// Every object of the first page as `korvo-cli info` shows it.
QJsonArray ReadSavedObjects(const QString& path) {
    QProcess cli;
    cli.start(QStringLiteral(KORVO_CLI_PATH), {QStringLiteral("info"), path});
    if (!cli.waitForFinished(60000) || cli.exitCode() != 0) {
        ADD_FAILURE() << "korvo-cli info failed: " << cli.readAllStandardError().toStdString();
        return {};
    }
    return QJsonDocument::fromJson(cli.readAllStandardOutput())["pages"][0]["objects"].toArray();
}

// The offset of a move gesture along one axis for a drag of `pixels` at the zoom with the grid
// snap on: whole page units first, then the nearest grid step (halves to even, as everywhere).
double SnappedOffset(int pixels, double zoom, int grid) {
    const double units = std::nearbyint(pixels / zoom);
    return std::nearbyint(units / grid) * grid;
}

// What a drive of the window left behind.
struct Drive {
    int exitCode = -1;
    std::string output; // xvfb-run's own
    std::string korvoLog;
    std::string driveLog;
};

// Runs drive_window.sh on an X server of its own with korvo speaking English and keeping its
// settings in the folder; false (with a failure added) when a tool is missing or the drive hung.
bool DriveWindow(const QTemporaryDir& dir, const QString& document, const QStringList& action, Drive& drive) {
    // Servers are looked for from number 120 on, away from the other tests that start one at the
    // same time.
    drive.exitCode =
        test::RunOnXvfb(test::KorvoEnvironment(dir, true), 120,
                        QStringList{QStringLiteral(KORVO_SOURCE_DIR "/tests/app/drive_window.sh"),
                                    QStringLiteral(KORVO_PATH), document, dir.path()} +
                            action,
                        drive.output);
    if (drive.exitCode == -1) {
        return false;
    }
    drive.korvoLog = test::ReadLog(dir, "korvo.log");
    drive.driveLog = test::ReadLog(dir, "drive.log");
    return true;
}

// The drive ran to its end and korvo quit cleanly through its menu.
void ExpectCleanDrive(const Drive& drive) {
    ASSERT_NE(drive.exitCode, 4) << "no korvo window appeared\n" << drive.korvoLog;
    ASSERT_NE(drive.exitCode, 2) << "the red object did not show on the screen\n" << drive.korvoLog;
    EXPECT_NE(drive.exitCode, 3) << "korvo did not quit through its File menu\n" << drive.korvoLog;
    EXPECT_EQ(drive.exitCode, 0) << drive.output;
    // In a sanitizer build the program's own errors show in its output (leaks of the platform's
    // libraries at exit are not ours to judge here).
    EXPECT_EQ(drive.korvoLog.find("ERROR: AddressSanitizer"), std::string::npos) << drive.korvoLog;
    EXPECT_EQ(drive.korvoLog.find("runtime error:"), std::string::npos) << drive.korvoLog;
}

bool ToolsMissing() {
    return !test::ToolsPresent({"xvfb-run", "xdotool", "import", "convert"});
}

TEST(WindowDrag, ARectangleDraggedWithTheMouseIsSavedMovedByTheSnappedOffset) {
    if (ToolsMissing()) {
        GTEST_SKIP() << "needs xvfb-run, xdotool and ImageMagick (scripts/install-deps installs them)";
    }
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());

    // A filled red rectangle on the grid, shown at zoom 1 (one pixel per page unit) with a scroll
    // position that puts it well inside the drawing area.
    constexpr int kGrid = 10;
    const QString path = dir.filePath(QStringLiteral("drag.krv7"));
    {
        TDocument document;
        TEditor& page = document.AddPage(QStringLiteral("Drag"));
        auto rect = test::Rect(1000, 600, 1400, 900);
        test::Shape(*rect, true, 0x0000FF, 2, clBlack, 0);
        page.AddObject(std::move(rect));
        page.Grid = kGrid;
        page.SetZoom(1);
        page.ScrollX = 800;
        page.ScrollY = 450;
        ASSERT_TRUE(SaveDocumentFile(document, path, DocumentFileMode::Document).Ok);
    }
    const SavedRectangle before = ReadSaved(path);
    ASSERT_EQ(before.points.size(), 4u);
    ASSERT_EQ(before.zoom, 1);

    // 53 pixels right and 27 down at zoom 1: 53 and 27 units, 50 and 30 on the grid of 10.
    constexpr int kDx = 53;
    constexpr int kDy = 27;
    Drive drive;
    ASSERT_TRUE(
        DriveWindow(dir, path, {QStringLiteral("drag"), QString::number(kDx), QString::number(kDy)}, drive));
    ExpectCleanDrive(drive);

    const SavedRectangle after = ReadSaved(path);
    ASSERT_EQ(after.points.size(), before.points.size()) << drive.driveLog;
    EXPECT_EQ(after.zoom, 1);
    const QPointF offset(SnappedOffset(kDx, after.zoom, kGrid), SnappedOffset(kDy, after.zoom, kGrid));
    ASSERT_EQ(offset, QPointF(50, 30));
    for (std::size_t i = 0; i < before.points.size(); ++i) {
        const QPointF expected = before.points[i] + offset;
        EXPECT_EQ(std::pair(after.points[i].x(), after.points[i].y()), std::pair(expected.x(), expected.y()))
            << "point " << i << "; " << drive.driveLog;
    }
}

// A double click on a polyline opens the line dialog with its width field focused and selected:
// typing a width and Enter gives the line that width, and the saved file holds it.
TEST(WindowProperties, APolylineDoubleClickedTakesTheWidthTypedIntoItsDialog) {
    if (ToolsMissing()) {
        GTEST_SKIP() << "needs xvfb-run, xdotool and ImageMagick (scripts/install-deps installs them)";
    }
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("line.krv7"));
    {
        TDocument document;
        TEditor& page = document.AddPage(QStringLiteral("Line"));
        page.AddObject(test::MakePolyline({{1000, 700}, {1400, 700}}, 24, 0x0000FF));
        page.SetZoom(1);
        page.ScrollX = 800;
        page.ScrollY = 450;
        ASSERT_TRUE(SaveDocumentFile(document, path, DocumentFileMode::Document).Ok);
    }
    ASSERT_EQ(ReadSavedObject(path)["LineWidth"].toInt(), 24);

    Drive drive;
    ASSERT_TRUE(DriveWindow(
        dir, path, {QStringLiteral("properties"), QStringLiteral("7"), QStringLiteral("Return")}, drive));
    ExpectCleanDrive(drive);
    const QJsonObject line = ReadSavedObject(path);
    EXPECT_EQ(line["LineWidth"].toInt(), 7) << drive.driveLog;
    EXPECT_EQ(line["LineColor"].toInt(), 0x0000FF);
}

// A person draws with the tools of the mode tool bar: a rectangle by dragging, a wire of three
// segments by clicks ended with the right button, and a text through the text dialog. The saved
// file holds the three objects with the sizes the mouse gave them at zoom 1 on the grid of 10.
TEST(WindowDrawing, ARectangleAWireAndATextDrawnWithTheToolsAreSaved) {
    if (ToolsMissing()) {
        GTEST_SKIP() << "needs xvfb-run, xdotool and ImageMagick (scripts/install-deps installs them)";
    }
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("drawing.krv7"));
    {
        // A small red square that the drive finds its way by.
        TDocument document;
        TEditor& page = document.AddPage(QStringLiteral("Drawing"));
        auto marker = test::Rect(1000, 600, 1040, 640);
        test::Shape(*marker, true, 0x0000FF, 2, 0x0000FF, 0);
        page.AddObject(std::move(marker));
        page.Grid = 10;
        page.SetZoom(1);
        page.ScrollX = 800;
        page.ScrollY = 450;
        ASSERT_TRUE(SaveDocumentFile(document, path, DocumentFileMode::Document).Ok);
    }
    // The buttons of the mode tool bar, left of the page, in a window of 1200 × 760 at the top-left
    // corner of the screen.
    const QString rectangleTool = QStringLiteral("screen 213 109");
    const QString lineTool = QStringLiteral("screen 213 205");
    const QString textTool = QStringLiteral("screen 213 269");
    const QStringList steps{QStringLiteral("steps"),
                            rectangleTool,
                            QStringLiteral("click 1"),
                            QStringLiteral("at 100 -150"),
                            QStringLiteral("press 1"),
                            QStringLiteral("at 160 -120"),
                            QStringLiteral("at 220 -90"),
                            QStringLiteral("release 1"),
                            lineTool,
                            QStringLiteral("click 1"),
                            QStringLiteral("at 100 50"),
                            QStringLiteral("click 1"),
                            QStringLiteral("at 200 50"),
                            QStringLiteral("click 1"),
                            QStringLiteral("at 200 100"),
                            QStringLiteral("click 1"),
                            QStringLiteral("at 300 100"),
                            QStringLiteral("click 1"),
                            QStringLiteral("click 3"),
                            textTool,
                            QStringLiteral("click 1"),
                            QStringLiteral("at 100 200"),
                            QStringLiteral("click 1"),
                            QStringLiteral("dialog"),
                            QStringLiteral("key ctrl+a"),
                            QStringLiteral("type Motor"),
                            QStringLiteral("key Return")};
    Drive drive;
    ASSERT_TRUE(DriveWindow(dir, path, steps, drive));
    ExpectCleanDrive(drive);

    const QJsonArray objects = ReadSavedObjects(path);
    ASSERT_EQ(objects.size(), 4) << drive.driveLog;
    const auto points = [](const QJsonObject& object) {
        std::vector<std::pair<double, double>> out;
        for (const QJsonValue p : object["points"].toArray()) {
            out.emplace_back(p[0].toDouble(), p[1].toDouble());
        }
        return out;
    };
    const QJsonObject rect = objects[1].toObject();
    const QJsonObject wire = objects[2].toObject();
    const QJsonObject text = objects[3].toObject();
    EXPECT_EQ(rect["code"].toInt(), 2);
    EXPECT_EQ(wire["code"].toInt(), 4);
    EXPECT_EQ(text["code"].toInt(), 3);
    EXPECT_EQ(text["Text"].toString(), QStringLiteral("Motor"));

    const auto r = points(rect);
    const auto w = points(wire);
    ASSERT_EQ(r.size(), 4u);
    ASSERT_EQ(w.size(), 4u) << "three segments: " << drive.driveLog;
    // 120 × 60 pixels at zoom 1 are 120 × 60 units on the grid.
    EXPECT_EQ(r[2].first - r[0].first, 120);
    EXPECT_EQ(r[2].second - r[0].second, 60);
    // Right 100, down 50, right 100; it starts 200 units below the rectangle's top-left.
    EXPECT_EQ(std::pair(w[1].first - w[0].first, w[1].second - w[0].second), std::pair(100.0, 0.0));
    EXPECT_EQ(std::pair(w[2].first - w[1].first, w[2].second - w[1].second), std::pair(0.0, 50.0));
    EXPECT_EQ(std::pair(w[3].first - w[2].first, w[3].second - w[2].second), std::pair(100.0, 0.0));
    EXPECT_EQ(std::pair(w[0].first - r[0].first, w[0].second - r[0].second), std::pair(0.0, 200.0));
}

} // namespace
} // namespace korvo
