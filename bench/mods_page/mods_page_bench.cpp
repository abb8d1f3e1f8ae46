// The glass Mods page over a local registry index, in one X server (run this
// under xvfb-run):
//  - Enter in the search box to the first page of 20 rows on screen, their
//    icons in the picture cache, against `torvane-launcher mods search QUERY
//    --json` on the same index: the window searches two queries in turn, each
//    Enter timed until the new query's first row shows;
//  - the frames of a fixed path of wheel steps over 500 results, each with
//    its trust notes, against the same path over the first page of 20;
//  - a wheel turned through a Fabric instance's 100 installed mods and back,
//    in the dark and the light glass look, in Qt Quick's software renderer:
//    the 95th percentile of the frames in the window's own session report,
//    against a 60 Hz frame (16.7 ms).
// Each round is one run of each (the median kept); the summary gives the
// ratios of the medians.
//   xvfb-run -a -s "-screen 0 1920x1080x24 -noreset" build/rel/bench/mods_page/mods_page_bench
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <map>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <sys/wait.h>

#include "content/image_cache.hpp"
#include "json/reader.hpp"
#include "support/launcher_home.hpp"
#include "support/png.hpp"
#include "support/registry_fixture/registry_fixture.hpp"
#include "support/summary.hpp"
#include "torvane-bench/torvane-bench.hpp"
#include "support/window_steps.hpp"

namespace fs = std::filesystem;
namespace rf = registry_fixture;

