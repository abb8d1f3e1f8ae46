#include <fmt/format.h>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <stdexcept>
#include <thread>

#include "fixture.hpp"
#include "http_agent/one_off.hpp"
#include "i18n/i18n.hpp"
#include "support/fake_http.hpp"
#include "support/fake_proxy.hpp"
#include "support/overrides.hpp"
#include "support/tls.hpp"

using namespace http_agent;
using support::Reply;

class AgentTest : public HttpTest {
protected:
    Agent agent{launcher_agent_config()};
};

TEST_F(AgentTest, StatusHeadersAndStreamedBody) {
    support::FakeHttp fake;
    fake.route("GET", "/file", Reply{.status = 203, .headers = {{"X-Thing", "yes"}}, .generated_size = 300000,
                                     .chunk = 1000});
    auto response = agent.get(fake.url("/file?x=1"));
    ASSERT_TRUE(response) << response.error().message();
    EXPECT_EQ(response->status(), 203);
    EXPECT_EQ(response->header("x-thing"), "yes");
    std::string body;
    char buffer[4096];
    while (true) {
        auto n = response->read(buffer);
        ASSERT_TRUE(n) << n.error().message();
        if (*n == 0) break;
        EXPECT_LE(*n, sizeof buffer);
        body.append(buffer, *n);
    }
    EXPECT_EQ(body, support::generated_body(300000));
    auto log = fake.requests();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].query, "x=1");
    EXPECT_EQ(log[0].header("user-agent"), launcher_user_agent());
}

TEST_F(AgentTest, ErrorStatusesAndRedirects) {
    support::FakeHttp fake;
    fake.route("GET", "/gone", Reply{.status = 410, .body = "gone"});
    fake.route("GET", "/old", Reply{.redirect = "/new"});
    fake.route("GET", "/new", Reply{.body = "moved here"});
    fake.route("GET", "/loop", Reply{.redirect = "/loop"});
    auto gone = agent.get(fake.url("/gone"));
    ASSERT_TRUE(gone);
    EXPECT_EQ(gone->status(), 410);
    EXPECT_EQ(body_of(agent.get(fake.url("/old"))), "moved here");
    EXPECT_FALSE(agent.get(fake.url("/loop")));
    EXPECT_EQ(body_of(agent.get(fake.url("/nowhere"))), "no route");
}

TEST_F(AgentTest, ConnectionFailureIsAnError) {
    int port;
    {
        support::FakeHttp closed;
        port = closed.port();
    }
    const std::string url = "http://127.0.0.1:" + std::to_string(port) + "/";
    auto response = agent.get(url);
    ASSERT_FALSE(response);
    EXPECT_NE(response.error().message().find("127.0.0.1"), std::string::npos) << "libcurl's own words in English";
    // A window in another language says what it means in that language.
    i18n::set_language(*i18n::language_from_code("fr"));
    auto french = agent.get(url);
    i18n::set_language(i18n::english);
    ASSERT_FALSE(french);
    EXPECT_EQ(french.error().message(), "Le serveur est injoignable");
}

TEST_F(AgentTest, CutOffBodyAndReadTimeOutFailTheRead) {
    support::FakeHttp fake;
    fake.route("GET", "/cut", Reply{.body = std::string(200000, 'x'), .cut_after = 70000});
    fake.route("GET", "/stall", Reply{.body = "ab", .chunk = 1, .delay = std::chrono::milliseconds(1500)});
    auto cut = agent.get(fake.url("/cut"));
    ASSERT_TRUE(cut);
    EXPECT_FALSE(cut->read_all(SIZE_MAX));

    auto config = launcher_agent_config();
    config.read_timeout = std::chrono::seconds(1);
    auto stalled = Agent(config).get(fake.url("/stall"));
    // The head comes at once and the body stalls; a busy machine may see the
    // stall before the head. Either way the request fails for its slowness.
    auto body = stalled ? stalled->read_all(SIZE_MAX) : base::Result<std::string>(base::fail(stalled.error()));
    ASSERT_FALSE(body) << "a stalled body must time out";
    EXPECT_EQ(body.error().message(), "127.0.0.1 took too long to answer: try again in a few minutes");
    EXPECT_EQ(body.error().kind(), base::ErrorKind::NoConnection);
}

