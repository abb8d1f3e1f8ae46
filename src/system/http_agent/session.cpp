// The run's proxy state and shared agent table, held by the session that
// start-up makes and passes down.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <map>
#include <mutex>

#include <fmt/format.h>

#include "http_agent/http_agent.hpp"
#include "base/text.hpp"
#include "http_agent/text.hpp"

namespace http_agent {

struct Session::State {
    SettingSource source;
    WarningSink warn;
    std::atomic<bool> warned{false};

    // The `proxy` setting: not yet read, none, or a trimmed text; and the
    // pack-porting tool's override.
    std::mutex proxy_mutex;
    bool setting_read = false;
    std::optional<std::string> setting;
    std::optional<std::string> port_override;

    std::mutex table_mutex;
    std::map<std::string, Agent> agents;

    std::atomic<std::int64_t> lookup_budget_ms{30'000};
};

struct SessionAccess {
    static Session::State& of(Session& session) { return *session.state_; }
};

Session::Session(SettingSource proxy_setting, WarningSink warn) : state_(std::make_unique<State>()) {
    state_->source = std::move(proxy_setting);
    state_->warn = std::move(warn);
}
Session::~Session() = default;

namespace {

std::optional<std::string> trimmed(std::optional<std::string_view> value) {
    if (!value) return std::nullopt;
    auto t = base::trim_ascii(*value);
    if (t.empty()) return std::nullopt;
    return std::string(t);
}

// The last usable `proxy` setting this process read from settings.json or
// was given (none: no setting). The window saves its proxy field as it is
// typed, so a half-typed address read from settings.json gives way to it
// instead of sending the requests past the proxy; with none known yet, the
// address is taken as it is (and warned about when used).
struct LastUsableSetting {
    std::mutex mutex;
    bool known = false;
    std::optional<std::string> value;
};

LastUsableSetting& last_usable() {
    static LastUsableSetting last;
    return last;
}

void note_if_usable(const std::optional<std::string>& setting) {
    if (setting && !validate_proxy_address(*setting)) return;
    auto& last = last_usable();
    std::lock_guard lock(last.mutex);
    last.known = true;
    last.value = setting;
}

std::optional<std::string> usable_setting(std::optional<std::string> setting) {
    if (!setting || validate_proxy_address(*setting)) {
        note_if_usable(setting);
        return setting;
    }
    auto& last = last_usable();
    std::lock_guard lock(last.mutex);
    return last.known ? last.value : setting;
}

// Looks the key up, else builds the agent outside the lock; a concurrent
// builder of the same key loses to the later insert, and both agents work.
Agent cached_agent(Session::State& state, const std::string& key, const std::function<AgentConfig()>& build) {
    {
        std::lock_guard lock(state.table_mutex);
        if (auto it = state.agents.find(key); it != state.agents.end()) return it->second;
    }
    Agent agent(build());
    std::lock_guard lock(state.table_mutex);
    state.agents.insert_or_assign(key, agent);
    return agent;
}

}  // namespace

std::optional<Proxy> parse_proxy_url(Session& session, std::string_view address) {
    auto parsed = parse_proxy_address(address);
    if (parsed) return std::move(*parsed);
    auto& state = SessionAccess::of(session);
    if (!state.warned.exchange(true)) {
        auto line = fmt::format("The proxy address {} can't be used ({}); downloads go without one.",
                                redact_proxy_url(address), parsed.error().message());
        if (state.warn)
            state.warn(line);
        else
            std::fprintf(stderr, "%s\n", line.c_str());
    }
    return std::nullopt;
}

Agent shared_http_agent(Session& session, std::string_view purpose, std::optional<std::string_view> proxy_text) {
    std::optional<Proxy> proxy;
    std::string_view key_proxy;
    if (proxy_text) {
        proxy = parse_proxy_url(session, *proxy_text);
        if (proxy) key_proxy = *proxy_text;
    }
    return cached_agent(SessionAccess::of(session), fmt::format("{} {}", purpose, key_proxy), [&] {
        auto config = launcher_agent_config();
        config.proxy = proxy;
        return config;
    });
}

Agent shared_port_agent(Session& session, std::string_view url) {
    auto& state = SessionAccess::of(session);
    std::optional<std::string> text;
    if (!no_proxy_applies(url)) {
        std::lock_guard lock(state.proxy_mutex);
        text = state.port_override ? state.port_override : proxy_from_env(url_scheme(url).value_or("https"));
    }
    std::optional<Proxy> proxy;
    if (text) {
        proxy = parse_proxy_url(session, *text);
        if (!proxy) text.reset();
    }
    return cached_agent(state, fmt::format("port-pack {}", text.value_or("")), [&] {
        AgentConfig config;
        config.connect_timeout = std::chrono::seconds(30);
        // The allowed download hosts are checked on a pack's own address only.
        config.max_redirects = 5;
        config.https_redirects_only = true;
        config.proxy = proxy;
        return config;
    });
}

std::optional<std::string> proxy_for_url(Session& session, std::string_view url) {
    auto scheme = url_scheme(url);
    if (!scheme) return std::nullopt;
    if (no_proxy_applies(url)) return std::nullopt;
    std::optional<std::string> current;
    {
        auto& state = SessionAccess::of(session);
        std::lock_guard lock(state.proxy_mutex);
        if (!state.setting_read) {
            state.setting = usable_setting(state.source ? trimmed(state.source()) : std::nullopt);
            state.setting_read = true;
        }
        current = state.setting;
    }
    if (current) return current;
    return proxy_from_env(*scheme);
}

AgentConfig agent_builder_with_proxy(Session& session, AgentConfig config, std::string_view url) {
    if (auto text = proxy_for_url(session, url)) {
        if (auto proxy = parse_proxy_url(session, *text)) config.proxy = std::move(proxy);
    }
    return config;
}

void set_session_proxy(Session& session, std::optional<std::string_view> value) {
    auto next = trimmed(value);
    note_if_usable(next);
    {
        auto& state = SessionAccess::of(session);
        std::lock_guard lock(state.proxy_mutex);
        state.setting_read = true;
        state.setting = next;
    }
    set_port_proxy(session, next);
}

std::chrono::milliseconds lookup_budget(Session& session) {
    return std::chrono::milliseconds(SessionAccess::of(session).lookup_budget_ms.load());
}

void set_lookup_budget(Session& session, std::chrono::milliseconds budget) {
    SessionAccess::of(session).lookup_budget_ms.store(budget.count());
}

void set_port_proxy(Session& session, std::optional<std::string_view> value) {
    auto& state = SessionAccess::of(session);
    auto next = trimmed(value);
    {
        std::lock_guard lock(state.proxy_mutex);
        if (state.port_override == next) return;
        state.port_override = std::move(next);
    }
    std::lock_guard lock(state.table_mutex);
    state.agents.clear();
}

}  // namespace http_agent
