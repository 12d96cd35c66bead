// The one-line text's data: fonts, the shown text, measuring, the frame and its transforms, and the
// file records of every version.
#include "objects/text.h"

#include "objects/binarystream.h"

#include <QGuiApplication>

#include <algorithm>
#include <cmath>
#include <optional>
#include <tuple>
#include <utility>

namespace korvo {

namespace {

// Texts measure and outline at this cell height and scale the result.
constexpr std::int32_t kMeasureHeight = 100;
constexpr std::int32_t kRegularWeight = 400;
constexpr std::int32_t kBoldWeight = 700;

// Rounds to whole page units and back to float. Only pre-60 files use it, so those texts are
// placed on integer coordinates.
TPointF RoundedPoint(TPointF p) {
    const TPoint r = RoundPoint(p);
    return {static_cast<float>(r.X), static_cast<float>(r.Y)};
}

// The font colour as read: system colours (negative) become black.
TColor ReadFontColour(StreamReader& in) {
    return std::max<TColor>(0, in.ReadInt32());
}

// The font height as read: 0 would measure nothing and becomes 1.
std::int32_t ReadFontHeight(StreamReader& in) {
    const std::int32_t h = in.ReadInt32();
    return h == 0 ? 1 : h;
}

// Turns p about the pivot by quarter turns counter-clockwise on screen, exactly.
TPointF QuarterTurns(TPointF p, TPointF pivot, std::int32_t q) {
    double dx = double(p.X) - pivot.X;
    double dy = double(p.Y) - pivot.Y;
    // Normalises q to 0..3, including negative counts. For example, q = -1 gives -1 % 4 = -1, then
    // (-1 + 4) % 4 = 3, which is the same as one clockwise turn.
    switch (((q % 4) + 4) % 4) {
    case 1:
        // With the y axis pointing down, case 1 maps the offset (1, 0) to (0, -1), which is
        // upwards on screen and so counter-clockwise. The pair is built from the old values before
        // std::tie assigns them.
        std::tie(dx, dy) = std::pair{dy, -dx};
        break;
    case 2:
        std::tie(dx, dy) = std::pair{-dx, -dy};
        break;
    case 3:
        std::tie(dx, dy) = std::pair{-dy, dx};
        break;
    default:
        // A multiple of four returns p untouched, so no float round trip happens.
        return p;
    }
    return {static_cast<float>(pivot.X + dx), static_cast<float>(pivot.Y + dy)};
}

} // namespace

// --- Fonts -----------------------------------------------------------------------------------------

TTextFont::TTextFont(const TFontDefault& d)
    : Name(d.Name), Height(d.Height), Color(d.Color), Bold(d.Bold), Italic(d.Italic) {}

std::uint8_t TTextFont::StyleBits() const {
    // Packs the four flags into the stored byte. SetStyleBits is the inverse, and bits above
    // fsStrikeOut are ignored.
    return static_cast<std::uint8_t>((Bold ? fsBold : 0) | (Italic ? fsItalic : 0) |
                                     (Underline ? fsUnderline : 0) | (StrikeOut ? fsStrikeOut : 0));
}

void TTextFont::SetStyleBits(std::uint8_t bits) {
    Bold = (bits & fsBold) != 0;
    Italic = (bits & fsItalic) != 0;
    Underline = (bits & fsUnderline) != 0;
    StrikeOut = (bits & fsStrikeOut) != 0;
}

bool TTextFont::SameFace(const TTextFont& other) const {
    // Compares all four style flags but neither height nor colour, because the 100-unit outlines
    // do not depend on those.
    return Name == other.Name && StyleBits() == other.StyleBits();
}

double TTextFont::EffectiveHeight() const {
    // A negative stored height counts by its size (-40 gives 40), and 0 gives 1.
    return Height == 0 ? 1.0 : std::abs(double(Height));
}

GlyphFont TextGlyphFont(const TTextFont& font) {
    FontSpec request;
    request.Name = font.Name;
    // The request is always at kMeasureHeight whatever Font.Height is; callers scale by
    // EffectiveHeight() / kMeasureHeight.
    request.Height = kMeasureHeight;
    request.Weight = font.Bold ? kBoldWeight : kRegularWeight;
    request.Italic = font.Italic;
    return SharedGlyphFonts().Get(request);
}

QString DefaultTextLabel() {
    // Language indexes 1 and 2 have their own labels; any other index gets the default.
    switch (LanguageIndex()) {
    case 1:
        return QStringLiteral("Label");
    case 2:
        return QStringLiteral("Texte");
    default:
        return QStringLiteral("Text");
    }
}

QString DefaultTextBlockLine() {
    return LanguageIndex() == 2 ? QStringLiteral("Texte...") : QStringLiteral("Text...");
}

bool TextRotationHeld() {
    const ProcessState& state = State();
    // ForceTextRotation makes texts always turn. The ShiftKeyDown hook, when set, replaces the
    // keyboard query, and without a QGuiApplication nothing counts as held.
    if (state.ForceTextRotation) {
        return false;
    }
    if (state.ShiftKeyDown) {
        return state.ShiftKeyDown();
    }
    return qGuiApp != nullptr && QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier);
}

