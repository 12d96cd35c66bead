// Our own PDF files: document information, texts that pdftotext finds, a content stream without
// repeated state, embedded font subsets, hatches, and files that qpdf checks clean.
#include "output/pageimage.h"
#include "output/pagepdf.h"
#include "output/pdfdevice.h"

#include "output/output_support.h"
#include "support/renderings.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QFont>
#include <QRawFont>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <zlib.h>

namespace korvo {
namespace {

using namespace test;

class Pdf : public ::testing::Test {
protected:
    // Stops the test when the temporary directory could not be made, since every file the test
    // writes goes there through Path.
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    QString Path(const QString& name) const { return dir.filePath(name); }

    // Gives an empty array when the file cannot be opened, so later searches for markers fail as
    // expectations instead of the test crashing.
    static QByteArray Read(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // The page's content streams, inflated: the streams that set up the page matrix.
    static std::vector<QByteArray> ContentStreams(const QByteArray& pdf) {
        // Collects the inflated data between "stream" and "endstream" markers, keeping only the
        // streams that draw the page.
        std::vector<QByteArray> streams;
        qsizetype at = 0;
        while ((at = pdf.indexOf("stream\n", at)) >= 0) {
            // 7 is the length of "stream\n", so at now points at the first byte of the stream's
            // data.
            at += 7;
            const qsizetype end = pdf.indexOf("\nendstream", at);
            if (end < 0) {
                break;
            }
            // Inflation buffer of 64 << 20 = 67,108,864 bytes; uncompress reports anything larger
            // as an error, and that stream is then left out.
            QByteArray out(64 << 20, Qt::Uninitialized);
            uLongf size = uLongf(out.size());
            if (uncompress(reinterpret_cast<Bytef*>(out.data()), &size,
                           reinterpret_cast<const Bytef*>(pdf.constData() + at), uLong(end - at)) == Z_OK) {
                out.resize(qsizetype(size));
                // The page's drawing streams begin by setting the page matrix, a scale of 0.12
                // with y flipped; with the 600 dpi device that is 72 / 600 points per device
                // pixel. Font and other streams lack this prefix and are dropped.
                if (out.startsWith(".12 0 0 -.12 ")) {
                    streams.push_back(out);
                }
            }
            // The next search starts at this stream's end marker, not inside its data.
            at = end;
        }
        return streams;
    }

    QTemporaryDir dir;
};

// Counts op as a whole token, bounded by whitespace or the ends of the stream, so "RG" is not
// counted as "G" and "Tj" is not counted as "j". The stream is read as Latin-1 so that any byte
// converts.
qsizetype CountOperator(const QByteArray& content, const char* op) {
    const QRegularExpression re(QStringLiteral("(^|\\s)%1(\\s|$)").arg(QLatin1String(op)));
    qsizetype n = 0;
    auto it = re.globalMatch(QString::fromLatin1(content));
    while (it.hasNext()) {
        it.next();
        ++n;
    }
    return n;
}

// Two pages in one file: every kind of object on A4, then a small page with one text. The test
// checks the document information and that each text can be found again as text.
TEST_F(Pdf, TitlePagesAndEveryTextFound) {
    if (!HasProgram(QStringLiteral("pdfinfo")) || !HasProgram(QStringLiteral("pdftotext"))) {
        GTEST_SKIP() << "poppler's tools are not installed";
    }
    TEditor page, second;
    FillEveryKind(page, true);
    second.PageWidth = 100;
    second.PageHeight = 50;
    second.AddObject(MakeText(QStringLiteral("Seite zwei"), {50, 50}, 60, 0x0000FF));
    const QString path = Path(QStringLiteral("plan.pdf"));
    QString error;
    // The title holds a non-ASCII letter, and pdfinfo must report it back unchanged in its UTF-8
    // output.
    ASSERT_TRUE(WritePdf({&page, &second}, path, QStringLiteral("Schaltplan \u00C4 1.krv7"), &error))
        << error.toStdString();

    const ProgramRun info = RunProgram(QStringLiteral("pdfinfo"), {path});
    ASSERT_EQ(info.exitCode, 0) << info.err.toStdString();
    const QString text = QString::fromUtf8(info.out);
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Title:\\s+Schaltplan \u00C4 1.krv7\\n"))))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Creator:\\s+Korvo\\n"))));
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\n"))));
    // An empty stderr means pdfinfo found nothing to warn about.
    EXPECT_TRUE(info.err.isEmpty()) << info.err.toStdString();

    // In the order drawn: the layout mode breaks a turned text into pieces.
    const ProgramRun run =
        RunProgram(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), path, QStringLiteral("-")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
    const QString found = QString::fromUtf8(run.out);
    // The mixed text is expected without the U+0001 that FillEveryKind puts at its end, so the
    // check does not depend on how a control character is written or extracted.
    for (const char* expected :
         {"Korvo 123", "turned", "sheared", "tall", "First line", "Zweite Zeile", "R7", "4k7", "X1", "+0.1",
          "-0.2", "A&B <C> \"D\" \u00E4\u00F6\u00FC \u20AC \u00A9 \u00B0", "Seite zwei"}) {
        EXPECT_TRUE(found.contains(QString::fromUtf8(expected))) << expected << "\n" << found.toStdString();
    }
    // The component's contacts.
    EXPECT_TRUE(found.contains(QRegularExpression(QStringLiteral("\\b1\\b"))));
    EXPECT_TRUE(found.contains(QRegularExpression(QStringLiteral("\\b2\\b"))));
}

