/*
 * Keeps the recent-file list newest first, capped at kMaxEntries, and moves it to and from the
 * settings through read and write functions that the caller supplies.
 */
#include "document/recentfiles.h"

#include <QFileInfo>

#include <algorithm>

namespace korvo {

void TRecentFiles::Add(const QString& path) {
    if (path.isEmpty()) {
        return;
    }
    // Removing an equal path first, with an exact match that includes case, turns a repeat into a
    // move to the top rather than a duplicate.
    std::erase(items_, path);
    items_.insert(items_.begin(), path);
    if (items_.size() > static_cast<std::size_t>(kMaxEntries)) {
        items_.resize(kMaxEntries);
    }
}

void TRecentFiles::Prune(const std::function<bool(const QString& path)>& exists) {
    // Without a test function the file system is asked.
    std::erase_if(items_,
                  [&](const QString& path) { return exists ? !exists(path) : !QFileInfo::exists(path); });
}

QString TRecentFiles::Section() {
    return QStringLiteral("MRU");
}

QString TRecentFiles::Key(int index) {
    return QStringLiteral("MRU%1").arg(index);
}

void TRecentFiles::ReadSettings(
    const std::function<QString(const QString& section, const QString& key)>& read) {
    items_.clear();
    // Oldest first, each added at the top: MRU0 ends up newest.
    for (int index = kEntriesReadAtStart - 1; index >= 0; --index) {
        Add(read(Section(), Key(index)));
    }
}

void TRecentFiles::WriteSettings(const std::function<void(const QString& section, const QString& key,
                                                          const QString& value)>& write) const {
    // Only the current entries are written, from MRU0 upward.
    for (std::size_t i = 0; i < items_.size(); ++i) {
        write(Section(), Key(static_cast<int>(i)), items_[i]);
    }
}

} // namespace korvo