// --- Text ------------------------------------------------------------------------------------------

TElemText::TElemText() : Text(DefaultTextLabel()), Font(State().TextDefaults) {
    TypeCode = tcText;
    // A text outside a page shows its own text.
    ShownText = Text;
    // SetPosition measures ShownText, so ShownText must be set before this call.
    SetPosition({0, 0});
}

// Leaves Text, ShownText and Frame empty; LoadTextRecord fills them.
TElemText::TElemText(TToRead) : Font(State().TextDefaults) {
    TypeCode = tcText;
}

bool TElemText::HasPlaceholders(const QString& text) {
    const qsizetype open = text.indexOf(u'<');
    // Needs a '>' somewhere after the first '<'. "<>" counts, while "><" does not.
    return open >= 0 && text.indexOf(u'>', open + 1) > open;
}

void TElemText::SetText(const QString& text) {
    const QString old = ShownText;
    // The report of replaced characters is dropped here, and the text is cut to 255.
    Text = MakeStorableText(text, kMaxTextLength).Text;
    if (Host != nullptr) {
        // The host resolves placeholders into ShownText. The result is cut so that it still fits a
        // counted string.
        Host->ElementTextChanged(*this);
        ShownText.truncate(kMaxTextLength);
    } else {
        ShownText = Text;
    }
    // A change of shown text makes the outlines and device path stale.
    if (ShownText != old) {
        LayoutDirty = true;
    }
}

TElemText::Measure100 TElemText::MeasureAt100() const {
    // The key leaves out the height, because measuring is at 100. Underline and strike-out are
    // also left out because they do not change advances.
    const TextMeasureKey key{ShownText, Font.Name, Font.Bold, Font.Italic};
    if (const std::optional<TextMeasure> m = SharedTextMeasures().Find(key)) {
        return {m->Width, m->Height, m->Ascent, m->Descent};
    }
    const Measure100 r = MeasureGlyphsAt100();
    SharedTextMeasures().Remember(key, {r.width, r.height, r.ascent, r.descent});
    return r;
}

TElemText::Measure100 TElemText::MeasureGlyphsAt100() const {
    const GlyphFont font = TextGlyphFont(Font);
    const FontMetrics& m = font.Metrics();
    Measure100 r;
    r.height = m.Height;
    r.ascent = m.Ascent;
    r.descent = m.Descent;
    // An empty text measures as a space, which keeps the width positive and makes
    // characters.back() valid.
    const QList<uint> characters = (ShownText.isEmpty() ? QStringLiteral(" ") : ShownText).toUcs4();
    double width = 0;
    for (const uint c : characters) {
        width += font.Advance(c);
    }
    // An overhang of the last character (negative C width) stays inside the text.
    width -= std::min(0.0, font.Widths(characters.back()).C);
    r.width = width;
    return r;
}

