// libzip, opened on the first zip archive read or written rather than linked:
// its dependency tree (the compression and crypto libraries under it) stays
// out of every command that never touches a zip. The header gives the types
// only; every call goes through the table below.
#pragma once

#include <zip.h>

#include <string>
#include <string_view>

#include "base/error.hpp"

namespace platform::zip {

// The functions the launcher calls: archives opened from a path, a
// descriptor or a source; entries by index and by name, with their raw
// names and their stat (sizes, CRC-32, method); reading entries; writing
// entries from buffers, files and sources; sources of the caller's own
// (a callback reading by position, for one handle per thread over one file).
struct Api {
    // Archives.
    decltype(&::zip_open) open;
    decltype(&::zip_fdopen) fdopen;
    decltype(&::zip_open_from_source) open_from_source;
    decltype(&::zip_close) close;
    decltype(&::zip_discard) discard;
    decltype(&::zip_get_num_entries) get_num_entries;
    decltype(&::zip_get_name) get_name;
    decltype(&::zip_name_locate) name_locate;
    decltype(&::zip_stat_init) stat_init;
    decltype(&::zip_stat_index) stat_index;
    decltype(&::zip_file_get_external_attributes) file_get_external_attributes;

    // Reading an entry.
    decltype(&::zip_fopen_index) fopen_index;
    decltype(&::zip_fread) fread;
    decltype(&::zip_fclose) fclose;

    // Errors.
    decltype(&::zip_strerror) strerror;
    decltype(&::zip_file_strerror) file_strerror;
    decltype(&::zip_get_error) get_error;
    decltype(&::zip_file_get_error) file_get_error;
    decltype(&::zip_error_init) error_init;
    decltype(&::zip_error_init_with_code) error_init_with_code;
    decltype(&::zip_error_set) error_set;
    decltype(&::zip_error_strerror) error_strerror;
    decltype(&::zip_error_code_zip) error_code_zip;
    decltype(&::zip_error_code_system) error_code_system;
    decltype(&::zip_error_to_data) error_to_data;
    decltype(&::zip_error_fini) error_fini;

    // Sources.
    decltype(&::zip_source_file) source_file;
    decltype(&::zip_source_buffer) source_buffer;
    decltype(&::zip_source_buffer_create) source_buffer_create;
    decltype(&::zip_source_function_create) source_function_create;
    decltype(&::zip_source_keep) source_keep;
    decltype(&::zip_source_free) source_free;
    decltype(&::zip_source_open) source_open;
    decltype(&::zip_source_read) source_read;
    decltype(&::zip_source_close) source_close;
    decltype(&::zip_source_error) source_error;

    // Writing entries.
    decltype(&::zip_file_add) file_add;
    decltype(&::zip_dir_add) dir_add;
    decltype(&::zip_set_file_compression) set_file_compression;
    decltype(&::zip_file_set_dostime) file_set_dostime;
    decltype(&::zip_file_set_external_attributes) file_set_external_attributes;

    // Watching the writing at close: how far it got, and a stop asked for.
    decltype(&::zip_register_progress_callback_with_state) register_progress_callback_with_state;
    decltype(&::zip_register_cancel_callback_with_state) register_cancel_callback_with_state;

    // libzip's text for one of its error codes (ZIP_ER_*).
    std::string code_text(int code) const;
};

// Opened from the named library; a failure is a sentence naming the loader's
// reason and the Debian package that brings it.
base::Result<Api> load_api(std::string_view library = "libzip.so.4");

// Loaded once for the process, on first use.
base::Result<const Api*> api();

}  // namespace platform::zip
