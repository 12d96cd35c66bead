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
#include "objects/callbackhost.h"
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

void Use(TElement& e, fuzz::Drawing& drawing, double zoom, TCallbackHost& host) {
    Canvas& canvas = drawing.canvas();
    auto prepare = [&drawing, zoom] { drawing.Map(zoom); };
    prepare();
    // Kept by the object beyond this call (the family drawn at the end prepares through it).
    host.OnPrepareCanvas = [prepare](TElement*) { prepare(); };
    e.SetHost(&host);
    e.SetSelected(true);
    (void)e.GetBounds(&canvas);
    (void)e.GetScreenRect(canvas);
    (void)e.GetHitRegion(canvas, true).Contains({10, 10});
    (void)e.HitTest(canvas, 20, 30);
    (void)e.GetAnchorRegion(canvas);
    fuzz::Connect(e);
    e.Draw(canvas);
    prepare();
    fuzz::TransformAll(e);
    e.Draw(canvas);
    prepare();
}

} // namespace

KORVO_FUZZ_WITH_GUI_APPLICATION

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::uint8_t setup = data[0];
    const double zoom = fuzz::ZoomFrom(setup >> 2);
    ScopedValue version(State().FileVersion, fuzz::VersionFrom(setup));
    const fuzz::ScopedView view(zoom);
    ScopedValue editor(State().ComponentEditorActive, (setup & 0x10) != 0);
    ScopedValue families(State().ShowParentChild, (setup & 0x20) != 0);
    const bool parentsFirst = (setup & 0x40) != 0;

    fuzz::Drawing drawing(64, 48);
    TCallbackHost host;

    TElementList read;
    StreamReader in(fuzz::Rest(data, size));
    while (!in.AtEnd()) {
        const std::uint8_t code = in.ReadByte() & 0x7F;
        if (code != tcGroup && code != tcComponent && code != tcContact) {
            break;
        }
        TElementPtr e = CreateElement(code);
        try {
            e->LoadFromStream(in);
        } catch (const EStreamError& error) {
            fuzz::CheckStreamError(error, in);
            Check(in.NestingDepth() == 0);
            break;
        }
        Check(Depth(*e) <= kMaxGroupDepth + 1);
        CheckRoundTrip(*e);
        Use(*e, drawing, zoom, host);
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
        previous->Draw(drawing.canvas());
    }
    if (!parentsFirst) {
        while (!read.empty()) {
            read.pop_back();
        }
    }
    return 0;
}
