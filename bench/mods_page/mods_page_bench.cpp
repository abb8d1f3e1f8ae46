// The glass Mods page over a local registry index, in one X server (run this
// under xvfb-run):
//  - Enter in the search box to the first page of 20 rows on screen, their
//    icons in the picture cache, against `torvane-launcher mods search QUERY
//    --json` on the same index: the window searches two queries in turn, each
//    Enter timed until the new query's first row shows;
//  - the frames of a fixed path of wheel steps over 500 results, each with
//    its trust notes, against the same path over the first page of 20.
// Each round is one run of each (the median kept); the summary gives the
// ratios of the medians.
//   xvfb-run -a -s "-screen 0 1920x1080x24 -noreset" build/rel/bench/mods_page/mods_page_bench
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "content/image_cache.hpp"
#include "support/launcher_home.hpp"
#include "support/png.hpp"
#include "support/registry_fixture/registry_fixture.hpp"
#include "support/summary.hpp"
#include "support/window_steps.hpp"

namespace fs = std::filesystem;
namespace rf = registry_fixture;

namespace {

constexpr int rounds = 5, searches = 20, per_query = 20, scrolled = 500, page = 20, wheels = 12;
constexpr const char* queries[] = {"alpha", "beta"};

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
}

}  // namespace

int main(int argc, char** argv) {
    (void)home();
    (void)scroll_home();
    const std::pair<const char*, bench_support::WindowBody> bodies[] = {{"WindowSearch", BM_WindowSearch},
                                                   {"CommandSearch", BM_CommandSearch},
                                                   {"Scroll500", BM_Scroll500},
                                                   {"Scroll20", BM_Scroll20}};
    return bench_support::run_window_rounds(argc, argv, bodies, rounds, summary);
}
