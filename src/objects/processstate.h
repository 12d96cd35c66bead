// The one home of Korvo's process-wide state: the view transform that objects draw through, the
// version of the file being read, the switches that change what objects answer, the selection
// colours and the defaults for new objects. Everything runs on the user-interface thread.
//
// Change a value for the length of an operation with ScopedValue, which puts the old value back
// however the operation ends.
#pragma once

#include "objects/geometry.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <utility>

namespace korvo {

// Device pixels per page unit and the device position of page point (0, 0).
struct ViewTransform {
    double ZoomX = 1.0;
    double ZoomY = 1.0;
    TPoint DeviceOrigin;
    bool OutputMode = false; // rendering for printing or print preview
};

// Defaults of new lines and curves (settings keys LD_...).
struct TLineDefaults {
    std::int32_t LineWidth = 2;
    TColor LineColor = clBlack;
    std::uint8_t LineStyle = 0;
    bool TwoColour = false;
    TColor SecondColor = clRed;
    std::uint8_t StartArrow = 0;
    std::uint8_t EndArrow = 0;
    std::int32_t ArrowSize = 1;
};

// Defaults of new closed shapes (settings keys FD_...).
struct TShapeDefaults {
    TColor LineColor = clBlack;
    TColor FillColor = clWhite;
    TColor SecondColor = clRed;
    std::int32_t LineWidth = 2;
    std::uint8_t FillStyle = 0;
    std::int32_t ShapeLineStyle = 0;
    bool TwoColour = false;
    bool NoLine = false;
    bool NoFill = true;
};

// A default font of a text kind (settings sections Text-Default, TextRect-Default, ...): height in
// page units.
struct TFontDefault {
    QString Name = QStringLiteral("Arial");
    std::int32_t Height = 40;
    bool Bold = false;
    bool Italic = false;
    TColor Color = clBlack;
    friend bool operator==(const TFontDefault&, const TFontDefault&) = default;
};

// Grey ($808080) of new dimensions' lines and texts.
inline constexpr TColor kDimensionGrey = 0x808080;

// The style of a dimension; the defaults for new dimensions are one, and each dimension keeps a
// copy taken when it was created (settings section Bemassung). The values here are the settings'
// own defaults: grey lines and text, the font name spelt as the settings file has it.
struct TDimensionStyle {
    QString FontName = QStringLiteral("ARIAL");
    std::int32_t TextHeight = 32;
    bool Bold = false;
    bool Italic = false;
    TColor TextColor = kDimensionGrey;
    std::int32_t ArrowAngle = 15;  // degrees
    std::int32_t ArrowLength = 28; // page units
    TColor ExtLineColor = kDimensionGrey;
    TColor DimLineColor = kDimensionGrey;
    bool DecimalPoint = true;    // show "." whatever the platform's separator
    std::int32_t Precision = 10; // 10 to the power of the number of decimals
    friend bool operator==(const TDimensionStyle&, const TDimensionStyle&) = default;
};

inline constexpr int kNewestFileVersion = 70;

struct ProcessState {
    ViewTransform View;
    // Format version of the file being read (40, 50, 60, 70); 70 at all other times.
    int FileVersion = kNewestFileVersion;
    // While true, polylines offer only their first and last points for snapping.
    bool SymbolSnapMode = false;
    // While true, a dimension's offset handle is being dragged.
    bool OffsetDragging = false;
    // While true, lines and closed shapes grow their bounds by half their line width.
    bool BoundsWithLineWidth = false;
    // While true, a Bézier curve's bounds are the box of its control points.
    bool BoundsByPoints = false;
    // While true, an undo snapshot is written or read: pictures store only their cache key, and the
    // page's picture cache supplies their pixels.
    bool SnapshotMode = false;
    // Setting "compress embedded bitmaps when saving": picture data is deflated at the fastest
    // level; when off it is still framed as a zlib stream, but stored.
    bool CompressPictures = true;
    // Document option: component designators are shown with the page number in front. Every undo
    // snapshot starts with it, so that undo restores it with the page.
    bool DesignatorPageNumbers = false;
    TColor SelectionColor = 0xF028F0;
    TColor SelectionFillColor = 0xC828C8;
    TLineDefaults LineDefaults;
    TShapeDefaults ShapeDefaults;
    // Language of the user interface: 0 German, 1 English, 2 French; set once at start.
    int LanguageIndex = 0;

    // --- Texts -----------------------------------------------------------------------------------
    // Setting "smooth text": texts on screen are filled with anti-aliased edges.
    bool TextAntiAliasing = true;
    // While true, texts turn with RotateAt even when Shift is held down (a dimension turning its
    // own texts).
    bool ForceTextRotation = false;
    // Whether Shift is held down right now; unset: the platform is asked.
    std::function<bool()> ShiftKeyDown;
    // Fonts of new texts and new text blocks.
    TFontDefault TextDefaults;
    TFontDefault TextBlockDefaults;
    // Fonts of component labels: contacts, values and designators.
    TFontDefault ContactDefaults{QStringLiteral("Arial"), 18, false, false, clBlack};
    TFontDefault ValueDefaults{QStringLiteral("Arial"), 24, false, false, clBlack};
    TFontDefault DesignatorDefaults{QStringLiteral("Arial"), 24, false, false, clBlack};

    // --- Objects ---------------------------------------------------------------------------------
    // The serial number the next object made gets (never 0, never given twice in a run).
    std::uint64_t NextObjectSerial = 1;

    // --- Components ------------------------------------------------------------------------------
    // True while the component editor is open: contacts show their names.
    bool ComponentEditorActive = false;
    // Setting "show parent and child": components of a family draw their family box on screen.
    bool ShowParentChild = false;

    // --- Dimensions ------------------------------------------------------------------------------
    // Tool button "show dimensions": while off, dimensions are not drawn, hit or selected.
    bool DimensionsShown = true;
    // The style new dimensions copy.
    TDimensionStyle DimensionDefaults;
};

// The process-wide state. Only the user-interface thread touches it.
ProcessState& State();

inline constexpr int kLanguageCount = 3;

// The language of the user interface (0 German, 1 English, 2 French).
[[nodiscard]] inline int LanguageIndex() {
    return State().LanguageIndex;
}
// Sets the language for the run; values outside 0..2 give German.
inline void SetLanguageIndex(int index) {
    State().LanguageIndex = index >= 0 && index < kLanguageCount ? index : 0;
}

// Sets a value of the process-wide state and restores the previous one when it goes out of scope.
template <typename T>
class [[nodiscard]] ScopedValue {
public:
    ScopedValue(T& target, T value) : target_(target), saved_(std::exchange(target, std::move(value))) {}
    ~ScopedValue() { target_ = std::move(saved_); }
    ScopedValue(const ScopedValue&) = delete;
    ScopedValue& operator=(const ScopedValue&) = delete;

private:
    T& target_;
    T saved_;
};

// The guarded value decides the type: ScopedValue guard(State().View.ZoomX, 4) guards a double.
template <typename T, typename U>
ScopedValue(T&, U) -> ScopedValue<T>;

} // namespace korvo