namespace {

constexpr int rounds = 5, searches = 20, per_query = 20, scrolled = 500, page = 20, wheels = 12;
constexpr const char* queries[] = {"alpha", "beta"};
constexpr int installed = 100, installed_notches = 180;

fs::path launcher() { return bench_support::launcher_program(); }

// A registry index of the named projects, each with its icon cached at the size the rows ask for.
struct Home : bench_support::LauncherHome {
    Home(std::string_view name, const std::vector<std::string>& ids)
        : LauncherHome(name, R"("https://api.modrinth.com/": "http://127.0.0.1:9/", )"
                             R"("https://cdn.modrinth.com/": "http://127.0.0.1:9/")") {
        auto index = rf::index({});
        const auto picture = support::png_bytes(128, 128);
        for (const auto& id : ids) {
            auto project = rf::project(id, "mod");
            project.icon = fmt::format("https://cdn.modrinth.com/data/{}/icon.png", project.id);
            const auto cached = content::cached_image_path(root / "launcher", *project.icon, 128);
            fs::create_directories(cached.parent_path());
            std::ofstream(cached, std::ios::binary) << picture;
            index.projects.push_back(std::move(project));
        }
        rf::write_file(root / "index.json", rf::index_text(index));
        fs::create_directories(root / "game");
        std::ofstream(root / "launcher" / "settings.json") << R"({"appearance": "dark"})";
    }
    std::map<std::string, std::string> env() const {
        auto made = environment();
        made["TORVANE_MOD_INDEX"] = (root / "index.json").string();
        made["TORVANE_TEST_FIRST_START"] = "skip";
        made["TORVANE_NO_KEYCHAIN"] = "1";
        made["TORVANE_LAUNCHER_PAGE"] = "mods";
        return made;
    }
};

std::vector<std::string> project_ids(std::initializer_list<const char*> prefixes, int each) {
    std::vector<std::string> out;
    for (const char* prefix : prefixes)
        for (int i = 0; i < each; ++i) out.push_back(fmt::format("{}{:03}", prefix, i));
    return out;
}

// 20 projects for each query.
Home& home() {
    static Home made("mods-page-search", project_ids({queries[0], queries[1]}, per_query));
    return made;
}

// 500 projects, "r000" first.
Home& scroll_home() {
    static Home made("mods-page-scroll", project_ids({"r"}, scrolled));
    return made;
}

void BM_WindowSearch(benchmark::State& state) {
    const fs::path results = home().root / "search.txt";
    for (auto _ : state) {
        // The empty query's first page holds only the first query's rows.
        std::string steps = "resize 1280 800; wait-for mods-row-alpha000; wait 2000";
        for (int i = 0; i < searches; ++i) {
            const char* query = queries[(i + 1) % 2];
            steps += fmt::format("; click mods-search; key Ctrl+A; type {0}; timed {1} key Return until mods-row-{0}000; "
                                 "wait 300",
                                 query, results.string());
        }
        if (!bench_support::timed_window_run(state, home().env(), steps, results, searches)) return;
    }
}

// The same wheel steps, down then up, after `pages` pages of results were loaded.
void scroll(benchmark::State& state, int pages) {
    const fs::path results = scroll_home().root / fmt::format("scroll-{}.txt", pages);
    for (auto _ : state) {
        std::string steps = "resize 1280 800; wait-for mods-row-r000";
        // Set-up, not timed: each further page is given time to come in.
        for (int more = 1; more < pages; ++more) steps += "; reveal mods-more; click mods-more; wait 1500";
        steps += "; reveal mods-row-r000; wait 1000";
        for (int i = 0; i < wheels; ++i)
            steps += fmt::format("; timed {} wheel mods-results {}", results.string(), i < wheels / 2 ? -90 : 90);
        if (!bench_support::timed_window_run(state, scroll_home().env(), steps, results, wheels)) return;
    }
}

// A Fabric instance holding `installed` mods from Modrinth, in the glass look of `appearance`.
struct InstalledHome : bench_support::LauncherHome {
    explicit InstalledHome(std::string_view appearance)
        : LauncherHome(fmt::format("mods-page-installed-{}", appearance),
                       R"("https://api.modrinth.com/": "http://127.0.0.1:9/", )"
                       R"("https://cdn.modrinth.com/": "http://127.0.0.1:9/")") {
        const fs::path folder = root / "game" / "instances" / "modded";
        fs::create_directories(folder / "mods");
        std::string entries;
        for (int i = 0; i < installed; ++i) {
            std::ofstream(folder / "mods" / fmt::format("mod{:03}.jar", i)) << "jar";
            entries += fmt::format(R"({}{{"source": "modrinth", "project": "p{:03}", "slug": "mod-{}", "title": "Mod {}", )"
                                   R"("kind": "mod", "version": "v{}", "number": "1.{}.0", "file": "mods/mod{:03}.jar", )"
                                   R"("checksum": "00", "page": ""}})",
                                   i ? ", " : "", i, i, i, i, i, i);
        }
        std::ofstream(folder / "mod-browser.json") << R"({"entries": [)" << entries << "]}";
        std::ofstream(root / "launcher" / "instances.json")
            << R"({"instances": {"modded": {"name": "Modded", "java": {"minecraft": "1.21.1", )"
               R"("loader": {"kind": "fabric", "version": "0.16.9"}}}}})";
        std::ofstream(root / "launcher" / "settings.json") << fmt::format(R"({{"appearance": "{}"}})", appearance);
    }
    std::map<std::string, std::string> env() const {
        auto made = bench_support::with_software_renderer(environment());
        made["TORVANE_TEST_FIRST_START"] = "skip";
        made["TORVANE_NO_KEYCHAIN"] = "1";
        return made;
    }
};

InstalledHome& installed_home(bool dark) {
    static InstalledHome made_dark("dark"), made_light("light");
    return dark ? made_dark : made_light;
}

// The 95th percentile of the frames the window's own session report holds, or a negative number.
double session_p95(const fs::path& folder) {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        if (!entry.path().filename().string().ends_with("-session.json")) continue;
        std::ifstream in(entry.path());
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const auto value = json::parse(text);
        if (!value) continue;
        if (const auto report = bench::read_bench_report(*value); report && !report->frames.empty())
            return report->frames.front().p95_ms;
    }
    return -1;
}

