// Which native mod a compiler error lies in: the code the mixins tool added for a mod,
// by its stage file, that the unpatched game source does not have.
#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string>

#include "json/value.hpp"

namespace native_mods {

struct ModLabel {
    std::string id;
    std::string version;
};

// "{id} {version}" of the one mod whose added function or module holds the span
// (`file_name`, `byte_start`, `byte_end`); none for no mod, two or more, or any problem.
std::optional<std::string> trace_span_to_mod(const std::filesystem::path& workspace,
                                             const std::filesystem::path& unpatched, std::span<const ModLabel> mods,
                                             const json::Value& stage, const json::Value* manifest_path,
                                             const json::Value& span);

}  // namespace native_mods
