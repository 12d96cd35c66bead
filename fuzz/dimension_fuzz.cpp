// Fuzzes the dimension record and uses what was read as a page would: value, layout, bounds, screen
// rectangle, hit shapes, nodes, drawing on a small image, the transforms, and drawing again.
//
// The first byte sets the scene: the file version the text records are read in (its value modulo
// 4: 40, 50, 60, 70), the zoom (bits 2 and 3), whether the offset handle is being dragged (bit 4),
// the not-xor pen of dragging (bit 5), whether the dimension is selected (bit 6) and whether
// dimensions are hidden (bit 7). The second byte picks the page's unit factor.
//
// Checked: a damaged record is reported inside the data; writing what was read and reading it back
// at the newest version ends exactly at the end of the record and writes the same bytes again, also
// after the transforms; hidden dimensions are never hit and have an empty screen rectangle.
#include "fuzz_support.h"
#include "objects/binarystream.h"
#include "objects/callbackhost.h"
#include "objects/canvas.h"
#include "objects/dimension.h"
#include "objects/processstate.h"

#include <QGuiApplication>
#include <QImage>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

namespace {

using namespace korvo;
using fuzz::Check;
using fuzz::CheckRoundTrip;

} // namespace

KORVO_FUZZ_WITH_GUI_APPLICATION

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) {
        return 0;
    }
    constexpr std::array<double, 4> unitFactors = {1, 0.1, 1e30, std::numeric_limits<double>::quiet_NaN()};
    const std::uint8_t setup = data[0];
    const double zoom = fuzz::ZoomFrom(setup >> 2);
    const bool hidden = (setup & 0x80) != 0;
    ScopedValue version(State().FileVersion, fuzz::VersionFrom(setup));
    const fuzz::ScopedView view(zoom);
    ScopedValue shown(State().DimensionsShown, !hidden);

    fuzz::Drawing drawing(64, 48);
    Canvas& canvas = drawing.canvas();
    auto prepare = [&] {
        drawing.Map(zoom);
        canvas.SetPenMode((setup & 0x20) != 0 ? PenMode::NotXor : PenMode::Copy);
    };
    prepare();

    const double factor = unitFactors[data[1] % unitFactors.size()];
    TCallbackHost host;
    host.OnGetUnitFactor = [factor] { return factor; };
    host.OnPrepareCanvas = [&](TElement*) { prepare(); };
    TElemDimension d;
    d.SetHost(&host);
    StreamReader in(fuzz::Rest(data, size, 2));
    try {
        d.LoadFromStream(in);
    } catch (const EStreamError& error) {
        fuzz::CheckStreamError(error, in);
    }
    CheckRoundTrip(d);

    ScopedValue dragging(State().OffsetDragging, (setup & 0x10) != 0);
    d.SetSelected((setup & 0x40) != 0);
    (void)d.ValueString();
    (void)d.GetBounds(&canvas);
    const TRect screen = d.GetScreenRect(canvas);
    for (const bool wide : {false, true}) {
        const HitRegion region = d.GetHitRegion(canvas, wide);
        (void)region.Contains({10, 10});
    }
    const bool hit = d.HitTest(canvas, 20, 30);
    if (hidden) {
        Check(!hit);
        Check(screen.Left == screen.Right && screen.Top == screen.Bottom);
    }
    TPointRefs nodes;
    d.GetNodes(nodes);
    for (TPointF* p : nodes) {
        Check(p != nullptr);
    }
    d.Draw(canvas);
    prepare();

    fuzz::TransformAll(d);
    d.Draw(canvas);
    prepare();
    (void)d.GetHitRegion(canvas, false);
    CheckRoundTrip(d);
    return 0;
}
