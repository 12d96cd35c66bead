// PreviewGesture: what the gestures that change objects through a drag image share. At the press
// the selection frame and the node marks go; at the first change the records of the objects are
// taken and, where the gesture says so, the selected objects leave the static scene; every change
// makes the image anew; the end applies the edit to the real objects in one page change (one undo
// step), or, when nothing changed or the gesture was cancelled, leaves the page as it was and
// shows the marks again.
#pragma once

#include "editor/tools/dragpreview.h"
#include "editor/tools/gesture.h"

#include <functional>
#include <span>
#include <vector>

namespace korvo {

class PreviewGesture : public Gesture {
public:
    ~PreviewGesture() override;

    void Cancel() override { Finish(nullptr); }
    void PaintOverlay(Canvas& canvas) override;

protected:
    // hideSelected: the selected objects are not drawn in the static scene while the image shows.
    PreviewGesture(TEditor& page, bool hideSelected);

    // The first change: the objects' records are taken.
    void Start(std::span<TElement* const> originals);
    [[nodiscard]] bool Started() const { return preview_.Captured(); }
    // What the gesture does to an object: edit(target, original) changes the target, a copy of the
    // original or the original itself.
    using Edit = std::function<void(TElement& target, const TElement& original)>;
    // The image made anew: each copy edited as its original will be.
    void ShowImage(const Edit& edit);
    // Ends the gesture. With an edit, it is applied to each of the originals in one page change;
    // without one the page stays as it was at the press.
    void Finish(const Edit& edit);
    [[nodiscard]] const std::vector<TElement*>& Originals() const { return originals_; }
    // Extra images of the gesture, drawn after the copies (the rotation indicator).
    virtual void PaintExtras(Canvas&) {}

private:
    void LeaveScene();

    DragPreview preview_;
    std::vector<TElement*> originals_;
    bool hideSelected_;
    bool hidden_ = false;
    bool finished_ = false;
    bool frameWasShown_;
    bool nodeMarksWereShown_;
};

} // namespace korvo
