// One-off requests: a fresh handle outside the shared pools, the proxy chosen
// for the URL, endpoint overrides applied, and a limit on the whole request.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "http_agent/http_agent.hpp"

namespace http_agent {

inline constexpr std::chrono::seconds fetch_time_limit{10};
// A profile or a skin is far smaller; a longer body is cut here.
inline constexpr std::size_t fetch_body_limit = body_limit::small;

// GETs `url` and reads its body, at most `fetch_body_limit` bytes of it (the
// rest is not read), the whole request within `time_limit`. `failed` is set
// before asking and cleared once the body of a reply below 400 is in; none is
// returned otherwise, and no text is reported.
std::optional<std::string> fetch_small_body(Session& session, std::string_view url, bool& failed,
                                            std::chrono::milliseconds time_limit = fetch_time_limit);

}  // namespace http_agent