TTextExtent TElemText::MeasureText() const {
    const Measure100 m = MeasureAt100();
    // A font height of 40 gives a scale of 0.4, so a width of 250 at 100 becomes 100 page units.
    // Both results are clamped to at least 1.
    const double scale = Font.EffectiveHeight() / kMeasureHeight;
    return {std::max(1.0, m.width * scale), std::max(1.0, m.height * scale)};
}

void TElemText::SetPosition(TPointF p) {
    const TTextExtent e = MeasureText();
    const auto w = static_cast<float>(e.Width);
    const auto h = static_cast<float>(e.Height);
    // Only right alignment moves the frame left of p; centred texts are placed like left-aligned
    // ones here.
    const float left = Alignment == 2 ? p.X - w : p.X;
    SetFrameIfFinite(
        {TPointF{left, p.Y}, TPointF{left + w, p.Y}, TPointF{left + w, p.Y + h}, TPointF{left, p.Y + h}});
    LayoutDirty = true;
}

double TElemText::TextHeight() const {
    const Vec baseline = ToVec(Frame[fcBR]) - ToVec(Frame[fcBL]);
    const Vec side = ToVec(Frame[fcTL]) - ToVec(Frame[fcBL]);
    const double length = Length(baseline);
    // Height is the perpendicular distance |cross| / |baseline|. A baseline of (100, 0) and a side
    // of (10, -40) give 4000 / 100 = 40, so shear does not change it. A zero-length baseline falls
    // back to the side's length, and a zero or non-finite result gives 1.
    const double h = length > 0 ? std::abs(Cross(baseline, side)) / length : Length(side);
    return h > 0 && std::isfinite(h) ? h : 1.0;
}

void TElemText::GetStoredPoints(TPointRefs& points) {
    // The four corners are the only stored points, so MapStoredPoints moves exactly these.
    for (TPointF& p : Frame) {
        points.push_back(&p);
    }
}

void TElemText::SetFrameIfFinite(const TTextFrame& frame) {
    // Wild factors on wild coordinates could leave the float range; a frame that could not be
    // written stays as it was.
    if (IsFiniteFrame(frame)) {
        Frame = frame;
    }
}

void TElemText::SetHeight(double x) {
    // TextHeight() is never 0, so the division is defined. A NaN or infinite x, or an unchanged
    // height, returns without marking the layout.
    const double k = x / TextHeight();
    if (!std::isfinite(k) || k == 1) {
        return;
    }
    const TPointF tl = Frame[fcTL];
    // Scales both axes, so the width follows the height: going from 40 to 60 (k = 1.5) turns a
    // width of 100 into 150.
    MapStoredPoints(PointMap::Scale(tl, k, k));
    LayoutDirty = true;
}

void TElemText::StretchFrame(double k) {
    if (!std::isfinite(k) || k == 1) {
        return;
    }
    auto stretch = [k](TPointF fixed, TPointF moving) {
        // Moves `moving` along the line from `fixed` to `moving`, to k times its distance.
        return ToPointF(ToVec(fixed) + k * (ToVec(moving) - ToVec(fixed)));
    };
    TTextFrame f = Frame;
    // Right alignment keeps TR and BR, centred keeps the midpoints of the top and bottom edges,
    // and any other value keeps TL and BL.
    if (Alignment == 2) {
        f[fcTL] = stretch(f[fcTR], f[fcTL]);
        f[fcBL] = stretch(f[fcBR], f[fcBL]);
    } else if (Alignment == 1) {
        const TPointF top = MidPoint(f[fcTL], f[fcTR]);
        const TPointF bottom = MidPoint(f[fcBL], f[fcBR]);
        f = {stretch(top, f[fcTL]), stretch(top, f[fcTR]), stretch(bottom, f[fcBR]),
             stretch(bottom, f[fcBL])};
    } else {
        f[fcTR] = stretch(f[fcTL], f[fcTR]);
        f[fcBR] = stretch(f[fcBL], f[fcBR]);
    }
    SetFrameIfFinite(f);
    LayoutDirty = true;
}

