#include <gtest/gtest.h>

#include "fixture.hpp"

using namespace http_agent;

class ProxyRules : public HttpTest {};

TEST_F(ProxyRules, NoProxyTable) {
    struct Case {
        const char* url;
        std::optional<std::string> upper, lower;
        bool exempt;
    };
    const Case cases[] = {
        {"http://localhost:8080/x", {}, {}, true},
        {"http://a.localhost/", {}, {}, true},
        {"http://127.0.0.1:5/", {}, {}, true},
        {"http://127.1/", {}, {}, true},
        {"http://[::1]:80/", {}, {}, true},
        {"http://0.0.0.0/", {}, {}, true},
        {"http://127./", {}, {}, false},
        {"http://127.abc/", {}, {}, false},
        {"http://127..1/", {}, {}, false},
        {"https://example.com/", "*", {}, true},
        {"https://example.com/", "example.com", {}, true},
        {"https://a.b.example.com/", "*.example.com", {}, true},
        {"https://a.example.com/", ".example.com:8080", {}, true},
        {"https://example.com:9/", "**..example.com", {}, true},
        {"https://badexample.com/", "example.com", {}, false},
        {"https://example.com/", "", "example.com", false},
        {"https://example.com/", {}, "example.com", true},
        {"http://[fe80::1]:8080/", "[fe80::1]:8080", {}, true},
        {"http://[fe80::1]/", "fe80::1", {}, true},
        {"https://example.com/", ":8080", {}, false},
        {"https://user:pw@Example.COM:8443/p?q=1#f", "EXAMPLE.com", {}, true},
        {"https://other.org/", " , example.com,", {}, false},
        {"https://example.com/", "foo.org, example.com ", {}, true},
    };
    for (const auto& c : cases) {
        support::ScopedEnv env{{"NO_PROXY", c.upper}, {"no_proxy", c.lower}};
        EXPECT_EQ(no_proxy_applies(c.url), c.exempt)
            << c.url << " NO_PROXY=" << c.upper.value_or("(unset)") << " no_proxy=" << c.lower.value_or("(unset)");
    }
}

TEST_F(ProxyRules, ProxyGrammarTable) {
    struct Case {
        const char* text;
        std::optional<std::string> address;  // none: unusable
        std::optional<std::string> user = {}, password = {};
    };
    const Case cases[] = {
        {"http://proxy:3128", "http://proxy:3128"},
        {"proxy:3128", "http://proxy:3128"},
        {"proxy", "http://proxy:80"},
        {"http://proxy///", "http://proxy:80"},
        {"socks5://h", "socks5://h:1080"},
        {"socks://h:9", "socks5://h:9"},
        {"socks4://h", "socks4://h:1080"},
        {"socks4a://h", "socks4a://h:1080"},
        {"socks5h://h:1", "socks5h://h:1"},
        {"http://u:p:q@h:1/", "http://h:1", "u", "p:q"},
        {"http://a@b:c@h", "http://h:80", "a@b", "c"},
        {"http://[::1]:8080", "http://[::1]:8080"},
        {"https://h:1", {}},
        {"HTTP://h:1", {}},
        {"ftp://h", {}},
        {"http://user@h:1", {}},
        {"http://h:port", {}},
        {"http://h:70000", {}},
    };
    for (const auto& c : cases) {
        auto proxy = parse_proxy_url(session, c.text);
        ASSERT_EQ(proxy.has_value(), c.address.has_value()) << c.text;
        if (!proxy) continue;
        EXPECT_EQ(proxy->address(), *c.address) << c.text;
        EXPECT_EQ(proxy->user, c.user) << c.text;
        EXPECT_EQ(proxy->password, c.password) << c.text;
    }
    EXPECT_TRUE(parse_proxy_url(session, "socks5h://h")->remote_dns);
    EXPECT_FALSE(parse_proxy_url(session, "socks5://h")->remote_dns);
    // Once per session: the first unusable address only.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_TRUE(warnings[0].starts_with("The proxy address https://h:1 can't be used (")) << warnings[0];
    EXPECT_TRUE(warnings[0].ends_with("); downloads go without one.")) << warnings[0];
}

