#include "instance_icons/instance_icons.hpp"

#include "content/thumbnails.hpp"
#include "pictures/pictures.hpp"

namespace instance_icons {

std::optional<art::RenderImage> rasterize_picture(std::string_view bytes, float size, float scale) {
    constexpr std::uint32_t largest_side = 4096;
    constexpr std::uint64_t allocation = 67'108'864;
    const auto target = raster_target(size, scale);
    // Fitted and written as PNG first, so a picture of any format is read the
    // one way, then taken back as pixels.
    const auto png = content::decode_image_thumbnail(bytes, target, largest_side, allocation);
    if (!png) return std::nullopt;
    const auto decoded = pictures::decode_picture_bytes_within(*png, {largest_side, allocation});
    if (!decoded) return std::nullopt;
    const auto& picture = decoded->picture;
    const auto factor = pixel_art_factor(target, picture.width, picture.height);
    return art::upscale_pixel_art(picture.rgba, picture.width, picture.height, static_cast<float>(factor), 1);
}

}  // namespace instance_icons
