// The translator's SPIR-V checked by SPIRV-Tools, in a module of its own
// opened on the first check.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/error.hpp"
#include "torvane-shader-api/validator/boundary.hpp"

namespace torvane_shader_api {

// The translator's base64 text as SPIR-V words; none when it is not whole words.
std::optional<std::vector<std::uint32_t>> spirv_words(std::string_view base64);

// The validator module's entry, opened from `library` (a path, or a name for
// the loader's search); a failure is a sentence naming the loader's reason.
struct SpirvValidator {
    validator::Validate validate = nullptr;
    validator::Release release = nullptr;
};
base::Result<SpirvValidator> load_spirv_validator(std::string_view library);

// SPIRV-Tools' validation for SPIR-V 1.0: the first problem's text, or none.
// A failure is the validator module beside the program not loading or not running.
base::Result<std::optional<std::string>> spirv_validation(std::span<const std::uint32_t> words);
// The same, where a validator that could not run gives its failure as the problem.
std::optional<std::string> spirv_problem(std::span<const std::uint32_t> words);

// A capability the module uses that the game's renderer lacks, by the
// name a shader's author knows it by.
std::optional<std::string> refused_capability(std::span<const std::uint32_t> words);

}  // namespace torvane_shader_api
