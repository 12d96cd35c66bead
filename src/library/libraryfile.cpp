/*
 * Reads and writes library page files and builds the messages for damaged ones. Writing puts the
 * signature, two zero int32 values and one library-form page record into a byte buffer and then
 * into the file. Reading first refuses bytes without the signature or with a version out of range.
 * It then holds the file version and the view zoom for the length of the read and reads the page
 * records. Damage keeps what was read and marks the result partial and read-only. The components
 * that joined the page during the read are then linked to their families. ReadLibraryPageName
 * reads only the header and the name, so a folder can be listed without reading every page.
 */
#include "library/libraryfile.h"
#include "objects/savefile.h"

#include "document/document.h"
#include "document/documentfile.h"
#include "document/parentchild.h"
#include "editor/page.h"
#include "editor/pagestream.h"
#include "objects/binarystream.h"
#include "objects/component.h"
#include "objects/processstate.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstdint>
#include <unordered_set>

namespace korvo {

namespace {

// The largest library page file read into memory.
constexpr qint64 kMaxLibraryFileSize = qint64{1} << 30;

// A refusal always asks for the error icon; Version stays 0 unless a caller passes one.
TLibraryFileResult Refused(const QString& message, int version = 0) {
    TLibraryFileResult result;
    result.Ok = false;
    result.ErrorIcon = true;
    result.Message = message;
    result.Version = version;
    return result;
}

// Links the components that joined the page since `before` to their families on the page.
void LinkComponentsRead(TEditor& page, const std::unordered_set<const TElemComponent*>& before) {
    // The scope is every component on the page, so new children can find parents that were there
    // before; the before set keeps old components out of justRead.
    const std::vector<TElemComponent*> scope = ComponentsOf(page.Objects);
    std::vector<TElemComponent*> justRead;
    std::copy_if(scope.begin(), scope.end(), std::back_inserter(justRead),
                 [&before](const TElemComponent* c) { return !before.contains(c); });
    if (!justRead.empty()) {
        LinkParentsAndChildren(scope, justRead);
    }
}

} // namespace

QByteArray LibraryPageBytes(const TEditor& page) {
    StreamWriter out;
    WriteSignature(out);
    // The index of the page shown and the last page index, both 0 for the single record that
    // follows.
    out.WriteInt32(0);
    out.WriteInt32(0);
    WritePageRecord(out, page, true);
    return out.TakeData();
}

TLibraryFileResult WriteLibraryPageFile(const TEditor& page, const QString& path) {
    const QByteArray bytes = LibraryPageBytes(page);
    // A write failure answers with Version 0 and the information icon, since ErrorIcon stays
    // false.
    if (!WriteFileWhole(path, bytes)) {
        TLibraryFileResult result;
        result.Ok = false;
        result.Message = CannotWriteMessage(path);
        return result;
    }
    TLibraryFileResult result;
    result.Version = kNewestFileVersion;
    return result;
}

TLibraryFileResult ReadLibraryPageBytes(TEditor& page, QByteArrayView bytes, const QString& displayName) {
    StreamReader in(bytes);
    const TSignature signature = ReadSignature(in);
    if (!signature.Korvo) {
        return Refused(NotKorvoFileMessage(displayName));
    }
    if (!signature.Version || *signature.Version < kOldestFileVersion ||
        *signature.Version > kNewestFileVersion) {
        return Refused(UnknownVersionMessage(displayName, signature.VersionText));
    }
    const int version = *signature.Version;
    // Record readers see this file's version while the records are read.
    ScopedValue fileVersion(State().FileVersion, version);
    // Reading a page record applies its zoom to the process-wide view; the view belongs to the
    // drawing page shown, not to the library page.
    ScopedValue zoomX(State().View.ZoomX, State().View.ZoomX);
    ScopedValue zoomY(State().View.ZoomY, State().View.ZoomY);

    // Components already on the page are recorded first, so that only those read now are linked
    // afterwards.
    std::unordered_set<const TElemComponent*> before;
    for (const TElemComponent* c : ComponentsOf(page.Objects)) {
        before.insert(c);
    }
    TLibraryFileResult result;
    result.Version = version;
    try {
        (void)in.ReadInt32(); // the page shown: always the one page
        // The stored value is the last index, so the count is one more: a stored 0 means one
        // record. The sum is formed in 64 bits so that the largest int32 cannot overflow. It is
        // then checked against the smallest record size.
        const std::size_t count = in.CheckCount(std::int64_t{in.ReadInt32()} + 1, kMinLibraryPageRecord);
        for (std::size_t i = 0; i < count; ++i) {
            ReadPageRecord(in, page, true);
        }
    } catch (const EStreamError& error) {
        result.Ok = false;
        result.Partial = true;
        result.ReadOnly = true;
        result.ErrorIcon = true;
        result.Message = DamagedLibraryPageMessage(displayName, error.Offset());
    }
    // Linking also runs after damage, so a partial read still has its parents and children joined.
    LinkComponentsRead(page, before);
    return result;
}

TLibraryFileResult ReadLibraryPageFile(TEditor& page, const QString& path) {
    QFile file(path);
    // A file that cannot be opened or is over 1 GiB is refused before anything is read.
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxLibraryFileSize) {
        return Refused(CannotReadMessage(path));
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        return Refused(CannotReadMessage(path));
    }
    return ReadLibraryPageBytes(page, bytes, QFileInfo(path).fileName());
}

QString ReadLibraryPageName(const QString& path) {
    QFile file(path);
    // Only the header, one byte and the name capacity are read. A file that cannot be opened
    // counts as too short.
    const auto needed = static_cast<qint64>(kLibraryHeaderSize + 1 + kPageNameCapacity);
    const QByteArray head = file.open(QIODevice::ReadOnly) ? file.read(needed) : QByteArray();
    if (head.size() < needed) {
        // A short file falls back to its name without extension, so "LIB3.LIB" is listed as
        // "LIB3".
        return QFileInfo(path).completeBaseName();
    }
    StreamReader in(head);
    // The signature is skipped unchecked; the name follows the header directly.
    in.Skip(kLibraryHeaderSize);
    return in.ReadShortString(kPageNameCapacity);
}

QString DamagedLibraryPageMessage(const QString& displayName, std::size_t offset) {
    return DocText(u8"%1 ist beschädigt: das Lesen endete bei Byte %2. Die bis dahin gelesenen Bauteile "
                   u8"werden gezeigt; die Bibliotheksseite wird nicht gespeichert, damit die Datei "
                   u8"erhalten bleibt.",
                   u8"%1 is damaged: reading stopped at byte %2. The components read up to there are "
                   u8"shown; the library page is not saved, so that the file stays as it is.",
                   u8"%1 est endommagé: la lecture s´est arrêtée à l´octet %2. Les composants lus "
                   u8"jusque-là sont affichés; la page de bibliothèque n´est pas sauvée, afin que le "
                   u8"fichier reste intact.")
        .arg(displayName)
        .arg(offset);
}

} // namespace korvo
