// How undo snapshots reach the pixels of pictures (TElemBitmap): a page points its Pictures at
// BitmapPictureAccess(), and its picture cache then keeps each picture's pixels once by ImageId.
#pragma once

#include "editor/picturecache.h"

namespace korvo {

// The access for the picture kind; it holds no state, so one serves every page.
[[nodiscard]] const TPictureAccess& BitmapPictureAccess();

} // namespace korvo
