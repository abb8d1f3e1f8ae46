// The Servers page in the window, in one X server (run this under xvfb-run),
// with 20 servers listed, the first one running behind a panel on 127.0.0.1
// with 1,000 lines in its console:
//  - the page's frame against the same page with no server, both with the
//    animated backdrop (the mean of each run's frames);
//  - the open server's status refresh: its card open, the panel's answer to
//    a poll changes its phase (running, then restarting, in turn), timed from
//    that request reaching the panel to the frame showing the new phase,
//    against `torvane-launcher servers` reading the same status (start to exit).
// Each round is one run of each; the summary gives the ratios of the medians.
//   xvfb-run -a -s "-screen 0 1920x1080x24 -noreset" build/rel/bench/servers/servers_window_bench
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "json/reader.hpp"
#include "support/fake_http.hpp"
#include "support/launcher_home.hpp"
#include "support/summary.hpp"
#include "support/window_steps.hpp"

namespace fs = std::filesystem;

namespace {

constexpr int rounds = 5, frames = 400, servers = 20, console_lines = 1000, refreshes = 10;

// The panel's phase: running, then restarting after each flip file the
// window's steps make, in turn; the steady clock's microseconds when a request
// was first answered with a new phase.
struct Phases {
    std::mutex mutex;
    std::filesystem::path flips;
    bool restarting = false;
    std::vector<double> changed_at;

    std::string answer() {
        const auto at = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch());
        std::lock_guard lock(mutex);
        std::size_t made = 0;
        while (!flips.empty() && fs::exists(flips / std::to_string(made))) ++made;
        if ((made % 2 == 1) != restarting) {
            restarting = !restarting;
            changed_at.push_back(static_cast<double>(at.count()));
        }
        return restarting ? "restarting" : "running";
    }
    // A window run's start: no flip made yet.
    void reset(const fs::path& folder) {
        std::lock_guard lock(mutex);
        std::error_code ec;
        fs::remove_all(folder, ec);
        fs::create_directories(folder);
        flips = folder;
        restarting = false;
        changed_at.clear();
    }
};

struct Home : bench_support::LauncherHome {
    Phases phases;
    support::FakeHttp panel;
    explicit Home(bool full) : LauncherHome(full ? "servers-frame-full" : "servers-frame-empty") {
        fs::create_directories(root / "launcher");
        if (!full) return;
        std::string lines, listed;
        for (int i = 0; i < console_lines; ++i)
            lines += fmt::format(R"({}"[12:00:00 INFO]: line {} of the server's output")", i ? ", " : "", i);
        panel.route("GET", "/api/v1/status", [this](const support::LoggedRequest&) {
            return support::Reply{.body = fmt::format(R"({{"phase": "{}", "engine_uptime_seconds": 3660, "sample": {{"rss_bytes": 1234567890,
                        "game": {{"tps": 19.96, "mspt": {{"average": 2.46}}, "max_players": 10,
                                 "players": [{{"name": "Steve", "ping": 42}}, {{"name": "alex"}}]}}}}}})",
                                                      phases.answer())};
        });
        panel.route("GET", "/api/v1/logs", [lines](const support::LoggedRequest& request) {
            if (request.query == "since=0")
                return support::Reply{.body = fmt::format(R"({{"lines": [{}], "next": {}}})", lines, console_lines)};
            return support::Reply{.body = fmt::format(R"({{"lines": [], "next": {}}})", console_lines)};
        });
        std::string address = panel.url("");
        address = address.substr(address.find("//") + 2);
        if (address.ends_with('/')) address.pop_back();
        for (int i = 0; i < servers; ++i) {
            const fs::path folder = root / fmt::format("srv/server-{:02}", i);
            fs::create_directories(folder / ".torvane");
            std::ofstream(folder / "server.toml") << "[server]\n";
            if (i == 0)
                std::ofstream(folder / ".torvane/api.json") << fmt::format(R"({{"address": "{}", "token": "t0ken"}})", address);
            listed += fmt::format(R"({}{{"name": "Server {}", "dir": "{}"}})", i ? ", " : "", i, folder.string());
        }
        std::ofstream(root / "launcher/servers.json") << "[" << listed << "]";
    }
};

Home& home(bool full) {
    static Home empty(false), loaded(true);
    return full ? loaded : empty;
}

std::map<std::string, std::string> window_environment(const Home& h) {
    auto env = h.environment();
    env["TORVANE_TEST_FIRST_START"] = "skip";
    env["TORVANE_NO_KEYCHAIN"] = "1";
    env["TORVANE_LAUNCHER_PAGE"] = "servers";
    return env;
}

