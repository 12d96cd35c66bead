#include "objects/clone.h"

#include "objects/binarystream.h"
#include "objects/bitmap.h"
#include "objects/processstate.h"

#include <exception>

namespace korvo {

namespace {

// The copy's pictures take the original's pixels (a snapshot record holds only their keys). Both
// trees come from one record, so they nest alike.
void SharePixels(TElement& from, TElement& to) {
    if (const auto* source = dynamic_cast<const TElemBitmap*>(&from)) {
        if (auto* target = dynamic_cast<TElemBitmap*>(&to)) {
            target->Image = source->Image;
            target->PixelsPerMetreX = source->PixelsPerMetreX;
            target->PixelsPerMetreY = source->PixelsPerMetreY;
        }
        return;
    }
    TElementList* a = from.ChildList();
    TElementList* b = to.ChildList();
    if (a == nullptr || b == nullptr || a->size() != b->size()) {
        return;
    }
    for (std::size_t i = 0; i < a->size(); ++i) {
        SharePixels(*(*a)[i], *(*b)[i]);
    }
}

TElementPtr ReadCopy(TElement& original, std::uint8_t code, const QByteArray& bytes) {
    TElementPtr copy = CreateElementToRead(code);
    if (!copy) {
        return nullptr;
    }
    // Links first, as when a page reads an object: a text expands its placeholders as it loads.
    copy->AssignLinksFrom(original);
    try {
        ScopedValue version(State().FileVersion, kNewestFileVersion);
        ScopedValue snapshot(State().SnapshotMode, true);
        StreamReader in(bytes);
        copy->LoadFromStream(in);
    } catch (const std::exception&) {
        return nullptr;
    }
    SharePixels(original, *copy);
    return copy;
}

QByteArray RecordOf(const TElement& original) {
    // Snapshot mode: pictures write their key instead of their encoded pixels.
    ScopedValue snapshot(State().SnapshotMode, true);
    StreamWriter out;
    original.SaveToStream(out);
    return out.TakeData();
}

} // namespace

TElementPtr CloneElement(TElement& original) {
    return ReadCopy(original, original.TypeCode, RecordOf(original));
}

TObjectCopier::TObjectCopier(std::span<TElement* const> originals) {
    records_.reserve(originals.size());
    for (TElement* e : originals) {
        records_.push_back({e, e->TypeCode, RecordOf(*e)});
    }
}

TElementList TObjectCopier::Make() const {
    TElementList copies;
    copies.reserve(records_.size());
    for (const Record& r : records_) {
        copies.push_back(ReadCopy(*r.Original, r.Code, r.Bytes));
    }
    return copies;
}

} // namespace korvo
