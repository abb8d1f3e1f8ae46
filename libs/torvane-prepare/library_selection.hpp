// The libraries of a version file that this computer's game uses: those
// whose rules allow them here, less the native libraries built for 64-bit Arm.
#pragma once

#include <string>
#include <vector>

#include "base/error.hpp"
#include "torvane-prepare/pyjson.hpp"

namespace torvane_prepare {

struct LibraryEntry {
    std::string name;                  // "" when the library has no name text
    const pyjson::Value* artifact;     // its "downloads"."artifact", borrowed from the version file
};

// In the order of "libraries". "The version JSON has no libraries" without
// that array; a rule pattern that does not compile fails with the pattern
// engine's own description.
base::Result<std::vector<LibraryEntry>> select_client_libraries(const pyjson::Value& version_json);

// Whether the name's classifier (its fourth part) is "arm64", "aarch64" or
// "aarch_64", or ends with "-" and one of them.
bool has_arm_classifier(std::string_view name);

}  // namespace torvane_prepare
