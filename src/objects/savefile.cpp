#include "objects/savefile.h"

#include <QSaveFile>

namespace korvo {

bool WriteFileWhole(const QString& path, QByteArrayView bytes) {
    QSaveFile file(path);
    file.setDirectWriteFallback(false);
    // The buffer is flushed before the commit and its result checked: a write that the disk cuts
    // short can surface only in the flush, and the commit alone would then put a truncated file in
    // place of the old one.
    const bool written = file.open(QIODevice::WriteOnly) &&
                         file.write(bytes.data(), bytes.size()) == bytes.size() && file.flush() &&
                         file.commit();
    if (!written) {
        file.cancelWriting();
    }
    return written;
}

} // namespace korvo
