// Running the real korvo window on an X server of its own (xvfb-run), as the drives of the window
// do: korvo keeps its settings, libraries and caches in a temporary folder, and what the run and
// its scripts logged is collected for the failure message.
#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <initializer_list>
#include <string>

namespace korvo::test {

// Whether every tool is found on the PATH.
inline bool ToolsPresent(std::initializer_list<const char*> tools) {
    for (const char* tool : tools) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) {
            return false;
        }
    }
    return true;
}

// The environment of a korvo run that keeps its settings, data and caches under the folder (or
// the configuration folder given); with `english` korvo speaks English from its first start.
inline QProcessEnvironment KorvoEnvironment(const QTemporaryDir& dir, bool english, QString config = {}) {
    if (config.isEmpty()) {
        config = dir.filePath(QStringLiteral("config"));
    }
    if (english) {
        EXPECT_TRUE(QDir().mkpath(config + QStringLiteral("/korvo/korvo")));
        QFile language(config + QStringLiteral("/korvo/korvo/SPRACHE.INI"));
        EXPECT_TRUE(language.open(QIODevice::WriteOnly));
        language.write("[Sprache]\r\nSprache=1\r\n");
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
    env.insert(QStringLiteral("XDG_DATA_HOME"), dir.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), dir.filePath(QStringLiteral("cache")));
    return env;
}

// Runs a program with its arguments on an X server of its own (a 1280 × 800 screen), looking for a
// free server number from `firstServer` on so that drives running at the same time keep apart.
// Answers the exit status, -1 (with a failure added) when the run did not end in time; what the run
// printed is appended to `output`.
inline int RunOnXvfb(const QProcessEnvironment& env, int firstServer, const QStringList& command,
                     std::string& output, int timeoutMs = 240000) {
    QProcess run;
    run.setProcessEnvironment(env);
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.start(QStandardPaths::findExecutable(QStringLiteral("xvfb-run")),
              QStringList{QStringLiteral("-a"), QStringLiteral("-n"), QString::number(firstServer),
                          QStringLiteral("-s"), QStringLiteral("-screen 0 1280x800x24")} +
                  command);
    if (!run.waitForFinished(timeoutMs)) {
        ADD_FAILURE() << "the run on the X server did not end";
        run.kill();
        run.waitForFinished(5000);
        output += run.readAll().toStdString();
        return -1;
    }
    output += run.readAll().toStdString();
    return run.exitCode();
}

// The text of a file the run left in the folder; empty when there is none.
inline std::string ReadLog(const QTemporaryDir& dir, const char* name) {
    QFile file(dir.filePath(QString::fromLatin1(name)));
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
}

} // namespace korvo::test
