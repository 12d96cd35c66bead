// The real korvo window on an X server of its own (Xvfb) opens the large document named on its
// command line (100 pages of 2,000 mixed objects), shows its stored page before the rest is read,
// and Ctrl+S writes back the bytes it read.
#include "document/document.h"
#include "documentpages.h"
#include "support/object_builders.h"
#include "xvfb_run.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace korvo {
namespace {

TEST(OpenLargeDrive, StoredPageShowsFirstAndCtrlSWritesTheDocumentBack) {
    if (!test::ToolsPresent({"xvfb-run", "xdotool", "import", "convert"})) {
        GTEST_SKIP() << "needs xvfb-run, xdotool and ImageMagick";
    }
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("large.krv7"));
    {
        TDocument document;
        bench::BuildMixedDocument(document, 100, 2000);
        // No pictures: a picture's key is the run's (a load keeps the stored key only when the run
        // has not handed it out yet), so a save in another run may write other keys.
        for (const auto& page : document.Pages) {
            std::erase_if(page->Objects, [](const TElementPtr& e) { return e->TypeCode == tcBitmap; });
        }
        // The stored page carries the red marker the drive looks for, and no dimension (a dimension
        // stores the text layout of its first paint, which a plain load never makes).
        document.CurrentPageIndex = 3;
        TEditor& shown = *document.Pages[3];
        std::erase_if(shown.Objects, [](const TElementPtr& e) { return e->TypeCode == tcDimension; });
        auto marker = test::Rect(300, 300, 380, 380);
        test::Shape(*marker, true, 0x0000FF, 2, 0x0000FF, 0);
        shown.AddObject(std::move(marker));
        ASSERT_TRUE(SaveDocumentFile(document, path, DocumentFileMode::Document).Ok);
    }
    QByteArray expected;
    {
        QFile written(path);
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        expected = written.readAll();
    }
    const QDateTime writtenAt = QFileInfo(path).lastModified();

    QProcessEnvironment env = test::KorvoEnvironment(dir, true);
    env.insert(QStringLiteral("KORVO_REPORT_FIRST_PAINT"), QStringLiteral("1"));
    std::string log;
    const int status =
        test::RunOnXvfb(env, 190,
                        {QStringLiteral(KORVO_SOURCE_DIR "/tests/app/drive_window.sh"),
                         QStringLiteral(KORVO_PATH), path, dir.path(), QStringLiteral("steps")},
                        log);
    const std::string korvoLog = test::ReadLog(dir, "korvo.log");
    log += test::ReadLog(dir, "drive.log") + korvoLog;
    ASSERT_NE(status, 4) << "no korvo window appeared\n" << log;
    ASSERT_NE(status, 2) << "the red marker did not show on the screen\n" << log;
    EXPECT_EQ(status, 0) << log;

    // The stored page (the fourth) was painted with only the pages up to it read.
    const QRegularExpressionMatch paint =
        QRegularExpression(QStringLiteral("first page painted after (\\d+) ms .*; pages read: (\\d+)"))
            .match(QString::fromStdString(korvoLog));
    ASSERT_TRUE(paint.hasMatch()) << log;
    EXPECT_EQ(paint.captured(2).toInt(), 4) << log;
    std::printf("%s", korvoLog.c_str());

    EXPECT_GT(QFileInfo(path).lastModified(), writtenAt) << "Ctrl+S wrote nothing\n" << log;
    QFile saved(path);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_TRUE(saved.readAll() == expected) << "the saved document differs from the one opened\n" << log;
}

} // namespace
} // namespace korvo
