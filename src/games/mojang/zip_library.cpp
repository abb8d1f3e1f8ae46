/*
 * Looks up the libzip functions in the shared library at run time and hands out one table of them
 * for the whole process; a single missing symbol fails the load, so a returned table is complete.
 */
#include "mojang/zip_library.hpp"

#include "platform/dynamic_library.hpp"

namespace mojang {
namespace {

base::Result<ZipApi> load() {
    TORVANE_TRY_ASSIGN(auto library, platform::DynamicLibrary::open("libzip.so.4"));
    ZipApi api{};
#define TORVANE_ZIP(field, name) api.field = TORVANE_TRY_VALUE(library.function<decltype(api.field)>(name))
    TORVANE_ZIP(fdopen, "zip_fdopen");
    TORVANE_ZIP(discard, "zip_discard");
    TORVANE_ZIP(get_num_entries, "zip_get_num_entries");
    TORVANE_ZIP(get_name, "zip_get_name");
    TORVANE_ZIP(fopen_index, "zip_fopen_index");
    TORVANE_ZIP(fread, "zip_fread");
    TORVANE_ZIP(fclose, "zip_fclose");
    TORVANE_ZIP(strerror, "zip_strerror");
    TORVANE_ZIP(file_strerror, "zip_file_strerror");
    TORVANE_ZIP(error_init_with_code, "zip_error_init_with_code");
    TORVANE_ZIP(error_strerror, "zip_error_strerror");
    TORVANE_ZIP(error_fini, "zip_error_fini");
#undef TORVANE_ZIP
    return api;
}

}  // namespace

base::Result<const ZipApi*> zip_api() {
    // Initialised once, even with several threads calling. A failure is kept as well, so later
    // calls repeat it without another try.
    static const base::Result<ZipApi> loaded = load();
    if (!loaded) return base::fail(loaded.error());
    return &*loaded;
}

}  // namespace mojang
