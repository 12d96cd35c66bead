// The print command and its preview in the main window: the range choices of one and of several
// pages, each page's settings kept while the tabs change, the drag that moves the drawing, the page
// choice behind "...", "Apply", and printing a selection into a PDF read by pdfinfo.
#include "dialogs/pagechoicedialog.h"
#include "editor/page.h"
#include "output/output_support.h"
#include "shell/pagetabs.h"
#include "shell/printpreview.h"
#include "shell_support.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTemporaryDir>

namespace korvo {
namespace {

using test::MainWindowTest;

// The fixture answers every dialog the window runs through ExecDialog: the preview is shown,
// handed to OnPreview, then hidden and reported as accepted. The page choice dialog goes to
// OnChoice, or is accepted unchanged when none is set. Any other dialog is rejected. Tests set
// these callbacks before triggering the Print action.
class PrintPreviewTest : public MainWindowTest {
protected:
    // A window with the given number of pages, each holding a line, and the preview's dialogs
    // answered by the test.
    TMainWindow& Start(int pages) {
        // StartWindow(1) brings the first page, so the loop adds only the rest: Start(3) adds
        // "Page 2" and "Page 3".
        TMainWindow& w = StartWindow(1);
        for (int i = 1; i < pages; ++i) {
            w.AddPage(QStringLiteral("Page %1").arg(i + 1));
        }
        // Every page gets the same line, so each has a drawing to preview and print.
        for (const auto& page : w.Pages) {
            page->AddObject(test::MakePolyline({{200, 200}, {1200, 600}}, 4, clBlack));
        }
        w.ExecDialog = [this](QDialog& dialog) {
            if (auto* preview = qobject_cast<PrintPreview*>(&dialog)) {
                // The main window's visibility is read while the preview is open, so a test can
                // check it was hidden during printing.
                mainHidden_ = !window_->isVisible();
                // The preview is visible while OnPreview runs, so the callback can resize, grab
                // and drag it.
                preview->show();
                if (OnPreview) {
                    OnPreview(*preview);
                }
                preview->hide();
                // Answering Accepted closes the preview as if confirmed, so its settings stay with
                // the pages, as the later tests check.
                return int(QDialog::Accepted);
            }
            if (auto* choice = qobject_cast<PageChoiceDialog*>(&dialog)) {
                return OnChoice ? OnChoice(*choice) : int(QDialog::Accepted);
            }
            return int(QDialog::Rejected);
        };
        return w;
    }

