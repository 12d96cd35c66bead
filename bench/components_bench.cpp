// Full repaints of pages of circuit parts at zoom 0.2 (the whole sheet in view) and 1 (the middle
// of it): 1,500 components of 2 to 4 contacts; 20 turned pictures of 2000 × 1500 pixels; and both
// on one page. The argument is the zoom × 10.
#include "partspage.h"

namespace korvo::bench {
namespace {

void BM_RepaintPageOf1500Components(benchmark::State& state) {
    TEditor page;
    AddComponents(page, 1500);
    RepaintLoop(state, page);
}
BENCHMARK(BM_RepaintPageOf1500Components)->ArgName("zoom10")->Arg(2)->Arg(10)->Unit(benchmark::kMillisecond);

void BM_RepaintPageOf20TurnedPictures(benchmark::State& state) {
    TEditor page;
    AddTurnedPictures(page, 20);
    RepaintLoop(state, page);
}
BENCHMARK(BM_RepaintPageOf20TurnedPictures)
    ->ArgName("zoom10")
    ->Arg(2)
    ->Arg(10)
    ->Unit(benchmark::kMillisecond);

void BM_RepaintPageOf1500ComponentsAnd20Pictures(benchmark::State& state) {
    TEditor page;
    AddComponents(page, 1500);
    AddTurnedPictures(page, 20);
    RepaintLoop(state, page);
}
BENCHMARK(BM_RepaintPageOf1500ComponentsAnd20Pictures)
    ->ArgName("zoom10")
    ->Arg(2)
    ->Arg(10)
    ->Unit(benchmark::kMillisecond);

} // namespace
} // namespace korvo::bench
