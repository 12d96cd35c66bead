// The library folder: the page list sorted by name ignoring case, the LIBn naming that never
// replaces a file, the commands on library pages and the library set.
#include "editor/page.h"
#include "library/libraryfile.h"
#include "library/librarypages.h"
#include "library/libraryset.h"
#include "objects/processstate.h"
#include "support/object_builders.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace korvo {
namespace {

class LibraryFolderTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    QString Path(const QString& name) const { return dir.filePath(name); }
    QString Folder() const { return dir.path() + u'/'; }

    // A library page file of the name holding `components` components.
    void WritePage(const QString& file, const QString& name, int components = 0) const {
        TEditor page;
        page.PageName = name;
        for (int i = 0; i < components; ++i) {
            page.AddObject(test::Part({0, 100.0f * static_cast<float>(i)}, {{-10, 10}}));
        }
        ASSERT_TRUE(WriteLibraryPageFile(page, Path(file)).Ok);
    }
    QByteArray Bytes(const QString& file) const {
        QFile f(Path(file));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QStringList Names(const TLibraryPages& pages) const {
        QStringList names;
        for (const TLibraryPageItem& item : pages.Pages()) {
            names << item.Name + u'=' + QDir(dir.path()).relativeFilePath(item.Path);
        }
        return names;
    }

    const ScopedValue<int> english{State().LanguageIndex, 1};
    QTemporaryDir dir;
};

TEST_F(LibraryFolderTest, PagesAreListedByNameIgnoringCaseThenByPath) {
    WritePage("d.LIB", "Zeta");
    WritePage("c.lib", "alpha");
    WritePage("b.LIB", "Beta");
    WritePage("a.Lib", "ALPHA");
    WritePage("e.krv7", "Not a library");
    QFile stub(Path("Stub.lib")); // too short for a name: listed under its file name
    ASSERT_TRUE(stub.open(QIODevice::WriteOnly));
    stub.write("\x07KORVO70");
    stub.close();

    const std::vector<TLibraryPageItem> pages = ListLibraryPages(Folder());
    QStringList order;
    for (const TLibraryPageItem& item : pages) {
        order << item.Name + u'=' + QFileInfo(item.Path).fileName();
    }
    EXPECT_EQ(order,
              QStringList({"ALPHA=a.Lib", "alpha=c.lib", "Beta=b.LIB", "Stub=Stub.lib", "Zeta=d.LIB"}));
    // Finding by name is exact.
    EXPECT_EQ(FindLibraryPage(pages, "alpha"), 1);
    EXPECT_EQ(FindLibraryPage(pages, "beta"), -1);
    EXPECT_TRUE(ListLibraryPages(Path("missing")).empty());
}

TEST_F(LibraryFolderTest, NewFilesTakeTheFirstFreeNumberAndNeverReplaceAFile) {
    WritePage("LIB1.LIB", "One");
    WritePage("lib3.lib", "Three");
    EXPECT_EQ(FreeLibraryFileName(Folder()), Path("LIB2.LIB"));
    WritePage("Lib2.LIB", "Two");
    EXPECT_EQ(FreeLibraryFileName(Folder()), Path("LIB4.LIB"));

    // A copy into a folder holding a file of its name goes to the next free LIBn name.
    QTemporaryDir other;
    const QString source = other.filePath("lib1.lib");
    ASSERT_TRUE(QFile::copy(Path("lib3.lib"), source));
    const QByteArray before = Bytes("LIB1.LIB");
    EXPECT_EQ(CopyLibraryFileInto(source, Folder()), Path("LIB4.LIB"));
    EXPECT_EQ(Bytes("LIB1.LIB"), before);
    EXPECT_EQ(Bytes("LIB4.LIB"), Bytes("lib3.lib"));
    // A free name is kept.
    const QString own = other.filePath("Diodes.LIB");
    ASSERT_TRUE(QFile::copy(Path("lib3.lib"), own));
    EXPECT_EQ(CopyLibraryFileInto(own, Folder()), Path("Diodes.LIB"));
    // A move deletes its source only when the copy was made.
    EXPECT_EQ(MoveLibraryFileInto(own, Folder()), Path("LIB5.LIB"));
    EXPECT_FALSE(QFile::exists(own));
    EXPECT_TRUE(MoveLibraryFileInto(source, Path("missing")).isEmpty());
    EXPECT_TRUE(QFile::exists(source));
}

TEST_F(LibraryFolderTest, NewCopyRenameAndDeleteKeepTheListSortedAndSelectByName) {
    WritePage("LIB1.LIB", "Resistors", 2);
    WritePage("LIB3.LIB", "Capacitors", 1);
    TEditor panel;
    TLibraryPages pages(panel);
    ASSERT_TRUE(pages.OpenFolder(dir.path()).Ok);
    EXPECT_EQ(pages.Folder(), Folder());
    EXPECT_EQ(pages.Selected(), -1);
    pages.Select(1);
    ASSERT_TRUE(pages.Show().Ok);
    EXPECT_EQ(panel.PageName, "Resistors");
    EXPECT_EQ(panel.Objects.size(), 2u);

    // A copy keeps the components under the new name, in the first free file.
    ASSERT_TRUE(pages.CopyPage("Capacitors").Ok);
    EXPECT_EQ(Names(pages),
              QStringList({"Capacitors=LIB2.LIB", "Capacitors=LIB3.LIB", "Resistors=LIB1.LIB"}));
    // Of two pages of the same name the first in sorted order is selected.
    EXPECT_EQ(pages.Selected(), 0);
    EXPECT_EQ(panel.Objects.size(), 2u);

    ASSERT_TRUE(pages.NewPage(QString(40, u'n')).Ok);
    EXPECT_EQ(panel.PageName, QString(30, u'n'));
    EXPECT_TRUE(panel.Objects.empty());
    EXPECT_EQ(pages.Pages()[static_cast<std::size_t>(pages.Selected())].Path, Path("LIB4.LIB"));

    ASSERT_TRUE(pages.RenamePage("Amplifiers").Ok);
    EXPECT_EQ(pages.Selected(), 0);
    EXPECT_EQ(ReadLibraryPageName(Path("LIB4.LIB")), "Amplifiers");

    const TLibraryPageInfo info = pages.Information();
    EXPECT_EQ(info.PageName, "Amplifiers");
    EXPECT_EQ(info.Components, 0);
    EXPECT_EQ(info.FileName, "lib4.lib");
    EXPECT_EQ(info.Folder, Folder().toLower());

    // Deleting the first page selects the new first page; any other, the page before it.
    EXPECT_EQ(pages.DeleteQuestion(), "Remove page \"Amplifiers\" from the library?");
    ASSERT_TRUE(pages.DeletePage().Ok);
    EXPECT_FALSE(QFile::exists(Path("LIB4.LIB")));
    EXPECT_EQ(pages.Selected(), 0);
    EXPECT_EQ(panel.PageName, "Capacitors");
    pages.Select(2);
    ASSERT_TRUE(pages.DeletePage().Ok);
    EXPECT_EQ(pages.Selected(), 1);
    ASSERT_TRUE(pages.DeletePage().Ok);
    EXPECT_EQ(Names(pages), QStringList({"Capacitors=LIB2.LIB"}));
    // The last page stays.
    EXPECT_FALSE(pages.CanDelete());
    const TLibraryFileResult last = pages.DeletePage();
    EXPECT_FALSE(last.Ok);
    EXPECT_EQ(last.Message, TLibraryPages::LastPageMessage());
    EXPECT_TRUE(QFile::exists(Path("LIB2.LIB")));
}

TEST_F(LibraryFolderTest, ADamagedPageIsShownInPartAndNeverWrittenBack) {
    WritePage("LIB1.LIB", "Whole", 1);
    WritePage("LIB2.LIB", "Damaged", 3);
    QFile damaged(Path("LIB2.LIB"));
    ASSERT_TRUE(damaged.resize(damaged.size() - 5));
    const QByteArray stored = Bytes("LIB2.LIB");

    TEditor panel;
    TLibraryPages pages(panel);
    ASSERT_TRUE(pages.OpenFolder(Folder()).Ok);
    pages.Select(FindLibraryPage(pages.Pages(), "Damaged"));
    const TLibraryFileResult shown = pages.Show();
    EXPECT_FALSE(shown.Ok);
    EXPECT_TRUE(shown.Partial);
    EXPECT_TRUE(shown.ReadOnly);
    EXPECT_TRUE(pages.ReadOnly());
    EXPECT_EQ(panel.Objects.size(), 2u);

    const TLibraryFileResult saved = pages.Save();
    EXPECT_FALSE(saved.Ok);
    EXPECT_TRUE(saved.ReadOnly);
    EXPECT_FALSE(pages.RenamePage("Renamed").Ok);
    EXPECT_EQ(panel.PageName, "Damaged");
    EXPECT_EQ(Bytes("LIB2.LIB"), stored);

    // Another page shown is writable again; selected only, it does not take the page shown.
    pages.Select(FindLibraryPage(pages.Pages(), "Whole"));
    const QByteArray whole = Bytes("LIB1.LIB");
    EXPECT_FALSE(pages.Save().Ok);
    EXPECT_EQ(Bytes("LIB1.LIB"), whole);
    ASSERT_TRUE(pages.Show().Ok);
    EXPECT_FALSE(pages.ReadOnly());
    EXPECT_TRUE(pages.Save().Ok);
}

TEST_F(LibraryFolderTest, VanishedFilesAndFolders) {
    WritePage("LIB1.LIB", "First");
    WritePage("LIB2.LIB", "Second");
    TEditor panel;
    TLibraryPages pages(panel);
    ASSERT_TRUE(pages.OpenFolder(Folder()).Ok);
    pages.Select(1);
    ASSERT_TRUE(QFile::remove(Path("LIB2.LIB")));
    const TLibraryFileResult shown = pages.Show();
    EXPECT_FALSE(shown.Ok);
    EXPECT_EQ(shown.Message, "The selected library file can not be found.");
    EXPECT_EQ(Names(pages), QStringList({"First=LIB1.LIB"}));
    EXPECT_EQ(pages.Selected(), 0);
    EXPECT_TRUE(panel.PageName.isEmpty()); // selected, not read
    // The empty panel is not what the selected file holds: it is not written over it.
    const QByteArray first = Bytes("LIB1.LIB");
    EXPECT_TRUE(pages.ReadOnly());
    const TLibraryFileResult saved = pages.Save();
    EXPECT_FALSE(saved.Ok);
    EXPECT_TRUE(saved.Message.contains("was not read")) << saved.Message.toStdString();
    EXPECT_FALSE(pages.RenamePage("Renamed").Ok);
    EXPECT_EQ(Bytes("LIB1.LIB"), first);

    const TLibraryFileResult missing = pages.OpenFolder(Path("gone"));
    EXPECT_FALSE(missing.Ok);
    EXPECT_EQ(missing.Message,
              QStringLiteral("The library-folder \"%1\" does not exist.").arg(Path("gone/")));
    EXPECT_TRUE(pages.Pages().empty());
    // A page cannot be made where there is no folder.
    EXPECT_FALSE(pages.NewPage("New").Ok);
}

TEST(LibrarySetTest, EntriesTheActiveOneAndTheirFolders) {
    TLibrarySet set = TLibrarySet::Defaults("/data/BIBO");
    ASSERT_EQ(set.Count(), 2);
    EXPECT_EQ(set.Entries()[0], (TLibraryEntry{"Standard", "/data/BIBO/"}));
    EXPECT_EQ(set.Entries()[1], (TLibraryEntry{"User", "/data/BIBO/USER/"}));
    const int mine = set.Add(QString(31, u'm'), "/home/me/parts");
    EXPECT_EQ(set.Entries()[2].Name, QString(30, u'm'));
    set.SetActive(mine);
    EXPECT_EQ(set.ActiveFolder(), "/home/me/parts/");
    set.SetActive(3);
    EXPECT_EQ(set.Active(), 0);
    set.SetActive(2);
    set.Remove(0);
    EXPECT_EQ(set.Active(), 1); // still the same entry
    set.Remove(1);
    EXPECT_EQ(set.Active(), 0);
    set.Remove(0);
    EXPECT_EQ(set.ActiveFolder(), "");
}

} // namespace
} // namespace korvo