// The Mods page opened on the instance, then the wheel turned as a player
// turns it, a notch each 20 ms, down through the list and back up; the
// window's frames with motion off are almost all the scroll's.
void scroll_installed(benchmark::State& state, bool dark) {
    const InstalledHome& at = installed_home(dark);
    const fs::path ready = at.root / "ready", done = at.root / "done", reports = at.root / "launcher" / "benchmarks";
    for (auto _ : state) {
        std::error_code ec;
        fs::remove(ready, ec);
        fs::remove(done, ec);
        fs::remove_all(reports, ec);
        auto env = at.env();
        env["TORVANE_LAUNCHER_MOTION"] = "off";
        env["TORVANE_TEST_POINTER"] = fmt::format(
            "resize 1180 760; wait-for side-instance-modded; click side-instance-modded; wait 500; click nav-Mods; "
            "wait-for mods-installed; wait 1000; touch {}; wait-file {}",
            ready.string(), done.string());
        const pid_t pid = bench_support::start_program({launcher().string()}, env, bench_support::Output::Quiet);
        for (int i = 0; i < 600 && !fs::exists(ready); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        const bool turned = fs::exists(ready) && bench_support::xdotool("mousemove 700 560") == 0 &&
                              bench_support::xdotool(fmt::format("click --repeat {} --delay 20 5", installed_notches)) == 0 &&
                              bench_support::xdotool(fmt::format("click --repeat {} --delay 20 4", installed_notches)) == 0;
        std::ofstream{done};
        int status = 0;
        if (pid > 0) waitpid(pid, &status, 0);
        const double p95 = session_p95(reports);
        if (!turned || pid <= 0 || p95 < 0) {
            state.SkipWithError("the window did not open the list, scroll it or report its frames");
            return;
        }
        state.SetIterationTime(p95 / 1e3);
    }
}

void BM_Installed100Dark(benchmark::State& state) { scroll_installed(state, true); }
void BM_Installed100Light(benchmark::State& state) { scroll_installed(state, false); }

void BM_Scroll500(benchmark::State& state) { scroll(state, scrolled / page); }
void BM_Scroll20(benchmark::State& state) { scroll(state, 1); }

void BM_CommandSearch(benchmark::State& state) {
    const auto env = home().env();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const int code = bench_support::run_program(
            {launcher().string(), "mods", "search", "beta", "--kind", "mod", "--source", "torvane", "--json"}, env);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        if (code != 0) {
            state.SkipWithError(fmt::format("mods search ended with {}", code).c_str());
            return;
        }
        state.SetIterationTime(took.count());
    }
}

void summary(const bench_support::Runs& runs) {
    const double window = bench_support::median_time(runs, "WindowSearch/"),
                 command = bench_support::median_time(runs, "CommandSearch/");
    if (window > 0 && command > 0)
        std::printf("Enter to %d rows: %.2f ms, mods search --json: %.2f ms, ratio %.2f (goal 1.5)\n", per_query, window,
                    command, window / command);
    const double many = bench_support::median_time(runs, "Scroll500/"), few = bench_support::median_time(runs, "Scroll20/");
    if (many > 0 && few > 0)
        std::printf("a wheel step's frame over %d results: %.2f ms, over %d: %.2f ms, ratio %.2f (goal 1.3)\n", scrolled,
                    many, page, few, many / few);
    for (const char* look : {"dark", "light"}) {
        const double p95 = bench_support::median_time(runs, std::string("Installed100") + (look[0] == 'd' ? "Dark/" : "Light/"));
        if (p95 > 0)
            std::printf("the frames of a wheel turned through %d installed mods and back, glass %s, software renderer: p95 %.2f ms (goal 16.7)\n",
                        installed, look, p95);
    }
}

}  // namespace

int main(int argc, char** argv) {
    (void)home();
    (void)scroll_home();
    (void)installed_home(true);
    const std::pair<const char*, bench_support::WindowBody> bodies[] = {{"WindowSearch", BM_WindowSearch},
                                                   {"CommandSearch", BM_CommandSearch},
                                                   {"Scroll500", BM_Scroll500},
                                                   {"Scroll20", BM_Scroll20},
                                                   {"Installed100Dark", BM_Installed100Dark},
                                                   {"Installed100Light", BM_Installed100Light}};
    return bench_support::run_window_rounds(argc, argv, bodies, rounds, summary);
}
