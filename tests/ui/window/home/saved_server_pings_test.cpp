// The home page's saved servers as the built program pings them: a long list
// waits its turn instead of holding a thread per server at once.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include <fmt/format.h>

#include "data_roots.hpp"
#include "headless_window.hpp"
#include "json/reader.hpp"
#include "local_github.hpp"
#include "support/process.hpp"
#include "support/scoped.hpp"

namespace fs = std::filesystem;

namespace {

// Game servers on 127.0.0.1 that hold each ping's connection a second, then
// close it unanswered; they count the connections open at once, and touch
// `done` once `expected` connections came and went.
class HoldingServers {
public:
    HoldingServers(std::size_t count, fs::path done, std::size_t expected)
        : done_(std::move(done)), expected_(expected) {
        for (std::size_t i = 0; i < count; ++i) {
            const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
            sockaddr_in at{};
            at.sin_family = AF_INET;
            at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            socklen_t size = sizeof at;
            EXPECT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&at), size), 0);
            EXPECT_EQ(::listen(fd, 16), 0);
            ::getsockname(fd, reinterpret_cast<sockaddr*>(&at), &size);
            listeners_.push_back(fd);
            addresses.push_back(fmt::format("127.0.0.1:{}", ntohs(at.sin_port)));
        }
        thread_ = std::thread([this] { serve(); });
    }
    ~HoldingServers() {
        stop_ = true;
        thread_.join();
        for (const int fd : listeners_) ::close(fd);
    }
    HoldingServers(const HoldingServers&) = delete;
    HoldingServers& operator=(const HoldingServers&) = delete;

    std::vector<std::string> addresses;
    std::size_t most_open() const { return most_open_; }
    std::size_t accepted() const { return accepted_; }

private:
    void serve() {
        struct Held {
            int fd;
            std::chrono::steady_clock::time_point until;
        };
        std::vector<Held> held;
        std::size_t closed = 0;
        while (!stop_) {
            std::vector<pollfd> asked;
            for (const int fd : listeners_) asked.push_back({fd, POLLIN, 0});
            ::poll(asked.data(), asked.size(), 20);
            const auto now = std::chrono::steady_clock::now();
            for (const auto& one : asked) {
                if (!(one.revents & POLLIN)) continue;
                for (int fd; (fd = ::accept4(one.fd, nullptr, nullptr, SOCK_CLOEXEC)) >= 0;) {
                    held.push_back({fd, now + std::chrono::seconds(1)});
                    ++accepted_;
                }
            }
            most_open_ = std::max<std::size_t>(most_open_, held.size());
            const auto past = std::ranges::partition(held, [&](const Held& h) { return h.until > now; });
            for (const auto& h : past) ::close(h.fd);
            closed += past.size();
            held.erase(past.begin(), past.end());
            if (closed == expected_ && !fs::exists(done_)) std::ofstream(done_) << "done";
        }
        for (const auto& h : held) ::close(h.fd);
    }

    fs::path done_;
    std::size_t expected_;
    std::vector<int> listeners_;
    std::atomic<bool> stop_ = false;
    std::atomic<std::size_t> most_open_ = 0, accepted_ = 0;
    std::thread thread_;
};

std::string detail_of(const json::Value& facts, std::string_view id) {
    for (const auto& e : *facts.find("elements")->as_array())
        if (e.find("id")->as_string()->view() == id)
            if (const auto* text = e.find("text"); text && text->as_string()) return std::string(text->as_string()->view());
    return {};
}

// Twelve saved servers: every one is pinged and reads Offline once its
// connection closed unanswered, but never more than eight pings are open at once.
TEST(SavedServerPings, ALongListPingsEightServersAtATime) {
    support::TempDir home;
    const std::string root = home.path().string();
    auto env = window_test::data_roots(root);
    env.insert({{"TORVANE_NO_KEYCHAIN", "1"}, {"TORVANE_LAUNCHER_MOTION", "off"}, {"PATH", "/usr/bin:/bin"}});
    fs::create_directories(home / "game");
    // An installed build, so the home page shows its tabs; nothing plays.
    const fs::path build = home / "launcher" / "versions" / "v2026.1.1";
    fs::create_directories(build);
    std::ofstream(build / "torvane-client");
    std::ofstream(build / ".installed");
    // The official server counts as on the list already: nothing pings the real one.
    std::ofstream(home / "game" / "torvane_official_server.txt") << "play.torvane.net";
    const fs::path done = home / "pinged";
    HoldingServers servers(12, done, 12);
    for (std::size_t i = 0; i < servers.addresses.size(); ++i) {
        const auto added = window_test::run_program(
            support::launcher_path(), {"multiplayer", "add", servers.addresses[i], "--name", fmt::format("S{}", i)}, env);
        ASSERT_EQ(added.exit_code, 0) << added.err;
    }

    window_test::make_headless(env, home / "grab",
                               "click home-tab-Multiplayer; wait-file " + done.string() + "; wait-for server-0-detail Offline");
    const auto ran = window_test::run_program(support::launcher_path(), {}, env);
    ASSERT_EQ(ran.exit_code, 0) << ran.err;
    EXPECT_EQ(ran.err.find("test pointer"), std::string::npos) << ran.err;
    EXPECT_EQ(servers.accepted(), 12u);
    EXPECT_LE(servers.most_open(), 8u);
    const auto facts = json::parse(support::read_file(home / "grab" / "window.json"));
    ASSERT_TRUE(facts);
    EXPECT_EQ(detail_of(*facts, "server-0-detail"), servers.addresses[0] + " \u00b7 Offline");
}

}  // namespace
