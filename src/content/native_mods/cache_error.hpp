// The failures of the native build cache and its build lock.
#pragma once

#include <filesystem>
#include <string>
#include <variant>

namespace native_mods {

struct NativeCacheError {
    struct Busy {};
    // A link, or a folder or file of the wrong kind where the cache or lock expects the other.
    struct UnexpectedEntry {
        std::filesystem::path path;
    };
    struct Io {
        std::string error;  // the system's text
    };
    std::variant<Busy, UnexpectedEntry, Io> value;

    std::string display() const;
};

}  // namespace native_mods
