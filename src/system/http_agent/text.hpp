// Small text helpers of the HTTP agent.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace http_agent::text {

std::string lower(std::string_view s);

}  // namespace http_agent::text