void run_rounds(benchmark::State& state, bool full) {
    const auto& h = home(full);
    const fs::path results = h.root / "frames.json";
    for (auto _ : state) {
        std::error_code ec;
        fs::remove(results, ec);
        auto env = window_environment(h);
        env["TORVANE_LAUNCHER_MOTION"] = "always";
        env["TORVANE_TEST_WINDOW_FRAMES"] = fmt::format("{},{}", frames, results.string());
        const int code = bench_support::run_program({bench_support::launcher_program().string()}, env);
        std::ifstream in(results);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const auto facts = json::parse(text);
        const auto* mean = facts ? facts->find("mean_ms") : nullptr;
        if (code != 0 || !mean || !mean->as_f64()) {
            state.SkipWithError(fmt::format("the run timed no frames (exit {})", code).c_str());
            return;
        }
        state.SetIterationTime(*mean->as_f64() / 1e3);
    }
}

// The median of a run's refreshes: each flip changes the panel's next answer,
// timed from the request it answered to the frame drawn with it.
void BM_StatusRefresh(benchmark::State& state) {
    auto& h = home(true);
    const fs::path results = h.root / "refresh.txt", flips = h.root / "flips";
    std::string steps = "wait-for server-card-status Running";
    for (int i = 0; i < refreshes; ++i)
        steps += fmt::format("; touch {}; stamp {} server-card-status {}", (flips / std::to_string(i)).string(),
                             results.string(), i % 2 ? "Running" : "Restarting");
    for (auto _ : state) {
        std::error_code ec;
        fs::remove(results, ec);
        h.phases.reset(flips);
        auto env = window_environment(h);
        env["TORVANE_TEST_POINTER"] = steps;
        const int code = bench_support::run_program({bench_support::launcher_program().string()}, env);
        const auto drawn = bench_support::read_numbers(results);
        std::vector<double> took;
        {
            std::lock_guard lock(h.phases.mutex);
            for (std::size_t i = 0; i < drawn.size() && i < h.phases.changed_at.size(); ++i)
                took.push_back(drawn[i] - h.phases.changed_at[i]);
        }
        if (code != 0 || took.size() != refreshes) {
            state.SkipWithError(fmt::format("the run timed {} of {} refreshes (exit {})", took.size(), refreshes, code).c_str());
            return;
        }
        std::sort(took.begin(), took.end());
        state.SetIterationTime(took[took.size() / 2] / 1e6);
    }
}

void BM_ServersCommand(benchmark::State& state) {
    const auto& h = home(true);
    const auto env = window_environment(h);
    for (auto _ : state) {
        const auto began = std::chrono::steady_clock::now();
        const int code = bench_support::run_program({bench_support::launcher_program().string(), "servers"}, env);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - began;
        if (code != 0) {
            state.SkipWithError(fmt::format("`servers` failed (exit {})", code).c_str());
            return;
        }
        state.SetIterationTime(took.count());
    }
}

void BM_FullServers(benchmark::State& state) { run_rounds(state, true); }
void BM_EmptyServers(benchmark::State& state) { run_rounds(state, false); }

void summary(const bench_support::Runs& runs) {
    const double ours = bench_support::median_time(runs, "FullServers/"), peer = bench_support::median_time(runs, "EmptyServers/");
    if (ours > 0 && peer > 0)
        std::printf("a Servers frame: %d servers and %d console lines %.2f ms, no server %.2f ms, ratio %.2f (at most "
                    "2)\n",
                    servers, console_lines, ours, peer, ours / peer);
    const double refresh = bench_support::median_time(runs, "StatusRefresh/");
    const double command = bench_support::median_time(runs, "ServersCommand/");
    if (refresh > 0 && command > 0)
        std::printf("the open server's status: window refresh %.2f ms, `servers` %.2f ms, ratio %.2f (at most 0.25)\n",
                    refresh, command, refresh / command);
}

}  // namespace

int main(int argc, char** argv) {
    (void)home(true);
    const std::pair<const char*, bench_support::WindowBody> measures[] = {
        {"FullServers", BM_FullServers}, {"EmptyServers", BM_EmptyServers},
        {"StatusRefresh", BM_StatusRefresh}, {"ServersCommand", BM_ServersCommand}};
    return bench_support::run_window_rounds(argc, argv, measures, rounds, summary);
}
