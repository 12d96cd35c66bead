// The library panel with large libraries and relinking after a load:
// - the layout of the cells (measuring only) for 100, 1,000 and 5,000 components, two columns in a
//   panel 190 pixels wide, descriptions written under the symbols;
// - the first paint of the visible area of the panel's widget (layout and paint);
// - a scroll by one step (32 pixels) in a library of 5,000 components and the repaint of the
//   visible area, painted through the widget and through the window's own repaint path;
// - linking the parents and children of a document of 10 pages of 200 components each.
// The components are the starter library's symbols, read again and again from their files; a
// cell is a top-level component (the children of a parent show in its preview, not in a cell).
// Every time is per iteration in milliseconds.
#include "document/parentchild.h"
#include "editor/page.h"
#include "library/libraryfile.h"
#include "library/librarypanel.h"
#include "library/starterlibrary.h"
#include "objects/component.h"
#include "objects/idallocator.h"
#include "shell/librarypanelview.h"

#include "partspage.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>

#include <memory>
#include <vector>

namespace korvo::bench {
namespace {

constexpr int kPanelWidth = 190;
constexpr int kPanelHeight = 640;
constexpr int kScrollStep = 32;

// The bytes of the starter library's pages.
const std::vector<QByteArray>& StarterPages() {
    static const std::vector<QByteArray> pages = [] {
        std::vector<QByteArray> bytes;
        QTemporaryDir dir;
        for (const QString& path : WriteStarterLibrary(dir.path())) {
            QFile file(path);
            if (file.open(QIODevice::ReadOnly)) {
                bytes.push_back(file.readAll());
            }
        }
        return bytes;
    }();
    return pages;
}

// Fills the panel with `count` cells (top-level components; children of a parent have none): the
// starter pages read one after the other (each family linked within itself) until there are
// enough, then cut to the count.
bool FillPanel(TLibraryPanel& panel, int count) {
    const std::vector<QByteArray>& pages = StarterPages();
    if (pages.empty()) {
        return false;
    }
    panel.Empty();
    std::size_t next = 0;
    while (panel.CellCount() <= count) {
        if (!ReadLibraryPageBytes(panel.Page, pages[next % pages.size()], QStringLiteral("LIB.LIB")).Ok) {
            return false;
        }
        ++next;
        panel.RebuildCells();
    }
    // Cut before the first cell too many (a family's children follow their parent).
    const TElemComponent* first = panel.Cells()[static_cast<std::size_t>(count)];
    TElementList& objects = panel.Page.Objects;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        if (objects[i].get() == first) {
            while (objects.size() > i) {
                objects.pop_back();
            }
            break;
        }
    }
    panel.RebuildCells();
    return panel.CellCount() == count;
}

// The panel as the main window shows it: a vertical scroll box of the panel's width.
struct TPanelWindow {
    TLibraryPanel Panel;
    QScrollArea Scroll;
    TLibraryPanelView* View = nullptr;

    explicit TPanelWindow(int count) {
        Panel.SetColumns(2);
        Panel.SetHintMode(false);
        Panel.SetWidth(kPanelWidth);
        Filled = FillPanel(Panel, count);
        Scroll.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        Scroll.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        Scroll.verticalScrollBar()->setSingleStep(kScrollStep);
        Scroll.setWidgetResizable(false);
        View = new TLibraryPanelView(Panel, Scroll);
        Scroll.setWidget(View);
        const int frame = 2 * Scroll.frameWidth();
        Scroll.resize(kPanelWidth + Scroll.verticalScrollBar()->sizeHint().width() + frame,
                      kPanelHeight + frame);
        Scroll.show();
        QCoreApplication::processEvents();
        View->Relayout();
        QCoreApplication::processEvents();
    }

    [[nodiscard]] QSize Visible() const { return Scroll.viewport()->size(); }

    // Paints the visible rows of the panel's widget into the image, as its paint event would.
    void PaintVisible(QImage& image) {
        const int top = Scroll.verticalScrollBar()->value();
        View->render(&image, QPoint(), QRegion(0, top, image.width(), image.height()));
    }

