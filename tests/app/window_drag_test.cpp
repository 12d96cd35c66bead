// The real korvo window on an X server of its own (Xvfb), driven by xdotool: a rectangle dragged with
// the mouse is saved where the move put it. The offset is the distance in pixels divided by the
// zoom and rounded, then snapped to the page's grid; korvo-cli reads the saved file.
#include "document/document.h"
#include "objects/shapes.h"
#include "support/object_builders.h"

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

// The offset of a move gesture along one axis for a drag of `pixels` at the zoom with the grid
// snap on: whole page units first, then the nearest grid step (halves to even, as everywhere).
double SnappedOffset(int pixels, double zoom, int grid) {
    const double units = std::nearbyint(pixels / zoom);
    return std::nearbyint(units / grid) * grid;
}

TEST(WindowDrag, ARectangleDraggedWithTheMouseIsSavedMovedByTheSnappedOffset) {
    const QString xvfbRun = QStandardPaths::findExecutable(QStringLiteral("xvfb-run"));
    for (const char* tool : {"xvfb-run", "xdotool", "import", "convert"}) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) {
            GTEST_SKIP() << "needs " << tool << " (scripts/install-deps installs it)";
        }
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

    // The program speaks English (its menus are driven by their letters) and keeps its settings
    // in the test's folder.
    const QString config = dir.filePath(QStringLiteral("config"));
    ASSERT_TRUE(QDir().mkpath(config + QStringLiteral("/korvo/korvo")));
    {
        QFile language(config + QStringLiteral("/korvo/korvo/SPRACHE.INI"));
        ASSERT_TRUE(language.open(QIODevice::WriteOnly));
        language.write("[Sprache]\r\nSprache=1\r\n");
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
    env.insert(QStringLiteral("XDG_DATA_HOME"), dir.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), dir.filePath(QStringLiteral("cache")));

    // 53 pixels right and 27 down at zoom 1: 53 and 27 units, 50 and 30 on the grid of 10.
    constexpr int kDx = 53;
    constexpr int kDy = 27;
    QProcess run;
    run.setProcessEnvironment(env);
    run.setProcessChannelMode(QProcess::MergedChannels);
    // Servers are looked for from number 120 on, away from the other tests that start one at the
    // same time.
    run.start(xvfbRun,
              {QStringLiteral("-a"), QStringLiteral("-n"), QStringLiteral("120"), QStringLiteral("-s"),
               QStringLiteral("-screen 0 1280x800x24"),
               QStringLiteral(KORVO_SOURCE_DIR "/tests/app/drag_in_window.sh"), QStringLiteral(KORVO_PATH),
               path, QString::number(kDx), QString::number(kDy), dir.path()});
    ASSERT_TRUE(run.waitForFinished(240000)) << "the drive did not end";
    const auto log = [&dir](const char* name) {
        QFile file(dir.filePath(QString::fromLatin1(name)));
        return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
    };
    ASSERT_NE(run.exitCode(), 4) << "no korvo window appeared\n" << log("korvo.log");
    ASSERT_NE(run.exitCode(), 2) << "the red rectangle did not show on the screen\n" << log("korvo.log");
    EXPECT_NE(run.exitCode(), 3) << "korvo did not quit through its File menu\n" << log("korvo.log");
    EXPECT_EQ(run.exitCode(), 0) << run.readAll().toStdString();
    // In a sanitizer build the program's own errors show in its output (leaks of the platform's
    // libraries at exit are not ours to judge here).
    const std::string output = log("korvo.log");
    EXPECT_EQ(output.find("ERROR: AddressSanitizer"), std::string::npos) << output;
    EXPECT_EQ(output.find("runtime error:"), std::string::npos) << output;

    const SavedRectangle after = ReadSaved(path);
    ASSERT_EQ(after.points.size(), before.points.size()) << log("drag.log");
    EXPECT_EQ(after.zoom, 1);
    const QPointF offset(SnappedOffset(kDx, after.zoom, kGrid), SnappedOffset(kDy, after.zoom, kGrid));
    ASSERT_EQ(offset, QPointF(50, 30));
    for (std::size_t i = 0; i < before.points.size(); ++i) {
        const QPointF expected = before.points[i] + offset;
        EXPECT_EQ(std::pair(after.points[i].x(), after.points[i].y()), std::pair(expected.x(), expected.y()))
            << "point " << i << "; " << log("drag.log");
    }
}

} // namespace
} // namespace korvo
