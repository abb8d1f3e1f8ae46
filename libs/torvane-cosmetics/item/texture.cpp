// The texture's PNG through libpng's low-level reader: palettes, low bit
// depths and transparency expanded, 16-bit samples reduced, and no gamma
// applied (the simplified reader would), so a texel keeps the bytes its
// author saved.
#include <csetjmp>
#include <cstring>
#include <limits>

#include <fmt/format.h>

#include "platform/base64.hpp"
#include "platform/png_library.hpp"
#include "torvane-cosmetics/item/texture.hpp"

namespace torvane_cosmetics {
namespace {

// libpng's own bound on what one stream may make it allocate.
constexpr png_alloc_size_t decoding_limit = 64 * 1024 * 1024;
// Applies to width and height alike, so the RGBA result is at most 64 · 64 · 4 = 16384 bytes.
constexpr std::uint32_t largest_side = 64;

}  // namespace

// Text that fails to decode is reported here; otherwise the result of decode_png_picture, picture
// or error, is returned unchanged.
Checked<ItemTexture> decode_texture(std::string_view base64) {
    auto bytes = platform::decode_base64(base64);
    if (!bytes) return base::unexpected(texture_error("the texture is not canonical Base64"));
    return decode_png_picture(*bytes);
}

// Reads the header, checks the size, requests conversions to 8-bit samples, reads the rows, then
// widens them to RGBA. The libpng calls depend on this order.
Checked<ItemTexture> decode_png_picture(std::string_view bytes) {
    auto loaded = platform::png::api();
    if (!loaded) return base::unexpected(texture_error(loaded.error().message()));
    const auto& api = **loaded;
    platform::png::MemoryReader reader(api, bytes, {"the PNG ends early", "the PNG is not readable"}, decoding_limit);
    // Both handles are needed by the calls below, so they are checked before the first of them.
    if (!reader.png || !reader.info) return base::unexpected(texture_error("out of memory"));
    // Declared before the jump point: a longjmp skips no destructor.
    std::vector<std::uint8_t> pixels;
    // Holds pointers into pixels, which must therefore not be resized once they are set.
    std::vector<png_bytep> rows;
    ItemTexture texture;
    // Returns zero when called directly and nonzero when a libpng error jumps back. It has to
    // precede the first reading call, or that call's failure would have nowhere to land.
    if (setjmp(reader.jump)) return base::unexpected(texture_error(reader.error));
    api.read_info(reader.png, reader.info);
    const std::uint32_t width = api.get_image_width(reader.png, reader.info);
    const std::uint32_t height = api.get_image_height(reader.png, reader.info);
    // Comes before the buffers are sized from these numbers. A 65 by 64 picture fails with "65x64,
    // at most 64x64".
    if (width < 1 || width > largest_side || height < 1 || height > largest_side)
        return base::unexpected(
            texture_error(fmt::format("{}x{}, at most {}x{}", width, height, largest_side, largest_side)));
    api.set_expand(reader.png);
    api.set_strip_16(reader.png);
    api.set_interlace_handling(reader.png);
    // Conversions must be requested before this call, which updates the info so that the row size
    // and colour type read afterwards describe the converted rows and not the file's own.
    api.read_update_info(reader.png, reader.info);
    const png_size_t row_bytes = api.get_rowbytes(reader.png, reader.info);
    pixels.assign(row_bytes * height, 0);
    rows.resize(height);
    for (std::uint32_t y = 0; y < height; ++y) rows[y] = pixels.data() + std::size_t{y} * row_bytes;
    api.read_image(reader.png, rows.data());

    int samples = 0;
    switch (api.get_color_type(reader.png, reader.info)) {
        case PNG_COLOR_TYPE_GRAY: samples = 1; break;
        case PNG_COLOR_TYPE_GRAY_ALPHA: samples = 2; break;
        case PNG_COLOR_TYPE_RGB: samples = 3; break;
        case PNG_COLOR_TYPE_RGBA: samples = 4; break;
        // set_expand turns palette entries into RGB or RGBA, so this case is a guard: indices must
        // not be copied as colours.
        case PNG_COLOR_TYPE_PALETTE: return base::unexpected(texture_error("unexpanded palette"));
        default: return base::unexpected(texture_error("an unknown colour type"));
    }
    // The loop below reads width · samples bytes from a row; a shorter row would send it past the
    // row's end.
    if (row_bytes < std::size_t{width} * static_cast<std::size_t>(samples))
        return base::unexpected(texture_error("unexpected pixel data"));
    texture.width = width;
    texture.height = height;
    texture.pixels.resize(std::size_t{width} * height * 4);
    for (std::uint32_t y = 0; y < height; ++y) {
        const std::uint8_t* in = rows[y];
        // Output rows are packed without padding whatever row_bytes is: at width 16, row 2 starts
        // at byte 128.
        std::uint8_t* out = texture.pixels.data() + std::size_t{y} * width * 4;
        for (std::uint32_t x = 0; x < width; ++x, in += samples, out += 4) {
            switch (samples) {
                case 1: out[0] = out[1] = out[2] = in[0], out[3] = 255; break;
                // Grey is repeated into the three colours: grey 90 with alpha 128 becomes 90, 90,
                // 90, 128. Types without alpha get 255, fully opaque.
                case 2: out[0] = out[1] = out[2] = in[0], out[3] = in[1]; break;
                case 3: std::memcpy(out, in, 3), out[3] = 255; break;
                default: std::memcpy(out, in, 4); break;
            }
        }
    }
    return texture;
}

}  // namespace torvane_cosmetics
