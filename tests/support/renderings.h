// Keeps a rendering for a look with an image viewer: when KORVO_RENDERINGS_DIR names a folder,
// tests save their pictures there; otherwise nothing is written.
#pragma once

#include <QDir>
#include <QImage>
#include <QString>

namespace korvo::test {

inline void KeepRendering(const QImage& image, const QString& name) {
    const QString dir = qEnvironmentVariable("KORVO_RENDERINGS_DIR");
    if (dir.isEmpty()) {
        return;
    }
    QDir().mkpath(dir);
    image.save(QDir(dir).filePath(name));
}

} // namespace korvo::test
