// The view of a page: page units, control pixels and device pixels, scrolling of the drawing area,
// the zoom commands and the form in which lengths are shown.
//
// The page control is virtual: a rectangle of the sheet's size at the zoom whose top-left corner
// sits at minus the scroll position in the client of the drawing area. It is never centred in a
// larger client; the area right of and below the sheet shows the drawing area's grey.
#include "editor/page.h"

#include "objects/processstate.h"

#include <QLocale>

#include <algorithm>
#include <array>
#include <cmath>

namespace korvo {

namespace {

// ZoomOut refuses at or below this zoom.
constexpr float kZoomOutFloor = 0.051f;
constexpr double kZoomStep = 1.4;
// Fraction of the width and height added on each side by ZoomDrawing and ZoomSelection.
constexpr double kZoomMargin = 0.05;
constexpr double kZoomMarginAnchor = 0.20;
// Significant digits of a fixed-point length.
constexpr int kFixedPrecision = 8;

TRectF Widened(const TRectF& r, double fraction) {
    const double dx = (double(r.Right) - r.Left) * fraction;
    const double dy = (double(r.Bottom) - r.Top) * fraction;
    return {float(r.Left - dx), float(r.Top - dy), float(r.Right + dx), float(r.Bottom + dy)};
}

TRectF ClippedToSheet(const TRectF& r, const TEditor& page) {
    const float w = 10.0f * float(page.PageWidth);
    const float h = 10.0f * float(page.PageHeight);
    return {std::clamp(r.Left, 0.0f, w), std::clamp(r.Top, 0.0f, h), std::clamp(r.Right, 0.0f, w),
            std::clamp(r.Bottom, 0.0f, h)};
}

TPointF CentreOf(const TRectF& r) {
    return {float((double(r.Left) + r.Right) / 2), float((double(r.Top) + r.Bottom) / 2)};
}

// x rounded to n decimals, halves to even; never a negative zero.
double RoundDecimals(double x, int n) {
    const double f = std::pow(10.0, n);
    return std::nearbyint(x * f) / f + 0.0;
}

QLocale NumberLocale() {
    QLocale locale;
    locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    return locale;
}

} // namespace

void TEditor::SetHost(PageHost* host) {
    host_ = host;
}

// --- Coordinates --------------------------------------------------------------------------------

QSize TEditor::ControlSize() const {
    const double z = Zoom;
    return {std::max(0, RoundHalfEven(z * 10.0 * PageWidth)),
            std::max(0, RoundHalfEven(z * 10.0 * PageHeight))};
}

TRect TEditor::ControlRect() const {
    const QSize size = ControlSize();
    return {ControlPos.X, ControlPos.Y, ControlPos.X + size.width(), ControlPos.Y + size.height()};
}

QSize TEditor::ClientSize() const {
    return host_ != nullptr ? host_->ClientSize() : QSize(kDefaultClientWidth, kDefaultClientHeight);
}

TPoint TEditor::ScrollPosition() const {
    return host_ != nullptr ? host_->ScrollPosition() : TPoint{ScrollX, ScrollY};
}

void TEditor::SetScrollPosition(TPoint position) {
    if (host_ != nullptr) {
        host_->SetScrollPosition(position);
        ApplyScrollPosition(host_->ScrollPosition());
        return;
    }
    // Without a window the scroll range is what scroll bars over the default client would allow.
    const QSize control = ControlSize();
    const QSize client = ClientSize();
    ApplyScrollPosition({std::clamp(position.X, 0, std::max(0, control.width() - client.width())),
                         std::clamp(position.Y, 0, std::max(0, control.height() - client.height()))});
}

void TEditor::SyncScrollFromHost() {
    if (host_ != nullptr) {
        ApplyScrollPosition(host_->ScrollPosition());
    }
}

void TEditor::ApplyScrollPosition(TPoint scroll) {
    ScrollX = scroll.X;
    ScrollY = scroll.Y;
    ControlPos = {-scroll.X, -scroll.Y};
    State().View.DeviceOrigin = ControlPos;
}

TPointF TEditor::ScreenToPage(TPoint control) const {
    return {float(control.X / double(Zoom)), float(control.Y / double(Zoom))};
}

TPoint TEditor::PageToScreen(TPointF p) const {
    return {RoundHalfEven(double(p.X) * Zoom), RoundHalfEven(double(p.Y) * Zoom)};
}

TPointF TEditor::DeviceToPage(TPoint device) const {
    return ScreenToPage({device.X - ControlPos.X, device.Y - ControlPos.Y});
}

TPoint TEditor::PageToDevice(TPointF p) const {
    const TPoint c = PageToScreen(p);
    return {c.X + ControlPos.X, c.Y + ControlPos.Y};
}

TPointF TEditor::VisibleCentre() const {
    const QSize control = ControlSize();
    const QSize client = ClientSize();
    const TPoint scroll = ScrollPosition();
    const int visibleW = std::max(0, std::min(client.width(), control.width() - scroll.X));
    const int visibleH = std::max(0, std::min(client.height(), control.height() - scroll.Y));
    return ScreenToPage({scroll.X + visibleW / 2, scroll.Y + visibleH / 2});
}

void TEditor::NotifyRulers() {
    if (OnRulersChanged) {
        OnRulersChanged(true, true);
    }
}

// --- Zoom and scroll commands -------------------------------------------------------------------

void TEditor::CentreOn(TPointF p) {
    const QSize client = ClientSize();
    const TPoint target = PageToScreen(p);
    SetScrollPosition({target.X - client.width() / 2, target.Y - client.height() / 2});
    NotifyRulers();
}

namespace {

// The zoom that fits a page rectangle into a client, limited to the zoom range.
float FittingZoom(const TEditor& page, const TRectF& r, QSize client) {
    const TPoint a = page.PageToScreen({r.Left, r.Top});
    const TPoint b = page.PageToScreen({r.Right, r.Bottom});
    const double w = std::max(1, std::abs(b.X - a.X));
    const double h = std::max(1, std::abs(b.Y - a.Y));
    double z = double(page.Zoom) * std::min(client.width() / w, client.height() / h);
    z = std::min(z, double(kMaxZoom));
    return std::max(float(z), kMinZoom);
}

} // namespace

void TEditor::ZoomAndCentre(float zoom, TPointF centre) {
    SetZoom(zoom);
    if (host_ != nullptr) {
        host_->ControlSizeChanged();
    }
    CentreOn(centre);
    Repaint();
}

void TEditor::ZoomToRect(const TRectF& r) {
    ZoomAndCentre(FittingZoom(*this, r, ClientSize()), CentreOf(r));
}

void TEditor::ZoomIn() {
    if (LeftDown || CreationInProgress || Zoom >= kMaxZoom) {
        return;
    }
    ZoomAndCentre(float(std::min(double(Zoom) * kZoomStep, double(kMaxZoom))), VisibleCentre());
}

void TEditor::ZoomOut() {
    if (LeftDown || CreationInProgress || Zoom <= kZoomOutFloor) {
        return;
    }
    ZoomAndCentre(std::max(float(double(Zoom) / kZoomStep), kMinZoom), VisibleCentre());
}

void TEditor::ZoomPage() {
    // The sheet plus half a percent, fitted as if no scroll bar took room.
    const TRectF sheet{0, 0, 10.05f * float(PageWidth), 10.05f * float(PageHeight)};
    const QSize full = host_ != nullptr ? host_->FullClientSize() : ClientSize();
    ZoomAndCentre(FittingZoom(*this, sheet, full), CentreOf(sheet));
}

void TEditor::ZoomDrawing() {
    // An empty layer has no extent to zoom to.
    if (std::none_of(Objects.begin(), Objects.end(),
                     [this](const TElementPtr& e) { return InCurrentLayer(*e); })) {
        return;
    }
    const double margin = AnchorMarkerShown ? kZoomMarginAnchor : kZoomMargin;
    ZoomToRect(ClippedToSheet(Widened(LayerBounds(), margin), *this));
}

void TEditor::ZoomSelection() {
    if (!FrameShown) {
        return;
    }
    ZoomToRect(ClippedToSheet(Widened(FrameRect(), kZoomMargin), *this));
}

void TEditor::CentreSelection() {
    if (!FrameShown) {
        return;
    }
    CentreOn(CentreOf(FrameRect()));
}

// --- Displayed lengths --------------------------------------------------------------------------

int TEditor::LengthDecimals() const {
    const int digits = int(QString::number(RoundHalfEven(Scale * 1000)).size());
    return digits < 6 ? 5 - digits : 0;
}

QString TEditor::FormatLength(double x, bool fixed) const {
    const QLocale locale = NumberLocale();
    const int decimals = LengthDecimals();
    if (!std::isfinite(x)) {
        return locale.toString(x);
    }
    if (!fixed) {
        return locale.toString(RoundDecimals(x, decimals), 'f', QLocale::FloatingPointShortest);
    }
    const double magnitude = std::abs(x);
    if (magnitude >= 1e8) {
        // More integer digits than the fixed-point precision: scientific form.
        return locale.toString(x, 'E', kFixedPrecision - 1);
    }
    // At most eight significant digits; the decimals beyond them are zeros.
    const int integerDigits = magnitude < 1 ? 1 : int(std::floor(std::log10(magnitude))) + 1;
    const int kept = std::clamp(kFixedPrecision - integerDigits, 0, decimals);
    return locale.toString(RoundDecimals(x, kept), 'f', decimals);
}

QString TEditor::UnitName() const {
    if (UnitDivisor == 1000) {
        return QStringLiteral("m");
    }
    // Millimetre, centimetre, kilometre in German, English and French.
    static const std::array<std::array<const char*, 3>, kLanguageCount> kUnits = {{
        {"mm", "cm", "km"},
        {"mm", "cm", "km"},
        {"mm", "cm", "km"},
    }};
    const auto& units = kUnits[static_cast<std::size_t>(std::clamp(LanguageIndex(), 0, kLanguageCount - 1))];
    switch (UnitDivisor) {
    case 10:
        return QString::fromLatin1(units[1]);
    case 1000000:
        return QString::fromLatin1(units[2]);
    default:
        return QString::fromLatin1(units[0]);
    }
}

} // namespace korvo