    std::function<void(PrintPreview&)> OnPreview;
    std::function<int(PageChoiceDialog&)> OnChoice;
    bool mainHidden_ = false;
};

// With one page there is no other page to choose or apply to, so the range group and Apply are
// off, and the current page is the range.
TEST_F(PrintPreviewTest, OnePageDisablesTheRangeAndApply) {
    TMainWindow& w = Start(1);
    bool shown = false;
    OnPreview = [&](PrintPreview& preview) {
        shown = true;
        EXPECT_FALSE(preview.RangeGroup()->isEnabled());
        EXPECT_FALSE(preview.ApplyButton()->isEnabled());
        EXPECT_TRUE(preview.CurrentPageButton()->isChecked());
        EXPECT_FALSE(preview.SelectionField()->isEnabled());
        EXPECT_EQ(preview.Tabs()->count(), 1);
        EXPECT_GT(preview.Geometry().SheetWidth, 0);
    };
    // Selecting everything first lets the last check show that the Print command clears the
    // selection.
    Page().SelectAll();
    ASSERT_TRUE(w.Action(CommandId::Print)->isEnabled());
    w.Action(CommandId::Print)->trigger();
    EXPECT_TRUE(shown);
    EXPECT_TRUE(mainHidden_);
    // The main window is hidden during the preview and shown again afterwards.
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(Page().SelectedCount(), 0); // printing starts with nothing selected
}

TEST_F(PrintPreviewTest, EachPageKeepsItsSettingsAndApplyCopiesThem) {
    TMainWindow& w = Start(3);
    OnPreview = [&](PrintPreview& preview) {
        EXPECT_TRUE(preview.RangeGroup()->isEnabled());
        EXPECT_TRUE(preview.ApplyButton()->isEnabled());
        EXPECT_EQ(preview.CurrentIndex(), 2); // the page shown in the window
        preview.PercentSpin()->setValue(50);
        preview.AcrossSpin()->setValue(2);
        preview.PortraitButton()->setChecked(true);
        // Tab 0 has not been touched, so it shows its own defaults: 100 percent, landscape and one
        // sheet across.
        preview.Tabs()->setCurrentIndex(0);
        EXPECT_EQ(preview.PercentSpin()->value(), 100);
        EXPECT_TRUE(preview.LandscapeButton()->isChecked());
        EXPECT_EQ(preview.AcrossSpin()->value(), 1);
        preview.Tabs()->setCurrentIndex(2);
        EXPECT_EQ(preview.PercentSpin()->value(), 50);
        EXPECT_EQ(preview.AcrossSpin()->value(), 2);
        EXPECT_TRUE(preview.PortraitButton()->isChecked());
        // The slider follows the spin box; 1:1 disables both.
        EXPECT_EQ(preview.PercentSlider()->value(), 50);
        preview.OneToOneButton()->setChecked(true);
        EXPECT_FALSE(preview.PercentSpin()->isEnabled());
        // Returning to the user scale before Apply means the 50 percent kept on this tab is what
        // gets copied.
        preview.UserScaleButton()->setChecked(true);
        // Apply copies this tab's scale and orientation to every page but, as the checks below
        // show, not its sheets across.
        preview.ApplyButton()->click();
    };
    w.Action(CommandId::Print)->trigger();
    for (const auto& page : w.Pages) {
        EXPECT_EQ(page->Print.ScalePercent, 50);
        EXPECT_TRUE(page->Print.Portrait);
    }
    // The banner is the page's own.
    EXPECT_EQ(w.Pages[2]->Print.SheetsAcross, 2);
    EXPECT_EQ(w.Pages[0]->Print.SheetsAcross, 1);
}

TEST_F(PrintPreviewTest, DraggingMovesTheDrawing) {
    TMainWindow& w = Start(1);
    OnPreview = [&](PrintPreview& preview) {
        preview.resize(1000, 700);
        TPreviewArea& area = *preview.Area();
        const std::vector<TPreviewSheet> sheets = area.Sheets();
        ASSERT_FALSE(sheets.empty());
        const TPrintScale scale = area.Scale();
        ASSERT_GT(scale.X, 0);
        // The drag starts at the first sheet's centre, so the press lands on the drawing.
        const QPointF start = sheets[0].Sheet.center();
        const auto send = [&](QEvent::Type type, QPointF at, Qt::MouseButtons buttons) {
            // The button is always LeftButton; the buttons argument says whether it is still held,
            // which is how the move after the release is told apart.
            QMouseEvent event(type, at, area.mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
            QCoreApplication::sendEvent(&area, &event);
        };
        send(QEvent::MouseButtonPress, start, Qt::LeftButton);
        send(QEvent::MouseMove, start + QPointF(30, 12), Qt::LeftButton);
        send(QEvent::MouseButtonRelease, start + QPointF(30, 12), Qt::NoButton);
        send(QEvent::MouseMove, start + QPointF(90, 90), Qt::NoButton); // released: no effect
        // The offset moves against the drag, in page units: 30 pixels at a scale.X of 0.5 would
        // give an OffsetX of -60.
        EXPECT_NEAR(preview.Settings().OffsetX, -30 / scale.X, 0.01);
        EXPECT_NEAR(preview.Settings().OffsetY, -12 / scale.Y, 0.01);
        test::KeepRendering(preview.grab().toImage(), QStringLiteral("print-preview.png"));
    };
    w.Action(CommandId::Print)->trigger();
    // Kept with the page when the preview closes.
    EXPECT_LT(Page().Print.OffsetX, 0);
}

TEST_F(PrintPreviewTest, SelectionPrintsTheChosenPagesIntoAPdf) {
    // The PDF page count is read by running pdfinfo, so the test is skipped where that program is
    // missing.
    if (!test::HasProgram(QStringLiteral("pdfinfo"))) {
        GTEST_SKIP() << "pdfinfo is not installed";
    }
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("printed.pdf"));
    TMainWindow& w = Start(3);
    OnChoice = [](PageChoiceDialog& choice) {
        // Preselected from the field "3,1".
        EXPECT_TRUE(choice.List()->item(0)->isSelected());
        EXPECT_FALSE(choice.List()->item(1)->isSelected());
        EXPECT_TRUE(choice.List()->item(2)->isSelected());
        // Adding page 2 to the list should make the field read "1,2,3" once the dialog is
        // accepted.
        choice.List()->item(1)->setSelected(true);
        return int(QDialog::Accepted);
    };
    OnPreview = [&](PrintPreview& preview) {
        preview.SelectionButton()->setChecked(true);
        EXPECT_TRUE(preview.SelectionField()->isEnabled());
        preview.SelectionField()->setText(QStringLiteral("3,1"));
        // The field's one-based "3,1" becomes zero-based indices in ascending order.
        EXPECT_EQ(preview.PagesToPrint(), (std::vector<int>{0, 2}));
        preview.Printer().setOutputFormat(QPrinter::PdfFormat);
        preview.Printer().setOutputFileName(pdf);
        EXPECT_TRUE(preview.PrintPages());
        const test::ProgramRun info = test::RunProgram(QStringLiteral("pdfinfo"), {pdf});
        // pdfinfo's "Pages:" line shows that only the two chosen pages were printed.
        EXPECT_TRUE(
            QString::fromUtf8(info.out).contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\n"))))
            << info.out.toStdString();
        // The "..." button opens the page choice dialog preselected from the field, and the field
        // is rewritten in ascending order from the accepted choice.
        preview.ChoosePagesButton()->click();
        EXPECT_EQ(preview.SelectionField()->text(), QStringLiteral("1,2,3"));
    };
    w.Action(CommandId::Print)->trigger();
}

} // namespace
} // namespace korvo
