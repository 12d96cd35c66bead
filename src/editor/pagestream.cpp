/*
 * Converts page content to and from bytes: object lists filtered by selection or Background flag,
 * guide-line lists, and the page record that wraps both with the sheet settings. Every list is
 * stored as count − 1 and read back by adding one. Before a reader loops, CheckCount weighs each
 * count against a minimal size per entry. ReadPageRecord clamps or repairs sheet values and lets
 * the file version in the process-wide state decide which trailing fields exist. TEditor's stream
 * methods route through these functions with the page's own factory and attach callbacks.
 * ReadObjectBlock adds an all-or-nothing wrapper that catches stream errors.
 */
#include "editor/pagestream.h"

#include "editor/page.h"
#include "objects/binarystream.h"
#include "objects/lines.h"
#include "objects/processstate.h"
#include "objects/shapes.h"

#include <QCoreApplication>

#include <algorithm>
#include <array>
#include <limits>

namespace korvo {

namespace {

bool Accepts(ObjectFilter filter, const TElement& e) {
    switch (filter) {
    case ObjectFilter::Selected:
        return e.Selected;
    case ObjectFilter::FormSheet:
        return e.Background;
    case ObjectFilter::All:
        break;
    }
    return true;
}

// A stored count − 1 for a list of n entries.
std::int32_t StoredCount(std::size_t n) {
    // Worked example: 0 entries store −1 and 3 entries store 2. A size above the int32 maximum is
    // clamped before the subtraction.
    return static_cast<std::int32_t>(std::min<std::size_t>(n, std::numeric_limits<std::int32_t>::max())) - 1;
}

// What the reader makes of an object whose record was read: a legacy line becomes a polyline, an
// ellipse without outline is dropped (null).
TElementPtr Settle(TElementPtr e, const ElementAttach& attach) {
    // e is released before its raw pointer moves into a new unique_ptr, so the line is owned once.
    // The new polyline gets attach because only the old line was attached before reading.
    if (e->TypeCode == tcLine) {
        if (auto* line = dynamic_cast<TElemLine*>(e.get())) {
            e.release();
            TElementPtr polyline = ConvertLineToPolyline(std::unique_ptr<TElemLine>(line));
            if (attach) {
                attach(*polyline);
            }
            return polyline;
        }
    } else if (e->TypeCode == tcEllipse) {
        if (const auto* ellipse = dynamic_cast<const TElemEllipse*>(e.get());
            ellipse && ellipse->Points.empty()) {
            return nullptr;
        }
    }
    return e;
}

void WriteGuideList(StreamWriter& out, const TGuideList& guides) {
    out.WriteInt32(StoredCount(guides.size()));
    for (const auto& g : guides) {
        out.WriteFloat(g->Position);
    }
}

void ReadGuideList(StreamReader& in, TGuideList& guides) {
    // The count is widened to int64 so that adding one to a stored int32 maximum cannot overflow.
    // Each guide takes one float.
    const std::size_t count = in.CheckCount(std::int64_t{in.ReadInt32()} + 1, sizeof(float));
    for (std::size_t i = 0; i < count; ++i) {
        auto guide = std::make_unique<TGuideLine>();
        // Both positions start equal, so a freshly read guide is not mid-drag.
        guide->Position = guide->DragPosition = in.ReadFloat();
        guides.push_back(std::move(guide));
    }
}

std::uint8_t RepairedPaperFormat(int stored, int fileVersion) {
    // Older files did not know A0 to A2: their formats count from A3.
    int format = stored;
    // Example: in an older file a stored 2 becomes 5, while 0 stays 0. Any result above
    // kLastPaperFormat falls back to 0.
    if (fileVersion < kNewestFileVersion && format != 0) {
        format += 3;
    }
    return format <= kLastPaperFormat ? static_cast<std::uint8_t>(format) : 0;
}

std::int32_t RepairedUnitDivisor(std::int32_t stored) {
    constexpr std::array<std::int32_t, 4> divisors = {1, 10, 1000, 1000000};
    // Only the four listed divisors survive. A stored 100, for instance, becomes 1.
    return std::find(divisors.begin(), divisors.end(), stored) != divisors.end() ? stored : 1;
}

} // namespace

// --- Object list ------------------------------------------------------------------------------------

void WriteObjectList(StreamWriter& out, const TElementList& objects, ObjectFilter filter) {
    // Counted first, because the count precedes the records it describes.
    const auto count = static_cast<std::size_t>(std::count_if(
        objects.begin(), objects.end(), [filter](const TElementPtr& e) { return Accepts(filter, *e); }));
    out.WriteInt32(StoredCount(count));
    for (const TElementPtr& e : objects) {
        if (Accepts(filter, *e)) {
            out.WriteByte(e->TypeCode);
            e->SaveToStream(out);
        }
    }
}

void ReadObjectList(StreamReader& in, TElementList& into, const ElementFactory& factory,
                    const ElementAttach& attach) {
    const std::size_t count = in.CheckCount(std::int64_t{in.ReadInt32()} + 1, kMinObjectSize);
    for (std::size_t i = 0; i < count; ++i) {
        // The start offset of the record is kept only for the error message.
        const std::size_t at = in.Position();
        const std::uint8_t code = in.ReadByte();
        TElementPtr e = factory ? factory(code) : CreateElementToRead(code);
        // Fail throws EStreamError, so a null e is never attached or loaded below.
        if (e == nullptr) {
            // Records carry no length: nothing after an unknown kind can be found.
            in.Fail(
                QCoreApplication::translate("PageStream", "Damaged data: unknown object type %1 at byte %2.")
                    .arg(code)
                    .arg(at));
        }
        if (attach) {
            attach(*e);
        }
        e->LoadFromStream(in);
        // A null result from Settle, such as an ellipse without points, drops the object from the
        // list.
        if (TElementPtr settled = Settle(std::move(e), attach)) {
            into.push_back(std::move(settled));
        }
    }
}

ObjectBlock ReadObjectBlock(QByteArrayView bytes, const ElementFactory& factory,
                            const ElementAttach& attach) {
    // The version and snapshot mode hold only for this read and revert when the block returns,
    // even on error.
    ScopedValue version(State().FileVersion, kNewestFileVersion);
    ScopedValue snapshot(State().SnapshotMode, false);
    ObjectBlock block;
    StreamReader in(bytes);
    try {
        ReadObjectList(in, block.Objects, factory, attach);
    } catch (const EStreamError& error) {
        // Objects read before the damage are discarded, so the block holds all of the list or none
        // of it.
        block.Objects.clear();
        block.Error = error.Message();
    }
    return block;
}

// --- Guide lines ------------------------------------------------------------------------------------

void WriteGuideBlock(StreamWriter& out, const TGuideList& horizontal, const TGuideList& vertical) {
    WriteGuideList(out, horizontal);
    WriteGuideList(out, vertical);
}

void ReadGuideBlock(StreamReader& in, TGuideList& horizontal, TGuideList& vertical) {
    ReadGuideList(in, horizontal);
    ReadGuideList(in, vertical);
}

// --- Page record ------------------------------------------------------------------------------------

void WritePageRecord(StreamWriter& out, const TEditor& page, bool libraryPage) {
    out.WriteShortString(page.PageName, kPageNameCapacity);
    out.WriteInt32(page.PageHeight);
    out.WriteInt32(page.PageWidth);
    out.WriteByte(page.PaperFormat);
    out.WriteBool(page.Portrait);
    out.WriteInt32(page.Grid);
    // The live position of the drawing area while the page is shown, else the remembered one.
    const TPoint scroll = page.ScrollPosition();
    out.WriteInt32(scroll.X);
    out.WriteInt32(scroll.Y);
    out.WriteFloat(page.Zoom);
    page.WriteObjects(out, false);
    if (libraryPage) {
        return;
    }
    page.WriteGuides(out);
    out.WritePoint(page.ZeroPoint);
    out.WriteDouble(page.Scale);
    out.WriteInt32(page.UnitDivisor);
    // The description is stored as an int32 byte count followed by its CP1252 bytes.
    const QByteArray description = ToCp1252(page.PageDescription);
    out.WriteInt32(static_cast<std::int32_t>(description.size()));
    out.WriteBytes(description);
}

void ReadPageRecord(StreamReader& in, TEditor& page, bool libraryPage) {
    // The version decides which trailing fields are read and how the paper format is renumbered.
    const int version = State().FileVersion;
    const QString name = in.ReadShortString(kPageNameCapacity);
    const std::int32_t height = in.ReadInt32();
    const std::int32_t width = in.ReadInt32();
    const std::uint8_t paperFormat = in.ReadByte();
    const bool portrait = in.ReadBool();
    const std::int32_t grid = in.ReadInt32();
    const std::int32_t scrollX = in.ReadInt32();
    const std::int32_t scrollY = in.ReadInt32();
    const float zoom = in.ReadFloat();

    page.PageName = name;
    // Out-of-range sizes are clamped. A height of 10 becomes 50, and 5000 becomes 2000.
    page.PageHeight = std::clamp(height, kMinPageSize, kMaxPageSize);
    page.PageWidth = std::clamp(width, kMinPageSize, kMaxPageSize);
    page.PaperFormat = RepairedPaperFormat(paperFormat, version);
    page.Portrait = portrait;
    // The print orientation is reset to follow the page's own orientation.
    page.Print.Portrait = portrait;
    page.Grid = std::clamp(grid, kMinGrid, kMaxGrid);
    page.ScrollX = scrollX;
    page.ScrollY = scrollY;
    page.SetZoom(zoom);

    page.ReadObjects(in);
    if (libraryPage) {
        return;
    }
    page.ReadGuides(in);
    // Older files lack these fields, so the page keeps its current zero point, scale, unit divisor
    // and description.
    if (version >= 60) {
        page.ZeroPoint = in.ReadPoint();
    }
    if (version >= kNewestFileVersion) {
        page.Scale = std::clamp(in.ReadDouble(), kMinScale, kMaxScale);
        page.UnitDivisor = RepairedUnitDivisor(in.ReadInt32());
        // Each character is weighed at one byte. A zero length gives an empty description without
        // a read.
        const std::size_t length = in.CheckCount(in.ReadInt32(), 1);
        page.PageDescription = length > 0 ? in.ReadString(length) : QString();
    }
}

// --- The page's stream operations -------------------------------------------------------------------

void TEditor::WriteObjects(StreamWriter& out, bool selectedOnly) const {
    WriteObjectList(out, Objects, selectedOnly ? ObjectFilter::Selected : ObjectFilter::All);
}

void TEditor::WriteFormSheetObjects(StreamWriter& out) const {
    WriteObjectList(out, Objects, ObjectFilter::FormSheet);
}

void TEditor::ReadObjects(StreamReader& in) {
    DropScreenRects();
    ReadObjectList(
        in, Objects, [this](std::uint8_t code) { return NewElement(code); },
        [this](TElement& e) { AttachObject(e); });
}

void TEditor::ReadFormSheetObjects(StreamReader& in) {
    // The first new index is taken before reading. The guard's destructor also runs while an
    // exception unwinds, so objects read before damage still join the layer.
    const std::size_t first = Objects.size();
    // Whatever was read joins the layer, also when damage ends the list.
    struct JoinLayer {
        TEditor& page;
        std::size_t first;
        ~JoinLayer() {
            for (std::size_t i = first; i < page.Objects.size(); ++i) {
                page.Objects[i]->SetBackground(true);
                page.InvalidateObject(*page.Objects[i]);
            }
        }
    } join{*this, first};
    ReadObjects(in);
}

void TEditor::WriteGuides(StreamWriter& out) const {
    WriteGuideBlock(out, HorizontalGuides, VerticalGuides);
}

void TEditor::ReadGuides(StreamReader& in) {
    ReadGuideBlock(in, HorizontalGuides, VerticalGuides);
}

ObjectBlock TEditor::ReadInsertedObjects(QByteArrayView bytes) {
    return ReadObjectBlock(
        bytes, [this](std::uint8_t code) { return NewElement(code); },
        [this](TElement& e) { AttachObject(e); });
}

// The default factory used by ReadObjects and ReadInsertedObjects.
TElementPtr TEditor::NewElement(std::uint8_t code) {
    return CreateElementToRead(code);
}

} // namespace korvo