TEST_F(ProxyRules, WarningRedactsCredentials) {
    EXPECT_FALSE(parse_proxy_url(session, "https://bob:hunter2@h:1"));
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0], "The proxy address https://***@h:1 can't be used (unknown proxy scheme \"https\"); "
                           "downloads go without one.");

    // Once a run: another session of the same run says nothing more.
    Session other{{}, [this](std::string_view line) { warnings.emplace_back(line); }};
    EXPECT_FALSE(parse_proxy_url(other, "ftp://h"));
    EXPECT_EQ(warnings.size(), 1u);

    // A session without a sink of its own prints the line to standard error (in a new run).
    forget_proxy_setting();
    Session quiet;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(parse_proxy_url(quiet, "socks9://u:hunter2@h"));
    EXPECT_FALSE(parse_proxy_url(quiet, "ftp://h"));
    auto printed = testing::internal::GetCapturedStderr();
    EXPECT_EQ(printed, "The proxy address socks9://***@h can't be used (unknown proxy scheme \"socks9\"); "
                       "downloads go without one.\n");
}

TEST_F(ProxyRules, HostsAndRedaction) {
    const std::pair<const char*, const char*> hosts[] = {
        {"https://u:p@Host:8/x?y#z", "Host"}, {"[::1]:80", "[::1]"}, {"http://[::1]/", "[::1]"},
        {"host", "host"},                      {"http://h?x", "h"},   {"http://u:p@", ""},
    };
    for (auto [url, host] : hosts) EXPECT_EQ(url_host(url), host) << url;
    const std::pair<const char*, const char*> redacted[] = {
        {"socks5://u:p@h:1", "socks5://***@h:1"}, {"u:p@h", "***@h"},
        {"http://h:1", "http://h:1"},             {"http://a@b@h", "http://***@h"},
    };
    for (auto [text, shown] : redacted) EXPECT_EQ(redact_proxy_url(text), shown) << text;
    EXPECT_EQ(url_scheme("socks5://h"), "socks5");
    EXPECT_EQ(url_scheme("h:1"), std::nullopt);
}

TEST_F(ProxyRules, ValidateProxyAddress) {
    const std::pair<const char*, const char*> cases[] = {
        {"   ", nullptr},
        {"proxy.lan:8080", nullptr},
        {"socks5h://proxy.lan:1080", nullptr},
        {"http://u:p@proxy.lan:3128", nullptr},
        {"https://proxy.lan:443", "https://proxy.lan:443"},
        {"http://", "http://"},
        {"http://u:p@", "http://***@"},
        {"  u:p@  ", "***@"},
    };
    for (auto [text, shown] : cases) {
        auto result = validate_proxy_address(text);
        if (!shown) {
            EXPECT_TRUE(result) << text;
            continue;
        }
        ASSERT_FALSE(result) << text;
        EXPECT_EQ(result.error().message(),
                  std::string(shown) + " isn't a proxy address. Write it as http://host:port or socks5://host:port.");
    }
}

TEST_F(ProxyRules, EnvironmentOrder) {
    support::ScopedEnv env{{"HTTP_PROXY", " "}, {"http_proxy", "http://lower:1"},
                           {"HTTPS_PROXY", "  \t"}, {"ALL_PROXY", " http://all:2 "}};
    EXPECT_EQ(proxy_from_env("HTTP"), "http://lower:1");
    EXPECT_EQ(proxy_from_env("https"), "http://all:2");
    EXPECT_EQ(proxy_from_env("ws"), "http://all:2");
}

