// The set of libraries: named library folders, one of them active. The settings file keeps the
// entries (section BIBO); the library panel lists the library pages of the active entry's folder.
#pragma once

#include <QString>

#include <vector>

namespace korvo {

// Longest name of a library entry (stored as a length byte and 30 characters).
inline constexpr int kLibraryNameCapacity = 30;

// One library: a name and the folder of its library page files.
struct TLibraryEntry {
    QString Name;
    QString Folder;
    friend bool operator==(const TLibraryEntry&, const TLibraryEntry&) = default;
};

// The folder with a trailing separator ('/'); an empty folder stays empty.
[[nodiscard]] QString WithTrailingSeparator(const QString& folder);

// The entries in list order and the index of the active one.
class TLibrarySet {
public:
    // The set a settings file without entries gives: "Standard" in the library folder and "User" in
    // its subfolder USER.
    [[nodiscard]] static TLibrarySet Defaults(const QString& libraryFolder);

    [[nodiscard]] const std::vector<TLibraryEntry>& Entries() const { return entries_; }
    [[nodiscard]] int Count() const { return static_cast<int>(entries_.size()); }
    // The active entry's index; 0 for an index outside the list (and for an empty set).
    [[nodiscard]] int Active() const { return active_; }
    void SetActive(int index);
    // The active entry's folder with a trailing separator; empty when the set is empty.
    [[nodiscard]] QString ActiveFolder() const;

    // Appends an entry (name cut to 30 characters) and answers its index.
    int Add(const QString& name, const QString& folder);
    // Removes the entry; the active index stays on the same entry where it can, else becomes 0.
    void Remove(int index);
    // The name is cut to 30 characters; the folder is kept as given (a trailing separator is added
    // when it is used).
    void SetName(int index, const QString& name);
    void SetFolder(int index, const QString& folder);

private:
    std::vector<TLibraryEntry> entries_;
    int active_ = 0;
};

} // namespace korvo
