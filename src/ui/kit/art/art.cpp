/*
 * Turns a picture file into a RenderImage by moving the loaded pixels in; a failed load uses up no
 * image id.
 */
#include "art/art.hpp"

#include "pictures/pictures.hpp"

namespace art {

std::optional<RenderImage> thumbnail_image(const std::filesystem::path& path, bool blurred, std::uint32_t size) {
    auto picture = pictures::load_window_picture(path, blurred ? pictures::blurred_mode : pictures::sharp_mode, size);
    if (!picture) return std::nullopt;
    return RenderImage{next_image_id(), picture->width, picture->height, std::move(picture->bgra)};
}

}  // namespace art
