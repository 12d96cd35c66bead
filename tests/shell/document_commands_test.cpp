// The window's file and page commands with the user's answers scripted: the save question, open,
// save and save as with the old-file rule, failed saves, templates, the backup, and the page
// commands with their dialogs.
#include "dialogs/pageinsertdialog.h"
#include "dialogs/pagepropertiesdialog.h"
#include "dialogs/pagesortdialog.h"
#include "objects/shapes.h"
#include "shell/inifile.h"
#include "shell/pagetabs.h"
#include "shell/pageview.h"
#include "shell_support.h"
#include "support/renderings.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QUrl>

#include <csignal>

#include <sys/resource.h>
#include <unistd.h>

namespace korvo::test {
namespace {

// Reads a whole file for a byte comparison. A file that cannot be opened gives an empty array, so
// a missing file never equals the expected content.
QByteArray FileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Adds a 50 × 50 rectangle with its left edge at x and its top at 100, so x = 100 gives {100, 100,
// 150, 150}. The page takes the object over, and the returned reference points into the page.
TElement& AddRect(TEditor& page, float x) {
    auto rect = std::make_unique<TElemRect>();
    rect->SetRect({x, 100, x + 50, 150});
    return page.AddObject(std::move(rect));
}

// Fixture whose window has its questions and file dialogs replaced by scripted answers, so
// commands run without any modal dialog.
class DocumentCommands : public MainWindowTest {
protected:
    // Starts a one-page window and installs the hooks. Each test sets answers_, savePath_ and
    // openPath_ before it triggers a command.
    TMainWindow& Start() {
        TMainWindow& w = StartWindow(1);
        // Each question must carry the program caption, is recorded in questions_ and gets the
        // next scripted answer in order. Once answers_ runs out, every further question is
        // answered with Cancel.
        w.QuestionSink = [this](const QString& caption, const QString& text, QMessageBox::StandardButtons) {
            EXPECT_EQ(caption, QStringLiteral("Korvo"));
            questions_.push_back(text);
            return answers_.empty() ? QMessageBox::Cancel : answers_.takeFirst();
        };
        // An empty savePath_ acts as a cancelled save dialog, because the window gets no file name
        // back.
        w.ChooseSaveFile = [this](const QString&, const QString&, const QString&, const QString&) {
            return savePath_;
        };
        // Likewise, an empty openPath_ makes the open dialog look cancelled.
        w.ChooseOpenFile = [this](const QString&, const QString&) { return openPath_; };
        return w;
    }
    // A change in the page's history makes the document dirty.
    void MakeDirty(TMainWindow& w) {
        // PushUndo comes before the change, so the page has an undo step afterwards, and a later
        // CanUndo check shows whether a save cleared the history.
        w.CurrentPage()->PushUndo();
        AddRect(*w.CurrentPage(), 100);
    }
    QTemporaryDir dir_;
    QList<QMessageBox::StandardButton> answers_;
    QStringList questions_;
    QString savePath_;
    QString openPath_;
};

// Dirty × untitled × answer × save result: whether New goes on (the page count tells).
TEST_F(DocumentCommands, SaveQuestionDecidesWhetherNewGoesOn) {
    struct Case {
        bool dirty;
        bool untitled;
        QMessageBox::StandardButton answer;
        bool saveSucceeds; // the save dialog gives a writable path (else it is cancelled)
        bool proceeds;
    };
    const Case cases[] = {
        {false, true, QMessageBox::Cancel, false, true}, // clean: no question at all
        {true, true, QMessageBox::No, false, true},
        {true, true, QMessageBox::Cancel, false, false},
        {true, true, QMessageBox::Yes, true, true},
        {true, true, QMessageBox::Yes, false, false}, // Save as cancelled: the command stops
        {true, false, QMessageBox::Yes, true, true},
        {true, false, QMessageBox::No, false, true},
        {true, false, QMessageBox::Cancel, false, false},
    };
    TMainWindow& w = Start();
    // Each case first resets to a fresh document, then adds a second page. A New that goes on
    // therefore shows as the page count dropping back to 1.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dirty << c.untitled << int(c.answer) << c.saveSucceeds);
        w.onNewDocument();
        w.Document.DocumentVariables = {{"A", "1"}};
        // With an empty name, a Yes answer goes through the save as dialog, where savePath_
        // decides success. A titled document is saved under its own name.
        w.DocumentFileName = c.untitled ? QString() : dir_.filePath("titled.krv7");
        savePath_ = c.saveSucceeds ? dir_.filePath("saved.krv7") : QString();
        w.AddPage("second");
        w.DocumentModified = c.dirty;
        questions_.clear();
        // Exactly one answer is scripted, so a second question would get Cancel and fail the
        // question count.
        answers_ = {c.answer};
        w.Action(CommandId::NewDocument)->trigger();
        EXPECT_EQ(questions_.size(), c.dirty ? 1 : 0);
        EXPECT_EQ(w.Pages.size() == 1u, c.proceeds);
        // When the command stops, the dirty state must survive.
        if (!c.proceeds) {
            EXPECT_TRUE(w.Document.IsDirty());
        }
    }
    // No, then a cancelled open dialog: the document stays as it was, dirty.
    w.AddPage("third");
    w.DocumentModified = true;
    answers_ = {QMessageBox::No};
    openPath_.clear();
    w.Action(CommandId::OpenDocument)->trigger();
    EXPECT_EQ(w.Pages.size(), 3u);
    EXPECT_TRUE(w.Document.IsDirty());
}

// Save as, New and Open run in turn. Open must restore the pages, their objects, the shown page
// and the document variables, and must put the file first in the recent list.
TEST_F(DocumentCommands, SaveThenOpenGivesTheDocumentBackAndListsItFirst) {
    TMainWindow& w = Start();
    AddRect(Page(), 100);
    w.AddPage("Two");
    AddRect(Page(), 300);
    AddRect(Page(), 500);
    w.Document.DocumentVariables = {{"Customer", "ACME"}};
    savePath_ = dir_.filePath("plan.krv7");
    w.Action(CommandId::SaveDocumentAs)->trigger();
    ASSERT_TRUE(QFileInfo::exists(savePath_));
    EXPECT_EQ(w.DocumentFileName, savePath_);
    // The title shows the full path in brackets after the program name and version.
    EXPECT_EQ(w.windowTitle(), "Korvo 7.0 - [" + savePath_ + "]");
    EXPECT_FALSE(w.Document.IsDirty());

    // The document is clean after the save, so New asks nothing and clears the variables.
    w.Action(CommandId::NewDocument)->trigger();
    EXPECT_EQ(w.Pages.size(), 1u);
    EXPECT_TRUE(w.Document.DocumentVariables.empty());
    openPath_ = savePath_;
    w.Action(CommandId::OpenDocument)->trigger();
    ASSERT_EQ(w.Pages.size(), 2u);
    EXPECT_EQ(w.Pages[1]->PageName, "Two");
    EXPECT_EQ(w.Pages[1]->Objects.size(), 2u);
    EXPECT_EQ(w.CurrentPage(), w.Pages[1].get()); // the page shown when it was saved
    KeepRendering(w.grab().toImage(), "document_opened.png");
    EXPECT_EQ(w.findChild<TPageTabs*>("PageTabs")->count(), 2);
    ASSERT_FALSE(w.RecentFiles.Items().empty());
    EXPECT_EQ(w.RecentFiles.Items().front(), savePath_);
    EXPECT_EQ(w.Document.DocumentVariables.size(), 1u);
    // An empty messages_ means the whole round trip raised no message box.
    EXPECT_TRUE(messages_.empty());
}

TEST_F(DocumentCommands, ALoadReadsThePagesMakesTheirTabsAndShowsOnePage) {
    // A document of many pages, saved showing one in the middle.
    constexpr int kPages = 300;
    // The document is written directly with SaveDocumentFile rather than through the window, so
    // only LoadFile is under test.
    TDocument document;
    for (int i = 0; i < kPages; ++i) {
        // Zooms cycle through seven values. Page 3 gets 0.5 + 3 / 10 = 0.8, which the check after
        // the load reads back.
        document.AddPage(QStringLiteral("Sheet %1").arg(i + 1)).Zoom = 0.5f + float(i % 7) / 10;
    }
    document.CurrentPageIndex = 150;
    const QString path = dir_.filePath("long.krv7");
    ASSERT_TRUE(SaveDocumentFile(document, path, DocumentFileMode::Document).Ok);

    TMainWindow& w = Start();
    auto* tabs = w.findChild<TPageTabs*>("PageTabs");
    w.SelectDrawingMode(0);
    int shows = 0;
    // Counts every change of the current tab during the load.
    QObject::connect(tabs, &TPageTabs::currentChanged, [&shows] { ++shows; });
    // Removing the old pages can itself change the current tab, so the counter is reset
    // afterwards.
    w.RemoveAllPages();
    shows = 0;
    ASSERT_TRUE(w.LoadFile(path, DocumentLoadMode::Document));
    // One page is shown, not each page as it is read.
    EXPECT_LE(shows, 1);
    ASSERT_EQ(w.Pages.size(), std::size_t(kPages));
    ASSERT_EQ(tabs->count(), kPages);
    EXPECT_EQ(tabs->currentIndex(), 150);
    EXPECT_EQ(w.CurrentPage(), w.Pages[150].get());
    EXPECT_EQ(w.PageView()->Page(), w.Pages[150].get());
    // Tab captions end with a space after the page name, as every caption check in this file
    // expects.
    EXPECT_EQ(tabs->tabText(299), "Sheet 300 ");
    // Each page keeps the zoom its record stores.
    EXPECT_FLOAT_EQ(w.Pages[3]->Zoom, 0.8f);
    // Among 300 tabs, the shown page's tab must also be scrolled into view, not just selected.
    EXPECT_TRUE(tabs->TabFullyVisible(150));
    EXPECT_TRUE(messages_.empty());
}

// An older .krv document is never overwritten. Save writes a .krv7 with the same base name in the
// same folder, and from then on the document and its recent-file entry carry the new name.
TEST_F(DocumentCommands, OldDocumentsAreSavedBesideThemAsKrv7) {
    TMainWindow& w = Start();
    const QString old = dir_.filePath("plan.krv");
    {
        QFile f(old);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old bytes");
    }
    w.DocumentFileName = old;
    MakeDirty(w);
    w.Action(CommandId::SaveDocument)->trigger();
    EXPECT_EQ(FileBytes(old), "old bytes"); // the old file stays as it was
    EXPECT_TRUE(QFileInfo::exists(dir_.filePath("plan.krv7")));
    EXPECT_EQ(w.DocumentFileName, dir_.filePath("plan.krv7"));
    EXPECT_EQ(w.RecentFiles.Items().front(), dir_.filePath("plan.krv7"));

    // A .krv7 already there is written under the new name without a question; the old file
    // still stays as it was.
    {
        QFile f(dir_.filePath("plan.krv7"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("an older save");
    }
    // Setting the old name again repeats the first save, this time with a .krv7 already in place.
    w.DocumentFileName = old;
    MakeDirty(w);
    EXPECT_TRUE(w.onSaveDocument());
    EXPECT_TRUE(questions_.isEmpty());
    EXPECT_FALSE(w.Document.IsDirty());
    EXPECT_EQ(w.DocumentFileName, dir_.filePath("plan.krv7"));
    // The existing .krv7's content was replaced by a file that starts with the new format's
    // header.
    EXPECT_TRUE(FileBytes(dir_.filePath("plan.krv7")).startsWith(QByteArray("\x07KORVO70")));
    EXPECT_EQ(FileBytes(old), "old bytes");
}

// A save that fails half-way (the file-size limit cuts the write short) or cannot start (a folder
// the user may not write to) leaves the file on disk, the name, the history and the dirty state.
TEST_F(DocumentCommands, AFailedSaveKeepsTheFileTheHistoryAndTheName) {
    TMainWindow& w = Start();
    const QString folder = dir_.filePath("locked");
    // The document lives in its own sub-folder, so that folder's permissions can be taken away
    // without touching dir_.
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString path = folder + "/plan.krv7";
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("the user's work");
    }
    w.DocumentFileName = path;
    MakeDirty(w);
    // Two hundred more rectangles make the saved document larger than the 1000-byte limit set
    // below. The write therefore starts and is then cut short.
    for (int i = 0; i < 200; ++i) {
        AddRect(Page(), float(i));
    }
    // Every failure must leave the old bytes on disk, the undo step, the dirty flag and the name,
    // and must raise exactly one message. The list is cleared so that the next attempt is counted
    // alone.
    const auto expectUnchanged = [&] {
        EXPECT_EQ(FileBytes(path), "the user's work");
        EXPECT_TRUE(w.CurrentPage()->CanUndo());
        EXPECT_TRUE(w.Document.IsDirty());
        EXPECT_EQ(w.DocumentFileName, path);
        ASSERT_EQ(messages_.size(), 1u);
        EXPECT_TRUE(messages_[0].second.contains("can not be written"));
        messages_.clear();
    };
    {
        // Writes beyond 1,000 bytes fail with EFBIG instead of ending the process.
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit old{};
        getrlimit(RLIMIT_FSIZE, &old);
        rlimit small = old;
        small.rlim_cur = 1000;
        setrlimit(RLIMIT_FSIZE, &small);
        const bool saved = w.onSaveDocument();
        // The limit and the signal handler are restored at once, before any check, so a failing
        // expectation cannot leave later writes in this process capped.
        setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, oldHandler);
        EXPECT_FALSE(saved);
        expectUnchanged();
    }
    if (geteuid() != 0) { // root writes into read-only folders
        // Without write permission, no file can be created or replaced inside the folder.
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        EXPECT_FALSE(w.onSaveDocument());
        // Write permission comes back so that QTemporaryDir can delete the folder and its file at
        // the end.
        QFile::setPermissions(folder,
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        expectUnchanged();
    }
}

// Saving as a template writes the file but leaves the document's name, history, dirty state and
// recent list as they were.
TEST_F(DocumentCommands, SaveAsTemplateLeavesTheDocumentAsItWas) {
    TMainWindow& w = Start();
    w.DocumentFileName = dir_.filePath("mine.krv7");
    MakeDirty(w);
    savePath_ = w.Folders().TemplateFolder + "/circuit.krv7";
    w.Action(CommandId::SaveAsTemplate)->trigger();
    EXPECT_TRUE(QFileInfo::exists(savePath_));
    EXPECT_EQ(w.DocumentFileName, dir_.filePath("mine.krv7"));
    EXPECT_TRUE(w.CurrentPage()->CanUndo());
    EXPECT_TRUE(w.Document.IsDirty());
    EXPECT_TRUE(w.RecentFiles.Items().empty());

    // The template menu lists it; choosing it gives an untitled document with its content.
    w.onTemplateMenuShown();
    QMenu* templates = w.Action(CommandId::NewFromTemplate)->menu();
    ASSERT_NE(templates, nullptr);
    ASSERT_EQ(templates->actions().size(), 1);
    // The document is still dirty, so choosing the template asks the save question first, and No
    // discards the changes.
    answers_ = {QMessageBox::No};
    templates->actions().front()->trigger();
    EXPECT_TRUE(w.DocumentFileName.isEmpty());
    // The one object is the rectangle that MakeDirty added before the template was saved.
    EXPECT_EQ(Page().Objects.size(), 1u);
    // The template is removed here, so the template menu of any later test does not list it.
    QFile::remove(savePath_);
}

TEST_F(DocumentCommands, OpenTemplateFolderOpensItOnce) {
    TMainWindow& w = Start();
    QStringList opened;
    // The OpenUrl hook records the request instead of handing the folder to the desktop, and it
    // reports success.
    w.OpenUrl = [&](const QUrl& url) {
        opened << url.toLocalFile();
        return true;
    };
    QAction* item = w.Action(CommandId::OpenTemplateFolder);
    ASSERT_TRUE(w.Menu(CommandPlace::TemplateMenu)->actions().contains(item));
    item->trigger();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(QDir(opened[0]), QDir(w.Folders().TemplateFolder));
    // The command also leaves the template folder existing on disk.
    EXPECT_TRUE(QDir(w.Folders().TemplateFolder).exists());
    EXPECT_TRUE(messages_.empty());
}

TEST_F(DocumentCommands, BackupWritesBesideTheDocumentAndLeavesItsState) {
    TMainWindow& w = Start();
    const QString path = dir_.filePath("x.krv7");
    // onSaveDocumentAs gives the document a name first, because the backup is written beside that
    // name.
    savePath_ = path;
    ASSERT_TRUE(w.onSaveDocumentAs());
    MakeDirty(w);
    w.onAutoSaveTimer();
    // The backup takes the document's base name with the .bak suffix.
    ASSERT_TRUE(QFileInfo::exists(dir_.filePath("x.bak")));
    EXPECT_TRUE(w.Document.IsDirty());
    EXPECT_TRUE(w.CurrentPage()->CanUndo());

    // A backup as the open document gets no backup of its own.
    QFile::remove(dir_.filePath("x.bak"));
    w.DocumentFileName = dir_.filePath("x.bak");
    w.onAutoSaveTimer();
    EXPECT_FALSE(QFileInfo::exists(dir_.filePath("x.bak")));

    // A backup that cannot be written is reported once.
    w.DocumentFileName = dir_.filePath("missing/x.krv7");
    w.onAutoSaveTimer();
    w.onAutoSaveTimer();
    EXPECT_EQ(messages_.size(), 1u);
}

// --- Page commands ------------------------------------------------------------------------------------

TEST_F(DocumentCommands, NewAndCopiedPagesGoWhereTheInsertDialogSays) {
    TMainWindow& w = Start();
    // A 30-character name shows how the copy's name is cut to length.
    Page().PageName = QString(30, 'P');
    AddRect(Page(), 100);
    int position = 0; // 0 before page 1, 1 last
    // The hook answers the insert dialog with the chosen position and page 1, and it accepts every
    // dialog.
    w.ExecDialog = [&](QDialog& dialog) {
        if (auto* insert = qobject_cast<PageInsertDialog*>(&dialog)) {
            (position == 0 ? insert->BeforeButton() : insert->LastButton())->setChecked(true);
            insert->PageSpin()->setValue(1);
        }
        return int(QDialog::Accepted);
    };
    w.Action(CommandId::NewPage)->trigger();
    ASSERT_EQ(w.Pages.size(), 2u);
    EXPECT_EQ(w.Pages[0]->PageName, "New page");
    // The new page is inserted before page 1, so it takes index 0 and becomes the shown page.
    EXPECT_EQ(w.CurrentPage(), w.Pages[0].get());
    EXPECT_TRUE(w.DocumentModified);

    // Tab 1 now holds the original page, which is the one copied.
    w.findChild<TPageTabs*>("PageTabs")->setCurrentIndex(1);
    position = 1;
    w.Action(CommandId::CopyPage)->trigger();
    ASSERT_EQ(w.Pages.size(), 3u);
    // "Copy of " adds 8 characters, and only 22 of the 30 P's remain, so the copy's name stays at
    // 30 characters.
    EXPECT_EQ(w.Pages[2]->PageName, "Copy of " + QString(22, 'P'));
    EXPECT_EQ(w.Pages[2]->Objects.size(), 1u);
    EXPECT_EQ(w.findChild<TPageTabs*>("PageTabs")->tabText(2), "Copy of " + QString(22, 'P') + " ");
}

TEST_F(DocumentCommands, DeleteRefusesTheLastPageAndAsksOtherwise) {
    TMainWindow& w = Start();
    // With a single page, the command refuses with a message and asks no question.
    w.Action(CommandId::DeletePage)->trigger();
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0].second, "You can not delete the last page.");
    w.AddPage("Two");
    // There are two answers for two triggers: No keeps the page, and Yes deletes it.
    answers_ = {QMessageBox::No, QMessageBox::Yes};
    w.Action(CommandId::DeletePage)->trigger();
    EXPECT_EQ(w.Pages.size(), 2u);
    // The question names the shown page, which is the one AddPage added last.
    EXPECT_EQ(questions_.back(), "Delete page \"Two\" ?");
    w.Action(CommandId::DeletePage)->trigger();
    EXPECT_EQ(w.Pages.size(), 1u);
    EXPECT_EQ(w.findChild<TPageTabs*>("PageTabs")->count(), 1);
    EXPECT_TRUE(w.DocumentModified);
}

TEST_F(DocumentCommands, SortAndPropertiesChangePagesAndTabsTogether) {
    TMainWindow& w = Start();
    // Two pages share a name, so the check on Pages[1] goes by object identity rather than by
    // name.
    Page().PageName = "Same";
    w.AddPage("Same");
    w.AddPage("Other");
    TEditor* first = w.Pages[0].get();
    w.ExecDialog = [](QDialog& dialog) {
        if (auto* sort = qobject_cast<PageSortDialog*>(&dialog)) {
            // Row 2 is "Other", and moving it up by two puts it first.
            sort->List()->setCurrentRow(2);
            sort->MoveSelection(-2);
        }
        return int(QDialog::Accepted);
    };
    // "Sort pages..." of the Page menu sorts, as the tab pop-up's item does.
    QAction* sort = w.Action(CommandId::SortPages);
    EXPECT_TRUE(w.Menu(CommandPlace::PageMenu)->actions().contains(sort));
    EXPECT_TRUE(w.Menu(CommandPlace::TabPopup)->actions().contains(sort));
    sort->trigger();
    EXPECT_EQ(w.Pages[0]->PageName, "Other");
    EXPECT_EQ(w.Pages[1].get(), first);
    EXPECT_EQ(w.findChild<TPageTabs*>("PageTabs")->tabText(0), "Other ");
    // "Other" was the page shown before sorting, and it stays shown at its new index.
    EXPECT_EQ(w.CurrentPage(), w.Pages[0].get()); // the page that was shown

    w.ExecDialog = [](QDialog& dialog) {
        if (auto* properties = qobject_cast<PagePropertiesDialog*>(&dialog)) {
            properties->NameEdit()->setText("Renamed");
        }
        return int(QDialog::Accepted);
    };
    // The flag is cleared first, so that the rename alone must set it.
    w.DocumentModified = false;
    w.Action(CommandId::PageProperties)->trigger();
    EXPECT_EQ(w.Pages[0]->PageName, "Renamed");
    // The page took the change itself: the document counts as changed, with no undo step.
    EXPECT_TRUE(w.DocumentModified);
    EXPECT_FALSE(w.Pages[0]->CanUndo());
    EXPECT_EQ(w.findChild<TPageTabs*>("PageTabs")->tabText(0), "Renamed ");
    w.Document.TabPageNumbers = true;
    // Captions are rebuilt after the option changes. Numbers count from 1, so the second tab reads
    // "2: Same ".
    w.RebuildTabCaptions();
    EXPECT_EQ(w.findChild<TPageTabs*>("PageTabs")->tabText(1), "2: Same ");
    KeepRendering(w.grab().toImage(), "document_commands_tabs.png");
    // A separate dialog, filled from the page's settings, is shown only so it can be rendered.
    PagePropertiesDialog dialog(&w);
    dialog.SetProperties(Page().SheetSettings());
    dialog.show();
    KeepRendering(dialog.grab().toImage(), "page_properties_dialog.png");
}

TEST_F(DocumentCommands, PageFilesSaveTheShownPageAndLoadItAtThePosition) {
    TMainWindow& w = Start();
    Page().PageName = "Drawn";
    AddRect(Page(), 100);
    // A name chosen with an extension keeps it; one without gets ".blt".
    savePath_ = dir_.filePath("one.page");
    w.Action(CommandId::SavePageToFile)->trigger();
    // A savePath_ with a suffix is used as it stands.
    EXPECT_TRUE(QFileInfo::exists(savePath_));
    savePath_ = dir_.filePath("one");
    w.Action(CommandId::SavePageToFile)->trigger();
    // The name without a suffix is not written as such; the .blt file checked next is the one that
    // was written.
    EXPECT_FALSE(QFileInfo::exists(savePath_));
    savePath_ = dir_.filePath("one.blt");
    ASSERT_TRUE(QFileInfo::exists(savePath_));
    // Every load through this hook places the page first.
    w.ExecDialog = [](QDialog& dialog) {
        if (auto* insert = qobject_cast<PageInsertDialog*>(&dialog)) {
            insert->FirstButton()->setChecked(true);
        }
        return int(QDialog::Accepted);
    };
    // A file that is no page file changes nothing but says why.
    const QString junk = dir_.filePath("junk.blt");
    {
        QFile f(junk);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a page at all");
    }
    openPath_ = junk;
    // The junk file must leave the page count and the modified flag untouched and raise one
    // message.
    w.Action(CommandId::LoadPageFromFile)->trigger();
    EXPECT_EQ(w.Pages.size(), 1u);
    EXPECT_FALSE(w.DocumentModified);
    EXPECT_EQ(messages_.size(), 1u);

    openPath_ = savePath_;
    // The saved page comes back at index 0 with its name and its object, and it is shown.
    w.Action(CommandId::LoadPageFromFile)->trigger();
    ASSERT_EQ(w.Pages.size(), 2u);
    EXPECT_EQ(w.Pages[0]->PageName, "Drawn");
    EXPECT_EQ(w.Pages[0]->Objects.size(), 1u);
    EXPECT_EQ(w.CurrentPage(), w.Pages[0].get());
    EXPECT_TRUE(w.DocumentModified);
}

} // namespace
} // namespace korvo::test

