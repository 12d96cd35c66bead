/*
 * Draws a rectangle, an ellipse or a text block by dragging from one corner to the other. A left
 * press snaps the start corner and begins creating the element type that Mode() chooses. Each move
 * while the left button is held snaps the second corner, squares it with Shift (not for text
 * blocks) and reshapes the element when the corner changed. The release discards a shape below the
 * minimum size or finishes it, giving a text block the default font and passing it to the window
 * for editing. Other buttons, and a cancel with nothing being created, go to DrawingTool.
 */
#include "editor/tools/shapetool.h"

#include "editor/page.h"
#include "editor/snapping.h"
#include "objects/processstate.h"
#include "objects/shapes.h"
#include "objects/text.h"

#include <cmath>
#include <memory>

namespace korvo {

namespace {

// Page units, checked per side: a shape narrower or lower than this at the release is discarded.
constexpr float kMinShapeSize = 5;
constexpr float kMinTextBlockSize = 10;

bool Ctrl(const PointerEvent& event) {
    return event.Modifiers.testFlag(Qt::ControlModifier);
}

} // namespace

TPointF ShapeTool::SquareCorner(TPointF start, TPointF end) {
    // The larger distance wins and the other axis gets the same signed distance; start (0, 0) and
    // end (10, 4) give (10, 10).
    if (std::abs(end.X - start.X) >= std::abs(end.Y - start.Y)) {
        end.Y = start.Y + (end.X - start.X);
    } else {
        end.X = start.X + (end.Y - start.Y);
    }
    return end;
}

void ShapeTool::Press(const PointerEvent& event) {
    if (event.Button != Qt::LeftButton) {
        DrawingTool::Press(event);
        return;
    }
    // Ignored while a shape is already being created.
    if (Created() != nullptr) {
        return;
    }
    TrackPress(event);
    start_ = SnapPoint(Page(), event.Page, Ctrl(event));
    end_ = start_;
    TElementPtr element;
    switch (Mode()) {
    case PageMode::Ellipse:
        element = std::make_unique<TElemEllipse>();
        break;
    case PageMode::TextBlock:
        element = std::make_unique<TElemTextBlock>();
        break;
    default:
        element = std::make_unique<TElemRect>();
        break;
    }
    BeginCreation(std::move(element), false);
    // The element has a shape from the press on, with both corners equal.
    Shape(start_);
}

void ShapeTool::Shape(TPointF corner) {
    TElement* element = Created();
    const TRectF r = NormalizeRectF({start_.X, start_.Y, corner.X, corner.Y});
    switch (Mode()) {
    case PageMode::Ellipse:
        // At the press the second corner lies one unit further, so that the ellipse has a size.
        if (SamePoint(corner, start_)) {
            static_cast<TElemEllipse*>(element)->InitFromRect({r.Left, r.Top, r.Left + 1, r.Top + 1});
        } else {
            static_cast<TElemEllipse*>(element)->InitFromRect(r);
        }
        break;
    case PageMode::TextBlock:
        static_cast<TElemTextBlock*>(element)->SetFrameRect(r);
        break;
    default:
        static_cast<TElemRect*>(element)->SetRect(r);
        break;
    }
}

void ShapeTool::Move(const PointerEvent& event) {
    DrawingTool::Move(event);
    TEditor& page = Page();
    // Moves with nothing created or without the left button only reach DrawingTool.
    if (Created() == nullptr || !page.LeftDown) {
        return;
    }
    TPointF end = SnapPoint(page, event.Page, Ctrl(event));
    if (Mode() != PageMode::TextBlock && event.Modifiers.testFlag(Qt::ShiftModifier)) {
        end = SquareCorner(start_, end);
    }
    // An unchanged corner neither reshapes the element nor reports the image changed.
    if (SamePoint(end, end_)) {
        return;
    }
    end_ = end;
    Shape(end_);
    ImageChanged();
}

bool ShapeTool::TooSmall() {
    if (Mode() == PageMode::TextBlock) {
        // A text block is measured by the frame box that SetFrameRect gave it, not by the drag
        // corners.
        const TRectF box = FrameBox(static_cast<TElemTextBlock*>(Created())->Frame);
        return std::abs(box.Right - box.Left) < kMinTextBlockSize ||
               std::abs(box.Bottom - box.Top) < kMinTextBlockSize;
    }
    // Example: a drag from (0, 0) to (20, 3) is 3 units high, below 5, so the shape is discarded.
    return std::abs(end_.X - start_.X) < kMinShapeSize || std::abs(end_.Y - start_.Y) < kMinShapeSize;
}

void ShapeTool::Release(const PointerEvent& event) {
    TrackRelease(event);
    TEditor& page = Page();
    if (event.Button != Qt::LeftButton || Created() == nullptr) {
        return;
    }
    if (TooSmall()) {
        DiscardCreation();
        return;
    }
    auto* block = Mode() == PageMode::TextBlock ? static_cast<TElemTextBlock*>(Created()) : nullptr;
    if (block != nullptr) {
        // The default font is set before FinishCreation, and the lines are rebuilt for it.
        block->Font = TTextFont(State().TextBlockDefaults);
        block->RebuildLines();
    }
    FinishCreation();
    // The window gets the block only after FinishCreation, and only when it set OnEditTextBlock.
    if (block != nullptr && page.OnEditTextBlock) {
        page.OnEditTextBlock(*block);
    }
}

void ShapeTool::Cancel() {
    // While a shape is being dragged, a cancel only drops it; DrawingTool::Cancel does not run.
    if (Created() != nullptr) {
        DiscardCreation();
        return;
    }
    DrawingTool::Cancel();
}

} // namespace korvo
