/*
 * Loads libzip at run time and hands out one table of its functions. The first call to api() runs
 * load_api(), which has resolve_all() open the library and look up every field of Api by its
 * symbol name. The outcome stays in a static: later calls get a pointer to the same table, or the
 * same failure with its installation hint. A caller therefore checks the result of api() before it
 * calls through the table.
 */
#include "platform/zip_library.hpp"

#include <fmt/format.h>

#include "platform/dynamic_library.hpp"

namespace platform::zip {
namespace {

// All or nothing: the first symbol that does not resolve ends the load with its error, so a table
// that is returned has every function and callers need no null checks. A function added to Api
// needs its own line here.
base::Result<Api> resolve_all(std::string_view name) {
    TORVANE_TRY_ASSIGN(auto library, DynamicLibrary::open(name));
    // Value-initialized, so a field that no line below fills is null rather than indeterminate.
    Api api{};
    TORVANE_TRY(library.resolve("zip_open", api.open));
    TORVANE_TRY(library.resolve("zip_fdopen", api.fdopen));
    TORVANE_TRY(library.resolve("zip_open_from_source", api.open_from_source));
    TORVANE_TRY(library.resolve("zip_close", api.close));
    TORVANE_TRY(library.resolve("zip_discard", api.discard));
    TORVANE_TRY(library.resolve("zip_get_num_entries", api.get_num_entries));
    TORVANE_TRY(library.resolve("zip_get_name", api.get_name));
    TORVANE_TRY(library.resolve("zip_name_locate", api.name_locate));
    TORVANE_TRY(library.resolve("zip_stat_init", api.stat_init));
    TORVANE_TRY(library.resolve("zip_stat_index", api.stat_index));
    TORVANE_TRY(library.resolve("zip_file_get_external_attributes", api.file_get_external_attributes));
    TORVANE_TRY(library.resolve("zip_fopen_index", api.fopen_index));
    TORVANE_TRY(library.resolve("zip_fread", api.fread));
    TORVANE_TRY(library.resolve("zip_fclose", api.fclose));
    TORVANE_TRY(library.resolve("zip_strerror", api.strerror));
    TORVANE_TRY(library.resolve("zip_file_strerror", api.file_strerror));
    TORVANE_TRY(library.resolve("zip_get_error", api.get_error));
    TORVANE_TRY(library.resolve("zip_file_get_error", api.file_get_error));
    TORVANE_TRY(library.resolve("zip_error_init", api.error_init));
    TORVANE_TRY(library.resolve("zip_error_init_with_code", api.error_init_with_code));
    TORVANE_TRY(library.resolve("zip_error_set", api.error_set));
    TORVANE_TRY(library.resolve("zip_error_strerror", api.error_strerror));
    TORVANE_TRY(library.resolve("zip_error_code_zip", api.error_code_zip));
    TORVANE_TRY(library.resolve("zip_error_code_system", api.error_code_system));
    TORVANE_TRY(library.resolve("zip_error_to_data", api.error_to_data));
    TORVANE_TRY(library.resolve("zip_error_fini", api.error_fini));
    TORVANE_TRY(library.resolve("zip_source_file", api.source_file));
    TORVANE_TRY(library.resolve("zip_source_buffer", api.source_buffer));
    TORVANE_TRY(library.resolve("zip_source_buffer_create", api.source_buffer_create));
    TORVANE_TRY(library.resolve("zip_source_function_create", api.source_function_create));
    TORVANE_TRY(library.resolve("zip_source_keep", api.source_keep));
    TORVANE_TRY(library.resolve("zip_source_free", api.source_free));
    TORVANE_TRY(library.resolve("zip_source_open", api.source_open));
    TORVANE_TRY(library.resolve("zip_source_read", api.source_read));
    TORVANE_TRY(library.resolve("zip_source_close", api.source_close));
    TORVANE_TRY(library.resolve("zip_source_error", api.source_error));
    TORVANE_TRY(library.resolve("zip_file_add", api.file_add));
    TORVANE_TRY(library.resolve("zip_dir_add", api.dir_add));
    TORVANE_TRY(library.resolve("zip_set_file_compression", api.set_file_compression));
    TORVANE_TRY(library.resolve("zip_file_set_dostime", api.file_set_dostime));
    TORVANE_TRY(library.resolve("zip_file_set_external_attributes", api.file_set_external_attributes));
    TORVANE_TRY(library.resolve("zip_register_progress_callback_with_state", api.register_progress_callback_with_state));
    TORVANE_TRY(library.resolve("zip_register_cancel_callback_with_state", api.register_cancel_callback_with_state));
    return api;
}

}  // namespace

std::string Api::code_text(int code) const {
    zip_error_t error;
    error_init_with_code(&error, code);
    // Copied into a string before error_fini, since libzip's text belongs to the error object and
    // goes with it.
    std::string text = error_strerror(&error);
    error_fini(&error);
    return text;
}

// Keeps nothing between calls: each one opens and resolves again. The once-only rule is in api().
base::Result<Api> load_api(std::string_view library) {
    auto api = resolve_all(library);
    if (api) return api;
    return base::fail(fmt::format("The zip library could not be loaded ({}). Install Debian's libzip4 package to read "
                            "and write zip archives.",
                            api.error().message()));
}

base::Result<const Api*> api() {
    // A function-local static, so threads that arrive together on first use wait for a single
    // load. A failure is kept too: installing the library while the process runs changes nothing
    // until it is restarted.
    static const base::Result<Api> loaded = load_api();
    if (!loaded) return base::fail(loaded.error());
    // Points into the static, so callers share the table and must not free it.
    return &*loaded;
}

}  // namespace platform::zip
