#include "content/java_instance.hpp"

#include <fmt/format.h>

#include "platform/threads.hpp"

namespace content {

std::string archive_entry_error_text(std::string_view archive, std::string_view error) {
    return fmt::format("{} has an entry whose name can't be read: {}", archive, error);
}

std::string dependency_error_text(std::string_view project, std::string_view dependency, std::string_view error) {
    return fmt::format("{} needs {}: {}", project, dependency, error);
}

std::string checking_progress_text(std::string_view name) { return fmt::format("\tChecking {}", name); }

std::string planned_content_folder(const JavaTarget& target, installed::Kind kind) {
    auto folder = java_content_folder(target, kind);
    if (!folder) platform::fault("plan checks every kind");
    return *folder;
}

}  // namespace content
