/*
 * Measures the distance and angle between two page points while the left button is held. Press
 * snaps and rounds the start; Move snaps the end, rounds it to whole units, places the box beside
 * the mouse and asks for an overlay repaint. Release, Abort and Exit all go through Stop, which
 * clears the overlay. PaintOverlay draws the spanned rectangle, start cross, reference lines,
 * angle pie and line in NotXor mode, then the box with four rows from Measure and MeasureRows. The
 * box's side is kept in sideX_ and sideY_ between moves, so it flips only when it would leave the
 * visible area.
 */
#include "editor/tools/measuretool.h"

#include "editor/page.h"
#include "editor/snapping.h"
#include "objects/canvas.h"
#include "objects/processstate.h"

#include <QFont>
#include <QGuiApplication>
#include <QLocale>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <vector>

namespace korvo {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr TColor clNavy = 0x800000;
constexpr TColor clMaroon = 0x000080;
constexpr TColor clBlue = 0xFF0000;
// Background of the measured rectangle and of the box.
constexpr TColor kMeasureGround = 0xDEEAEB;
// Half-size of the cross at the start and length of the reference lines at the end, in pixels.
constexpr int kCrossSize = 30;
// Radius of the angle mark, in pixels.
constexpr int kAngleRadius = 30;
// Rows of the box: their top in pixels, and the text margins.
constexpr std::array<int, 4> kRowTops = {2, 16, 30, 44};
constexpr int kRowHeight = 14;
constexpr int kBoxMargin = 4;

// Rounds both coordinates to whole page units.
TPointF Whole(TPointF p) {
    return {static_cast<float>(std::nearbyint(p.X)), static_cast<float>(std::nearbyint(p.Y))};
}

QString LengthText(const TEditor& page, double units) {
    return page.FormatLength(units / 10.0 * page.Scale, false) + QLatin1Char(' ') + page.UnitName();
}

} // namespace

// dX, dY and the distance are rounded. Adding 0.0 turns a negative zero from nearbyint(-0.3) into
// +0. The angle to the horizontal lies in 0..90: dx 3, dy 4 give a distance of 5 and acos(0.6) ≈
// 53.13°. min(1.0, …) keeps a ratio pushed just above 1 by rounding inside acos's range, and a
// zero distance gives 0.
TMeasurement Measure(TPointF start, TPointF end) {
    const double dx = double(end.X) - double(start.X);
    const double dy = double(end.Y) - double(start.Y);
    const double distance = std::hypot(dx, dy);
    TMeasurement m;
    m.DX = std::nearbyint(dx) + 0.0;
    m.DY = std::nearbyint(dy) + 0.0;
    m.Distance = std::nearbyint(distance) + 0.0;
    // From the exact distance: the rounded one may be shorter than |dX| (1 by 1 units gives 1).
    m.Angle = distance < 0.001 ? 0 : std::acos(std::min(1.0, std::abs(dx) / distance)) * 180 / kPi;
    return m;
}

// dX and dY are shown as absolute lengths. The angle has three significant digits without group
// separators, so 53.13 shows as "53.1 °".
std::array<TMeasureRow, 4> MeasureRows(const TEditor& page, const TMeasurement& m) {
    // "Distance:" and "Angle:" in German, English and French.
    static const std::array<std::array<const char*, 2>, kLanguageCount> kLabels = {{
        {"Abstand:", "Winkel:"},
        {"Distance:", "Angle:"},
        {"Distance:", "Angle:"},
    }};
    const auto& labels =
        kLabels[static_cast<std::size_t>(std::clamp(LanguageIndex(), 0, kLanguageCount - 1))];
    QLocale locale;
    locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    return {{
        {QStringLiteral("dX:"), LengthText(page, std::abs(m.DX))},
        {QStringLiteral("dY:"), LengthText(page, std::abs(m.DY))},
        {QString::fromUtf8(labels[0]), LengthText(page, m.Distance)},
        {QString::fromUtf8(labels[1]), locale.toString(m.Angle, 'g', 3) + QStringLiteral(" °")},
    }};
}

