// GIF export of an A4 page at 300 dpi (3508 × 2480 pixels): a drawing of components, wires, texts
// and frames rendered once, then written as a GIF by our encoder (colour table and indexes, LZW,
// the file) and, in the same run, by ImageMagick's convert (from a PPM of the same pixels) and by
// giflib's gif2rgb (from raw RGB), each timed by the wall clock as a child process. After the
// timed runs each file is decoded by ImageMagick and compared with the rendered pixels: the
// counter same_pixels is 1 when they are identical. bench/gif-vs-peers.sh prints the ratios.
#include "editor/page.h"
#include "objects/lines.h"
#include "objects/shapes.h"
#include "objects/text.h"
#include "output/exportimage.h"
#include "output/gif.h"
#include "output/pageimage.h"

#include "partspage.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <memory>
#include <random>

namespace korvo {
namespace {

constexpr double kDpi = 300;

// 400 components, 3,000 wires of two or three segments, 800 texts, a frame with a title block.
std::unique_ptr<TEditor> Drawing() {
    auto page = std::make_unique<TEditor>();
    bench::AddComponents(*page, 400);
    std::mt19937 random(5);
    std::uniform_real_distribution<float> x(30, 2900), y(30, 2050), step(20, 250);
    for (int i = 0; i < 3000; ++i) {
        auto wire = std::make_unique<TElemPolyline>();
        const TPointF a{x(random), y(random)};
        const TPointF b{a.X + step(random), a.Y};
        AppendPoint(wire->Points, a);
        AppendPoint(wire->Points, b);
        AppendPoint(wire->Points, {b.X, b.Y + step(random)});
        wire->LineColor = i % 3 == 0 ? clRed : i % 3 == 1 ? TColor{0xFF0000} : clBlack; // red, blue, black
        page->AddObject(std::move(wire));
    }
    for (int i = 0; i < 800; ++i) {
        auto text = std::make_unique<TElemText>();
        text->SetText(QStringLiteral("-K%1 24V DC").arg(i));
        text->SetPosition({x(random), y(random)});
        page->AddObject(std::move(text));
    }
    for (const TRectF& r : {TRectF{50, 50, 2920, 2050}, TRectF{2000, 1850, 2920, 2050}}) {
        auto frame = std::make_unique<TElemRect>();
        frame->SetRect(r);
        page->AddObject(std::move(frame));
    }
    return page;
}

struct Fixture {
    QTemporaryDir dir;
    QImage bitmap;
    QByteArray rgb; // the pixels as 3 bytes each, row after row
    QString ppm;
    QString raw;
    int colours = 0;
};

Fixture& Shared() {
    static Fixture fixture = [] {
        Fixture f;
        const std::unique_ptr<TEditor> page = Drawing();
        const QSize size = PageImageSize(*page, kDpi);
        f.bitmap = RenderExportBitmap(*page, TPoint{0, 0}, size.width(), size.height(), kDpi, false, false);
        const QImage rgb = f.bitmap.convertToFormat(QImage::Format_RGB888);
        for (int y = 0; y < rgb.height(); ++y) {
            f.rgb.append(reinterpret_cast<const char*>(rgb.constScanLine(y)), qsizetype(rgb.width()) * 3);
        }
        QSet<QRgb> colours;
        for (int y = 0; y < f.bitmap.height(); ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(f.bitmap.constScanLine(y));
            for (int x = 0; x < f.bitmap.width(); ++x) {
                colours.insert(line[x]);
            }
        }
        f.colours = int(colours.size());
        f.ppm = f.dir.filePath(QStringLiteral("page.ppm"));
        f.raw = f.dir.filePath(QStringLiteral("page.rgb"));
        QFile ppm(f.ppm);
        QFile raw(f.raw);
        if (ppm.open(QIODevice::WriteOnly) && raw.open(QIODevice::WriteOnly)) {
            ppm.write(
                QStringLiteral("P6\n%1 %2\n255\n").arg(f.bitmap.width()).arg(f.bitmap.height()).toLatin1());
            ppm.write(f.rgb);
            raw.write(f.rgb);
        }
        return f;
    }();
    return fixture;
}

// 1 when ImageMagick decodes the GIF file to the rendered pixels.
double SamePixels(const QString& gif) {
    QProcess process;
    process.start(QStringLiteral("/usr/bin/convert"), {gif, QStringLiteral("rgb:-")});
    if (!process.waitForFinished(600000) || process.exitCode() != 0) {
        return 0;
    }
    return process.readAllStandardOutput() == Shared().rgb ? 1 : 0;
}

void Describe(benchmark::State& state, const QString& gif) {
    const Fixture& f = Shared();
    state.counters["pixels"] = double(f.bitmap.width()) * f.bitmap.height();
    state.counters["colours"] = f.colours;
    state.counters["bytes"] = double(QFile(gif).size());
    state.counters["same_pixels"] = SamePixels(gif);
}

// Our encoder in memory: colour table and indexes, then the LZW data and the file's bytes.
void BM_OurGifEncode(benchmark::State& state) {
    const Fixture& f = Shared();
    for (auto _ : state) {
        IndexedPicture picture;
        GifFile file;
        QByteArray bytes;
        if (!IndexPicture(f.bitmap, picture, nullptr) ||
            !file.AddImage(picture.Colors, std::move(picture.Pixels), nullptr) ||
            !file.Encode(bytes, nullptr)) {
            state.SkipWithError("GIF not encoded");
            break;
        }
        benchmark::DoNotOptimize(bytes.constData());
    }
}
BENCHMARK(BM_OurGifEncode)->Unit(benchmark::kMillisecond)->UseRealTime();

// The two steps of it alone.
void BM_OurIndexPicture(benchmark::State& state) {
    for (auto _ : state) {
        IndexedPicture picture;
        if (!IndexPicture(Shared().bitmap, picture, nullptr)) {
            state.SkipWithError("not indexed");
            break;
        }
        benchmark::DoNotOptimize(picture.Pixels.Indexes.data());
    }
}
BENCHMARK(BM_OurIndexPicture)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_OurLzw(benchmark::State& state) {
    IndexedPicture picture;
    if (!IndexPicture(Shared().bitmap, picture, nullptr)) {
        state.SkipWithError("not indexed");
        return;
    }
    int minCodeSize = 2;
    while ((std::size_t{1} << minCodeSize) < picture.Colors.size()) {
        ++minCodeSize;
    }
    for (auto _ : state) {
        const std::vector<std::uint8_t> data = LzwEncode(picture.Pixels.Indexes, minCodeSize);
        benchmark::DoNotOptimize(data.data());
    }
}
BENCHMARK(BM_OurLzw)->Unit(benchmark::kMillisecond)->UseRealTime();

// Our GIF file, written whole.
void BM_OurGifFile(benchmark::State& state) {
    const QString path = Shared().dir.filePath(QStringLiteral("ours.gif"));
    for (auto _ : state) {
        if (!SaveGif(Shared().bitmap, path)) {
            state.SkipWithError("GIF not written");
            break;
        }
    }
    Describe(state, path);
}
BENCHMARK(BM_OurGifFile)->Unit(benchmark::kMillisecond)->UseRealTime();

// A child process run to its end per iteration, its standard output into a file when given.
void RunPeer(benchmark::State& state, const QString& program, const QStringList& arguments,
             const QString& gif, const QString& standardOutput = {}) {
    if (!QFile::exists(program) && QStandardPaths::findExecutable(program).isEmpty()) {
        state.SkipWithError("not installed");
        return;
    }
    for (auto _ : state) {
        QProcess process;
        if (!standardOutput.isEmpty()) {
            process.setStandardOutputFile(standardOutput);
        }
        process.start(program, arguments);
        if (!process.waitForFinished(600000) || process.exitCode() != 0) {
            state.SkipWithError("the program failed");
            return;
        }
    }
    Describe(state, gif);
}

void BM_ImageMagickConvert(benchmark::State& state) {
    const Fixture& f = Shared();
    const QString gif = f.dir.filePath(QStringLiteral("magick.gif"));
    RunPeer(state, QStringLiteral("/usr/bin/convert"), {f.ppm, gif}, gif);
}
BENCHMARK(BM_ImageMagickConvert)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// gif2rgb with -s turns raw RGB into a GIF on its standard output (colours quantised to 256).
void BM_GiflibGif2rgb(benchmark::State& state) {
    const Fixture& f = Shared();
    const QString gif = f.dir.filePath(QStringLiteral("giflib.gif"));
    RunPeer(state, QStringLiteral("gif2rgb"),
            {QStringLiteral("-1"), QStringLiteral("-s"), QString::number(f.bitmap.width()),
             QString::number(f.bitmap.height()), f.raw},
            gif, gif);
}
BENCHMARK(BM_GiflibGif2rgb)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

} // namespace
} // namespace korvo
