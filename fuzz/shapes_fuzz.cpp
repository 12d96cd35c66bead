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
#include "objects/callbackhost.h"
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

void Use(TElement& e, fuzz::Drawing& drawing, const Options& options) {
    Canvas& canvas = drawing.canvas();
    auto prepare = [&] {
        drawing.Map(options.zoom);
        canvas.SetPenMode(options.dragging ? PenMode::NotXor : PenMode::Copy);
    };
    prepare();
    TCallbackHost host;
    host.OnPrepareCanvas = [&](TElement*) { prepare(); };
    e.SetHost(&host);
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
    fuzz::Connect(e);
    (void)e.GetReferencePoint();
    e.Draw(canvas);
    prepare();

    fuzz::TransformAll(e);
    e.Draw(canvas);
    prepare();
    (void)e.GetHitRegion(canvas, false);
    CheckRoundTrip(e);
}

} // namespace

KORVO_FUZZ_WITH_GUI_APPLICATION

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::uint8_t setup = data[0];
    Options options;
    options.zoom = fuzz::ZoomFrom(setup >> 2);
    options.dragging = (setup & 0x20) != 0;
    options.selected = (setup & 0x40) != 0;
    ScopedValue version(State().FileVersion, fuzz::VersionFrom(setup));
    const fuzz::ScopedView view(options.zoom);
    ScopedValue output(State().View.OutputMode, (setup & 0x10) != 0);

    fuzz::Drawing drawing(64, 48);

    StreamReader in(fuzz::Rest(data, size));
    while (!in.AtEnd()) {
        TElementPtr e = CreateElement(in.ReadByte());
        if (e == nullptr) {
            break;
        }
        bool damaged = false;
        try {
            e->LoadFromStream(in);
        } catch (const EStreamError& error) {
            fuzz::CheckStreamError(error, in);
            damaged = true;
        }
        // Readers replace a legacy line by its polyline at once; the line itself is never written.
        if (e->TypeCode == tcLine) {
            e = ConvertLineToPolyline(std::unique_ptr<TElemLine>(static_cast<TElemLine*>(e.release())));
        }
        CheckRoundTrip(*e);
        Use(*e, drawing, options);
        if (damaged) {
            break;
        }
    }
    return 0;
}
