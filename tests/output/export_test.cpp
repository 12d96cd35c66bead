// Page output: SVG files checked by xmllint and rendered by rsvg-convert against our own PNG, the
// PNG rendering itself, PDF files checked by pdfinfo and pdftoppm, and the page unchanged by every
// export.
#include "output/pageimage.h"
#include "output/pagepdf.h"
#include "output/svgexport.h"

#include "output/output_support.h"
#include "support/renderings.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace korvo {
namespace {

using namespace test;

// Renderings are compared at 100 dpi (0.394 pixels per page unit).
constexpr double kCompareDpi = 100;
// Cells that may differ between our PNG and another program's rendering of the same page: edges
// that our canvas puts up to a pixel further right and down (it centres strokes on whole pixels),
// and glyphs hinted or smoothed otherwise. One wire missing, or everything a millimetre off, gives
// more (checked below); the page as it is gives about 4.
constexpr long kMaxDifferingCells = 10;

// Each test gets a fresh fixture and with it its own QTemporaryDir, so every file a test writes
// through Path lands in a directory that no other test sees.
class Export : public ::testing::Test {
protected:
    // Without a valid directory every path built by Path would point nowhere usable, and later
    // failures would hide the cause, so the test stops here.
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    QString Path(const QString& name) const { return dir.filePath(name); }

