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
    TRectF GetBounds(Canvas* canvas) override;
    TRect GetScreenRect(Canvas& canvas) override;
    void SaveToStream(StreamWriter& out) const override;
    void LoadFromStream(StreamReader& in) override;
    TPointF GetReferencePoint() override { return Center; }
    bool SnapToConnection(TPointF& point) override;
    void WriteSvg(TSVG& svg) override;
    void GetConnectionPoints(TPointRefs& points) override;

private:
    void GetStoredPoints(TPointRefs& points) override;
};

} // namespace korvo
