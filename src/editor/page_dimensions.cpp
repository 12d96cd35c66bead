// Page commands on the selected dimensions.
#include "editor/page.h"
#include "editor/pagechange.h"
#include "objects/dimension.h"

namespace korvo {

void TEditor::FixDimensions(bool fix) {
    const std::vector<TElement*> dimensions = ObjectsOfKinds(Objects, 1u << tcDimension, true);
    if (dimensions.empty()) {
        return;
    }
    // When the page change cannot begin, no dimension is touched and the method returns.
    TPageChange change(*this);
    if (!change) {
        return;
    }
    for (TElement* e : dimensions) {
        auto& d = static_cast<TElemDimension&>(*e);
        // Invalidated before and after the change, so both the old area and the area after Layout
        // are repainted.
        InvalidateObject(d);
        if (fix) {
            // The value as it is shown now, measured anew rather than taken from the last drawing.
            (void)d.ValueString();
            d.ManualValue = d.ShownValue;
            d.AutoValue = false;
        } else {
            d.AutoValue = true;
        }
        // The value text is rebuilt before Layout, so that Layout measures the new text.
        d.UpdateValueText();
        d.Layout();
        InvalidateObject(d);
    }
}

bool TEditor::AssignDimensionStyle(const TDimensionStyle& style) {
    const std::vector<TElement*> dimensions = ObjectsOfKinds(Objects, 1u << tcDimension, false);
    if (dimensions.empty()) {
        // False tells the caller that no dimension was found or that the change was refused.
        return false;
    }
    TPageChange change(*this);
    if (!change) {
        return false;
    }
    for (TElement* e : dimensions) {
        auto& d = static_cast<TElemDimension&>(*e);
        InvalidateObject(d);
        d.Style = style;
        // The font follows the new style; then text and layout are rebuilt in the same order as in
        // FixDimensions.
        d.ApplyStyleFont();
        d.UpdateValueText();
        d.Layout();
        InvalidateObject(d);
    }
    return true;
}

} // namespace korvo
