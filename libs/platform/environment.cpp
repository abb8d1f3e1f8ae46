/*
 * Reads environment variables as optional strings or paths. text and path build on bytes, and
 * absolute_path on path, so the empty value is dropped in one place; the two `_if_set` readers
 * call getenv themselves to keep it. Results are copies, which later changes to the environment do
 * not touch.
 */
#include "platform/environment.hpp"

#include <cstdlib>

#include "base/utf8.hpp"

namespace platform::env {

std::optional<std::string> bytes(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') return std::nullopt;
    return std::string(value);
}

std::optional<std::string> bytes_if_set(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr) return std::nullopt;
    return std::string(value);
}

std::optional<std::string> text_if_set(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || !base::is_utf8(value)) return std::nullopt;
    return std::string(value);
}

std::optional<std::string> text(const char* name) {
    auto value = bytes(name);
    if (value && !base::is_utf8(*value)) return std::nullopt;
    return value;
}

std::optional<std::filesystem::path> path(const char* name) {
    auto value = bytes(name);
    if (!value) return std::nullopt;
    return std::filesystem::path(std::move(*value));
}

std::optional<std::filesystem::path> absolute_path(const char* name) {
    auto value = path(name);
    // A relative value such as "cache" is dropped, not resolved against the working folder.
    if (value && !value->is_absolute()) return std::nullopt;
    return value;
}

}  // namespace platform::env
