/*
 * Formats the fixed sentences of a Java-edition install from the names and error text passed in,
 * keeping no state between calls.
 */
#include "content/java_instance.hpp"

#include <fmt/format.h>

#include "platform/threads.hpp"

namespace content {

std::string dependency_error_text(std::string_view project, std::string_view dependency, std::string_view error) {
    return fmt::format("{} needs {}: {}", project, dependency, error);
}

std::string checking_progress_text(std::string_view name) { return fmt::format("\tChecking {}", name); }

}  // namespace content