void TElemText::ApplyFormat(const QString& text, const TTextFont& font, std::int32_t alignment,
                            double height) {
    const TTextFont before = Font;
    // Clamping keeps the rounded value inside int32, and a non-finite height keeps the current
    // one. The height of the font argument is never used.
    const std::int32_t fontHeight =
        std::isfinite(height) ? RoundHalfEven(std::clamp(height, -2.0e9, 2.0e9)) : Font.Height;
    // SetHeight already scales the width with the height. Setting Font.Height before measuring w0
    // means w1 / w0 reflects only the changes of text, name and style.
    SetHeight(height);
    Font.Height = fontHeight;
    const double w0 = MeasureText().Width;
    SetText(text);
    Font.Name = font.Name;
    Font.SetStyleBits(font.StyleBits());
    Font.Color = font.Color;
    Font.Height = fontHeight;
    Alignment = alignment;
    const double w1 = MeasureText().Width;
    // MeasureText returns at least 1, so w0 is never 0.
    StretchFrame(w1 / w0);
    // StretchFrame skips a ratio of 1, so a new face with the same width would otherwise leave the
    // layout clean.
    if (!Font.SameFace(before)) {
        LayoutDirty = true;
    }
}

void TElemText::RefreshShownText() {
    // Without placeholders, or outside a page, the shown text cannot change by itself.
    if (Host != nullptr && HasPlaceholders(Text)) {
        ReapplyText();
    }
}

void TElemText::ReapplyText() {
    // ApplyFormat with the text's own text, font, alignment and height comes down to this: the
    // height and the font stay, and the frame follows the new width on the side the alignment keeps.
    // The width is measured only when the shown text changes, so that reading a file whose shown
    // texts are current measures nothing.
    const QString before = ShownText;
    SetText(Text);
    if (ShownText == before) {
        return;
    }
    // SetText has already replaced ShownText. The old text is restored briefly to measure the old
    // width w0, then the new one is put back.
    const QString after = std::exchange(ShownText, before);
    const double w0 = MeasureText().Width;
    ShownText = after;
    StretchFrame(MeasureText().Width / w0);
}

TPointF TElemText::GetReferencePoint() {
    switch (Alignment) {
    case 1:
        return MidPoint(Frame[fcTL], Frame[fcTR]);
    case 2:
        return Frame[fcTR];
    default:
        return Frame[fcTL];
    }
}

void TElemText::SetColor(TColor colour) {
    // Drawing and SVG use Font.Color, so the colour is kept in both places.
    TElement::SetColor(colour);
    Font.Color = colour;
}

// --- Transforms ------------------------------------------------------------------------------------

void TElemText::Transform(const PointMap& map) {
    if (map.GetKind() == PointMap::Kind::Rotate) {
        // The layout is marked even when Shift keeps the frame unturned.
        LayoutDirty = true;
        if (TextRotationHeld()) {
            return;
        }
    }
    // Wild factors on wild coordinates could leave the float range; a frame that could not be
    // written stays as it was.
    MapStoredPoints(map);
    LayoutDirty = true;
}

// --- File records ----------------------------------------------------------------------------------

void TElemText::SaveToStream(StreamWriter& out) const {
    // LoadFromStream reads the two records in the same order.
    SaveCommonRecord(out);
    SaveTextRecord(out);
}

void TElemText::LoadFromStream(StreamReader& in) {
    LoadCommonRecord(in);
    LoadTextRecord(in);
}

void TElemText::SaveTextRecord(StreamWriter& out) const {
    for (const TPointF p : Frame) {
        out.WritePoint(p);
    }
    // This order matches the version 70+ branch of LoadTextRecord.
    WriteCountedString(out, Text);
    WriteCountedString(out, Font.Name);
    out.WriteByte(Font.StyleBits());
    out.WriteInt32(Font.Color);
    out.WriteInt32(Font.Height);
    out.WriteInt32(Alignment);
    out.WriteBool(IsLinkTarget);
    WriteCountedString(out, LinkTarget);
    WriteCountedString(out, ExternalLink);
    // The reader applies the same test to decide whether a shown text follows, so IsDesignator
    // must already be set when reading.
    if (HasPlaceholders(Text) || IsDesignator) {
        WriteCountedString(out, ShownText);
    }
}

