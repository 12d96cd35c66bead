/*
 * A dimension is built through several presses at the cross-hair. clicks_ counts the points
 * already set. The first press creates the object through BeginCreation; each later press hands
 * the point to Follow and counts it; Finish records the dimension after the second press for
 * radial and diameter kinds and after the third for the others. Between presses, Move lets the
 * point for the current count follow the cross-hair.
 */
#include "editor/tools/dimensiontool.h"

#include "editor/page.h"
#include "objects/dimension.h"

#include <cmath>
#include <memory>

namespace korvo {

TElemDimension& DimensionTool::Dimension() const {
    // This relies on Created() being the TElemDimension that Press made, so it may be called only
    // while a creation runs.
    return *static_cast<TElemDimension*>(Created());
}

void DimensionTool::PlaceDimensionLine(TElemDimension& dimension, TPointF p) {
    const TPointF a = dimension.A;
    const double theta = Angle(a, dimension.B);
    // This is the signed distance of p from A across the direction theta. For example, with theta
    // 0, A (0,0) and p (5,-20), the offset is 1·(0+20) + 0·(0-5) = 20.
    const double offset = std::cos(theta) * (double(a.Y) - p.Y) + std::sin(theta) * (double(a.X) - p.X);
    dimension.OffsetHandle = p;
    // The handle always moves to p, but a non-finite offset keeps the previous Offset.
    if (std::isfinite(offset)) {
        dimension.Offset = offset;
    }
}

void DimensionTool::Press(const PointerEvent& event) {
    if (event.Button != Qt::LeftButton) {
        // Presses with buttons other than the left one go to the base tool, where a right press
        // ends or cancels the mode.
        DrawingTool::Press(event);
        return;
    }
    TrackPress(event);
    // The cross-hair is placed at the press itself, because no move may have come before it.
    TrackCrossHair(event);
    TEditor& page = Page();
    // Only a click where the cross-hair shows sets a point.
    if (!page.CrossHair.Drawn) {
        return;
    }
    const TPointF p = page.CrossHair.Position;
    if (Created() == nullptr) {
        int kind = page.OnGetDimensionKind ? page.OnGetDimensionKind() : dtLinear;
        // A kind outside the known range falls back to the linear kind.
        if (kind < 0 || kind > kLastDimensionType) {
            kind = dtLinear;
        }
        auto dimension = std::make_unique<TElemDimension>();
        dimension->DimType = static_cast<std::uint8_t>(kind);
        dimension->Diameter = kind == dtDiameter;
        if (kind == dtAngle) {
            dimension->ValueSuffix = QStringLiteral("\u00B0");
        }
        // Until the next press, A, B and C all stand at the first point.
        dimension->A = dimension->B = dimension->C = p;
        BeginCreation(std::move(dimension), true);
        clicks_ = 1;
        return;
    }
    Follow(p);
    ++clicks_;
    const std::uint8_t kind = Dimension().DimType;
    // Radius and diameter dimensions finish on the second point, all other kinds on the third.
    if (clicks_ == 3 || (clicks_ == 2 && (kind == dtRadius || kind == dtDiameter))) {
        Finish();
    }
}

void DimensionTool::Follow(TPointF p) {
    TElemDimension& dimension = Dimension();
    if (clicks_ == 1) {
        dimension.B = p;
    } else if (dimension.DimType == dtAngle) {
        dimension.A = p;
    } else {
        PlaceDimensionLine(dimension, p);
    }
}

void DimensionTool::Move(const PointerEvent& event) {
    DrawingTool::Move(event);
    if (Created() == nullptr) {
        return;
    }
    const TElemDimension& dimension = Dimension();
    const TPointF p = Page().CrossHair.Position;
    // The point compared is the one Follow would move for this count. An unchanged cross-hair
    // position causes no redraw.
    const TPointF current = clicks_ == 1                   ? dimension.B
                            : dimension.DimType == dtAngle ? dimension.A
                                                           : dimension.OffsetHandle;
    if (p == current) {
        return;
    }
    Follow(p);
    ImageChanged();
}

void DimensionTool::Finish() {
    // clicks_ is reset before FinishCreation, so ClickCount reads 0 from then on.
    clicks_ = 0;
    // The value the dimension shows, and where its texts stand, are part of its record.
    Dimension().UpdateValueText();
    Dimension().Layout();
    HideCrossHair();
    FinishCreation();
}

void DimensionTool::Exit() {
    clicks_ = 0;
    CreationTool::Exit();
}

void DimensionTool::Cancel() {
    if (Created() == nullptr) {
        DrawingTool::Cancel();
        return;
    }
    // During a creation, Cancel removes the dimension but leaves the tool in its mode. Outside
    // one, the base Cancel may end the mode.
    clicks_ = 0;
    DiscardCreation();
}

} // namespace korvo
