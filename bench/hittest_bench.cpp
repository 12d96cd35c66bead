// Hit tests on a page of 10,000 objects: how many ObjectAt queries a second the page answers at
// the usual zooms, over points that mostly miss and points that land on objects.
#include "editor/page.h"
#include "support/fake_element.h"

#include <benchmark/benchmark.h>

#include <random>

namespace korvo {
namespace {

constexpr int kObjectCount = 10000;

std::unique_ptr<TEditor> MakePage(float zoom) {
    auto page = std::make_unique<TEditor>();
    std::mt19937 random(7);
    std::uniform_real_distribution<float> x(0, 2900), y(0, 2000), size(5, 60);
    for (int i = 0; i < kObjectCount; ++i) {
        const TPointF a{x(random), y(random)};
        const std::uint8_t code = i % 20 == 0 ? tcSolderPoint : tcRect;
        page->AddObject(
            std::make_unique<test::FakeElement>(code, a, TPointF{a.X + size(random), a.Y + size(random)}));
    }
    page->SetZoom(zoom);
    return page;
}

void BM_ObjectAt(benchmark::State& state) {
    const float zoom = static_cast<float>(state.range(0)) / 10.0f;
    auto page = MakePage(zoom);
    std::mt19937 random(11);
    std::uniform_int_distribution<int> px(0, static_cast<int>(2970 * zoom)),
        py(0, static_cast<int>(2100 * zoom));
    std::int64_t hits = 0;
    for (auto _ : state) {
        TElement* e = page->ObjectAt({px(random), py(random)});
        hits += e != nullptr;
        benchmark::DoNotOptimize(e);
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["hit_ratio"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ObjectAt)->Arg(2)->Arg(10)->Arg(50)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace korvo
