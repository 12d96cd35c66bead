// Dragging on a page of 10,000 mixed objects (wires, solder points, components with contacts and
// labels, texts, shapes, curves, text blocks, groups, dimensions, small pictures; an A3 sheet), driven
// through the page's pointer events as the page widget sends them:
//   - one drag frame: a move of the selection plus its image over the cached scene on a back buffer
//     of the default client's size, with 1, 100, 500 and all objects selected, at zoom 0.2 (the
//     whole sheet in view) and 1;
//   - the hover's work for one mouse move with no button held (hit test, cursor, hints, links,
//     status texts);
//   - the first move of a drag (the selection's screen rectangles, rubber band and grid reference
//     collected, the scene without the selection) and the release that applies a move (one undo
//     snapshot of the page and every selected object moved);
//   - selecting the whole sheet with a band, touching and (Ctrl) containing.
#include "documentpages.h"
#include "editor/page.h"
#include "editor/tools/pagetool.h"
#include "objects/processstate.h"

#include <benchmark/benchmark.h>

#include <QImage>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace korvo {
namespace {

// How many objects the drags move (0: all of the page).
const std::vector<std::int64_t> kSelectedCounts{1, 100, 500, 0};

constexpr int kObjectCount = 10000;

// The page, built once: objects over an A3 sheet in landscape.
TEditor& MixedPage() {
    static const std::unique_ptr<TEditor> page = [] {
        auto p = std::make_unique<TEditor>();
        p->PaperFormat = 3;
        p->PageWidth = 420;
        p->PageHeight = 297;
        bench::AddMixedObjects(*p, kObjectCount, 42);
        p->UndoDepth = 2;
        return p;
    }();
    return *page;
}

// Selects `count` objects spread over the page (every n-th one); zero selects all.
void SelectSpread(TEditor& page, int count) {
    const std::size_t n = page.Objects.size();
    const std::size_t wanted = count <= 0 ? n : std::min<std::size_t>(std::size_t(count), n);
    const std::size_t every = n / wanted;
    for (std::size_t i = 0; i < n; ++i) {
        page.Objects[i]->SetSelected(i % every == 0 && i / every < wanted);
    }
    page.UpdateSelectionFrame();
    page.FrameShown = true;
}

// Zoom and view: the middle of the sheet in the default client, or the one selected object.
void View(TEditor& page, float zoom) {
    page.SetZoom(zoom);
    const QSize control = page.ControlSize();
    const QSize client = page.ClientSize();
    page.SetScrollPosition(
        {(control.width() - client.width()) / 2, (control.height() - client.height()) / 2});
    if (page.SelectedCount() == 1) {
        const TRectF r = page.SelectionBounds();
        page.CentreOn({(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2});
    }
}

// A device point on a selected object, inside the client and away from its edges.
TPoint PointOnSelection(TEditor& page) {
    const QSize client = page.ClientSize();
    for (std::size_t i = 0; i < page.Objects.size(); ++i) {
        if (!page.Objects[i]->Selected) {
            continue;
        }
        const TRect r = page.CachedScreenRect(i);
        for (int y = r.Top; y < r.Bottom; ++y) {
            for (int x = r.Left; x < r.Right; ++x) {
                if (x < 100 || y < 100 || x > client.width() - 100 || y > client.height() - 100) {
                    continue;
                }
                const TElement* hit = page.ObjectAt({x, y});
                if (hit != nullptr && hit->Selected) {
                    return {x, y};
                }
            }
        }
    }
    return {-1, -1};
}

PointerEvent Held(const TEditor& page, TPoint p) {
    return page.PointerAt(p, Qt::NoButton, Qt::LeftButton);
}

// Arguments: selected objects (0: all), zoom × 10.
void BM_DragFrame(benchmark::State& state) {
    TEditor& page = MixedPage();
    SelectSpread(page, int(state.range(0)));
    View(page, float(state.range(1)) / 10.0f);
    const TPoint at = PointOnSelection(page);
    if (at.X < 0) {
        state.SkipWithError("no selected object in view");
        return;
    }
    const QSize client = page.ClientSize();
    QImage scene(client, QImage::Format_RGB32);
    {
        Canvas canvas(scene);
        page.Paint(canvas, {0, 0, client.width(), client.height()});
    }
    QImage buffer(client, QImage::Format_RGB32);
    page.PointerPress(page.PointerAt(at, Qt::LeftButton, Qt::LeftButton));
    page.PointerMove(Held(page, {at.X + 1, at.Y + 1}));
    {
        // The first frame draws the image of the selection once (BM_FirstDragFrame).
        Canvas canvas(buffer);
        page.PaintOverlay(canvas);
    }
    int step = 0;
    for (auto _ : state) {
        // The offset changes with every frame.
        step = (step + 1) % 40;
        page.PointerMove(Held(page, {at.X + 2 * step - 40, at.Y + step - 20}));
        std::memcpy(buffer.bits(), scene.constBits(), std::size_t(scene.sizeInBytes()));
        Canvas canvas(buffer);
        page.PaintOverlay(canvas);
        canvas.End();
        benchmark::DoNotOptimize(buffer.constBits());
    }
    page.Tool().Abort();
    state.counters["selected"] = page.SelectedCount();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DragFrame)
    ->ArgNames({"selected", "zoom10"})
    ->ArgsProduct({kSelectedCounts, {2, 10}})
    ->Unit(benchmark::kMicrosecond);

// The press on the selection, its first move and the first frame of its image; the drag is then given
// up. Arguments: selected objects (0: all), zoom × 10.
void BM_FirstDragFrame(benchmark::State& state) {
    TEditor& page = MixedPage();
    SelectSpread(page, int(state.range(0)));
    View(page, float(state.range(1)) / 10.0f);
    const TPoint at = PointOnSelection(page);
    if (at.X < 0) {
        state.SkipWithError("no selected object in view");
        return;
    }
    QImage buffer(page.ClientSize(), QImage::Format_RGB32);
    for (auto _ : state) {
        page.PointerPress(page.PointerAt(at, Qt::LeftButton, Qt::LeftButton));
        page.PointerMove(Held(page, {at.X + 25, at.Y + 12}));
        Canvas canvas(buffer);
        page.PaintOverlay(canvas);
        canvas.End();
        page.Tool().Abort();
    }
    state.counters["selected"] = page.SelectedCount();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FirstDragFrame)
    ->ArgNames({"selected", "zoom10"})
    ->ArgsProduct({kSelectedCounts, {2, 10}})
    ->Unit(benchmark::kMillisecond);

// Argument: zoom × 10. Points anywhere in the client.
void BM_HoverMove(benchmark::State& state) {
    TEditor& page = MixedPage();
    SelectSpread(page, 1);
    View(page, float(state.range(0)) / 10.0f);
    page.OnStatus = [](const QString&, const QString&, const QString&, const QString&, TPoint, float) {};
    page.OnHintText = [](const QString&, TColor, const QString&) {};
    const QSize client = page.ClientSize();
    std::mt19937 random(3);
    std::uniform_int_distribution<int> x(0, client.width() - 1), y(0, client.height() - 1);
    for (auto _ : state) {
        page.PointerMove(page.PointerAt({x(random), y(random)}));
    }
    page.OnStatus = nullptr;
    page.OnHintText = nullptr;
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_HoverMove)->ArgName("zoom10")->Arg(2)->Arg(10)->Unit(benchmark::kMicrosecond);

// Press on the selection and its first move, then the drag is given up. Argument: selected objects
// (0: all); zoom 1.
void BM_PressAndFirstMove(benchmark::State& state) {
    TEditor& page = MixedPage();
    SelectSpread(page, int(state.range(0)));
    View(page, 1.0f);
    const TPoint at = PointOnSelection(page);
    for (auto _ : state) {
        page.PointerPress(page.PointerAt(at, Qt::LeftButton, Qt::LeftButton));
        page.PointerMove(Held(page, {at.X + 25, at.Y + 12}));
        page.Tool().Abort();
    }
    state.counters["selected"] = page.SelectedCount();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PressAndFirstMove)
    ->ArgName("selected")
    ->ArgsProduct({kSelectedCounts})
    ->Unit(benchmark::kMillisecond);

// A whole drag that moves the selection: press, one move, release (the undo snapshot and the move of
// every selected object). Back and forth, so the page stays where it is. Argument as above.
void BM_DragAndRelease(benchmark::State& state) {
    TEditor& page = MixedPage();
    // Without connection snap, so that every drag moves by the same whole grid steps and back.
    SnapSettings snap;
    snap.ConnectionSnap = false;
    const ScopedValue<const SnapSettings*> noConnectionSnap(page.Snap, &snap);
    SelectSpread(page, int(state.range(0)));
    View(page, 1.0f);
    TPoint at = PointOnSelection(page);
    // A first drag puts the selection onto the grid; from then on it moves by whole grid steps.
    page.PointerPress(page.PointerAt(at, Qt::LeftButton, Qt::LeftButton));
    page.PointerMove(Held(page, {at.X + 20, at.Y}));
    page.PointerRelease(page.PointerAt({at.X + 20, at.Y}, Qt::LeftButton, Qt::NoButton));
    at = PointOnSelection(page);
    const int selected = page.SelectedCount();
    int sign = 1;
    for (auto _ : state) {
        const TPoint from{at.X + (sign > 0 ? 0 : 20), at.Y};
        const TPoint to{at.X + (sign > 0 ? 20 : 0), at.Y};
        page.PointerPress(page.PointerAt(from, Qt::LeftButton, Qt::LeftButton));
        page.PointerMove(Held(page, to));
        page.PointerRelease(page.PointerAt(to, Qt::LeftButton, Qt::NoButton));
        sign = -sign;
    }
    if (page.SelectedCount() != selected) {
        state.SkipWithError("a press missed the selection");
    }
    state.counters["selected"] = page.SelectedCount();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DragAndRelease)
    ->ArgName("selected")
    ->ArgsProduct({kSelectedCounts})
    ->Unit(benchmark::kMillisecond);

// A band over the whole sheet at zoom 0.2. Argument: 1 with Ctrl (containment).
void BM_BandSelectWholePage(benchmark::State& state) {
    TEditor& page = MixedPage();
    View(page, 0.2f);
    const Qt::KeyboardModifiers mods = state.range(0) != 0 ? Qt::ControlModifier : Qt::NoModifier;
    const TRect control = page.ControlRect();
    const TPoint from{control.Left + 1, control.Top + 1};
    const TPoint to{control.Right - 1, control.Bottom - 1};
    int selected = 0;
    for (auto _ : state) {
        page.PointerPress(page.PointerAt(from, Qt::LeftButton, Qt::LeftButton, mods));
        page.PointerMove(page.PointerAt(to, Qt::NoButton, Qt::LeftButton, mods));
        page.PointerRelease(page.PointerAt(to, Qt::LeftButton, Qt::NoButton, mods));
        selected = page.SelectedCount();
    }
    state.counters["selected"] = selected;
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BandSelectWholePage)->ArgName("ctrl")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace korvo
