// The dimension: value, layout, drawing, hit shape, transforms and file record.
#include "objects/dimension.h"

#include "objects/binarystream.h"
#include "objects/canvas.h"
#include "objects/lines.h"
#include "objects/processstate.h"

#include <QLocale>
#include <QPainterPath>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>

namespace korvo {

namespace {

using std::numbers::pi;
// Exactly representable integers of a double.
constexpr double kMaxExactValue = 9007199254740992.0;
// Segments of the angle arc where it is hit-tested and bounded.

Vec V(TPointF p) {
    return ToVec(p);
}
// Back to a float point, saturating at the float range.
TPointF P(Vec v) {
    return SaturatedPoint(v.X, v.Y);
}
// The screen direction of a page angle (Y downwards).
Vec Dir(double radians) {
    // Dir(pi/2) is (0, −1), which points up the screen because screen Y grows downwards while the
    // page angle is measured upwards.
    return {std::cos(radians), -std::sin(radians)};
}

// A negative colour in a record becomes 0, so every colour that is read is ≥ 0.
std::int32_t ReadColour(StreamReader& in) {
    return std::max<std::int32_t>(0, in.ReadInt32());
}

bool HasText(const TElemText& t) {
    return !t.Text.isEmpty();
}

// Sets an upright-as-read frame: top-left at p, reading direction r, downward direction d.
void PlaceFrame(TElemText& text, Vec p, Vec r, Vec d, double w, double h) {
    // The corners are top-left, top-right, bottom-right, bottom-left. For example, p = (0, 0), r =
    // (1, 0), d = (0, 1), w = 30 and h = 10 give (0,0), (30,0), (30,10), (0,10).
    const TTextFrame frame{P(p), P(p + w * r), P(p + w * r + h * d), P(p + h * d)};
    // A frame with a non-finite corner is dropped and the old frame stays. An unchanged frame does
    // not mark the layout dirty.
    if (IsFiniteFrame(frame) && frame != text.Frame) {
        text.Frame = frame;
        text.LayoutDirty = true;
    }
}

} // namespace

// NaN becomes 0 and anything beyond the float range is clamped to ±FLT_MAX, so 1e40 becomes
// FLT_MAX and −inf becomes −FLT_MAX.
TPointF SaturatedPoint(double x, double y) {
    static constexpr double limit = std::numeric_limits<float>::max();
    auto saturate = [](double v) {
        return std::isnan(v) ? 0.0f : static_cast<float>(std::clamp(v, -limit, limit));
    };
    return {saturate(x), saturate(y)};
}

// The parameter is 64-bit so that out-of-range values clamp without overflow: 0 or any negative
// value becomes 1, and anything above kMaxDimensionPrecision becomes that maximum.
std::int32_t ClampDimensionPrecision(std::int64_t precision) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(precision, 1, kMaxDimensionPrecision));
}

// The value counts steps of 1/precision. The number of decimals is how many tens it takes to reach
// precision: 100 gives 2, and 50 also gives 2. For example, 12350 at precision 100 is shown as
// 123.50, and trimming makes it 123.5.
QString FormatDimensionValue(double value, std::int32_t precision, bool decimalPoint) {
    if (!std::isfinite(value)) {
        return QStringLiteral("?");
    }
    precision = ClampDimensionPrecision(precision);
    int decimals = 0;
    for (std::int64_t q = 1; q < precision; q *= 10) {
        ++decimals;
    }
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    const double shown = value / precision;
    QString text;
    // From 2^53 onwards the value is no longer an exact integer, so it is written in shortest 'g'
    // form instead of with fixed decimals.
    if (std::fabs(value) >= kMaxExactValue) {
        text = locale.toString(shown, 'g', QLocale::FloatingPointShortest);
    } else {
        // The comparison catches −0.0, so a negative zero is written without a sign.
        text = locale.toString(shown == 0 ? 0.0 : shown, 'f', decimals);
        const QString point = locale.decimalPoint();
        // Trailing zeros are trimmed only when there is a decimal point, so an integer such as 100
        // keeps its zeros.
        if (decimals > 0 && text.contains(point)) {
            const QString zero = locale.zeroDigit();
            while (text.endsWith(zero)) {
                text.chop(zero.size());
            }
            if (text.endsWith(point)) {
                text.chop(point.size());
            }
        }
        // A small negative value can round to a signed zero. For example, −0.4 at precision 1
        // formats as "-0" and is shown as "0".
        if (text == QStringLiteral("-") + locale.zeroDigit()) {
            text = locale.zeroDigit();
        }
    }
    // Group separators are switched off above, so the only comma that can appear is a decimal
    // comma, which becomes a dot.
    if (decimalPoint) {
        text.replace(QLatin1Char(','), QLatin1Char('.'));
    }
    return text;
}