// The second page adds a hatched fill (style 7), which FillEveryKind leaves out, so qpdf checks
// the hatch output as well.
TEST_F(Pdf, QpdfChecksClean) {
    if (!HasProgram(QStringLiteral("qpdf"))) {
        GTEST_SKIP() << "qpdf is not installed";
    }
    TEditor page, hatched;
    FillEveryKind(page, true);
    hatched.PageWidth = 100;
    hatched.PageHeight = 100;
    auto box = std::make_unique<TElemRect>();
    box->SetRect({100, 100, 900, 900});
    Shape(*box, true, 0xFF0000, 4, clBlack, 0);
    box->FillStyle = 7;
    hatched.AddObject(std::move(box));
    const QString path = Path(QStringLiteral("checked.pdf"));
    ASSERT_TRUE(WritePdf({&page, &hatched}, path, QStringLiteral("checked")));
    const ProgramRun run = RunProgram(QStringLiteral("qpdf"), {QStringLiteral("--check"), path});
    EXPECT_EQ(run.exitCode, 0) << run.out.toStdString() << run.err.toStdString();
    EXPECT_TRUE(run.out.contains("No syntax or stream encoding errors")) << run.out.toStdString();
}

TEST_F(Pdf, LinesOfOnePenSetTheStateOnceAndTakeFewBytes) {
    TEditor page;
    page.PageWidth = 297;
    page.PageHeight = 210;
    constexpr int kLines = 1000;
    for (int i = 0; i < kLines; ++i) {
        const float x = float(100 + (i % 40) * 70);
        const float y = float(100 + (i / 40) * 70);
        page.AddObject(MakePolyline({{x, y}, {x + 50, y + 30}}, 4, 0x0000C0));
    }
    const QString path = Path(QStringLiteral("lines.pdf"));
    ASSERT_TRUE(WritePdf({&page}, path, QStringLiteral("lines")));
    const std::vector<QByteArray> streams = ContentStreams(Read(path));
    ASSERT_EQ(streams.size(), 1U);
    const QByteArray& content = streams.front();
    // The colour (RG) and width (w) must each be set once for all lines. Cap (J) and join (j) may
    // be left at their defaults, so they appear at most once. Each line gets its own stroke (S).
    EXPECT_EQ(CountOperator(content, "RG"), 1);
    EXPECT_EQ(CountOperator(content, "w"), 1);
    EXPECT_LE(CountOperator(content, "J"), 1);
    EXPECT_LE(CountOperator(content, "j"), 1);
    EXPECT_EQ(CountOperator(content, "S"), kLines);
    // "x y m x y l S" in whole device pixels: well under 40 bytes a line.
    EXPECT_LT(content.size(), kLines * 40) << content.left(400).toStdString();
}

