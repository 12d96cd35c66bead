/*
 * Manages the library page files of one folder. Free functions list the *.lib files under their
 * stored page names, find a page by name, pick unused LIBn.LIB names, and copy or move files into
 * a folder. TLibraryPages holds the folder, the sorted list, the selected index and the one page
 * shown. Its readOnly_ and partial_ flags let Save write only a page that Show read whole from the
 * file now selected. The usual order is OpenFolder, then Select, then Show, then edits and Save.
 * NewPage, CopyPage and RenamePage write first, then list the folder again and show the page by
 * its stored name.
 */
#include "library/librarypages.h"

#include "document/document.h"
#include "document/documentfile.h"
#include "editor/page.h"
#include "editor/pagestream.h"
#include "library/libraryset.h"
#include "objects/binarystream.h"
#include "objects/element.h"
#include "objects/processstate.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <iterator>
#include <set>
#include <utility>

namespace korvo {

namespace {

// Attempts to claim a free file name before giving up (another program may take the names meanwhile).
constexpr int kClaimAttempts = 100;

// Version stays 0, and the information icon is used unless errorIcon is passed.
TLibraryFileResult Failed(const QString& message, bool errorIcon = false) {
    TLibraryFileResult result;
    result.Ok = false;
    result.Message = message;
    result.ErrorIcon = errorIcon;
    return result;
}

// The name as the file stores it: cut to the capacity, in the file's character set.
QString StoredName(const QString& name) {
    // Cutting and converting the name this way makes it compare equal to the name
    // ReadLibraryPageName later reads from the written file.
    return FromCp1252(ToCp1252(name.left(static_cast<qsizetype>(kPageNameCapacity))));
}

// Every name of the folder in lower case.
std::set<QString> LowerCaseNames(const QString& folder) {
    // Directories, hidden and system entries all count as taken, and lower case makes every check
    // ignore case.
    std::set<QString> names;
    const QStringList entries =
        QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        names.insert(entry.toLower());
    }
    return names;
}

QString DeleteFailedMessage(const QString& path) {
    return DocText(u8"Die Datei \"%1\" kann nicht gelöscht werden.", u8"The file \"%1\" can not be deleted.",
                   u8"Le fichier \"%1\" n´a pas pu être supprimé.")
        .arg(path);
}

} // namespace

// --- The files of a folder ----------------------------------------------------------------------------

std::vector<TLibraryPageItem> ListLibraryPages(const QString& folder) {
    std::vector<TLibraryPageItem> pages;
    const QDir dir(folder);
    // An empty or missing folder lists no pages.
    if (folder.isEmpty() || !dir.exists()) {
        return pages;
    }
    // Name filters ignore case unless asked not to: *.LIB, *.lib and every other spelling.
    const QStringList files =
        dir.entryList({QStringLiteral("*.lib")}, QDir::Files | QDir::Hidden, QDir::NoSort);
    for (const QString& file : files) {
        const QString path = dir.filePath(file);
        pages.push_back({ReadLibraryPageName(path), path});
    }
    // Names are ordered ignoring case, and equal names are ordered by path, so the order is the
    // same on every listing.
    std::sort(pages.begin(), pages.end(), [](const TLibraryPageItem& a, const TLibraryPageItem& b) {
        const int byName = a.Name.compare(b.Name, Qt::CaseInsensitive);
        return byName != 0 ? byName < 0 : a.Path < b.Path;
    });
    return pages;
}

// The match is exact and case-sensitive; with duplicate names the first in sorted order wins, and
// -1 means none.
int FindLibraryPage(const std::vector<TLibraryPageItem>& pages, const QString& name) {
    const auto it = std::find_if(pages.begin(), pages.end(),
                                 [&name](const TLibraryPageItem& item) { return item.Name == name; });
    return it == pages.end() ? -1 : static_cast<int>(it - pages.begin());
}

