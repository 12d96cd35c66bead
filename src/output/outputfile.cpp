#include "output/outputfile.h"

#include <QDir>
#include <QSaveFile>

namespace korvo {

void SetOutputError(QString* error, const QString& message) {
    if (error != nullptr) {
        *error = message;
    }
}

bool WriteOutputFile(const QString& path, const QByteArray& bytes, QString* error) {
    return WriteOutputFile(
        path,
        [&bytes](QIODevice& device, QString* message) {
            if (device.write(bytes) != bytes.size()) {
                SetOutputError(message, device.errorString());
                return false;
            }
            return true;
        },
        error);
}

bool WriteOutputFile(const QString& path, const std::function<bool(QIODevice& device, QString* error)>& write,
                     QString* error) {
    const QString shown = QDir::toNativeSeparators(path);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        SetOutputError(error, QStringLiteral("Cannot write %1: %2").arg(shown, file.errorString()));
        return false;
    }
    QString reason;
    if (!write(file, &reason)) {
        file.cancelWriting();
        SetOutputError(error, QStringLiteral("Cannot write %1: %2").arg(shown, reason));
        return false;
    }
    // A write that the disk cuts short can surface only when the buffer is flushed; the commit
    // would not see it and put a truncated file in place.
    if (!file.flush() || !file.commit()) {
        SetOutputError(error, QStringLiteral("Cannot write %1: %2").arg(shown, file.errorString()));
        return false;
    }
    return true;
}

} // namespace korvo
