/*
 * Sends a request through the caller's bound function, turning a missing function or a status of
 * 400 or more into an error.
 */
#include "torvane-port-pack/web.hpp"

#include <fmt/format.h>

namespace torvane_port_pack {

std::string port_user_agent(const Web& web) {
    return fmt::format("{} torvane-port-pack/0.1 (docs/modpacks.md)", web.repository);
}

base::Result<WebAnswer> web_send(const Web& web, WebRequest request) {
    // The request was taken by value, so the caller's headers stay unchanged.
    request.headers.insert(request.headers.begin(), {"User-Agent", port_user_agent(web)});
    // Calling an empty std::function would throw.
    if (!web.send) return base::fail(base::ErrorKind::NoConnection, fmt::format("{}: no network", request.url));
    TORVANE_TRY_ASSIGN(WebAnswer answer, web.send(request));
    if (answer.status >= 400)
        return base::fail(base::Error::http(answer.status, fmt::format("{}: HTTP status {}", request.url, answer.status)));
    return answer;
}

}  // namespace torvane_port_pack
