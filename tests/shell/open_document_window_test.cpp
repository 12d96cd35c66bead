// Opening a large document in the window page by page: the stored page is shown and painted while
// the rest is still read, the whole document arrives as the plain load reads it, Cancel (or closing
// the window) during the reading puts back the document the window had, as it was, and damage
// before the stored page leaves the pages read with the last one shown.
#include "dialogs/progresswindow.h"
#include "document/documentfile.h"
#include "documentpages.h"
#include "shell/pagetabs.h"
#include "shell/pageview.h"
#include "shell_support.h"

#include <QPushButton>
#include <QTemporaryDir>

namespace korvo::test {
namespace {

constexpr int kPages = 24;
constexpr int kShownPage = 5;

class OpenDocumentWindow : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        // The benchmarks' mixed drawing, with a stored page that is not the first.
        TDocument document;
        bench::BuildMixedDocument(document, kPages, 300);
        document.CurrentPageIndex = kShownPage;
        // A dimension lays out its text when it is first painted and stores that layout: without
        // dimensions on the page the window paints, the window's document saves as a plain load's.
        std::erase_if(document.Pages[kShownPage]->Objects,
                      [](const TElementPtr& e) { return e->TypeCode == tcDimension; });
        large_ = dir_.filePath(QStringLiteral("large.krv7"));
        ASSERT_TRUE(SaveDocumentFile(document, large_, DocumentFileMode::Document).Ok);
    }

    TMainWindow& Start() {
        TMainWindow& w = StartWindow(1);
        w.ChooseOpenFile = [this](const QString&, const QString&) { return openPath_; };
        w.QuestionSink = [](const QString&, const QString&, QMessageBox::StandardButtons) {
            return QMessageBox::No; // the save question: open without saving
        };
        return w;
    }

    TPageView& View() { return *window_->findChild<TPageView*>(); }
    TPageTabs& Tabs() { return *window_->findChild<TPageTabs*>(); }

    QTemporaryDir dir_;
    QString large_;
    QString openPath_;
};

TEST_F(OpenDocumentWindow, StoredPageIsPaintedBeforeTheRestIsReadAndTheWholeDocumentArrives) {
    TMainWindow& w = Start();
    std::size_t pagesRead = 0;
    const TEditor* shownAfterItsRecord = nullptr;
    w.OnPageRead = [&](const TPageRead& read) {
        ++pagesRead;
        if (read.PageIndex == kShownPage + 1) {
            shownAfterItsRecord = View().Page();
        }
    };
    openPath_ = large_;
    w.onOpenDocument();

    EXPECT_EQ(w.PagesReadAtFirstPaint(), kShownPage + 1);
    ASSERT_EQ(w.Pages.size(), std::size_t{kPages});
    EXPECT_EQ(pagesRead, std::size_t{kPages});
    EXPECT_EQ(shownAfterItsRecord, w.Pages[kShownPage].get());
    EXPECT_EQ(View().Page(), w.Pages[kShownPage].get());
    EXPECT_EQ(w.CurrentPage(), w.Pages[kShownPage].get());
    EXPECT_EQ(Tabs().count(), kPages);

    // The end of a successful open: name, caption, recent files, a clean document.
    EXPECT_EQ(w.DocumentFileName, large_);
    EXPECT_TRUE(w.windowTitle().contains(large_));
    EXPECT_EQ(w.RecentFiles.Items().front(), large_);
    EXPECT_FALSE(w.Document.IsDirty());
    EXPECT_TRUE(messages_.empty());

    TDocument plain;
    ASSERT_TRUE(LoadDocumentFile(plain, large_, DocumentLoadMode::Document).Ok);
    EXPECT_EQ(SaveDocumentBytes(w.Document, DocumentFileMode::Document),
              SaveDocumentBytes(plain, DocumentFileMode::Document));
}

