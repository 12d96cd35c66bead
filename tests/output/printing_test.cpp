// Printing: the sheet geometry and scales, banner offsets, "Center" and "Fit to page", the preview's
// sheet layout, the page selection field, and print jobs on a PDF writer checked by pdfinfo,
// pdftoppm and pdftotext.
#include "output/printing.h"

#include "output/output_support.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace korvo {
namespace {

using namespace test;

QPageLayout A4(QPageLayout::Orientation orientation, QMarginsF margins) {
    return QPageLayout(QPageSize(QPageSize::A4), orientation, margins, QPageLayout::Millimeter);
}

TEST(PrintGeometry, SheetAndPrintableAreaInPageUnits) {
    const TPrinterMetrics metrics =
        TPrinterMetrics::FromLayout(A4(QPageLayout::Landscape, QMarginsF(5, 6, 7, 8)), 600);
    const TPrintGeometry g = PrintGeometry(metrics);
    // Page layouts measure in whole points: a unit or three off the millimetres.
    EXPECT_NEAR(g.SheetWidth, 2970, 3);
    EXPECT_NEAR(g.SheetHeight, 2100, 3);
    EXPECT_NEAR(g.PrintableLeft, 50, 3);
    EXPECT_NEAR(g.PrintableTop, 60, 3);
    EXPECT_NEAR(g.PrintableRight, 2900, 3);
    EXPECT_NEAR(g.PrintableBottom, 2020, 3);
    EXPECT_NEAR(g.MarginRatio[0], 2970 / 50.0, 1);
    EXPECT_NEAR(g.MarginRatio[3], 2100 / 80.0, 1);

    // A margin of nothing counts as one pixel: the ratio is the sheet's size in pixels.
    const TPrinterMetrics fullMetrics =
        TPrinterMetrics::FromLayout(A4(QPageLayout::Portrait, QMarginsF()), 300);
    const TPrintGeometry full = PrintGeometry(fullMetrics);
    EXPECT_NEAR(full.MarginRatio[0], fullMetrics.SheetPixels.width(), 1e-9);
    EXPECT_NEAR(full.MarginRatio[2], full.MarginRatio[0], 1e-9);
    EXPECT_FALSE(TPrinterMetrics{}.Valid());
    EXPECT_EQ(PrintGeometry(TPrinterMetrics{}).SheetWidth, 0);
}

TEST(PrintGeometry, ScalesFollowTheModeAndPercentage) {
    const TPrinterMetrics metrics = TPrinterMetrics::FromLayout(A4(QPageLayout::Landscape, QMarginsF()), 600);
    TPrintSettings s;
    s.ScalePercent = 50;
    s.FreeScale = false; // 1:1: the percentage does not apply
    EXPECT_NEAR(PrinterScale(metrics, s).X, 600 / 254.0, 1e-9);
    s.FreeScale = true;
    EXPECT_NEAR(PrinterScale(metrics, s).X, 300 / 254.0, 1e-9);
    EXPECT_NEAR(PrinterScale(metrics, s, true).Y, 600 / 254.0, 1e-9);
    const TPrintGeometry g = PrintGeometry(metrics);
    EXPECT_NEAR(PreviewScale(QSize(297, 210), g, s).X, 0.05, 1e-4);
    EXPECT_EQ(PreviewScale(QSize(297, 210), TPrintGeometry{}, s).X, 0); // no metrics yet
}

TEST(PrintGeometry, BannerSheetsContinueLessTheOverlapWhateverThePercentage) {
    const TPrinterMetrics metrics =
        TPrinterMetrics::FromLayout(A4(QPageLayout::Landscape, QMarginsF(10, 10, 10, 10)), 600);
    const TPrintGeometry g = PrintGeometry(metrics);
    TPrintSettings s;
    s.SheetsAcross = 2;
    s.Overlap = 10;
    for (const int percent : {100, 50, 250}) {
        s.ScalePercent = percent;
        const TPrintScale scale = PrinterScale(metrics, s);
        const TPrintScale base = PrinterScale(metrics, s, true);
        const TPoint first = SheetOffset(0, 0, g, s, scale, base);
        const TPoint second = SheetOffset(1, 0, g, s, scale, base);
        EXPECT_EQ(first.X, 0) << percent;
        EXPECT_NEAR(second.X - first.X, (g.PrintableWidth() - 100) * 600 / 254, 1) << percent;
        EXPECT_EQ(SheetOffset(0, 1, g, s, scale, base).Y,
                  std::lround((g.PrintableHeight() - 100) * 600 / 254))
            << percent;
    }
    // The page's own offset moves every sheet by the same scaled amount.
    s.OffsetX = -100;
    s.ScalePercent = 50;
    const TPrintScale scale = PrinterScale(metrics, s);
    EXPECT_EQ(SheetOffset(0, 0, g, s, scale, PrinterScale(metrics, s, true)).X, std::lround(-100 * scale.X));
}

TEST(PrintGeometry, FitToPageAndCentre) {
    const TPrintGeometry g = PrintGeometry(
        TPrinterMetrics::FromLayout(A4(QPageLayout::Landscape, QMarginsF(10, 10, 10, 10)), 600));
    // A drawing exactly as wide as the printable area fits at 98 %.
    TPrintSettings s;
    const TRectF wide{100, 200, float(100 + g.PrintableWidth()), 500};
    ASSERT_TRUE(FitDrawing(s, g, wide));
    EXPECT_EQ(s.ScalePercent, 98);
    EXPECT_TRUE(s.FreeScale);
    // Centred in the printable area: equal room left and right.
    const double p = 0.98;
    const double left = (wide.Left - s.OffsetX) * p;
    const double right = g.PrintableWidth() - (wide.Right - s.OffsetX) * p;
    EXPECT_NEAR(left, right, 0.01);

    // Tiny and huge drawings are held to 10 to 400 %; a drawing without size changes nothing.
    TPrintSettings t;
    ASSERT_TRUE(FitDrawing(t, g, TRectF{0, 0, 1, 1}));
    EXPECT_EQ(t.ScalePercent, 400);
    ASSERT_TRUE(FitDrawing(t, g, TRectF{0, 0, 1e6f, 1e6f}));
    EXPECT_EQ(t.ScalePercent, 10);
    const TPrintSettings before = t;
    EXPECT_FALSE(FitDrawing(t, g, TRectF{5, 5, 5, 900}));
    EXPECT_EQ(t, before);

    // Centre puts the drawing in the middle of the whole sheet, margins included.
    TPrintSettings c;
    c.ScalePercent = 50;
    const TRectF box{1000, 1000, 1400, 1200};
    CentreDrawing(c, g, box, TPrintScale{1, 1});
    const double onSheetLeft = g.PrintableLeft + (box.Left - c.OffsetX) * 0.5;
    const double onSheetRight = g.SheetWidth - (g.PrintableLeft + (box.Right - c.OffsetX) * 0.5);
    EXPECT_NEAR(onSheetLeft, onSheetRight, 0.01);
    const TPrintSettings centred = c;
    CentreDrawing(c, g, TRectF{0, 0, 10, 10}, TPrintScale{0, 1}); // no scale yet: nothing happens
    EXPECT_EQ(c, centred);
}

TEST(PrintGeometry, PreviewSheetsAreCentredInTheArea) {
    const TPrintGeometry g = PrintGeometry(
        TPrinterMetrics::FromLayout(A4(QPageLayout::Landscape, QMarginsF(10, 10, 10, 10)), 600));
    const auto one = PreviewLayout(QSize(800, 600), 1, 1, g);
    ASSERT_EQ(one.size(), 1u);
    // Too wide by height (806 + 8 + 22 > 800): sized by width instead.
    EXPECT_EQ(one[0].Sheet, QRect(15, 28, 770, 544));
    EXPECT_EQ(one[0].Printable.left() - one[0].Sheet.left(), std::lround(770 / g.MarginRatio[0]));
    const auto grid = PreviewLayout(QSize(800, 600), 3, 2, g);
    ASSERT_EQ(grid.size(), 6u);
    EXPECT_EQ(grid[4].Column, 1);
    EXPECT_EQ(grid[4].Row, 1);
    EXPECT_EQ(grid[1].Sheet.left() - grid[0].Sheet.left(), grid[0].Sheet.width() + 8);
    EXPECT_EQ(grid[3].Sheet.top() - grid[0].Sheet.top(), grid[0].Sheet.height() + 8);
    EXPECT_TRUE(PreviewLayout(QSize(10, 10), 6, 6, g).empty());
    EXPECT_TRUE(PreviewLayout(QSize(800, 600), 1, 1, TPrintGeometry{}).empty());
}

TEST(PrintGeometry, SelectionField) {
    struct Case {
        const char* field;
        int page;
        bool chosen;
    };
    for (const Case& c :
         {Case{"3,1", 1, true}, Case{"3,1", 3, true}, Case{"3,1", 2, false}, Case{"13", 1, false},
          Case{"13", 3, false}, Case{"13", 13, true}, Case{"", 1, false}, Case{" 1", 1, false}}) {
        EXPECT_EQ(PageChosen(QString::fromLatin1(c.field), c.page), c.chosen) << c.field << " " << c.page;
    }
    EXPECT_EQ(SelectionField({2, 0, 2}), QStringLiteral("1,3"));
    EXPECT_EQ(SelectionField({}), QString());
    EXPECT_EQ(PrintJobTitle(QStringLiteral("/tmp/plant.krv7")), QStringLiteral("Korvo - [/tmp/plant.krv7]"));
}

// --- Print jobs on a PDF writer ------------------------------------------------------------------------

class PrintJob : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        if (!HasProgram(QStringLiteral("pdfinfo")) || !HasProgram(QStringLiteral("pdftoppm"))) {
            GTEST_SKIP() << "poppler-utils are not installed";
        }
    }

    // Prints the pages into a PDF on A4 sheets with the given margins (mm).
    QString PrintPdf(const std::vector<TEditor*>& pages, const QString& name, QMarginsF margins = {}) {
        const QString path = dir.filePath(name);
        TPrintJob job;
        job.Pages = pages;
        job.Title = PrintJobTitle(QStringLiteral("plant.krv7"));
        job.Resolution = 600;
        QString error;
        EXPECT_TRUE(PrintToPdf(path, A4(QPageLayout::Landscape, margins), job, &error))
            << error.toStdString();
        return path;
    }

    QString Info(const QString& path) {
        const ProgramRun run = RunProgram(QStringLiteral("pdfinfo"), {path});
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        return QString::fromUtf8(run.out);
    }

    static int PageCount(const QString& info) {
        const auto m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
        return m.hasMatch() ? m.captured(1).toInt() : -1;
    }

    // The PDF's pages as pictures at 254 dpi: one pixel per page unit at 1:1.
    std::vector<QImage> Pixels(const QString& path) {
        const QString prefix = dir.filePath(QStringLiteral("sheet"));
        const ProgramRun run =
            RunProgram(QStringLiteral("pdftoppm"),
                       {QStringLiteral("-r"), QStringLiteral("254"), QStringLiteral("-png"), path, prefix});
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        std::vector<QImage> sheets;
        for (int i = 1;; ++i) {
            QImage image(prefix + QStringLiteral("-%1.png").arg(i));
            if (image.isNull()) {
                break;
            }
            sheets.push_back(image.convertToFormat(QImage::Format_RGB32));
        }
        return sheets;
    }

    // The first and last dark pixel of a row; {-1, -1} when none.
    static std::pair<int, int> DarkRun(const QImage& image, int y) {
        int first = -1;
        int last = -1;
        for (int x = 0; x < image.width(); ++x) {
            if (qGray(image.pixel(x, y)) < 128) {
                first = first < 0 ? x : first;
                last = x;
            }
        }
        return {first, last};
    }

    QTemporaryDir dir;
};

