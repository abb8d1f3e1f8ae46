/*
 * Looks up libarchive's functions by name at run time and hands out one shared table of them; the
 * first library or symbol that can't be found ends the load with its error.
 */
#include "archive_api.hpp"

#include "platform/dynamic_library.hpp"

namespace build_import {
namespace {

base::Result<ArchiveApi> load() {
    TORVANE_TRY_ASSIGN(auto library, platform::DynamicLibrary::open("libarchive.so.13"));
    ArchiveApi api{};
// The field's declared type gives the symbol its signature, so the field and the name on each line
// must mean the same function.
#define TORVANE_ARCHIVE(field, name) api.field = TORVANE_TRY_VALUE(library.function<decltype(api.field)>(name))
    TORVANE_ARCHIVE(read_new, "archive_read_new");
    TORVANE_ARCHIVE(support_gzip, "archive_read_support_filter_gzip");
    TORVANE_ARCHIVE(support_tar, "archive_read_support_format_tar");
    TORVANE_ARCHIVE(open_filename, "archive_read_open_filename");
    TORVANE_ARCHIVE(open_memory, "archive_read_open_memory");
    TORVANE_ARCHIVE(next_header, "archive_read_next_header");
    TORVANE_ARCHIVE(read_data, "archive_read_data");
    TORVANE_ARCHIVE(read_free, "archive_read_free");
    TORVANE_ARCHIVE(error_string, "archive_error_string");
    TORVANE_ARCHIVE(entry_pathname, "archive_entry_pathname");
    TORVANE_ARCHIVE(entry_filetype, "archive_entry_filetype");
#undef TORVANE_ARCHIVE
    return api;
}

}  // namespace

base::Result<const ArchiveApi*> archive_api() {
    // Loaded once per process, and a failure is kept as well: later calls return the same error
    // without trying again.
    static const base::Result<ArchiveApi> loaded = load();
    if (!loaded) return base::fail(loaded.error());
    return &*loaded;
}

}  // namespace build_import
