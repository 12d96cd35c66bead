// One step of a resize drag by a selection handle: the copies of the selected objects made anew
// (their records read back and scaled), alone and with the image drawn inverted on a viewport-sized
// image. Argument: the number of selected components (each a symbol of 5 to 9 parts with two texts).
#include "editor/page.h"
#include "editor/tools/gestures.h"
#include "objects/canvas.h"
#include "partspage.h"

#include <benchmark/benchmark.h>

#include <QImage>

namespace korvo {
namespace {

// paint: the step draws the image too (else it only makes the copies).
void ResizeSteps(benchmark::State& state, bool paint) {
    TEditor page;
    bench::AddComponents(page, static_cast<int>(state.range(0)));
    page.SelectAll();
    page.SetZoom(0.2f);
    const TRectF frame = page.FrameRect();
    const TPoint corner = page.PageToDevice({frame.Right, frame.Bottom});
    const auto event = [&page](TPoint device) {
        return page.PointerAt(device, Qt::LeftButton, Qt::LeftButton, Qt::ControlModifier);
    };
    const std::unique_ptr<Gesture> gesture = MakeHandleGesture(page, 4, event(corner));
    QImage image(1280, 1024, QImage::Format_RGB32);
    int step = 0;
    for (auto _ : state) {
        // Ctrl: every pixel is a new offset, so every step makes the image anew.
        ++step;
        gesture->Move(event({corner.X + step % 40 + 1, corner.Y + step % 40 + 1}));
        if (paint) {
            Canvas canvas(image);
            page.PrepareCanvas(canvas);
            gesture->PaintOverlay(canvas);
        }
    }
    gesture->Cancel();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
void BM_ResizeCopies(benchmark::State& state) {
    ResizeSteps(state, false);
}
void BM_ResizeImage(benchmark::State& state) {
    ResizeSteps(state, true);
}
BENCHMARK(BM_ResizeCopies)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ResizeImage)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace korvo
