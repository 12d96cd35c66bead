/*
 * Looks paper formats up by number in a fixed table of short sides and names. The long side comes
 * from the square root of 2, and the width and height from the orientation. Slot 0, the custom
 * format, has no name or size in the table.
 */
#include "document/paperformats.h"

#include "objects/processstate.h"

#include <array>
#include <cmath>

namespace korvo {

namespace {

struct TPaperFormat {
    const char* name;
    std::int32_t shortSide; // millimetres
};

// Indexed by format number, so the order must match the numbers that pages store.
constexpr std::array<TPaperFormat, kPaperFormatCount> kFormats{{
    {nullptr, 0},
    {"A0", 841},
    {"A1", 594},
    {"A2", 420},
    {"A3", 297},
    {"A4", 210},
    {"A5", 148},
    {"B4", 250},
    {"B5", 176},
    {"C3", 324},
    {"C4", 229},
    {"C5", 162},
}};

} // namespace

std::int32_t PaperShortSide(std::uint8_t format) {
    return format < kFormats.size() ? kFormats[format].shortSide : 0;
}

std::int32_t PaperLongSide(std::uint8_t format) {
    // Example: A4's 210 × 1.41421… = 296.98, which rounds to 297; A0's 841 gives 1189.
    return static_cast<std::int32_t>(std::nearbyint(PaperShortSide(format) * std::sqrt(2.0)));
}

TPaperSize PaperSize(std::uint8_t format, bool portrait) {
    const std::int32_t shortSide = PaperShortSide(format);
    const std::int32_t longSide = PaperLongSide(format);
    return portrait ? TPaperSize{shortSide, longSide} : TPaperSize{longSide, shortSide};
}

QString PaperFormatName(std::uint8_t format) {
    if (format >= kFormats.size()) {
        return {};
    }
    // The custom slot's null name is never read; its name comes from the translated texts instead.
    if (format == kCustomPaperFormat) {
        static const char* const kCustom[] = {"Benutzer", "User", "User"};
        return QString::fromUtf8(kCustom[LanguageIndex()]);
    }
    return QString::fromLatin1(kFormats[format].name);
}

} // namespace korvo
