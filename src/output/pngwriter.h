// A PNG writer tuned for drawings: a picture of at most 256 colours is written with exactly those
// colours as a palette, any other as 24-bit RGB with each row stored as its difference to the pixel
// on the left; the data is deflated at a fast level. Several times faster than a general writer on
// the large, mostly white pictures of a page, for files a little larger.
#pragma once

#include <QByteArray>
#include <QImage>

namespace korvo {

// The PNG file of an image (any format; transparency is dropped). Empty for a null image.
[[nodiscard]] QByteArray EncodePng(const QImage& image);

} // namespace korvo
