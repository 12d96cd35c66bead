// Library page files: the round trip of a page of components, an older file of two page records,
// damaged files as a table (what was read stays, the page turns read-only) and the page name read
// for the listing.
#include "editor/page.h"
#include "editor/pagestream.h"
#include "library/libraryfile.h"
#include "objects/binarystream.h"
#include "objects/component.h"
#include "objects/processstate.h"
#include "objects/solderpoint.h"
#include "support/object_builders.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <limits>
#include <memory>

namespace korvo {
namespace {

// A library page of three components: a relay coil that takes children, a contact that names it as
// its parent, and a resistor.
void FillLibraryPage(TEditor& page) {
    // The name, scroll and zoom go into the page record and are checked after reading back.
    page.PageName = QStringLiteral("Relays and resistors");
    page.ScrollX = 40;
    page.ScrollY = 700;
    page.Zoom = 0.25f;
    auto coil = test::Part({0, 0}, {{-10, 10}, {50, 10}});
    coil->Designator = QStringLiteral("K");
    coil->AcceptsChildren = true;
    // The contact's ParentId names this id; after reading, the contact must point at the coil
    // again through it.
    coil->UniqueId = 4711;
    page.AddObject(std::move(coil));
    auto contact = test::Part({0, 100}, {{-10, 110}});
    contact->Designator = QStringLiteral("K");
    contact->ParentId = 4711;
    page.AddObject(std::move(contact));
    auto resistor = test::Part({0, 200}, {{-10, 210}, {50, 210}});
    resistor->Designator = QStringLiteral("R");
    resistor->ValueText->SetText(QStringLiteral("4k7"));
    page.AddObject(std::move(resistor));
}

// Builds a page with the same header fields but only the first count objects. Each object is
// copied by saving it to a stream and loading it into a new element of the same TypeCode. The size
// of the bytes returned is the length of a file cut just after that many objects.
QByteArray FirstObjectsBytes(const TEditor& page, std::size_t count) {
    TEditor part;
    part.PageName = page.PageName;
    part.ScrollX = page.ScrollX;
    part.ScrollY = page.ScrollY;
    part.Zoom = page.Zoom;
    for (std::size_t i = 0; i < count; ++i) {
        // A fresh writer per object keeps each copy's bytes to its own record.
        StreamWriter out;
        page.Objects[i]->SaveToStream(out);
        TElementPtr copy = CreateElement(page.Objects[i]->TypeCode);
        StreamReader in(out.Data());
        copy->LoadFromStream(in);
        part.AddObject(std::move(copy));
    }
    return LibraryPageBytes(part);
}

TEST(LibraryFileTest, APageOfComponentsReadsBackAndWritesTheSameBytes) {
    TEditor page;
    FillLibraryPage(page);
    const QByteArray bytes = LibraryPageBytes(page);
    // Signature, page shown 0, last page index 0, then the page record.
    EXPECT_EQ(bytes.first(8), QByteArray("\x07KORVO70", 8));
    EXPECT_EQ(bytes.mid(11, 8), QByteArray(8, '\0'));
    EXPECT_EQ(static_cast<int>(bytes[19]), 20);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("LIB1.LIB"));
    // The file is written into a temporary directory and read back from there.
    ASSERT_TRUE(WriteLibraryPageFile(page, path).Ok);
    TEditor read;
    const TLibraryFileResult result = ReadLibraryPageFile(read, path);
    ASSERT_TRUE(result.Ok) << result.Message.toStdString();
    EXPECT_FALSE(result.Partial);
    EXPECT_FALSE(result.ReadOnly);
    // The version comes from the signature the file was written with.
    EXPECT_EQ(result.Version, 70);
    EXPECT_EQ(read.PageName, page.PageName);
    EXPECT_EQ(read.ScrollX, 40);
    EXPECT_EQ(read.ScrollY, 700);
    ASSERT_EQ(read.Objects.size(), 3u);
    // The contact found its coil again.
    auto& coil = static_cast<TElemComponent&>(*read.Objects[0]);
    auto& contact = static_cast<TElemComponent&>(*read.Objects[1]);
    EXPECT_EQ(contact.Parent, &coil);
    EXPECT_EQ(coil.Children(), std::vector<TElemComponent*>{&contact});
    // Writing the read page again gives identical bytes, parent link included.
    EXPECT_EQ(LibraryPageBytes(read), bytes);
}

TEST(LibraryFileTest, AnEmptyPageIsTheHeaderAndAnEmptyObjectList) {
    TEditor page;
    page.PageName = QStringLiteral("Empty");
    const QByteArray bytes = LibraryPageBytes(page);
    // An empty page is only the header plus the object count. The older-file test stores 0 for one
    // object, so an empty list ends with the count -1, all four bytes 0xff.
    ASSERT_EQ(bytes.size(), 80);
    EXPECT_EQ(bytes.last(4), QByteArray(4, '\xff'));
}

TEST(LibraryFileTest, ReadingLeavesTheViewOfTheDrawingPageAlone) {
    TEditor page;
    FillLibraryPage(page);
    const QByteArray bytes = LibraryPageBytes(page);
    TEditor read;
    // The drawing view's zoom is set to 3.0 and must survive reading a file whose page zoom is
    // 0.25.
    const ScopedValue zoomX(State().View.ZoomX, 3.0);
    const ScopedValue zoomY(State().View.ZoomY, 3.0);
    ASSERT_TRUE(ReadLibraryPageBytes(read, bytes, QStringLiteral("x.lib")).Ok);
    EXPECT_EQ(State().View.ZoomX, 3.0);
    EXPECT_EQ(State().View.ZoomY, 3.0);
    // Reading puts the global file version back to the newest one.
    EXPECT_EQ(State().FileVersion, kNewestFileVersion);
}

// A version-50 file of two page records, written field by field: the second name wins, the objects
// of both are kept, and the old paper format numbering is moved up by 3.
TEST(LibraryFileTest, AnOlderFileWithTwoPageRecordsAppendsTheirObjects) {
    StreamWriter out;
    out.WriteShortString(QStringLiteral("KORVO50"), 10);
    out.WriteInt32(0);
    // Last page index 1 means two page records follow.
    out.WriteInt32(1);
    for (const char* name : {"First", "Second"}) {
        out.WriteShortString(QString::fromLatin1(name), kPageNameCapacity);
        out.WriteInt32(210);
        out.WriteInt32(297);
        // The reader adds 3 to this old paper format number, so 2 becomes 5.
        out.WriteByte(2); // A4 in the old numbering
        out.WriteByte(0);
        out.WriteInt32(10);
        out.WriteInt32(0);
        out.WriteInt32(0);
        out.WriteFloat(0.2f);
        // The object count is stored one less than the number of objects, so 0 here is one object.
        out.WriteInt32(0); // one object
        // Each object is preceded by its type code byte.
        out.WriteByte(tcSolderPoint);
        test::Dot({10, 20})->SaveToStream(out);
    }
    TEditor page;
    const TLibraryFileResult result = ReadLibraryPageBytes(page, out.Data(), QStringLiteral("old.lib"));
    ASSERT_TRUE(result.Ok) << result.Message.toStdString();
    EXPECT_EQ(result.Version, 50);
    // The second record's name replaces the first, while the objects of both records are kept,
    // giving two.
    EXPECT_EQ(page.PageName, "Second");
    EXPECT_EQ(page.PaperFormat, 5);
    EXPECT_EQ(page.Objects.size(), 2u);
    EXPECT_EQ(State().FileVersion, kNewestFileVersion);
}

TEST(LibraryFileTest, DamagedAndForeignFiles) {
    const ScopedValue english(State().LanguageIndex, 1);
    TEditor page;
    FillLibraryPage(page);
    const QByteArray bytes = LibraryPageBytes(page);
    // The length of a file holding only the first two components, so a cut 9 bytes later falls
    // inside the third.
    const auto twoObjects = static_cast<qsizetype>(FirstObjectsBytes(page, 2).size());
    const qsizetype objectCount = 19 + 31 + 26; // where the count of the object list is stored

    // Patches a copy of the good file, overwriting bytes at the given offset.
    const auto patched = [&bytes](qsizetype at, QByteArray with) {
        QByteArray b = bytes;
        b.replace(at, with.size(), with);
        return b;
    };
    struct Case {
        const char* what;
        QByteArray file;
        bool refused; // nothing read, not a partial page
        std::size_t objects;
        const char* message;
    };
    // Damaged files keep what was read before the fault and turn partial and read-only. A missing
    // signature, a file too short for one, or an unknown version refuses the file with nothing
    // read.
    const Case cases[] = {
        {"cut inside the third component", bytes.first(twoObjects + 9), false, 2, "damaged"},
        {"cut inside the page name", bytes.first(30), false, 0, "damaged"},
        {"a billion page records", patched(15, QByteArray("\xff\xff\xff\x3f", 4)), false, 0, "damaged"},
        {"a billion objects", patched(objectCount, QByteArray("\xff\xff\xff\x3f", 4)), false, 0, "damaged"},
        {"an unknown kind first", patched(objectCount + 4, QByteArray(1, '\x0d')), false, 0, "damaged"},
        {"a zoom that is not a number", patched(72, QByteArray("\x00\x00\xc0\x7f", 4)), false, 0, "damaged"},
        {"no signature", patched(1, "KARVO"), true, 0, "has not the Korvo file format"},
        {"an unknown version", patched(6, "99"), true, 0, "unknown file version"},
        {"too short for a signature", bytes.first(5), true, 0, "has not the Korvo file format"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TEditor read;
        const TLibraryFileResult result = ReadLibraryPageBytes(read, c.file, QStringLiteral("parts.lib"));
        EXPECT_FALSE(result.Ok);
        // Partial and read-only always go together, and both mean the file was not refused.
        EXPECT_EQ(result.Partial, !c.refused);
        EXPECT_EQ(result.ReadOnly, !c.refused);
        EXPECT_TRUE(result.ErrorIcon);
        // The message begins with the file name given to the reader.
        EXPECT_TRUE(result.Message.startsWith(QStringLiteral("parts.lib"))) << result.Message.toStdString();
        EXPECT_TRUE(result.Message.contains(QLatin1StringView(c.message))) << result.Message.toStdString();
        EXPECT_EQ(read.Objects.size(), c.objects);
        // A failed read also resets the global file version to the newest.
        EXPECT_EQ(State().FileVersion, kNewestFileVersion);
    }
    // Cut anywhere, a file gives the components before the cut and never more.
    for (qsizetype size = 0; size < bytes.size(); ++size) {
        TEditor read;
        const TLibraryFileResult result =
            ReadLibraryPageBytes(read, bytes.first(size), QStringLiteral("x.lib"));
        ASSERT_FALSE(result.Ok) << size;
        ASSERT_LE(read.Objects.size(), size < twoObjects ? 1u : 2u) << size;
    }
}

TEST(LibraryFileTest, TheListingReadsTheStoredNameOrFallsBackToTheFileName) {
    QTemporaryDir dir;
    TEditor page;
    page.PageName = QStringLiteral("Transistors");
    ASSERT_TRUE(WriteLibraryPageFile(page, dir.filePath(QStringLiteral("a.lib"))).Ok);
    EXPECT_EQ(ReadLibraryPageName(dir.filePath(QStringLiteral("a.lib"))), "Transistors");

    // This 30-byte stub is cut inside the page name, so the listing falls back to the file name
    // without its extension.
    QFile shortFile(dir.filePath(QStringLiteral("Stub.LIB")));
    ASSERT_TRUE(shortFile.open(QIODevice::WriteOnly));
    shortFile.write(LibraryPageBytes(page).first(30));
    shortFile.close();
    EXPECT_EQ(ReadLibraryPageName(shortFile.fileName()), "Stub");
}

TEST(LibraryFileTest, AFileThatCannotBeWrittenIsReported) {
    const ScopedValue english(State().LanguageIndex, 1);
    QTemporaryDir dir;
    TEditor page;
    // The subdirectory does not exist, so opening the file for writing fails and is reported
    // rather than ignored.
    const TLibraryFileResult result =
        WriteLibraryPageFile(page, dir.filePath(QStringLiteral("missing/LIB1.LIB")));
    EXPECT_FALSE(result.Ok);
    EXPECT_TRUE(result.Message.contains(QStringLiteral("can not be written")));
}

} // namespace
} // namespace korvo
