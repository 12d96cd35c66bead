// The page's drawing mode and its tool: choosing the mode, and handing pointer events and keys to
// the tool of the mode. The tools themselves are in tools/.
#include "editor/page.h"

#include "editor/tools/pagetool.h"
#include "editor/tools/tools.h"

namespace korvo {

// A tool handler runs: a tool replaced meanwhile (the handler may end its own mode) lives until
// the outermost handler has returned.
class TEditor::ToolCall {
public:
    // The counter tracks nested handler calls on this page. Retired tools are cleared only when
    // the outermost call ends, so a tool that replaced itself is not destroyed while its own
    // method is still running.
    explicit ToolCall(TEditor& page) : page_(page) { ++page_.toolCalls_; }
    ~ToolCall() {
        if (--page_.toolCalls_ == 0) {
            page_.retiredTools_.clear();
        }
    }
    ToolCall(const ToolCall&) = delete;
    ToolCall& operator=(const ToolCall&) = delete;

private:
    TEditor& page_;
};

std::unique_ptr<PageTool> TEditor::NewTool(PageMode mode) {
    return MakeTool(mode, *this);
}

// Creates the tool lazily for the current mode, so mode_ can change before a matching tool exists.
PageTool& TEditor::Tool() {
    if (!tool_) {
        tool_ = NewTool(mode_);
    }
    return *tool_;
}

// A no-op when the mode is unchanged and a tool exists. With leave set, the old tool's Exit runs
// first. The old tool is moved to retiredTools_ rather than destroyed, then Enter runs on the new
// one.
void TEditor::InstallTool(PageMode mode, bool leave) {
    if (mode == mode_ && tool_) {
        return;
    }
    // Holding the guard here keeps the retired tool alive through Exit and Enter, even when
    // InstallTool is called from inside a tool handler.
    const ToolCall call(*this);
    if (leave && tool_) {
        tool_->Exit();
    }
    if (tool_) {
        retiredTools_.push_back(std::move(tool_));
    }
    mode_ = mode;
    Tool().Enter();
}

void TEditor::SetMode(PageMode mode) {
    // Floating placement is refused here, as is the mode already active.
    if (mode == PageMode::FloatingPlacement || mode == mode_) {
        return;
    }
    InstallTool(mode, true);
}

PointerEvent TEditor::PointerAt(TPoint device, Qt::MouseButton button, Qt::MouseButtons buttons,
                                Qt::KeyboardModifiers modifiers) const {
    // The device point fills the first and third fields, with its page conversion between them.
    return {device, DeviceToPage(device), device, button, buttons, modifiers};
}

void TEditor::PointerPress(const PointerEvent& event) {
    // Each handler opens a ToolCall first, so a tool may switch the mode during its own handler.
    const ToolCall call(*this);
    Tool().Press(event);
}

void TEditor::PointerMove(const PointerEvent& event) {
    const ToolCall call(*this);
    Tool().Move(event);
}

void TEditor::PointerRelease(const PointerEvent& event) {
    const ToolCall call(*this);
    Tool().Release(event);
}

void TEditor::PointerDoubleClick(const PointerEvent& event) {
    const ToolCall call(*this);
    Tool().DoubleClick(event);
}

bool TEditor::KeyPress(const KeyEvent& event) {
    const ToolCall call(*this);
    return Tool().Key(event);
}

void TEditor::EndOrCancel() {
    const ToolCall call(*this);
    Tool().Cancel();
}

void TEditor::OverlayChanged() {
    if (host_ != nullptr) {
        host_->OverlayChanged();
    }
}

// Asking may create the tool for the current mode.
bool TEditor::HasOverlay() {
    return Tool().HasOverlay();
}

void TEditor::PaintOverlay(Canvas& canvas) {
    // The canvas is prepared before the tool paints onto it.
    PrepareCanvas(canvas);
    Tool().PaintOverlay(canvas);
}

void TEditor::PlacingMoveTo(TPoint device) {
    // In floating placement, moves and clicks are routed as pointer events to the current tool; in
    // any other mode they are ignored.
    if (mode_ == PageMode::FloatingPlacement) {
        PointerMove(PointerAt(device));
    }
}

void TEditor::PlacingClick(TPoint device) {
    if (mode_ == PageMode::FloatingPlacement) {
        // A click arrives as a left-button press with only the left button held.
        PointerPress(PointerAt(device, Qt::LeftButton, Qt::LeftButton));
    }
}

} // namespace korvo
