/*
 * Plays the whole sign-in chain on one local server, from device code to joining a session. A
 * table ties each route to its method, path and short name; the constructor registers the paths,
 * and every request ends in answer, which logs it and picks a scripted or a working reply.
 * Scripts, logs, counters, profile and hook are shared between the test and the server's handlers
 * under one mutex. Token numbers come from the counters, so a test can work out in advance which
 * token a given login or refresh returns.
 */
#include "support/fake_microsoft.hpp"

#include <fmt/format.h>

#include "support/overrides.hpp"

namespace support {
namespace {

struct RouteRow {
    SignInRoute route;
    std::string_view method, path, name;
};
// The first path segment is the prefix that write_overrides gives the real host; the rest is the
// service's own path, which is why "minecraft" and "session" appear twice. The two token rows
// share a path and are told apart by the form they carry.
constexpr RouteRow route_rows[] = {
    {SignInRoute::DeviceCode, "POST", "/microsoft/consumers/oauth2/v2.0/devicecode", "devicecode"},
    {SignInRoute::DeviceToken, "POST", "/microsoft/consumers/oauth2/v2.0/token", "token"},
    {SignInRoute::RefreshToken, "POST", "/microsoft/consumers/oauth2/v2.0/token", "refresh"},
    {SignInRoute::XboxUser, "POST", "/xbox/user/authenticate", "xbox"},
    {SignInRoute::Xsts, "POST", "/xsts/xsts/authorize", "xsts"},
    {SignInRoute::Login, "POST", "/minecraft/launcher/login", "login"},
    {SignInRoute::LoginFallback, "POST", "/minecraft/authentication/login_with_xbox", "login_with_xbox"},
    {SignInRoute::Profile, "GET", "/minecraft/minecraft/profile", "profile"},
    {SignInRoute::Join, "POST", "/session/session/minecraft/join", "join"},
};

// A route without a row gets the first one and would be logged as "devicecode", so a new
// enumerator needs a row as well.
const RouteRow& row_of(SignInRoute route) {
    for (const auto& row : route_rows)
        if (row.route == route) return row;
    return route_rows[0];
}

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Turns "%41" into 4 * 16 + 1 = 65, the letter A. A percent sign without two hex digits after it
// is kept as it is, so "100%" comes back unchanged.
std::string decode_component(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') out += ' ';
        else if (text[i] == '%' && i + 2 < text.size() + 0 && hex_digit(text[i + 1]) >= 0 && hex_digit(text[i + 2]) >= 0) {
            out += static_cast<char>(hex_digit(text[i + 1]) * 16 + hex_digit(text[i + 2]));
            i += 2;
        } else out += text[i];
    }
    return out;
}

Reply json_reply(int status, std::string body) {
    return Reply{.status = status, .headers = {{"Content-Type", "application/json"}}, .body = std::move(body)};
}

}  // namespace

// Splits before decoding, so an encoded "&" or "=" stays inside its value. Only the first "="
// separates: "a=b=c" gives a and "b=c". A field without "=" gets an empty value, repeated names
// are all kept, and a trailing "&" adds nothing.
std::vector<std::pair<std::string, std::string>> decode_form(std::string_view body) {
    std::vector<std::pair<std::string, std::string>> fields;
    while (!body.empty()) {
        auto amp = body.find('&');
        auto field = body.substr(0, amp);
        auto eq = field.find('=');
        fields.emplace_back(decode_component(field.substr(0, eq)),
                            eq == std::string_view::npos ? "" : decode_component(field.substr(eq + 1)));
        if (amp == std::string_view::npos) break;
        body.remove_prefix(amp + 1);
    }
    return fields;
}

FakeMicrosoft::FakeMicrosoft(std::string uuid, std::string name) : uuid_(std::move(uuid)), name_(std::move(name)) {
    for (const auto& row : route_rows) {
        if (row.route == SignInRoute::RefreshToken) continue;  // shares the token path
        const auto route = row.route;
        // The handler captures this, so the object has to outlive the requests its server handles.
        http_.route(std::string(row.method), std::string(row.path), [this, route](const LoggedRequest& request) {
            auto actual = route;
            // Only the form tells a refresh from a device-code poll; anything without
            // grant_type=refresh_token counts as a poll.
            if (route == SignInRoute::DeviceToken)
                for (const auto& [k, v] : decode_form(request.body))
                    if (k == "grant_type" && v == "refresh_token") actual = SignInRoute::RefreshToken;
            return answer(actual, request);
        });
    }
}

std::string FakeMicrosoft::path_of(SignInRoute route) { return std::string(row_of(route).path); }

// Both sides end in a slash, so the remainder of a real URL can be appended directly to the local
// prefix.
std::filesystem::path FakeMicrosoft::write_overrides(const std::filesystem::path& folder) const {
    return write_endpoint_overrides(folder, {{"https://login.microsoftonline.com/", http_.url("/microsoft/")},
                                             {"https://user.auth.xboxlive.com/", http_.url("/xbox/")},
                                             {"https://xsts.auth.xboxlive.com/", http_.url("/xsts/")},
                                             {"https://api.minecraftservices.com/", http_.url("/minecraft/")},
                                             {"https://sessionserver.mojang.com/", http_.url("/session/")}});
}