// /Length1 gives the uncompressed size of the embedded TrueType data. It must stay under a tenth
// of Arial's whole glyf table; for example, a 400,000-byte table allows at most 39,999 bytes. Only
// the first /Length1 in the file is checked.
TEST_F(Pdf, FontIsAnEmbeddedSubset) {
    TEditor page;
    page.PageWidth = 100;
    page.PageHeight = 50;
    page.AddObject(MakeText(QStringLiteral("R1 R2"), {50, 50}, 60, clBlack));
    const QString path = Path(QStringLiteral("font.pdf"));
    ASSERT_TRUE(WritePdf({&page}, path, QStringLiteral("font")));
    const QByteArray pdf = Read(path);
    const QRegularExpression lengthRe(QStringLiteral("/Length1 (\\d+)"));
    const auto m = lengthRe.match(QString::fromLatin1(pdf));
    ASSERT_TRUE(m.hasMatch());
    const QRawFont raw = QRawFont::fromFont(QFont(QStringLiteral("Arial")));
    const qsizetype outlines = raw.fontTable("glyf").size();
    // A font without a glyf table gives an empty size, which would make the bound meaningless, so
    // the test stops here.
    ASSERT_GT(outlines, 0);
    EXPECT_LT(m.captured(1).toLongLong(), outlines / 10) << "subset of " << outlines << " bytes of outlines";
    EXPECT_TRUE(pdf.contains("/CIDFontType2"));
    EXPECT_TRUE(pdf.contains("/ToUnicode"));
    if (HasProgram(QStringLiteral("pdffonts"))) {
        const ProgramRun run = RunProgram(QStringLiteral("pdffonts"), {path});
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        // name+subset tag, type, encoding, emb yes, sub yes, uni yes
        EXPECT_TRUE(QString::fromUtf8(run.out).contains(
            QRegularExpression(QStringLiteral("[A-Z]{6}\\+\\S+\\s+CID TrueType\\s+Identity-H\\s+"
                                              "yes\\s+yes\\s+yes"))))
            << run.out.toStdString();
    }
}

// Six boxes with fill styles 2 to 7, alternating red and green, at x = 50 + (style − 2)·230; style
// 7 spans 1200 to 1400 on a 1500-wide page. The page is drawn by our renderer and by pdftoppm from
// our PDF, and the two images must nearly match.
TEST_F(Pdf, HatchedAndPlainPagesMatchOurPng) {
    if (!HasProgram(QStringLiteral("pdftoppm")) || !HasProgram(QStringLiteral("compare"))) {
        GTEST_SKIP() << "pdftoppm or ImageMagick's compare is not installed";
    }
    TEditor page;
    page.PageWidth = 150;
    page.PageHeight = 100;
    for (int style = 2; style <= 7; ++style) {
        auto box = std::make_unique<TElemRect>();
        const float x = float(50 + (style - 2) * 230);
        box->SetRect({x, 100, x + 200, 500});
        Shape(*box, true, style % 2 == 0 ? 0xFF0000 : 0x008000, 4, clBlack, 0);
        box->FillStyle = std::uint8_t(style);
        page.AddObject(std::move(box));
    }
    page.AddObject(MakeText(QStringLiteral("Hatches"), {50, 600}, 120, 0x800000));
    const QString path = Path(QStringLiteral("hatches.pdf"));
    ASSERT_TRUE(WritePdf({&page}, path, QStringLiteral("hatches")));
    constexpr double kDpi = 100;
    const QImage ours = RenderPageImage(page, kDpi);
    // The resolution for pdftoppm is PageUnitPixels(kDpi) multiplied by 254. With -singlefile,
    // pdftoppm writes a single "hatches.png" and adds no page number to the name.
    const ProgramRun run =
        RunProgram(QStringLiteral("pdftoppm"),
                   {QStringLiteral("-r"), QString::number(PageUnitPixels(kDpi) * 254), QStringLiteral("-png"),
                    QStringLiteral("-singlefile"), path, Path(QStringLiteral("hatches"))});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // OnWhite cuts or pads the pdftoppm image to our image's size, so a one-pixel rounding
    // difference in page size cannot fail the comparison.
    const QImage theirs = OnWhite(Path(QStringLiteral("hatches.png")), ours.size());
    ASSERT_EQ(theirs.size(), ours.size());
    KeepRendering(theirs, QStringLiteral("pdf-hatches-pdftoppm.png"));
    KeepRendering(ours, QStringLiteral("pdf-hatches-ours.png"));
    const auto differing = DifferingCells(ours, theirs, QDir(dir.path()), QStringLiteral("hatches"));
    ASSERT_TRUE(differing);
    EXPECT_LE(*differing, 10);
}

