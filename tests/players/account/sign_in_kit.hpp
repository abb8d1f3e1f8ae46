// The sign-in fakes with the environment that points the launcher at them,
// a session of its own and a virtual clock.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

#include "account/account.hpp"
#include "http_agent/http_agent.hpp"
#include "support/fake_microsoft.hpp"
#include "support/scoped.hpp"

namespace account_test {

// Sleeping moves the clock on at once; every sleep is kept.
struct VirtualClock {
    std::uint64_t unix = 1'800'000'000;
    std::chrono::steady_clock::time_point steady{};
    std::vector<std::chrono::milliseconds> sleeps;
    std::function<void()> on_sleep;

    account::SignInClock clock() {
        return {[this] { return unix; }, [this] { return steady; },
                [this](std::chrono::milliseconds d) {
                    sleeps.push_back(d);
                    steady += d;
                    unix = 1'800'000'000 + static_cast<std::uint64_t>(
                                               std::chrono::duration_cast<std::chrono::seconds>(
                                                   steady.time_since_epoch())
                                                   .count());
                    if (on_sleep) on_sleep();
                }};
    }
};

struct SignInKit {
    support::TempDir dir;
    support::FakeMicrosoft fake;
    support::ScopedEnv proxies = support::no_proxy_environment();
    support::ScopedEnv env{};
    http_agent::Session web;
    VirtualClock time;
    account::SignInServices services{web, account::SignInEndpoints::standard(), time.clock()};

    SignInKit() {
        for (const auto& [name, value] : fake.environment(dir.path())) env.set(name, value);
    }
};

}  // namespace account_test