TEST_F(PrintJob, PagesSheetsAndTitle) {
    TEditor a, b, c;
    for (TEditor* page : {&a, &b, &c}) {
        page->AddObject(MakePolyline({{100, 100}, {1100, 100}}, 4, clBlack));
    }
    const QString all = PrintPdf({&a, &b, &c}, QStringLiteral("all.pdf"));
    const QString info = Info(all);
    EXPECT_EQ(PageCount(info), 3);
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Title:\\s+Korvo - \\[plant.krv7\\]\\n"))))
        << info.toStdString();
    EXPECT_TRUE(info.contains(
        QRegularExpression(QStringLiteral("Page size:\\s+84[12](\\.\\d+)? x 595(\\.\\d+)? pts"))))
        << info.toStdString();

    // "3,1": pages 1 and 3; a 2 × 1 banner of one page takes two sheets, and a portrait page
    // turns its sheet.
    EXPECT_EQ(PageCount(Info(PrintPdf({&a, &c}, QStringLiteral("chosen.pdf")))), 2);
    b.Print.SheetsAcross = 2;
    EXPECT_EQ(PageCount(Info(PrintPdf({&b}, QStringLiteral("banner.pdf")))), 2);
    b.Print.SheetsAcross = 1;
    b.Print.Portrait = true;
    const QString portrait = Info(PrintPdf({&a, &b}, QStringLiteral("turned.pdf")));
    EXPECT_EQ(PageCount(portrait), 2);
}

