// Texts of the Java-instance installer, fixed so every installer uses the same words.
#pragma once

#include <string>
#include <string_view>

#include "content/installs.hpp"

namespace content {

// "{archive} has an entry whose name can't be read: {error}".
std::string archive_entry_error_text(std::string_view archive, std::string_view error);
// "{project} needs {dependency}: {error}".
std::string dependency_error_text(std::string_view project, std::string_view dependency, std::string_view error);
// "\tChecking {name}", for the progress callback.
std::string checking_progress_text(std::string_view name);
// The folder of a kind once the plan has checked every kind: a refusal now is a fault.
std::string planned_content_folder(const JavaTarget& target, installed::Kind kind);

}  // namespace content
