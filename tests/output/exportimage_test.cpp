// Raster export: the pixel sizes of the export choices, the bitmap drawn from an origin (the whole
// page or the selection, in colour or black and white) without moving an object or changing the
// selection, and the BMP, JPEG and GIF files as ImageMagick reads them.
#include "output/exportimage.h"
#include "output/gif.h"
#include "output/pageimage.h"

#include "output/output_support.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace korvo {
namespace {

using namespace test;

// 254 dpi maps one page unit to one pixel.
constexpr double kUnitDpi = 254;

class ExportImage : public ::testing::Test {
protected:
    // A black square (100, 100) – (200, 200) and a red one (300, 100) – (400, 200), the red one
    // selected.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        for (const auto& [left, colour] : {std::pair{100.0f, clBlack}, std::pair{300.0f, clRed}}) {
            auto square = Rect(left, 100, left + 100, 200);
            Shape(*square, true, colour, 0, colour, 0);
            page.AddObject(std::move(square));
        }
        page.SelectObject(*page.Objects[1], true);
    }

    QString Path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }

    // ImageMagick's identify with a format; empty when it is missing or fails.
    static QString Identify(const QString& format, const QString& path) {
        const ProgramRun run =
            RunProgram(QStringLiteral("identify"), {QStringLiteral("-format"), format, path});
        return run.exitCode == 0 ? QString::fromUtf8(run.out).trimmed() : QString();
    }

    QTemporaryDir dir;
    TEditor page;
};

TEST(ExportSizes, PixelsOfTheExportChoices) {
    // The whole A4 landscape page at 150 dpi; all elements whose bounds are 1000 × 500 page units
    // at 100 dpi (the bounds plus 4 mm each way: 108 × 58 mm).
    EXPECT_EQ(RasterExportSize(297, 210, 150), QSize(1754, 1240));
    EXPECT_EQ(RasterExportSize(1000 / 10.0 + 8, 500 / 10.0 + 8, 100), QSize(425, 228));
    TEditor page;
    page.PageWidth = 297;
    page.PageHeight = 210;
    EXPECT_EQ(PageImageSize(page, 150), QSize(1754, 1240));
    EXPECT_TRUE(RasterExportSize(297, 210, 0).isEmpty());
    EXPECT_TRUE(RasterExportSize(1e6, 1e6, 300).isEmpty());
}

TEST_F(ExportImage, BitmapFromTheOriginWithoutMovingObjectsOrTheSelection) {
    (void)RenderExportBitmap(page, {0, 0}, 10, 10, kUnitDpi, false, false); // settles what drawing derives
    const QByteArray before = PageBytes(page);
    struct Case {
        const char* name;
        bool selectedOnly;
        bool blackAndWhite;
        QRgb black; // what the black square shows as
        QRgb red;   // what the red square shows as
    };
    const QRgb white = qRgb(255, 255, 255);
    for (const Case c : {Case{"colour", false, false, qRgb(0, 0, 0), qRgb(255, 0, 0)},
                         Case{"selection", true, false, white, qRgb(255, 0, 0)},
                         Case{"black and white", false, true, qRgb(0, 0, 0), qRgb(0, 0, 0)},
                         Case{"selection in black and white", true, true, white, qRgb(0, 0, 0)}}) {
        QString error;
        const QImage bitmap =
            RenderExportBitmap(page, {100, 100}, 320, 110, kUnitDpi, c.selectedOnly, c.blackAndWhite, &error);
        ASSERT_FALSE(bitmap.isNull()) << c.name << error.toStdString();
        EXPECT_EQ(bitmap.size(), QSize(320, 110));
        EXPECT_EQ(bitmap.format(), c.blackAndWhite ? QImage::Format_Mono : QImage::Format_RGB32) << c.name;
        EXPECT_EQ(bitmap.pixel(50, 50), c.black) << c.name;
        EXPECT_EQ(bitmap.pixel(250, 50), c.red) << c.name;
        EXPECT_EQ(bitmap.pixel(150, 50), white) << c.name;
        EXPECT_EQ(bitmap.pixel(50, 105), white) << c.name;
        EXPECT_EQ(PageBytes(page), before) << c.name;
        EXPECT_FALSE(page.Objects[0]->Selected) << c.name;
        EXPECT_TRUE(page.Objects[1]->Selected) << c.name;
        EXPECT_TRUE(page.Objects[0]->Visible && page.Objects[1]->Visible) << c.name;
    }
}

