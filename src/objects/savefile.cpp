#include "objects/savefile.h"

#include "objects/objectpool.h"

#include <QSaveFile>

#include <algorithm>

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

QByteArray ReadRestOfFile(QFile& file, bool& ok) {
    const qint64 expected = std::max<qint64>(file.size() - file.pos(), 0);
    QByteArray bytes(expected, Qt::Uninitialized);
    AdviseHugePages(bytes.data(), static_cast<std::size_t>(expected));
    qint64 got = 0;
    while (got < expected) {
        const qint64 n = file.read(bytes.data() + got, expected - got);
        if (n <= 0) {
            break;
        }
        got += n;
    }
    bytes.truncate(got);
    // A file that grew while it was read is read to its new end.
    bytes.append(file.readAll());
    ok = file.error() == QFileDevice::NoError;
    return bytes;
}

} // namespace korvo
