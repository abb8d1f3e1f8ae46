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

const platform::png::Api& lib() { return **platform::png::api(); }

struct State {
    std::string error;
    std::jmp_buf jump;
    std::string_view bytes;
    std::size_t at = 0;
};

void on_error(png_structp png, png_const_charp message) {
    auto* state = static_cast<State*>(lib().get_error_ptr(png));
    state->error = message ? message : "PNG error";
    std::longjmp(state->jump, 1);
}
void on_warning(png_structp, png_const_charp) {}

void read_bytes(png_structp png, png_bytep out, size_t n) {
    auto* state = static_cast<State*>(lib().get_io_ptr(png));
    if (state->bytes.size() - state->at < n) lib().error(png, "unexpected end of file");
    std::memcpy(out, state->bytes.data() + state->at, n);
    state->at += n;
}

struct Reader {
    const platform::png::Api& api;
    State state;
    png_structp png = nullptr;
    png_infop info = nullptr;
    explicit Reader(const platform::png::Api& a) : api(a) {
        png = api.create_read_struct(PNG_LIBPNG_VER_STRING, &state, on_error, on_warning);
        if (png) info = api.create_info_struct(png);
        if (png) api.set_chunk_malloc_max(png, decoding_limit);
    }
    ~Reader() { api.destroy_read_struct(&png, info ? &info : nullptr, nullptr); }
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;
};

}  // namespace

base::expected<TextureImage, std::string> check_texture(std::string_view bytes) {
    auto loaded = platform::png::api();
    if (!loaded) return base::unexpected(loaded.error().message());
    const auto& api = **loaded;
    Reader reader(api);
    if (!reader.png || !reader.info) return base::unexpected(std::string("out of memory"));
    reader.state.bytes = bytes;
    // Declared before the jump point: a longjmp skips no destructor.
    std::vector<std::uint8_t> pixels;
    std::vector<png_bytep> rows;
    if (setjmp(reader.state.jump)) return base::unexpected(reader.state.error);
    api.set_read_fn(reader.png, &reader.state, read_bytes);
    api.read_info(reader.png, reader.info);
    const std::uint32_t width = api.get_image_width(reader.png, reader.info);
    const std::uint32_t height = api.get_image_height(reader.png, reader.info);
    if (width < 1 || width > 2048 || height < 1 || height > 2048)
        return base::unexpected(fmt::format("{}×{}; a texture is at most 2048×2048", width, height));
    api.set_expand(reader.png);  // palette to RGB, grey below 8 bits to 8, tRNS to alpha
    api.set_strip_16(reader.png);
    api.set_interlace_handling(reader.png);
    api.read_update_info(reader.png, reader.info);
    const png_size_t row_bytes = api.get_rowbytes(reader.png, reader.info);
    if (row_bytes != 0 && height > std::numeric_limits<std::size_t>::max() / row_bytes)
        return base::unexpected(std::string("too large"));
    pixels.assign(row_bytes * height, 0);
    rows.resize(height);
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
            widened = widen(4, [](const std::uint8_t* in, std::uint8_t* out) { std::memcpy(out, in, 4); });
            break;
        case PNG_COLOR_TYPE_PALETTE: return base::unexpected(std::string("indexed colour was not expanded"));
        default: break;
    }
    if (!widened || image.rgba.size() != count * 4) return base::unexpected(std::string("unexpected pixel data"));
    return image;
}

}  // namespace torvane_shader_api
