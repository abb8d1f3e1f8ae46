/*
 * Lists the stale images and leaves the store itself alone.
 */
#include "art/art.hpp"

namespace art {

std::vector<std::uint64_t> stale_image_keys(std::span<const ImageUse> images, std::uint32_t mark, std::uint64_t frame) {
    std::vector<std::uint64_t> stale;
    stale.reserve(4);
    // The 1 is added to last_frame, not taken from frame, so frame 0 can't wrap. At frame 10, an
    // image drawn in 9 stays and one from 8 goes.
    for (const auto& image : images)
        if (image.mark != mark || image.last_frame + 1 < frame) stale.push_back(image.key);
    return stale;
}

}  // namespace art