TElemDimension::TElemDimension()
    : ValueText(std::make_unique<TElemText>()), UpperTolText(std::make_unique<TElemText>()),
      LowerTolText(std::make_unique<TElemText>()) {
    TypeCode = tcDimension;
    // A new dimension starts from the current defaults. The precision is clamped here because the
    // defaults are used as they are stored.
    Style = State().DimensionDefaults;
    Style.Precision = ClampDimensionPrecision(Style.Precision);
    ApplyStyleFont();
    for (TElemText* t : {ValueText.get(), UpperTolText.get(), LowerTolText.get()}) {
        t->SetText(QString());
    }
}

TElemDimension::~TElemDimension() = default;

// The tolerance texts get half the style's height, rounded half to even: 25 gives 12 and 27 gives
// 14. All three texts must be measured again afterwards.
void TElemDimension::ApplyStyleFont() {
    TTextFont font;
    font.Name = Style.FontName;
    font.Height = Style.TextHeight;
    font.Color = Style.TextColor;
    font.Bold = Style.Bold;
    font.Italic = Style.Italic;
    ValueText->Font = font;
    font.Height = RoundHalfEven(Style.TextHeight / 2.0);
    UpperTolText->Font = font;
    LowerTolText->Font = font;
    for (TElemText* t : {ValueText.get(), UpperTolText.get(), LowerTolText.get()}) {
        t->LayoutDirty = true;
    }
}

void TElemDimension::AssignLinksFrom(const TElement& source) {
    TElement::AssignLinksFrom(source);
    for (TElemText* t : {ValueText.get(), UpperTolText.get(), LowerTolText.get()}) {
        t->AssignLinksFrom(source);
    }
}

// --- Value -------------------------------------------------------------------------------------------

double TElemDimension::GetUnitFactor() const {
    // Without a host the distance is taken in page units unscaled.
    return Host != nullptr ? Host->ElementUnitFactor() : 1.0;
}

// This is the angle in degrees from leg C→A round to leg C→B, with 360 added to a negative
// difference. For example, legs at 350° and 10° give −340 + 360 = 20.
double TElemDimension::MeasuredAngle() const {
    double a = (Angle(C, B) - Angle(C, A)) * kDegreesPerRadian;
    if (a < 0) {
        a += 360;
    }
    return a;
}

QString TElemDimension::ValueString() {
    QString value;
    if (AutoValue) {
        // Linear example: precision 100, a distance of 250 and a factor of 1 give nearbyint(10 ×
        // 250) = 2500, which formats as 25. Angle example: 20° at precision 10 gives 200, shown as
        // 20.
        const std::int32_t precision = ClampDimensionPrecision(Style.Precision);
        // Rounded half to even, like every other value.
        const double v = DimType == dtAngle
                             ? std::nearbyint(precision * MeasuredAngle())
                             : std::nearbyint(precision / 10.0 * Distance(A, B) * GetUnitFactor());
        value = FormatDimensionValue(v, precision, Style.DecimalPoint);
    } else {
        value = ManualValue;
    }
    // ShownValue keeps at most kMaxDimensionString characters, while the returned string is not
    // cut.
    ShownValue = value.left(kMaxDimensionString);
    return value;
}

void TElemDimension::UpdateValueText() {
    QString text = ValuePrefix + ValueString();
    if (Diameter) {
        // The diameter sign goes before the prefix. SetText is called only when the assembled text
        // differs from the current one.
        text.prepend(QChar(0x00D8));
    }
    text += ValueSuffix;
    if (text != ValueText->Text) {
        ValueText->SetText(text);
    }
}

// --- Layout ------------------------------------------------------------------------------------------

