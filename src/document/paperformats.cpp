#include "document/paperformats.h"

#include "objects/processstate.h"

#include <array>

namespace korvo {

namespace {

// The ISO 216 and 269 sizes. The long side is nominally the short side times the square root of
// 2, but the standard rounds some of them differently (A1 is 841 mm, not 840; A5 210, not 209), and
// a page set to a format must have the paper's real size.
struct TPaperFormat {
    const char* name;
    std::int32_t shortSide; // millimetres
    std::int32_t longSide;  // millimetres
};

constexpr std::array<TPaperFormat, kPaperFormatCount> kFormats{{
    {nullptr, 0, 0},
    {"A0", 841, 1189},
    {"A1", 594, 841},
    {"A2", 420, 594},
    {"A3", 297, 420},
    {"A4", 210, 297},
    {"A5", 148, 210},
    {"B4", 250, 353},
    {"B5", 176, 250},
    {"C3", 324, 458},
    {"C4", 229, 324},
    {"C5", 162, 229},
}};

} // namespace

std::int32_t PaperShortSide(std::uint8_t format) {
    return format < kFormats.size() ? kFormats[format].shortSide : 0;
}

std::int32_t PaperLongSide(std::uint8_t format) {
    return format < kFormats.size() ? kFormats[format].longSide : 0;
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
    if (format == kCustomPaperFormat) {
        static const char* const kCustom[] = {"Benutzer", "User", "User"};
        return QString::fromUtf8(kCustom[LanguageIndex()]);
    }
    return QString::fromLatin1(kFormats[format].name);
}

} // namespace korvo