// A time-out on the answer bounds the wait for its head alone: a server that
// stays silent past it fails the request, a body that keeps flowing past it
// is read whole.
TEST_F(AgentTest, AnAnswerTimeOutEndsTheSilenceButNoFlowingBody) {
    support::FakeHttp fake;
    fake.route("GET", "/flowing", Reply{.generated_size = 8, .chunk = 1, .delay = std::chrono::milliseconds(300)});
    fake.route("GET", "/late", [](const support::LoggedRequest&) {
        std::this_thread::sleep_for(std::chrono::seconds(3));
        return Reply{.body = "late"};
    });
    Request request;
    request.answer_timeout = std::chrono::seconds(1);
    request.url = fake.url("/flowing");
    auto flowing = agent.send(request);
    ASSERT_TRUE(flowing) << flowing.error().message();
    EXPECT_EQ(flowing->read_all(SIZE_MAX).value_or("(failed)"), support::generated_body(8));

    request.url = fake.url("/late");
    auto late = agent.send(request);
    ASSERT_FALSE(late);
    EXPECT_EQ(late.error().message(), "127.0.0.1 took too long to answer: try again in a few minutes");
    EXPECT_EQ(late.error().kind(), base::ErrorKind::NoConnection);
}

// A body past its reader's limit fails with the size and the host asked for,
// whatever the request was rewritten to; a one-off fetch cuts at 1 MiB instead.
TEST_F(AgentTest, BodiesPastTheirLimitFailOrAreCut) {
    support::FakeHttp fake;
    fake.route("GET", "/two", Reply{.generated_size = 2u << 20});
    fake.route("GET", "/gone", Reply{.status = 404});
    support::ScopedEnv env{{"TORVANE_ENDPOINT_OVERRIDES",
                            support::write_endpoint_overrides(home.path(), {{"https://api.example/", fake.url("/")}}).string()}};
    auto over = agent.get("https://api.example/two")->read_all(1u << 20);
    ASSERT_FALSE(over);
    EXPECT_EQ(over.error().message(), "api.example answered with more than 1 MiB");
    EXPECT_EQ(over.error().os_code(), EFBIG);
    EXPECT_EQ(agent.get(fake.url("/two"))->read_all(2000).error().message(),
              "127.0.0.1 answered with more than 2000 bytes");
    EXPECT_EQ(agent.get(fake.url("/two"))->read_all(2u << 20).value(), support::generated_body(2u << 20));

    bool unreachable = false;
    EXPECT_EQ(fetch_small_body(session, fake.url("/two"), unreachable), support::generated_body(1u << 20));
    EXPECT_FALSE(unreachable);
    EXPECT_EQ(fetch_small_body(session, fake.url("/gone"), unreachable), std::nullopt);
    EXPECT_TRUE(unreachable);
}

// A service on 127.0.0.1 that answers its one request with a head and the
// first half of the body at once, then stalls until the client hangs up.
class StallingService {
public:
    StallingService() {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), size) != 0 || ::listen(listener_, 1) != 0 ||
            ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size) != 0)
            throw std::runtime_error("no listening socket");
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { serve(); });
    }
    ~StallingService() {
        ::shutdown(listener_, SHUT_RDWR);
        thread_.join();
        ::close(listener_);
    }
    std::string url() const { return fmt::format("http://127.0.0.1:{}/stall", port_); }

private:
    void serve() {
        const int client = ::accept(listener_, nullptr, nullptr);
        if (client < 0) return;
        std::string request;
        char buffer[4096];
        while (request.find("\r\n\r\n") == std::string::npos) {
            const auto n = ::recv(client, buffer, sizeof buffer, 0);
            if (n <= 0) break;
            request.append(buffer, static_cast<std::size_t>(n));
        }
        const std::string answer = "HTTP/1.1 200 OK\r\nContent-Length: 2000\r\n\r\n" + std::string(1000, 'x');
        (void)::send(client, answer.data(), answer.size(), MSG_NOSIGNAL);
        while (::recv(client, buffer, sizeof buffer, 0) > 0) {
        }
        ::close(client);
    }
    int listener_ = -1;
    int port_ = 0;
    std::thread thread_;
};

