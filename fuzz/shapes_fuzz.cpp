// Fuzzes object records the way an object list holds them (a type-code byte and a record, again and
// again) through the factory, for every kind it knows, and then uses each object read as a page
// would: bounds, screen rectangle, hit shapes, segments, nodes, drawing on a small image, the
// transforms, and drawing again. Reading stops at the first unknown code or damage; the object the
// damage interrupted is used too.
//
// The first byte picks the file version the readers branch on (its value modulo 4: 40, 50, 60,
// 70), the zoom (bits 2 and 3), output mode (bit 4), the not-xor pen of dragging (bit 5) and
// whether objects are selected (bit 6).
//
// Checked: writing what was read and reading it back at the newest version ends exactly at the end
// of the record and writes the same bytes again, and a transformed object still writes a record
// that reads back.
#include "fuzz_support.h"
#include "objects/binarystream.h"
#include "objects/canvas.h"
#include "objects/element.h"
#include "objects/lines.h"
#include "objects/processstate.h"

#include <QGuiApplication>
#include <QImage>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {

using namespace korvo;
using fuzz::Check;
using fuzz::CheckRoundTrip;

struct Options {
    double zoom = 1;
    bool selected = false;
    bool dragging = false;
};

void Use(TElement& e, Canvas& canvas, const Options& options) {
    const double scale = std::nearbyint(options.zoom * 1000) / 1000;
    auto prepare = [&] {
        canvas.SetLogicalMapping(scale, scale, {3, 5});
        canvas.SetPenMode(options.dragging ? PenMode::NotXor : PenMode::Copy);
    };
    prepare();
    e.OnPrepareCanvas = [&](TElement*) { prepare(); };
    e.SetSelected(options.selected);

    (void)e.GetBounds(&canvas);
    (void)e.GetScreenRect(canvas);
    for (const bool wide : {false, true}) {
        const HitRegion region = e.GetHitRegion(canvas, wide);
        (void)region.Contains({10, 10});
        (void)region.Intersects({0, 0, 64, 64});
    }
    (void)e.HitTest(canvas, 20, 30);
    (void)e.GetAnchorRegion(canvas);
    (void)e.SegmentAt(canvas, {12, 40});
    for (const int index : {-1, 0, 1, 2}) {
        (void)e.GetSegmentRegion(canvas, true, index);
    }
    TPointRefs nodes;
    e.GetNodes(nodes);
    e.NodesChanged();
    TPointRefs connections;
    e.GetConnectionPoints(connections);
    TPointF snap{10, 10};
    (void)e.SnapToConnection(snap);
    (void)e.GetReferencePoint();
    e.Draw(canvas);
    prepare();

    e.RotateAt({20, 20}, 0.7);
    e.MirrorHorizontal({15, 0});
    e.MirrorVertical({0, -8});
    e.ScaleAt({1, 2}, 3.5, -0.25);
    e.ShearAt({-4, 4}, 0.5, 1e3);
    e.MoveBy({1e30f, -7});
    e.Draw(canvas);
    prepare();
    (void)e.GetHitRegion(canvas, false);
    CheckRoundTrip(e);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // Kinds that measure text need a GUI application; the offscreen platform needs no display.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    constexpr std::array<int, 4> versions = {40, 50, 60, 70};
    constexpr std::array<double, 4> zooms = {1, 0.05, 30, 0.3};
    const std::uint8_t setup = data[0];
    Options options;
    options.zoom = zooms[(setup >> 2) % zooms.size()];
    options.dragging = (setup & 0x20) != 0;
    options.selected = (setup & 0x40) != 0;
    ScopedValue version(State().FileVersion, versions[setup % versions.size()]);
    ScopedValue zoomX(State().View.ZoomX, options.zoom);
    ScopedValue zoomY(State().View.ZoomY, options.zoom);
    ScopedValue origin(State().View.DeviceOrigin, TPoint{3, 5});
    ScopedValue output(State().View.OutputMode, (setup & 0x10) != 0);

    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(Qt::white);
    Canvas canvas(image);

    StreamReader in(
        QByteArrayView(reinterpret_cast<const char*>(data) + 1, static_cast<qsizetype>(size - 1)));
    while (!in.AtEnd()) {
        TElementPtr e = CreateElement(in.ReadByte());
        if (e == nullptr) {
            break;
        }
        bool damaged = false;
        try {
            e->LoadFromStream(in);
        } catch (const EStreamError& error) {
            Check(error.Offset() <= in.Size());
            damaged = true;
        }
        // Readers replace a legacy line by its polyline at once; the line itself is never written.
        if (e->TypeCode == tcLine) {
            e = ConvertLineToPolyline(std::unique_ptr<TElemLine>(static_cast<TElemLine*>(e.release())));
        }
        CheckRoundTrip(*e);
        Use(*e, canvas, options);
        if (damaged) {
            break;
        }
    }
    return 0;
}
