// The run's proxy slot, port override and agent table, shared by every
// session of the process.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <map>
#include <mutex>

#include <fmt/format.h>

#include "http_agent/http_agent.hpp"
#include "http_agent/proxy_slot.hpp"
#include "base/text.hpp"
#include "http_agent/text.hpp"

namespace http_agent {

struct Session::State {
    SettingSource source;
    WarningSink warn;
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

// The `proxy` setting for the whole run: not yet read, none, or a trimmed
// text. One for the process, so a session made without a settings reader
// (a single command's, a window job's) goes through the player's proxy too.
struct ProxySlot {
    std::mutex mutex;
    bool set = false;
    std::optional<std::string> value;
};

ProxySlot& proxy_slot() {
    static ProxySlot slot;
    return slot;
}

// The pack-porting tool's override: one for the process, so a window job's own
// session ports through the proxy the run was told of, as a command's does.
struct PortOverride {
    std::mutex mutex;
    std::optional<std::string> value;
};

PortOverride& port_override() {
    static PortOverride override_;
    return override_;
}

// True when the override changed.
bool put_port_override(std::optional<std::string> next) {
    auto& o = port_override();
    std::lock_guard lock(o.mutex);
    if (o.value == next) return false;
    o.value = std::move(next);
    return true;
}

// The agents of the whole run, by purpose and proxy, so every session (a
// command's, each window job's) shares their connections; and whether the
// run has warned of an unusable proxy. Never destroyed: agents may still be
// handed out while the process ends.
struct RunAgents {
    std::mutex mutex;
    std::map<std::string, Agent> agents;
    std::atomic<bool> warned{false};
};

RunAgents& run_agents() {
    static auto* run = new RunAgents;
    return *run;
}

void forget_agents() {
    auto& run = run_agents();
    std::lock_guard lock(run.mutex);
    run.agents.clear();
}

// Looks the key up, else builds the agent outside the lock; a concurrent
// builder of the same key loses to the later insert, and both agents work.
Agent cached_agent(const std::string& key, const std::function<AgentConfig()>& build) {
    auto& run = run_agents();
    {
        std::lock_guard lock(run.mutex);
        if (auto it = run.agents.find(key); it != run.agents.end()) return it->second;
    }
    Agent agent(build());
    std::lock_guard lock(run.mutex);
    run.agents.insert_or_assign(key, agent);
    return agent;
}

}  // namespace

std::optional<Proxy> parse_proxy_url(Session& session, std::string_view address) {
    auto parsed = parse_proxy_address(address);
    if (parsed) return std::move(*parsed);
    auto& state = SessionAccess::of(session);
    if (!run_agents().warned.exchange(true)) {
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
    return cached_agent(fmt::format("{} {}", purpose, key_proxy), [&] {
        auto config = launcher_agent_config();
        config.proxy = proxy;
        return config;
    });
}

Agent shared_agent_for(Session& session, std::string_view url, const WebSettings& settings) {
    std::optional<Proxy> proxy;
    std::string key_proxy;
    if (auto text = proxy_for_url(session, url)) {
        proxy = parse_proxy_url(session, *text);
        if (proxy) key_proxy = std::move(*text);
    }
    return cached_agent(fmt::format("get {} {} {}", settings.connect_timeout.count(), settings.read_timeout.count(),
                                    key_proxy),
                        [&] {
                            AgentConfig config;
                            config.user_agent = backend_user_agent();
                            config.connect_timeout = settings.connect_timeout;
                            config.read_timeout = settings.read_timeout;
                            config.proxy = proxy;
                            return config;
                        });
}

Agent shared_port_agent(Session& session, std::string_view url) {
    std::optional<std::string> text;
    if (!no_proxy_applies(url)) {
        auto& o = port_override();
        std::lock_guard lock(o.mutex);
        text = o.value ? o.value : proxy_from_env(url_scheme(url).value_or("https"));
    }
    std::optional<Proxy> proxy;
    if (text) {
        proxy = parse_proxy_url(session, *text);
        if (!proxy) text.reset();
    }
    return cached_agent(fmt::format("port-pack {}", text.value_or("")), [&] {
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
        auto& slot = proxy_slot();
        std::lock_guard lock(slot.mutex);
        // Read under the lock, so concurrent first callers read the file once;
        // a session without a reader leaves the slot to one that has it.
        if (auto& source = SessionAccess::of(session).source; !slot.set && source) {
            slot.value = trimmed(source());
            slot.set = true;
        }
        current = slot.value;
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

void set_proxy_setting(std::optional<std::string_view> value) {
    auto next = trimmed(value);
    // One setting governs the launcher's own downloads and the port's.
    if (put_port_override(next)) forget_agents();
    auto& slot = proxy_slot();
    std::lock_guard lock(slot.mutex);
    slot.set = true;
    slot.value = std::move(next);
}

void forget_proxy_setting() {
    put_port_override(std::nullopt);
    forget_agents();
    run_agents().warned = false;
    auto& slot = proxy_slot();
    std::lock_guard lock(slot.mutex);
    slot.set = false;
    slot.value.reset();
}

void set_session_proxy(Session&, std::optional<std::string_view> value) { set_proxy_setting(value); }

std::chrono::milliseconds lookup_budget(Session& session) {
    return std::chrono::milliseconds(SessionAccess::of(session).lookup_budget_ms.load());
}

void set_lookup_budget(Session& session, std::chrono::milliseconds budget) {
    SessionAccess::of(session).lookup_budget_ms.store(budget.count());
}

void set_port_proxy(Session&, std::optional<std::string_view> value) {
    if (put_port_override(trimmed(value))) forget_agents();
}

}  // namespace http_agent
