// Copies of objects made through their file records: the record written and read back at the
// newest version, so a copy holds exactly what the original would save. Drag images are drawn from
// such copies, transformed, while the originals stay untouched until the gesture ends.
#pragma once

#include "objects/element.h"

#include <QByteArray>

#include <cstdint>
#include <span>
#include <vector>

namespace korvo {

// A copy of the object with the original's links (canvas preparation, text expansion, unit factor,
// invalidation). Pictures share the original's pixels. Null when the kind cannot be made or the
// record does not read back.
[[nodiscard]] TElementPtr CloneElement(TElement& original);

// The records of several objects, written once, from which fresh copies are made as often as
// needed (a drag image made anew for every step of the drag).
class TObjectCopier {
public:
    TObjectCopier() = default;
    explicit TObjectCopier(std::span<TElement* const> originals);

    // Fresh copies in the originals' order, each with its original's links and pixels; null in the
    // place of an object whose copy cannot be made.
    [[nodiscard]] TElementList Make() const;
    [[nodiscard]] bool Empty() const { return records_.empty(); }

private:
    struct Record {
        TElement* Original;
        std::uint8_t Code;
        QByteArray Bytes;
    };
    std::vector<Record> records_;
};

} // namespace korvo
