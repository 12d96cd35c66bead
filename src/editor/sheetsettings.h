// The part of a page that the page-properties dialog edits: paper format, sheet size, orientation,
// name and description. The dialog edits a copy of it; the page takes the result as one change
// (TEditor::ApplySheetSettings).
#pragma once

#include <QString>

#include <cstdint>

namespace korvo {

struct TSheetSettings {
    std::uint8_t PaperFormat = 5; // 0 custom, 1 A0 … 5 A4 … 11 C5
    std::int32_t Width = 297;     // millimetres
    std::int32_t Height = 210;    // millimetres
    bool Portrait = false;
    QString Name;
    QString Description;
    friend bool operator==(const TSheetSettings&, const TSheetSettings&) = default;
};

} // namespace korvo
