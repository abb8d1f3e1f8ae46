// A clean state for each test: no proxy variables, a session of its own
// (no proxy setting, no cached agents), a temporary home.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "http_agent/http_agent.hpp"
#include "http_agent/proxy_slot.hpp"
#include "support/scoped.hpp"

class HttpTest : public ::testing::Test {
protected:
    // The `proxy` slot is the process's: each case starts and ends a run.
    HttpTest() { http_agent::forget_proxy_setting(); }
    ~HttpTest() override { http_agent::forget_proxy_setting(); }

    support::ScopedEnv proxies = support::no_proxy_environment();
    support::TempDir home;
    support::ScopedEnv roots{{"HOME", home.path().string()},
                             {"TORVANE_HOME", (home / "torvane").string()},
                             {"TORVANE_LAUNCHER_HOME", (home / "launcher").string()},
                             {"TORVANE_ENDPOINT_OVERRIDES", std::nullopt},
                             {"TORVANE_GITHUB_TOKEN", std::nullopt},
                             {"TORVANE_GITHUB_MIRROR", std::nullopt},
                             {"SSL_CERT_FILE", std::nullopt}};
    // The session's warning lines, in order.
    std::vector<std::string> warnings;
    http_agent::Session session{{}, [this](std::string_view line) { warnings.emplace_back(line); }};
};

// How callers of the shared table fetch: the proxy for the URL, then the agent.
inline http_agent::Agent browser_agent(http_agent::Session& session, std::string_view url) {
    return http_agent::shared_http_agent(session, "browser", http_agent::proxy_for_url(session, url));
}

inline std::string body_of(base::Result<http_agent::Response> response) {
    if (!response) return "error: " + response.error().message();
    auto body = response->read_all(SIZE_MAX);
    return body ? *body : "error: " + body.error().message();
}
