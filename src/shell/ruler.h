// The rulers along the top and the left of the drawing area, and the corner between them that
// holds the zero-point button. A ruler draws the scale of the page it is given (rulerscale.h), the
// unit name at its end and the mark of the cursor position.
#pragma once

#include "shell/rulerscale.h"

#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

namespace korvo {

class TEditor;

// The thickness of the rulers and the size of the corner.
inline constexpr int kRulerThickness = 22;

class TRuler : public QWidget {
public:
    TRuler(Qt::Orientation orientation, QWidget* parent);

    [[nodiscard]] Qt::Orientation Orientation() const { return orientation_; }

    // The page whose scale is drawn; unset or null (no page, a document being loaded): the ruler
    // stays empty.
    std::function<const TEditor*()> Page;
    // The ruler pixel at which the drawing area's pixel 0 lies.
    std::function<int()> Origin;

    // White ground instead of the button face (unset: the button face).
    std::function<bool()> WhiteGround;

    // The cursor mark at a drawing-area pixel (along the ruler), or none.
    void SetCursorMark(std::optional<int> drawingAreaPixel);
    // The ruler pixel of the mark, when one shows.
    [[nodiscard]] std::optional<int> CursorMark() const { return mark_; }

    // What the ruler draws now: the ticks with their labels, and the unit name at its end.
    [[nodiscard]] std::vector<TRulerTick> Ticks() const;
    [[nodiscard]] QString UnitCaption() const;

    // The labels' font: "ARIAL" 14 pixels high along the horizontal ruler, 12 pixels high and
    // turned by 90 degrees along the vertical one.
    [[nodiscard]] QFont LabelFont() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    [[nodiscard]] int OriginPixel() const;
    Qt::Orientation orientation_;
    std::optional<int> mark_;
};

// The corner between the rulers: the zero-point button. The window drags the zero point with the
// left button and opens the corner menu with the right one.
class TRulerCorner : public QWidget {
public:
    explicit TRulerCorner(QWidget* parent);

    // White ground instead of the button face (unset: the button face).
    std::function<bool()> WhiteGround;

    std::function<void(QMouseEvent* event)> Pressed;
    std::function<void(QMouseEvent* event)> Moved;
    std::function<void(QMouseEvent* event)> Released;
    std::function<void(QPoint globalPos)> MenuRequested;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
};

} // namespace korvo
