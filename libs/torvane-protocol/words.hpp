// Texts other modules share: file failures, GitHub reference names and the
// words that register the launcher's server in an agent tool.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace torvane_protocol {

inline constexpr std::string_view github_site = "https://github.com";

std::string describe_zip_error(const std::filesystem::path& path, std::string_view reason);

// The GitHub link parser's refusal of `link` (trimmed).
std::string not_a_github_link_text(std::string_view link);

// The rest of `text` after `prefix` when it is a usable reference name: not
// empty, no "..", no slash at either end, only the signs git accepts.
std::optional<std::string> ref_after_prefix(std::string_view text, std::string_view prefix);

// `words`, then the program's path and "mcp".
std::vector<std::string> agent_command_words(const std::vector<std::string>& words, std::string_view program);

}  // namespace torvane_protocol
