/*
 * Resizes, shears or rotates the selection from one of the eight frame handles, numbered clockwise
 * from 0 at the top left, so that odd numbers are edge midpoints and even numbers are corners. The
 * constructor picks the kind from RotateMode and the handle's parity, and fixes the frame, the
 * opposite handle as anchor and the snapped frame centre. Move derives scale or shear factors from
 * the snapped page offset, or an angle from the mouse's turn about the centre, and shows the image
 * of transformed copies through ShowImage. Release passes Apply to Finish only when Changes
 * reports a non-identity result.
 */
#include "editor/tools/handlegesture.h"

#include "editor/page.h"
#include "editor/snapping.h"
#include "editor/tools/gestures.h"
#include "objects/canvas.h"
#include "objects/processstate.h"

#include <QLocale>

#include <algorithm>
#include <array>
#include <cmath>

namespace korvo {

namespace {

constexpr TColor clBlue = 0xFF0000;
constexpr TColor clGray = 0x808080;
// Smallest width and height a resize leaves the frame, in page units.
constexpr double kMinFrameSize = 5;
// A turn is drawn anew once it differs from the one shown by more than this.
constexpr double kRedrawAngle = 0.05 / kDegreesPerRadian;

bool OneOf(int handle, std::initializer_list<int> handles) {
    return std::find(handles.begin(), handles.end(), handle) != handles.end();
}

// Without group separators, so 1234 shows as "1234".
QLocale StatusLocale() {
    QLocale locale;
    locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    return locale;
}

// A factor × 100 with "%", at most two decimals.
QString Percent(double factor) {
    // Rounded to two decimals, and adding 0.0 turns −0 into 0: a factor of 1.23456 becomes
    // 12345.6, then 12346, then 123.46, and reads "123.46%".
    const double value = std::nearbyint(factor * 100 * 100) / 100 + 0.0;
    return StatusLocale().toString(value, 'f', QLocale::FloatingPointShortest) + u'%';
}

QString RotateLabel() {
    static const std::array<const char*, kLanguageCount> kTexts = {"Drehen:", "Rotate:", "Rotation:"};
    // The index is clamped, so a language number out of range picks the first or the last text.
    return QString::fromUtf8(
        kTexts[static_cast<std::size_t>(std::clamp(LanguageIndex(), 0, kLanguageCount - 1))]);
}

} // namespace

TPointF HandlePoint(const TRectF& f, int handle) {
    const float cx = (f.Left + f.Right) / 2;
    const float cy = (f.Top + f.Bottom) / 2;
    switch (handle) {
    case 0:
        return {f.Left, f.Top};
    case 1:
        return {cx, f.Top};
    case 2:
        return {f.Right, f.Top};
    case 3:
        return {f.Right, cy};
    case 4:
        return {f.Right, f.Bottom};
    case 5:
        return {cx, f.Bottom};
    case 6:
        return {f.Left, f.Bottom};
    default:
        // Handle 7 and any other number give the middle of the left edge.
        return {f.Left, cy};
    }
}

Vec ResizeFactors(int handle, TPointF d, double width, double height) {
    double dx = d.X;
    double dy = d.Y;
    // The offset is clamped so that the moved edge stays at least kMinFrameSize from the anchor:
    // with handle 0, a height of 50 and a d.Y of 60, dy becomes 45 and sy becomes 0.1, leaving a
    // frame 5 units tall.
    if (OneOf(handle, {0, 6, 7})) {
        dx = std::min(dx, width - kMinFrameSize);
    } else if (OneOf(handle, {2, 3, 4})) {
        dx = std::max(dx, kMinFrameSize - width);
    }
    if (OneOf(handle, {0, 1, 2})) {
        dy = std::min(dy, height - kMinFrameSize);
    } else if (OneOf(handle, {4, 5, 6})) {
        dy = std::max(dy, kMinFrameSize - height);
    }
    double sy = 1;
    if (height != 0) {
        sy = handle < 4 ? (height - dy) / height : (height + dy) / height;
    }
    double sx = 1;
    if (width != 0) {
        sx = OneOf(handle, {0, 1, 6, 7}) ? (width - dx) / width : (width + dx) / width;
    }
    // Edge handles scale one axis only; corners scale both by sy, so with handle 4, a 100×50 frame
    // and d = (10, 25), sy = 1.5 and sx becomes 1.5 instead of 1.1. A zero width keeps both
    // factors at 1.
    if (handle == 1 || handle == 5) {
        sx = 1;
    } else if (handle == 3 || handle == 7) {
        sy = 1;
    } else if (width == 0) {
        sy = 1;
    } else {
        sx = sy;
    }
    return {sx, sy};
}

Vec ShearFactors(int handle, TPointF d, double width, double height) {
    Vec s{0, 0};
    // Only edge handles shear, along their edge, measured against the anchor edge: handle 5 moved
    // 10 units right over a height of 50 gives s.X = 0.2, and handle 1 gives −0.2. A frame without
    // width or height leaves the factor at 0.
    if (height > 0) {
        if (handle == 1) {
            s.X = -d.X / height;
        } else if (handle == 5) {
            s.X = d.X / height;
        }
    }
    if (width > 0) {
        if (handle == 3) {
            s.Y = d.Y / width;
        } else if (handle == 7) {
            s.Y = -d.Y / width;
        }
    }
    return s;
}

HandleGesture::HandleGesture(TEditor& page, int handle, const PointerEvent& press)
    : PreviewGesture(page, true), handle_(handle) {
    const bool odd = handle % 2 == 1;
    // Resize mode resizes from any handle; in rotate mode odd (edge) handles shear and even
    // (corner) handles rotate.
    kind_ = !page.RotateMode ? Kind::Resize : odd ? Kind::Shear : Kind::Rotate;
    // The frame is brought up to date first, so the anchor and the centre come from the current
    // selection.
    page.UpdateSelectionFrame();
    frame_ = page.FrameRect();
    // The anchor is the opposite handle: 1 pairs with 5, and 6 with 2.
    anchor_ = HandlePoint(frame_, (handle + 4) % 8);
    const TPointF middle{(frame_.Left + frame_.Right) / 2, (frame_.Top + frame_.Bottom) / 2};
    centre_ = SnapPoint(page, middle, press.Modifiers.testFlag(Qt::ControlModifier));
    press_ = {press.Device.X - page.ControlPos.X, press.Device.Y - page.ControlPos.Y};
    mouse_ = press.Page;
}

void HandleGesture::Move(const PointerEvent& event) {
    TEditor& page = Page();
    const bool ctrl = event.Modifiers.testFlag(Qt::ControlModifier);
    const TPoint control{event.Device.X - page.ControlPos.X, event.Device.Y - page.ControlPos.Y};
    const auto edit = [this](TElement& e, const TElement&) { Apply(e); };
    if (kind_ == Kind::Rotate) {
        mouse_ = page.ScreenToPage(control);
        // The first move only starts the preview at angle 0 and records the mouse's angle; later
        // moves turn by the snapped difference from it.
        if (!Started()) {
            Start(SelectedObjects(page));
            pressAngle_ = Angle(centre_, mouse_);
            angle_ = 0;
            ShowImage(edit);
            return;
        }
        const double a =
            SnapRotationAngle(pressAngle_ - Angle(centre_, mouse_), page.Snap->RotationAngleSnap, ctrl);
        // Small turns are not redrawn; only the overlay is refreshed, so the indicator line still
        // follows the mouse.
        if (std::abs(a - angle_) > kRedrawAngle) {
            angle_ = a;
            ShowImage(edit);
        } else {
            page.OverlayChanged(); // the indicator follows the mouse
        }
        return;
    }
    const double zoom = page.Zoom;
    const TPointF raw{float((control.X - press_.X) / zoom), float((control.Y - press_.Y) / zoom)};
    TPointF d = SnapDelta(page, raw, ctrl);
    d = {float(std::nearbyint(d.X)), float(std::nearbyint(d.Y))};
    // Resize and shear start only once the rounded offset is non-zero, and later moves that leave
    // it unchanged draw nothing.
    if (Started() ? d == delta_ : d == TPointF{}) {
        return;
    }
    if (!Started()) {
        Start(SelectedObjects(page));
    }
    delta_ = d;
    const double width = double(frame_.Right) - frame_.Left;
    const double height = double(frame_.Bottom) - frame_.Top;
    factors_ = kind_ == Kind::Resize ? ResizeFactors(handle_, d, width, height)
                                     : ShearFactors(handle_, d, width, height);
    ShowImage(edit);
}

bool HandleGesture::Changes() const {
    if (!Started()) {
        return false;
    }
    switch (kind_) {
    case Kind::Resize:
        return factors_.X != 1 || factors_.Y != 1;
    case Kind::Shear:
        return factors_.X != 0 || factors_.Y != 0;
    case Kind::Rotate:
        return angle_ != 0;
    }
    return false;
}

void HandleGesture::Apply(TElement& e) const {
    switch (kind_) {
    case Kind::Resize:
        e.ScaleAt(anchor_, factors_.X, factors_.Y);
        break;
    case Kind::Shear:
        e.ShearAt(anchor_, factors_.X, factors_.Y);
        break;
    case Kind::Rotate:
        e.RotateAt(centre_, angle_);
        break;
    }
}

void HandleGesture::Release(const PointerEvent&) {
    if (Changes()) {
        Finish([this](TElement& e, const TElement&) { Apply(e); });
    } else {
        Finish(nullptr);
    }
}

void HandleGesture::StatusTexts(QString& t3, QString& t4) const {
    switch (kind_) {
    case Kind::Resize:
        t3 = Percent(factors_.X);
        t4 = Percent(factors_.Y);
        break;
    case Kind::Shear:
        // The horizontal factor is shown negated: handle 5 dragged 10 units right over a height of
        // 50 gives 0.2 and reads "-20%".
        t3 = Percent(-factors_.X);
        t4 = Percent(factors_.Y);
        break;
    case Kind::Rotate: {
        // The angle is brought into −180..180 degrees, so 370 reads 10 and 190 reads −170; adding
        // 0.0 avoids "-0.00".
        double degrees = std::remainder(angle_ * kDegreesPerRadian, 360.0);
        degrees = std::nearbyint(degrees * 100) / 100 + 0.0;
        t3 = RotateLabel();
        t4 = StatusLocale().toString(degrees, 'f', 2) + QChar(0x00B0);
        break;
    }
    }
}

void HandleGesture::PaintExtras(Canvas& canvas) {
    if (kind_ != Kind::Rotate || !Started()) {
        return;
    }
    // The rotation indicator: a blue circle round the centre with a small square in it, and a
    // dotted grey line from the centre to the mouse.
    TEditor& page = Page();
    page.PrepareCanvas(canvas);
    // The points are converted before the device mapping is set, so the circle's radius of 8
    // pixels stays the same at any zoom.
    const TPoint c = canvas.LogicalToDevice(RoundPoint(centre_));
    const TPoint m = canvas.LogicalToDevice(RoundPoint(mouse_));
    canvas.SetDeviceMapping();
    canvas.SetPenMode(PenMode::NotXor);
    canvas.SetPen(CanvasPen::Cosmetic(clBlue));
    canvas.SetBrush({clBlue, BrushStyle::Clear});
    canvas.Ellipse({c.X - 8, c.Y - 8, c.X + 8, c.Y + 8});
    canvas.SetPen(CanvasPen::Clear());
    canvas.SetBrush({clBlue, BrushStyle::Solid});
    canvas.Rectangle({c.X - 2, c.Y - 2, c.X + 2, c.Y + 2});
    canvas.SetPen(CanvasPen::Cosmetic(clGray, 0, PenStyle::Dot));
    canvas.Line(c, m);
    canvas.SetPenMode(PenMode::Copy);
    // The page mapping is prepared again, so that later drawing on the canvas uses page units.
    page.PrepareCanvas(canvas);
}

std::unique_ptr<Gesture> MakeHandleGesture(TEditor& page, int handle, const PointerEvent& press) {
    // A handle number outside 0..7 or an empty selection starts nothing.
    if (handle < 0 || handle > 7 || page.SelectedCount() == 0) {
        return nullptr;
    }
    return std::make_unique<HandleGesture>(page, handle, press);
}

} // namespace korvo
