// What a page needs from the scrolling drawing area that shows it. The page itself is no widget: it
// is a virtual control of the sheet's size at the zoom, placed in the area's client at minus the
// scroll position. The page widget implements this; a page without a window (command-line tool,
// tests) uses a fixed client size and keeps its scroll position itself.
#pragma once

#include "objects/geometry.h"

#include <QSize>

namespace korvo {

class PageHost {
public:
    virtual ~PageHost() = default;

    // Size of the client area in device pixels, as it is now.
    [[nodiscard]] virtual QSize ClientSize() const = 0;
    // Size of the client area with no scroll bars shown (the zoom to the whole page fits into it).
    [[nodiscard]] virtual QSize FullClientSize() const = 0;
    // The page control changed its size (zoom, sheet size): the scroll ranges follow.
    virtual void ControlSizeChanged() = 0;
    [[nodiscard]] virtual TPoint ScrollPosition() const = 0;
    // Scrolls to the position, limited to the scroll range of the page control's current size.
    virtual void SetScrollPosition(TPoint position) = 0;
    // The client's pixels in the rectangle must be painted again (later, without erasing).
    virtual void InvalidateDeviceRect(const TRect& deviceRect) = 0;
    // The whole client must be painted again.
    virtual void Repaint() = 0;
    // Only the drag images changed: the client is painted from the cached scene with the images
    // drawn anew over it (no object is drawn).
    virtual void OverlayChanged() { Repaint(); }

protected:
    PageHost() = default;
    PageHost(const PageHost&) = default;
    PageHost& operator=(const PageHost&) = default;
};

} // namespace korvo