TEST_F(ProxyRules, ProxyForUrlPrefersTheSetting) {
    support::ScopedEnv env{{"HTTPS_PROXY", "http://env-https:1"}, {"HTTP_PROXY", "http://env-http:1"}};
    set_session_proxy(session, " socks5://setting:1080 ");
    EXPECT_EQ(proxy_for_url(session, "https://example.com/"), "socks5://setting:1080");
    EXPECT_EQ(proxy_for_url(session, "http://example.com/"), "socks5://setting:1080");
    EXPECT_EQ(proxy_for_url(session, "example.com/no-scheme"), std::nullopt);
    EXPECT_EQ(proxy_for_url(session, "http://127.0.0.1:9/"), std::nullopt);

    set_session_proxy(session, "  ");
    EXPECT_EQ(proxy_for_url(session, "https://example.com/"), "http://env-https:1");
    EXPECT_EQ(proxy_for_url(session, "http://example.com/"), "http://env-http:1");
    env.set("HTTP_PROXY", std::nullopt);
    env.set("ALL_PROXY", "http://env-all:1");
    EXPECT_EQ(proxy_for_url(session, "http://example.com/"), "http://env-all:1");
    env.set("NO_PROXY", "*");
    EXPECT_EQ(proxy_for_url(session, "https://example.com/"), std::nullopt);
}

TEST_F(ProxyRules, SettingIsReadOnceUntilSet) {
    int reads = 0;
    std::string setting = "http://first:1";
    Session reading([&] {
        ++reads;
        return std::optional<std::string>(setting);
    });
    EXPECT_EQ(proxy_for_url(reading, "https://example.com/"), "http://first:1");
    setting = "http://second:1";
    EXPECT_EQ(proxy_for_url(reading, "https://example.com/"), "http://first:1");
    EXPECT_EQ(reads, 1);
    set_session_proxy(reading, "http://third:1");
    EXPECT_EQ(proxy_for_url(reading, "https://example.com/"), "http://third:1");
    EXPECT_EQ(reads, 1);
}

TEST_F(ProxyRules, BuilderAddsOnlyUsableProxies) {
    set_session_proxy(session, "socks5h://u:secret@p.lan:9050");
    auto config = agent_builder_with_proxy(session, AgentConfig{}, "https://example.com/");
    ASSERT_TRUE(config.proxy);
    EXPECT_EQ(config.proxy->address(), "socks5h://p.lan:9050");
    EXPECT_FALSE(agent_builder_with_proxy(session, AgentConfig{}, "http://localhost/").proxy);
    set_session_proxy(session, "https://p.lan:1");
    EXPECT_FALSE(agent_builder_with_proxy(session, AgentConfig{}, "https://example.com/").proxy);
    EXPECT_EQ(warnings.size(), 1u);
}

// One slot for the process: a session made without a settings reader (a
// single command's, a window job's) uses the proxy another session read or
// was given, and a session made later never reads the file again.
TEST_F(ProxyRules, EverySessionUsesTheRunsOneProxy) {
    support::ScopedEnv env{{"HTTPS_PROXY", "http://env-https:1"}};
    int reads = 0;
    auto reading = [&reads](std::optional<std::string> text) {
        return [&reads, text] {
            ++reads;
            return text;
        };
    };
    Session bare;
    EXPECT_EQ(proxy_for_url(bare, "https://example.com/"), "http://env-https:1");
    Session started(reading("http://127.0.0.1:7890"));
    EXPECT_EQ(proxy_for_url(started, "https://example.com/"), "http://127.0.0.1:7890");
    EXPECT_EQ(proxy_for_url(bare, "https://example.com/"), "http://127.0.0.1:7890");
    Session later(reading("http://other:1"));
    EXPECT_EQ(proxy_for_url(later, "https://example.com/"), "http://127.0.0.1:7890");
    EXPECT_EQ(reads, 1);

    set_session_proxy(session, "socks5://10.0.0.9:1080");
    EXPECT_EQ(proxy_for_url(bare, "https://example.com/"), "socks5://10.0.0.9:1080");
    set_proxy_setting(" ");
    EXPECT_EQ(proxy_for_url(later, "https://example.com/"), "http://env-https:1");
    EXPECT_EQ(reads, 1);
}