TEST_F(ExportImage, SizesBeyondTheLimitsAreRefusedWithAMessage) {
    for (const QSize size : {QSize(0, 10), QSize(10, -1), QSize(70000, 70000)}) {
        QString error;
        EXPECT_TRUE(
            RenderExportBitmap(page, {0, 0}, size.width(), size.height(), kUnitDpi, false, false, &error)
                .isNull());
        EXPECT_FALSE(error.isEmpty());
    }
    QString error;
    EXPECT_TRUE(RenderExportBitmap(page, {0, 0}, 10, 10, 0, false, false, &error).isNull());
    EXPECT_FALSE(error.isEmpty());

    const QImage wide(kMaxJpegSide + 1, 1, QImage::Format_RGB32);
    EXPECT_FALSE(SaveJpeg(wide, Path("wide.jpg"), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("65500"))) << error.toStdString();
    EXPECT_FALSE(QFile::exists(Path("wide.jpg")));
    const QImage high(1, kMaxGifSide + 1, QImage::Format_RGB32);
    EXPECT_FALSE(SaveGif(high, Path("high.gif"), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("65535"))) << error.toStdString();
}

TEST_F(ExportImage, FilesAsImageMagickReadsThem) {
    if (!HasProgram(QStringLiteral("identify"))) {
        GTEST_SKIP() << "ImageMagick's identify is not installed";
    }
    const QImage colour = RenderExportBitmap(page, {0, 0}, 500, 300, kUnitDpi, false, false);
    const QImage mono = RenderExportBitmap(page, {0, 0}, 500, 300, kUnitDpi, false, true);
    ASSERT_TRUE(SaveBmp(mono, Path("bw.bmp")));
    ASSERT_TRUE(SaveBmp(colour, Path("colour.bmp")));
    ASSERT_TRUE(SaveJpeg(colour, Path("colour.jpg")));
    ASSERT_TRUE(SaveGif(colour, Path("colour.gif")));
    // Bits per pixel as the BMP header states them (offset 28).
    for (const auto& [name, bits] : {std::pair{"bw.bmp", 1}, std::pair{"colour.bmp", 24}}) {
        QFile file(Path(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray header = file.read(30);
        EXPECT_EQ(header.left(2), "BM");
        EXPECT_EQ(std::uint8_t(header[28]) | std::uint8_t(header[29]) << 8, bits) << name;
    }
    // One bit per pixel with a palette; 24 bits of direct colour (8 per channel).
    EXPECT_EQ(Identify(QStringLiteral("%m %w %h %z %r"), Path("bw.bmp")),
              QStringLiteral("BMP3 500 300 1 PseudoClass Gray"));
    EXPECT_EQ(Identify(QStringLiteral("%m %w %h %z %r"), Path("colour.bmp")),
              QStringLiteral("BMP3 500 300 8 DirectClass sRGB"));
    EXPECT_EQ(Identify(QStringLiteral("%m %w %h %Q"), Path("colour.jpg")), QStringLiteral("JPEG 500 300 90"));
    EXPECT_EQ(Identify(QStringLiteral("%m %w %h"), Path("colour.gif")), QStringLiteral("GIF 500 300"));

    // The GIF holds the rendered pixels exactly (a drawing of few colours needs no reduction).
    const ProgramRun run =
        RunProgram(QStringLiteral("/usr/bin/convert"), {Path("colour.gif"), QStringLiteral("rgb:-")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QImage rgb = colour.convertToFormat(QImage::Format_RGB888);
    QByteArray expected;
    for (int y = 0; y < rgb.height(); ++y) {
        expected.append(reinterpret_cast<const char*>(rgb.constScanLine(y)), qsizetype(rgb.width()) * 3);
    }
    EXPECT_TRUE(run.out == expected);
}

TEST_F(ExportImage, UnwritableFilesAreReported) {
    const QImage colour = RenderExportBitmap(page, {0, 0}, 50, 30, kUnitDpi, false, false);
    const QString missing = Path("no such folder/x");
    for (const auto& [name, save] :
         {std::pair{"bmp", &SaveBmp}, std::pair{"jpg", &SaveJpeg}, std::pair{"gif", &SaveGif}}) {
        QString error;
        EXPECT_FALSE(save(colour, missing + QString::fromLatin1(name), &error)) << name;
        EXPECT_FALSE(error.isEmpty()) << name;
        EXPECT_FALSE(save(QImage(), Path("null.x"), &error)) << name;
    }
}

} // namespace
} // namespace korvo
