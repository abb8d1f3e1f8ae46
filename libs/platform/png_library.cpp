/*
 * Loads libpng at run time and feeds it PNG bytes from memory. A table of function pointers is
 * filled symbol by symbol, and one copy of it serves the whole program. MemoryReader registers its
 * own error and read callbacks, which look the functions up in that shared table, so it must have
 * loaded before a reader is used. Errors leave libpng by longjmp to the reader's jump buffer,
 * which its user must have filled with setjmp beforehand.
 */
#include "platform/png_library.hpp"

#include <fmt/format.h>

#include <cstring>

#include "platform/dynamic_library.hpp"

namespace platform::png {
namespace {

// The first symbol that is missing ends the loading with its error, so a half-filled table is
// never returned. A function added to Api needs its line here too, or its pointer stays null.
base::Result<Api> resolve_all(std::string_view name) {
    TORVANE_TRY_ASSIGN(auto library, DynamicLibrary::open(name));
    Api api{};
    TORVANE_TRY(library.resolve("png_create_read_struct", api.create_read_struct));
    TORVANE_TRY(library.resolve("png_create_write_struct", api.create_write_struct));
    TORVANE_TRY(library.resolve("png_create_info_struct", api.create_info_struct));
    TORVANE_TRY(library.resolve("png_destroy_read_struct", api.destroy_read_struct));
    TORVANE_TRY(library.resolve("png_destroy_write_struct", api.destroy_write_struct));
    TORVANE_TRY(library.resolve("png_get_error_ptr", api.get_error_ptr));
    TORVANE_TRY(library.resolve("png_get_io_ptr", api.get_io_ptr));
    TORVANE_TRY(library.resolve("png_error", api.error));
    TORVANE_TRY(library.resolve("png_set_longjmp_fn", api.set_longjmp_fn));
    TORVANE_TRY(library.resolve("png_set_chunk_malloc_max", api.set_chunk_malloc_max));
    TORVANE_TRY(library.resolve("png_set_read_fn", api.set_read_fn));
    TORVANE_TRY(library.resolve("png_set_write_fn", api.set_write_fn));
    TORVANE_TRY(library.resolve("png_read_info", api.read_info));
    TORVANE_TRY(library.resolve("png_read_update_info", api.read_update_info));
    TORVANE_TRY(library.resolve("png_read_row", api.read_row));
    TORVANE_TRY(library.resolve("png_read_image", api.read_image));
    TORVANE_TRY(library.resolve("png_read_end", api.read_end));
    TORVANE_TRY(library.resolve("png_get_interlace_type", api.get_interlace_type));
    TORVANE_TRY(library.resolve("png_get_image_width", api.get_image_width));
    TORVANE_TRY(library.resolve("png_get_image_height", api.get_image_height));
    TORVANE_TRY(library.resolve("png_get_color_type", api.get_color_type));
    TORVANE_TRY(library.resolve("png_get_valid", api.get_valid));
    TORVANE_TRY(library.resolve("png_get_rowbytes", api.get_rowbytes));
    TORVANE_TRY(library.resolve("png_get_eXIf_1", api.get_exif));
    TORVANE_TRY(library.resolve("png_set_expand", api.set_expand));
    TORVANE_TRY(library.resolve("png_set_strip_16", api.set_strip_16));
    TORVANE_TRY(library.resolve("png_set_gray_to_rgb", api.set_gray_to_rgb));
    TORVANE_TRY(library.resolve("png_set_filler", api.set_filler));
    TORVANE_TRY(library.resolve("png_set_interlace_handling", api.set_interlace_handling));
    TORVANE_TRY(library.resolve("png_set_IHDR", api.set_ihdr));
    TORVANE_TRY(library.resolve("png_write_info", api.write_info));
    TORVANE_TRY(library.resolve("png_write_row", api.write_row));
    TORVANE_TRY(library.resolve("png_write_end", api.write_end));
    TORVANE_TRY(library.resolve("png_image_begin_read_from_memory", api.image_begin_read_from_memory));
    TORVANE_TRY(library.resolve("png_image_finish_read", api.image_finish_read));
    TORVANE_TRY(library.resolve("png_image_free", api.image_free));
    return api;
}

}  // namespace

// A missing symbol gets the same sentence as a missing library; the brackets hold the actual
// cause.
base::Result<Api> load_api(std::string_view library) {
    auto api = resolve_all(library);
    if (api) return api;
    return base::fail(fmt::format("The PNG library could not be loaded ({}). Install Debian's libpng16-16 package to read "
                            "and write PNG pictures.",
                            api.error().message()));
}

base::Result<const Api*> api() {
    // Set up once, even when several threads arrive together. A failure is kept as well, so
    // installing the package helps only after a restart. The table lives in this static, so the
    // pointer handed out stays good while the program runs.
    static const base::Result<Api> loaded = load_api();
    if (!loaded) return base::fail(loaded.error());
    return &*loaded;
}

// libpng is given `this` for both callbacks, so the reader must stay at its address while `png` is
// in use. `png` is null when libpng refuses to start, for instance over a version mismatch, and
// has to be checked first. Warnings are dropped by the empty handler.
MemoryReader::MemoryReader(const Api& library, std::string_view bytes, Texts texts, png_alloc_size_t chunk_limit)
    : api(library), bytes_(bytes), texts_(texts) {
    png = api.create_read_struct(PNG_LIBPNG_VER_STRING, this, on_error, [](png_structp, png_const_charp) {});
    if (!png) return;
    info = api.create_info_struct(png);
    // Set before anything is read, so the limit holds from the first chunk on.
    api.set_chunk_malloc_max(png, chunk_limit);
    api.set_read_fn(png, this, read_bytes);
}

MemoryReader::~MemoryReader() {
    // `info` can be null even though `png` is not, when only its creation failed.
    if (png) api.destroy_read_struct(&png, info ? &info : nullptr, nullptr);
}

// libpng requires that this handler does not return. The message is stored first, then control
// goes back to the setjmp that filled `jump`. The jump runs no destructors, so objects that own
// something belong outside the stretch between that setjmp and the libpng calls.
void MemoryReader::on_error(png_structp png, png_const_charp message) {
    auto* reader = static_cast<MemoryReader*>((*png::api())->get_error_ptr(png));
    reader->error = message ? message : reader->texts_.unnamed;
    std::longjmp(reader->jump, 1);
}

void MemoryReader::read_bytes(png_structp png, png_bytep out, std::size_t n) {
    const auto& library = **png::api();
    auto* reader = static_cast<MemoryReader*>(library.get_io_ptr(png));
    // library.error ends in on_error and does not come back, so the copy runs only when enough
    // bytes are left. With 100 bytes and at_ at 96, a request for 8 finds 4 and fails. at_ grows
    // only after this check, which keeps the subtraction from wrapping.
    if (reader->bytes_.size() - reader->at_ < n) library.error(png, reader->texts_.ended);
    std::memcpy(out, reader->bytes_.data() + reader->at_, n);
    reader->at_ += n;
}

}  // namespace platform::png