// Three lines and three texts drawn under one clip must share one q/Q pair and one clip path. The
// rectangle 100,100 to 2000,1000 is written as x y width height, that is "100 100 1900 900".
// EmToDevice's −100 flips the text upright on the device's y axis.
TEST_F(Pdf, ClipIsWrittenOnceForPathsAndTextsUnderIt) {
    QBuffer buffer;
    ASSERT_TRUE(buffer.open(QIODevice::WriteOnly));
    {
        // The inner block ends the canvas and the device before the buffer's bytes are read.
        PdfDevice device(&buffer, QStringLiteral("clip"), 600);
        Canvas canvas(&device);
        ASSERT_TRUE(canvas.KeepsText());
        canvas.SetClipRect({100, 100, 2000, 1000});
        canvas.SetPen(CanvasPen::Cosmetic(0x0000FF));
        CanvasText text;
        text.Text = QStringLiteral("Clipped K1");
        text.Family = QStringLiteral("Arial");
        text.EmToDevice = QTransform(100, 0, 0, -100, 200, 500);
        for (int i = 0; i < 3; ++i) {
            canvas.Line({0, 200 + i * 10}, {3000, 200 + i * 10});
            ASSERT_TRUE(canvas.DrawText(text));
        }
        canvas.ClearClip();
        // This line at y 1500 lies outside the old clip, so it only shows if Q comes before it.
        canvas.Line({0, 1500}, {3000, 1500});
        canvas.End();
        EXPECT_TRUE(device.ok());
    }
    const std::vector<QByteArray> streams = ContentStreams(buffer.data());
    ASSERT_EQ(streams.size(), 1U);
    const QByteArray& content = streams.front();
    EXPECT_EQ(CountOperator(content, "q"), 1) << content.toStdString();
    EXPECT_EQ(CountOperator(content, "Q"), 1) << content.toStdString();
    EXPECT_TRUE(content.contains("100 100 1900 900 re W n")) << content.toStdString();
    EXPECT_EQ(CountOperator(content, "Tj"), 3);
    // The clip ends before the last line.
    EXPECT_LT(content.indexOf("Q\n"), content.indexOf("0 1500 m"));
}

// At 600 dpi, A4 is 210/25.4·600 ≈ 4960.6 → 4961 by 297 mm → 7016 pixels, and A3 landscape is 420
// mm → 9921 pixels wide. The MediaBox is in points: 210/25.4·72 = 595.2756 and 420 mm = 1190.5512.
TEST_F(Pdf, DeviceWritesPagesOfTheirOwnSizes) {
    QBuffer buffer;
    ASSERT_TRUE(buffer.open(QIODevice::WriteOnly));
    {
        PdfDevice device(&buffer, QStringLiteral("sizes"), 600);
        // As printing code sees it.
        QPagedPaintDevice& paged = device;
        ASSERT_TRUE(
            paged.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF())));
        QPainter painter(&paged);
        ASSERT_TRUE(painter.isActive());
        EXPECT_EQ(paged.width(), 4961);
        EXPECT_EQ(paged.height(), 7016);
        painter.fillRect(QRect(0, 0, 100, 100), Qt::red);
        // The new layout is set before newPage, so only the second page gets A3 landscape.
        ASSERT_TRUE(
            paged.setPageLayout(QPageLayout(QPageSize(QPageSize::A3), QPageLayout::Landscape, QMarginsF())));
        ASSERT_TRUE(paged.newPage());
        EXPECT_EQ(paged.width(), 9921);
        painter.drawText(QPointF(1000, 1000), QStringLiteral("painter text"));
        painter.end();
        EXPECT_TRUE(device.ok());
    }
    const QByteArray pdf = buffer.data();
    EXPECT_TRUE(pdf.contains("/MediaBox [0 0 595.2756 841.8898]")) << pdf.left(2000).toStdString();
    EXPECT_TRUE(pdf.contains("/MediaBox [0 0 1190.5512 841.8898]"));
    EXPECT_TRUE(pdf.endsWith("%%EOF\n"));
    const QString path = Path(QStringLiteral("sizes.pdf"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(pdf);
    file.close();
    // Text drawn through a plain QPainter must still come out as extractable text.
    if (HasProgram(QStringLiteral("pdftotext"))) {
        const ProgramRun run = RunProgram(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
        EXPECT_TRUE(run.out.contains("painter text")) << run.out.toStdString();
    }
}

} // namespace
} // namespace korvo
