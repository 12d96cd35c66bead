// Running the built korvo-cli from the tests of the programs, and the files they look at.
#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStringList>

namespace korvo::test {

// exitCode keeps -1 and the buffers stay empty when RunCli gave up on the run.
struct CliRun {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// Blocks for at most 120 seconds. On a timeout or abnormal exit it adds a test failure, kills and
// reaps the process, and returns the default CliRun, so callers comparing exit codes see -1.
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

// Parse failures are reported through EXPECT and do not stop the test. A document that is not an
// object gives an empty QJsonObject.
inline QJsonObject ParseJson(const QByteArray& json) {
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
    return doc.object();
}

// An unreadable file and an empty file both give an empty array, so callers cannot tell the two
// apart from the result.
inline QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// On failure the ASSERTs end only this helper, not the calling test. Callers that must stop should
// check for a fatal failure afterwards. A short write fails the size check.
inline void WriteAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

} // namespace korvo::test
