// Picture export and the clipboard copy from the main window: the export dialog's sizes and
// enabled states, every format written through the file dialog and read back by ImageMagick, the
// page unchanged by an export, and the clipboard's picture and SVG.
#include "dialogs/clipboarddialog.h"
#include "dialogs/exportdialog.h"
#include "editor/page.h"
#include "output/output_support.h"
#include "shell_support.h"

#include <QClipboard>
#include <QGroupBox>
#include <QLabel>
#include <QMimeData>
#include <QRadioButton>
#include <QSlider>
#include <QTemporaryDir>

namespace korvo {
namespace {

using test::MainWindowTest;

TEST(ExportDialogSizes, FollowFormatScopeAndResolution) {
    ExportDialog dialog;
    // The bounds of all elements are 1000 × 500 page units.
    dialog.SetPage(297, 210, TRectF{200, 300, 1200, 800}, TRectF{200, 300, 400, 400}, false);
    EXPECT_TRUE(dialog.FormatButton(ExportFormat::Gif)->isChecked());
    EXPECT_EQ(dialog.Dpi(), 150);
    // The whole page at 150 dpi: 297 / 25.4 × 150 ≈ 1753.9 and 210 / 25.4 × 150 ≈ 1240.2, which
    // round to 1754 × 1240.
    EXPECT_EQ(dialog.PixelSizeLabel()->text(), QStringLiteral("1754 x 1240"));
    EXPECT_EQ(dialog.SourceSizeLabel()->text(), QStringLiteral("297.0 mm x 210.0 mm"));
    EXPECT_EQ(dialog.DpiLabel()->text(), QStringLiteral("150 dpi"));

    dialog.ScopeButton(ExportScope::AllElements)->setChecked(true);
    dialog.SetDpi(100);
    // The expected labels imply a 40-unit margin on each side and ten page units to the
    // millimetre: (1000 + 80) / 10 = 108.0 and (500 + 80) / 10 = 58.0.
    EXPECT_EQ(dialog.SourceSizeLabel()->text(), QStringLiteral("108.0 mm x 58.0 mm"));
    // At 100 dpi: 108 / 25.4 × 100 ≈ 425.2 and 58 / 25.4 × 100 ≈ 228.3.
    EXPECT_EQ(dialog.PixelSizeLabel()->text(), QStringLiteral("425 x 228"));
    // The origin is the bounds' corner minus the margin: 200 − 40 = 160 and 300 − 40 = 260.
    EXPECT_EQ(dialog.Sizes().Origin.X, 160);
    EXPECT_EQ(dialog.Sizes().Origin.Y, 260);

    // SVG and EMF measure in page units and have no colour or resolution.
    dialog.ScopeButton(ExportScope::WholePage)->setChecked(true);
    dialog.SetFormat(ExportFormat::Svg);
    // In page units, the whole page is 297 × 10 by 210 × 10.
    EXPECT_EQ(dialog.PixelSizeLabel()->text(), QStringLiteral("2970 x 2100"));
    EXPECT_FALSE(dialog.DpiSlider()->isEnabled());
    EXPECT_FALSE(dialog.ColourGroup()->isEnabled());

    // GIF and JPG are coloured; BMP chooses.
    dialog.SetFormat(ExportFormat::Bmp);
    EXPECT_TRUE(dialog.ColourGroup()->isEnabled());
    dialog.BlackAndWhiteButton()->setChecked(true);
    EXPECT_TRUE(dialog.BlackAndWhite());
    // Switching to GIF forces the coloured choice and locks the group, so BMP's black-and-white
    // choice is lost and must be picked again after returning to BMP.
    dialog.SetFormat(ExportFormat::Gif);
    EXPECT_TRUE(dialog.ColouredButton()->isChecked());
    EXPECT_FALSE(dialog.ColourGroup()->isEnabled());
    EXPECT_FALSE(dialog.BlackAndWhite());
    dialog.SetFormat(ExportFormat::Bmp);
    dialog.BlackAndWhiteButton()->setChecked(true);
    EXPECT_TRUE(dialog.BlackAndWhite());

    // "Selected elements" needs a selection.
    EXPECT_FALSE(dialog.ScopeButton(ExportScope::SelectedElements)->isEnabled());
    // With a selection present, the selected-elements scope becomes usable.
    dialog.SetPage(297, 210, TRectF{200, 300, 1200, 800}, TRectF{200, 300, 400, 400}, true);
    dialog.ScopeButton(ExportScope::SelectedElements)->setChecked(true);
    EXPECT_EQ(dialog.Scope(), ExportScope::SelectedElements);
    // When the selection goes away, a selected-elements scope falls back to the whole page.
    dialog.SetPage(297, 210, TRectF{200, 300, 1200, 800}, TRectF{}, false);
    EXPECT_EQ(dialog.Scope(), ExportScope::WholePage);
}

class ExportWindowTest : public MainWindowTest {
protected:
    TMainWindow& Start() {
        TMainWindow& w = StartWindow(1);
        TEditor& page = Page();
        // The polyline runs from (200, 300) to (1200, 800), the same corners as the bounds used in
        // the dialog test.
        page.AddObject(test::MakePolyline({{200, 300}, {1200, 800}}, 6, 0x0000FF));
        page.AddObject(test::MakeText(QStringLiteral("K1"), {300, 600}, 60, clBlack));
        page.OnStateChanged(); // the commands that need objects follow
        // Export and clipboard dialogs go to the per-test hooks, and an unset hook accepts with
        // the dialog's defaults. Any other dialog is rejected.
        w.ExecDialog = [this](QDialog& dialog) {
            if (auto* exporting = qobject_cast<ExportDialog*>(&dialog)) {
                return OnExport ? OnExport(*exporting) : int(QDialog::Accepted);
            }
            if (auto* clipboard = qobject_cast<ClipboardDialog*>(&dialog)) {
                return OnClipboard ? OnClipboard(*clipboard) : int(QDialog::Accepted);
            }
            return int(QDialog::Rejected);
        };
        // A chosen name without a suffix gets the format's suffix added, and the offered folder
        // and filter are recorded for later checks.
        w.ChooseSaveFile = [this](const QString& folder, const QString&, const QString& filter,
                                  const QString& suffix) {
            folders_.push_back(folder);
            filters_.push_back(filter);
            QString path = savePath_;
            if (!path.isEmpty() && QFileInfo(path).suffix().isEmpty()) {
                path += u'.' + suffix;
            }
            return path;
        };
        return w;
    }

