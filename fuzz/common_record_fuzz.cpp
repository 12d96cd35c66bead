// Fuzzes the start of every object record: a run of records the way an object list holds them,
// each a type-code byte and a record. Codes the factory knows are read by their kind; any other
// code is read as the 23-byte common part alone, so the common part is exercised whatever kinds
// exist. The first byte picks the file version the readers branch on.
//
// Checked for the common part: colours read are never negative, writing what was read gives 23
// bytes that read back to the same attributes and write again identically.
#include "fuzz_support.h"
#include "objects/binarystream.h"
#include "objects/element.h"
#include "objects/processstate.h"

#include <QGuiApplication>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

using namespace korvo;
using fuzz::Check;

// An object that is nothing but the common part.
class CommonRecordProbe final : public TElement {
public:
    HitRegion GetHitRegion(Canvas&, bool) override { return {}; }
    void Draw(Canvas&) override {}
    TRectF GetBounds(Canvas*) override { return {}; }
    TRect GetScreenRect(Canvas&) override { return {}; }
    void SaveToStream(StreamWriter& out) const override { SaveCommonRecord(out); }
    void LoadFromStream(StreamReader& in) override { LoadCommonRecord(in); }
    TPointF GetReferencePoint() override { return {}; }
};

bool SameCommonAttributes(const TElement& a, const TElement& b) {
    return a.NoLine == b.NoLine && a.NoFill == b.NoFill && a.LineWidth == b.LineWidth &&
           a.LineColor == b.LineColor && a.LineStyle == b.LineStyle && a.FillColor == b.FillColor &&
           a.FillStyle == b.FillStyle && a.Background == b.Background;
}

void CheckCommonRecord(const CommonRecordProbe& read) {
    Check(read.LineColor >= 0 && read.FillColor >= 0);
    StreamWriter first;
    read.SaveToStream(first);
    Check(static_cast<std::size_t>(first.Size()) == kCommonRecordSize);
    CommonRecordProbe again;
    StreamReader in(first.Data());
    again.LoadFromStream(in);
    Check(in.AtEnd() && SameCommonAttributes(read, again));
    StreamWriter second;
    again.SaveToStream(second);
    Check(second.Data() == first.Data());
}

} // namespace

KORVO_FUZZ_WITH_GUI_APPLICATION

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    ScopedValue version(State().FileVersion, fuzz::VersionFrom(data[0]));
    StreamReader in(fuzz::Rest(data, size));
    try {
        while (!in.AtEnd()) {
            const std::uint8_t code = in.ReadByte();
            if (TElementPtr e = CreateElement(code)) {
                Check(e->TypeCode == (code & 0x7F));
                e->LoadFromStream(in);
                // Writing what was read must work for every kind.
                StreamWriter out;
                e->SaveToStream(out);
            } else {
                CommonRecordProbe probe;
                probe.LoadFromStream(in);
                CheckCommonRecord(probe);
            }
        }
    } catch (const EStreamError& error) {
        fuzz::CheckStreamError(error, in);
    }
    return 0;
}