    bool Filled = false;
};

void BM_LibraryPanelLayout(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    TLibraryPanel panel;
    panel.SetColumns(2);
    panel.SetHintMode(false);
    panel.SetWidth(kPanelWidth);
    if (!FillPanel(panel, count)) {
        state.SkipWithError("cannot fill the panel");
        return;
    }
    int height = 0;
    for (auto _ : state) {
        height = panel.Layout();
        benchmark::DoNotOptimize(height);
    }
    state.counters["cells"] = count;
    state.counters["components"] = double(panel.Page.Objects.size());
    state.counters["gridHeight"] = height;
}
BENCHMARK(BM_LibraryPanelLayout)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

// The layout for the width of the scroll box and the paint of the visible area at the top. The
// first paint (fresh objects, nothing cached) is reported apart as coldMs; the iterations repeat
// it with whatever the first left cached.
void BM_LibraryPanelFirstPaint(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    TPanelWindow window(count);
    if (!window.Filled) {
        state.SkipWithError("cannot fill the panel");
        return;
    }
    // The window's show already painted once: measure a cold paint on a fresh fill.
    FillPanel(window.Panel, count);
    QImage image(window.Visible(), QImage::Format_RGB32);
    QElapsedTimer cold;
    cold.start();
    window.View->Relayout();
    window.PaintVisible(image);
    const double coldMs = double(cold.nsecsElapsed()) / 1e6;
    for (auto _ : state) {
        window.View->Relayout();
        window.PaintVisible(image);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["cells"] = count;
    state.counters["coldMs"] = coldMs;
    state.counters["visibleH"] = image.height();
    state.counters["visibleW"] = image.width();
}
BENCHMARK(BM_LibraryPanelFirstPaint)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

// One scroll step down (back to the top at the end) and the repaint of the whole visible area
// through the widget's paint event.
void BM_LibraryPanelScrollRepaint(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    TPanelWindow window(count);
    if (!window.Filled) {
        state.SkipWithError("cannot fill the panel");
        return;
    }
    QScrollBar& bar = *window.Scroll.verticalScrollBar();
    QImage image(window.Visible(), QImage::Format_RGB32);
    for (auto _ : state) {
        bar.setValue(bar.value() + kScrollStep >= bar.maximum() ? 0 : bar.value() + kScrollStep);
        window.PaintVisible(image);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["cells"] = count;
    state.counters["scrollMax"] = bar.maximum();
}
BENCHMARK(BM_LibraryPanelScrollRepaint)->Arg(5000)->Unit(benchmark::kMillisecond);

// The same step through the window's own path: the scroll bar moves the widget, and the events
// that follow repaint what the scroll exposed (the backing store of the offscreen platform).
void BM_LibraryPanelScrollRepaintWindow(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    TPanelWindow window(count);
    if (!window.Filled) {
        state.SkipWithError("cannot fill the panel");
        return;
    }
    QScrollBar& bar = *window.Scroll.verticalScrollBar();
    for (auto _ : state) {
        bar.setValue(bar.value() + kScrollStep >= bar.maximum() ? 0 : bar.value() + kScrollStep);
        window.Scroll.viewport()->repaint();
        QCoreApplication::processEvents();
    }
    state.counters["cells"] = count;
}
BENCHMARK(BM_LibraryPanelScrollRepaintWindow)->Arg(5000)->Unit(benchmark::kMillisecond);

// --- Relinking ---------------------------------------------------------------------------------------

constexpr int kLinkPages = 10;
constexpr int kParentsPerPage = 20;
constexpr int kChildrenPerParent = 9;

// A document as just read: 10 pages of 200 components, 20 parents per page with 9 children each;
// the children of a parent lie on the pages after its own (one child per page, wrapping), and
// only the stored numbers say who belongs to whom.
std::vector<std::unique_ptr<TEditor>> MakeLinkDocument() {
    std::vector<std::unique_ptr<TEditor>> pages;
    for (int p = 0; p < kLinkPages; ++p) {
        pages.push_back(std::make_unique<TEditor>());
    }
    int number = 1;
    for (int p = 0; p < kLinkPages; ++p) {
        for (int k = 0; k < kParentsPerPage; ++k) {
            auto parent = MakeComponent({float(40 * k), 40}, 4, number++);
            parent->AcceptsChildren = true;
            parent->UniqueId = NewUniqueId();
            const std::int32_t id = parent->UniqueId;
            pages[p]->AddObject(std::move(parent));
            for (int c = 0; c < kChildrenPerParent; ++c) {
                auto child = MakeComponent({float(40 * k), float(100 + 40 * c)}, 2, number++);
                child->UniqueId = NewUniqueId();
                child->ParentId = id;
                pages[(p + 1 + c) % kLinkPages]->AddObject(std::move(child));
            }
        }
    }
    return pages;
}

void BM_LinkLoadedPages(benchmark::State& state) {
    std::size_t linked = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto pages = MakeLinkDocument();
        state.ResumeTiming();
        LinkLoadedPages(pages, 0);
        state.PauseTiming();
        linked = 0;
        for (TElemComponent* c : ComponentsOf(pages)) {
            linked += c->Parent != nullptr ? 1 : 0;
        }
        pages.clear();
        state.ResumeTiming();
    }
    if (linked != std::size_t(kLinkPages * kParentsPerPage * kChildrenPerParent)) {
        state.SkipWithError("the children were not all linked");
        return;
    }
    state.counters["components"] = kLinkPages * kParentsPerPage * (1 + kChildrenPerParent);
    state.counters["linkedChildren"] = double(linked);
}
BENCHMARK(BM_LinkLoadedPages)->Unit(benchmark::kMillisecond);

// The same links made by LinkParentsAndChildren over the whole document at once (scope and
// just-read components the same list), with the list gathered by ComponentsOf timed too.
void BM_LinkParentsAndChildrenWholeDocument(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto pages = MakeLinkDocument();
        state.ResumeTiming();
        const std::vector<TElemComponent*> all = ComponentsOf(pages);
        LinkParentsAndChildren(all, all);
        state.PauseTiming();
        pages.clear();
        state.ResumeTiming();
    }
    state.counters["components"] = kLinkPages * kParentsPerPage * (1 + kChildrenPerParent);
}
BENCHMARK(BM_LinkParentsAndChildrenWholeDocument)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace korvo::bench