// A one-off fetch's time limit holds for the whole request: a body that stalls
// after its first half ends at the limit, not when a stall limit runs out.
TEST_F(AgentTest, OneOffFetchEndsAtItsLimitWhateverTheAnswerDoes) {
    StallingService service;
    bool unreachable = false;
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(fetch_small_body(session, service.url(), unreachable, std::chrono::seconds(2)), std::nullopt);
    const auto took = std::chrono::steady_clock::now() - started;
    EXPECT_TRUE(unreachable);
    EXPECT_GE(took, std::chrono::milliseconds(1900));
    // A stall limit after the late head would end it past 7 s; the margin is
    // for a machine busy with other work.
    EXPECT_LT(took, std::chrono::milliseconds(5500))
        << std::chrono::duration_cast<std::chrono::milliseconds>(took).count() << " ms";
}

TEST_F(AgentTest, TlsIsVerifiedAgainstSslCertFile) {
    auto cert = support::TestCertificate::make(home.path());
    support::FakeHttp tls(cert);
    tls.route("GET", "/secure", Reply{.body = "sealed"});
    EXPECT_FALSE(agent.get(tls.url("/secure"))) << "an unknown certificate must be refused";
    support::ScopedEnv trust{{"SSL_CERT_FILE", cert.certificate.string()}};
    EXPECT_EQ(body_of(Agent(launcher_agent_config()).get(tls.url("/secure"))), "sealed");
}

TEST_F(AgentTest, HttpsProxyCarriesRemoteHostsOnly) {
    auto cert = support::TestCertificate::make(home.path(), {"fake.test"});
    support::FakeHttp tls(cert);
    tls.route("GET", "/x", Reply{.body = "through the proxy"});
    support::FakeProxy proxy(support::FakeProxy::Kind::Http, tls.port());
    support::ScopedEnv env{{"HTTPS_PROXY", proxy.url()}, {"SSL_CERT_FILE", cert.certificate.string()}};

    auto remote = "https://fake.test:" + std::to_string(tls.port()) + "/x";
    EXPECT_EQ(body_of(browser_agent(session, remote).get(remote)), "through the proxy");
    auto carried = proxy.carried();
    ASSERT_EQ(carried.size(), 1u);
    EXPECT_EQ(carried[0].how, "CONNECT");
    EXPECT_EQ(carried[0].target, "fake.test:" + std::to_string(tls.port()));

    // Loopback never goes through it, not even on an agent that has one.
    EXPECT_EQ(body_of(browser_agent(session, remote).get(tls.url("/x"))), "through the proxy");
    EXPECT_EQ(body_of(browser_agent(session, tls.url("/x")).get(tls.url("/x"))), "through the proxy");
    EXPECT_EQ(proxy.carried().size(), 1u);

    env.set("NO_PROXY", "*");
    EXPECT_FALSE(browser_agent(session, remote).config().proxy);
}

TEST_F(AgentTest, PlainHttpProxyForwardsTheRequest) {
    support::FakeHttp fake;
    fake.route("GET", "/plain", Reply{.body = "forwarded"});
    support::FakeProxy proxy(support::FakeProxy::Kind::Http, fake.port());
    support::ScopedEnv env{{"HTTP_PROXY", "http://alice:s3cret@127.0.0.1:" + std::to_string(proxy.port())}};
    auto url = "http://fake.test:" + std::to_string(fake.port()) + "/plain";
    EXPECT_EQ(body_of(browser_agent(session, url).get(url)), "forwarded");
    auto carried = proxy.carried();
    ASSERT_EQ(carried.size(), 1u);
    EXPECT_EQ(carried[0].how, "GET");
    EXPECT_EQ(carried[0].target, url);
    EXPECT_EQ(carried[0].user, "alice");
}

TEST_F(AgentTest, Socks5hLeavesNameResolutionToTheProxy) {
    support::FakeHttp fake;
    fake.route("GET", "/s", Reply{.body = "socks"});
    support::FakeProxy proxy(support::FakeProxy::Kind::Socks5, fake.port());
    auto url = "http://fake.test:" + std::to_string(fake.port()) + "/s";
    set_session_proxy(session, "socks5h://bob:pw@127.0.0.1:" + std::to_string(proxy.port()));
    EXPECT_EQ(body_of(browser_agent(session, url).get(url)), "socks");
    auto carried = proxy.carried();
    ASSERT_EQ(carried.size(), 1u);
    EXPECT_EQ(carried[0].address_kind, "domain");
    EXPECT_EQ(carried[0].target, "fake.test:" + std::to_string(fake.port()));
    EXPECT_EQ(carried[0].user, "bob");
}