void TElemDimension::Layout() {
    const TTextExtent value = ValueText->MeasureText();
    ValueWidth = value.Width;
    ValueHeight = value.Height;
    auto measure = [](const TElemText& t, double& w, double& h) {
        w = h = 0;
        if (HasText(t)) {
            const TTextExtent e = t.MeasureText();
            w = e.Width;
            h = e.Height;
        }
    };
    measure(*UpperTolText, UpperTolWidth, UpperTolHeight);
    measure(*LowerTolText, LowerTolWidth, LowerTolHeight);
    const double tolWidth = std::max(UpperTolWidth, LowerTolWidth);
    // The tolerance block is the wider tolerance plus half the taller one's height. For example,
    // 20×10 and 16×8 give 20 + 5 = 25, and there is no block without tolerance texts.
    TolWidth = tolWidth > 0 ? tolWidth + std::max(UpperTolHeight, LowerTolHeight) / 2 : 0;

    const double arrowLength = Style.ArrowLength;
    const double length = Distance(A, B);
    if (DimType == dtAngle) {
        ExtEnd1 = A;
        ExtEnd2 = B;
        const double a = Angle(C, A);
        const double b = Angle(C, B);
        // The tips stand 20 units short of A and B on the legs; on a leg shorter than that they
        // stay at the vertex, so the arc never turns inside out.
        const double ra = std::max(0.0, Distance(C, A) - 20);
        const double rb = std::max(0.0, Distance(C, B) - 20);
        ArrowTip1 = P(V(C) + ra * Dir(a));
        ArrowTip2 = P(V(C) + rb * Dir(b));
        LineEnd1 = ArrowTip1;
        LineEnd2 = ArrowTip2;
        TextOutside = false;
        // On an angle of 180° or more the arrows always stay inside. Below that they go outside
        // when the chord A–B is shorter than three arrow lengths.
        ArrowsOutside = MeasuredAngle() < 180 && length < 3 * arrowLength;
        if (ArrowsOutside) {
            const double r = Distance(C, ArrowTip1);
            // k is an arc length beyond each tip: 1.5 arrow lengths, but at most r/1.5. k/r turns
            // it into radians. For example, r = 60 and an arrow of 10 give k = 15, so the line
            // reaches 0.25 rad past each tip.
            const double k = std::min(1.5 * arrowLength, r / 1.5);
            if (r >= 1) {
                LineEnd1 = P(V(C) + r * Dir(a - k / r));
                LineEnd2 = P(V(C) + r * Dir(b + k / r));
            } else if (length > 0) {
                const Vec u = (1.0 / length) * (V(B) - V(A));
                LineEnd1 = P(V(LineEnd1) - k * u);
                LineEnd2 = P(V(LineEnd2) + k * u);
            }
        }
    } else {
        const double theta = Angle(A, B);
        // n is perpendicular to u. The dimension line lies Offset units along −n from A→B.
        const Vec n{std::sin(theta), std::cos(theta)};
        const Vec u = Dir(theta);
        if (State().OffsetDragging && DimType == dtLinear) {
            // This is n·(A − handle). It puts the tips on the line through the dragged handle
            // parallel to A→B. A non-finite result keeps the old Offset.
            const double offset = std::cos(theta) * (double(A.Y) - OffsetHandle.Y) +
                                  std::sin(theta) * (double(A.X) - OffsetHandle.X);
            if (std::isfinite(offset)) {
                Offset = offset;
            }
        }
        if (DimType == dtRadius) {
            ArrowsOutside = TextOutside = false;
        } else {
            // For example, ValueWidth 40, TolWidth 0 and an arrow of 10 at length 50 give arrows
            // outside (50 < 60) but text inside (50 is not < 50).
            ArrowsOutside = length < ValueWidth + TolWidth + 2 * arrowLength;
            TextOutside = length < ValueWidth + TolWidth + 10;
        }
        ArrowTip1 = P(V(A) - Offset * n);
        ArrowTip2 = P(V(B) - Offset * n);
        // The extension lines run 20 units past the dimension line on the side the offset points
        // to.
        const double beyond = Offset < 0 ? Offset - 20 : Offset + 20;
        ExtEnd1 = P(V(A) - beyond * n);
        ExtEnd2 = P(V(B) - beyond * n);
        LineEnd1 = ArrowTip1;
        LineEnd2 = ArrowTip2;
        if (ArrowsOutside) {
            LineEnd2 = P(V(ArrowTip2) + 2 * arrowLength * u);
            double e = 2 * arrowLength;
            if (TextOutside) {
                // With the text outside too, the line reaches past tip 1 far enough to carry the
                // value and tolerances.
                e += ValueWidth + TolWidth - arrowLength + 4;
            }
            LineEnd1 = P(V(ArrowTip1) - e * u);
        }
    }
    PlaceTexts();
}

