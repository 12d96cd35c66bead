// PageTool: one drawing mode of a page as a state machine fed by pointer events. The page owns the
// tool of its current mode (TEditor::Tool) and hands it every pointer event and key the page widget
// translates; the tool changes the page through the page's own operations, each change inside a
// TPageChange.
//
// A new mode is one class derived from PageTool (drawing modes from DrawingTool) in a file of its
// own here, made by MakeTool (tools.h).
#pragma once

#include "editor/tools/pagemode.h"
#include "editor/tools/pointerevent.h"

namespace korvo {

class Canvas;
class TEditor;

class PageTool {
public:
    virtual ~PageTool() = default;
    PageTool(const PageTool&) = delete;
    PageTool& operator=(const PageTool&) = delete;

    [[nodiscard]] virtual PageMode Mode() const = 0;

    // The page switched to this tool's mode.
    virtual void Enter() {}
    // The page switches to another mode: the tool drops what it holds unfinished (a gesture, a
    // creation, floating objects) without asking the window for another mode.
    virtual void Exit() {}
    virtual void Press(const PointerEvent&) {}
    virtual void Move(const PointerEvent&) {}
    virtual void Release(const PointerEvent&) {}
    virtual void DoubleClick(const PointerEvent&) {}
    // True when the tool used the key, so that nothing else acts on it.
    virtual bool Key(const KeyEvent&) { return false; }
    // A right click outside a gesture, or Escape (TEditor::EndOrCancel).
    virtual void Cancel() {}
    // The window lost the mouse in the middle of a gesture (focus went, a modal box opened, the
    // release never came): the gesture is cancelled or committed cleanly.
    virtual void Abort() { Cancel(); }

    // --- Drag images ---------------------------------------------------------------------------
    // True while the tool draws images over the page (outlines of moving objects, the band, the
    // cross-hair, handles being dragged). The page widget keeps the scene as it was when the images
    // began in a cached picture and draws the images over it (TEditor::PaintOverlay); the scene is
    // rendered anew only when the page invalidates it.
    [[nodiscard]] virtual bool HasOverlay() const { return false; }
    // Draws the images on a canvas prepared with the page's mapping, over the cached scene.
    virtual void PaintOverlay(Canvas&) {}

protected:
    explicit PageTool(TEditor& page) : page_(page) {}

    [[nodiscard]] TEditor& Page() const { return page_; }

    // The common rules of a press and a release: a left press sets LeftDown, PressPoint (control
    // pixels) and FirstMove; a left release clears LeftDown.
    void TrackPress(const PointerEvent& event);
    void TrackRelease(const PointerEvent& event);
    // The tool ends its own mode and hands the page to another one (the old tool's Exit does not
    // run: the tool has finished what it held).
    void SwitchMode(PageMode mode);
    // Sends OnModeFinished: the window returns to edit mode.
    void FinishMode();
    // What the page's own commands do after a change: screen rectangles are measured anew and
    // OnStateChanged is sent.
    void NotifyStateChanged();
    // Only the selection changed (no object did): OnStateChanged is sent, the screen rectangles
    // stay measured.
    void NotifySelectionChanged();

private:
    TEditor& page_;
};

} // namespace korvo
