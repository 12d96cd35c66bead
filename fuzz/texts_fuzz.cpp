// Fuzzes the records of texts (code 3) and text blocks (code 10) the way an object list holds them:
// a type-code byte and a record, again and again, until a code that is neither or damage. Every
// object read, and the one the damage interrupted, is measured, drawn and hit-tested.
//
// The first byte picks the file version the readers branch on (its value modulo 6: 40, 50, 60, 62,
// 63, 70), whether texts read as designators (bit 3), whether a page resolves placeholders (bit 4)
// and whether texts are drawn smooth (bit 5).
//
// Checked: writing what was read and reading it back at the newest version ends exactly at the end
// of the record and writes the same bytes again; texts hold only storable strings.
#include "fuzz_support.h"
#include "objects/binarystream.h"
#include "objects/callbackhost.h"
#include "objects/canvas.h"
#include "objects/processstate.h"
#include "objects/text.h"

#include <QGuiApplication>
#include <QImage>

#include <array>
#include <cstdint>
#include <cstdlib>

namespace {

using namespace korvo;
using fuzz::Check;

struct Options {
    bool designators = false;
    bool resolving = false;
};

// What a page owner does: placeholders become what they stand for.
void Resolve(TElement* sender) {
    auto* t = static_cast<TElemText*>(sender);
    t->ShownText = QString(t->Text).replace(QStringLiteral("<PAGENO>"), QStringLiteral("42"));
}

TElementPtr NewObject(std::uint8_t code, const Options& options) {
    TElementPtr e = CreateElement(code);
    if (auto* t = dynamic_cast<TElemText*>(e.get())) {
        t->IsDesignator = options.designators;
    }
    if (options.resolving) {
        // Lives as long as the run: the objects of every input link to it.
        static TCallbackHost resolver = [] {
            TCallbackHost host;
            host.OnTextChanged = Resolve;
            return host;
        }();
        e->SetHost(&resolver);
    }
    return e;
}

void Use(TElement& e, Canvas& canvas) {
    if (const auto* t = dynamic_cast<const TElemText*>(&e)) {
        Check(IsStorableText(t->Text) && t->Text.size() <= kMaxTextLength);
        (void)t->MeasureText();
    }
    canvas.SetLogicalMapping(1, 1, {0, 0});
    (void)e.GetBounds(&canvas);
    (void)e.GetScreenRect(canvas);
    (void)e.HitTest(canvas, 10, 10);
    e.Draw(canvas);
    if (auto* t = dynamic_cast<TElemText*>(&e)) {
        t->DrawLinkMark(canvas, lmExternalLink);
        (void)t->PageOutlines();
    }
}

} // namespace

KORVO_FUZZ_WITH_GUI_APPLICATION

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    constexpr std::array<int, 6> versions = {40, 50, 60, 62, 63, 70};
    const std::uint8_t setup = data[0];
    Options options;
    options.designators = (setup & 0x08) != 0;
    options.resolving = (setup & 0x10) != 0;
    ScopedValue version(State().FileVersion, versions[setup % versions.size()]);
    ScopedValue smooth(State().TextAntiAliasing, (setup & 0x20) != 0);
    ScopedValue view(State().View, ViewTransform{1, 1, TPoint{0, 0}, false});

    fuzz::Drawing drawing(48, 48);
    Canvas& canvas = drawing.canvas();
    StreamReader in(fuzz::Rest(data, size));
    while (!in.AtEnd()) {
        TElementPtr e;
        try {
            const std::uint8_t code = in.ReadByte();
            if ((code & 0x7F) != tcText && (code & 0x7F) != tcTextBlock) {
                break;
            }
            e = NewObject(code, options);
            e->LoadFromStream(in);
        } catch (const EStreamError& error) {
            fuzz::CheckStreamError(error, in);
            if (e) {
                Use(*e, canvas);
            }
            break;
        }
        Use(*e, canvas);
        try {
            fuzz::CheckRoundTrip(*e, [&options](std::uint8_t code) { return NewObject(code, options); });
        } catch (const EStreamError&) {
            // Only a frame turned non-finite by nothing but reading could get here: never.
            Check(false);
        }
    }
    return 0;
}