void TElemDimension::PlaceTexts() {
    const double theta = Angle(A, B);
    const Vec u = Dir(theta);
    const Vec v{std::sin(theta), std::cos(theta)};
    // A→B pointing to the left: the text reads along −u so that it is never upside down.
    const bool reversed = theta >= pi / 2 && theta <= 3 * pi / 2;
    const Vec r = reversed ? -1.0 * u : u;
    const Vec d = reversed ? -1.0 * v : v;
    const double w = ValueWidth;
    const double h = ValueHeight;
    const double width = w + TolWidth;
    const Vec m = 0.5 * (V(ArrowTip1) + V(ArrowTip2));

    Vec p;
    if (DimType == dtAngle) {
        const Vec cm = m - V(C);
        const double cmLength = Length(cm);
        // When the midpoint of the tips lies on the vertex, it is the only place left for the
        // text.
        if (cmLength <= 0.1) {
            p = m;
        } else {
            // On a reflex angle the arc lies on the far side of C, so the text is placed opposite
            // the midpoint. It stands 14 units inside the length of leg C→A.
            const double sign = MeasuredAngle() > 180 ? -1 : 1;
            const Vec q = V(C) + (sign * (Distance(C, A) - 14) / cmLength) * cm;
            // Across: from 2 to 2 + h units from Q along v, whichever way the text reads.
            p = q - (width / 2) * r + (reversed ? 2 + h : 2.0) * v;
        }
    } else if (TextOutside) {
        // Reversed text reads along −u, so its first corner is shifted a full width along u to
        // keep the block beyond tip 1.
        const Vec start = reversed ? V(LineEnd1) + width * u : V(LineEnd1);
        p = start - (2 + h) * d;
    } else {
        // For a radius, the text centre moves half an arrow length back from the midpoint towards
        // A.
        const Vec centre = DimType == dtRadius ? m - (Style.ArrowLength / 2.0) * u : m;
        p = centre - (width / 2) * r - (2 + h) * d;
    }
    PlaceFrame(*ValueText, p, r, d, w, h);
    const Vec tr = p + w * r;
    const Vec br = tr + h * d;
    if (HasText(*UpperTolText)) {
        const double hu = UpperTolHeight;
        // The upper tolerance starts half its height to the right of the value's top-right corner
        // and a tenth of its height lower. The lower tolerance ends just above the value's
        // bottom-right corner.
        PlaceFrame(*UpperTolText, tr + (hu / 2) * r + (hu / 10) * d, r, d, UpperTolWidth, hu);
    }
    if (HasText(*LowerTolText)) {
        const double hl = LowerTolHeight;
        PlaceFrame(*LowerTolText, br + (hl / 2) * r - (1.1 * hl) * d, r, d, LowerTolWidth, hl);
    }
}

// --- Transforms ----------------------------------------------------------------------------------

void TElemDimension::GetStoredPoints(TPointRefs& points) {
    // These four points are what MapStoredPoints moves. The texts follow at the next layout.
    points.insert(points.end(), {&A, &B, &C, &OffsetHandle});
}

void TElemDimension::RepairAfterDistortion() {
    if (A == B) {
        // Coincident A and B would give no direction, so B is nudged by (1, 1).
        B = {B.X + 1, B.Y + 1};
    }
    if (DimType == dtAngle) {
        const double ra = Distance(C, A);
        const double rb = Distance(C, B);
        if (ra > 10 && rb > 10) {
            // Leg B is scaled to the length of leg A. For example, C = (0,0), A = (20,0) and B =
            // (0,40) give B = (0,20). Legs of 10 units or less are left as they are.
            const TPointF b = P(V(C) + (ra / rb) * (V(B) - V(C)));
            if (IsFinitePoint(b)) {
                B = b;
            }
        }
    }
}

void TElemDimension::Transform(const PointMap& map) {
    MapStoredPoints(map);
    if (map.Distorts()) {
        RepairAfterDistortion();
    }
}

void TElemDimension::GetNodes(TPointRefs& nodes) {
    nodes.push_back(&A);
    nodes.push_back(&B);
    if (DimType == dtLinear) {
        // The layout is refreshed first, so the handle offered as a node is the current midpoint
        // of the tips. A radius dimension offers A and B only.
        UpdateValueText();
        Layout();
        OffsetHandle = MidPoint(ArrowTip1, ArrowTip2);
        nodes.push_back(&OffsetHandle);
    } else if (DimType == dtAngle) {
        nodes.push_back(&C);
    }
}