void MeasureTool::Exit() {
    Stop();
    DrawingTool::Exit();
}

// Besides stopping, Abort clears the page's LeftDown, so following moves are not taken as a drag.
void MeasureTool::Abort() {
    Stop();
    Page().LeftDown = false;
}

// A repaint is requested only when something was shown.
void MeasureTool::Stop() {
    measuring_ = false;
    if (shown_) {
        shown_ = false;
        Page().OverlayChanged();
    }
}

void MeasureTool::Press(const PointerEvent& event) {
    DrawingTool::Press(event);
    if (event.Button != Qt::LeftButton) {
        return;
    }
    // Any earlier measurement is hidden before a new one starts at the press point, snapped with
    // Ctrl and rounded.
    Stop();
    TEditor& page = Page();
    start_ = Whole(
        SnapPoint(page, page.ScreenToPage(page.PressPoint), event.Modifiers.testFlag(Qt::ControlModifier)));
    // The end starts at the start, so a press alone measures zero.
    end_ = start_;
    measuring_ = true;
}

void MeasureTool::Move(const PointerEvent& event) {
    TEditor& page = Page();
    // Without a running measurement and a held button, the base tool handles the move.
    if (!measuring_ || !page.LeftDown) {
        DrawingTool::Move(event);
        return;
    }
    const TPointF end = Whole(SnapDelta(page, event.Page, event.Modifiers.testFlag(Qt::ControlModifier)));
    // Non-finite ends are ignored. An unchanged end skips the repaint once shown, but the first
    // move always shows the overlay.
    if (!IsFinitePoint(end) || (shown_ && end == end_)) {
        return;
    }
    end_ = end;
    HideCrossHair();
    shown_ = true;
    PlaceBox(event.Device);
    page.OverlayChanged();
}

void MeasureTool::Release(const PointerEvent& event) {
    DrawingTool::Release(event);
    if (event.Button == Qt::LeftButton) {
        Stop();
    }
}

// The box sits kBoxGap from the mouse on the side held in sideX_ and sideY_. Each axis flips once
// per call when the box would cross the visible area, the client size limited by the control
// rectangle. For example, with sideX_ > 0 and mouse.X + kBoxGap + kBoxWidth > right, it moves to
// the left of the mouse.
void MeasureTool::PlaceBox(TPoint mouse) {
    const TEditor& page = Page();
    const TRect control = page.ControlRect();
    const int right = std::min(page.ClientSize().width(), control.Right);
    const int bottom = std::min(page.ClientSize().height(), control.Bottom);
    auto left = [&] { return sideX_ < 0 ? mouse.X - kBoxGap - kBoxWidth : mouse.X + kBoxGap; };
    auto top = [&] { return sideY_ < 0 ? mouse.Y - kBoxGap - kBoxHeight : mouse.Y + kBoxGap; };
    if (sideX_ < 0 && left() < std::max(0, control.Left)) {
        sideX_ = 1;
    } else if (sideX_ > 0 && left() + kBoxWidth > right) {
        sideX_ = -1;
    }
    if (sideY_ < 0 && top() < std::max(0, control.Top)) {
        sideY_ = 1;
    } else if (sideY_ > 0 && top() + kBoxHeight > bottom) {
        sideY_ = -1;
    }
    box_ = {left(), top(), left() + kBoxWidth, top() + kBoxHeight};
}

bool MeasureTool::HasOverlay() const {
    return shown_ || DrawingTool::HasOverlay();
}

// While a measurement is shown, the base overlay is not painted. PrepareCanvas afterwards undoes
// the device mapping that PaintImage set.
void MeasureTool::PaintOverlay(Canvas& canvas) {
    if (!shown_) {
        DrawingTool::PaintOverlay(canvas);
        return;
    }
    PaintImage(canvas);
    PaintBox(canvas);
    Page().PrepareCanvas(canvas);
}

