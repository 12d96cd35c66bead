// The recent-file list of the File menu: at most 30 paths, the newest first. It is stored in section
// "MRU" of the settings file under "MRU0" (newest), "MRU1", ...; at start only the four newest are
// read back.
#pragma once

#include <QString>

#include <functional>
#include <vector>

namespace korvo {

class TRecentFiles {
public:
    static constexpr int kMaxEntries = 30;
    // Entries read back at start: MRU3, MRU2, MRU1 and MRU0, in that order.
    static constexpr int kEntriesReadAtStart = 4;

    // The paths, newest first.
    [[nodiscard]] const std::vector<QString>& Items() const { return items_; }
    // Puts the path at the top; a path already in the list moves there; beyond the maximum the
    // oldest entry goes.
    void Add(const QString& path);
    void Clear() { items_.clear(); }
    // Removes the entries whose file no longer exists (when the File menu opens). Default test: the
    // file exists on disk.
    void Prune(const std::function<bool(const QString& path)>& exists = {});

    // Settings section and key of entry `index` (0 newest).
    [[nodiscard]] static QString Section();
    [[nodiscard]] static QString Key(int index);
    // Reads the entries stored at start (empty values are no entry), replacing the list.
    void ReadSettings(const std::function<QString(const QString& section, const QString& key)>& read);
    // Writes every entry, newest under MRU0.
    void WriteSettings(const std::function<void(const QString& section, const QString& key,
                                                const QString& value)>& write) const;

private:
    std::vector<QString> items_;
};

} // namespace korvo
