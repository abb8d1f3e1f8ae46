// Texts of the Java-instance installer, fixed so every installer uses the same words.
#pragma once

#include <string>
#include <string_view>

#include "content/installs.hpp"

namespace content {

// "{project} needs {dependency}: {error}".
std::string dependency_error_text(std::string_view project, std::string_view dependency, std::string_view error);
// "\tChecking {name}", for the progress callback: one tab sets it under the
// step it belongs to.
std::string checking_progress_text(std::string_view name);

}  // namespace content
