// Fuzzes picture records read back to back, as an object list holds them, and uses every picture
// read as a page would: bounds, screen rectangle, hit shape, drawing upright and turned, the
// transforms. Reading stops at the first damage; the picture it interrupted is used too.
//
// The first byte picks the file version (bits 0 and 1: 50, 60, 70, 70), snapshot mode (bit 2),
// stored instead of compressed picture data when writing (bit 3), the zoom (bits 4 and 5), selection
// (bit 6) and output mode (bit 7).
//
// Checked: the reader never leaves its bytes; what was read writes a record that reads back at the
// newest version to the end and writes the same bytes again (but for the key, which a second reading
// in the same run replaces), with the same frame and picture size.
#include "fuzz_support.h"
#include "objects/binarystream.h"
#include "objects/bitmap.h"
#include "objects/canvas.h"
#include "objects/processstate.h"

#include <QGuiApplication>
#include <QImage>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <numbers>

namespace {

using namespace korvo;
using fuzz::Check;

void CheckRoundTrip(const TElemBitmap& b) {
    ScopedValue newest(State().FileVersion, kNewestFileVersion);
    StreamWriter first;
    b.SaveToStream(first);
    TElemBitmap copy;
    StreamReader in(first.Data());
    copy.LoadFromStream(in);
    Check(in.AtEnd());
    Check(copy.Frame == b.Frame);
    Check(State().SnapshotMode || copy.Image.size() == b.Image.size());
    Check(copy.ImageId != 0);
    StreamWriter second;
    copy.SaveToStream(second);
    Check(second.Size() == first.Size());
    Check(second.Data().chopped(4) == first.Data().chopped(4));
}

void Use(TElemBitmap& b, fuzz::Drawing& drawing, bool selected, double zoom) {
    Canvas& canvas = drawing.canvas();
    const auto prepare = [&drawing, zoom] { drawing.Map(zoom); };
    prepare();
    b.SetSelected(selected);
    (void)b.GetBounds(&canvas);
    (void)b.GetScreenRect(canvas);
    (void)b.HitTest(canvas, 10, 10);
    (void)b.IsUpright();
    (void)b.TransferCost();
    b.Draw(canvas);
    prepare();
    b.RotateAt({20, 10}, std::numbers::pi / 6);
    b.ShearAt({0, 0}, 0.25, 0);
    b.Draw(canvas);
    prepare();
    b.MirrorHorizontal({5, 0});
    b.ScaleAt({1, 1}, 2, 0.5);
    b.MoveBy({-3, 7});
    (void)b.GetHitRegion(canvas, true);
    CheckRoundTrip(b);
}

} // namespace

KORVO_FUZZ_WITH_GUI_APPLICATION

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    constexpr std::array<int, 4> versions = {50, 60, 70, 70};
    constexpr std::array<double, 4> zooms = {1, 0.05, 8, 0.3};
    const std::uint8_t setup = data[0];
    const double zoom = zooms[(setup >> 4) % zooms.size()];
    ScopedValue version(State().FileVersion, versions[setup % versions.size()]);
    ScopedValue snapshot(State().SnapshotMode, (setup & 0x04) != 0);
    ScopedValue compress(State().CompressPictures, (setup & 0x08) == 0);
    const fuzz::ScopedView view(zoom);
    ScopedValue output(State().View.OutputMode, (setup & 0x80) != 0);

    fuzz::Drawing drawing(64, 48);

    StreamReader in(fuzz::Rest(data, size));
    while (!in.AtEnd()) {
        TElemBitmap b;
        bool damaged = false;
        try {
            b.LoadFromStream(in);
        } catch (const EStreamError& error) {
            fuzz::CheckStreamError(error, in);
            damaged = true;
        }
        Check(in.Position() <= in.Size());
        Use(b, drawing, (setup & 0x40) != 0, zoom);
        if (damaged) {
            break;
        }
    }
    return 0;
}
