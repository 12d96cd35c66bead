// The document: the ordered pages of a drawing with the document-level data stored beside them
// (variables, the two display flags), and the files that carry them: documents (.krv7, older .krv,
// backups .bak), page files (.blt) and form-sheet files (.sbk).
//
// Nothing here needs a widget. The main window holds one TDocument and wires its hooks (page
// creation, page removal, the Yes/No question); the command-line tool and the tests use the
// defaults. Functions that read or write files return a TFileResult with the message to show on
// failure, already in the user-interface language; they never show anything themselves.
#pragma once

#include "editor/page.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace korvo {

// One row of the document's variable table. A row with an empty name is ignored by placeholders.
struct TDocumentVariable {
    QString Name;
    QString Value;
    friend bool operator==(const TDocumentVariable&, const TDocumentVariable&) = default;
};

class TDocument {
public:
    TDocument();
    ~TDocument();
    TDocument(const TDocument&) = delete;
    TDocument& operator=(const TDocument&) = delete;

    // --- Content ---------------------------------------------------------------------------------
    // The pages in tab order.
    std::vector<std::unique_ptr<TEditor>> Pages;
    // The page shown (index into Pages).
    int CurrentPageIndex = 0;
    // Full path of the document's file; empty for an untitled document.
    QString DocumentFileName;
    // Set by changes outside the pages' undo histories (pages added, removed, moved, loaded, page
    // properties, a form sheet loaded); cleared by a save.
    bool DocumentModified = false;
    // The user variables, in table order.
    std::vector<TDocumentVariable> DocumentVariables;
    // Page tab captions carry the page number before the name.
    bool TabPageNumbers = false;
    // Component designators are shown with the page number in front. The option lives in the
    // process state, because every undo snapshot starts with it and undo restores it there.
    [[nodiscard]] static bool DesignatorPageNumbers();
    static void SetDesignatorPageNumbers(bool on);

    // Initial folders of the file dialogs: the folder of the document or form sheet last saved or
    // read.
    QString DocumentFolder;
    QString FormSheetFolder;

    // While a load runs: the number of pages the file announces, which placeholders use as the page
    // count; -1 at all other times.
    int LoadingPageCount = -1;

    // --- Hooks (unset: the defaults described) ---------------------------------------------------
    // Creates a page with the name, appends it to Pages and returns it. The window creates its
    // page widget here and wires its notifications. Default: a plain TEditor appended.
    std::function<TEditor&(const QString& name)> CreatePage;
    // Removes every page. Default: Pages cleared.
    std::function<void()> RemoveAllPages;
    // A Yes/No question (caption "Korvo", question icon); true for Yes. Default: No.
    std::function<bool(const QString& text)> AskYesNo;
    // Called after a load has read its page records, with the index of the first page it added:
    // the window rebuilds the parent/child links of the components read.
    std::function<void(std::size_t firstNewPage)> PagesRead;

    // --- Queries and operations ------------------------------------------------------------------
    // Modified, or any page has something to undo.
    [[nodiscard]] bool IsDirty() const;
    // The page shown, or null when there is none.
    [[nodiscard]] TEditor* CurrentPage() const;
    // The page count placeholders use: during a load the count the file announces.
    [[nodiscard]] int PageCountForPlaceholders() const;
    // Creates and appends a page through the CreatePage hook (or the default).
    TEditor& AddPage(const QString& name);
    // Removes every page through the RemoveAllPages hook (or the default); CurrentPageIndex 0.
    void ClearPages();
    // Clears the undo and redo history of every page.
    void ClearHistories();
    // Asks through the AskYesNo hook; No when it is unset.
    [[nodiscard]] bool Ask(const QString& text) const;
};

// --- Files -------------------------------------------------------------------------------------------

// What a save writes.
enum class DocumentFileMode : std::uint8_t {
    Document,  // the whole document, newest version
    Page,      // page file: the shown page alone
    FormSheet, // form-sheet file: the form-sheet objects of the shown page
    // Library page files have a reader and writer of their own (library/libraryfile.h).
};

