// The process-wide proxy state and the shared agent table.
#include <map>
#include <mutex>

#include <fmt/format.h>

#include "http_agent/http_agent.hpp"
#include "http_agent/text.hpp"

namespace http_agent {
namespace {

// The session's `proxy` setting: not yet read, none, or a trimmed text.
struct ProxySlot {
    std::mutex mutex;
    // Tells "not yet read" from "read, and there is none", which an empty value alone could not.
    bool set = false;
    std::optional<std::string> value;
    std::function<std::optional<std::string>()> source;
};
// A static inside the function is built at first use, and the language makes that safe across
// threads and independent of the start-up order of other files.
ProxySlot& slot() {
    static ProxySlot s;
    return s;
}

struct PortOverride {
    std::mutex mutex;
    // While this is empty, shared_port_agent takes the proxy from the environment.
    std::optional<std::string> value;
};
PortOverride& port_override() {
    static PortOverride o;
    return o;
}

struct AgentTable {
    std::mutex mutex;
    std::optional<std::map<std::string, Agent>> agents;
};
AgentTable& table() {
    static AgentTable t;
    return t;
}

// Blank text counts as no proxy, the same as nullopt.
std::optional<std::string> trimmed(std::optional<std::string_view> value) {
    if (!value) return std::nullopt;
    auto t = text::trim(*value);
    if (t.empty()) return std::nullopt;
    return std::string(t);
}

// Looks the key up, else builds the agent outside the lock; a concurrent
// builder of the same key loses to the later insert, and both agents work.
Agent cached_agent(const std::string& key, const std::function<AgentConfig()>& build) {
    auto& t = table();
    {
        std::lock_guard lock(t.mutex);
        if (t.agents) {
            if (auto it = t.agents->find(key); it != t.agents->end()) return it->second;
        }
    }
    Agent agent(build());
    std::lock_guard lock(t.mutex);
    if (!t.agents) t.agents.emplace();
    // The key contains the proxy text, so an agent inserted just after set_port_proxy cleared the
    // table still has the proxy its key names.
    t.agents->insert_or_assign(key, agent);
    return agent;
}

}  // namespace

Agent shared_http_agent(std::string_view purpose, std::optional<std::string_view> proxy_text) {
    std::optional<Proxy> proxy;
    std::string_view key_proxy;
    if (proxy_text) {
        proxy = parse_proxy_url(*proxy_text);
        // Text that doesn't parse leaves the key part empty, so such a call shares the entry of
        // the agent without a proxy.
        if (proxy) key_proxy = *proxy_text;
    }
    return cached_agent(fmt::format("{} {}", purpose, key_proxy), [&] {
        auto config = launcher_agent_config();
        config.proxy = proxy;
        return config;
    });
}

Agent shared_port_agent(std::string_view url) {
    std::optional<std::string> text;
    // The exclusion is tested first, so it overrides both the set proxy and the environment's.
    if (!no_proxy_applies(url)) {
        auto& o = port_override();
        std::lock_guard lock(o.mutex);
        text = o.value ? o.value : proxy_from_env(url_scheme(url).value_or("https"));
    }
    std::optional<Proxy> proxy;
    if (text) {
        proxy = parse_proxy_url(*text);
        // Cleared so that the key matches the agent, which is built without a proxy.
        if (!proxy) text.reset();
    }
    return cached_agent(fmt::format("port-pack {}", text.value_or("")), [&] {
        AgentConfig config;
        config.connect_timeout = std::chrono::seconds(30);
        config.max_redirects = 5;
        config.proxy = proxy;
        return config;
    });
}

void set_proxy_setting_source(std::function<std::optional<std::string>()> source) {
    auto& s = slot();
    std::lock_guard lock(s.mutex);
    s.source = std::move(source);
}

std::optional<std::string> proxy_for_url(std::string_view url) {
    auto scheme = url_scheme(url);
    if (!scheme) return std::nullopt;
    if (no_proxy_applies(url)) return std::nullopt;
    std::optional<std::string> current;
    {
        auto& s = slot();
        std::lock_guard lock(s.mutex);
        if (!s.set) {
            // The source runs once, at the first need, and its answer is kept. It is called with
            // the mutex held, so it must not call back into proxy_for_url or set_session_proxy:
            // that would lock the same mutex twice.
            s.value = s.source ? trimmed(s.source()) : std::nullopt;
            s.set = true;
        }
        current = s.value;
    }
    // The session's setting wins; the environment is asked only when there is none.
    if (current) return current;
    return proxy_from_env(*scheme);
}

AgentConfig agent_builder_with_proxy(AgentConfig config, std::string_view url) {
    if (auto text = proxy_for_url(url)) {
        // When the text doesn't parse, the config keeps the proxy it came with.
        if (auto proxy = parse_proxy_url(*text)) config.proxy = std::move(proxy);
    }
    return config;
}

void set_session_proxy(std::optional<std::string_view> value) {
    auto next = trimmed(value);
    {
        auto& s = slot();
        std::lock_guard lock(s.mutex);
        // Marks the slot as read even for an empty value, so a later proxy_for_url won't ask the
        // source and undo this choice.
        s.set = true;
        s.value = next;
    }
    // Called after the slot's lock is released; the functions here hold one of these mutexes at a
    // time, so their order can't deadlock.
    set_port_proxy(next);
}

void set_port_proxy(std::optional<std::string_view> value) {
    auto next = trimmed(value);
    {
        auto& o = port_override();
        std::lock_guard lock(o.mutex);
        // An unchanged value returns before the table is cleared, which keeps the cached agents in
        // use.
        if (o.value == next) return;
        o.value = std::move(next);
    }
    auto& t = table();
    std::lock_guard lock(t.mutex);
    // Drops the agents of shared_http_agent too, since both kinds live in this table; they are
    // rebuilt on demand.
    t.agents.reset();
}

void reset_session_for_tests() {
    {
        auto& s = slot();
        std::lock_guard lock(s.mutex);
        // Makes the next proxy_for_url read afresh; with the source gone too, it falls through to
        // the environment.
        s.set = false;
        s.value.reset();
        s.source = nullptr;
    }
    {
        auto& o = port_override();
        std::lock_guard lock(o.mutex);
        o.value.reset();
    }
    auto& t = table();
    std::lock_guard lock(t.mutex);
    t.agents.reset();
}

}  // namespace http_agent
