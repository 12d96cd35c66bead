// Bring to front and send to back on pages of 2,500 to 20,000 rectangles with every other one
// selected: the command as the user runs it, undo snapshot included. Linear growth in the object
// count is what the figures should show.
#include "editor/page.h"
#include "objects/shapes.h"

#include <benchmark/benchmark.h>

namespace korvo {
namespace {

void Fill(TEditor& page, int count) {
    for (int i = 0; i < count; ++i) {
        auto rect = std::make_unique<TElemRect>();
        const auto x = static_cast<float>(i % 100) * 29;
        const auto y = static_cast<float>(i / 100) * 10;
        rect->SetRect({x, y, x + 20, y + 8});
        page.AddObject(std::move(rect)).SetSelected(i % 2 == 0);
    }
}

void BM_BringToFront(benchmark::State& state) {
    TEditor page;
    Fill(page, static_cast<int>(state.range(0)));
    for (auto _ : state) {
        page.BringToFront();
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_BringToFront)
    ->RangeMultiplier(2)
    ->Range(2500, 20000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

void BM_SendToBack(benchmark::State& state) {
    TEditor page;
    Fill(page, static_cast<int>(state.range(0)));
    for (auto _ : state) {
        page.SendToBack();
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_SendToBack)->RangeMultiplier(2)->Range(2500, 20000)->Unit(benchmark::kMillisecond)->Complexity();

} // namespace
} // namespace korvo