// Writes the overrides file on each call, so the folder must exist for as long as the launched
// program may read it.
std::map<std::string, std::string> FakeMicrosoft::environment(const std::filesystem::path& folder) const {
    return {{"TORVANE_ENDPOINT_OVERRIDES", write_overrides(folder).string()}, {"TORVANE_MSA_CLIENT_ID", "test"}};
}

// Replaces whatever was still queued for the route. An empty list brings the working reply back.
void FakeMicrosoft::script(SignInRoute route, std::vector<Reply> replies) {
    std::lock_guard lock(mutex_);
    scripts_[route] = std::move(replies);
}

void FakeMicrosoft::set_profile(std::string uuid, std::string name) {
    std::lock_guard lock(mutex_);
    uuid_ = std::move(uuid);
    name_ = std::move(name);
}

std::vector<LoggedRequest> FakeMicrosoft::requests(SignInRoute route) const {
    std::lock_guard lock(mutex_);
    auto found = log_.find(route);
    return found == log_.end() ? std::vector<LoggedRequest>{} : found->second;
}

std::vector<std::string> FakeMicrosoft::sequence() const {
    std::lock_guard lock(mutex_);
    return sequence_;
}

std::string FakeMicrosoft::minecraft_token(int n) const { return fmt::format("mc-{}-{}", n, canary); }
std::string FakeMicrosoft::refresh_token(int n) const { return fmt::format("ms-refresh-{}-{}", n, canary); }

// Takes no lock, because answer calls it while holding mutex_, which is not recursive.
Reply FakeMicrosoft::working_reply(SignInRoute route) const {
    switch (route) {
        case SignInRoute::DeviceCode:
            return json_reply(200, fmt::format(R"({{"user_code":"{}","device_code":"dc-{}","verification_uri":)"
                                               R"("https://www.microsoft.com/link","expires_in":900,"interval":5}})",
                                               user_code, canary));
        case SignInRoute::DeviceToken:
            return json_reply(200, fmt::format(R"({{"access_token":"ms-access-{}","refresh_token":"{}"}})", canary,
                                               refresh_token(1)));
        case SignInRoute::RefreshToken:
            // The device code gave refresh token 1, so the first refresh, with the counter still
            // at 0, gives number 2.
            return json_reply(200, fmt::format(R"({{"access_token":"ms-access-{}","refresh_token":"{}"}})", canary,
                                               refresh_token(refreshes_ + 2)));
        case SignInRoute::XboxUser: return json_reply(200, fmt::format(R"({{"Token":"xbl-{}"}})", canary));
        case SignInRoute::Xsts:
            return json_reply(200, fmt::format(R"({{"Token":"xsts-{}","DisplayClaims":{{"xui":[{{"uhs":"uhs1"}}]}}}})",
                                               canary));
        case SignInRoute::Login:
        case SignInRoute::LoginFallback:
            // Both login routes draw on one counter: a Login followed by a LoginFallback yields
            // tokens 1 and 2.
            return json_reply(200, fmt::format(R"({{"access_token":"{}","expires_in":86400}})",
                                               minecraft_token(logins_ + 1)));
        case SignInRoute::Profile:
            return json_reply(200, fmt::format(R"({{"id":"{}","name":"{}","skins":[],"capes":[]}})", uuid_, name_));
        case SignInRoute::Join: return Reply{.status = 204};
    }
    return Reply{.status = 500};
}

void FakeMicrosoft::on_request(std::function<void(SignInRoute)> hook) {
    std::lock_guard lock(mutex_);
    hook_ = std::move(hook);
}

// Runs in two locked steps with the hook between them. The request is logged only after the hook
// returns, so a hook that calls requests does not yet see the current one.
Reply FakeMicrosoft::answer(SignInRoute route, const LoggedRequest& request) {
    Reply reply;
    std::function<void(SignInRoute)> hook;
    {
        std::lock_guard lock(mutex_);
        // Copied so that it can run unlocked; a hook that calls script or set_profile would
        // otherwise block on mutex_.
        hook = hook_;
    }
    if (hook) hook(route);
    {
        std::lock_guard lock(mutex_);
        log_[route].push_back(request);
        sequence_.emplace_back(row_of(route).name);
        auto& queue = scripts_[route];
        if (queue.empty()) {
            reply = working_reply(route);
        } else {
            reply = queue.front();
            // The last reply is never removed: with a 500 and then a 200 scripted, the first
            // request gets 500 and all later ones 200.
            if (queue.size() > 1) queue.erase(queue.begin());
        }
        // Counted after the reply is built, and only for status 200, so a scripted failure uses up
        // no token number. A scripted 200 does advance the count.
        if (reply.status == 200 && (route == SignInRoute::Login || route == SignInRoute::LoginFallback)) ++logins_;
        if (reply.status == 200 && route == SignInRoute::RefreshToken) ++refreshes_;
    }
    // Overwrites any delay set in a scripted reply; set_latency alone decides the wait.
    reply.delay = latency_.load();
    return reply;
}

}  // namespace support
