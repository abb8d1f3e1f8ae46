// libzip opened on the first archive rather than linked: its dependency tree
// (the crypto library among it) stays out of every command that never reads
// or writes a zip. Each function of libzip the launcher calls is defined here
// and forwards to the library's own.
#include <zip.h>

#include "platform/dynamic_library.hpp"

namespace {

// Defines libzip entry points under their own C names, so calls written against zip.h link to
// these bodies without libzip on the link line. A body looks up its namesake in the shared library
// on its first call, keeps the pointer in a static local, and passes arguments and result through
// unchanged. Ownership and error rules therefore remain those of libzip. A call to a libzip
// function not yet listed needs a forwarder of the same shape. The 4 in the library's name is its
// ABI number, which the zip.h compiled against has to match.
constexpr const char* library = "libzip.so.4";

}  // namespace

extern "C" {

int zip_close(zip_t * a0) {
    // decltype takes the pointer type from the declaration in zip.h, so the signature is not
    // spelled a second time. The quoted name is not checked by the compiler and must stay equal to
    // the function's. A static local is set once, even when several threads make the first call
    // together.
    static const auto f = platform::required_function<decltype(&zip_close)>(library, "zip_close");
    return f(a0);
}
// Ends an archive without writing its changes; a caller also needs it after a failed zip_close,
// which leaves the archive open.
void zip_discard(zip_t * a0) {
    static const auto f = platform::required_function<decltype(&zip_discard)>(library, "zip_discard");
    f(a0);
}
// Releases what the error object holds, not the object itself, which stays the caller's.
void zip_error_fini(zip_error_t * a0) {
    static const auto f = platform::required_function<decltype(&zip_error_fini)>(library, "zip_error_fini");
    f(a0);
}
// Has to run before the error object is used: a zip_error_t on the stack starts with undefined
// contents.
void zip_error_init(zip_error_t * a0) {
    static const auto f = platform::required_function<decltype(&zip_error_init)>(library, "zip_error_init");
    f(a0);
}
void zip_error_init_with_code(zip_error_t * a0, int a1) {
    static const auto f = platform::required_function<decltype(&zip_error_init_with_code)>(library, "zip_error_init_with_code");
    f(a0, a1);
}
// The text can belong to the error object, so it must be used or copied before zip_error_fini.
const char * zip_error_strerror(zip_error_t * a0) {
    static const auto f = platform::required_function<decltype(&zip_error_strerror)>(library, "zip_error_strerror");
    return f(a0);
}
int zip_fclose(zip_file_t * a0) {
    static const auto f = platform::required_function<decltype(&zip_fclose)>(library, "zip_fclose");
    return f(a0);
}
// On success the archive takes over the descriptor and the caller must not close it as well.
zip_t * zip_fdopen(int a0, int a1, int * a2) {
    static const auto f = platform::required_function<decltype(&zip_fdopen)>(library, "zip_fdopen");
    return f(a0, a1, a2);
}
// A source that was added belongs to the archive; when the result is -1 the caller still has to
// free it.
zip_int64_t zip_file_add(zip_t * a0, const char * a1, zip_source_t * a2, zip_flags_t a3) {
    static const auto f = platform::required_function<decltype(&zip_file_add)>(library, "zip_file_add");
    return f(a0, a1, a2, a3);
}
zip_error_t * zip_file_get_error(zip_file_t * a0) {
    static const auto f = platform::required_function<decltype(&zip_file_get_error)>(library, "zip_file_get_error");
    return f(a0);
}
int zip_file_get_external_attributes(zip_t * a0, zip_uint64_t a1, zip_flags_t a2, zip_uint8_t * a3, zip_uint32_t * a4) {
    static const auto f = platform::required_function<decltype(&zip_file_get_external_attributes)>(library, "zip_file_get_external_attributes");
    return f(a0, a1, a2, a3, a4);
}
int zip_file_set_dostime(zip_t * a0, zip_uint64_t a1, zip_uint16_t a2, zip_uint16_t a3, zip_flags_t a4) {
    static const auto f = platform::required_function<decltype(&zip_file_set_dostime)>(library, "zip_file_set_dostime");
    return f(a0, a1, a2, a3, a4);
}
int zip_file_set_external_attributes(zip_t * a0, zip_uint64_t a1, zip_flags_t a2, zip_uint8_t a3, zip_uint32_t a4) {
    static const auto f = platform::required_function<decltype(&zip_file_set_external_attributes)>(library, "zip_file_set_external_attributes");
    return f(a0, a1, a2, a3, a4);
}
zip_file_t * zip_fopen_index(zip_t * a0, zip_uint64_t a1, zip_flags_t a2) {
    static const auto f = platform::required_function<decltype(&zip_fopen_index)>(library, "zip_fopen_index");
    return f(a0, a1, a2);
}
// The signed result tells three cases apart: the bytes read, 0 at the end of the entry, and -1 on
// failure.
zip_int64_t zip_fread(zip_file_t * a0, void * a1, zip_uint64_t a2) {
    static const auto f = platform::required_function<decltype(&zip_fread)>(library, "zip_fread");
    return f(a0, a1, a2);
}
zip_error_t * zip_get_error(zip_t * a0) {
    static const auto f = platform::required_function<decltype(&zip_get_error)>(library, "zip_get_error");
    return f(a0);
}
// The name belongs to the archive: the caller must not free it.
const char * zip_get_name(zip_t * a0, zip_uint64_t a1, zip_flags_t a2) {
    static const auto f = platform::required_function<decltype(&zip_get_name)>(library, "zip_get_name");
    return f(a0, a1, a2);
}
zip_int64_t zip_get_num_entries(zip_t * a0, zip_flags_t a1) {
    static const auto f = platform::required_function<decltype(&zip_get_num_entries)>(library, "zip_get_num_entries");
    return f(a0, a1);
}
// The result is -1 when the name is not found, so it needs a test before it serves as an unsigned
// index.
zip_int64_t zip_name_locate(zip_t * a0, const char * a1, zip_flags_t a2) {
    static const auto f = platform::required_function<decltype(&zip_name_locate)>(library, "zip_name_locate");
    return f(a0, a1, a2);
}
// Success hands the source to the archive; after a null result it is still the caller's to free.
zip_t * zip_open_from_source(zip_source_t * a0, int a1, zip_error_t * a2) {
    static const auto f = platform::required_function<decltype(&zip_open_from_source)>(library, "zip_open_from_source");
    return f(a0, a1, a2);
}
int zip_set_file_compression(zip_t * a0, zip_uint64_t a1, zip_int32_t a2, zip_uint32_t a3) {
    static const auto f = platform::required_function<decltype(&zip_set_file_compression)>(library, "zip_set_file_compression");
    return f(a0, a1, a2, a3);
}
// libzip reads from the buffer itself, not from a copy, so with `a3` zero the caller must keep it
// alive as long as the source uses it.
zip_source_t * zip_source_buffer(zip_t * a0, const void * a1, zip_uint64_t a2, int a3) {
    static const auto f = platform::required_function<decltype(&zip_source_buffer)>(library, "zip_source_buffer");
    return f(a0, a1, a2, a3);
}
zip_source_t * zip_source_buffer_create(const void * a0, zip_uint64_t a1, int a2, zip_error_t * a3) {
    static const auto f = platform::required_function<decltype(&zip_source_buffer_create)>(library, "zip_source_buffer_create");
    return f(a0, a1, a2, a3);
}
int zip_source_close(zip_source_t * a0) {
    static const auto f = platform::required_function<decltype(&zip_source_close)>(library, "zip_source_close");
    return f(a0);
}
zip_error_t * zip_source_error(zip_source_t * a0) {
    static const auto f = platform::required_function<decltype(&zip_source_error)>(library, "zip_source_error");
    return f(a0);
}
// Drops one reference and destroys the source with the last one; zip_source_keep is its
// counterpart.
void zip_source_free(zip_source_t * a0) {
    static const auto f = platform::required_function<decltype(&zip_source_free)>(library, "zip_source_free");
    f(a0);
}
void zip_source_keep(zip_source_t * a0) {
    static const auto f = platform::required_function<decltype(&zip_source_keep)>(library, "zip_source_keep");
    f(a0);
}
// Must succeed before zip_source_read, and is paired with zip_source_close.
int zip_source_open(zip_source_t * a0) {
    static const auto f = platform::required_function<decltype(&zip_source_open)>(library, "zip_source_open");
    return f(a0);
}
zip_int64_t zip_source_read(zip_source_t * a0, void * a1, zip_uint64_t a2) {
    static const auto f = platform::required_function<decltype(&zip_source_read)>(library, "zip_source_read");
    return f(a0, a1, a2);
}
int zip_stat_index(zip_t * a0, zip_uint64_t a1, zip_flags_t a2, zip_stat_t * a3) {
    static const auto f = platform::required_function<decltype(&zip_stat_index)>(library, "zip_stat_index");
    return f(a0, a1, a2, a3);
}
void zip_stat_init(zip_stat_t * a0) {
    static const auto f = platform::required_function<decltype(&zip_stat_init)>(library, "zip_stat_init");
    f(a0);
}
const char * zip_strerror(zip_t * a0) {
    static const auto f = platform::required_function<decltype(&zip_strerror)>(library, "zip_strerror");
    return f(a0);
}

}  // extern "C"
