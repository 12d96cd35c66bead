// Set-up and checks shared by the fuzz targets that read object records.
#pragma once

#include "objects/binarystream.h"
#include "objects/canvas.h"
#include "objects/element.h"
#include "objects/processstate.h"

#include <QByteArrayView>
#include <QGuiApplication>
#include <QImage>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace korvo::fuzz {

// Stops the run so that libFuzzer keeps the input.
inline void Check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

// For LLVMFuzzerInitialize: texts measure with fonts and the clipboard needs a GUI application; the
// offscreen platform needs no display.
inline int StartGuiApplication(int* argc, char*** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static QGuiApplication app(*argc, *argv);
    return 0;
}

// The input after its first `skip` set-up bytes.
inline QByteArrayView Rest(const std::uint8_t* data, std::size_t size, std::size_t skip = 1) {
    return {reinterpret_cast<const char*>(data) + skip, static_cast<qsizetype>(size - skip)};
}

// The file versions the readers branch on, picked by the low bits of a set-up byte.
inline int VersionFrom(std::uint8_t setup) {
    constexpr std::array<int, 4> versions = {40, 50, 60, 70};
    return versions[setup % versions.size()];
}

// Ordinary, far out, far in and a little out.
inline double ZoomFrom(std::uint8_t bits) {
    constexpr std::array<double, 4> zooms = {1, 0.05, 30, 0.3};
    return zooms[bits % zooms.size()];
}

// Damage ends a read with an error whose offset lies inside the data.
inline void CheckStreamError(const EStreamError& error, const StreamReader& in) {
    Check(error.Offset() <= in.Size());
}

// The view a page sets up while its objects are used: the zoom on both axes and the device origin
// (3, 5), so that rounding to device pixels is exercised off the origin.
class ScopedView {
public:
    explicit ScopedView(double zoom)
        : zoomX_(State().View.ZoomX, zoom), zoomY_(State().View.ZoomY, zoom),
          origin_(State().View.DeviceOrigin, kDeviceOrigin) {}

    static constexpr TPoint kDeviceOrigin{3, 5};

private:
    ScopedValue<double> zoomX_;
    ScopedValue<double> zoomY_;
    ScopedValue<TPoint> origin_;
};

// A small white image and the canvas that draws on it.
class Drawing {
public:
    Drawing(int width, int height) : image_(width, height, QImage::Format_RGB32), canvas_(Filled(image_)) {}
    Drawing(const Drawing&) = delete;
    Drawing& operator=(const Drawing&) = delete;

    Canvas& canvas() { return canvas_; }

    // The logical mapping a page sets before drawing, at the zoom rounded as the page rounds it.
    void Map(double zoom) {
        const double scale = std::nearbyint(zoom * 1000) / 1000;
        canvas_.SetLogicalMapping(scale, scale, ScopedView::kDeviceOrigin);
    }

private:
    static QImage& Filled(QImage& image) {
        image.fill(Qt::white);
        return image;
    }

    QImage image_;
    Canvas canvas_;
};

// Every transform a page applies, with factors and offsets at the edge of what is sensible.
inline void TransformAll(TElement& e) {
    e.RotateAt({20, 20}, 0.7);
    e.MirrorHorizontal({15, 0});
    e.MirrorVertical({0, -8});
    e.ScaleAt({1, 2}, 3.5, -0.25);
    e.ShearAt({-4, 4}, 0.5, 1e3);
    e.MoveBy({1e30f, -7});
}

// The connection points and snapping a point near the origin to them.
inline void Connect(TElement& e) {
    TPointRefs connections;
    e.GetConnectionPoints(connections);
    TPointF snap{10, 10};
    (void)e.SnapToConnection(snap);
}

// Writes the object, reads the bytes back at the newest version into an object `create` makes for
// its type code and writes again: the same bytes.
template <class Create = TElementPtr (*)(std::uint8_t)>
void CheckRoundTrip(const TElement& e, Create create = CreateElement) {
    ScopedValue newest(State().FileVersion, kNewestFileVersion);
    // A picture read from a file takes a fresh key when its stored one is already in use in this run
    // (keys stay unique), so a second read differs there; snapshot records keep keys and compare.
    ScopedValue snapshot(State().SnapshotMode, true);
    StreamWriter first;
    e.SaveToStream(first);
    TElementPtr copy = create(e.TypeCode);
    Check(copy != nullptr);
    StreamReader in(first.Data());
    copy->LoadFromStream(in);
    Check(in.AtEnd());
    StreamWriter second;
    copy->SaveToStream(second);
    Check(second.Data() == first.Data());
}

} // namespace korvo::fuzz

// Defines the libFuzzer start-up hook of a target whose objects need the GUI application.
#define KORVO_FUZZ_WITH_GUI_APPLICATION                                                                      \
    extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {                                           \
        return korvo::fuzz::StartGuiApplication(argc, argv);                                                 \
    }
