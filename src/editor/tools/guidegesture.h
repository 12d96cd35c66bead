// Dragging a guide line: the grabbed line is highlighted and every object deselected at the press;
// its drag image follows the mouse along its axis, snapped to the grid; the release moves the line
// there as one undo step, or deletes it when it was dropped off the sheet.
#pragma once

#include "editor/guideline.h"
#include "editor/tools/gesture.h"
#include "editor/tools/gestures.h"

namespace korvo {

class GuideGesture : public Gesture {
public:
    GuideGesture(TEditor& page, GuideHit hit, const PointerEvent& press);
    ~GuideGesture() override;

    void Move(const PointerEvent& event) override;
    void Release(const PointerEvent& event) override;
    void Cancel() override;
    void PaintOverlay(Canvas& canvas) override;
    // How far the line has moved across its direction (the other offset is 0).
    void StatusTexts(QString& t3, QString& t4) const override;

private:
    // The grabbed line, or null when it is no longer on the page.
    [[nodiscard]] TGuideLine* Line() const;
    void EndImage();

    bool vertical_;
    TGuideLine* line_;
    // Control pixels of the press.
    TPoint press_;
    bool finished_ = false;
};

} // namespace korvo