void MeasureTool::PaintImage(Canvas& canvas) const {
    const TEditor& page = Page();
    const TPoint s = page.PageToDevice(start_);
    const TPoint e = page.PageToDevice(end_);
    // Device mapping lets the shapes use pixel coordinates; NotXor keeps them visible on any
    // background.
    canvas.SetDeviceMapping();
    canvas.SetPenMode(PenMode::NotXor);

    // The spanned rectangle.
    canvas.SetPen(CanvasPen::Clear());
    canvas.SetBrush({kMeasureGround, BrushStyle::Solid});
    // The + 1 includes the end pixel, and NormalizeRect accepts a drag in any direction.
    canvas.Rectangle(NormalizeRect({s.X, s.Y, e.X + 1, e.Y + 1}));

    // The cross at the start and the reference lines at the end.
    canvas.SetPen(CanvasPen::Cosmetic(clBlack));
    canvas.Line({s.X - kCrossSize, s.Y}, {s.X + kCrossSize + 1, s.Y});
    canvas.Line({s.X, s.Y - kCrossSize}, {s.X, s.Y + kCrossSize + 1});
    const int towardX = e.X >= s.X ? 1 : -1;
    const int towardY = e.Y >= s.Y ? 1 : -1;
    canvas.Line({e.X - towardX * kCrossSize, e.Y}, {e.X + towardX * kCrossSize, e.Y});
    canvas.Line({e.X, e.Y - towardY * kCrossSize}, {e.X, e.Y + towardY * kCrossSize});

    // The angle between the horizontal and the line, as a pie at the start.
    if (s.X != e.X || s.Y != e.Y) {
        const double from = e.X >= s.X ? 0.0 : kPi;
        double to = std::atan2(double(e.Y - s.Y), double(e.X - s.X));
        if (to - from > kPi) {
            to -= 2 * kPi;
        } else if (from - to > kPi) {
            to += 2 * kPi;
        }
        constexpr int kSteps = 16;
        std::vector<TPoint> pie{s};
        for (int i = 0; i <= kSteps; ++i) {
            const double a = from + (to - from) * i / kSteps;
            pie.push_back({s.X + static_cast<int>(std::nearbyint(kAngleRadius * std::cos(a))),
                           s.Y + static_cast<int>(std::nearbyint(kAngleRadius * std::sin(a)))});
        }
        canvas.SetPen(CanvasPen::Cosmetic(clBlue));
        canvas.SetBrush({clBlue, BrushStyle::Solid});
        canvas.Polygon(pie);
    }

    // The measured line.
    canvas.SetPen(CanvasPen::Cosmetic(clRed));
    canvas.Line(s, e);
    // Restores copy mode for later drawing.
    canvas.SetPenMode(PenMode::Copy);
}

void MeasureTool::PaintBox(Canvas& canvas) const {
    const TEditor& page = Page();
    const std::array<TMeasureRow, 4> rows = MeasureRows(page, Measure(start_, end_));
    static constexpr std::array<TColor, 4> kColours = {clBlack, clBlack, clMaroon, clNavy};
    QPainter& painter = canvas.Painter();
    painter.save();
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    const QRect box(box_.Left, box_.Top, kBoxWidth, kBoxHeight);
    painter.fillRect(box, ToQColor(kMeasureGround));
    QFont font = QGuiApplication::font();
    // An 11-pixel font fits the 14-pixel rows.
    font.setPixelSize(11);
    painter.setFont(font);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const QRect row(box.left() + kBoxMargin, box.top() + kRowTops[i], kBoxWidth - 2 * kBoxMargin,
                        kRowHeight);
        painter.setPen(ToQColor(kColours[i]));
        // Label and value share one row rectangle, one aligned left and the other right.
        painter.drawText(row, Qt::AlignLeft | Qt::AlignVCenter, rows[i].Label);
        painter.drawText(row, Qt::AlignRight | Qt::AlignVCenter, rows[i].Value);
    }
    painter.restore();
}

} // namespace korvo
