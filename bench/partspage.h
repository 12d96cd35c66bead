// Pages of circuit parts for the repaint benchmarks: components with contacts, turned pictures,
// and the repaint loop the page widget runs (a canvas on a back buffer of the viewport's size).
#pragma once

#include "editor/displaysettings.h"
#include "editor/page.h"
#include "objects/bitmap.h"
#include "objects/canvas.h"
#include "objects/component.h"
#include "objects/lines.h"
#include "objects/pointlist.h"
#include "objects/shapes.h"

#include <benchmark/benchmark.h>

#include <QImage>
#include <QLinearGradient>
#include <QPainter>

#include <algorithm>
#include <numbers>
#include <random>

namespace korvo::bench {

// A component: a rectangle body with 2 to 4 leads ending in contacts, a designator and a value.
inline std::unique_ptr<TElemComponent> MakeComponent(TPointF at, int contacts, int number) {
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

// Components spread over an A4 sheet in landscape.
inline void AddComponents(TEditor& page, int count) {
    std::mt19937 random(11);
    std::uniform_real_distribution<float> x(30, 2850), y(50, 1950);
    std::uniform_int_distribution<int> contacts(2, 4);
    for (int i = 0; i < count; ++i) {
        page.AddObject(MakeComponent({x(random), y(random)}, contacts(random), i + 1));
    }
}

// A photograph-like picture of 2000 × 1500 pixels: a colour gradient with a shape on it.
inline QImage MakePicture(int seed) {
    QImage image(2000, 1500, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, 2000, 1500);
    gradient.setColorAt(0, QColor::fromHsv(seed * 17 % 360, 200, 230));
    gradient.setColorAt(1, QColor::fromHsv(seed * 53 % 360, 120, 90));
    painter.fillRect(image.rect(), gradient);
    painter.setBrush(Qt::white);
    painter.drawEllipse(QPoint(1000, 750), 400, 300);
    return image;
}

// Pictures each turned by its own angle, so every one is drawn into a parallelogram.
inline void AddTurnedPictures(TEditor& page, int count) {
    std::mt19937 random(5);
    std::uniform_real_distribution<float> x(100, 2400), y(100, 1600);
    std::uniform_real_distribution<double> angle(0.1, 2 * std::numbers::pi - 0.1);
    for (int i = 0; i < count; ++i) {
        auto picture = std::make_unique<TElemBitmap>();
        (void)picture->SetFromImage(MakePicture(i));
        // At 100 dpi: 508 × 381 units.
        picture->ScaleAt({0, 0}, 0.254, 0.254);
        const TPointF at{x(random), y(random)};
        picture->MoveBy(at);
        picture->RotateAt({at.X + 254, at.Y + 190}, angle(random));
        page.AddObject(std::move(picture));
    }
}

// Full repaints of the page at the zoom of the benchmark's first argument (× 10), viewport 1280 ×
// 1024 or the sheet when smaller, showing the middle of the sheet.
inline void RepaintLoop(benchmark::State& state, TEditor& page) {
    static const DisplaySettings display;
    page.Display = &display;
    page.SetZoom(static_cast<float>(state.range(0)) / 10.0f);
    const QSize control = page.ControlSize();
    const QSize viewport(std::min(1280, control.width()), std::min(1024, control.height()));
    page.SetScrollPosition(
        {(control.width() - viewport.width()) / 2, (control.height() - viewport.height()) / 2});
    QImage buffer(viewport, QImage::Format_RGB32);
    for (auto _ : state) {
        Canvas canvas(buffer);
        page.Paint(canvas, {0, 0, viewport.width(), viewport.height()});
        canvas.End();
        benchmark::DoNotOptimize(buffer.constBits());
    }
    state.SetItemsProcessed(state.iterations());
}

} // namespace korvo::bench
