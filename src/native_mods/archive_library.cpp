// libarchive opened on the first source archive rather than linked: its
// dependency tree stays out of every command that never unpacks one. Each
// function the launcher calls is defined here and forwards to the library's own.
#include <archive.h>
#include <archive_entry.h>

#include <stdexcept>

#include "platform/dynamic_library.hpp"

namespace {

const platform::DynamicLibrary& library() {
    static const platform::DynamicLibrary opened = [] {
        auto lib = platform::DynamicLibrary::open("libarchive.so.13");
        // Without the library no source archive can be unpacked: a broken installation.
        if (!lib) throw std::runtime_error(lib.error().message());
        return std::move(*lib);
    }();
    return opened;
}

template <class F>
F resolve(const char* name) {
    auto f = library().function<F>(name);
    if (!f) throw std::runtime_error(f.error().message());
    return *f;
}

}  // namespace

extern "C" {

__LA_MODE_T archive_entry_filetype(struct archive_entry * a0) {
    static const auto f = resolve<decltype(&archive_entry_filetype)>("archive_entry_filetype");
    return f(a0);
}
const char * archive_entry_pathname(struct archive_entry * a0) {
    static const auto f = resolve<decltype(&archive_entry_pathname)>("archive_entry_pathname");
    return f(a0);
}
const char * archive_error_string(struct archive * a0) {
    static const auto f = resolve<decltype(&archive_error_string)>("archive_error_string");
    return f(a0);
}
la_ssize_t archive_read_data(struct archive * a0, void * a1, size_t a2) {
    static const auto f = resolve<decltype(&archive_read_data)>("archive_read_data");
    return f(a0, a1, a2);
}
struct archive * archive_read_new() {
    static const auto f = resolve<decltype(&archive_read_new)>("archive_read_new");
    return f();
}
int archive_read_next_header(struct archive * a0, struct archive_entry ** a1) {
    static const auto f = resolve<decltype(&archive_read_next_header)>("archive_read_next_header");
    return f(a0, a1);
}
int archive_read_open(struct archive * a0, void * a1, archive_open_callback * a2, archive_read_callback * a3, archive_close_callback * a4) {
    static const auto f = resolve<decltype(&archive_read_open)>("archive_read_open");
    return f(a0, a1, a2, a3, a4);
}
int archive_read_support_format_gnutar(struct archive * a0) {
    static const auto f = resolve<decltype(&archive_read_support_format_gnutar)>("archive_read_support_format_gnutar");
    return f(a0);
}
int archive_read_support_format_tar(struct archive * a0) {
    static const auto f = resolve<decltype(&archive_read_support_format_tar)>("archive_read_support_format_tar");
    return f(a0);
}
int archive_read_free(struct archive * a0) {
    static const auto f = resolve<decltype(&archive_read_free)>("archive_read_free");
    return f(a0);
}

}  // extern "C"
