// The dimension: a measurement annotation with a dimension line, arrow heads, extension lines and a
// value text that the object computes from the measured geometry (or that the user enters), with a
// prefix, a diameter sign, a suffix and upper and lower tolerance texts. Four types: linear, radius,
// diameter and angle.
//
// The layout (arrow tips, extension line ends, where the text stands) is derived from the stored
// points at every drawing; only A, B, C, the offset handle, the offset and the style are kept.
#pragma once

#include "objects/element.h"
#include "objects/text.h"

#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace korvo {

enum TDimensionType : std::uint8_t {
    dtLinear = 0,
    dtRadius = 1,
    dtDiameter = 2,
    dtAngle = 3,
};
inline constexpr std::uint8_t kLastDimensionType = dtAngle;

// Longest prefix, manual value, suffix and shown value.
inline constexpr int kMaxDimensionString = 20;
// Precision is 10 to the number of decimals; more than nine decimals mean nothing for a point kept
// in 32-bit floats, and beyond that the value would leave the integer range.
inline constexpr std::int32_t kMaxDimensionPrecision = 1000000000;

// A point from double coordinates, each limited to the float range (a layout far out on the page
// stays a set of finite points).
[[nodiscard]] TPointF SaturatedPoint(double x, double y);

// Precision limited to 1 .. kMaxDimensionPrecision.
[[nodiscard]] std::int32_t ClampDimensionPrecision(std::int64_t precision);
// The shortest decimal form of value / precision in the default locale's number format (no group
// separators); with decimalPoint every "," becomes ".". Values beyond the exact integer range of a
// double are shown in full without rounding to the precision.
[[nodiscard]] QString FormatDimensionValue(double value, std::int32_t precision, bool decimalPoint);

class TElemDimension : public TElement {
public:
    TElemDimension();
    ~TElemDimension() override;

    double Offset = 0;
    // Layout, recomputed from the stored points (Layout()).
    TPointF ArrowTip1, ArrowTip2;
    TPointF ExtEnd1, ExtEnd2;
    TPointF LineEnd1, LineEnd2;
    double ValueWidth = 0, ValueHeight = 0;
    double UpperTolWidth = 0, UpperTolHeight = 0;
    double LowerTolWidth = 0, LowerTolHeight = 0;
    double TolWidth = 0;
    bool ArrowsOutside = false;
    bool TextOutside = false;

    TPointF A, B, C;
    std::unique_ptr<TElemText> ValueText;
    std::unique_ptr<TElemText> UpperTolText;
    std::unique_ptr<TElemText> LowerTolText;
    TPointF OffsetHandle;
    std::uint8_t DimType = dtLinear;
    TDimensionStyle Style;
    bool Diameter = false;
    bool AutoValue = true;
    QString ValuePrefix;
    QString ManualValue;
    QString ValueSuffix;
    // The value part as last computed, without prefix and suffix (for the dialog).
    QString ShownValue;

    // The page's measuring unit factor; 1 without a page.
    [[nodiscard]] double GetUnitFactor() const;
    // The measured angle in degrees (0 .. 360) from leg C–A to leg C–B, counter-clockwise.
    [[nodiscard]] double MeasuredAngle() const;
    // The value part of the text: computed from the geometry, or ManualValue; at most 20 characters
    // go to ShownValue.
    [[nodiscard]] QString ValueString();
    // Computes the value and gives the full text to ValueText.
    void UpdateValueText();
    // Text measures, arrow tips, extension and dimension line ends, and where the texts stand.
    void Layout();
    // Font of the value text (and the tolerance texts at half height) from the style.
    void ApplyStyleFont();

    HitRegion GetHitRegion(Canvas& canvas, bool wide) override;
    bool HitTest(Canvas& canvas, int x, int y) override;
    void Draw(Canvas& canvas) override;
    TRectF GetBounds(Canvas* canvas) override;
    TRect GetScreenRect(Canvas& canvas) override;
    void GetNodes(TPointRefs& nodes) override;
    void Transform(const PointMap& map) override;
    void SaveToStream(StreamWriter& out) const override;
    void LoadFromStream(StreamReader& in) override;
    void SetSelected(bool selected) override;
    void WriteSvg(TSVG& svg) override;
    TPointF GetReferencePoint() override { return A; }
    void AssignLinksFrom(const TElement& source) override;

private:
    // A, B, C and the offset handle.
    void GetStoredPoints(TPointRefs& points) override;
    // After scaling or shearing: A and B apart again; an angle's legs keep one radius.
    void RepairAfterDistortion();
    void PlaceTexts();
    // The arc of the angle type in device pixels.
    [[nodiscard]] QPainterPath DeviceArc() const;
    // The filled arrow heads of the current layout in page units, each tip first.
    [[nodiscard]] std::vector<std::array<TPointF, 3>> ArrowHeadTriangles() const;
};

} // namespace korvo
