/*
 * Drives drawing polylines, polygons and Bézier curves click by click. Press creates the object on
 * its first click, then appends a copy of the last point, which becomes the moving end. Move sets
 * that end from the cross-hair or the angle snap and reports the angle and length. Cancel trims
 * the moving end and any surplus points, then finishes or discards the creation. Points() reaches
 * the point list by mode, so it may run only while Created() is non-null.
 */
#include "editor/tools/linetool.h"

#include "editor/page.h"
#include "editor/snapping.h"
#include "objects/lines.h"
#include "objects/shapes.h"

#include <QLocale>

#include <cmath>
#include <memory>
#include <numbers>

namespace korvo {

namespace {

constexpr TColor kHintColour = 0x800000; // navy

bool Ctrl(const PointerEvent& event) {
    return event.Modifiers.testFlag(Qt::ControlModifier);
}

} // namespace

// Folds the direction to 0..90: 225 becomes 45, and 135 becomes 180 - 135 = 45. Rounding goes
// through tenths (33.46 → 334.6 → 335 → 33.5), and the text uses the locale's decimal separator
// and a degree sign.
QString LineTool::FoldedAngleText(TPointF from, TPointF to) {
    double a = Angle(from, to) * 180.0 / std::numbers::pi;
    // The angle between the segment and the horizontal, whichever way the segment points.
    if (a >= 180) {
        a -= 180;
    }
    if (a > 90) {
        a = 180 - a;
    }
    a = std::nearbyint(a * 10) / 10;
    return QLocale().toString(a, 'f', 1) + QChar(0x00B0);
}

// Only polygons use TElemPolygon; lines and Bézier curves are both cast to TElemPolyline.
TPointList& LineTool::Points() const {
    TElement* element = Created();
    if (Mode() == PageMode::Polygon) {
        return static_cast<TElemPolygon*>(element)->Points;
    }
    return static_cast<TElemPolyline*>(element)->Points;
}

void LineTool::Press(const PointerEvent& event) {
    // Other buttons go to the base tool unchanged.
    if (event.Button != Qt::LeftButton) {
        DrawingTool::Press(event);
        return;
    }
    TrackPress(event);
    TrackCrossHair(event);
    TEditor& page = Page();
    if (Created() == nullptr) {
        TElementPtr element;
        TPointF first = page.CrossHair.Position;
        switch (Mode()) {
        // The polygon's first point is snapped from the event position (Ctrl passed on); lines and
        // curves start at the cross-hair position.
        case PageMode::Polygon: {
            auto polygon = std::make_unique<TElemPolygon>();
            first = SnapPoint(page, event.Page, Ctrl(event));
            polygon->AddPoint(first);
            element = std::move(polygon);
            break;
        }
        case PageMode::Bezier: {
            auto curve = std::make_unique<TElemBezier>();
            curve->AddPoint(first);
            element = std::move(curve);
            break;
        }
        default: {
            auto line = std::make_unique<TElemPolyline>();
            line->AddPoint(first);
            element = std::move(line);
            break;
        }
        }
        BeginCreation(std::move(element), true);
    }
    TPointList& points = Points();
    // A press where the last point already lies (the second press of a double click) adds no
    // segment of zero length.
    const std::size_t n = points.size();
    // After the first press the list holds [first, first]. A second press before any move finds
    // the last two points equal and returns. Bézier curves take every press, so coincident control
    // points are allowed there.
    if (Mode() != PageMode::Bezier && n > 1 && *points[n - 1] == *points[n - 2]) {
        return;
    }
    // The copy of the last point is the new moving end that Move drags.
    AppendPoint(points, *points.back());
    ImageChanged();
}

void LineTool::Move(const PointerEvent& event) {
    DrawingTool::Move(event);
    TEditor& page = Page();
    if (Created() == nullptr) {
        return;
    }
    TPointList& points = Points();
    // Move needs a fixed previous point and a moving end.
    if (points.size() < 2) {
        return;
    }
    const TPointF previous = *points[points.size() - 2];
    TPointF end = page.CrossHair.Position;
    // Polygons are always angle-snapped, and lines only when the cross-hair has not caught a
    // connection point; Bézier points take the cross-hair position as it is.
    if (Mode() == PageMode::Polygon || (Mode() == PageMode::Lines && !page.CrossHair.Connected)) {
        end = AngleSnap(page, event.Page, previous, event.Modifiers.testFlag(Qt::ShiftModifier), Ctrl(event));
    }
    TPointF& moving = *points.back();
    // An unchanged end causes no redraw and no new hint.
    if (end == moving) {
        return;
    }
    moving = end;
    ImageChanged();
    if (Mode() != PageMode::Bezier) {
        SendHint(FoldedAngleText(previous, end),
                 page.FormatLength(Distance(previous, end) / 10.0 * page.Scale, false) + QLatin1Char(' ') +
                     page.UnitName());
    }
}

void LineTool::SendHint(const QString& angle, const QString& length) {
    TEditor& page = Page();
    if (page.OnHintText) {
        page.OnHintText(angle, kHintColour, length);
    }
}

// Bézier: the moving end is dropped, and more than three remaining points are trimmed to 3k + 1,
// e.g. 9 points lose (9 - 4) % 3 = 2 and keep 7. Polygons need more than three points counting the
// moving end, lines more than two, so at least three or two remain once it is popped.
void LineTool::Cancel() {
    if (Created() == nullptr) {
        DrawingTool::Cancel();
        return;
    }
    TPointList& points = Points();
    bool keep = false;
    switch (Mode()) {
    case PageMode::Bezier:
        points.pop_back();
        if (points.size() > 3) {
            // The curve keeps the first point and whole groups of three.
            for (std::size_t extra = (points.size() - 4) % 3; extra > 0; --extra) {
                points.pop_back();
            }
            keep = true;
        }
        break;
    case PageMode::Polygon:
        keep = points.size() > 3;
        break;
    default:
        keep = points.size() > 2;
        break;
    }
    // For lines and polygons the moving end is popped only when the object is kept, and the hint
    // line is cleared in both cases.
    if (Mode() != PageMode::Bezier) {
        if (keep) {
            points.pop_back();
        }
        SendHint({}, {});
    }
    if (keep) {
        FinishCreation();
    } else {
        DiscardCreation();
    }
}

} // namespace korvo
