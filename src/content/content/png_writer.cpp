/*
 * Encodes an RGBA picture into a PNG held in a string, calling libpng through the function table
 * of platform::png::api(). encode_png() narrows one row at a time into a reused buffer and hands
 * it to libpng, which returns the encoded bytes through append(). Errors inside libpng don't
 * return: on_error() jumps back to the setjmp in encode_png(), which frees the writer and reports
 * a failure.
 */
#include "content/png_writer.hpp"

#include <algorithm>
#include <csetjmp>
#include <vector>

#include "platform/png_library.hpp"

namespace content {

namespace {

// Only reached once a writer exists, so the library is loaded.
const platform::png::Api& lib() { return **platform::png::api(); }

// The io pointer is the output string that encode_png() registers with set_write_fn.
void append(png_structp png, png_bytep data, png_size_t size) {
    static_cast<std::string*>(lib().get_io_ptr(png))->append(reinterpret_cast<const char*>(data), size);
}
// Given a null flush function, a libpng built with stdio support may flush the io pointer as a
// FILE, which the string isn't.
void no_flush(png_structp) {}
// libpng requires that an error handler doesn't return to it, hence the jump.
void on_error(png_structp png, png_const_charp) { std::longjmp(lib().jump_buffer(png), 1); }
void on_warning(png_structp, png_const_charp) {}

struct Layout {
    int colour_type;
    std::size_t samples;
};

Layout layout_of(pictures::Channels channels) {
    switch (channels) {
        case pictures::Channels::Grey: return {PNG_COLOR_TYPE_GRAY, 1};
        case pictures::Channels::GreyAlpha: return {PNG_COLOR_TYPE_GRAY_ALPHA, 2};
        case pictures::Channels::Rgb: return {PNG_COLOR_TYPE_RGB, 3};
        case pictures::Channels::Rgba: break;
    }
    // Rgba arrives here by its break, and the return also covers a value outside the enumeration.
    return {PNG_COLOR_TYPE_RGBA, 4};
}

// One RGBA row narrowed to the stored samples.
void narrow_row(const std::uint8_t* rgba, std::uint32_t width, pictures::Channels channels, std::uint8_t* out) {
    // The source moves on four bytes a pixel whatever is kept: two pixels as Rgb read 8 bytes and
    // write 6. Dropped alpha is discarded, not blended into the colours.
    for (std::uint32_t x = 0; x < width; ++x, rgba += 4) {
        switch (channels) {
            case pictures::Channels::Grey: *out++ = rgba[0]; break;
            case pictures::Channels::GreyAlpha:
                *out++ = rgba[0];
                *out++ = rgba[3];
                break;
            case pictures::Channels::Rgb: out = std::copy_n(rgba, 3, out); break;
            case pictures::Channels::Rgba: out = std::copy_n(rgba, 4, out); break;
        }
    }
}

}  // namespace

base::Result<std::string> encode_png(const pictures::Picture& picture, pictures::Channels channels) {
    TORVANE_TRY_ASSIGN(const auto* api, platform::png::api());
    const Layout layout = layout_of(channels);
    // Declared before the jump point so that a longjmp never skips a destructor.
    std::vector<std::uint8_t> row(std::size_t{picture.width} * layout.samples);
    std::string out;
    png_structp png = api->create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, on_error, on_warning);
    if (!png) return base::fail("out of memory");
    png_infop info = api->create_info_struct(png);
    // A null `info` skips setjmp and takes the same way out. Both pointers stay unchanged between
    // setjmp and a later jump, so they are still valid to destroy here.
    if (!info || setjmp(api->jump_buffer(png))) {
        api->destroy_write_struct(&png, &info);
        return base::fail("the picture could not be encoded as PNG");
    }
    api->set_write_fn(png, &out, append, no_flush);
    // libpng treats a zero width or height as an error, so an empty picture ends in the failure
    // above.
    api->set_ihdr(png, info, picture.width, picture.height, 8, layout.colour_type, PNG_INTERLACE_NONE,
                  PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    api->write_info(png, info);
    for (std::uint32_t y = 0; y < picture.height; ++y) {
        // Widening `y` first keeps the product out of 32-bit arithmetic. With 10 pixels a row, row
        // 2 starts at byte 2 * 10 * 4 = 80.
        narrow_row(picture.rgba.data() + std::size_t(y) * picture.width * 4, picture.width, channels, row.data());
        api->write_row(png, row.data());
    }
    api->write_end(png, nullptr);
    api->destroy_write_struct(&png, &info);
    return out;
}

}  // namespace content
