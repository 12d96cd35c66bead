// "Manage libraries": copying, moving and deleting library page files between two libraries, and
// never overwriting a file of the same name.
#include "dialogs/managelibrariesdialog.h"

#include "editor/page.h"
#include "library/libraryfile.h"
#include "objects/processstate.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>

using namespace korvo;

namespace {

// Each test gets a temporary folder with libraries a (LIB1 Relays, LIB2 Motors) and b (LIB1
// Fuses), so the name LIB1.LIB exists on both sides.
class ManageLibraries : public testing::Test {
protected:
    ManageLibraries() {
        SetLanguageIndex(1);
        for (const char* name : {"a", "b"}) {
            QDir(dir_.path()).mkdir(QLatin1StringView(name));
        }
        WritePage(Folder("a") + "LIB1.LIB", "Relays");
        WritePage(Folder("a") + "LIB2.LIB", "Motors");
        WritePage(Folder("b") + "LIB1.LIB", "Fuses");
    }
    // saved_ is initialised before the constructor body runs, so this restores the state from
    // before SetLanguageIndex(1).
    ~ManageLibraries() override { State() = saved_; }

    // Folder paths end in a slash so that a file name can be appended directly.
    QString Folder(const char* name) const { return dir_.path() + u'/' + QLatin1StringView(name) + u'/'; }
    static void WritePage(const QString& path, const QString& name) {
        TEditor page;
        page.PageName = name;
        // A failed ASSERT here returns from this helper only, not from the test.
        ASSERT_TRUE(WriteLibraryPageFile(page, path).Ok);
    }
    static QStringList Rows(QTreeWidget* list) {
        QStringList rows;
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            // Each row reads as 'page name|file name', one entry for each of the two columns.
            rows << list->topLevelItem(i)->text(0) + u'|' + list->topLevelItem(i)->text(1);
        }
        return rows;
    }
    static void SelectRow(QTreeWidget* list, const QString& page) {
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            // Selects exactly the row whose page name matches and deselects every other row.
            list->topLevelItem(i)->setSelected(list->topLevelItem(i)->text(0) == page);
        }
    }

    ProcessState saved_ = State();
    QTemporaryDir dir_;
};

TEST_F(ManageLibraries, CopyNeverOverwritesMoveDeletesTheSourceAndDeleteAsks) {
    ManageLibrariesDialog dialog({{"Standard", Folder("a")}, {"User", Folder("b")}});
    QStringList asked;
    bool answer = false;
    dialog.Confirm = [&](const QString& text) {
        asked << text;
        return answer;
    };
    // Rows are sorted by page name, so Motors in LIB2.LIB comes before Relays in LIB1.LIB.
    EXPECT_EQ(Rows(dialog.FileList(0)), QStringList({"Motors|LIB2.LIB", "Relays|LIB1.LIB"}));
    EXPECT_EQ(Rows(dialog.FileList(1)), QStringList({"Fuses|LIB1.LIB"}));
    EXPECT_FALSE(dialog.CopyButton(0)->isEnabled()); // nothing selected

    // LIB1.LIB is taken in the target: the copy becomes LIB2.LIB and the old file stays.
    const QByteArray fuses = [&] {
        // Reads b's LIB1.LIB before the copy (empty if it cannot be opened), so it can be compared
        // with the file afterwards.
        QFile f(Folder("b") + "LIB1.LIB");
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    SelectRow(dialog.FileList(0), "Relays");
    ASSERT_TRUE(dialog.CopyButton(0)->isEnabled());
    dialog.CopyButton(0)->click();
    EXPECT_EQ(Rows(dialog.FileList(1)), QStringList({"Fuses|LIB1.LIB", "Relays|LIB2.LIB"}));
    QFile kept(Folder("b") + "LIB1.LIB");
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), fuses);
    // Copying leaves both source rows in place.
    EXPECT_EQ(Rows(dialog.FileList(0)).size(), 2);

    // Move takes the file away from the source.
    SelectRow(dialog.FileList(0), "Motors");
    dialog.MoveButton(0)->click();
    EXPECT_EQ(Rows(dialog.FileList(0)), QStringList({"Relays|LIB1.LIB"}));
    // With LIB1 and LIB2 taken in b, the moved Motors page becomes LIB3.LIB.
    EXPECT_EQ(Rows(dialog.FileList(1)),
              QStringList({"Fuses|LIB1.LIB", "Motors|LIB3.LIB", "Relays|LIB2.LIB"}));

    // Delete asks for each file; No keeps it, Yes removes it.
    SelectRow(dialog.FileList(1), "Fuses");
    dialog.DeleteButton(1)->click();
    ASSERT_EQ(asked.size(), 1);
    // The question names the full file path in native separators.
    EXPECT_EQ(asked[0], "Delete file \"" + QDir::toNativeSeparators(Folder("b") + "LIB1.LIB") + "\" ?");
    EXPECT_EQ(Rows(dialog.FileList(1)).size(), 3);
    answer = true;
    SelectRow(dialog.FileList(1), "Fuses");
    dialog.DeleteButton(1)->click();
    EXPECT_EQ(Rows(dialog.FileList(1)), QStringList({"Motors|LIB3.LIB", "Relays|LIB2.LIB"}));
    EXPECT_FALSE(QFile::exists(Folder("b") + "LIB1.LIB"));

    // The same library on both sides: nothing to copy or move.
    dialog.LibrarySelector(1)->setCurrentIndex(0);
    SelectRow(dialog.FileList(0), "Relays");
    EXPECT_FALSE(dialog.CopyButton(0)->isEnabled());
    EXPECT_FALSE(dialog.MoveButton(0)->isEnabled());
    // Delete still works on a single library.
    EXPECT_TRUE(dialog.DeleteButton(0)->isEnabled());
}

TEST_F(ManageLibraries, ACopyThatFailsIsReported) {
    // The folder 'missing' was never created, so writing there fails.
    ManageLibrariesDialog dialog({{"Standard", Folder("a")}, {"Gone", Folder("missing")}});
    QStringList shown;
    dialog.ShowMessage = [&](const QString& text) { shown << text; };
    SelectRow(dialog.FileList(0), "Relays");
    dialog.MoveButton(0)->click();
    ASSERT_EQ(shown.size(), 1);
    // The failure reaches ShowMessage once, as text ending in the 'can not be written.' sentence.
    EXPECT_TRUE(shown[0].endsWith("can not be written.")) << shown[0].toStdString();
    // A move whose copy failed keeps the source.
    EXPECT_TRUE(QFile::exists(Folder("a") + "LIB1.LIB"));
}

TEST_F(ManageLibraries, ASingleLibraryShowsOnBothSides) {
    // With only one library both selectors start on it, and both lists show its two files.
    ManageLibrariesDialog dialog({{"Standard", Folder("a")}});
    EXPECT_EQ(dialog.LibrarySelector(0)->currentIndex(), 0);
    EXPECT_EQ(dialog.LibrarySelector(1)->currentIndex(), 0);
    EXPECT_EQ(Rows(dialog.FileList(1)).size(), 2);
}

} // namespace
