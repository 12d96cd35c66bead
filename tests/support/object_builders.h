// Builders of the ordinary object kinds at given places, for tests that need real objects on a
// page, in a group or in a component's symbol.
#pragma once

#include "objects/binarystream.h"
#include "objects/component.h"
#include "objects/contact.h"
#include "objects/element.h"
#include "objects/lines.h"
#include "objects/shapes.h"
#include "objects/solderpoint.h"

#include <QByteArray>
#include <QString>

#include <algorithm>
#include <initializer_list>
#include <memory>

namespace korvo::test {

inline std::unique_ptr<TElemRect> Rect(float left, float top, float right, float bottom) {
    auto rect = std::make_unique<TElemRect>();
    rect->SetRect({left, top, right, bottom});
    return rect;
}

// A polyline through the points in their order.
inline std::unique_ptr<TElemPolyline> Polyline(std::initializer_list<TPointF> points) {
    auto line = std::make_unique<TElemPolyline>();
    for (const TPointF p : points) {
        line->AddPoint(p);
    }
    return line;
}

inline std::unique_ptr<TElemPolyline> Line(TPointF a, TPointF b) {
    return Polyline({a, b});
}

// A plain solid polyline: one colour, no arrows.
inline std::unique_ptr<TElemPolyline> MakePolyline(std::initializer_list<TPointF> points, std::int32_t width,
                                                   TColor colour) {
    auto line = std::make_unique<TElemPolyline>();
    for (const TPointF p : points) {
        line->AddPoint(p);
    }
    line->LineWidth = width;
    line->LineColor = colour;
    line->LineStyle = 0;
    line->TwoColour = false;
    line->StartArrow = 0;
    line->EndArrow = 0;
    return line;
}

// The outline and fill of a closed shape: one colour each, solid fill.
inline void Shape(TElemClosedShape& s, bool filled, TColor fill, std::int32_t width, TColor line, int style) {
    s.NoFill = !filled;
    s.FillStyle = 0;
    s.FillColor = fill;
    s.NoLine = false;
    s.LineWidth = width;
    s.LineColor = line;
    s.ShapeLineStyle = style;
    s.TwoColour = false;
}

inline std::unique_ptr<TElemSolderPoint> Dot(TPointF at) {
    auto dot = std::make_unique<TElemSolderPoint>();
    dot->Center = at;
    return dot;
}

// A Bézier arch 60 wide and 40 high, starting at (x, 0).
inline std::unique_ptr<TElemBezier> Curve(float x) {
    auto bezier = std::make_unique<TElemBezier>();
    for (const TPointF p : {TPointF{x, 0}, TPointF{x + 10, 40}, TPointF{x + 50, 40}, TPointF{x + 60, 0}}) {
        bezier->AddPoint(p);
    }
    return bezier;
}

// A contact showing `text`, named "C" + text, its text formatted and placed at `at`.
inline std::unique_ptr<TElemContact> Contact(TPointF at, const QString& text) {
    auto c = std::make_unique<TElemContact>();
    c->ContactText = text;
    c->ContactName = QStringLiteral("C") + text;
    c->ApplyFormat(text, c->Font, 0, c->TextHeight());
    c->SetPosition(at);
    return c;
}

// A component with a 40 × 20 body at `at` and one lead per pin, from the nearest body edge to the
// pin, which is its connection point.
inline std::unique_ptr<TElemComponent> Part(TPointF at, std::initializer_list<TPointF> pins) {
    auto c = std::make_unique<TElemComponent>();
    c->Symbol->Children.push_back(Rect(at.X, at.Y, at.X + 40, at.Y + 20));
    for (const TPointF pin : pins) {
        const float edgeX = std::clamp(pin.X, at.X, at.X + 40);
        const float edgeY = std::clamp(pin.Y, at.Y, at.Y + 20);
        c->Symbol->Children.push_back(Line({edgeX, edgeY}, pin));
    }
    return c;
}

// The object's record as it writes it.
inline QByteArray RecordOf(const TElement& e) {
    StreamWriter out;
    e.SaveToStream(out);
    return out.Data();
}

} // namespace korvo::test
