// Shared pieces of the list tests: components as the parts list reads them, and running the
// independent programs that decode what the lists write.
#pragma once

#include "lists/partslist.h"
#include "objects/component.h"
#include "support/object_builders.h"

#include <QByteArray>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <memory>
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

// A component with a one-lead symbol, its designator (with automatic numbering the prefix and its
// number), value and parts-list text.
inline std::unique_ptr<TElemComponent> PartsComponent(const QString& designator, bool autoNumber, int number,
                                                      const QString& value, const QString& text = {}) {
    auto c = Part({100, 100}, {{90, 110}});
    c->Designator = designator;
    c->AutoNumber = autoNumber;
    if (autoNumber) {
        c->SetNumber(number);
    } else {
        c->DesignatorText->SetText(designator);
    }
    c->ValueText->SetText(value);
    c->PartsListText = text;
    return c;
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
