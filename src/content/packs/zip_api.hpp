// libzip, opened on the first pack or backup: its dependency tree (the crypto
// library among it) stays out of every command that never touches a zip.
#pragma once

#include <zip.h>

#include "base/error.hpp"

namespace packs {

struct ZipApi {
    zip_t* (*fdopen)(int, int, int*);
    zip_t* (*open)(const char*, int, int*);
    void (*discard)(zip_t*);
    int (*close)(zip_t*);
    zip_int64_t (*get_num_entries)(zip_t*, zip_flags_t);
    const char* (*get_name)(zip_t*, zip_uint64_t, zip_flags_t);
    zip_int64_t (*name_locate)(zip_t*, const char*, zip_flags_t);
    zip_file_t* (*fopen_index)(zip_t*, zip_uint64_t, zip_flags_t);
    zip_int64_t (*fread)(zip_file_t*, void*, zip_uint64_t);
    int (*fclose)(zip_file_t*);
    const char* (*strerror)(zip_t*);
    const char* (*file_strerror)(zip_file_t*);
    void (*error_init_with_code)(zip_error_t*, int);
    const char* (*error_strerror)(zip_error_t*);
    void (*error_fini)(zip_error_t*);
    zip_source_t* (*source_file)(zip_t*, const char*, zip_uint64_t, zip_int64_t);
    void (*source_free)(zip_source_t*);
    zip_int64_t (*file_add)(zip_t*, const char*, zip_source_t*, zip_flags_t);
    int (*set_file_compression)(zip_t*, zip_uint64_t, zip_int32_t, zip_uint32_t);
    int (*file_set_dostime)(zip_t*, zip_uint64_t, zip_uint16_t, zip_uint16_t, zip_flags_t);
    int (*file_get_external_attributes)(zip_t*, zip_uint64_t, zip_flags_t, zip_uint8_t*, zip_uint32_t*);
    int (*file_set_external_attributes)(zip_t*, zip_uint64_t, zip_flags_t, zip_uint8_t, zip_uint32_t);
    zip_source_t* (*source_buffer)(zip_t*, const void*, zip_uint64_t, int);
    zip_source_t* (*source_buffer_create)(const void*, zip_uint64_t, int, zip_error_t*);
    zip_t* (*open_from_source)(zip_source_t*, int, zip_error_t*);
    void (*error_init)(zip_error_t*);

    // The text of a libzip error code.
    std::string code_text(int code) const;
};

// Loaded once for the process; the failure names the library and its reason.
base::Result<const ZipApi*> zip_api();

}  // namespace packs
