// Small readers of native-mod files and of pack manifests.
#pragma once

#include <optional>
#include <string>

#include "native_mods/left_out.hpp"

namespace json {
class Value;
}
namespace torvane_toml {
struct Value;
}

namespace native_mods {

// One entry of native-mods.json's `left_out` list, by the one codec of the record; none
// unless it reads as one, with a text `with` for a clash or a need.
std::optional<LeftOut> read_left_out_entry(const json::Value& entry);

// One table of torvane-mixin.toml: `file` and `name`, both texts.
struct MixinFile {
    std::string file;
    std::string name;
    bool operator==(const MixinFile&) const = default;
};
std::optional<MixinFile> read_mixin_file_entry(const torvane_toml::Value& table);
// The `name` of a pack manifest table, when it is a text.
std::optional<std::string> read_manifest_name(const torvane_toml::Value& table);

}  // namespace native_mods
