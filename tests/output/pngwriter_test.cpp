// The PNG writer: pictures of few colours as a palette, others as RGB, every pixel as it was when
// Qt's reader and ImageMagick decode the file.
#include "output/pngwriter.h"

#include "output/output_support.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace korvo {
namespace {

using namespace test;

QImage Drawing(int w, int h, bool manyColours) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::white);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (manyColours) {
                image.setPixel(x, y, qRgb(x % 256, y % 256, (x * y) % 256));
            } else if (x == y || x == 3) {
                image.setPixel(x, y, (x + y) % 3 == 0 ? qRgb(0, 0, 0) : qRgb(255, 0, 0));
            }
        }
    }
    return image;
}

TEST(PngWriter, DecodesToTheSamePixels) {
    QTemporaryDir dir;
    struct Case {
        int w;
        int h;
        bool many;
        char colourType;
    };
    for (const Case& c : {Case{1, 1, false, 3}, Case{300, 200, false, 3}, Case{301, 257, true, 2}}) {
        const QImage source = Drawing(c.w, c.h, c.many);
        const QByteArray png = EncodePng(source);
        // At least 33 bytes: the 8-byte signature plus the 25-byte IHDR chunk, so the byte read
        // next is in range.
        ASSERT_GT(png.size(), 33) << c.w;
        EXPECT_TRUE(png.startsWith("\x89PNG\r\n\x1a\n")) << c.w;
        // Offset 25 is IHDR's colour type (8 signature + 4 length + 4 type + 4 width + 4 height +
        // 1 bit depth). PNG colour type 3 is a palette and 2 is RGB.
        EXPECT_EQ(png.at(25), c.colourType) << c.w;
        // The decoded image is converted to RGB32 so that a palette file compares equal to the
        // RGB32 source.
        const QImage decoded = QImage::fromData(png, "PNG").convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(decoded, source) << c.w;

        // This check runs only where ImageMagick is installed. "rgb:-" writes raw 8-bit RGB
        // triples to stdout, row by row.
        if (HasProgram(QStringLiteral("convert"))) {
            const QString path = dir.filePath(QStringLiteral("drawing.png"));
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(png);
            file.close();
            const ProgramRun run =
                RunProgram(QStringLiteral("/usr/bin/convert"), {path, QStringLiteral("rgb:-")});
            ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
            // The expected bytes are built in the same row-major order, three bytes per pixel.
            QByteArray expected;
            for (int y = 0; y < c.h; ++y) {
                for (int x = 0; x < c.w; ++x) {
                    const QRgb p = source.pixel(x, y);
                    expected.append(char(qRed(p))).append(char(qGreen(p))).append(char(qBlue(p)));
                }
            }
            EXPECT_EQ(run.out, expected) << c.w;
        }
    }
    // A null image encodes to an empty array rather than a file.
    EXPECT_TRUE(EncodePng(QImage()).isEmpty());
}

} // namespace
} // namespace korvo
