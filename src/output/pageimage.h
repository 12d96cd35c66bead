// A page as a picture: the page's own object drawing (the print rendering, without grid, guide
// lines or selection marks) on a white ground at a resolution in dots per inch, and saved as PNG.
#pragma once

#include <QImage>
#include <QSize>
#include <QString>

#include <vector>

namespace korvo {

class TEditor;
class TElement;

inline constexpr double kDefaultImageDpi = 150;
// Largest picture rendered, in pixels (a sheet of A0 at 600 dpi is about 28,000 × 19,900).
inline constexpr qint64 kMaxImagePixels = qint64{1} << 30;

// Device pixels per page unit at a resolution: round(dpi × 100 / 25.4) / 1000, the platform's
// isotropic mapping with a window extent of 1000.
[[nodiscard]] double PageUnitPixels(double dpi);

// The sheet's size in pixels at the resolution: round(dpi × mm / 25.4) each way. Empty for a sheet
// or resolution without size, or a picture beyond kMaxImagePixels.
[[nodiscard]] QSize PageImageSize(const TEditor& page, double dpi);

// The page's objects drawn for output on white; a null image when PageImageSize is empty.
// Selected objects are drawn in their own colours; the selection is the same afterwards.
[[nodiscard]] QImage RenderPageImage(TEditor& page, double dpi = kDefaultImageDpi);

// RenderPageImage saved as a PNG file. False, with the reason in *error, when there is nothing to
// render or the file cannot be written.
bool SavePageImage(TEditor& page, const QString& path, double dpi = kDefaultImageDpi,
                   QString* error = nullptr);

// Deselects the selected objects of a page for as long as it lives, so that output shows them in
// their own colours, and selects them again at its end.
class [[nodiscard]] ScopedOutputDeselection {
public:
    explicit ScopedOutputDeselection(TEditor& page);
    ~ScopedOutputDeselection();
    ScopedOutputDeselection(const ScopedOutputDeselection&) = delete;
    ScopedOutputDeselection& operator=(const ScopedOutputDeselection&) = delete;

private:
    std::vector<TElement*> selected_;
};

} // namespace korvo
