// Snapping on a page of 10,000 mixed objects with 500 of them selected: what one drag frame of a
// move spends on connection snap (with the gesture's measured candidates and without), what the
// first frame spends collecting the rubber band and measuring, and one cross-hair snap.
#include "documentpages.h"
#include "editor/page.h"
#include "editor/snapping.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>

namespace korvo {
namespace {

constexpr int kObjects = 10000;
constexpr int kSelected = 500;

std::unique_ptr<TEditor> MakePage() {
    auto page = std::make_unique<TEditor>();
    page->PaperFormat = 3;
    page->PageWidth = 420;
    page->PageHeight = 297;
    bench::AddMixedObjects(*page, kObjects, 42);
    std::mt19937 random(3);
    std::uniform_int_distribution<std::size_t> pick(0, page->Objects.size() - 1);
    for (int n = 0; n < kSelected;) {
        TElement& e = *page->Objects[pick(random)];
        if (!e.Selected) {
            page->SelectObject(e, true);
            ++n;
        }
    }
    page->SetZoom(1);
    return page;
}

TEditor& SharedPage() {
    static const std::unique_ptr<TEditor> page = MakePage();
    return *page;
}

// Offsets of a drag: the mouse wanders up to 200 units from the press.
std::vector<TPointF> DragOffsets() {
    std::mt19937 random(9);
    std::uniform_real_distribution<float> step(-200, 200);
    std::vector<TPointF> out(256);
    for (TPointF& d : out) {
        d = {std::nearbyint(step(random)), std::nearbyint(step(random))};
    }
    return out;
}

// The first frame of a move: the band's lists and the candidates' measurement.
void BM_FirstFrameCollect(benchmark::State& state) {
    TEditor& page = SharedPage();
    TRubberBand band;
    for (auto _ : state) {
        band.Collect(page);
        benchmark::DoNotOptimize(&band.Candidates(page));
    }
    state.counters["connection_points"] = double(band.ConnectionPoints().size());
    state.counters["foreign_points"] = double(band.ForeignPoints().size());
}

// Every later frame: connection snap of the moving selection with the gesture's candidates.
void BM_FrameConnectionSnapMove(benchmark::State& state) {
    TEditor& page = SharedPage();
    TRubberBand band;
    band.Collect(page);
    const ConnectionSnapExclusions exclude{.Selected = true, .Band = &band};
    const std::vector<TPointF> offsets = DragOffsets();
    TConnectionMarks marks;
    std::size_t i = 0;
    std::int64_t snapped = 0;
    for (auto _ : state) {
        TPointF d = offsets[i++ % offsets.size()];
        snapped += ConnectionSnapMove(page, d, band.ConnectionPoints(), exclude, &marks);
    }
    state.counters["snap_ratio"] = double(snapped) / double(state.iterations());
}

// The same without a measurement kept for the gesture: each frame measures the page.
void BM_FrameConnectionSnapMoveUnmeasured(benchmark::State& state) {
    TEditor& page = SharedPage();
    TRubberBand band;
    band.Collect(page);
    const ConnectionSnapExclusions exclude{.Selected = true};
    const std::vector<TPointF> offsets = DragOffsets();
    std::size_t i = 0;
    for (auto _ : state) {
        TPointF d = offsets[i++ % offsets.size()];
        benchmark::DoNotOptimize(ConnectionSnapMove(page, d, band.ConnectionPoints(), exclude, nullptr));
    }
}

// One cross-hair position snapped to the nearest connection of all 10,000 objects.
void BM_CrossHairConnectionSnap(benchmark::State& state) {
    TEditor& page = SharedPage();
    std::mt19937 random(4);
    std::uniform_real_distribution<float> x(0, 4200), y(0, 2970);
    for (auto _ : state) {
        TPointF p{x(random), y(random)};
        benchmark::DoNotOptimize(ConnectionSnap(page, p, {}));
    }
}

BENCHMARK(BM_FirstFrameCollect)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameConnectionSnapMove)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameConnectionSnapMoveUnmeasured)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CrossHairConnectionSnap)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace korvo
