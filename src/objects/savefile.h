// Writing a whole file safely: the bytes go to a temporary file beside it that replaces the old
// file only when everything was written, so a failed write (a full disk, a missing folder, no
// permission) leaves the old file as it was.
#pragma once

#include <QByteArrayView>
#include <QString>

namespace korvo {

// Whether the file now holds exactly the bytes.
[[nodiscard]] bool WriteFileWhole(const QString& path, QByteArrayView bytes);

} // namespace korvo
