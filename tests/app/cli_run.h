// Runs the built korvo-cli and reads what it printed.
#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStringList>

namespace korvo {

// exitCode stays -1 and both buffers stay empty when the program did not finish normally.
struct CliRun {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// Waits up to 120 seconds. On a timeout or crash it records a non-fatal test failure, then kills
// the process and waits, so the process is gone before QProcess is destroyed. KORVO_CLI_PATH must
// be defined by the build.
inline CliRun RunCli(const QStringList& args) {
    QProcess process;
    process.start(QStringLiteral(KORVO_CLI_PATH), args);
    CliRun run;
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit) {
        ADD_FAILURE() << "korvo-cli did not finish: " << args.join(u' ').toStdString();
        process.kill();
        process.waitForFinished();
        return run;
    }
    run.exitCode = process.exitCode();
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

// A parse error adds a non-fatal failure, and the result is an empty object when the text is not a
// JSON object.
inline QJsonObject ParseJson(const QByteArray& json) {
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
    return doc.object();
}

} // namespace korvo
