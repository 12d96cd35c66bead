// The real korvo window on an X server of its own (Xvfb), driven by xdotool: the zero point dragged
// from the corner between the rulers onto the page, and a grid chosen from the menu of the status
// bar's grid label, are saved with the page; korvo-cli reads the saved file.
#include "document/document.h"
#include "objects/shapes.h"
#include "support/object_builders.h"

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
int DriveSteps(const QTemporaryDir& dir, const QString& document, const QStringList& steps,
               std::string& log) {
    const QString config = dir.filePath(QStringLiteral("config"));
    EXPECT_TRUE(QDir().mkpath(config + QStringLiteral("/korvo/korvo")));
    QFile language(config + QStringLiteral("/korvo/korvo/SPRACHE.INI"));
    EXPECT_TRUE(language.open(QIODevice::WriteOnly));
    language.write("[Sprache]\r\nSprache=1\r\n");
    language.close();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
    env.insert(QStringLiteral("XDG_DATA_HOME"), dir.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), dir.filePath(QStringLiteral("cache")));
    QProcess run;
    run.setProcessEnvironment(env);
    run.setProcessChannelMode(QProcess::MergedChannels);
    // Servers from number 140 on, away from the other drives that may run at the same time.
    run.start(QStandardPaths::findExecutable(QStringLiteral("xvfb-run")),
              QStringList{QStringLiteral("-a"), QStringLiteral("-n"), QStringLiteral("140"),
                          QStringLiteral("-s"), QStringLiteral("-screen 0 1280x800x24"),
                          QStringLiteral(KORVO_SOURCE_DIR "/tests/app/drive_window.sh"),
                          QStringLiteral(KORVO_PATH), document, dir.path(), QStringLiteral("steps")} +
                  steps);
    if (!run.waitForFinished(240000)) {
        ADD_FAILURE() << "the drive did not end";
        return -1;
    }
    for (const char* name : {"drive.log", "korvo.log"}) {
        QFile file(dir.filePath(QString::fromLatin1(name)));
        if (file.open(QIODevice::ReadOnly)) {
            log += file.readAll().toStdString();
        }
    }
    return run.exitCode();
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
    for (const char* tool : {"xvfb-run", "xdotool", "import", "convert"}) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) {
            GTEST_SKIP() << "needs xvfb-run, xdotool and ImageMagick (scripts/install-deps installs them)";
        }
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
