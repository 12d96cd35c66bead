// Korvo's tool images, painted in code: one simple glyph per image name of the command tool bar
// ("NEW", "OPEN", "SAVE" ...) and of the drawing-mode tool bar ("ARROW", "LINE", "RECT" ...).
#pragma once

#include <QIcon>
#include <QPixmap>
#include <QStringList>
#include <QStringView>

namespace korvo {

// The command images in image-list order (the order tool buttons index them by).
[[nodiscard]] QStringList ToolImageNames();
// The drawing-mode images in image-list order.
[[nodiscard]] QStringList ModeImageNames();
// True when the factory has a glyph of its own for the name.
[[nodiscard]] bool HasToolImage(QStringView name);

// The image of a name, `size` pixels square on a transparent background; an unknown name gives a
// framed question mark.
[[nodiscard]] QPixmap ToolPixmap(QStringView name, int size = 24);
// The image as an icon with its normal and disabled looks.
[[nodiscard]] QIcon ToolIcon(QStringView name);

} // namespace korvo
