// A host made of callbacks, for objects kept outside a page (previews, probes): each question is
// answered by its callback, or not at all while the callback is unset.
#pragma once

#include "objects/element.h"

#include <functional>

namespace korvo {

class TCallbackHost final : public TElementHost {
public:
    std::function<void(TElement* sender)> OnTextChanged;
    std::function<double()> OnGetUnitFactor;
    std::function<void(TElement* sender)> OnPrepareCanvas;
    std::function<void(const TRect& deviceRect)> OnInvalidateRect;
    std::function<Canvas*()> OnGetCanvas;

    void ElementTextChanged(TElement& sender) override {
        if (OnTextChanged) {
            OnTextChanged(&sender);
        }
    }
    double ElementUnitFactor() override { return OnGetUnitFactor ? OnGetUnitFactor() : 1.0; }
    void PrepareElementCanvas(TElement* sender) override {
        if (OnPrepareCanvas) {
            OnPrepareCanvas(sender);
        }
    }
    void InvalidateElementRect(const TRect& deviceRect) override {
        if (OnInvalidateRect) {
            OnInvalidateRect(deviceRect);
        }
    }
    Canvas* ElementCanvas() override { return OnGetCanvas ? OnGetCanvas() : nullptr; }
};

} // namespace korvo
