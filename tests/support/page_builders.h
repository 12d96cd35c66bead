// Builders of page contents for the tests of the page's byte forms and of document files.
#pragma once

#include "editor/page.h"
#include "objects/binarystream.h"
#include "objects/lines.h"
#include "objects/shapes.h"
#include "objects/text.h"
#include "support/object_builders.h"

#include <QByteArray>
#include <QString>

#include <memory>

namespace korvo::test {

// The page's objects and guide lines as they are written.
inline QByteArray PageBytes(const TEditor& page) {
    StreamWriter out;
    page.WriteObjects(out, false);
    page.WriteGuides(out);
    return out.TakeData();
}

// One object of each drawn kind (polyline, Bézier, rectangle, ellipse, polygon, text, text block)
// with attributes away from their defaults; the rectangle is in the form sheet. `shift` moves the
// polyline's first point and the curve to the right, so that pages filled with different shifts
// differ.
inline void AddEveryDrawnKind(TEditor& page, float shift = 0) {
    auto polyline = Line({10 + shift, 20}, {30.5f, 40});
    polyline->AddPoint({-7, 1e4f});
    polyline->EndArrow = 3;
    polyline->LineColor = 0x123456;
    page.AddObject(std::move(polyline));
    page.AddObject(Curve(shift));

    auto frame = Rect(100, 100, 250, 180);
    frame->Background = true;
    page.AddObject(std::move(frame));

    auto ellipse = std::make_unique<TElemEllipse>();
    ellipse->InitFromRect({300, 50, 420, 110});
    ellipse->StartAngle = 0.5f;
    ellipse->EndAngle = 2.5f;
    page.AddObject(std::move(ellipse));

    auto polygon = std::make_unique<TElemPolygon>();
    for (const TPointF p : {TPointF{0, 500}, TPointF{40, 560}, TPointF{-20, 590}}) {
        polygon->AddPoint(p);
    }
    polygon->NoFill = false;
    polygon->FillStyle = 4;
    page.AddObject(std::move(polygon));

    auto text = std::make_unique<TElemText>();
    text->SetText(QStringLiteral("<PROJECT> Übersicht"));
    text->SetPosition({600, 300});
    page.AddObject(std::move(text));

    auto block = std::make_unique<TElemTextBlock>();
    block->SetLines({QStringLiteral("first"), QStringLiteral("second line")});
    block->SetFrameRect({700, 300, 900, 400});
    page.AddObject(std::move(block));
}

} // namespace korvo::test
