// libarchive, opened on the first archive unpacked rather than linked: its
// dependency tree (XML, ICU and the compressors) stays out of every command
// that never reads a tarball. The headers give the types only; every call
// goes through the table below.
#pragma once

#include <archive.h>
#include <archive_entry.h>

#include <string_view>

#include "base/error.hpp"

namespace platform::archive {

// The functions the launcher calls: a reader with its filters and formats,
// opened from a path, memory or the caller's own callbacks; entries read one
// after the other with their names, types, links and permissions.
struct Api {
    // A reader and what it accepts.
    decltype(&::archive_read_new) read_new;
    decltype(&::archive_read_free) read_free;
    decltype(&::archive_read_support_filter_gzip) support_filter_gzip;
    decltype(&::archive_read_support_format_tar) support_format_tar;
    decltype(&::archive_read_support_format_gnutar) support_format_gnutar;
    decltype(&::archive_read_support_format_zip) support_format_zip;

    // Opening it.
    decltype(&::archive_read_open_filename) open_filename;
    decltype(&::archive_read_open_memory) open_memory;
    decltype(&::archive_read_open) open;

    // Entries.
    decltype(&::archive_read_next_header) next_header;
    decltype(&::archive_read_data) read_data;
    decltype(&::archive_error_string) error_string;
    decltype(&::archive_entry_pathname) entry_pathname;
    decltype(&::archive_entry_filetype) entry_filetype;
    decltype(&::archive_entry_symlink) entry_symlink;
    decltype(&::archive_entry_hardlink) entry_hardlink;
    decltype(&::archive_entry_perm) entry_perm;
};

// Opened from the named library; a failure is a sentence naming the loader's
// reason and the Debian package that brings it.
base::Result<Api> load_api(std::string_view library = "libarchive.so.13");

// Loaded once for the process, on first use.
base::Result<const Api*> api();

}  // namespace platform::archive
