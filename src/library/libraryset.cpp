/*
 * Keeps an ordered list of named library folders with one active index. Each method that takes an
 * index ignores an index outside the list, or, in SetActive, falls back to 0. Stored folders are
 * kept as given, and ActiveFolder adds the trailing '/' when it reads one.
 */
#include "library/libraryset.h"

namespace korvo {

QString WithTrailingSeparator(const QString& folder) {
    if (folder.isEmpty() || folder.endsWith(u'/')) {
        return folder;
    }
    return folder + u'/';
}

TLibrarySet TLibrarySet::Defaults(const QString& libraryFolder) {
    TLibrarySet set;
    const QString folder = WithTrailingSeparator(libraryFolder);
    set.Add(QStringLiteral("Standard"), folder);
    set.Add(QStringLiteral("User"), folder + QStringLiteral("USER/"));
    return set;
}

void TLibrarySet::SetActive(int index) {
    // Any index outside the list, and any index in an empty set, becomes 0. This keeps active_
    // inside entries_ whenever the set has entries.
    active_ = index >= 0 && index < Count() ? index : 0;
}

QString TLibrarySet::ActiveFolder() const {
    return entries_.empty() ? QString()
                            : WithTrailingSeparator(entries_[static_cast<std::size_t>(active_)].Folder);
}

int TLibrarySet::Add(const QString& name, const QString& folder) {
    entries_.push_back({name.left(kLibraryNameCapacity), folder});
    return Count() - 1;
}

void TLibrarySet::Remove(int index) {
    if (index < 0 || index >= Count()) {
        return;
    }
    entries_.erase(entries_.begin() + index);
    // With active 3: removing 1 moves it to 2, which is the same entry; removing 3 sets 0;
    // removing 5 keeps 3. SetActive then clamps, so emptying the set leaves 0.
    SetActive(index == active_ ? 0 : index < active_ ? active_ - 1 : active_);
}

void TLibrarySet::SetName(int index, const QString& name) {
    if (index >= 0 && index < Count()) {
        entries_[static_cast<std::size_t>(index)].Name = name.left(kLibraryNameCapacity);
    }
}

void TLibrarySet::SetFolder(int index, const QString& folder) {
    if (index >= 0 && index < Count()) {
        entries_[static_cast<std::size_t>(index)].Folder = folder;
    }
}

} // namespace korvo