QString FreeLibraryFileName(const QString& folder) {
    const std::set<QString> taken = LowerCaseNames(folder);
    // Names are tried from LIB1.LIB upward against a snapshot of the folder: with LIB1.LIB and
    // lib2.lib present the answer is LIB3.LIB. The name may be taken before it is used, which is
    // why callers retry.
    for (int n = 1;; ++n) {
        const QString name = QStringLiteral("LIB%1.LIB").arg(n);
        if (!taken.contains(name.toLower())) {
            return WithTrailingSeparator(folder) + name;
        }
    }
}

QString CopyLibraryFileInto(const QString& path, const QString& folder) {
    const QString name = QFileInfo(path).fileName();
    // The file keeps its own name unless some spelling of that name is already in the folder.
    QString target = LowerCaseNames(folder).contains(name.toLower()) ? FreeLibraryFileName(folder)
                                                                     : WithTrailingSeparator(folder) + name;
    // QFile::copy never replaces an existing file; a name taken meanwhile moves on to a free one.
    for (int attempt = 0; attempt < kClaimAttempts; ++attempt) {
        if (QFile::copy(path, target)) {
            return target;
        }
        // The copy failed although the target does not exist, so a taken name was not the cause;
        // retrying would not help.
        if (!QFileInfo::exists(target)) {
            return {};
        }
        target = FreeLibraryFileName(folder);
    }
    return {};
}

QString MoveLibraryFileInto(const QString& path, const QString& folder) {
    const QString target = CopyLibraryFileInto(path, folder);
    if (!target.isEmpty()) {
        // The source is removed only after the copy exists, and the result of the removal is not
        // checked.
        QFile::remove(path);
    }
    return target;
}

// --- The pages of the library folder -----------------------------------------------------------------

void TLibraryPages::Clear() {
    // Hover and mark state is cleared before the objects go, so nothing refers to them afterwards.
    page_.HideSelectionFrame();
    page_.HideNodeMarks();
    page_.HoverLink = nullptr;
    page_.HoverLinkKind = 0;
    // The objects go while the page is whole: they may call back into it.
    TElementList old = std::exchange(page_.Objects, {});
    old.clear();
    // An emptied page holds what no file holds: it becomes writable once a file is read whole.
    readOnly_ = true;
    partial_ = false;
}

TLibraryFileResult TLibraryPages::OpenFolder(const QString& folder) {
    // The list is rebuilt even for a missing folder, which leaves it empty with nothing selected.
    folder_ = WithTrailingSeparator(folder);
    ListPages();
    if (folder_.isEmpty() || !QDir(folder_).exists()) {
        return Failed(MissingFolderMessage(folder_));
    }
    return {};
}

void TLibraryPages::ListPages() {
    Clear();
    pages_ = ListLibraryPages(folder_);
    selected_ = -1;
}

void TLibraryPages::Select(int index) {
    // An index outside the list means no selection. A change of selection makes the page read-only
    // until Show reads the new file.
    const int chosen = index >= 0 && index < static_cast<int>(pages_.size()) ? index : -1;
    if (chosen != selected_) {
        // The page shown came from another file: it is not written to this one.
        readOnly_ = true;
        partial_ = false;
    }
    selected_ = chosen;
}

TLibraryFileResult TLibraryPages::Show() {
    Clear();
    // With no selection the page is left empty and the answer is Ok.
    if (selected_ < 0) {
        return {};
    }
    const QString path = pages_[static_cast<std::size_t>(selected_)].Path;
    // When the file has gone, the folder is listed again and the first page selected, or none if
    // the list is empty. That page is not read, so the empty page stays read-only.
    if (!QFileInfo::exists(path)) {
        ListPages();
        Select(0);
        return Failed(FileNotFoundMessage());
    }
    TLibraryFileResult result = ReadLibraryPageFile(page_, path);
    // Whatever was not read whole (damaged, refused, unreadable) is never written over its file.
    readOnly_ = !result.Ok;
    partial_ = result.Partial;
    result.ReadOnly = readOnly_;
    return result;
}

