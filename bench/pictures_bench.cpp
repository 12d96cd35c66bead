// Full repaints of a page holding 20 pictures of 2000 × 1500 pixels, each turned by its own angle
// (so every one is drawn into a parallelogram), spread over an A4 sheet in landscape, at zoom 0.2
// (the whole sheet in view) and 1 (the middle of it). The argument is the zoom × 10.
#include "editor/displaysettings.h"
#include "editor/page.h"
#include "objects/bitmap.h"
#include "objects/canvas.h"

#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <numbers>
#include <random>

namespace korvo {
namespace {

constexpr int kViewportWidth = 1280;
constexpr int kViewportHeight = 1024;
constexpr int kPictureCount = 20;

// A photograph-like picture: a colour gradient with a few shapes on it.
QImage MakePicture(int seed) {
    QImage image(2000, 1500, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, 2000, 1500);
    gradient.setColorAt(0, QColor::fromHsv(seed * 17 % 360, 200, 230));
    gradient.setColorAt(1, QColor::fromHsv(seed * 53 % 360, 120, 90));
    painter.fillRect(image.rect(), gradient);
    painter.setBrush(Qt::white);
    painter.drawEllipse(QPoint(1000, 750), 400, 300);
    return image;
}

void BM_RepaintPageOf20TurnedPictures(benchmark::State& state) {
    DisplaySettings display;
    TEditor page;
    std::mt19937 random(5);
    std::uniform_real_distribution<float> x(100, 2400), y(100, 1600);
    std::uniform_real_distribution<double> angle(0.1, 2 * std::numbers::pi - 0.1);
    for (int i = 0; i < kPictureCount; ++i) {
        auto picture = std::make_unique<TElemBitmap>();
        (void)picture->SetFromImage(MakePicture(i));
        // At 100 dpi: 508 × 381 units.
        picture->ScaleAt({0, 0}, 0.254, 0.254);
        const TPointF at{x(random), y(random)};
        picture->MoveBy(at);
        picture->RotateAt({at.X + 254, at.Y + 190}, angle(random));
        page.AddObject(std::move(picture));
    }
    page.Display = &display;
    page.SetZoom(static_cast<float>(state.range(0)) / 10.0f);
    const QSize control = page.ControlSize();
    const QSize viewport(std::min(kViewportWidth, control.width()),
                         std::min(kViewportHeight, control.height()));
    page.SetScrollPosition(
        {(control.width() - viewport.width()) / 2, (control.height() - viewport.height()) / 2});
    QImage buffer(viewport, QImage::Format_RGB32);
    for (auto _ : state) {
        Canvas canvas(buffer);
        page.Paint(canvas, {0, 0, viewport.width(), viewport.height()});
        canvas.End();
        benchmark::DoNotOptimize(buffer.constBits());
    }
    state.counters["pictures"] = kPictureCount;
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RepaintPageOf20TurnedPictures)
    ->ArgName("zoom10")
    ->Arg(2)
    ->Arg(10)
    ->Unit(benchmark::kMillisecond);

} // namespace
} // namespace korvo
