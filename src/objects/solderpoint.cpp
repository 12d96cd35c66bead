// The solder point: a dot of fixed radius round its centre; drawing, hit shape, transforms of the
// centre and the file record.
#include "objects/solderpoint.h"

#include "objects/binarystream.h"
#include "objects/canvas.h"
#include "objects/penbrush.h"
#include "objects/processstate.h"
#include "objects/svg.h"

#include <cmath>

namespace korvo {

// Sets a black 2-unit line and black fill but turns the line off with NoLine, so the dot is drawn
// as a filled disc only.
TElemSolderPoint::TElemSolderPoint() {
    TypeCode = tcSolderPoint;
    // A black dot without outline.
    LineColor = clBlack;
    LineWidth = 2;
    LineStyle = 0;
    FillColor = clBlack;
    FillStyle = 0;
    NoLine = true;
    NoFill = false;
}

// A hidden point draws nothing. The canvas is switched to device pixels before the centre and
// radius are converted, and the pen width is rescaled only when the pen actually draws.
void TElemSolderPoint::Draw(Canvas& canvas) {
    if (!Visible) {
        return;
    }
    ApplyPenAndBrush(*this, canvas);
    ApplySelectionColour(*this, canvas, true);
    canvas.SetDeviceMapping();
    CanvasPen pen = canvas.Pen();
    if (pen.Style != PenStyle::Clear) {
        pen.Width = ScaleLength(LineWidth);
        canvas.SetPen(pen);
    }
    const TPoint c = RoundPoint(ToDevice(Center));
    const std::int64_t r = ScaleLength(Radius);
    // The right and bottom bounds get one extra pixel. With r = 6 and c = (100, 50) the box is
    // (94, 44, 107, 57), so the dot spans 2r + 1 pixels around the centre pixel.
    canvas.Ellipse({SaturateInt32(c.X - r), SaturateInt32(c.Y - r), SaturateInt32(c.X + r + 1),
                    SaturateInt32(c.Y + r + 1)});
    PrepareHostCanvas(this);
}

// Only the radius counts here; the line width is not added.
TRectF TElemSolderPoint::GetBounds(Canvas*) {
    const auto r = static_cast<float>(Radius);
    return {Center.X - r, Center.Y - r, Center.X + r, Center.Y + r};
}

HitRegion TElemSolderPoint::GetHitRegion(Canvas& canvas, bool wide) {
    const TRect box = RoundRect(GetBounds(&canvas));
    // Grows the logical box by the hit tolerance plus half the line width rounded half to even. A
    // width of 2 adds 1, and a width of 5 adds 2, since 2.5 rounds to 2.
    const std::int64_t grow =
        std::int64_t{HitTolerance(canvas, wide)} + RoundHalfEven(static_cast<double>(LineWidth) / 2);
    return HitRegion::FromEllipse(canvas.LogicalToDevice(InflateRect(box, grow)));
}

TRect TElemSolderPoint::GetScreenRect(Canvas& canvas) {
    // Uses the wide tolerance and the full line width, so the screen rect holds the hit region of
    // either width.
    return ScreenRectOf(canvas, GetBounds(&canvas), std::int64_t{HitTolerance(canvas, true)} + LineWidth);
}

void TElemSolderPoint::GetStoredPoints(TPointRefs& points) {
    points.push_back(&Center);
}

bool TElemSolderPoint::SnapToConnection(TPointF& point) {
    // Only a point near the centre is moved; otherwise `point` stays as it was.
    if (IsNear(Center, point)) {
        point = Center;
        return true;
    }
    return false;
}

void TElemSolderPoint::GetConnectionPoints(TPointRefs& points) {
    points.push_back(&Center);
}

void TElemSolderPoint::SaveToStream(StreamWriter& out) const {
    SaveCommonRecord(out);
    out.WritePoint(Center);
}

void TElemSolderPoint::LoadFromStream(StreamReader& in) {
    // The common block and the centre are read before either is applied.
    StreamReader probe = in;
    probe.Skip(kCommonRecordSize);
    const TPointF centre = probe.ReadPoint();
    LoadCommonRecord(in);
    // The centre was already taken from the copy, so the real reader steps over its two floats and
    // ends after the record as SaveToStream wrote it.
    in.Skip(sizeof(float) * 2);
    Center = centre;
    // The radius is not part of the record, so every loaded point gets the default.
    Radius = kDefaultRadius;
}

// --- SVG -------------------------------------------------------------------------------------------

void TElemSolderPoint::WriteSvg(TSVG& svg) {
    if (!Visible) {
        return;
    }
    const ScopedValue scale(svg.NumberScale, 1);
    // Whole units: the rounded centre.
    const std::optional<TColor> fill = NoFill || FillStyle == 1 ? std::nullopt : std::optional(FillColor);
    const std::optional<TColor> stroke = NoLine ? std::nullopt : std::optional(LineColor);
    // Fill is left out when NoFill is set or FillStyle is 1, and stroke is left out when NoLine is
    // set. Style 0 writes no dash array.
    svg.AddCircle(Center, Radius, fill, stroke, LineWidth, 0);
}

} // namespace korvo
