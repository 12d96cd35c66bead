// The real korvo window on an X server of its own (Xvfb) and its settings file: the first start
// with an empty configuration folder writes every section when it quits through the File menu; a
// second start takes the window's place, size and grid look from the file and writes them back.
#include "xvfb_run.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <string>
#include <utility>

namespace korvo {
namespace {

struct WindowRun {
    int exitCode = -1;
    std::string output;
    QString geometry; // "X Y W H" as the X server placed the window
};

// Runs settings_window.sh on an X server of its own with the configuration folder given.
bool RunWindow(const QTemporaryDir& dir, const QString& config, WindowRun& run) {
    // Servers are looked for from number 140 on, away from the other tests that start one.
    run.output.clear();
    run.exitCode = test::RunOnXvfb(test::KorvoEnvironment(dir, false, config), 140,
                                   {QStringLiteral(KORVO_SOURCE_DIR "/tests/app/settings_window.sh"),
                                    QStringLiteral(KORVO_PATH), dir.path()},
                                   run.output, 180000);
    if (run.exitCode == -1) {
        return false;
    }
    QFile log(dir.filePath(QStringLiteral("korvo.log")));
    if (log.open(QIODevice::ReadOnly)) {
        run.output += log.readAll().toStdString();
    }
    QFile geometry(dir.filePath(QStringLiteral("geometry.log")));
    if (geometry.open(QIODevice::ReadOnly)) {
        run.geometry = QString::fromLatin1(geometry.readAll()).trimmed();
    }
    return true;
}

QByteArray FileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(SettingsApp, TheFirstQuitWritesEverySectionAndTheNextStartRestoresTheWindow) {
    if (!test::ToolsPresent({"xvfb-run", "xdotool"})) {
        GTEST_SKIP() << "needs xvfb-run and xdotool (scripts/install-deps installs them)";
    }
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString config = dir.filePath(QStringLiteral("config"));
    const QString folder = config + QStringLiteral("/korvo/korvo");
    ASSERT_TRUE(QDir().mkpath(folder));
    {
        // English menus, for the drive's keys.
        QFile language(folder + QStringLiteral("/SPRACHE.INI"));
        ASSERT_TRUE(language.open(QIODevice::WriteOnly));
        language.write("[Sprache]\r\nSprache=1\r\n");
    }
    const QString iniPath = folder + QStringLiteral("/KORVO70.INI");

    WindowRun first;
    ASSERT_TRUE(RunWindow(dir, config, first));
    ASSERT_EQ(first.exitCode, 0) << first.output;
    const QByteArray written = FileBytes(iniPath);
    // The first start gave the empty library folder the starter library.
    for (const char* page : {"LIB1.LIB", "LIB2.LIB", "LIB3.LIB"}) {
        EXPECT_TRUE(
            QFile::exists(dir.filePath(QStringLiteral("data/korvo/korvo/BIBO/")) + QLatin1StringView(page)))
            << page;
    }
    for (const char* section :
         {"General", "Text-Default", "TextRect-Default", "TextKontakt-Default", "TextWert-Default",
          "TextBez-Default", "MRU", "BIBO", "Default", "Bemassung"}) {
        EXPECT_TRUE(written.contains(QByteArray("[") + section + "]\r\n")) << section << "\n"
                                                                           << written.data();
    }
    // A window of its own place and size, a strong grid of lines with every 4th line marked, other
    // angle snaps and no grid snap.
    const std::pair<const char*, const char*> changes[] = {
        {"WindowMax=1", "WindowMax=0"},       {"WindowX=10", "WindowX=50"},
        {"WindowY=10", "WindowY=60"},         {"WindowW=600", "WindowW=700"},
        {"WindowH=400", "WindowH=500"},       {"Kontrast=2", "Kontrast=3"},
        {"Markierung=2", "Markierung=1"},     {"Punktraster=1", "Punktraster=0"},
        {"WinkelFang=450", "WinkelFang=300"}, {"DrehWinkelFang=150", "DrehWinkelFang=900"},
        {"RasterFang=1", "RasterFang=0"},
    };
    QByteArray changed = written;
    for (const auto& [before, after] : changes) {
        const QByteArray line = QByteArray("\r\n") + before + "\r\n";
        ASSERT_TRUE(changed.contains(line)) << before;
        changed.replace(line, QByteArray("\r\n") + after + "\r\n");
    }
    {
        QFile ini(iniPath);
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write(changed);
    }
    WindowRun second;
    ASSERT_TRUE(RunWindow(dir, config, second));
    ASSERT_EQ(second.exitCode, 0) << second.output;
    EXPECT_EQ(second.geometry, QStringLiteral("50 60 700 500"));
    // The second quit writes back what the window took from the file.
    const QByteArray again = FileBytes(iniPath);
    for (const auto& [before, after] : changes) {
        EXPECT_TRUE(again.contains(QByteArray("\r\n") + after + "\r\n")) << after << "\n" << again.data();
    }
}

} // namespace
} // namespace korvo
