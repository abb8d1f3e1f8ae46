// The mod API functions a WebAssembly component imports, read by a reader of
// our own with structural checks, and the API level they need.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/error.hpp"

namespace torvane_mods {

// "torvane-mod-api-level:NNNN;" anywhere in a binary: the first readable one.
std::optional<std::uint32_t> scan_api_level_mark(std::string_view bytes);
// "{interface}.{function}" for every function of every torvane:mods/ instance
// the component imports, in the order met. Bytes that are no valid component
// or core module give "not a component: {error}": our reader's structural
// checks first, then the full validation of `validate_wasm`.
base::Result<std::vector<std::string>> list_mod_api_imports(std::string_view bytes);
// The highest level among the functions and the first function that has it;
// 8 and the name for a function outside the table; 0 and none for no function.
std::pair<std::uint32_t, std::optional<std::string>> api_level_of_imports(const std::vector<std::string>& imports);

// The validator's folder: TORVANE_WASM_VALIDATOR, else wasm-validator/ beside
// the program, else where scripts/setup.sh put it.
std::optional<std::filesystem::path> wasm_validator_folder();
// Validates a component or core module with the component tools under Node:
// none when valid, else the validator's description with its offset. Fails
// when the validator cannot run (no folder, no package, no Node).
base::Result<std::optional<std::string>> validate_wasm(std::string_view bytes);

inline base::Result<std::vector<std::string>> read_wasm_imports(std::string_view bytes) {
    return list_mod_api_imports(bytes);
}
inline std::uint32_t wasm_api_level(const std::vector<std::string>& imports) { return api_level_of_imports(imports).first; }

}  // namespace torvane_mods
