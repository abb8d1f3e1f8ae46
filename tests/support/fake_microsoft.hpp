// The Microsoft, Xbox Live, Minecraft services and session-server fakes of a
// sign-in, on one fake web service on 127.0.0.1, reached through
// TORVANE_ENDPOINT_OVERRIDES. Every route answers as a working service until
// a test scripts it otherwise; every token carries the canary text, so a test
// can look for leaks.
#pragma once

#include <atomic>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "support/fake_http.hpp"

namespace support {

enum class SignInRoute { DeviceCode, DeviceToken, RefreshToken, XboxUser, Xsts, Login, LoginFallback, Profile, Join };

// The decoded fields of a URL-encoded form, in order.
std::vector<std::pair<std::string, std::string>> decode_form(std::string_view body);

class FakeMicrosoft {
public:
    static constexpr std::string_view canary = "CANARY7f3e";
    static constexpr std::string_view user_code = "ABCD-1234";

    // `uuid` and `name`: the Minecraft profile the services answer with.
    explicit FakeMicrosoft(std::string uuid = "0123456789abcdef0123456789abcdef", std::string name = "Alex");

    FakeHttp& http() { return http_; }
    // The overrides file for every sign-in service, written into `folder`.
    std::filesystem::path write_overrides(const std::filesystem::path& folder) const;
    // TORVANE_ENDPOINT_OVERRIDES (written into `folder`) and TORVANE_MSA_CLIENT_ID=test.
    std::map<std::string, std::string> environment(const std::filesystem::path& folder) const;

    // The next replies of a route, in order; the last one then stays.
    void script(SignInRoute route, std::vector<Reply> replies);
    // Every reply of every route waits this long first.
    void set_latency(std::chrono::milliseconds latency) { latency_ = latency; }
    void set_profile(std::string uuid, std::string name);
    // Called with each request's route as it arrives, before it is answered.
    void on_request(std::function<void(SignInRoute)> hook);

    // The requests of one route, in order.
    std::vector<LoggedRequest> requests(SignInRoute route) const;
    std::size_t count(SignInRoute route) const { return requests(route).size(); }
    // Every request of any route, in order, as route names ("token", "xbox"...).
    std::vector<std::string> sequence() const;

    // The path (on the fake) and the replies that stand in for a working service.
    static std::string path_of(SignInRoute route);
    Reply working_reply(SignInRoute route) const;
    // Tokens as the working services give them.
    std::string minecraft_token(int n = 1) const;
    std::string refresh_token(int n = 1) const;

private:
    Reply answer(SignInRoute route, const LoggedRequest& request);

    FakeHttp http_;
    mutable std::mutex mutex_;
    std::map<SignInRoute, std::vector<Reply>> scripts_;
    std::map<SignInRoute, std::vector<LoggedRequest>> log_;
    std::vector<std::string> sequence_;
    std::string uuid_, name_;
    int refreshes_ = 0, logins_ = 0;
    std::function<void(SignInRoute)> hook_;
    std::atomic<std::chrono::milliseconds> latency_{std::chrono::milliseconds(0)};
};

}  // namespace support
