// Small text helpers of the HTTP agent.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace http_agent::text {

std::string lower(std::string_view s);

}  // namespace http_agent::text

namespace http_agent::advice {

// What a player can do about a failed request, said after what failed.
inline constexpr std::string_view offline = ": is this computer offline?";
inline constexpr std::string_view offline_or_down = ": is this computer offline, or is the service down?";
inline constexpr std::string_view later = ": try again in a few minutes";
inline constexpr std::string_view secure =
    ": check the computer's date and any proxy that reads secure traffic";
inline constexpr std::string_view again = ": try again";
inline constexpr std::string_view proxy = ": check the proxy setting";

// What failed alone, for a sentence that says what to do once for several
// failures: the agent's own advice taken off the end, other texts unchanged.
std::string_view without_advice(std::string_view failure);

}  // namespace http_agent::advice
