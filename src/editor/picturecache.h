// Undo snapshots hold pictures by key only; a page keeps the pixels of every key once, in its
// picture cache, and gives them back to the pictures a snapshot restores.
#pragma once

#include <QImage>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <unordered_map>

namespace korvo {

class TElement;

// What undo needs of picture objects. The picture kind provides it; a page without it keeps no
// pixels across undo.
class TPictureAccess {
public:
    virtual ~TPictureAccess() = default;

    // The key a picture writes into a snapshot (its ImageId), or nothing for any other object.
    [[nodiscard]] virtual std::optional<std::uint32_t> KeyOf(const TElement& element) const = 0;
    // The picture's pixels; QImage shares them, so the cache holds no copy of its own.
    [[nodiscard]] virtual QImage ImageOf(const TElement& picture) const = 0;
    virtual void SetImage(TElement& picture, const QImage& image) const = 0;

protected:
    TPictureAccess() = default;
    TPictureAccess(const TPictureAccess&) = default;
    TPictureAccess& operator=(const TPictureAccess&) = default;
};

// Pixels of pictures by key, one entry per key however many snapshots refer to it. Entries stay
// until the history is cleared.
class TBitmapCache {
public:
    [[nodiscard]] bool Contains(std::uint32_t key) const { return entries_.contains(key); }
    // Adds an entry unless the key has one.
    void Add(std::uint32_t key, const QImage& image) { entries_.try_emplace(key, image); }
    // The pixels of the key; a null image when the cache has none.
    [[nodiscard]] QImage Find(std::uint32_t key) const {
        const auto it = entries_.find(key);
        return it != entries_.end() ? it->second : QImage();
    }
    void Clear() { entries_.clear(); }
    [[nodiscard]] std::size_t Count() const { return entries_.size(); }
    // Bytes of the pixels the entries refer to (shared with the pictures that hold them).
    [[nodiscard]] std::size_t PixelBytes() const {
        std::size_t bytes = 0;
        for (const auto& [key, image] : entries_) {
            bytes += static_cast<std::size_t>(image.sizeInBytes());
        }
        return bytes;
    }

private:
    std::unordered_map<std::uint32_t, QImage> entries_;
};

} // namespace korvo
