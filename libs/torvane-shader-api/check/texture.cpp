// A pack's texture decoded to 8-bit RGBA. Its size is checked from the
// header, before any pixel buffer exists, so a header claiming a huge image
// costs nothing.
#include <csetjmp>
#include <cstring>
#include <limits>

#include <fmt/format.h>

#include "platform/png_library.hpp"
#include "torvane-shader-api/check.hpp"

namespace torvane_shader_api {
namespace {

// libpng's own bound on what a stream may make it allocate.
constexpr png_alloc_size_t decoding_limit = 64 * 1024 * 1024;

}  // namespace

// Works in order: load libpng, read the header, gate the size, set the conversions, read the whole
// picture, then hand over the buffer or widen it to four bytes a pixel. Only the bytes come in and
// no path, so the caller has to say which texture a refusal is about.
base::expected<TextureImage, std::string> check_texture(std::string_view bytes) {
    auto loaded = platform::png::api();
    if (!loaded) return base::unexpected(loaded.error().message());
    const auto& api = **loaded;
    platform::png::MemoryReader reader(api, bytes, {"unexpected end of file", "PNG error"}, decoding_limit);
    if (!reader.png || !reader.info) return base::unexpected(std::string("out of memory"));
    // Declared before the jump point: a longjmp skips no destructor.
    std::vector<std::uint8_t> pixels;
    std::vector<png_bytep> rows;
    // The direct call returns 0 and falls through; a longjmp to reader.jump comes back here
    // non-zero and leaves with reader.error. Decoding calls therefore have to stand after this
    // line.
    if (setjmp(reader.jump)) return base::unexpected(reader.error);
    api.read_info(reader.png, reader.info);
    const std::uint32_t width = api.get_image_width(reader.png, reader.info);
    const std::uint32_t height = api.get_image_height(reader.png, reader.info);
    // Both bounds are inclusive: 2048×2048 passes, 2049×1 does not. The largest RGBA result is
    // thus 2048 × 2048 × 4 = 16777216 bytes.
    if (width < 1 || width > 2048 || height < 1 || height > 2048)
        return base::unexpected(fmt::format("{}×{}; a texture is at most 2048×2048", width, height));
    api.set_expand(reader.png);  // palette to RGB, grey below 8 bits to 8, tRNS to alpha
    api.set_strip_16(reader.png);
    api.set_interlace_handling(reader.png);
    // Row size and colour type describe the converted picture only after this update. A 16-bit RGB
    // row of 100 pixels takes 600 bytes in the file and 300 from here on.
    api.read_update_info(reader.png, reader.info);
    const png_size_t row_bytes = api.get_rowbytes(reader.png, reader.info);
    // Dividing instead of multiplying keeps the test itself from wrapping; a zero row size is
    // ruled out first because it would be the divisor.
    if (row_bytes != 0 && height > std::numeric_limits<std::size_t>::max() / row_bytes)
        return base::unexpected(std::string("too large"));
    pixels.assign(row_bytes * height, 0);
    rows.resize(height);
    // These point into `pixels`, so they are taken once it has its final size; growing it later
    // would leave them dangling.
    for (std::uint32_t y = 0; y < height; ++y) rows[y] = pixels.data() + std::size_t{y} * row_bytes;
    api.read_image(reader.png, rows.data());

    const png_byte colour = api.get_color_type(reader.png, reader.info);
    TextureImage image{{}, width, height};
    const std::size_t count = std::size_t{width} * height;
    // RGBA rows already are the texture: no second buffer, no copy.
    if (colour == PNG_COLOR_TYPE_RGBA && row_bytes == std::size_t{width} * 4) {
        image.rgba = std::move(pixels);
        return image;
    }
    // Gives false, with no output made, when a row is too short for `samples` bytes a pixel.
    // Otherwise each pixel moves the input by `samples` and the output by 4: three RGB pixels go
    // from 9 bytes to 12.
    auto widen = [&](int samples, auto pixel) {
        if (row_bytes < std::size_t{width} * samples) return false;
        image.rgba.resize(count * 4);
        for (std::uint32_t y = 0; y < height; ++y) {
            const std::uint8_t* in = rows[y];
            std::uint8_t* out = image.rgba.data() + std::size_t{y} * width * 4;
            for (std::uint32_t x = 0; x < width; ++x, in += samples, out += 4) pixel(in, out);
        }
        return true;
    };
    bool widened = false;
    switch (colour) {
        case PNG_COLOR_TYPE_GRAY:
            widened = widen(1, [](const std::uint8_t* in, std::uint8_t* out) {
                out[0] = out[1] = out[2] = in[0];
                out[3] = 255;
            });
            break;
        case PNG_COLOR_TYPE_GRAY_ALPHA:
            widened = widen(2, [](const std::uint8_t* in, std::uint8_t* out) {
                out[0] = out[1] = out[2] = in[0];
                out[3] = in[1];
            });
            break;
        case PNG_COLOR_TYPE_RGB:
            widened = widen(3, [](const std::uint8_t* in, std::uint8_t* out) {
                std::memcpy(out, in, 3);
                out[3] = 255;
            });
            break;
        case PNG_COLOR_TYPE_RGBA:
            // Reached only when the row size is not exactly four bytes a pixel; what a longer row
            // holds past its pixels is left behind.
            widened = widen(4, [](const std::uint8_t* in, std::uint8_t* out) { std::memcpy(out, in, 4); });
            break;
        case PNG_COLOR_TYPE_PALETTE: return base::unexpected(std::string("indexed colour was not expanded"));
        default: break;
    }
    // A short row and a colour type without a case both leave `widened` false and end here.
    if (!widened || image.rgba.size() != count * 4) return base::unexpected(std::string("unexpected pixel data"));
    return image;
}

}  // namespace torvane_shader_api
