// How a page is printed: scale, orientation, position and banner tiling, chosen in the print
// preview. Kept with the page while the program runs, never written to a file.
#pragma once

#include <cstdint>

namespace korvo {

inline constexpr std::int32_t kMinPrintPercent = 10;
inline constexpr std::int32_t kMaxPrintPercent = 400;
inline constexpr std::int32_t kMaxBannerSheets = 6;
inline constexpr std::int32_t kMaxBannerOverlap = 20; // millimetres

struct TPrintSettings {
    // Position of the page's origin relative to the printable area, in page units: positive
    // values move the drawing left and up.
    float OffsetX = 0;
    float OffsetY = 0;
    // The percentage that applies with FreeScale ("User"); 1:1 otherwise.
    std::int32_t ScalePercent = 100;
    bool Portrait = false;
    bool FreeScale = true;
    // Banner tiling: the page spread over SheetsAcross × SheetsDown printer sheets that overlap by
    // Overlap millimetres.
    std::int32_t SheetsAcross = 1;
    std::int32_t SheetsDown = 1;
    std::int32_t Overlap = 0;

    friend bool operator==(const TPrintSettings&, const TPrintSettings&) = default;
};

} // namespace korvo
