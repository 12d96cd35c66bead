// The "Abc" sample of the text dialogs: a label showing the chosen font name, style and colour at a
// fixed size on white.
#pragma once

#include "objects/canvas.h"

#include <QFont>
#include <QLabel>
#include <QPalette>

namespace korvo {

inline void ShowFontSample(QLabel& sample, const QString& fontName, bool bold, bool italic, TColor color) {
    QFont font(fontName);
    font.setPixelSize(24);
    font.setBold(bold);
    font.setItalic(italic);
    sample.setFont(font);
    QPalette palette = sample.palette();
    palette.setColor(QPalette::WindowText, ToQColor(color));
    palette.setColor(QPalette::Window, Qt::white);
    sample.setPalette(palette);
}

} // namespace korvo
