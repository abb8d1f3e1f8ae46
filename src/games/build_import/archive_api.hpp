// libarchive, opened on the first tar.gz build: its dependency tree stays out
// of every command that never reads one.
#pragma once

#include <archive.h>
#include <archive_entry.h>

#include "base/error.hpp"

namespace build_import {

struct ArchiveApi {
    decltype(&::archive_read_new) read_new;
    decltype(&::archive_read_support_filter_gzip) support_gzip;
    decltype(&::archive_read_support_format_tar) support_tar;
    decltype(&::archive_read_open_filename) open_filename;
    decltype(&::archive_read_open_memory) open_memory;
    decltype(&::archive_read_next_header) next_header;
    decltype(&::archive_read_data) read_data;
    decltype(&::archive_read_free) read_free;
    decltype(&::archive_error_string) error_string;
    decltype(&::archive_entry_pathname) entry_pathname;
    decltype(&::archive_entry_filetype) entry_filetype;
};

base::Result<const ArchiveApi*> archive_api();

}  // namespace build_import
