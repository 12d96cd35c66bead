// Undo's access to pictures: the key is the picture's ImageId, the pixels its shared QImage.
#include "editor/bitmap_cache.h"

#include "objects/bitmap.h"

namespace korvo {

namespace {

// It works through dynamic_cast, so any element that is not a TElemBitmap has no key, gives a null
// QImage and is left alone by SetImage.
class TBitmapPictureAccess final : public TPictureAccess {
public:
    std::optional<std::uint32_t> KeyOf(const TElement& element) const override {
        if (const auto* bitmap = dynamic_cast<const TElemBitmap*>(&element)) {
            // The picture's ImageId is the cache key, and nullopt tells the caller the element
            // holds no picture.
            return bitmap->ImageId;
        }
        return std::nullopt;
    }
    QImage ImageOf(const TElement& picture) const override {
        const auto* bitmap = dynamic_cast<const TElemBitmap*>(&picture);
        return bitmap != nullptr ? bitmap->Image : QImage();
    }
    void SetImage(TElement& picture, const QImage& image) const override {
        if (auto* bitmap = dynamic_cast<TElemBitmap*>(&picture)) {
            // QImage is implicitly shared, so the picture takes the caller's pixels without
            // copying them.
            bitmap->Image = image;
        }
    }
};

} // namespace

const TPictureAccess& BitmapPictureAccess() {
    // A function-local static is built once, thread-safe, and lives until exit, so the reference
    // stays valid for every page.
    static const TBitmapPictureAccess access;
    return access;
}

} // namespace korvo
