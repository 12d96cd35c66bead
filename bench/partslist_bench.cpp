// The parts list of 10,000 components end to end: a document of 10 pages of 1,000 components each
// (six prefixes, twelve values, texts expanded through the document's resolver) gathered, built and
// written as RTF or as delimited text; plain (argument 0) or with collected values (1). And the
// RTF of the plain list read back.
#include "document/document.h"
#include "document/placeholders.h"
#include "lists/partslistexport.h"
#include "lists/partslistformats.h"
#include "partspage.h"

namespace korvo::bench {
namespace {

// kPages × kComponentsPerPage is the 10,000 that each benchmark reports as items processed per
// iteration.
constexpr int kPages = 10;
constexpr int kComponentsPerPage = 1000;

// The document and the resolver its texts ask.
struct PartsDocument {
    TDocument Document;
    // Resolver is built from Document, which works only because Document is declared first and so
    // is constructed first.
    TPlaceholderResolver Resolver{Document};
    PartsDocument() {
        Resolver.AttachNewPages();
        const QString prefixes[] = {"R", "C", "K", "D", "Q", "X"};
        const QString values[] = {"4k7",    "10k",   "1k",  "100n", "10u",      "24V",
                                  "1N4148", "BC547", "2k2", "470R", "X7R 0805", "<unused>"};
        int n = 0;
        for (int p = 0; p < kPages; ++p) {
            TEditor& page = Document.AddPage(QStringLiteral("Page %1").arg(p + 1));
            // Each page has its own seed, so a page's positions are the same in every run whatever
            // the other pages draw.
            std::mt19937 random(static_cast<unsigned>(p));
            std::uniform_real_distribution<float> x(30, 2850), y(50, 1950);
            // n counts across all pages, so prefixes and numbers run on from page to page.
            for (int i = 0; i < kComponentsPerPage; ++i, ++n) {
                auto c = MakeComponent({x(random), y(random)}, 2, 1);
                // The prefix cycles with n % 6 and the number is n / 6 + 1, so each prefix gets
                // consecutive numbers: n = 0 to 5 give R1 to X1, and n = 6 gives R2.
                c->Designator = prefixes[n % 6];
                c->SetNumber(n / 6 + 1);
                // 7 and 12 share no factor, so any twelve consecutive components use all twelve
                // values: n = 1 gives index 7, and n = 2 gives index 2.
                c->ValueText->SetText(values[(n * 7) % 12]);
                c->PartsListText = n % 5 == 0 ? QStringLiteral("spare") : QString();
                page.AddObject(std::move(c));
            }
        }
    }
    // The pages are cleared in the body while Resolver still exists; the members are destroyed
    // only afterwards, Resolver before Document.
    ~PartsDocument() { Document.Pages.clear(); }
    [[nodiscard]] std::vector<TEditor*> Pages() const {
        std::vector<TEditor*> pages;
        for (const auto& page : Document.Pages) {
            pages.push_back(page.get());
        }
        return pages;
    }
    // Each call gathers the components again and stamps the current time. collect is the second of
    // the three options; the other two are fixed.
    [[nodiscard]] TPartsList List(bool collect) const {
        TPartsListFileData data;
        data.FileName = QStringLiteral("/home/user/plans/pump.krv7");
        for (const auto& page : Document.Pages) {
            data.PageNames << page->PageName;
        }
        SetPartsListTimeToNow(data);
        return BuildPartsList(GatherPartsListComponents(Pages()), {true, collect, false}, data);
    }
};

// A function-local static builds the 10,000-component document once, on first use, and every
// benchmark in this file shares it.
PartsDocument& Document() {
    static PartsDocument document;
    return document;
}

void BM_PartsListToRtf(benchmark::State& state) {
    const PartsDocument& document = Document();
    qsizetype bytes = 0;
    for (auto _ : state) {
        // The list is rebuilt inside the loop, so the time covers gathering and building as well
        // as writing the RTF. bytes keeps the size from the last iteration.
        const QByteArray rtf = PartsListRtf(document.List(state.range(0) != 0));
        bytes = rtf.size();
        benchmark::DoNotOptimize(rtf.constData());
    }
    state.SetItemsProcessed(state.iterations() * kPages * kComponentsPerPage);
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_PartsListToRtf)->ArgName("collect")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_PartsListToDelimited(benchmark::State& state) {
    const PartsDocument& document = Document();
    qsizetype bytes = 0;
    for (auto _ : state) {
        const TPartsList list = document.List(state.range(0) != 0);
        const QByteArray text = DelimitedText(PartsListTable(list, {true, true}), kSemicolonSeparator);
        bytes = text.size();
        benchmark::DoNotOptimize(text.constData());
    }
    state.SetItemsProcessed(state.iterations() * kPages * kComponentsPerPage);
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_PartsListToDelimited)->ArgName("collect")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The export of a list the user edited: the table from the text's lines.
void BM_PartsListTableFromLines(benchmark::State& state) {
    // The list and its lines are made once, outside the loop, so only the table built from the
    // lines is timed.
    const TPartsList list = Document().List(state.range(0) != 0);
    const QStringList lines = list.TextLines();
    for (auto _ : state) {
        const TPartsListTable table = PartsListTableFromLines(lines, list.Options.CollectValues, true,
                                                              list.PageLineCount, {true, true});
        benchmark::DoNotOptimize(table.data());
    }
    state.SetItemsProcessed(state.iterations() * kPages * kComponentsPerPage);
}
BENCHMARK(BM_PartsListTableFromLines)->ArgName("collect")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_PartsListRtfReadBack(benchmark::State& state) {
    // The plain list's RTF is written once. Throughput is then reported against its size in bytes.
    const QByteArray rtf = PartsListRtf(Document().List(false));
    for (auto _ : state) {
        const TRtfReadResult read = ReadRtf(rtf);
        benchmark::DoNotOptimize(read.Text.constData());
    }
    state.SetBytesProcessed(state.iterations() * rtf.size());
}
BENCHMARK(BM_PartsListRtfReadBack)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace korvo::bench
