#include "i18n/i18n.hpp"

#include <iterator>

namespace i18n::detail {

// The C library's messages a player meets most, word for word as it gives
// them; any other stays in English.
constexpr std::string_view system_messages[] = {
    "No such file or directory", "Permission denied", "Operation not permitted", "No space left on device",
    "File exists", "Not a directory", "Is a directory", "Read-only file system", "Directory not empty",
    "Invalid cross-device link", "Device or resource busy", "Input/output error", "File name too long",
    "Too many levels of symbolic links", "Too many open files", "Disk quota exceeded", "File too large",
    "Text file busy", "Connection refused", "Connection timed out", "Invalid argument", "Cannot allocate memory",
};

// The base layer's system words, in the current language.
std::string_view system_words(std::string_view english) {
    for (std::size_t i = 0; i < std::size(system_messages); ++i)
        if (system_messages[i] == english) return translate(system_messages[i]);
    return english;
}

}  // namespace i18n::detail