    // An unreadable or missing file gives an empty array, so callers see it as a failed comparison
    // with the expected bytes rather than as a separate error.
    QByteArray Read(const QString& path) const {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // rsvg-convert's rendering of an SVG file at the scale of our PNG (page units to pixels as
    // RenderPageImage maps them), on white, cut to the size of our PNG.
    QImage RenderSvg(const QString& svgPath, QSize size, const QString& name) {
        // The PNG is named after the caller's name, so several renderings within one test, such as
        // the missing-object variants, keep separate files.
        const QString png = Path(name + QStringLiteral(".png"));
        // The -z zoom is in pixels per page unit, about 0.394 at 100 dpi, so rsvg-convert maps
        // units to pixels as RenderPageImage does; -b white fills the background so that
        // transparent areas compare equal to our white page.
        const ProgramRun run =
            RunProgram(QStringLiteral("rsvg-convert"),
                       {QStringLiteral("-z"), QString::number(PageUnitPixels(kCompareDpi)),
                        QStringLiteral("-b"), QStringLiteral("white"), QStringLiteral("-o"), png, svgPath});
        // EXPECT rather than ASSERT, because gtest's fatal assertions only work in functions
        // returning void; after a failed run the test goes on to its own checks on the result.
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        // OnWhite reads the file back at our PNG's size, so both images have the same size before
        // DifferingCells compares them.
        return OnWhite(png, size);
    }

    QTemporaryDir dir;
};

// --- SVG -----------------------------------------------------------------------------------------

TEST_F(Export, EmptyPageIsHeaderAndClosingLine) {
    // A default editor: the expected header states 2970 × 2100 page units, the A4 landscape sheet
    // of 297 × 210 mm at ten units per millimetre.
    TEditor page;
    const QString path = Path(QStringLiteral("Empty sheet.svg"));
    QString error;
    // The third argument false exports the whole page rather than only the selection.
    ASSERT_TRUE(ExportSvg(page, path, false, &error)) << error.toStdString();
    // The title is the file name without folder and extension; byte equality means an empty page
    // writes nothing between the header and the closing line.
    EXPECT_EQ(Read(path), TSVG(2970, 2100, QStringLiteral("Empty sheet")).FileBytes());
}

TEST_F(Export, SvgOfEveryKindIsValidXml) {
    if (!HasProgram(QStringLiteral("xmllint"))) {
        GTEST_SKIP() << "xmllint is not installed";
    }
    TEditor page;
    FillEveryKind(page, true);
    // The file name carries <, > and &, since it becomes the SVG title and so must be escaped.
    const QString path = Path(QStringLiteral("every <kind> & more.svg"));
    ASSERT_TRUE(ExportSvg(page, path, false));
    // With --noout xmllint only parses and reports, so a nonzero exit code means the file is not
    // well-formed XML.
    const ProgramRun run = RunProgram(QStringLiteral("xmllint"), {QStringLiteral("--noout"), path});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QByteArray bytes = Read(path);
    // In text content < is written as the reference &#60; and & as &amp;, while > stays as it is;
    // every line ends in \r\n.
    EXPECT_TRUE(bytes.contains("<title>every &#60;kind> &amp; more</title>\r\n"));
    // Characters outside ASCII come out as decimal character references, and the double quote
    // stays literal inside text.
    EXPECT_TRUE(bytes.contains("A&amp;B &#60;C> \"D\" &#228;&#246;&#252; &#8364; &#169; &#176;"));
    EXPECT_TRUE(bytes.endsWith("</svg>\r\n"));
}

// Our PNG and rsvg-convert's drawing of the exported SVG are made at the same dpi and compared in
// cells; then spoiled files must exceed the tolerance, showing that it does not let everything
// pass.
TEST_F(Export, SvgRenderingMatchesOurPng) {
    if (!HasProgram(QStringLiteral("rsvg-convert")) || !HasProgram(QStringLiteral("compare"))) {
        GTEST_SKIP() << "rsvg-convert or ImageMagick's compare is not installed";
    }
    TEditor page;
    FillEveryKind(page, false);
    const QImage ours = RenderPageImage(page, kCompareDpi);
    ASSERT_FALSE(ours.isNull());
    KeepRendering(ours, QStringLiteral("export-page-ours.png"));

    const QString path = Path(QStringLiteral("page.svg"));
    ASSERT_TRUE(ExportSvg(page, path, false));
    const QImage theirs = RenderSvg(path, ours.size(), QStringLiteral("page-rsvg"));
    ASSERT_FALSE(theirs.isNull());
    KeepRendering(theirs, QStringLiteral("export-page-rsvg.png"));
    // An empty optional means the comparison itself could not be made, which is why it is asserted
    // before its count is used.
    const std::optional<long> differing =
        DifferingCells(ours, theirs, QDir(dir.path()), QStringLiteral("page"));
    ASSERT_TRUE(differing);
    EXPECT_LE(*differing, kMaxDifferingCells);

    // The tolerance still sees real faults: a file missing one object (index 0 is the dashed wire
    // with its arrows, index 2 the filled rectangle), and a file whose origin is off by a
    // millimetre each way.
    for (const int missing : {0, 2}) {
        // Each variant starts from a freshly filled page, so exactly one object is missing
        // compared with the page behind our PNG.
        TEditor fewer;
        FillEveryKind(fewer, false);
        // The erase removes the object at that position in FillEveryKind's order; the objects
        // after it move down one place but are otherwise unchanged.
        fewer.Objects.erase(fewer.Objects.begin() + missing);
        const QString name = QStringLiteral("missing-%1").arg(missing);
        const QString svg = Path(name + QStringLiteral(".svg"));
        ASSERT_TRUE(ExportSvg(fewer, svg, false));
        // Each variant is rendered and compared under its own name, so its files do not overwrite
        // those of the others.
        const auto count = DifferingCells(ours, RenderSvg(svg, ours.size(), name), QDir(dir.path()), name);
        ASSERT_TRUE(count);
        EXPECT_GT(*count, kMaxDifferingCells) << missing;
    }
    {
        // The shifted file is built by hand: the same objects written into a TSVG whose Offset
        // moves everything by 10 units, 1 mm, on each axis.
        TSVG shifted(2970, 2100, QStringLiteral("shifted"));
        shifted.Offset = {10, 10};
        for (const TElementPtr& e : page.Objects) {
            // WriteSvg is called for each object directly rather than through ExportSvg, so apart
            // from the title only the offset differs from page.svg.
            e->WriteSvg(shifted);
        }
        const QString offPath = Path(QStringLiteral("shifted.svg"));
        QFile file(offPath);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // FileBytes gives the complete document, from header to closing line.
        file.write(shifted.FileBytes());
        file.close();
        const auto count = DifferingCells(ours, RenderSvg(offPath, ours.size(), QStringLiteral("shifted")),
                                          QDir(dir.path()), QStringLiteral("shifted"));
        ASSERT_TRUE(count);
        // A 1 mm shift is about 3.9 pixels at 100 dpi, which moves every edge and so gives more
        // differing cells than allowed.
        EXPECT_GT(*count, kMaxDifferingCells);
    }
}

TEST_F(Export, SelectionWithItsMargin) {
    TEditor page;
    FillEveryKind(page, false);
    // The marked rectangle spans 200 × 100 units and starts at a half unit; later it is the one
    // object selected.
    auto marked = std::make_unique<TElemRect>();
    marked->SetRect({1000.5f, 500, 1200.5f, 600});
    // Shape gives what the exported path shows: fill 0x0000FF, written as rgb(255,0,0), a black
    // stroke and a stroke width of 2.
    Shape(*marked, true, 0x0000FF, 2, clBlack, 0);
    TElement& rect = page.AddObject(std::move(marked));
    QString error;
    // Nothing is selected yet, so a selection export must fail, fill error and leave no file
    // behind.
    EXPECT_FALSE(ExportSvg(page, Path(QStringLiteral("none.svg")), true, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QFile::exists(Path(QStringLiteral("none.svg"))));

    page.SelectObject(rect, true);
    const QString path = Path(QStringLiteral("selection.svg"));
    ASSERT_TRUE(ExportSvg(page, path, true, &error)) << error.toStdString();
    const QList<QByteArray> lines = Read(path).split('\n');
    // Splitting on '\n' leaves the '\r' on each line and one empty element after the final "\r\n";
    // 16 header lines plus one for the rectangle means no other object is written.
    ASSERT_EQ(lines.size(), 16 + 1 + 1 + 1); // header, the rectangle, "</svg>", the empty tail
    // The selection's bounds of 200 × 100 units grow by a margin of 40 units (4 mm) on each side:
    // 200 + 80 = 280 and 100 + 80 = 180.
    EXPECT_EQ(lines[4], "width=\"280\" height=\"180\">\r");
    // The rectangle is moved by its selection's top-left corner less the margin, so (1000.5, 500)
    // lands at (40, 40) and the half unit disappears; the fill 0x0000FF appears as rgb(255,0,0),
    // so the lowest byte of a colour is red.
    EXPECT_EQ(lines[16], "<path fill=\"rgb(255,0,0)\" stroke=\"rgb(0,0,0)\" stroke-width=\"2\" "
                         "style=\"stroke-linecap:square; stroke-linejoin:miter\" "
                         "d=\" M 40 40 L 240 40 240 140 40 140 40 40\" />\r");
    // The shift happens only in the written file; the object's reference point is the same
    // afterwards.
    EXPECT_EQ(rect.GetReferencePoint(), (TPointF{1000.5f, 500})) << "the object stays where it is";
}

// The folder "no such folder" does not exist inside the temporary directory, so every writer
// fails, and each must say so in error and name the file.
TEST_F(Export, WriteErrorsAreReported) {
    TEditor page;
    FillEveryKind(page, false);
    const QString path = Path(QStringLiteral("no such folder/page.svg"));
    QString error;
    EXPECT_FALSE(ExportSvg(page, path, false, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("page.svg"))) << error.toStdString();
    // The third argument is the dpi, as the size of the saved PNG in the next test shows.
    EXPECT_FALSE(SavePageImage(page, Path(QStringLiteral("no such folder/page.png")), 50, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("page.png"))) << error.toStdString();
    // WritePdf takes pointers to the pages, one PDF page per editor.
    std::vector<TEditor*> pages{&page};
    EXPECT_FALSE(WritePdf(pages, Path(QStringLiteral("no such folder/page.pdf")), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("page.pdf"))) << error.toStdString();
    // An empty list of pages is refused even though the path itself could be written.
    EXPECT_FALSE(WritePdf({}, Path(QStringLiteral("empty.pdf")), &error));
}

// --- PNG -----------------------------------------------------------------------------------------

TEST_F(Export, PngOfTheSheetOnWhiteWithSelectionsInTheirOwnColours) {
    TEditor page;
    auto red = std::make_unique<TElemRect>();
    red->SetRect({1000, 500, 1400, 800});
    // Fill and stroke are both 0x0000FF, which renders as pure red.
    Shape(*red, true, 0x0000FF, 2, 0x0000FF, 0);
    TElement& rect = page.AddObject(std::move(red));
    // The rectangle is selected, yet it must come out in its own red rather than in a selection
    // colour.
    page.SelectObject(rect, true);

    // 297 mm at 150 dpi is 297 / 25.4 × 150 = 1753.9, rounded to 1754; 210 mm gives 1240.2,
    // rounded to 1240.
    EXPECT_EQ(PageImageSize(page, kDefaultImageDpi), QSize(1754, 1240));
    // Without a dpi argument the image has the size PageImageSize gives for kDefaultImageDpi.
    const QImage image = RenderPageImage(page);
    ASSERT_EQ(image.size(), QSize(1754, 1240));
    // A corner pixel far from any object is plain white: the page is drawn on white.
    EXPECT_EQ(image.pixel(5, 5), qRgb(255, 255, 255));
    // 150 dpi: 0.591 pixels per unit; the middle of the rectangle at (709, 384).
    EXPECT_EQ(image.pixel(709, 384), qRgb(255, 0, 0));
    // Column 560 lies left of the rectangle, whose left edge of 1000 units falls at about 591
    // pixels.
    EXPECT_EQ(image.pixel(560, 384), qRgb(255, 255, 255));
    EXPECT_TRUE(rect.Selected);

    const QString path = Path(QStringLiteral("page.png"));
    QString error;
    // At 50 dpi the page is 297 / 25.4 × 50 = 584.6 → 585 by 210 / 25.4 × 50 = 413.4 → 413 pixels,
    // and the rectangle's middle (1200, 650) falls at (236, 128).
    ASSERT_TRUE(SavePageImage(page, path, 50, &error)) << error.toStdString();
    // Reading the saved file back checks what was written rather than the image in memory.
    const QImage read(path);
    EXPECT_EQ(read.size(), QSize(585, 413));
    EXPECT_EQ(read.pixel(236, 128), qRgb(255, 0, 0));

    // With a zero page width nothing is drawn: the image is null and saving fails.
    page.PageWidth = 0;
    EXPECT_TRUE(RenderPageImage(page).isNull());
    EXPECT_FALSE(SavePageImage(page, path, 50, &error));
}

// --- PDF -----------------------------------------------------------------------------------------

TEST_F(Export, PdfOfThreeSheets) {
    if (!HasProgram(QStringLiteral("pdfinfo"))) {
        GTEST_SKIP() << "pdfinfo is not installed";
    }
    // Three editors of different sheet sizes; the third has no objects, so an empty page must
    // still get its own PDF page.
    TEditor first, second, third;
    FillEveryKind(first, true);
    // PageWidth and PageHeight are in millimetres, as the sizes checked below show.
    second.PageWidth = 297;
    second.PageHeight = 420;
    second.AddObject(MakeText(QStringLiteral("A3"), {100, 100}, 100, clBlack));
    third.PageWidth = 100;
    third.PageHeight = 50;
    const QString path = Path(QStringLiteral("set.pdf"));
    QString error;
    ASSERT_TRUE(WritePdf({&first, &second, &third}, path, &error)) << error.toStdString();

    // With -f 1 -l 3 pdfinfo prints one size line per page instead of only the first page's size.
    const ProgramRun run =
        RunProgram(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"),
                                               QStringLiteral("-l"), QStringLiteral("3"), path});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QString info = QString::fromUtf8(run.out);
    // The \n after the count keeps a larger number that starts with 3 from matching.
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+3\\n")))) << info.toStdString();
    // Points are 72 per inch (297 mm is 841.89 pt).
    const QSizeF sheets[] = {{297, 210}, {297, 420}, {100, 50}};
    for (int i = 0; i < 3; ++i) {
        const QRegularExpression re(
            QStringLiteral("Page\\s+%1 size:\\s+([0-9.]+) x ([0-9.]+) pts").arg(i + 1));
        const auto m = re.match(info);
        ASSERT_TRUE(m.hasMatch()) << i << info.toStdString();
        // Millimetres to points is width / 25.4 × 72, so 297 mm gives 841.89 pt; one point of
        // tolerance allows for rounding in pdfinfo's output.
        EXPECT_NEAR(m.captured(1).toDouble(), sheets[i].width() / 25.4 * 72, 1) << i;
        EXPECT_NEAR(m.captured(2).toDouble(), sheets[i].height() / 25.4 * 72, 1) << i;
    }
}

TEST_F(Export, PdfPageMatchesOurPng) {
    if (!HasProgram(QStringLiteral("pdftoppm")) || !HasProgram(QStringLiteral("compare"))) {
        GTEST_SKIP() << "pdftoppm or ImageMagick's compare is not installed";
    }
    TEditor page;
    FillEveryKind(page, true);
    const QString path = Path(QStringLiteral("page.pdf"));
    ASSERT_TRUE(WritePdf({&page}, path));
    const QImage ours = RenderPageImage(page, kCompareDpi);
    // pdftoppm's -r is in dots per inch and 254 page units make an inch, so pixels per unit times
    // 254 is the dpi at which pdftoppm draws as many pixels per unit as our PNG.
    const ProgramRun run = RunProgram(
        QStringLiteral("pdftoppm"),
        {QStringLiteral("-r"), QString::number(PageUnitPixels(kCompareDpi) * 254), QStringLiteral("-png"),
         QStringLiteral("-singlefile"), path, Path(QStringLiteral("pdf-page"))});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // With -singlefile pdftoppm names its output pdf-page.png with no page number added; OnWhite
    // cuts it to our PNG's size.
    const QImage theirs = OnWhite(Path(QStringLiteral("pdf-page.png")), ours.size());
    ASSERT_EQ(theirs.size(), ours.size());
    KeepRendering(theirs, QStringLiteral("export-page-pdftoppm.png"));
    // The same tolerance as for the SVG, since both compare another program's drawing with ours.
    const auto differing = DifferingCells(ours, theirs, QDir(dir.path()), QStringLiteral("pdf"));
    ASSERT_TRUE(differing);
    EXPECT_LE(*differing, kMaxDifferingCells);
}

// --- The page stays as it was ----------------------------------------------------------------------

TEST_F(Export, EveryExportLeavesThePageBytesAlone) {
    TEditor page;
    FillEveryKind(page, true);
    // Two objects are selected, so the selection export has content and the selection flags have
    // something to keep.
    page.SelectObject(*page.Objects[3], true);
    page.SelectObject(*page.Objects[14], true);
    // A first drawing settles what drawing derives (shown texts, dimension layouts).
    (void)RenderPageImage(page, 30);
    // Each export is compared against this one state taken before the first export.
    const QByteArray before = PageBytes(page);
    // The selection flags are recorded separately and compared object by object after each export.
    const std::vector<bool> selectedBefore = [&] {
        std::vector<bool> s;
        for (const TElementPtr& e : page.Objects) {
            s.push_back(e->Selected);
        }
        return s;
    }();

    // Each step pairs a name with one export call, so a failing expectation says which export
    // changed the page.
    struct Step {
        const char* name;
        std::function<bool()> run;
    };
    const Step steps[] = {
        {"svg", [&] { return ExportSvg(page, Path(QStringLiteral("a.svg")), false); }},
        {"svg selection", [&] { return ExportSvg(page, Path(QStringLiteral("b.svg")), true); }},
        {"png", [&] { return SavePageImage(page, Path(QStringLiteral("c.png")), 60); }},
        {"pdf", [&] { return WritePdf({&page}, Path(QStringLiteral("d.pdf"))); }},
    };
    // The steps run one after another on the same page, and each is compared with the state before
    // the first, so a change is caught at the step that made it.
    for (const Step& step : steps) {
        ASSERT_TRUE(step.run()) << step.name;
        EXPECT_EQ(PageBytes(page), before) << step.name;
        for (std::size_t i = 0; i < page.Objects.size(); ++i) {
            EXPECT_EQ(page.Objects[i]->Selected, selectedBefore[i]) << step.name << " " << i;
        }
    }
}

} // namespace
} // namespace korvo
