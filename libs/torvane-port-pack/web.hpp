// The porting library's only way to the network: one request at a time
// through a function its caller binds to the launcher's shared HTTP agent,
// which owns proxies, TLS, endpoint overrides and redirects.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/error.hpp"

namespace torvane_port_pack {

struct WebRequest {
    std::string method = "GET";
    std::string url;
    std::vector<std::pair<std::string, std::string>> headers;
    std::optional<std::string> body;
    // The body is read to its end or to this many bytes, whichever comes first.
    std::uint64_t body_cap = 0;
};

struct WebAnswer {
    int status = 0;
    std::string body;
};

struct Web {
    // A connection-level failure is "{url}: {error}"; any status is an answer.
    std::function<base::Result<WebAnswer>(const WebRequest&)> send;
    // "{owner}/{name}", the first word of the user agent.
    std::string repository;
    // Modrinth's v2 API, without a closing "/".
    std::string modrinth_api;
};

// "{repository} torvane-port-pack/0.1 (docs/modpacks.md)".
std::string port_user_agent(const Web& web);
// The answer, or "{url}: {error}" when it fails or its status is 400 or more.
base::Result<WebAnswer> web_send(const Web& web, WebRequest request);

}  // namespace torvane_port_pack
