/*
 * Decodes PNG bytes held in memory into RGBA pixels, or reads just their width and height. Both
 * functions compare the eight-byte signature first, then ask for the libpng function table, which
 * may be unavailable, and only then begin a read through a holder that frees the image on return.
 * The size reader stops at the header, while the full reader also checks both sides before it
 * allocates any pixels.
 */
#include "skins/png.hpp"

#include <cstring>

#include "platform/png_library.hpp"

namespace skins {
namespace {

// Starts reading; the image is freed on every path by the holder.
struct ImageHolder {
    const platform::png::Api& api;
    png_image image;
    explicit ImageHolder(const platform::png::Api& png) : api(png) {
        // libpng wants the struct zeroed and its version set before a read begins; zeroing also
        // lets the destructor run after a failed begin.
        std::memset(&image, 0, sizeof image);
        image.version = PNG_IMAGE_VERSION;
    }
    ~ImageHolder() { api.image_free(&image); }
    bool begin(std::string_view bytes) { return api.image_begin_read_from_memory(&image, bytes.data(), bytes.size()) != 0; }
};

constexpr unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

bool has_signature(std::string_view bytes) {
    return bytes.size() >= 8 && std::memcmp(bytes.data(), signature, 8) == 0;
}

}  // namespace

std::optional<PictureSize> png_size(std::string_view bytes) {
    if (!has_signature(bytes)) return std::nullopt;
    auto api = platform::png::api();
    if (!api) return std::nullopt;
    ImageHolder holder(**api);
    if (!holder.begin(bytes)) return std::nullopt;
    return PictureSize{holder.image.width, holder.image.height};
}

base::Result<Picture> read_png_rgba(std::string_view bytes) {
    // The format is fixed: bytes that are not PNG are never tried as anything else.
    if (!has_signature(bytes)) return base::fail(std::string(not_png_text));
    TORVANE_TRY_ASSIGN(const auto* api, platform::png::api());
    ImageHolder holder(*api);
    if (!holder.begin(bytes)) return base::fail(std::string(not_png_text));
    auto& image = holder.image;
    if (image.width == 0 || image.height == 0 || image.width > max_side || image.height > max_side)
        return base::fail(std::string(not_png_text));
    // PNG_IMAGE_SIZE depends on the format, so this comes first: 64 by 64 in RGBA gives 16384
    // bytes.
    image.format = PNG_FORMAT_RGBA;
    Picture picture{image.width, image.height, std::vector<std::uint8_t>(PNG_IMAGE_SIZE(image))};
    // Stride 0 means tightly packed rows from the top, which is the layout `Picture::at` indexes.
    if (!api->image_finish_read(&image, nullptr, picture.rgba.data(), 0, nullptr))
        return base::fail(std::string(not_png_text));
    return picture;
}

}  // namespace skins
