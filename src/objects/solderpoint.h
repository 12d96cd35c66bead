// The solder point: the filled dot that marks where wires join. It is a connection point itself, so
// wire ends snap to its centre and follow it.
#pragma once

#include "objects/element.h"

#include <cstdint>

namespace korvo {

class TElemSolderPoint : public TElement {
public:
    // The radius every solder point has; it is not stored, so a point read from a file has it too.
    static constexpr std::int32_t kDefaultRadius = 6;

    TElemSolderPoint();

    // Radius of the dot in page units; transforms never change it.
    std::int32_t Radius = kDefaultRadius;
    TPointF Center;

    HitRegion GetHitRegion(Canvas& canvas, bool wide) override;
    void Draw(Canvas& canvas) override;
    void MoveBy(TPointF delta) override;
    TRectF GetBounds(Canvas* canvas) override;
    TRect GetScreenRect(Canvas& canvas) override;
    void GetNodes(TPointRefs&) override {}
    void ScaleAt(TPointF origin, double fx, double fy) override;
    void ShearAt(TPointF origin, double sx, double sy) override;
    void RotateAt(TPointF centre, double radians) override;
    void MirrorHorizontal(TPointF origin) override;
    void MirrorVertical(TPointF origin) override;
    void SaveToStream(StreamWriter& out) const override;
    void LoadFromStream(StreamReader& in) override;
    TPointF GetReferencePoint() override { return Center; }
    bool SnapToConnection(TPointF& point) override;
    void WriteSvg(TSVG& svg) override;
    void GetConnectionPoints(TPointRefs& points) override;

private:
    // Moves the centre to the point, unless it left the float range.
    void MoveCenterTo(TPointF p);
};

} // namespace korvo
