#include "content/png_writer.hpp"

#include <csetjmp>

#include "platform/png_library.hpp"

namespace content {

namespace {

// Only reached once a writer exists, so the library is loaded.
const platform::png::Api& lib() { return **platform::png::api(); }

void append(png_structp png, png_bytep data, png_size_t size) {
    static_cast<std::string*>(lib().get_io_ptr(png))->append(reinterpret_cast<const char*>(data), size);
}
void no_flush(png_structp) {}
void on_error(png_structp png, png_const_charp) { std::longjmp(lib().jump_buffer(png), 1); }
void on_warning(png_structp, png_const_charp) {}

}  // namespace

base::Result<std::string> encode_png(const pictures::Picture& picture) {
    TORVANE_TRY_ASSIGN(const auto* api, platform::png::api());
    std::string out;
    png_structp png = api->create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, on_error, on_warning);
    if (!png) return base::fail("out of memory");
    png_infop info = api->create_info_struct(png);
    if (!info || setjmp(api->jump_buffer(png))) {
        api->destroy_write_struct(&png, &info);
        return base::fail("the picture could not be encoded as PNG");
    }
    api->set_write_fn(png, &out, append, no_flush);
    api->set_ihdr(png, info, picture.width, picture.height, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                  PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    api->write_info(png, info);
    for (std::uint32_t y = 0; y < picture.height; ++y)
        api->write_row(png, const_cast<png_bytep>(picture.rgba.data() + std::size_t(y) * picture.width * 4));
    api->write_end(png, nullptr);
    api->destroy_write_struct(&png, &info);
    return out;
}

}  // namespace content