TEST_F(OpenDocumentWindow, AbandonedOpenPutsBackThePreviousDocumentAsItWas) {
    enum class Way : std::uint8_t { CancelButton, CloseWindow };
    for (const Way way : {Way::CancelButton, Way::CloseWindow}) {
        SCOPED_TRACE(way == Way::CancelButton ? "Cancel button" : "window closed");
        QFile::remove(TMainWindow::SettingsFilePath()); // no recent files of the run before
        TMainWindow& w = Start();
        // The document before: a file of two pages, its second page shown and changed.
        TDocument small;
        small.AddPage(QStringLiteral("Before 1"));
        small.AddPage(QStringLiteral("Before 2"));
        const QString before = dir_.filePath(QStringLiteral("before.krv7"));
        ASSERT_TRUE(SaveDocumentFile(small, before, DocumentFileMode::Document).Ok);
        openPath_ = before;
        w.onOpenDocument();
        ASSERT_EQ(w.DocumentFileName, before);
        Tabs().setCurrentIndex(1);
        TEditor* changed = w.CurrentPage();
        changed->PushUndo();
        changed->AddObject(std::make_unique<TElemSolderPoint>());
        const QByteArray bytesBefore = SaveDocumentBytes(w.Document, DocumentFileMode::Document);
        const QString captionBefore = w.windowTitle();

        w.OpenProgressDelayMs = 0;
        std::size_t pagesRead = 0;
        bool stopped = false;
        w.OnPageRead = [&](const TPageRead&) {
            ++pagesRead;
            auto* progress = w.findChild<ProgressWindow*>();
            if (stopped || progress == nullptr || !progress->isVisible()) {
                return;
            }
            stopped = true;
            if (way == Way::CancelButton) {
                progress->CancelButton()->click();
            } else {
                w.close();
            }
        };
        openPath_ = large_;
        w.onOpenDocument();

        ASSERT_TRUE(stopped);
        EXPECT_LT(pagesRead, std::size_t{kPages});
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(w.findChild<ProgressWindow*>(), nullptr);
        EXPECT_EQ(SaveDocumentBytes(w.Document, DocumentFileMode::Document), bytesBefore);
        EXPECT_EQ(w.DocumentFileName, before);
        EXPECT_EQ(w.windowTitle(), captionBefore);
        EXPECT_FALSE(w.DocumentModified);
        // The changed page is back in view with its history.
        EXPECT_EQ(Tabs().count(), 2);
        EXPECT_EQ(w.CurrentPage(), changed);
        EXPECT_EQ(View().Page(), changed);
        EXPECT_TRUE(changed->CanUndo());
        EXPECT_TRUE(std::find(w.RecentFiles.Items().begin(), w.RecentFiles.Items().end(), large_) ==
                    w.RecentFiles.Items().end());
        EXPECT_TRUE(messages_.empty());

        // The next open goes through.
        w.OnPageRead = {};
        w.onOpenDocument();
        EXPECT_EQ(w.Pages.size(), std::size_t{kPages});
        EXPECT_EQ(w.DocumentFileName, large_);
        w.CloseQuery = [] { return true; };
        w.close();
        window_.reset();
    }
}

TEST_F(OpenDocumentWindow, DamageBeforeTheStoredPageShowsTheLastPageReadAndTheMessage) {
    TMainWindow& w = Start();
    // The file cut a little after its third page record: the stored sixth page is never read.
    QByteArray bytes;
    {
        QFile file(large_);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        bytes = file.readAll();
    }
    std::size_t thirdEnds = 0;
    TDocument probe;
    (void)LoadDocumentBytes(probe, bytes, DocumentLoadMode::Document, QStringLiteral("probe"),
                            [&](const TPageRead& read) {
                                thirdEnds = static_cast<std::size_t>(read.Fraction * double(bytes.size()));
                                return read.PageIndex < 2;
                            });
    const QString cut = dir_.filePath(QStringLiteral("cut.krv7"));
    {
        QFile file(cut);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes.first(static_cast<qsizetype>(thirdEnds) + 500));
    }
    openPath_ = cut;
    w.onOpenDocument();

    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0].first, QMessageBox::Critical);
    EXPECT_TRUE(w.DocumentFileName.isEmpty());
    ASSERT_GE(w.Pages.size(), 3u);
    EXPECT_LT(w.Pages.size(), std::size_t{kShownPage});
    EXPECT_EQ(Tabs().count(), static_cast<int>(w.Pages.size()));
    EXPECT_EQ(w.CurrentPage(), w.Pages.back().get());
    EXPECT_EQ(View().Page(), w.Pages.back().get());
    EXPECT_TRUE(WaitFor([&] { return w.PagesReadAtFirstPaint() == static_cast<int>(w.Pages.size()); }));
}

} // namespace
} // namespace korvo::test