TEST_F(PrintJob, OneToOneIsAPageUnitPerPixelAt254Dpi) {
    TEditor page;
    page.AddObject(MakePolyline({{100, 300}, {1100, 300}}, 10, clBlack));
    struct Case {
        bool freeScale;
        int percent;
        int length; // dark pixels along the line, its round caps included
    };
    for (const Case& c : {Case{false, 50, 1000}, Case{true, 100, 1000}, Case{true, 50, 500}}) {
        page.Print.FreeScale = c.freeScale;
        page.Print.ScalePercent = c.percent;
        const std::vector<QImage> sheets = Pixels(PrintPdf({&page}, QStringLiteral("scale.pdf")));
        ASSERT_EQ(sheets.size(), 1u);
        const int y = 300 * c.percent / (c.freeScale ? 100 : c.percent);
        const auto [first, last] = DarkRun(sheets[0], y);
        EXPECT_NEAR(first, 100 * (c.freeScale ? c.percent : 100) / 100, 6) << c.percent;
        EXPECT_NEAR(last - first, c.length, 12) << c.percent;
    }
}

TEST_F(PrintJob, BannerOverlapShowsOnBothSheets) {
    TEditor page;
    const TPrintGeometry g = PrintGeometry(
        TPrinterMetrics::FromLayout(A4(QPageLayout::Landscape, QMarginsF(10, 10, 10, 10)), 600));
    // A vertical mark 100 units before the end of the first sheet's printable area, inside the 20 mm
    // overlap: the second sheet shows it 100 units after its printable area's start.
    const float x = float(g.PrintableWidth() - 100);
    page.AddObject(MakePolyline({{x, 200}, {x, 800}}, 10, clBlack));
    page.AddObject(MakePolyline({{x + 1500, 200}, {x + 1500, 800}}, 10, clBlack)); // on the second only
    page.Print.SheetsAcross = 2;
    page.Print.Overlap = 20;
    const std::vector<QImage> sheets =
        Pixels(PrintPdf({&page}, QStringLiteral("banner.pdf"), QMarginsF(10, 10, 10, 10)));
    ASSERT_EQ(sheets.size(), 2u);
    const int row = 100 + 500; // the printable area starts 10 mm (100 px) down
    const auto [first1, last1] = DarkRun(sheets[0], row);
    EXPECT_NEAR(first1, 100 + x, 8);
    EXPECT_NEAR(last1, 100 + x, 8);
    const auto [first2, last2] = DarkRun(sheets[1], row);
    EXPECT_NEAR(first2, 100 + 100, 8); // margin + 100 units past the overlap's start
    EXPECT_NEAR(last2, 100 + 1600, 8);
}