namespace korvo::test {
namespace {

TEST(IniSection, ReplacesOneSectionAndKeepsEveryOtherLine) {
    const QByteArray before =
        "[General]\r\nLineale=1\r\n[mru]\r\nMRU0=/old\r\nMRU1=/older\r\n\r\n[BIBO]\r\nBiboW=200\r\n";
    // "[mru]" matches regardless of case and is written back as "[MRU]". The blank line at the
    // section's end goes with the section, the other sections keep their lines, and every line
    // ends in CRLF.
    EXPECT_EQ(ReplaceIniSection(before, "MRU", {{"MRU0", "/new"}}),
              "[General]\r\nLineale=1\r\n[MRU]\r\nMRU0=/new\r\n[BIBO]\r\nBiboW=200\r\n");
    // A new section goes to the end; a value the file's code cannot hold is left out, not changed.
    EXPECT_EQ(ReplaceIniSection("[General]\nA=1\n", "MRU", {{"MRU0", "/a"}, {"MRU1", "/\u0436"}}),
              "[General]\r\nA=1\r\n[MRU]\r\nMRU0=/a\r\n");
}

TEST_F(MainWindowTest, RecentFilesAndTheBackupIntervalComeFromTheSettings) {
    const QString ini = TMainWindow::SettingsFilePath();
    QDir().mkpath(QFileInfo(ini).absolutePath());
    {
        QFile f(ini);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Five recent entries are stored, one more than the window loads, as the four-item check
        // shows.
        f.write("[General]\r\nAutospeichern=1\r\nAutospeichernMin=120000\r\n[MRU]\r\n"
                "MRU0=/a.krv7\r\nMRU1=/b.krv7\r\nMRU2=/c.krv7\r\nMRU3=/d.krv7\r\nMRU4=/e.krv7\r\n");
    }
    TMainWindow& w = StartWindow(1);
    EXPECT_EQ(w.RecentFiles.Items(), (std::vector<QString>{"/a.krv7", "/b.krv7", "/c.krv7", "/d.krv7"}));
    EXPECT_TRUE(w.AutoSaveActive());
    // AutospeichernMin is read as milliseconds: 120000 ms is the 2 × 60 × 1000 checked here.
    EXPECT_EQ(w.AutoSaveIntervalMs(), 2 * 60 * 1000);
    w.RecentFiles.Add("/new.krv7");
    // Closing writes the settings back. The new file goes first at MRU0, the loaded entries move
    // down to MRU4, and nothing is written after MRU4.
    w.close();
    const TIniReader read = TIniReader::FromFile(ini);
    EXPECT_EQ(read.ReadString("MRU", "MRU0", {}), "/new.krv7");
    EXPECT_EQ(read.ReadString("MRU", "MRU4", {}), "/d.krv7");
    EXPECT_FALSE(read.HasKey("MRU", "MRU5"));
    EXPECT_EQ(read.ReadInteger("General", "AutospeichernMin", 0), 120000);
    // The settings file is removed so later windows do not start with these entries.
    QFile::remove(ini);
}

} // namespace
} // namespace korvo::test
