// The document's pages and table, the variable merge and the small decisions of the file commands.
#include "document/document.h"

#include "document/documentfile.h"
#include "objects/processstate.h"

#include <QFileInfo>

#include <algorithm>

namespace korvo {

// --- TDocument -----------------------------------------------------------------------------------------

TDocument::TDocument() = default;
TDocument::~TDocument() = default;

// Static: the flag lives in the process state, so every TDocument reads and sets the same value.
bool TDocument::DesignatorPageNumbers() {
    return State().DesignatorPageNumbers;
}

void TDocument::SetDesignatorPageNumbers(bool on) {
    // The document option itself (not a temporary change): undo snapshots carry and restore it.
    State().DesignatorPageNumbers = on;
}

bool TDocument::IsDirty() const {
    // A save clears both parts, so a document is clean again only when no page has anything to
    // undo.
    return DocumentModified ||
           std::any_of(Pages.begin(), Pages.end(), [](const auto& page) { return page->CanUndo(); });
}

TEditor* TDocument::CurrentPage() const {
    if (Pages.empty()) {
        return nullptr;
    }
    // Clamping keeps a stale index usable: index 5 with three pages gives the third page, and a
    // negative index gives the first.
    const auto index =
        static_cast<std::size_t>(std::clamp(CurrentPageIndex, 0, static_cast<int>(Pages.size()) - 1));
    return Pages[index].get();
}

int TDocument::PageCountForPlaceholders() const {
    // -1 marks that no load is running; only then is the real page count used.
    return LoadingPageCount >= 0 ? LoadingPageCount : static_cast<int>(Pages.size());
}

TEditor& TDocument::AddPage(const QString& name) {
    TEditor* page = nullptr;
    // The hook must append the page to Pages, since the number below is taken from the vector's
    // size.
    if (CreatePage) {
        page = &CreatePage(name);
    } else {
        Pages.push_back(std::make_unique<TEditor>());
        page = Pages.back().get();
        page->PageName = name;
    }
    // Numbers start at 1: the first page appended gets 1, the third gets 3.
    page->PageNumber = static_cast<int>(Pages.size());
    return *page;
}

void TDocument::ClearPages() {
    if (RemoveAllPages) {
        RemoveAllPages();
    } else {
        Pages.clear();
    }
    // Reset so that the next page added is the one shown.
    CurrentPageIndex = 0;
}

void TDocument::ClearHistories() {
    for (const auto& page : Pages) {
        page->ClearHistory();
    }
}

bool TDocument::Ask(const QString& text) const {
    // An unset hook answers No, so MergeVariable then keeps every existing value.
    return AskYesNo ? AskYesNo(text) : false;
}

// --- Variables -----------------------------------------------------------------------------------------

QString ReplaceVariableQuestion(const QString& name, const QString& value) {
    return DocText(u8"Die Variable \"%1\" ist bereits definiert.\nDurch den neuen Inhalt \"%2\" ersetzen ?",
                   u8"The variable \"%1\" is already defined.\nReplace with the new content \"%2\" ?",
                   u8"La variable \"%1\" est déjà définie.\nRemplacer avec la nouvelle valeur \"%2\" ?")
        .arg(name, value);
}

void MergeVariable(TDocument& document, const QString& name, const QString& value) {
    auto& table = document.DocumentVariables;
    // The first row whose name matches ignoring case is used: "Rev" and "REV" name the same row.
    const auto found = std::find_if(table.begin(), table.end(), [&](const TDocumentVariable& row) {
        return row.Name.compare(name, Qt::CaseInsensitive) == 0;
    });
    if (found == table.end()) {
        table.push_back({name, value});
        return;
    }
    // The question is asked only when the value differs; an equal value changes nothing and asks
    // nothing.
    if (found->Value != value && document.Ask(ReplaceVariableQuestion(name, value))) {
        found->Value = value;
    }
}

// --- Save helpers --------------------------------------------------------------------------------------

QString KrvSaveTarget(const QString& path) {
    if (path.toUpper().endsWith(QStringLiteral(".KRV"))) {
        // chopped(4) drops the extension in its original case: "Plan.KRV" becomes "Plan.krv7". A
        // ".krv7" path does not end in ".KRV" and passes unchanged.
        return path.chopped(4) + QStringLiteral(".krv7");
    }
    return path;
}

QString BackupPathFor(const QString& fileName) {
    // An empty result means no backup is written: "plan.BAK" yields nothing.
    if (fileName.isEmpty() || fileName.toLower().endsWith(QStringLiteral(".bak"))) {
        return {};
    }
    const QString suffix = QFileInfo(fileName).suffix();
    // The suffix is what follows the last dot, so "dir/plan.krv7" becomes "dir/plan.bak",
    // "archive.tar.gz" becomes "archive.tar.bak", and "plan" becomes "plan.bak".
    const QString stem = suffix.isEmpty() ? fileName : fileName.chopped(suffix.size() + 1);
    return stem + QStringLiteral(".bak");
}

int ClampBackupMinutes(int minutes) {
    // Zero or negative minutes become 1; 90 becomes 60.
    return std::clamp(minutes, 1, 60);
}

QString SaveQuestionText(const QString& fileName) {
    if (fileName.isEmpty()) {
        return DocText(u8"Änderungen speichern?", u8"Save changes?", u8"Sauvegarder les changements ?");
    }
    return DocText(u8"Änderungen an \"%1\" speichern ?", u8"Save changes to \"%1\" ?",
                   u8"Sauvegarder changement en \"%1\" ?")
        .arg(QFileInfo(fileName).fileName());
}

bool SaveQuestionProceeds(bool dirty, bool untitled, SaveAnswer answer, SaveOutcome saveResult) {
    // Untitled or not, Yes ends in a save (through Save as for an untitled document); only its
    // outcome counts.
    (void)untitled;
    // A clean document goes on whatever the answer is.
    if (!dirty) {
        return true;
    }
    switch (answer) {
    case SaveAnswer::No:
        return true;
    case SaveAnswer::Cancel:
        return false;
    case SaveAnswer::Yes:
        // A save that failed or whose dialog was cancelled keeps the document: the pending
        // command must not discard it.
        return saveResult == SaveOutcome::Saved;
    }
    // Reached only for an answer outside the enum, which stops the command.
    return false;
}

} // namespace korvo
