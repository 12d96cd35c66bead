// Writing output files whole or not at all, and the failure message the callers pass on
// (internal to the output library).
#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <functional>

namespace korvo {

// Sets *error when error is not null.
void SetOutputError(QString* error, const QString& message);

// Writes the bytes to the file through a temporary file that replaces it only when all was
// written. False, with the reason in *error, when it fails.
bool WriteOutputFile(const QString& path, const QByteArray& bytes, QString* error);

// The same for content produced by `write` on the open device; `write` answers false (and sets the
// message) when producing the content failed.
bool WriteOutputFile(const QString& path, const std::function<bool(QIODevice& device, QString* error)>& write,
                     QString* error);

} // namespace korvo
