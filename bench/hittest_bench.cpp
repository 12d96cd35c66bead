// Hit tests on a page of 10,000 objects: how many ObjectAt queries a second the page answers at
// the usual zooms, over points that mostly miss and points that land on objects.
#include "editor/page.h"
#include "objects/lines.h"
#include "support/fake_element.h"

#include <benchmark/benchmark.h>

#include <random>

namespace korvo {
namespace {

constexpr int kObjectCount = 10000;

// Boxes standing in for the kinds: measures the page's own scan.
std::unique_ptr<TEditor> MakeBoxPage() {
    auto page = std::make_unique<TEditor>();
    std::mt19937 random(7);
    std::uniform_real_distribution<float> x(0, 2900), y(0, 2000), size(5, 60);
    for (int i = 0; i < kObjectCount; ++i) {
        const TPointF a{x(random), y(random)};
        const std::uint8_t code = i % 20 == 0 ? tcSolderPoint : tcRect;
        page->AddObject(
            std::make_unique<test::FakeElement>(code, a, TPointF{a.X + size(random), a.Y + size(random)}));
    }
    return page;
}

// Wires: polylines of two to five points, every tenth with an arrow, and a few Bézier curves.
std::unique_ptr<TEditor> MakeWirePage() {
    auto page = std::make_unique<TEditor>();
    std::mt19937 random(7);
    std::uniform_real_distribution<float> x(0, 2900), y(0, 2000), step(-80, 80);
    for (int i = 0; i < kObjectCount; ++i) {
        std::unique_ptr<TElemPolyline> line =
            i % 50 == 0 ? std::make_unique<TElemBezier>() : std::make_unique<TElemPolyline>();
        TPointF p{x(random), y(random)};
        const int points = i % 50 == 0 ? 4 : 2 + i % 4;
        for (int k = 0; k < points; ++k) {
            line->AddPoint(p);
            p = k % 2 == 0 ? TPointF{p.X + step(random), p.Y} : TPointF{p.X, p.Y + step(random)};
        }
        if (i % 10 == 0) {
            line->EndArrow = 2;
        }
        page->AddObject(std::move(line));
    }
    return page;
}

// Argument: zoom × 10. Points fall anywhere on the sheet.
void RunObjectAt(benchmark::State& state, TEditor& page) {
    const float zoom = static_cast<float>(state.range(0)) / 10.0f;
    page.SetZoom(zoom);
    std::mt19937 random(11);
    std::uniform_int_distribution<int> px(0, static_cast<int>(2970 * zoom)),
        py(0, static_cast<int>(2100 * zoom));
    std::int64_t hits = 0;
    for (auto _ : state) {
        TElement* e = page.ObjectAt({px(random), py(random)});
        hits += e != nullptr;
        benchmark::DoNotOptimize(e);
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["hit_ratio"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}

void BM_ObjectAtBoxes(benchmark::State& state) {
    static const auto page = MakeBoxPage();
    RunObjectAt(state, *page);
}

void BM_ObjectAtWires(benchmark::State& state) {
    static const auto page = MakeWirePage();
    RunObjectAt(state, *page);
}

BENCHMARK(BM_ObjectAtBoxes)->Arg(2)->Arg(10)->Arg(50)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ObjectAtWires)->Arg(2)->Arg(10)->Arg(50)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace korvo
