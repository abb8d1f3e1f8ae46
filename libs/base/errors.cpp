#include "base/error.hpp"
#include "base/shown.hpp"
#include "base/system_words.hpp"

#include <atomic>
#include <cerrno>
#include <cstring>

#include <fmt/format.h>

namespace base {
namespace {

std::atomic<SystemWords> system_words{nullptr};

}  // namespace

void set_system_words(SystemWords words) { system_words.store(words, std::memory_order_release); }

ErrorKind Error::kind_of_os_code(int code) {
    switch (code) {
        case ENOENT: return ErrorKind::NotFound;
        case EFBIG: return ErrorKind::TooLarge;
        default: return ErrorKind::Other;
    }
}

std::string system_text(int code) {
    char buffer[256];
    // The GNU strerror_r returns the text, which may not be `buffer`.
    std::string_view text = strerror_r(code, buffer, sizeof buffer);
    if (const SystemWords words = system_words.load(std::memory_order_acquire)) text = words(text);
    return fmt::format("{} (os error {})", text, code);
}

// Escaped as it goes into the message, so a name holding a line break or a
// terminal control stays one plain stretch of the line it is shown on.
std::string display(const std::filesystem::path& path) { return shown_text(path.string()); }

std::string path_error_text(const std::filesystem::path& path, int code) {
    return fmt::format("{}: {}", display(path), system_text(code));
}

Error file_error(const std::filesystem::path& path, int code) {
    return Error(path_error_text(path, code), code);
}

}  // namespace base
