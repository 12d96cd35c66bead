// Reading and writing document, page and form-sheet files.
//
// A document file: the signature "KORVO70", the variable list, the two flag bytes, the index of the
// shown page, the index of the last page and the page records in tab order. Older versions leave out
// parts of this: below 60 there is no variable list; 50 and 60 keep their flag bytes after the pages,
// older files have none. A page file is a document of one page without flag bytes; a form-sheet file
// is int32 −version, the variable list and the form-sheet object list (a version-40 form sheet has
// no header at all).
//
// The bytes are hostile: every reader stops at damage with EStreamError. Documents and page files
// keep what was read whole before it; a form sheet is read whole before it replaces anything, so
// that damage leaves the page's form sheet and the variables as they were.
#include "document/documentfile.h"
#include "objects/savefile.h"

#include "document/document.h"
#include "editor/pagestream.h"
#include "objects/binarystream.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <limits>

namespace korvo {

namespace {

constexpr char kSignatureLetters[] = "KORVO";
// The largest file a load takes into memory.
constexpr qint64 kMaxFileSize = qint64{1} << 30;

// Bytes of "name|value" as stored: Windows-1252, cut to the longest entry written.
QByteArray VariableEntryBytes(const TDocumentVariable& row) {
    QByteArray entry = ToCp1252(row.Name + QLatin1Char('|') + row.Value);
    if (static_cast<std::size_t>(entry.size()) > kMaxVariableEntryWritten) {
        entry.truncate(static_cast<qsizetype>(kMaxVariableEntryWritten));
    }
    return entry;
}

QString FolderOf(const QString& path) {
    return QFileInfo(path).absolutePath();
}

// --- Writing -------------------------------------------------------------------------------------------

void WriteDocument(StreamWriter& out, const TDocument& document) {
    WriteSignature(out);
    WriteVariableList(out, document);
    out.WriteBool(TDocument::DesignatorPageNumbers());
    out.WriteBool(document.TabPageNumbers);
    const int last = static_cast<int>(document.Pages.size()) - 1;
    out.WriteInt32(std::clamp(document.CurrentPageIndex, 0, std::max(last, 0)));
    out.WriteInt32(last);
    for (const auto& page : document.Pages) {
        WritePageRecord(out, *page, false);
    }
}

void WritePageFile(StreamWriter& out, const TDocument& document) {
    WriteSignature(out);
    WriteVariableList(out, document);
    const TEditor* page = document.CurrentPage();
    out.WriteInt32(0);
    out.WriteInt32(page != nullptr ? 0 : -1);
    if (page != nullptr) {
        WritePageRecord(out, *page, false);
    }
}

void WriteFormSheetFile(StreamWriter& out, const TDocument& document) {
    out.WriteInt32(-kNewestFileVersion);
    WriteVariableList(out, document);
    if (const TEditor* page = document.CurrentPage()) {
        page->WriteFormSheetObjects(out);
    } else {
        out.WriteInt32(-1);
    }
}

// --- Reading -------------------------------------------------------------------------------------------

// Reads the two flag bytes into the document.
struct TFlags {
    bool DesignatorPageNumbers = false;
    bool TabPageNumbers = false;
};
TFlags ReadFlags(StreamReader& in) {
    TFlags flags;
    flags.DesignatorPageNumbers = in.ReadBool();
    flags.TabPageNumbers = in.ReadBool();
    return flags;
}
void ApplyFlags(TDocument& document, const TFlags& flags) {
    TDocument::SetDesignatorPageNumbers(flags.DesignatorPageNumbers);
    document.TabPageNumbers = flags.TabPageNumbers;
}

// Thrown out of the page loop when the hook abandons the load.
struct LoadAbandoned {};

// Reads the page records into new pages until the count is reached or damage stops the read; the
// hook, when there is one, hears of each page read whole.
void ReadPages(StreamReader& in, TDocument& document, std::int64_t count, std::int32_t shown,
               const PageReadHook& afterPage) {
    for (std::int64_t i = 0; i < count; ++i) {
        // The page takes its name when it is created; a record too short for the name creates none.
        StreamReader peek = in;
        const QString name = peek.ReadShortString(kPageNameCapacity);
        TEditor& page = document.AddPage(name);
        ReadPageRecord(in, page, false);
        if (afterPage) {
            const TPageRead read{document.Pages.size() - 1, shown,
                                 in.Size() > 0 ? double(in.Position()) / double(in.Size()) : 1.0};
            if (!afterPage(read)) {
                throw LoadAbandoned{};
            }
        }
    }
}

// The parts of a document or page file after the signature. Throws EStreamError at damage; sets
// `reload` when the designator flag after the pages of a 50 or 60 document differs from the one in
// effect.
void ReadContainer(StreamReader& in, TDocument& document, int version, DocumentLoadMode mode, bool& reload,
                   const PageReadHook& afterPage) {
    const bool append = mode == DocumentLoadMode::Append;
    if (version >= 60) {
        ReadVariableList(in, document);
    }
    if (version > 60 && !append) {
        ApplyFlags(document, ReadFlags(in));
    }
    const std::int32_t current = std::max(in.ReadInt32(), 0);
    const std::int32_t last = in.ReadInt32();
    const std::size_t firstNew = document.Pages.size();

    // Placeholders count the pages the file announces while they are read.
    ScopedValue loading(document.LoadingPageCount,
                        last < 0 ? 1
                                 : static_cast<int>(std::min<std::int64_t>(std::int64_t{last} + 1,
                                                                           std::numeric_limits<int>::max())));
    struct Finish {
        TDocument& document;
        std::size_t firstNew;
        std::int32_t current;
        bool append;
        ~Finish() {
            if (document.PagesRead && document.Pages.size() > firstNew) {
                document.PagesRead(firstNew);
            }
            const int count = static_cast<int>(document.Pages.size());
            if (!append) {
                document.CurrentPageIndex = std::min(current, std::max(count - 1, 0));
            } else if (document.Pages.size() > firstNew) {
                // The appended page is shown; the document changed, also when damage cut it short.
                document.CurrentPageIndex = count - 1;
                document.DocumentModified = true;
            }
        }
    } finish{document, firstNew, current, append};

    if (last < 0) {
        // A file without pages still gives a document of one empty page.
        document.AddPage(PageOneName());
    } else {
        ReadPages(in, document, std::int64_t{last} + 1, current, afterPage);
    }
    if (version >= 50 && version <= 60) {
        const TFlags flags = ReadFlags(in);
        reload = !append && flags.DesignatorPageNumbers != TDocument::DesignatorPageNumbers();
        ApplyFlags(document, flags);
    }
}

// Adds the page of an empty or unreadable document.
void EnsureOnePage(TDocument& document) {
    if (document.Pages.empty()) {
        document.AddPage(PageOneName());
        document.CurrentPageIndex = 0;
    }
}

TFileResult Damaged(const EStreamError& error, const QString& displayName, int version) {
    TFileResult result;
    result.Ok = false;
    result.Damaged = true;
    result.ErrorIcon = true;
    result.Version = version;
    result.Message = DamagedFileMessage(displayName, error.Offset());
    return result;
}

TFileResult Refused(const QString& message, int version = 0) {
    TFileResult result;
    result.Ok = false;
    result.ErrorIcon = true;
    result.Message = message;
    result.Version = version;
    return result;
}

bool KnownVersion(int version) {
    return version >= kOldestFileVersion && version <= kNewestFileVersion;
}

TFileResult LoadContainer(TDocument& document, QByteArrayView bytes, DocumentLoadMode mode,
                          const QString& displayName, const PageReadHook& afterPage) {
    const bool append = mode == DocumentLoadMode::Append;
    StreamReader in(bytes);
    const TSignature signature = ReadSignature(in);
    if (!signature.Korvo) {
        if (!append) {
            EnsureOnePage(document);
        }
        return Refused(NotKorvoFileMessage(displayName));
    }
    if (!signature.Version || !KnownVersion(*signature.Version)) {
        if (!append) {
            EnsureOnePage(document);
        }
        return Refused(UnknownVersionMessage(displayName, signature.VersionText));
    }
    const int version = *signature.Version;
    ScopedValue fileVersion(State().FileVersion, version);
    const std::size_t bodyStart = in.Position();

    // A 50 or 60 document whose designator flag (stored after the pages) differs from the one in
    // effect is read once more with the flag it carries, so that every designator is built with it.
    for (int pass = 0; pass < 2; ++pass) {
        StreamReader body(bytes);
        body.Skip(bodyStart);
        bool reload = false;
        try {
            ReadContainer(body, document, version, mode, reload, afterPage);
        } catch (const EStreamError& error) {
            if (!append) {
                EnsureOnePage(document);
            }
            return Damaged(error, displayName, version);
        } catch (const LoadAbandoned&) {
            TFileResult abandoned;
            abandoned.Ok = false;
            abandoned.Abandoned = true;
            abandoned.Version = version;
            return abandoned;
        }
        if (!reload || pass == 1) {
            break;
        }
        document.ClearPages();
        document.DocumentVariables.clear();
    }
    TFileResult result;
    result.Version = version;
    return result;
}

// A document, page or library file starts with the signature's length byte and "KORVO". As the
// first int32 of a form sheet those bytes would announce more than a billion objects: no form sheet
// starts so.
bool StartsWithSignature(QByteArrayView bytes) {
    return bytes.size() > 5 && bytes.sliced(1, 5) == QByteArrayView(kSignatureLetters);
}

TFileResult DamagedFormSheet(const EStreamError& error, const QString& displayName, int version) {
    TFileResult result = Damaged(error, displayName, version);
    result.Message = DamagedFormSheetMessage(displayName, error.Offset());
    return result;
}

// The whole file is read and checked before the page changes: the objects into a list of their
// own, the variables into a list of entries. Only then are the variables merged (which may ask) and
// the objects put in place of the shown page's form sheet, as one undo step.
TFileResult LoadFormSheet(TDocument& document, QByteArrayView bytes, const QString& displayName) {
    if (StartsWithSignature(bytes)) {
        return Refused(DocumentAsFormSheetMessage(displayName));
    }
    StreamReader in(bytes);
    int version = kOldestFileVersion;
    try {
        const std::int32_t head = in.ReadInt32();
        if (head < -1) {
            version = head == std::numeric_limits<std::int32_t>::min() ? 0 : -head;
            if (!KnownVersion(version)) {
                return Refused(UnknownVersionMessage(displayName, QString::number(-std::int64_t{head})));
            }
        } else {
            // A version-40 form sheet has no header: its object list starts at the first byte.
            in = StreamReader(bytes);
        }
    } catch (const EStreamError& error) {
        return DamagedFormSheet(error, displayName, 0);
    }
    EnsureOnePage(document);
    TEditor& page = *document.CurrentPage();
    if (page.GestureInProgress()) {
        // Whatever the mouse holds on the page goes first; the command does nothing meanwhile.
        return Refused(QString());
    }
    std::vector<TDocumentVariable> variables;
    TElementList objects;
    {
        ScopedValue fileVersion(State().FileVersion, version);
        try {
            if (version >= 60) {
                variables = ReadVariableEntries(in);
            }
            // Attached to the page from the start, the objects measure and lay out their texts as
            // the page's own would.
            ReadObjectList(
                in, objects, [](std::uint8_t code) { return CreateElementToRead(code); },
                [&page](TElement& e) { page.AttachObject(e); });
        } catch (const EStreamError& error) {
            return DamagedFormSheet(error, displayName, version);
        }
    }
    MergeVariables(document, variables);
    (void)page.ReplaceFormSheet(std::move(objects));
    document.DocumentModified = true;
    TFileResult result;
    result.Version = version;
    return result;
}

} // namespace

// --- Signature and variables ---------------------------------------------------------------------------

QString PageOneName() {
    return DocText(u8"Blatt 1", u8"Page 1", u8"Page 1");
}

void WriteSignature(StreamWriter& out) {
    out.WriteShortString(QStringLiteral("KORVO%1").arg(kNewestFileVersion), kSignatureCapacity);
}

TSignature ReadSignature(StreamReader& in) {
    TSignature signature;
    if (in.Remaining() < kSignatureCapacity + 1) {
        return signature;
    }
    const QString text = in.ReadShortString(kSignatureCapacity);
    if (!text.startsWith(QLatin1StringView(kSignatureLetters))) {
        return signature;
    }
    signature.Korvo = true;
    signature.VersionText = text.mid(5, 2);
    if (signature.VersionText.size() == 2 && signature.VersionText[0].isDigit() &&
        signature.VersionText[1].isDigit() && signature.VersionText[0].unicode() < 128 &&
        signature.VersionText[1].unicode() < 128) {
        signature.Version = signature.VersionText.toInt();
    }
    return signature;
}

void WriteVariableList(StreamWriter& out, const TDocument& document) {
    out.WriteInt32(static_cast<std::int32_t>(document.DocumentVariables.size()));
    for (const TDocumentVariable& row : document.DocumentVariables) {
        const QByteArray entry = VariableEntryBytes(row);
        out.WriteInt32(static_cast<std::int32_t>(entry.size()));
        out.WriteByte(static_cast<std::uint8_t>(entry.size()));
        out.WriteBytes(entry);
    }
}

namespace {

// Each entry holds at least its int32 length and its length byte.
std::size_t ReadVariableCount(StreamReader& in) {
    return in.CheckCount(in.ReadInt32(), 5);
}

// One entry split at its first "|"; none for an entry without "|".
std::optional<TDocumentVariable> ReadVariableEntry(StreamReader& in) {
    const std::int32_t length = in.ReadInt32();
    if (length < 0 || static_cast<std::size_t>(length) > kMaxVariableEntryRead) {
        in.Fail(QStringLiteral("Damaged data: variable entry of %1 bytes.").arg(length));
    }
    const std::uint8_t shortLength = in.ReadByte();
    const QByteArray bytes = in.ReadBytes(static_cast<std::size_t>(length));
    const QString entry =
        FromCp1252(QByteArrayView(bytes).first(std::min<qsizetype>(shortLength, bytes.size())));
    const qsizetype bar = entry.indexOf(QLatin1Char('|'));
    if (bar < 0) {
        return std::nullopt;
    }
    return TDocumentVariable{entry.left(bar), entry.mid(bar + 1)};
}

void DropTrailingEmptyRow(TDocument& document) {
    auto& table = document.DocumentVariables;
    if (table.size() > 2 && table.back().Name.isEmpty() && table.back().Value.isEmpty()) {
        table.pop_back();
    }
}

} // namespace

void ReadVariableList(StreamReader& in, TDocument& document) {
    // Entries merged before damage stay merged.
    const std::size_t count = ReadVariableCount(in);
    for (std::size_t i = 0; i < count; ++i) {
        if (const std::optional<TDocumentVariable> entry = ReadVariableEntry(in)) {
            MergeVariable(document, entry->Name, entry->Value);
        }
    }
    DropTrailingEmptyRow(document);
}

std::vector<TDocumentVariable> ReadVariableEntries(StreamReader& in) {
    const std::size_t count = ReadVariableCount(in);
    std::vector<TDocumentVariable> entries;
    for (std::size_t i = 0; i < count; ++i) {
        if (std::optional<TDocumentVariable> entry = ReadVariableEntry(in)) {
            entries.push_back(std::move(*entry));
        }
    }
    return entries;
}

void MergeVariables(TDocument& document, const std::vector<TDocumentVariable>& entries) {
    for (const TDocumentVariable& entry : entries) {
        MergeVariable(document, entry.Name, entry.Value);
    }
    DropTrailingEmptyRow(document);
}

// --- Messages ------------------------------------------------------------------------------------------

QString CannotWriteMessage(const QString& path) {
    return DocText(u8"Die Datei \"%1\" kann nicht geschrieben werden.",
                   u8"The file \"%1\" can not be written.", u8"Le fichier \"%1\" n´a pas pu être sauvé.")
        .arg(path);
}

QString CannotReadMessage(const QString& path) {
    return DocText(u8"Die Datei \"%1\" kann nicht gelesen werden.", u8"The file \"%1\" can not be read.",
                   u8"Le fichier \"%1\" n´a pas pu être lu.")
        .arg(path);
}

QString NotKorvoFileMessage(const QString& displayName) {
    return displayName + DocText(u8" hat nicht das Korvo-Dateiformat.", u8" has not the Korvo file format.",
                                 u8" n´est pas un fichier au format Korvo.");
}

QString UnknownVersionMessage(const QString& displayName, const QString& version) {
    return DocText(u8"%1 hat die unbekannte Dateiversion \"%2\" und kann nicht gelesen werden.",
                   u8"%1 has the unknown file version \"%2\" and can not be read.",
                   u8"%1 a la version de fichier inconnue \"%2\" et ne peut pas être lu.")
        .arg(displayName, version);
}

QString DamagedFileMessage(const QString& displayName, std::size_t offset) {
    return DocText(u8"%1 ist beschädigt: das Lesen endete bei Byte %2. Die bis dahin gelesenen Blätter "
                   u8"bleiben, das Dokument hat keinen Dateinamen mehr.",
                   u8"%1 is damaged: reading stopped at byte %2. The pages read up to there are kept, "
                   u8"the document has no file name now.",
                   u8"%1 est endommagé: la lecture s´est arrêtée à l´octet %2. Les pages lues jusque-là "
                   u8"restent, le document n´a plus de nom de fichier.")
        .arg(displayName)
        .arg(offset);
}

QString DamagedFormSheetMessage(const QString& displayName, std::size_t offset) {
    return DocText(u8"%1 ist beschädigt: das Lesen endete bei Byte %2. Das Formblatt bleibt unverändert.",
                   u8"%1 is damaged: reading stopped at byte %2. The form was not changed.",
                   u8"%1 est endommagé: la lecture s´est arrêtée à l´octet %2. Le formulaire n´a pas "
                   u8"été modifié.")
        .arg(displayName)
        .arg(offset);
}

QString DocumentAsFormSheetMessage(const QString& displayName) {
    return displayName + DocText(u8" ist ein Schaltplan oder ein Blatt, kein Formblatt. Das Formblatt "
                                 u8"bleibt unverändert.",
                                 u8" is a circuit diagram or a page, not a form. The form was not changed.",
                                 u8" est un schéma ou une page, pas un formulaire. Le formulaire n´a pas "
                                 u8"été modifié.");
}

// --- Saving --------------------------------------------------------------------------------------------

QByteArray SaveDocumentBytes(const TDocument& document, DocumentFileMode mode) {
    StreamWriter out;
    switch (mode) {
    case DocumentFileMode::Document:
        WriteDocument(out, document);
        break;
    case DocumentFileMode::Page:
        WritePageFile(out, document);
        break;
    case DocumentFileMode::FormSheet:
        WriteFormSheetFile(out, document);
        break;
    }
    return out.TakeData();
}

TFileResult SaveDocumentFile(TDocument& document, const QString& path, DocumentFileMode mode, bool backup) {
    const QByteArray bytes = SaveDocumentBytes(document, mode);
    // The old file is replaced only when the new one was written whole.
    if (!WriteFileWhole(path, bytes)) {
        TFileResult result;
        result.Ok = false;
        result.Message = CannotWriteMessage(path);
        return result;
    }
    if (mode == DocumentFileMode::FormSheet) {
        document.FormSheetFolder = FolderOf(path);
    } else if (mode == DocumentFileMode::Document && !backup) {
        document.ClearHistories();
        document.DocumentModified = false;
        document.DocumentFileName = path;
        document.DocumentFolder = FolderOf(path);
    }
    TFileResult result;
    result.Version = kNewestFileVersion;
    return result;
}

// --- Loading -------------------------------------------------------------------------------------------

TFileResult LoadDocumentBytes(TDocument& document, QByteArrayView bytes, DocumentLoadMode mode,
                              const QString& displayName) {
    return LoadDocumentBytes(document, bytes, mode, displayName, PageReadHook());
}

TFileResult LoadDocumentBytes(TDocument& document, QByteArrayView bytes, DocumentLoadMode mode,
                              const QString& displayName, const PageReadHook& afterPage) {
    switch (mode) {
    case DocumentLoadMode::Document:
        document.ClearPages();
        document.DocumentVariables.clear();
        return LoadContainer(document, bytes, mode, displayName, afterPage);
    case DocumentLoadMode::Append:
        return LoadContainer(document, bytes, mode, displayName, {});
    case DocumentLoadMode::FormSheet:
        return LoadFormSheet(document, bytes, displayName);
    }
    return Refused(NotKorvoFileMessage(displayName));
}

TFileResult LoadDocumentFile(TDocument& document, const QString& path, DocumentLoadMode mode) {
    return LoadDocumentFile(document, path, mode, PageReadHook());
}

TFileResult LoadDocumentFile(TDocument& document, const QString& path, DocumentLoadMode mode,
                             const PageReadHook& afterPage) {
    QFile file(path);
    QByteArray bytes;
    bool readable = file.open(QIODevice::ReadOnly) && file.size() <= kMaxFileSize;
    if (readable) {
        bytes = ReadRestOfFile(file, readable);
    }
    TFileResult result;
    if (!readable) {
        result = Refused(CannotReadMessage(path));
        if (mode == DocumentLoadMode::Document) {
            document.ClearPages();
            document.DocumentVariables.clear();
            EnsureOnePage(document);
        }
    } else {
        result = LoadDocumentBytes(document, bytes, mode, QFileInfo(path).fileName(), afterPage);
    }
    if (mode == DocumentLoadMode::Document) {
        // A document read only in part must not be saved over its original.
        document.DocumentFileName = result.Ok ? path : QString();
    }
    if (result.Version != 0) {
        (mode == DocumentLoadMode::FormSheet ? document.FormSheetFolder : document.DocumentFolder) =
            FolderOf(path);
    }
    return result;
}

} // namespace korvo
