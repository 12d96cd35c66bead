// Shared pieces of the list tests: components as the parts list reads them, and running the
// independent programs that decode what the lists write.
#pragma once

#include "lists/partslist.h"

#include <QByteArray>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace korvo::test {

// A listed component with a designator of the prefix-and-number kind.
inline TPartsListComponent Listed(const char* designator, const char* value, const char* text = "") {
    QString d = QString::fromUtf8(designator);
    qsizetype end = d.size();
    while (end > 0 && d[end - 1].isDigit()) {
        --end;
    }
    return {d.left(end), d, QString::fromUtf8(value), QString::fromUtf8(text), true};
}

// The standard output of a program fed with `input`; nullopt when it is not installed or fails.
inline std::optional<QByteArray> RunProgram(const QString& program, const QStringList& args,
                                            const QByteArray& input = {}) {
    if (QStandardPaths::findExecutable(program).isEmpty()) {
        return std::nullopt;
    }
    QProcess process;
    process.start(program, args);
    if (!process.waitForStarted(30000)) {
        return std::nullopt;
    }
    process.write(input);
    process.closeWriteChannel();
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        return std::nullopt;
    }
    return process.readAllStandardOutput();
}

} // namespace korvo::test
