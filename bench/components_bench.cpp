// Full repaints of a page holding 1,500 components, each a rectangle body with 2 to 4 leads ending
// in contacts, a designator and a value, spread over an A4 sheet in landscape, at zoom 0.2 (the
// whole sheet in view) and 1 (the middle of it). The argument is the zoom × 10.
#include "editor/page.h"
#include "objects/canvas.h"
#include "objects/component.h"
#include "objects/lines.h"
#include "objects/pointlist.h"
#include "objects/shapes.h"

#include <benchmark/benchmark.h>

#include <QImage>

#include <algorithm>
#include <random>

namespace korvo {
namespace {

constexpr int kViewportWidth = 1280;
constexpr int kViewportHeight = 1024;
constexpr int kComponentCount = 1500;

std::unique_ptr<TElemComponent> MakeComponent(TPointF at, int contacts, int number) {
    auto c = std::make_unique<TElemComponent>();
    auto body = std::make_unique<TElemRect>();
    body->SetRect({at.X, at.Y, at.X + 40, at.Y + 20});
    c->Symbol->Children.push_back(std::move(body));
    for (int k = 0; k < contacts; ++k) {
        // Leads left and right of the body, the third and fourth above and below it.
        const TPointF from = k == 0   ? TPointF{at.X, at.Y + 10}
                             : k == 1 ? TPointF{at.X + 40, at.Y + 10}
                             : k == 2 ? TPointF{at.X + 20, at.Y}
                                      : TPointF{at.X + 20, at.Y + 20};
        const TPointF to = k == 0   ? TPointF{from.X - 15, from.Y}
                           : k == 1 ? TPointF{from.X + 15, from.Y}
                           : k == 2 ? TPointF{from.X, from.Y - 15}
                                    : TPointF{from.X, from.Y + 15};
        auto lead = std::make_unique<TElemPolyline>();
        AppendPoint(lead->Points, from);
        AppendPoint(lead->Points, to);
        c->Symbol->Children.push_back(std::move(lead));
        auto contact = std::make_unique<TElemContact>();
        contact->ContactText = QString::number(k + 1);
        contact->ApplyFormat(contact->ContactText, contact->Font, 0, contact->TextHeight());
        contact->SetPosition({to.X + 2, to.Y - 18});
        c->Symbol->Children.push_back(std::move(contact));
    }
    c->Designator = QStringLiteral("R");
    c->AutoNumber = true;
    c->DesignatorText->SetPosition({at.X, at.Y - 40});
    c->SetNumber(number);
    c->ValueText->SetText(QStringLiteral("4k7"));
    c->ValueText->SetPosition({at.X, at.Y + 25});
    return c;
}

void BM_RepaintPageOf1500Components(benchmark::State& state) {
    DisplaySettings display;
    TEditor page;
    std::mt19937 random(11);
    std::uniform_real_distribution<float> x(30, 2850), y(50, 1950);
    std::uniform_int_distribution<int> contacts(2, 4);
    for (int i = 0; i < kComponentCount; ++i) {
        page.AddObject(MakeComponent({x(random), y(random)}, contacts(random), i + 1));
    }
    page.Display = &display;
    page.SetZoom(static_cast<float>(state.range(0)) / 10.0f);
    const QSize control = page.ControlSize();
    const QSize viewport(std::min(kViewportWidth, control.width()),
                         std::min(kViewportHeight, control.height()));
    page.SetScrollPosition(
        {(control.width() - viewport.width()) / 2, (control.height() - viewport.height()) / 2});
    QImage buffer(viewport, QImage::Format_RGB32);
    for (auto _ : state) {
        Canvas canvas(buffer);
        page.Paint(canvas, {0, 0, viewport.width(), viewport.height()});
        canvas.End();
        benchmark::DoNotOptimize(buffer.constBits());
    }
    state.counters["components"] = kComponentCount;
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RepaintPageOf1500Components)->ArgName("zoom10")->Arg(2)->Arg(10)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace korvo
