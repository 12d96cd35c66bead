// Fuzzes the records of groups, components and contacts as an object list holds them (a type-code
// byte and a record, again and again) and uses each object read as a page would: bounds, hit
// shapes, connection points, snapping, drawing, every transform, and the parent and child links of
// the components read (linked to each other and destroyed in the order the input picks).
//
// The first byte picks the file version (its value modulo 4: 40, 50, 60, 70), the zoom (bits 2
// and 3), whether the component editor is open (bit 4), whether families are drawn (bit 5) and
// whether parents go before their children (bit 6).
//
// Checked: writing what was read and reading it back at the newest version ends exactly at the end
// of the record and writes the same bytes again; group nesting stays within its bound.
#include "fuzz_support.h"
#include "objects/binarystream.h"
#include "objects/canvas.h"
#include "objects/component.h"
#include "objects/element.h"
#include "objects/group.h"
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

int Depth(TElement& e) {
    TElementList* children = e.ChildList();
    if (children == nullptr) {
        return 0;
    }
    int deepest = 0;
    for (const TElementPtr& child : *children) {
        deepest = std::max(deepest, Depth(*child));
    }
    return deepest + 1;
}

void Use(TElement& e, Canvas& canvas, double zoom) {
    const double scale = std::nearbyint(zoom * 1000) / 1000;
    auto prepare = [&] { canvas.SetLogicalMapping(scale, scale, {3, 5}); };
    prepare();
    e.OnPrepareCanvas = [&](TElement*) { prepare(); };
    e.SetSelected(true);
    (void)e.GetBounds(&canvas);
    (void)e.GetScreenRect(canvas);
    (void)e.GetHitRegion(canvas, true).Contains({10, 10});
    (void)e.HitTest(canvas, 20, 30);
    (void)e.GetAnchorRegion(canvas);
    TPointRefs connections;
    e.GetConnectionPoints(connections);
    TPointF snap{10, 10};
    (void)e.SnapToConnection(snap);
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
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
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
    const double zoom = zooms[(setup >> 2) % zooms.size()];
    ScopedValue version(State().FileVersion, versions[setup % versions.size()]);
    ScopedValue zoomX(State().View.ZoomX, zoom);
    ScopedValue zoomY(State().View.ZoomY, zoom);
    ScopedValue origin(State().View.DeviceOrigin, TPoint{3, 5});
    ScopedValue editor(State().ComponentEditorActive, (setup & 0x10) != 0);
    ScopedValue families(State().ShowParentChild, (setup & 0x20) != 0);
    const bool parentsFirst = (setup & 0x40) != 0;

    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(Qt::white);
    Canvas canvas(image);

    TElementList read;
    StreamReader in(
        QByteArrayView(reinterpret_cast<const char*>(data) + 1, static_cast<qsizetype>(size - 1)));
    while (!in.AtEnd()) {
        const std::uint8_t code = in.ReadByte() & 0x7F;
        if (code != tcGroup && code != tcComponent && code != tcContact) {
            break;
        }
        TElementPtr e = CreateElement(code);
        try {
            e->LoadFromStream(in);
        } catch (const EStreamError& error) {
            Check(error.Offset() <= in.Size());
            Check(State().GroupReadDepth == 0);
            break;
        }
        Check(Depth(*e) <= kMaxGroupDepth + 1);
        CheckRoundTrip(*e);
        Use(*e, canvas, zoom);
        CheckRoundTrip(*e);
        read.push_back(std::move(e));
    }
    // Family links between the components read: each takes the one before it as its parent.
    TElemComponent* previous = nullptr;
    for (const TElementPtr& e : read) {
        if (auto* c = dynamic_cast<TElemComponent*>(e.get())) {
            c->SetParent(previous);
            previous = c;
        }
    }
    if (previous != nullptr) {
        previous->Draw(canvas);
    }
    if (!parentsFirst) {
        while (!read.empty()) {
            read.pop_back();
        }
    }
    return 0;
}