// What a load does with what it reads.
enum class DocumentLoadMode : std::uint8_t {
    Document,  // replaces every page, the variables and the flags
    Append,    // a page file: its page is appended and shown
    FormSheet, // a form-sheet file: read whole, its objects replace the shown page's form sheet
               // (one undo step) and its variables are merged; a damaged file or a file of another
               // kind changes nothing
    // Library page files have a reader and writer of their own (library/libraryfile.h).
};

// The outcome of a load or save.
struct TFileResult {
    bool Ok = true;
    // The text to show when something went wrong, in the user-interface language (caption "Korvo").
    QString Message;
    // The message calls for the error icon (a file of the wrong kind, damage) rather than the
    // information icon (a file that could not be written).
    bool ErrorIcon = false;
    // A load stopped at damage; what was read before it stays.
    bool Damaged = false;
    // A load that reported its pages was stopped by its caller (not Ok, no message); see
    // documentfile.h.
    bool Abandoned = false;
    // The version the file carried (40 .. 70); 0 when none was read.
    int Version = 0;
    explicit operator bool() const { return Ok; }
};

// Writes the file through a temporary file that replaces the old one only when everything was
// written: a failed save leaves the old file as it was and the document unchanged. On success in
// document mode (not a backup) the pages' histories and DocumentModified are cleared and
// DocumentFileName becomes the path; DocumentFolder (FormSheetFolder for a form sheet) becomes
// the file's folder. A backup changes nothing in the document.
TFileResult SaveDocumentFile(TDocument& document, const QString& path, DocumentFileMode mode,
                             bool backup = false);
// The bytes a save writes.
[[nodiscard]] QByteArray SaveDocumentBytes(const TDocument& document, DocumentFileMode mode);

// Reads a file. Document mode replaces the pages; on success DocumentFileName becomes the path, on
// any failure it is cleared so that a save cannot overwrite the original with what was read of it.
// DocumentFolder (FormSheetFolder for a form sheet) becomes the file's folder.
TFileResult LoadDocumentFile(TDocument& document, const QString& path, DocumentLoadMode mode);
// Reads file bytes; displayName (the file name without folder) goes into messages. Leaves
// DocumentFileName and the folders alone.
TFileResult LoadDocumentBytes(TDocument& document, QByteArrayView bytes, DocumentLoadMode mode,
                              const QString& displayName);

// The message for a file that could not be written, in the user-interface language.
[[nodiscard]] QString CannotWriteMessage(const QString& path);

// --- Variables ---------------------------------------------------------------------------------------

// Longest "name|value" entry written; longer entries are cut.
inline constexpr std::size_t kMaxVariableEntryWritten = 250;
// Longest entry a reader accepts.
inline constexpr std::size_t kMaxVariableEntryRead = 255;

// Merges one variable into the table: an existing name (ignoring case) with a different value is
// replaced only when the question is answered Yes; a new name is appended.
void MergeVariable(TDocument& document, const QString& name, const QString& value);
// The question asked before a variable's value is replaced.
[[nodiscard]] QString ReplaceVariableQuestion(const QString& name, const QString& value);

// --- Save helpers ------------------------------------------------------------------------------------

// Where Save writes a document: a file of the old ".krv" kind (extension compared in upper case)
// is saved beside it as ".krv7"; any other path as it is.
[[nodiscard]] QString KrvSaveTarget(const QString& path);

// The backup path of a document: the extension replaced by ".bak"; empty when there is no file
// name or the document is itself a backup (extension compared in lower case).
[[nodiscard]] QString BackupPathFor(const QString& fileName);
// The backup interval of the settings, limited to 1 .. 60 minutes.
[[nodiscard]] int ClampBackupMinutes(int minutes);

// The save-changes question before New, Open, a recent file, a template or closing.
enum class SaveAnswer : std::uint8_t { Yes, No, Cancel };
enum class SaveOutcome : std::uint8_t { Saved, Failed, Cancelled };
// The question's text for the document's file name (empty: untitled).
[[nodiscard]] QString SaveQuestionText(const QString& fileName);
// Whether the pending command may go on: a clean document goes on without a question; No goes
// on; Cancel stops; Yes goes on only when the save (or the Save-as dialog of an untitled
// document) succeeded.
[[nodiscard]] bool SaveQuestionProceeds(bool dirty, bool untitled, SaveAnswer answer, SaveOutcome saveResult);

} // namespace korvo
