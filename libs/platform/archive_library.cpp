/*
 * Fills a table of libarchive function pointers at run time and shares it across the process.
 * Callers go through api(), which on first use runs load_api(); that has resolve_all() open the
 * library and look up each symbol, and turns a failure into a message for the user. The outcome,
 * good or bad, is kept for later calls.
 */
#include "platform/archive_library.hpp"

#include <fmt/format.h>

#include "platform/dynamic_library.hpp"

namespace platform::archive {
namespace {

// All or nothing: the first symbol that cannot be resolved ends the load with its error, so a
// table that is returned has each pointer filled in.
base::Result<Api> resolve_all(std::string_view name) {
    TORVANE_TRY_ASSIGN(auto library, DynamicLibrary::open(name));
    Api api{};
    TORVANE_TRY(library.resolve("archive_read_new", api.read_new));
    TORVANE_TRY(library.resolve("archive_read_free", api.read_free));
    TORVANE_TRY(library.resolve("archive_read_support_filter_gzip", api.support_filter_gzip));
    TORVANE_TRY(library.resolve("archive_read_support_format_tar", api.support_format_tar));
    TORVANE_TRY(library.resolve("archive_read_support_format_gnutar", api.support_format_gnutar));
    TORVANE_TRY(library.resolve("archive_read_support_format_zip", api.support_format_zip));
    TORVANE_TRY(library.resolve("archive_read_open_filename", api.open_filename));
    TORVANE_TRY(library.resolve("archive_read_open_memory", api.open_memory));
    TORVANE_TRY(library.resolve("archive_read_open", api.open));
    TORVANE_TRY(library.resolve("archive_read_next_header", api.next_header));
    TORVANE_TRY(library.resolve("archive_read_data", api.read_data));
    TORVANE_TRY(library.resolve("archive_error_string", api.error_string));
    TORVANE_TRY(library.resolve("archive_entry_pathname", api.entry_pathname));
    TORVANE_TRY(library.resolve("archive_entry_filetype", api.entry_filetype));
    TORVANE_TRY(library.resolve("archive_entry_symlink", api.entry_symlink));
    TORVANE_TRY(library.resolve("archive_entry_hardlink", api.entry_hardlink));
    TORVANE_TRY(library.resolve("archive_entry_perm", api.entry_perm));
    return api;
}

}  // namespace

base::Result<Api> load_api(std::string_view library) {
    auto api = resolve_all(library);
    // Only a failure is reworded, with the loader's reason inside the installation hint.
    if (api) return api;
    return base::fail(fmt::format("The archive library could not be loaded ({}). Install Debian's libarchive13 package "
                                  "to unpack archives.",
                                  api.error().message()));
}

base::Result<const Api*> api() {
    // Initialised once even when threads race here. A failure is kept too, so installing the
    // library helps only after a restart.
    static const base::Result<Api> loaded = load_api();
    if (!loaded) return base::fail(loaded.error());
    // Points into the static result, so callers share one table and release nothing.
    return &*loaded;
}

}  // namespace platform::archive
