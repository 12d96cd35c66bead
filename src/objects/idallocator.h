// The ids objects are known by for the length of the program run: picture keys
// (TElemBitmap::ImageId) and the unique ids of components (TElemComponent::UniqueId). Each is unique
// within the run and never 0; ids read from files are claimed or noted, so that new ones do not meet
// them.
#pragma once

#include <cstdint>
#include <unordered_set>

namespace korvo {

// The largest picture key; keys are 1 to this.
inline constexpr std::uint32_t kMaxImageId = 999'999'998;
// Largest unique id handed out.
inline constexpr std::int32_t kMaxUniqueId = 2147483639;

// Picture keys: each one handed out or claimed once.
class ImageIdCounter {
public:
    // A key no picture has had.
    [[nodiscard]] std::uint32_t New();
    // The stored key when no picture has had it; otherwise, or for 0 and keys out of range, a new
    // one.
    [[nodiscard]] std::uint32_t Claim(std::uint32_t stored);
    // Counts a key as in use whether or not it was (a picture restored from an undo snapshot keeps
    // its key).
    void Note(std::uint32_t key) { used_.insert(key); }

private:
    std::unordered_set<std::uint32_t> used_;
    std::uint32_t last_ = 0;
};

// Unique ids: counting up from the last one handed out or noted, from a random start in each run
// so that components of files made in different runs rarely share ids.
class UniqueIdCounter {
public:
    UniqueIdCounter() = default;
    // A counter that goes on after `last`.
    explicit UniqueIdCounter(std::int32_t last) : last_(last) {}

    [[nodiscard]] std::int32_t New();
    // Moves the counter past an id read from a file.
    void Note(std::int32_t id);
    [[nodiscard]] std::int32_t Last() const { return last_; }

private:
    std::int32_t last_ = 0;
};

// The id counters of the run. Only the user-interface thread touches them.
struct IdAllocator {
    ImageIdCounter ImageIds;
    UniqueIdCounter UniqueIds;
};

[[nodiscard]] IdAllocator& Ids();

// The run's counters, as the kinds use them.
[[nodiscard]] inline std::uint32_t NewImageId() {
    return Ids().ImageIds.New();
}
[[nodiscard]] inline std::uint32_t ClaimImageId(std::uint32_t stored) {
    return Ids().ImageIds.Claim(stored);
}
[[nodiscard]] inline std::int32_t NewUniqueId() {
    return Ids().UniqueIds.New();
}
inline void NoteUniqueId(std::int32_t id) {
    Ids().UniqueIds.Note(id);
}

} // namespace korvo
