#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include <fmt/format.h>

#include "build_info/build_info.hpp"
#include "fixture.hpp"
#include "support/fake_http.hpp"

using namespace http_agent;

class SharedAgents : public HttpTest {};

TEST_F(SharedAgents, OneAgentPerPurposeAndProxy) {
    auto a = shared_http_agent(session, "browser", "http://p.lan:3128");
    auto b = shared_http_agent(session, "browser", "http://p.lan:3128");
    EXPECT_TRUE(a.same_agent(b));
    ASSERT_TRUE(a.config().proxy);
    EXPECT_EQ(a.config().proxy->address(), "http://p.lan:3128");

    auto none = shared_http_agent(session, "browser", std::nullopt);
    auto unusable = shared_http_agent(session, "browser", "https://p.lan:1");
    EXPECT_EQ(warnings.size(), 1u);
    EXPECT_TRUE(none.same_agent(unusable));
    EXPECT_FALSE(none.config().proxy);
    EXPECT_FALSE(none.same_agent(a));
    EXPECT_FALSE(shared_http_agent(session, "port-pack", std::nullopt).same_agent(none));

    EXPECT_EQ(none.config().user_agent, launcher_user_agent());
    EXPECT_EQ(none.config().connect_timeout, std::chrono::seconds(15));
    EXPECT_EQ(none.config().read_timeout, std::chrono::seconds(60));
    EXPECT_NE(launcher_user_agent().find(fmt::format(" torvane-launcher/{} (", build_info::version)), std::string::npos);
}

TEST_F(SharedAgents, AProxyChangeEmptiesTheTable) {
    set_session_proxy(session, "http://p.lan:1");
    auto before = shared_http_agent(session, "browser", std::nullopt);
    set_session_proxy(session, " http://p.lan:1 ");
    EXPECT_TRUE(shared_http_agent(session, "browser", std::nullopt).same_agent(before));
    set_session_proxy(session, "http://other.lan:1");
    auto after = shared_http_agent(session, "browser", std::nullopt);
    EXPECT_FALSE(after.same_agent(before));
    EXPECT_TRUE(shared_http_agent(session, "browser", std::nullopt).same_agent(after));
}

TEST_F(SharedAgents, PortAgentUsesTheOverrideThenTheEnvironment) {
    support::ScopedEnv env{{"HTTPS_PROXY", "socks5://env.lan:1"}};
    auto port = shared_port_agent(session, "https://maven.example/x");
    ASSERT_TRUE(port.config().proxy);
    EXPECT_EQ(port.config().proxy->address(), "socks5://env.lan:1");
    EXPECT_TRUE(port.config().user_agent.empty());
    EXPECT_EQ(port.config().max_redirects, 5);
    EXPECT_FALSE(shared_port_agent(session, "http://localhost/x").config().proxy);
    EXPECT_TRUE(shared_port_agent(session, "maven.example/no-scheme").same_agent(port)) << "read as https";

    set_port_proxy(session, "http://override.lan:8");
    auto overridden = shared_port_agent(session, "https://maven.example/x");
    EXPECT_EQ(overridden.config().proxy->address(), "http://override.lan:8");
    set_port_proxy(session, " http://override.lan:8 ");
    EXPECT_TRUE(shared_port_agent(session, "https://maven.example/x").same_agent(overridden)) << "unchanged keeps the cache";
    set_port_proxy(session, std::nullopt);
    EXPECT_FALSE(shared_port_agent(session, "https://maven.example/x").same_agent(port)) << "a change empties the cache";
}

// The run's proxy setting reaches the port's agent of every session: a window
// job's own session ports through it as the session that was told does.
TEST_F(SharedAgents, TheProxySettingIsThePortOverrideOfEverySession) {
    set_session_proxy(session, " http://setting.lan:3 ");
    http_agent::Session job{{}, {}};
    auto port = shared_port_agent(job, "https://maven.example/x");
    ASSERT_TRUE(port.config().proxy);
    EXPECT_EQ(port.config().proxy->address(), "http://setting.lan:3");
    set_proxy_setting("http://changed.lan:4");
    EXPECT_EQ(shared_port_agent(job, "https://maven.example/x").config().proxy->address(), "http://changed.lan:4");
    set_proxy_setting(std::nullopt);
    EXPECT_FALSE(shared_port_agent(job, "https://maven.example/x").config().proxy);
    // One table for the run: another session is handed the same agent.
    http_agent::Session other{{}, {}};
    EXPECT_TRUE(shared_port_agent(other, "https://maven.example/x").same_agent(shared_port_agent(job, "https://maven.example/x")));
    EXPECT_TRUE(shared_http_agent(other, "browser", std::nullopt).same_agent(shared_http_agent(session, "browser", std::nullopt)));
}

TEST_F(SharedAgents, TwoHandlesShareOneConnection) {
    support::FakeHttp fake;
    fake.route("GET", "/a", support::Reply{.body = "first"});
    fake.route("GET", "/b", support::Reply{.body = "second"});
    auto one = browser_agent(session, fake.url("/a"));
    auto two = browser_agent(session, fake.url("/b"));
    ASSERT_TRUE(one.same_agent(two));
    EXPECT_EQ(body_of(one.get(fake.url("/a"))), "first");
    EXPECT_EQ(body_of(two.get(fake.url("/b"))), "second");
    EXPECT_EQ(fake.requests().size(), 2u);
    EXPECT_EQ(fake.connections(), 1u);

    // A separate agent has a pool of its own.
    EXPECT_EQ(body_of(Agent(launcher_agent_config()).get(fake.url("/a"))), "first");
    EXPECT_EQ(fake.connections(), 2u);
}

TEST_F(SharedAgents, ManyThreadsShareOneAgent) {
    support::FakeHttp fake;
    fake.route("GET", "/n", support::Reply{.body = std::string(100000, 'n')});
    std::atomic<int> good{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 6; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 5; ++i)
                if (body_of(browser_agent(session, fake.url("/n")).get(fake.url("/n"))).size() == 100000) ++good;
        });
    for (auto& t : threads) t.join();
    EXPECT_EQ(good, 30);
    EXPECT_LT(fake.connections(), 30u) << "connections are pooled, not opened per request";
}
