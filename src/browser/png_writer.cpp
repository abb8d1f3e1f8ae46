/*
 * Encodes an RGBA picture as PNG in memory through libpng, whose write callback appends to a
 * string and whose errors jump back into encode_png().
 */
#include "browser/png_writer.hpp"

#include <csetjmp>

#include <png.h>

namespace browser {

namespace {

void append(png_structp png, png_bytep data, png_size_t size) {
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), size);
}
void no_flush(png_structp) {}
// libpng requires that an error handler never returns, hence the jump.
void on_error(png_structp png, png_const_charp) { std::longjmp(png_jmpbuf(png), 1); }
void on_warning(png_structp, png_const_charp) {}

}  // namespace

platform::Result<std::string> encode_png(const pictures::Picture& picture) {
    std::string out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, on_error, on_warning);
    if (!png) return platform::fail("out of memory");
    png_infop info = png_create_info_struct(png);
    // The jump target must be set before the write calls below, as each may end in on_error().
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return platform::fail("the picture could not be encoded as PNG");
    }
    png_set_write_fn(png, &out, append, no_flush);
    png_set_IHDR(png, info, picture.width, picture.height, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // Rows are packed at four bytes a pixel: at width 16, row 2 starts at byte 128. `rgba` must
    // hold width * height * 4 bytes.
    for (std::uint32_t y = 0; y < picture.height; ++y)
        png_write_row(png, const_cast<png_bytep>(picture.rgba.data() + std::size_t(y) * picture.width * 4));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

}  // namespace browser
