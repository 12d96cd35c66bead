// The library pages of a library folder and the commands on them, without any widget: the list the
// library panel's page selector shows, the page shown (a TEditor the panel provides), and new,
// copy, rename and delete of library page files, and the information about the page shown.
//
// Every change of the page shown is written to its file at once; a page that was read only in
// part is never written back (Save refuses it), so damage in a file cannot spread by saving.
#pragma once

#include "library/libraryfile.h"

#include <QString>

#include <vector>

namespace korvo {

class TEditor;

// One library page file of a folder: the page name it stores and its full path.
struct TLibraryPageItem {
    QString Name;
    QString Path;
    friend bool operator==(const TLibraryPageItem&, const TLibraryPageItem&) = default;
};

// Every *.LIB file of the folder (the extension in any case), with the page name it stores, sorted
// by name ignoring case and equal names by path. A missing folder gives an empty list.
[[nodiscard]] std::vector<TLibraryPageItem> ListLibraryPages(const QString& folder);
// The index of the first item whose name equals the name exactly (case-sensitive), or -1.
[[nodiscard]] int FindLibraryPage(const std::vector<TLibraryPageItem>& pages, const QString& name);

// The first path folder + "LIB" + n + ".LIB" (n = 1, 2, …) that names no file of the folder, the
// file name compared ignoring case.
[[nodiscard]] QString FreeLibraryFileName(const QString& folder);
// Copies the file into the folder under its own name, or under the first free "LIBn.LIB" when the
// folder holds a file of that name already (ignoring case); an existing file is never replaced.
// Answers the new path, or an empty string when the copy failed.
[[nodiscard]] QString CopyLibraryFileInto(const QString& path, const QString& folder);
// As CopyLibraryFileInto; the file is deleted only when the copy succeeded.
[[nodiscard]] QString MoveLibraryFileInto(const QString& path, const QString& folder);

// What the library page information shows.
struct TLibraryPageInfo {
    QString PageName;
    int Components = 0; // top-level components of the page
    QString FileName;   // lower case
    QString Folder;     // lower case, with a trailing separator
};

// The pages of the library folder and the page shown.
class TLibraryPages {
public:
    // The page the library panel shows; it outlives this object.
    explicit TLibraryPages(TEditor& page) : page_(page) {}

    // Makes the folder the library folder (with a trailing separator) and lists its pages; selects
    // none and shows nothing. When the folder does not exist the answer carries the message.
    TLibraryFileResult OpenFolder(const QString& folder);
    [[nodiscard]] const QString& Folder() const { return folder_; }

    // Fills the list from the folder again; the selection is cleared.
    void ListPages();
    [[nodiscard]] const std::vector<TLibraryPageItem>& Pages() const { return pages_; }
    // The selected item, -1 for none.
    [[nodiscard]] int Selected() const { return selected_; }
    // Selects an item without showing it; an index outside the list selects none. Until it is
    // shown, the page is not written to another item's file.
    void Select(int index);
    // The page must not be written to the selected file: it was read only in part, or not at all
    // (a page selected without being shown, a file that could not be read).
    [[nodiscard]] bool ReadOnly() const { return readOnly_; }

    // Empties the page and reads the selected file into it. A file that is gone gives "The selected
    // library file can not be found.", the list is read again and its first item selected (not
    // shown). A damaged file shows what was read before the damage and makes the page read-only.
    TLibraryFileResult Show();
    // Writes the page to the selected file; refused for a read-only page. Nothing selected: nothing
    // to do.
    TLibraryFileResult Save();

    // The name offered for a new or copied page.
    [[nodiscard]] static QString NewPageName();
    // A new empty page of the name (cut to 30 characters) in a new file LIBn.LIB; then the list is
    // read again and the page found by its name selected and shown.
    TLibraryFileResult NewPage(const QString& name);
    // As NewPage, keeping the components of the page shown.
    TLibraryFileResult CopyPage(const QString& name);
    // Gives the page shown the name (cut to 30 characters) and saves it; then as NewPage.
    TLibraryFileResult RenamePage(const QString& name);
    // Whether the selected page may be deleted (the list holds more than one page); otherwise the
    // message to show instead.
    [[nodiscard]] bool CanDelete() const { return pages_.size() > 1 && selected_ >= 0; }
    [[nodiscard]] static QString LastPageMessage();
    // The question asked before the selected page is deleted.
    [[nodiscard]] QString DeleteQuestion() const;
    // Deletes the selected page's file and item; the item before it (or the first) is selected and
    // shown.
    TLibraryFileResult DeletePage();

    [[nodiscard]] TLibraryPageInfo Information() const;

    // Messages.
    [[nodiscard]] static QString FileNotFoundMessage();
    [[nodiscard]] static QString MissingFolderMessage(const QString& folder);
    [[nodiscard]] static QString ReadOnlyMessage(const QString& path);
    [[nodiscard]] static QString NotShownMessage(const QString& path);

private:
    void Clear();
    // Writes the page to a new file of the first free LIBn name.
    TLibraryFileResult WriteNewFile(const TEditor& source);
    TLibraryFileResult ShowByName(const QString& name);

    TEditor& page_;
    QString folder_;
    std::vector<TLibraryPageItem> pages_;
    int selected_ = -1;
    bool readOnly_ = true;
    bool partial_ = false;
};

} // namespace korvo
