// Small text helpers of the HTTP agent.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace http_agent::text {

std::string_view trim(std::string_view s);
std::string lower(std::string_view s);
// An environment variable; unset or not valid UTF-8 reads as absent.
std::optional<std::string> env(const char* name);

}  // namespace http_agent::text
