// The boundary between the program and its SPIR-V validator module. SPIRV-Tools
// comes only as a static library, and linked into the program its tables were
// relocated by every command's start; as a module beside the executable it is
// mapped only when a shader pack is checked. The entry is plain C, so the two
// sides share no C++ library state.
#pragma once

#include <cstddef>
#include <cstdint>

namespace torvane_shader_api::validator {

// What the entry answers.
enum Outcome : int {
    valid = 0,
    // `*problem` holds the first problem's text (UTF-8, ends with a zero), to be
    // given back to `release_symbol`; null when even that could not be made.
    invalid = 1,
    // The validator could not start or threw: no answer.
    not_run = 2,
};

// `int torvane_spirv_validate(const uint32_t* words, size_t count, char** problem)`:
// SPIRV-Tools' validation of the module for SPIR-V 1.0.
using Validate = int (*)(const std::uint32_t* words, std::size_t count, char** problem);
inline constexpr const char* validate_symbol = "torvane_spirv_validate";

// `void torvane_spirv_release(char* problem)`: frees a problem's text.
using Release = void (*)(char* problem);
inline constexpr const char* release_symbol = "torvane_spirv_release";

}  // namespace torvane_shader_api::validator
