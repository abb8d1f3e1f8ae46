// libarchive opened on the first source archive rather than linked: its
// dependency tree stays out of every command that never unpacks one. Each
// function the launcher calls is defined here and forwards to the library's own.
#include <archive.h>
#include <archive_entry.h>

#include "platform/dynamic_library.hpp"

namespace {

// The file name includes the library's ABI number, so a system that has just another major version
// does not satisfy it.
constexpr const char* library = "libarchive.so.13";

}  // namespace

extern "C" {

// All forwarders here work alike. The static pointer is looked up on the first call and kept, and
// C++ makes that initialization happen once even when threads arrive together. The pointer's type
// comes from the declaration in libarchive's header, so it keeps the signature given there. A
// further libarchive function needs a forwarder of its own before the launcher can call it.
__LA_MODE_T archive_entry_filetype(struct archive_entry * a0) {
    static const auto f = platform::required_function<decltype(&archive_entry_filetype)>(library, "archive_entry_filetype");
    return f(a0);
}
const char * archive_entry_pathname(struct archive_entry * a0) {
    static const auto f = platform::required_function<decltype(&archive_entry_pathname)>(library, "archive_entry_pathname");
    return f(a0);
}
const char * archive_error_string(struct archive * a0) {
    static const auto f = platform::required_function<decltype(&archive_error_string)>(library, "archive_error_string");
    return f(a0);
}
// The result goes back unchanged: a byte count, zero at the end of the entry's data, or a negative
// libarchive status.
la_ssize_t archive_read_data(struct archive * a0, void * a1, size_t a2) {
    static const auto f = platform::required_function<decltype(&archive_read_data)>(library, "archive_read_data");
    return f(a0, a1, a2);
}
// The handle belongs to the loaded library and has to be released through archive_read_free below,
// not by delete or free.
struct archive * archive_read_new() {
    static const auto f = platform::required_function<decltype(&archive_read_new)>(library, "archive_read_new");
    return f();
}
int archive_read_next_header(struct archive * a0, struct archive_entry ** a1) {
    static const auto f = platform::required_function<decltype(&archive_read_next_header)>(library, "archive_read_next_header");
    return f(a0, a1);
}
// The library calls the three callbacks itself with a1 as their client data, so whatever a1 points
// to must live as long as the reading goes on.
int archive_read_open(struct archive * a0, void * a1, archive_open_callback * a2, archive_read_callback * a3, archive_close_callback * a4) {
    static const auto f = platform::required_function<decltype(&archive_read_open)>(library, "archive_read_open");
    return f(a0, a1, a2, a3, a4);
}
int archive_read_support_format_gnutar(struct archive * a0) {
    static const auto f = platform::required_function<decltype(&archive_read_support_format_gnutar)>(library, "archive_read_support_format_gnutar");
    return f(a0);
}
int archive_read_support_format_tar(struct archive * a0) {
    static const auto f = platform::required_function<decltype(&archive_read_support_format_tar)>(library, "archive_read_support_format_tar");
    return f(a0);
}
int archive_read_free(struct archive * a0) {
    static const auto f = platform::required_function<decltype(&archive_read_free)>(library, "archive_read_free");
    return f(a0);
}

}  // extern "C"