TLibraryFileResult TLibraryPages::Save() {
    if (selected_ < 0) {
        return {};
    }
    const QString path = pages_[static_cast<std::size_t>(selected_)].Path;
    if (readOnly_) {
        // A partial read gets the read-in-part message; any other read-only state gets the
        // choose-the-page-first message.
        TLibraryFileResult result = Failed(partial_ ? ReadOnlyMessage(path) : NotShownMessage(path));
        result.ReadOnly = true;
        return result;
    }
    return WriteLibraryPageFile(page_, path);
}

TLibraryFileResult TLibraryPages::WriteNewFile(const TEditor& source) {
    // The name is claimed with a file of our own first, so that no file another program made
    // meanwhile is replaced; the page then replaces that empty file.
    for (int attempt = 0; attempt < kClaimAttempts; ++attempt) {
        const QString path = FreeLibraryFileName(folder_);
        QFile claim(path);
        // NewOnly fails on an existing file, so a name taken since the listing leads to another
        // attempt. Any other failure ends the attempts.
        if (!claim.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            if (QFileInfo::exists(path)) {
                continue;
            }
            return Failed(CannotWriteMessage(path));
        }
        claim.close();
        const TLibraryFileResult written = WriteLibraryPageFile(source, path);
        // A failed write removes the claimed empty file rather than leaving it in the folder.
        if (!written) {
            QFile::remove(path);
        }
        return written;
    }
    return Failed(CannotWriteMessage(folder_));
}

TLibraryFileResult TLibraryPages::ShowByName(const QString& name) {
    ListPages();
    // When no page carries the name, Select(-1) leaves nothing shown and Show answers Ok.
    Select(FindLibraryPage(pages_, StoredName(name)));
    return Show();
}

QString TLibraryPages::NewPageName() {
    return DocText(u8"Neuer Eintrag", u8"New entry", u8"Nouvelle entrée");
}

TLibraryFileResult TLibraryPages::NewPage(const QString& name) {
    // An empty page with the sheet fields of the page shown; the page shown stays as it is unless
    // the new file was written.
    TEditor blank;
    blank.PageName = name.left(static_cast<qsizetype>(kPageNameCapacity));
    blank.PageHeight = page_.PageHeight;
    blank.PageWidth = page_.PageWidth;
    blank.PaperFormat = page_.PaperFormat;
    blank.Portrait = page_.Portrait;
    blank.Grid = page_.Grid;
    // Only the sheet fields are copied; the blank page holds no objects.
    blank.Zoom = page_.Zoom;
    const TLibraryFileResult written = WriteNewFile(blank);
    return written ? ShowByName(blank.PageName) : written;
}

TLibraryFileResult TLibraryPages::CopyPage(const QString& name) {
    const QString copyName = name.left(static_cast<qsizetype>(kPageNameCapacity));
    TLibraryFileResult written;
    {
        // The new name holds only while the copy is written; page_ keeps its own name after the
        // block.
        const ScopedValue renamed(page_.PageName, copyName);
        written = WriteNewFile(page_);
    }
    // On success the copy, not the original, is the page shown.
    return written ? ShowByName(copyName) : written;
}

TLibraryFileResult TLibraryPages::RenamePage(const QString& name) {
    if (selected_ < 0) {
        return {};
    }
    const QString keptName =
        std::exchange(page_.PageName, name.left(static_cast<qsizetype>(kPageNameCapacity)));
    const TLibraryFileResult saved = Save();
    if (!saved) {
        page_.PageName = keptName;
        return saved;
    }
    return ShowByName(page_.PageName);
}

QString TLibraryPages::LastPageMessage() {
    return DocText(u8"Die letzte Seite der Bibliothek kann nicht gelöscht werden.",
                   u8"You can not delete the last page of the library.",
                   u8"Vous ne pouvez pas supprimer la dernière page de la bibliothèque.");
}

