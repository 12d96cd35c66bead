// The hit tests of the edit tool: node marks, selection handles and guide lines under a device
// point, each tested where the page paints it.
#include "editor/page.h"
#include "editor/tools/gestures.h"
#include "editor/tools/nodemarks.h"

#include <cstdlib>

namespace korvo {

namespace {

bool InRect(const TRect& r, TPoint p) {
    return p.X >= r.Left && p.X < r.Right && p.Y >= r.Top && p.Y < r.Bottom;
}

// A guide line is caught this many device pixels to each side.
constexpr int kGuideCatch = 5;

} // namespace

int NodeMarkAt(TEditor& page, TPoint device) {
    if (!page.NodeMarksShown) {
        return -1;
    }
    TElement* object = page.SingleSelected();
    if (object == nullptr) {
        return -1;
    }
    page.PrepareCanvas(page.SharedCanvas());
    const NodeMarkLayout marks = LayOutNodeMarks(*object);
    for (std::size_t i = 0; i < marks.Nodes.size(); ++i) {
        const TPoint d = marks.Nodes[i];
        if (InRect({d.X - kNodeMarkHalf, d.Y - kNodeMarkHalf, d.X + kNodeMarkHalf, d.Y + kNodeMarkHalf},
                   device)) {
            return static_cast<int>(i);
        }
    }
    const int r = marks.MidpointRadius;
    for (std::size_t k = 0; k < marks.Midpoints.size(); ++k) {
        const TPoint m = marks.Midpoints[k];
        if (InRect({m.X - r, m.Y - r, m.X + r, m.Y + r}, device)) {
            return static_cast<int>(marks.Nodes.size() + k);
        }
    }
    return -1;
}

int HandleAt(TEditor& page, TPoint device) {
    if (!page.FrameShown) {
        return -1;
    }
    const std::array<TRect, 8> handles = page.SelectionHandleRects();
    for (int i = 7; i >= 0; --i) {
        if (InRect(handles[static_cast<std::size_t>(i)], device)) {
            return i;
        }
    }
    return -1;
}

GuideHit GuideAt(TEditor& page, TPoint device) {
    if (page.Display->GuidesHidden || page.Display->GuidesFixed) {
        return {};
    }
    // A line is caught along the whole sheet, wherever the sheet ends.
    const TRect sheet = page.ControlRect();
    if (!InRect(sheet, device)) {
        return {};
    }
    Canvas& canvas = page.SharedCanvas();
    page.PrepareCanvas(canvas);
    for (const bool vertical : {true, false}) {
        const TGuideList& guides = vertical ? page.VerticalGuides : page.HorizontalGuides;
        for (std::size_t i = guides.size(); i-- > 0;) {
            const int position = RoundHalfEven(guides[i]->Position);
            if (vertical) {
                const int x = canvas.LogicalToDevice(TPoint{position, 0}).X;
                if (std::abs(device.X - x) <= kGuideCatch) {
                    return {true, static_cast<int>(i)};
                }
            } else {
                const int y = canvas.LogicalToDevice(TPoint{0, position}).Y;
                if (std::abs(device.Y - y) <= kGuideCatch) {
                    return {false, static_cast<int>(i)};
                }
            }
        }
    }
    return {};
}

} // namespace korvo
