// Renumbering a document of 100 pages of 500 components each (2 to 4 contacts, designator and value
// shown) by rows on a 5 mm grid: about 60 × 43 windows per page. Before each run the numbers are
// reset, so that every component takes a new designator text, as in a real run.
#include "document/parentchild.h"
#include "library/numbering.h"
#include "objects/component.h"

#include "partspage.h"

#include <numeric>

#include <benchmark/benchmark.h>

namespace korvo::bench {
namespace {

void BM_NumberingOf100PagesOf500Components(benchmark::State& state) {
    std::vector<std::unique_ptr<TEditor>> pages;
    for (int p = 0; p < 100; ++p) {
        pages.push_back(std::make_unique<TEditor>());
        pages.back()->Pictures = nullptr;
        AddComponents(*pages.back(), 500);
    }
    std::vector<int> every(pages.size());
    std::iota(every.begin(), every.end(), 0);
    const std::vector<TElemComponent*> components = ComponentsOf(pages);
    for (auto _ : state) {
        state.PauseTiming();
        for (TElemComponent* c : components) {
            c->SetNumber(0);
        }
        for (const auto& page : pages) {
            page->ClearHistory();
        }
        state.ResumeTiming();
        benchmark::DoNotOptimize(NumberPages(pages, every, TNumberingOrder::Rows, 50));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(components.size()));
}
BENCHMARK(BM_NumberingOf100PagesOf500Components)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace korvo::bench