TEST_F(PrintJob, TextsAreTextInThePdf) {
    if (!HasProgram(QStringLiteral("pdftotext"))) {
        GTEST_SKIP() << "pdftotext is not installed";
    }
    TEditor page;
    page.AddObject(MakeText(QStringLiteral("Motor M3"), {200, 200}, 60, clBlack));
    page.AddObject(MakeText(QStringLiteral("K17 Schütz"), {200, 600}, 60, clBlack));
    const QString path = PrintPdf({&page}, QStringLiteral("text.pdf"));
    const ProgramRun run = RunProgram(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
    ASSERT_EQ(run.exitCode, 0);
    const QString text = QString::fromUtf8(run.out);
    EXPECT_TRUE(text.contains(QStringLiteral("Motor M3"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("K17 Schütz"))) << text.toStdString();
}

TEST_F(PrintJob, AnyPagedDeviceServes) {
    // Qt's own PDF writer stands for a printer: pages, sheets and orientation as with ours.
    TEditor a, b;
    a.AddObject(MakePolyline({{100, 100}, {1100, 100}}, 4, clBlack));
    b.Print.SheetsDown = 2;
    const QString path = dir.filePath(QStringLiteral("qt.pdf"));
    {
        QPdfWriter writer(path);
        writer.setResolution(300);
        writer.setPageLayout(A4(QPageLayout::Landscape, QMarginsF(10, 10, 10, 10)));
        TPrintJob job;
        job.Pages = {&a, &b};
        job.Resolution = 300;
        QString error;
        EXPECT_TRUE(Print(writer, job, &error)) << error.toStdString();
    }
    EXPECT_EQ(PageCount(Info(path)), 3);
}

TEST_F(PrintJob, FailuresAreReported) {
    TEditor page;
    QPdfWriter writer(dir.filePath(QStringLiteral("no such folder/x.pdf")));
    TPrintJob job;
    QString error;
    EXPECT_FALSE(Print(writer, job, &error)); // no pages
    EXPECT_FALSE(error.isEmpty());
    job.Pages = {&page};
    error.clear();
    EXPECT_FALSE(Print(writer, job, &error)); // the file cannot be made
    EXPECT_FALSE(error.isEmpty());

    // Our PDF writer leaves an old file as it was when the job fails.
    const QString old = dir.filePath(QStringLiteral("old.pdf"));
    QFile file(old);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("old");
    file.close();
    job.Resolution = 0;
    error.clear();
    EXPECT_FALSE(PrintToPdf(old, A4(QPageLayout::Landscape, QMarginsF()), job, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(QFileInfo(old).size(), 3);
    error.clear();
    EXPECT_FALSE(PrintToPdf(dir.filePath(QStringLiteral("no such folder/y.pdf")),
                            A4(QPageLayout::Landscape, QMarginsF()), job, &error));
    EXPECT_FALSE(error.isEmpty());
}

} // namespace
} // namespace korvo