QString TLibraryPages::DeleteQuestion() const {
    // With nothing selected the question names an empty page.
    const QString name = selected_ >= 0 ? pages_[static_cast<std::size_t>(selected_)].Name : QString();
    return DocText(u8"Seite \"%1\" aus der Bibliothek entfernen?", u8"Remove page \"%1\" from the library?",
                   u8"Enlever page \"%1\" de la librairie ?")
        .arg(name);
}

TLibraryFileResult TLibraryPages::DeletePage() {
    // When CanDelete refuses, the last-page message is the answer.
    if (!CanDelete()) {
        return Failed(LastPageMessage());
    }
    const auto index = static_cast<std::size_t>(selected_);
    const QString path = pages_[index].Path;
    // A removal that fails while the file is already gone still counts as deleted.
    if (!QFile::remove(path) && QFileInfo::exists(path)) {
        return Failed(DeleteFailedMessage(path));
    }
    // The entry is taken out of the list without listing the folder again. The page before it is
    // selected, or the new first one when the first was deleted: deleting index 2 selects 1,
    // deleting index 0 selects 0.
    pages_.erase(pages_.begin() + static_cast<std::ptrdiff_t>(index));
    Select(index > 0 ? static_cast<int>(index) - 1 : 0);
    return Show();
}

TLibraryPageInfo TLibraryPages::Information() const {
    TLibraryPageInfo info;
    info.PageName = page_.PageName;
    // Only top-level objects of component type are counted.
    info.Components =
        static_cast<int>(std::count_if(page_.Objects.begin(), page_.Objects.end(),
                                       [](const TElementPtr& e) { return e->TypeCode == tcComponent; }));
    if (selected_ >= 0) {
        const QFileInfo file(pages_[static_cast<std::size_t>(selected_)].Path);
        // File name and folder are given in lower case.
        info.FileName = file.fileName().toLower();
        info.Folder = WithTrailingSeparator(file.absolutePath()).toLower();
    }
    return info;
}

QString TLibraryPages::FileNotFoundMessage() {
    return DocText(u8"Die gewählte Bibliotheksdatei wurde nicht gefunden.",
                   u8"The selected library file can not be found.",
                   u8"Le fichier de bibliothèque choisi est introuvable.");
}

QString TLibraryPages::MissingFolderMessage(const QString& folder) {
    return DocText(u8"Der Bibliotheksordner \"%1\" existiert nicht.",
                   u8"The library-folder \"%1\" does not exist.",
                   u8"Le dossier de bibliothèque \"%1\" n´existe pas.")
        .arg(folder);
}

QString TLibraryPages::NotShownMessage(const QString& path) {
    return DocText(u8"Die Bibliotheksseite \"%1\" wurde nicht gelesen und wird nicht gespeichert, damit "
                   u8"die Datei erhalten bleibt. Bitte wählen Sie die Seite zuerst aus.",
                   u8"The library page \"%1\" was not read and is not saved, so that the file stays as "
                   u8"it is. Please choose the page first.",
                   u8"La page de bibliothèque \"%1\" n´a pas été lue et n´est pas sauvée, afin que le "
                   u8"fichier reste intact. Veuillez d´abord choisir la page.")
        .arg(path);
}

QString TLibraryPages::ReadOnlyMessage(const QString& path) {
    return DocText(u8"Die Bibliotheksseite \"%1\" wurde nur teilweise gelesen und wird nicht gespeichert, "
                   u8"damit die Datei erhalten bleibt.",
                   u8"The library page \"%1\" was read only in part and is not saved, so that the file "
                   u8"stays as it is.",
                   u8"La page de bibliothèque \"%1\" n´a été lue qu´en partie et n´est pas sauvée, afin "
                   u8"que le fichier reste intact.")
        .arg(path);
}

} // namespace korvo