    std::function<int(ExportDialog&)> OnExport;
    std::function<int(ClipboardDialog&)> OnClipboard;
    QString savePath_;
    QStringList folders_;
    QStringList filters_;
    QTemporaryDir dir_;
};

TEST_F(ExportWindowTest, EveryFormatIsWrittenAndThePageStaysAsItWas) {
    TMainWindow& w = Start();
    TEditor& page = Page();
    // Selecting the first object enables the selected-elements scope that the BMP case uses.
    page.Objects.front()->SetSelected(true);
    // The page's bytes before any export, compared after each export.
    const QByteArray before = test::PageBytes(page);
    struct Case {
        ExportFormat format;
        ExportScope scope;
        const char* name;
        const char* identified; // ImageMagick's format, empty: not a raster
    };
    const Case cases[] = {
        {ExportFormat::Gif, ExportScope::WholePage, "page.gif", "GIF"},
        {ExportFormat::Jpeg, ExportScope::AllElements, "all.jpg", "JPEG"},
        {ExportFormat::Bmp, ExportScope::SelectedElements, "selected.bmp", "BMP3"},
        {ExportFormat::Emf, ExportScope::AllElements, "all.emf", ""},
        {ExportFormat::Svg, ExportScope::WholePage, "page.svg", ""},
    };
    for (const Case& c : cases) {
        TExportSizes sizes;
        OnExport = [&](ExportDialog& dialog) {
            dialog.SetFormat(c.format);
            dialog.ScopeButton(c.scope)->setChecked(true);
            // Sizes is read after the format and scope are set, so it holds the values the export
            // will use.
            sizes = dialog.Sizes();
            return int(QDialog::Accepted);
        };
        savePath_ = dir_.filePath(QString::fromLatin1(c.name));
        w.Action(CommandId::ExportImage)->trigger();
        ASSERT_TRUE(QFileInfo::exists(savePath_)) << c.name;
        if (c.format == ExportFormat::Gif) {
            EXPECT_EQ(sizes.PixelsX, 1754);
            EXPECT_EQ(sizes.PixelsY, 1240);
        }
        // Exporting must change neither the page nor its selection.
        EXPECT_EQ(test::PageBytes(page), before) << c.name;
        EXPECT_TRUE(page.Objects.front()->Selected) << c.name;
        // Only raster files are checked, and only where ImageMagick's identify is installed. It
        // prints the format, width and height, which must match the dialog's sizes.
        if (*c.identified != 0 && test::HasProgram(QStringLiteral("identify"))) {
            const test::ProgramRun run =
                test::RunProgram(QStringLiteral("identify"),
                                 {QStringLiteral("-format"), QStringLiteral("%m %w %h"), savePath_});
            EXPECT_EQ(QString::fromUtf8(run.out), QStringLiteral("%1 %2 %3")
                                                      .arg(QLatin1String(c.identified))
                                                      .arg(sizes.PixelsX)
                                                      .arg(sizes.PixelsY))
                << c.name;
        }
    }
    // The file dialog offers each format's filter and starts in the folder of the last export.
    EXPECT_EQ(filters_.front(), ExportFilter(ExportFormat::Gif));
    EXPECT_EQ(folders_.back(), dir_.path());
    EXPECT_EQ(w.Settings().ExportFolder, dir_.path());
}

TEST_F(ExportWindowTest, CancelWritesNothingAndFailuresAreReported) {
    TMainWindow& w = Start();
    OnExport = [](ExportDialog&) { return int(QDialog::Rejected); };
    savePath_ = dir_.filePath(QStringLiteral("never.gif"));
    w.Action(CommandId::ExportImage)->trigger();
    // A rejected export dialog stops before the file dialog, so no filter was recorded.
    EXPECT_TRUE(filters_.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(savePath_));

    // Without a hook the dialog is accepted, but the folder does not exist, so writing fails with
    // one critical message.
    OnExport = nullptr;
    savePath_ = dir_.filePath(QStringLiteral("no such folder/page.gif"));
    w.Action(CommandId::ExportImage)->trigger();
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_.front().first, QMessageBox::Critical);
}

TEST_F(ExportWindowTest, ClipboardHoldsThePictureAndItsSvg) {
    TMainWindow& w = Start();
    TEditor& page = Page();
    OnClipboard = [](ClipboardDialog& dialog) {
        // With nothing selected, the selection scope is disabled, and the defaults are all
        // elements at 300 dpi.
        EXPECT_FALSE(dialog.SelectionButton()->isEnabled());
        EXPECT_TRUE(dialog.AllButton()->isChecked());
        EXPECT_TRUE(dialog.DpiButton(300)->isChecked());
        dialog.DpiButton(75)->setChecked(true);
        return int(QDialog::Accepted);
    };
    w.Action(CommandId::ClipboardExport)->trigger();
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    ASSERT_TRUE(data->hasImage());
    const QImage image = qvariant_cast<QImage>(data->imageData());
    // The bounds with 4 mm round them at 75 dpi: round((x2 − x1 + 80) / 254 × 75).
    const TRectF bounds = page.DrawingBounds();
    EXPECT_EQ(image.width(), std::lround((bounds.Right - bounds.Left + 80) / 254 * 75));
    EXPECT_EQ(image.height(), std::lround((bounds.Bottom - bounds.Top + 80) / 254 * 75));
    // The clipboard also carries SVG text alongside the picture.
    EXPECT_TRUE(data->data(QStringLiteral("image/svg+xml")).startsWith("<?xml"));

    // Selecting the text enables the selection scope, and the dialog then checks it by default.
    page.Objects.back()->SetSelected(true);
    OnClipboard = [](ClipboardDialog& dialog) {
        EXPECT_TRUE(dialog.SelectionButton()->isEnabled());
        EXPECT_TRUE(dialog.SelectionButton()->isChecked());
        return int(QDialog::Accepted);
    };
    w.Action(CommandId::ClipboardExport)->trigger();
    // The copy leaves the selection in place.
    EXPECT_TRUE(page.Objects.back()->Selected);
}

} // namespace
} // namespace korvo
