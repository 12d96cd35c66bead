// Selecting with a band: a press on empty space spans a rectangle to the mouse, drawn as a navy
// dotted frame. At the release the objects of the current layer that the band touches are selected
// (with Ctrl only those wholly inside it); nothing else changes.
#pragma once

#include "editor/tools/gesture.h"
#include "objects/geometry.h"

namespace korvo {

class BandGesture : public Gesture {
public:
    BandGesture(TEditor& page, const PointerEvent& press);

    void Move(const PointerEvent& event) override;
    void Release(const PointerEvent& event) override;
    void Cancel() override;
    void PaintOverlay(Canvas& canvas) override;
    void StatusTexts(QString& t3, QString& t4) const override;

    // The band in page units as the mouse spans it (not normalised).
    [[nodiscard]] TRectF Band() const { return {start_.X, start_.Y, end_.X, end_.Y}; }

private:
    TPointF start_;
    TPointF end_;
    bool finished_ = false;
};

// Selects the objects of the current layer that meet a device rectangle: without `inside` those
// whose hit region touches it, with `inside` those whose hit region lies wholly in it. Answers the
// number of objects selected.
int SelectInDeviceRect(TEditor& page, const TRect& band, bool inside);

} // namespace korvo
