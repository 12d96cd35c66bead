// Gesture: one drag of the edit tool, from the press that starts it to the release that ends it
// (moving the selection, the band, a handle, a node, a segment, a guide line, a label, a pan). The
// edit tool makes the gesture at the press and hands it every move until the release.
//
// A gesture changes no object while it runs: it draws its image over the cached scene from
// transformed copies (or through a shifted view for a plain move), and applies the change to the
// real objects once, at the release, inside one TPageChange, so that one undo step holds it. A drag
// that returns to its start, or is cancelled, leaves the page's bytes as they were and no undo step.
#pragma once

#include "editor/tools/pointerevent.h"
#include "objects/geometry.h"

#include <QString>

namespace korvo {

class Canvas;
class TEditor;

// The status texts of a drag that moves something by d page units: "dX: " and "dY: " with the
// lengths as the page shows them.
void OffsetStatusTexts(const TEditor& page, TPointF d, QString& t3, QString& t4);

class Gesture {
public:
    virtual ~Gesture() = default;
    Gesture(const Gesture&) = delete;
    Gesture& operator=(const Gesture&) = delete;

    virtual void Move(const PointerEvent& event) = 0;
    // Applies the gesture's result (one undo step when anything changed).
    virtual void Release(const PointerEvent& event) = 0;
    // Drops the gesture: the page stays as it was at the press.
    virtual void Cancel() = 0;
    // Draws the drag image over the cached scene.
    virtual void PaintOverlay(Canvas&) {}
    // The status texts 3 and 4 while the gesture runs (offset, factors, angle).
    virtual void StatusTexts(QString& t3, QString& t4) const {
        t3.clear();
        t4.clear();
    }

protected:
    explicit Gesture(TEditor& page) : page_(page) {}
    [[nodiscard]] TEditor& Page() const { return page_; }

private:
    TEditor& page_;
};

} // namespace korvo
