// The mouse cursors of the drawing area: the shape a page asks for (PageCursor) as a QCursor. The
// standard shapes are the platform's; the drawing modes and gestures have pictures of their own,
// drawn here in code as small black-and-white pictures with a white rim, so that they show on any
// background.
#pragma once

#include "editor/tools/pagecursor.h"

#include <QCursor>
#include <QPoint>

#include <array>
#include <optional>

namespace korvo {

// Every shape, for tables and tests.
inline constexpr std::array<PageCursor, 26> kPageCursors = {
    PageCursor::Default,        PageCursor::Cross,        PageCursor::SplitHorizontal,
    PageCursor::SplitVertical,  PageCursor::SizeVertical, PageCursor::SizeRising,
    PageCursor::SizeHorizontal, PageCursor::SizeFalling,  PageCursor::PointingHand,
    PageCursor::Hidden,         PageCursor::Zoom,         PageCursor::Line,
    PageCursor::Rectangle,      PageCursor::Ellipse,      PageCursor::Polyline,
    PageCursor::Polygon,        PageCursor::Text,         PageCursor::Node,
    PageCursor::SolderPoint,    PageCursor::Picture,      PageCursor::TextBlock,
    PageCursor::SpecialShape,   PageCursor::Rotate,       PageCursor::ShearHorizontal,
    PageCursor::ShearVertical,  PageCursor::Link,
};

// Side of the program's own cursor pictures, in pixels.
inline constexpr int kCursorPictureSize = 32;

// The platform's shape for a standard cursor; none for a shape the program draws itself.
[[nodiscard]] std::optional<Qt::CursorShape> StandardCursorShape(PageCursor cursor);
// Where the program's own picture points (its hot spot); none for a standard shape.
[[nodiscard]] std::optional<QPoint> CursorHotSpot(PageCursor cursor);
// The cursor of a shape, made anew.
[[nodiscard]] QCursor MakePageCursor(PageCursor cursor);

// The cursors of every shape, made once (the drawing area asks on every hover).
class TPageCursors {
public:
    TPageCursors();
    [[nodiscard]] const QCursor& Cursor(PageCursor cursor) const;

private:
    std::array<QCursor, kPageCursors.size()> cursors_;
};

} // namespace korvo
