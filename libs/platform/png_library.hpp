// libpng, opened on the first PNG picture read or written rather than linked:
// every command that shows no picture starts without mapping it (and the
// compression library under it). Its header gives the types only.
#pragma once

#include <png.h>

#include <csetjmp>
#include <cstddef>
#include <string>
#include <string_view>

#include "base/error.hpp"

namespace platform::png {

// The functions the launcher calls.
struct Api {
    decltype(&::png_create_read_struct) create_read_struct;
    decltype(&::png_create_write_struct) create_write_struct;
    decltype(&::png_create_info_struct) create_info_struct;
    decltype(&::png_destroy_read_struct) destroy_read_struct;
    decltype(&::png_destroy_write_struct) destroy_write_struct;
    decltype(&::png_get_error_ptr) get_error_ptr;
    decltype(&::png_get_io_ptr) get_io_ptr;
    decltype(&::png_error) error;
    decltype(&::png_set_longjmp_fn) set_longjmp_fn;
    decltype(&::png_set_chunk_malloc_max) set_chunk_malloc_max;
    decltype(&::png_set_read_fn) set_read_fn;
    decltype(&::png_set_write_fn) set_write_fn;
    decltype(&::png_read_info) read_info;
    decltype(&::png_read_update_info) read_update_info;
    decltype(&::png_read_row) read_row;
    decltype(&::png_read_image) read_image;
    decltype(&::png_read_end) read_end;
    decltype(&::png_get_interlace_type) get_interlace_type;
    decltype(&::png_get_image_width) get_image_width;
    decltype(&::png_get_image_height) get_image_height;
    decltype(&::png_get_color_type) get_color_type;
    decltype(&::png_get_valid) get_valid;
    decltype(&::png_get_rowbytes) get_rowbytes;
    decltype(&::png_get_eXIf_1) get_exif;
    decltype(&::png_set_expand) set_expand;
    decltype(&::png_set_strip_16) set_strip_16;
    decltype(&::png_set_gray_to_rgb) set_gray_to_rgb;
    decltype(&::png_set_filler) set_filler;
    decltype(&::png_set_interlace_handling) set_interlace_handling;
    decltype(&::png_set_IHDR) set_ihdr;
    decltype(&::png_write_info) write_info;
    decltype(&::png_write_row) write_row;
    decltype(&::png_write_end) write_end;
    decltype(&::png_image_begin_read_from_memory) image_begin_read_from_memory;
    decltype(&::png_image_finish_read) image_finish_read;
    decltype(&::png_image_free) image_free;

    // libpng's own jump buffer of `png` (what the png_jmpbuf macro gives).
    std::jmp_buf& jump_buffer(png_structp png) const { return *set_longjmp_fn(png, std::longjmp, sizeof(std::jmp_buf)); }
};

// Opened from the named library; a failure is a sentence naming the loader's
// reason and the Debian package that brings it.
base::Result<Api> load_api(std::string_view library = "libpng16.so.16");

// Loaded once for the process, on first use.
base::Result<const Api*> api();

// A read of PNG bytes held in memory. libpng's errors keep their sentence in
// `error` and jump to `jump`, which the caller sets with setjmp before its
// first libpng call; `png` and `info` are null when libpng had no memory.
// `api` is the process's own (what `api()` gives), as libpng's calls back use it.
class MemoryReader {
public:
    struct Texts {
        const char* ended;    // the bytes end before the picture does
        const char* unnamed;  // libpng gave no sentence
    };
    MemoryReader(const Api& api, std::string_view bytes, Texts texts, png_alloc_size_t chunk_limit);
    ~MemoryReader();
    MemoryReader(const MemoryReader&) = delete;
    MemoryReader& operator=(const MemoryReader&) = delete;

    const Api& api;
    png_structp png = nullptr;
    png_infop info = nullptr;
    std::string error;
    std::jmp_buf jump;

private:
    static void on_error(png_structp png, png_const_charp message);
    static void read_bytes(png_structp png, png_bytep out, std::size_t n);

    std::string_view bytes_;
    std::size_t at_ = 0;
    Texts texts_;
};

}  // namespace platform::png
