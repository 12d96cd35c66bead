// The program's own clipboard format: an object list of the selected objects. It keeps the name
// "CF_KORVO7"; on Windows this MIME type is the clipboard format registered under that name.
#pragma once

#include <QString>

namespace korvo {

inline constexpr char kClipboardFormatName[] = "CF_KORVO7";

[[nodiscard]] inline QString ClipboardMimeType() {
    return QStringLiteral("application/x-qt-windows-mime;value=\"%1\"")
        .arg(QLatin1String(kClipboardFormatName));
}

// A block of the format shorter than this holds no object and is ignored.
inline constexpr qsizetype kMinClipboardBlockSize = 6;

} // namespace korvo
