// Paper formats of a page: the format number kept with the page (PaperFormat), its name and its
// size. A format is given by its short side; the long side is the short side times the square
// root of 2, rounded. Format 0 is a custom size that the page's own width and height give.
#pragma once

#include <QString>

#include <cstdint>

namespace korvo {

// Format numbers as pages keep them: 0 custom, 1 A0 … 11 C5.
inline constexpr std::uint8_t kCustomPaperFormat = 0;
inline constexpr std::uint8_t kPaperFormatCount = 12;

// Width and height of a sheet in millimetres.
struct TPaperSize {
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    friend bool operator==(const TPaperSize&, const TPaperSize&) = default;
};

// Short side of a format in millimetres; 0 for the custom format and for numbers beyond the table.
[[nodiscard]] std::int32_t PaperShortSide(std::uint8_t format);
// Long side: the short side times √2, rounded half to even; 0 where the short side is 0.
[[nodiscard]] std::int32_t PaperLongSide(std::uint8_t format);
// The size of a format: in portrait the short side is the width, in landscape the height. The
// custom format (and any number beyond the table) gives 0 × 0.
[[nodiscard]] TPaperSize PaperSize(std::uint8_t format, bool portrait);
// The name shown for a format ("A4", …); the custom format is named in the user-interface
// language ("User" in English and French). Empty for numbers beyond the table.
[[nodiscard]] QString PaperFormatName(std::uint8_t format);

} // namespace korvo