void TElemDimension::SetSelected(bool selected) {
    // While dimensions are hidden, selection leaves the dimension and its texts untouched.
    if (!State().DimensionsShown) {
        return;
    }
    TElement::SetSelected(selected);
    for (TElemText* t : {ValueText.get(), UpperTolText.get(), LowerTolText.get()}) {
        t->SetSelected(selected);
    }
}

// --- File record ---------------------------------------------------------------------------------

void TElemDimension::SaveToStream(StreamWriter& out) const {
    SaveCommonRecord(out);
    // The style's font is not written on its own. It travels as the value text's font, and
    // LoadFromStream takes it from there.
    ValueText->SaveToStream(out);
    UpperTolText->SaveToStream(out);
    LowerTolText->SaveToStream(out);
    out.WriteByte(DimType);
    out.WritePoint(A);
    out.WritePoint(B);
    out.WritePoint(C);
    out.WritePoint(OffsetHandle);
    out.WriteDouble(Offset);
    out.WriteBool(Diameter);
    out.WriteBool(AutoValue);
    WriteCountedString(out, ManualValue, kMaxDimensionString);
    WriteCountedString(out, ValueSuffix, kMaxDimensionString);
    WriteCountedString(out, ValuePrefix, kMaxDimensionString);
    out.WriteInt32(Style.ArrowAngle);
    out.WriteInt32(Style.ArrowLength);
    out.WriteInt32(Style.ExtLineColor);
    out.WriteInt32(Style.DimLineColor);
    out.WriteBool(Style.DecimalPoint);
    out.WriteInt32(Style.Precision);
}

void TElemDimension::LoadFromStream(StreamReader& in) {
    LoadCommonRecord(in);
    // The whole record is read before anything of the dimension changes.
    auto value = std::make_unique<TElemText>();
    auto upper = std::make_unique<TElemText>();
    auto lower = std::make_unique<TElemText>();
    for (TElemText* t : {value.get(), upper.get(), lower.get()}) {
        t->LoadFromStream(in);
    }
    // The position is taken before the byte, so the error points at the bad type byte itself.
    const std::size_t typeAt = in.Position();
    const std::uint8_t type = in.ReadByte();
    if (type > kLastDimensionType) {
        throw EStreamError(QStringLiteral("Unknown dimension type %1").arg(type), typeAt);
    }
    const TPointF a = in.ReadPoint();
    const TPointF b = in.ReadPoint();
    const TPointF c = in.ReadPoint();
    const TPointF handle = in.ReadPoint();
    const double offset = in.ReadDouble();
    const bool diameter = in.ReadBool();
    const bool autoValue = in.ReadBool();
    QString manual = ReadCountedString(in, kMaxDimensionString);
    QString suffix = ReadCountedString(in, kMaxDimensionString);
    QString prefix = ReadCountedString(in, kMaxDimensionString);
    TDimensionStyle style;
    style.ArrowAngle = in.ReadInt32();
    style.ArrowLength = in.ReadInt32();
    style.ExtLineColor = ReadColour(in);
    style.DimLineColor = ReadColour(in);
    style.DecimalPoint = in.ReadBool();
    // The clamp keeps a corrupt precision within 1 to kMaxDimensionPrecision, which the formatting
    // relies on.
    style.Precision = ClampDimensionPrecision(in.ReadInt32());
    // The font of the style travels in the value text.
    style.FontName = value->Font.Name;
    style.TextHeight = value->Font.Height;
    style.Bold = value->Font.Bold;
    style.Italic = value->Font.Italic;
    style.TextColor = value->Font.Color;

    for (TElemText* t : {value.get(), upper.get(), lower.get()}) {
        // The new texts take the links and selection of the dimension, as LoadCommonRecord has
        // just set them, before they replace the old texts.
        t->AssignLinksFrom(*this);
        t->SetSelected(Selected);
    }
    ValueText = std::move(value);
    UpperTolText = std::move(upper);
    LowerTolText = std::move(lower);
    DimType = type;
    A = a;
    B = b;
    C = c;
    OffsetHandle = handle;
    Offset = offset;
    Diameter = diameter;
    AutoValue = autoValue;
    ManualValue = std::move(manual);
    ValueSuffix = std::move(suffix);
    ValuePrefix = std::move(prefix);
    Style = style;
}

} // namespace korvo