void TElemText::LoadTextRecord(StreamReader& in) {
    const int version = State().FileVersion;
    // Everything is read before anything changes, so that a record cut short leaves the text as
    // it was.
    TTextFrame frame{};
    TPointF position;
    std::int32_t quarterTurns = 0;
    QString text;
    TTextFont font = Font;
    std::int32_t alignment = 0;
    bool isLinkTarget = false;
    QString linkTarget;
    QString externalLink;
    std::optional<QString> shown;
    if (version < 60) {
        // Pre-60 records store a position, text, quarter turns, a short font name of at most 20
        // characters, style, colour and height, plus a right-alignment flag from version 50.
        position = RoundedPoint(in.ReadPoint());
        text = ReadCountedString(in);
        quarterTurns = in.ReadInt32();
        font.Name = in.ReadShortString(20);
        font.SetStyleBits(in.ReadByte());
        font.Color = ReadFontColour(in);
        font.Height = ReadFontHeight(in);
        // Short-circuit: before version 50 no flag byte is read.
        alignment = version >= 50 && in.ReadBool() ? 2 : 0;
    } else {
        for (TPointF& p : frame) {
            p = in.ReadPoint();
        }
        text = ReadCountedString(in);
        font.Name = ReadCountedString(in);
        font.SetStyleBits(in.ReadByte());
        font.Color = ReadFontColour(in);
        font.Height = ReadFontHeight(in);
        // Versions 60 to 69 store one byte meaning right-aligned or not; from 70 onwards the
        // alignment is an int32.
        alignment = version >= 70 ? in.ReadInt32() : (in.ReadByte() != 0 ? 2 : 0);
        isLinkTarget = in.ReadBool();
        linkTarget = ReadCountedString(in);
        if (version >= 70) {
            externalLink = ReadCountedString(in);
        }
        if (version >= 62 && (HasPlaceholders(text) || IsDesignator)) {
            shown = ReadCountedString(in);
        }
    }

    // A font name that IsOutlineFontName rejects is replaced with Arial.
    if (!IsOutlineFontName(font.Name)) {
        font.Name = QStringLiteral("Arial");
    }
    Font = font;
    Alignment = alignment;
    IsLinkTarget = isLinkTarget;
    LinkTarget = linkTarget;
    ExternalLink = externalLink;
    LayoutDirty = true;
    // Font and alignment are set first, so that a page host resolves and measures with them.
    SetText(text);

    if (version < 60) {
        // The frame is rebuilt from the measured size, then turned about the read position. That
        // position is TL, or TR when right-aligned.
        SetPosition(position);
        // A negative remainder such as -3 is normalised by QuarterTurns.
        if (const std::int32_t q = quarterTurns % 4; q != 0) {
            MapStoredPoints([&](TPointF p) { return QuarterTurns(p, position, q); });
        }
        return;
    }
    Frame = frame;
    // The stored shown text replaces what SetText resolved. ReapplyText then stretches the frame
    // only if resolving now gives something else.
    if (shown) {
        ShownText = *shown;
        if (Host != nullptr) {
            ReapplyText();
        }
    }
    if (version < 63) {
        // Older files kept the frame of the text as it was first placed: fit it to the text.
        const double w = MeasureText().Width;
        // A zero-length baseline falls back to the x axis.
        const Vec e = Unit(ToVec(Frame[fcTR]) - ToVec(Frame[fcTL]), {1, 0});
        TTextFrame f = Frame;
        // Only right-aligned texts keep their right edge here; centred ones are fitted like
        // left-aligned ones.
        if (Alignment == 2) {
            f[fcTL] = ToPointF(ToVec(f[fcTR]) - w * e);
            f[fcBL] = ToPointF(ToVec(f[fcBR]) - w * e);
        } else {
            f[fcTR] = ToPointF(ToVec(f[fcTL]) + w * e);
            f[fcBR] = ToPointF(ToVec(f[fcBL]) + w * e);
        }
        SetFrameIfFinite(f);
    }
}

} // namespace korvo
