// Drawing an object into a tool's overlay: the object stays linked to what it was linked to, except
// that the mapping it re-establishes after drawing in device pixels is the overlay canvas's,
// whoever paints.
#pragma once

#include "editor/page.h"
#include "objects/canvas.h"
#include "objects/element.h"

namespace korvo {

class OverlayHost final : public TElementHost {
public:
    OverlayHost(TElementHost* inner, TEditor& page, Canvas& canvas)
        : inner_(inner), page_(page), canvas_(canvas) {}

    void ElementTextChanged(TElement& sender) override {
        if (inner_ != nullptr) {
            inner_->ElementTextChanged(sender);
        }
    }
    double ElementUnitFactor() override { return inner_ != nullptr ? inner_->ElementUnitFactor() : 1.0; }
    void PrepareElementCanvas(TElement* /*sender*/) override { page_.PrepareCanvas(canvas_); }
    void InvalidateElementRect(const TRect& deviceRect) override {
        if (inner_ != nullptr) {
            inner_->InvalidateElementRect(deviceRect);
        }
    }
    Canvas* ElementCanvas() override { return inner_ != nullptr ? inner_->ElementCanvas() : nullptr; }

private:
    TElementHost* inner_;
    TEditor& page_;
    Canvas& canvas_;
};

// Draws the object on the canvas in NotXor mode through an OverlayHost; the object's own links are
// back afterwards.
inline void DrawInOverlay(TEditor& page, Canvas& canvas, TElement& element) {
    TElementHost* own = element.Host;
    OverlayHost overlay(own, page, canvas);
    element.SetHost(&overlay);
    page.PrepareCanvas(canvas);
    canvas.SetPenMode(PenMode::NotXor);
    element.Draw(canvas);
    element.SetHost(own);
}

} // namespace korvo
