// Checks shared by the fuzz targets that read object records.
#pragma once

#include "objects/binarystream.h"
#include "objects/element.h"
#include "objects/processstate.h"

#include <cstdlib>

namespace korvo::fuzz {

// Stops the run so that libFuzzer keeps the input.
inline void Check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

// Writes the object, reads the bytes back at the newest version and writes again: the same bytes.
inline void CheckRoundTrip(const TElement& e) {
    ScopedValue newest(State().FileVersion, kNewestFileVersion);
    // A picture read from a file takes a fresh key when its stored one is already in use in this run
    // (keys stay unique), so a second read differs there; snapshot records keep keys and compare.
    ScopedValue snapshot(State().SnapshotMode, true);
    StreamWriter first;
    e.SaveToStream(first);
    TElementPtr copy = CreateElement(e.TypeCode);
    Check(copy != nullptr);
    StreamReader in(first.Data());
    copy->LoadFromStream(in);
    Check(in.AtEnd());
    StreamWriter second;
    copy->SaveToStream(second);
    Check(second.Data() == first.Data());
}

} // namespace korvo::fuzz
