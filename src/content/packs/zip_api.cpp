/*
 * Opens libzip at run time and fills a table of function pointers, through which callers reach the
 * library. The first call of zip_api does the loading, and later calls get the same outcome.
 */
#include "packs/zip_api.hpp"

#include "platform/dynamic_library.hpp"

namespace packs {
namespace {

base::Result<ZipApi> load() {
    TORVANE_TRY_ASSIGN(auto library, platform::DynamicLibrary::open("libzip.so.4"));
    ZipApi api{};
// The type comes from the struct's field, so each signature is declared in one place; the name
// string must match the function that field describes.
#define TORVANE_ZIP(field, name) api.field = TORVANE_TRY_VALUE(library.function<decltype(api.field)>(name))
    TORVANE_ZIP(fdopen, "zip_fdopen");
    TORVANE_ZIP(open, "zip_open");
    TORVANE_ZIP(discard, "zip_discard");
    TORVANE_ZIP(close, "zip_close");
    TORVANE_ZIP(get_num_entries, "zip_get_num_entries");
    TORVANE_ZIP(get_name, "zip_get_name");
    TORVANE_ZIP(name_locate, "zip_name_locate");
    TORVANE_ZIP(fopen_index, "zip_fopen_index");
    TORVANE_ZIP(fread, "zip_fread");
    TORVANE_ZIP(fclose, "zip_fclose");
    TORVANE_ZIP(strerror, "zip_strerror");
    TORVANE_ZIP(file_strerror, "zip_file_strerror");
    TORVANE_ZIP(error_init_with_code, "zip_error_init_with_code");
    TORVANE_ZIP(error_strerror, "zip_error_strerror");
    TORVANE_ZIP(error_fini, "zip_error_fini");
    TORVANE_ZIP(source_file, "zip_source_file");
    TORVANE_ZIP(source_free, "zip_source_free");
    TORVANE_ZIP(file_add, "zip_file_add");
    TORVANE_ZIP(set_file_compression, "zip_set_file_compression");
    TORVANE_ZIP(file_set_dostime, "zip_file_set_dostime");
    TORVANE_ZIP(file_get_external_attributes, "zip_file_get_external_attributes");
    TORVANE_ZIP(file_set_external_attributes, "zip_file_set_external_attributes");
    TORVANE_ZIP(source_buffer, "zip_source_buffer");
    TORVANE_ZIP(source_buffer_create, "zip_source_buffer_create");
    TORVANE_ZIP(open_from_source, "zip_open_from_source");
    TORVANE_ZIP(error_init, "zip_error_init");
#undef TORVANE_ZIP
    return api;
}

}  // namespace

std::string ZipApi::code_text(int code) const {
    zip_error_t error;
    error_init_with_code(&error, code);
    // Copied before error_fini, because libzip's text is valid only until the error is finalised.
    std::string text = error_strerror(&error);
    error_fini(&error);
    return text;
}

base::Result<const ZipApi*> zip_api() {
    // A failed load is kept as well: it is not tried again while the process runs.
    static const base::Result<ZipApi> loaded = load();
    if (!loaded) return base::fail(loaded.error());
    // Points into the static result, so it stays valid and the caller must not free it.
    return &*loaded;
}

}  // namespace packs
