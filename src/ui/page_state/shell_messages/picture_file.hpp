// A file of the picture cache as the window is told of it: its path, and the
// version the cache read with it. A fresh download of a stale picture is
// written over the old file under the same name, so what shows the file
// reads it again when the version changes.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "json/record.hpp"

namespace shell_messages {

struct PictureFile {
    std::string path;
    std::string version;
    bool operator==(const PictureFile&) const = default;
};

}  // namespace shell_messages

template <>
struct json::Describe<shell_messages::PictureFile> {
    using R = shell_messages::PictureFile;
    static constexpr std::string_view name = "PictureFile";
    static constexpr std::array fields = {json::field<&R::path>("path"),
                                          json::field<&R::version>("version", json::defaulted)};
};
