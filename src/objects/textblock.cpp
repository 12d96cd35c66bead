// The text block: lines of text stacked in a frame under rotation and shear, drawn clipped to the
// frame; its hit shape, transforms and file records.
#include "objects/binarystream.h"
#include "objects/canvas.h"
#include "objects/svg.h"
#include "objects/text.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

namespace korvo {

namespace {

// Lines of a block turned or sheared by more than this (radians) rebuild their outlines.
constexpr double kLayoutAngle = 0.1;
// Largest shear a layout follows (the tangent of the angle between the side and the normal).
constexpr double kMaxShear = 1000;

TPointF RoundedPoint(TPointF p) {
    const TPoint r = RoundPoint(p);
    return {static_cast<float>(r.X), static_cast<float>(r.Y)};
}

} // namespace

TElemTextBlock::TElemTextBlock() : Lines{DefaultTextBlockLine()}, Font(State().TextBlockDefaults) {
    TypeCode = tcTextBlock;
    RebuildLines();
    // Until a tool gives it a place: a frame round the first line at the origin.
    if (!LineTexts.empty()) {
        const TTextExtent e = LineTexts.front()->MeasureText();
        SetFrameRect({0, 0, static_cast<float>(e.Width), static_cast<float>(e.Height)});
    }
}

void TElemTextBlock::SetLines(const QStringList& lines) {
    Lines.clear();
    Lines.reserve(lines.size());
    for (const QString& line : lines) {
        Lines.append(MakeStorableText(line, kMaxBlockLineLength).Text);
    }
    RebuildLines();
}

void TElemTextBlock::SetFrameRect(const TRectF& rect) {
    const TRectF r = NormalizeRectF(rect);
    Frame = {TPointF{r.Left, r.Top}, TPointF{r.Right, r.Top}, TPointF{r.Right, r.Bottom},
             TPointF{r.Left, r.Bottom}};
    LayoutLines();
}

void TElemTextBlock::RebuildLines() {
    LineTexts.clear();
    LineTexts.reserve(static_cast<std::size_t>(Lines.size()));
    for (const QString& line : Lines) {
        auto text = std::make_unique<TElemText>();
        text->IsBlockLine = true;
        text->AssignLinksFrom(*this);
        text->Font = Font;
        text->SetText(line);
        text->SetPosition({0, 0});
        LineTexts.push_back(std::move(text));
    }
    LayoutLines();
}

void TElemTextBlock::LayoutLines() {
    if (LineTexts.empty()) {
        return;
    }
    const Vec tl = ToVec(Frame[fcTL]);
    const Vec tr = ToVec(Frame[fcTR]);
    // Along the baseline, and its normal pointing down the page for an upright block.
    const Vec e = Unit(ToVec(Frame[fcBR]) - ToVec(Frame[fcBL]), Unit(tr - tl, {1, 0}));
    const Vec n{-e.Y, e.X};
    // The block's side TL→BL decides on which side of the baseline the lines stack (a mirrored
    // block stacks the other way) and how far each line is sheared along the baseline.
    const Vec side = ToVec(Frame[fcBL]) - tl;
    const double across = Dot(side, n);
    const double along = Dot(side, e);
    const double shear =
        std::abs(across) > 0 ? std::clamp(along / std::abs(across), -kMaxShear, kMaxShear) : 0.0;
    const double h = Font.EffectiveHeight();
    const Vec step = h * ((across < 0 ? -1.0 : 1.0) * n + shear * e);
    const double blockWidth = Length(tr - tl);

    const double turn = std::atan2(-e.Y, e.X);
    const bool turned = std::abs(turn) > kLayoutAngle || std::abs(std::atan(shear)) > kLayoutAngle;

    for (std::size_t i = 0; i < LineTexts.size(); ++i) {
        TElemText& line = *LineTexts[i];
        const double d = Distance(line.Frame[fcTL], line.Frame[fcTR]);
        Vec lineTL;
        Vec lineTR;
        const TElemText* previous = i > 0 ? LineTexts[i - 1].get() : nullptr;
        switch (BlockAlignment) {
        case baRight:
            lineTR = previous ? ToVec(previous->Frame[fcBR]) : tr;
            lineTL = lineTR - d * e;
            break;
        case baCentre:
            lineTL = tl + ((blockWidth - d) / 2) * e + double(i) * step;
            lineTR = lineTL + d * e;
            break;
        default:
            lineTL = previous ? ToVec(previous->Frame[fcBL]) : tl;
            lineTR = lineTL + d * e;
            break;
        }
        line.Frame = {ToPointF(lineTL), ToPointF(lineTR), ToPointF(lineTR + step), ToPointF(lineTL + step)};
        if (turned) {
            line.LayoutDirty = true;
        }
    }
}

void TElemTextBlock::AssignLinksFrom(const TElement& source) {
    TElement::AssignLinksFrom(source);
    for (const auto& line : LineTexts) {
        line->AssignLinksFrom(source);
    }
}

void TElemTextBlock::SetColor(TColor colour) {
    TElement::SetColor(colour);
    Font.Color = colour;
}

// --- Drawing and hit shapes --------------------------------------------------------------------------

void TElemTextBlock::Draw(Canvas& canvas) {
    if (!Visible) {
        return;
    }
    const TColor colour = DrawnColor(Font.Color);
    const bool dragging = canvas.GetPenMode() == PenMode::NotXor;
    if (Selected && !State().View.OutputMode && (dragging || Lines.isEmpty() || Lines.front().isEmpty())) {
        DrawFrameOutline(canvas, Frame, CanvasPen::Cosmetic(colour, 0, PenStyle::Dot));
    }
    // The lines are clipped to the frame (and to whatever clip the canvas has).
    canvas.SetDeviceMapping();
    std::array<TPoint, 4> corners;
    for (std::size_t i = 0; i < Frame.size(); ++i) {
        corners[i] = RoundPoint(ToDevice(Frame[i]));
    }
    const HitRegion frame = HitRegion::FromPolygon(corners);
    if (!frame.IsEmpty() && !LineTexts.empty()) {
        const std::optional<HitRegion> saved = canvas.ClipRegion();
        canvas.IntersectClipRegion(frame);
        for (const auto& line : LineTexts) {
            line->Font.Color = colour;
            line->Draw(canvas);
        }
        canvas.SetClipRegion(saved);
    }
    PrepareHostCanvas(nullptr);
}

HitRegion TElemTextBlock::GetAnchorRegion(Canvas& canvas) {
    return AnchorSquareAt(canvas, Frame[fcTL]);
}

HitRegion TElemTextBlock::GetHitRegion(Canvas& canvas, bool wide) {
    HitRegion region;
    for (const auto& line : LineTexts) {
        if (!line->Text.isEmpty()) {
            region.Unite(line->GetHitRegion(canvas, wide));
        }
    }
    if (region.IsEmpty()) {
        region = GetAnchorRegion(canvas);
        region.Unite(FramePolygonRegion(canvas, Frame));
    }
    return region;
}

TRectF TElemTextBlock::GetBounds(Canvas*) {
    return FrameBox(Frame);
}

TRect TElemTextBlock::GetScreenRect(Canvas& canvas) {
    TRect rect = NormalizeRect(TElement::GetScreenRect(canvas));
    for (const auto& line : LineTexts) {
        if (!line->Text.isEmpty()) {
            rect = UniteScreenRects(rect, NormalizeRect(line->GetScreenRect(canvas)));
        }
    }
    return rect;
}

// --- Transforms --------------------------------------------------------------------------------------

void TElemTextBlock::GetStoredPoints(TPointRefs& points) {
    for (TPointF& p : Frame) {
        points.push_back(&p);
    }
}

void TElemTextBlock::Transform(const PointMap& map) {
    if (map.GetKind() == PointMap::Kind::Rotate) {
        for (const auto& line : LineTexts) {
            line->LayoutDirty = true;
        }
        if (TextRotationHeld()) {
            return;
        }
    }
    // A frame that left the float range could not be written: it stays as it was.
    MapStoredPoints(map);
    LayoutLines();
}

// --- File records ------------------------------------------------------------------------------------

void TElemTextBlock::SaveToStream(StreamWriter& out) const {
    SaveCommonRecord(out);
    for (const TPointF p : Frame) {
        out.WritePoint(p);
    }
    out.WriteByte(BlockAlignment);
    WriteCountedString(out, Font.Name);
    out.WriteByte(Font.StyleBits());
    out.WriteInt32(Font.Color);
    out.WriteInt32(Font.Height);
    out.WriteInt32(static_cast<std::int32_t>(Lines.size()));
    for (const QString& line : Lines) {
        WriteCountedString(out, line, kMaxBlockLineLength);
    }
}

void TElemTextBlock::LoadFromStream(StreamReader& in) {
    LoadCommonRecord(in);
    const int version = State().FileVersion;
    TTextFrame frame{};
    TTextFont font = Font;
    if (version < 60) {
        const TRectF r = NormalizeRectF(in.ReadRectF());
        const TPointF lt = RoundedPoint({r.Left, r.Top});
        const TPointF rb = RoundedPoint({r.Right, r.Bottom});
        frame = {lt, TPointF{rb.X, lt.Y}, rb, TPointF{lt.X, rb.Y}};
        // Each quarter turn passes every label on: TL takes the old BL, BL the old BR, BR the old
        // TR, TR the old TL.
        const std::int32_t q = in.ReadInt32();
        const int turns = ((q % 4) + 4) % 4;
        TTextFrame turned{};
        for (int corner = 0; corner < 4; ++corner) {
            turned[corner] = frame[(corner + 4 - turns) % 4];
        }
        frame = turned;
    } else {
        for (TPointF& p : frame) {
            p = in.ReadPoint();
        }
    }
    const std::uint8_t alignment = in.ReadByte();
    font.Name = version < 60 ? in.ReadShortString(20) : ReadCountedString(in);
    font.SetStyleBits(in.ReadByte());
    font.Color = std::max<TColor>(0, in.ReadInt32());
    const std::int32_t height = in.ReadInt32();
    font.Height = height == 0 ? 1 : height;
    const std::int32_t count = in.ReadInt32();
    // Every line takes at least its length and its length byte.
    const std::size_t lines = in.CheckCount(count, 5);
    if (lines > kMaxBlockLines) {
        in.Fail(QCoreApplication::translate("StreamReader", "Damaged data: a text block of %1 lines.")
                    .arg(count));
    }
    QStringList read;
    read.reserve(static_cast<qsizetype>(lines));
    for (std::size_t i = 0; i < lines; ++i) {
        read.append(ReadCountedString(in));
    }

    if (!IsOutlineFontName(font.Name)) {
        font.Name = QStringLiteral("Arial");
    }
    Frame = frame;
    BlockAlignment = alignment;
    Font = font;
    Lines = std::move(read);
    RebuildLines();
}

// --- SVG -------------------------------------------------------------------------------------------

void TElemTextBlock::WriteSvg(TSVG& svg) {
    if (!Visible) {
        return;
    }
    for (const auto& line : LineTexts) {
        line->WriteSvgInColour(svg, Font.Color);
    }
}

} // namespace korvo
