// libzip, opened on the first native jar: its dependency tree (the crypto
// library among it) stays out of every command that never unpacks one.
#pragma once

#include <zip.h>

#include "base/error.hpp"

namespace mojang {

struct ZipApi {
    zip_t* (*fdopen)(int, int, int*);
    void (*discard)(zip_t*);
    zip_int64_t (*get_num_entries)(zip_t*, zip_flags_t);
    const char* (*get_name)(zip_t*, zip_uint64_t, zip_flags_t);
    zip_file_t* (*fopen_index)(zip_t*, zip_uint64_t, zip_flags_t);
    zip_int64_t (*fread)(zip_file_t*, void*, zip_uint64_t);
    int (*fclose)(zip_file_t*);
    const char* (*strerror)(zip_t*);
    const char* (*file_strerror)(zip_file_t*);
    void (*error_init_with_code)(zip_error_t*, int);
    const char* (*error_strerror)(zip_error_t*);
    void (*error_fini)(zip_error_t*);
};

// Loaded once for the process; the failure names the library and its reason.
base::Result<const ZipApi*> zip_api();

}  // namespace mojang