TEST_F(AgentTest, ProxyPasswordNeverInMessages) {
    int dead_port;
    {
        support::FakeHttp closed;
        dead_port = closed.port();
    }
    for (const char* scheme : {"http", "socks5h"}) {
        set_session_proxy(session, fmt::format("{}://carol:TopSecret42@127.0.0.1:{}", scheme, dead_port));
        auto url = std::string("https://fake.test/x");
        auto response = browser_agent(session, url).get(url);
        ASSERT_FALSE(response) << scheme;
        EXPECT_EQ(response.error().message().find("TopSecret42"), std::string::npos) << response.error().message();
    }
}

TEST_F(AgentTest, EndpointOverridesRewriteByLongestPrefix) {
    support::FakeHttp fake;
    fake.route("GET", "/mirror/general/x", Reply{.body = "general"});
    fake.route("GET", "/mirror/special/x", Reply{.body = "special"});
    auto file = support::write_endpoint_overrides(
        home.path(), {{"https://api.example/", fake.url("/mirror/general/")},
                      {"https://api.example/v2/", fake.url("/mirror/special/")}});
    support::ScopedEnv env{{"TORVANE_ENDPOINT_OVERRIDES", file.string()}};
    EXPECT_EQ(rewrite_url("https://api.example/v2/x").value(), fake.url("/mirror/special/x"));
    EXPECT_EQ(rewrite_url("https://other.example/x").value(), "https://other.example/x");
    EXPECT_EQ(body_of(agent.get("https://api.example/x")), "general");
    EXPECT_EQ(body_of(agent.get("https://api.example/v2/x")), "special");

    env.set("TORVANE_ENDPOINT_OVERRIDES", (home / "missing.json").string());
    EXPECT_FALSE(agent.get("https://api.example/x"));
}

TEST_F(AgentTest, TokenGoesToItsOwnHostOnly) {
    support::FakeHttp fake;
    fake.route("GET", "/t", Reply{.body = "ok"});
    Request own;
    own.url = fake.url("/t");
    own.bearer_token = "tok-123";
    EXPECT_EQ(body_of(agent.send(own)), "ok");

    auto file = support::write_endpoint_overrides(home.path(), {{"https://api.example/", fake.url("/")}});
    support::ScopedEnv env{{"TORVANE_ENDPOINT_OVERRIDES", file.string()}};
    Request rewritten;
    rewritten.url = "https://api.example/t";
    rewritten.bearer_token = "tok-123";
    EXPECT_EQ(body_of(agent.send(rewritten)), "ok");

    auto log = fake.requests();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].header("authorization"), "Bearer tok-123");
    EXPECT_EQ(log[1].header("authorization"), std::nullopt);
}

TEST_F(AgentTest, TokenIsDroppedOnARedirectToAnotherHost) {
    support::FakeHttp other;
    other.route("GET", "/landing", Reply{.body = "landed"});
    support::FakeHttp fake;
    fake.route("GET", "/hop", Reply{.redirect = other.url("/landing")});
    Request request;
    request.url = fake.url("/hop");
    request.bearer_token = "tok-456";
    EXPECT_EQ(body_of(agent.send(request)), "landed");
    EXPECT_EQ(fake.requests().at(0).header("authorization"), "Bearer tok-456");
    EXPECT_EQ(other.requests().at(0).header("authorization"), std::nullopt);
}

TEST_F(AgentTest, OverriddenLoopbackTargetSkipsTheProxy) {
    support::FakeHttp fake;
    fake.route("GET", "/meta/x", Reply{.body = "local mirror"});
    support::FakeProxy proxy(support::FakeProxy::Kind::Http, fake.port());
    auto file = support::write_endpoint_overrides(home.path(), {{"https://meta.example/", fake.url("/meta/")}});
    support::ScopedEnv env{{"HTTPS_PROXY", proxy.url()}, {"TORVANE_ENDPOINT_OVERRIDES", file.string()}};
    auto url = std::string("https://meta.example/x");
    ASSERT_TRUE(browser_agent(session, url).config().proxy) << "the proxy is chosen for the original URL";
    EXPECT_EQ(body_of(browser_agent(session, url).get(url)), "local mirror");
    EXPECT_TRUE(proxy.carried().empty());
}
