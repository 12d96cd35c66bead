// Writing a whole file safely: the bytes go to a temporary file beside it that replaces the old
// file only when everything was written, so a failed write (a full disk, a missing folder, no
// permission) leaves the old file as it was.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QFile>
#include <QString>

namespace korvo {

// Whether the file now holds exactly the bytes.
[[nodiscard]] bool WriteFileWhole(const QString& path, QByteArrayView bytes);

// The rest of an open file in one array (a large one backed by huge pages where the system has
// them, so that reading a big document does not fault in every page of it one by one); false in
// `ok` when the read failed.
[[nodiscard]] QByteArray ReadRestOfFile(QFile& file, bool& ok);

} // namespace korvo
