// The drawing modes whose object is made by a single press: the text (the window's dialog fills the
// new text), the solder point (at the cross-hair) and the picture (a file the window lets the user
// choose). Each finished object is one undo step; a cancelled dialog or a picture file that cannot
// be read changes nothing and records nothing.
#pragma once

#include "editor/tools/drawingtool.h"
#include "objects/element.h"

namespace korvo {

// Appends a new object to the page inside an open change: it joins the form-sheet layer while the
// page edits it, is selected when asked and its area repainted.
TElement& PlaceNewObject(TEditor& page, TElementPtr element, bool select);

// The grid-snapped page point of the press (TEditor::PressPoint).
[[nodiscard]] TPointF SnappedPressPoint(const TEditor& page, const PointerEvent& press);

class TextTool : public DrawingTool {
public:
    explicit TextTool(TEditor& page) : DrawingTool(page, PageMode::Text) {}
    void Press(const PointerEvent& event) override;
};

class SolderPointTool : public DrawingTool {
public:
    explicit SolderPointTool(TEditor& page) : DrawingTool(page, PageMode::Connection) {}
    void Press(const PointerEvent& event) override;
};

class PictureTool : public DrawingTool {
public:
    explicit PictureTool(TEditor& page) : DrawingTool(page, PageMode::Picture) {}
    void Press(const PointerEvent& event) override;
};

} // namespace korvo
