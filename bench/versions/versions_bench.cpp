// The Versions page's data for one frame with 500 releases, as the page's
// list asks for the rows in and near its viewport only (kept from the frame
// before, as the window keeps them), against the page with an empty release
// list in the same run. Then a settings switch's click written to
// settings.json the way the window saves it (the changed key onto the file as
// it is) through the window's settings writer, until the file holds it and
// as far as the window's thread waits, against `torvane-launcher settings
// prune-old-versions off` run as a process.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "launcher_view/shell/shell_state.hpp"
#include "settings/record.hpp"
#include "settings/settings.hpp"
#include "settings/writer.hpp"
#include "support/summary.hpp"
#include "versions_page/versions_page.hpp"

namespace fs = std::filesystem;

namespace {

// A 760 px window's list: its viewport and the rows built on either side.
constexpr std::size_t rows_in_view = 12;

launcher_view::Shell releases_shell(std::size_t count) {
    launcher_view::Shell shell;
    shell.releases = launcher_view::Shell::Releases::Loaded;
    for (std::size_t i = 0; i < count; ++i) {
        const auto tag = fmt::format("v1.{}.{}", i / 10, i % 10);
        shell.release_records.push_back({tag, fmt::format("Torvane {}: Release", tag), "## Fixes\n- x", "2026-03-01",
                                         "14:03", 123'456'789});
    }
    for (std::size_t i = 0; i < std::min<std::size_t>(count, 5); ++i) {
        shell.installed_versions.push_back(shell.release_records[i].tag);
        shell.build_sizes.push_back({shell.release_records[i].tag, 512'300'000, {}, {}, {}});
    }
    shell.installed_versions.push_back("imported-2026-03-02-1234567");
    return shell;
}

void frame(benchmark::State& state, std::size_t count) {
    const auto shell = releases_shell(count);
    settings::Settings settings;
    settings.selected = count ? std::optional(shell.release_records[0].tag) : std::nullopt;
    const std::vector<versions_page::Instance> instances = {{"torvane", "Torvane", std::nullopt, false},
                                                            {"other", "Other", std::string("v1.0.1"), false}};
    // Kept between frames as the window keeps it.
    versions_page::ReleaseRows rows;
    for (auto _ : state) {
        const versions_page::Facts facts{shell, settings, instances, true, 1180};
        rows.begin_frame(facts);
        auto page = versions_page::frame(facts, std::string("https://example.invalid/sponsor"));
        auto sections = versions_page::local_sections(facts);
        benchmark::DoNotOptimize(page);
        benchmark::DoNotOptimize(sections);
        for (std::size_t i = 0; i < std::min(rows_in_view, page.count); ++i) {
            const auto* row = rows.row(facts, i);
            benchmark::DoNotOptimize(row);
        }
    }
}

void BM_VersionsFrame500(benchmark::State& state) { frame(state, 500); }
void BM_VersionsFrameEmpty(benchmark::State& state) { frame(state, 0); }
BENCHMARK(BM_VersionsFrame500);
BENCHMARK(BM_VersionsFrameEmpty);

struct Home {
    fs::path root = fs::temp_directory_path() / fmt::format("torvane-versions-bench-{}", getpid());
    Home() { fs::create_directories(root / "launcher"); }
    ~Home() {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
};

Home& home() {
    static Home made;
    return made;
}

// The window's save: the flipped key alone, onto the file as it is now, on
// the settings writer's thread.
struct SwitchClicks {
    settings::Settings shown;
    settings::Writer writer{
        [launcher = home().root / "launcher", saved = settings::Settings()](
            const settings::Settings& record) mutable -> base::Result<void> {
            TORVANE_TRY_ASSIGN(const auto changed, settings::changed_members(saved, record));
            TORVANE_TRY(settings::change_settings_in(
                launcher, [&](settings::Settings& now) { return settings::apply_changed_members(now, changed); }));
            saved = record;
            return {};
        },
        nullptr};

    void click() {
        shown.prune_old_versions = !shown.prune_old_versions.value_or(true);
        writer.submit(shown);
    }
};

// A click until settings.json holds its state.
void BM_SwitchClickToDisk(benchmark::State& state) {
    SwitchClicks clicks;
    for (auto _ : state) {
        clicks.click();
        if (!clicks.writer.wait_until_written()) {
            state.SkipWithError("the settings were not written");
            return;
        }
    }
}

// What the window's thread pays for a click: the disk's part is the writer's.
void BM_SwitchClickOnWindowThread(benchmark::State& state) {
    SwitchClicks clicks;
    for (auto _ : state) clicks.click();
    // Past the timed loop: the last state is written before the next run.
    (void)clicks.writer.wait_until_written();
}

// The command line's own change of the same key, a process each time.
void BM_SettingsCommand(benchmark::State& state) {
    const fs::path program = fs::read_symlink("/proc/self/exe").parent_path().parent_path().parent_path() / "bin" /
                             "torvane-launcher";
    const std::string root = home().root.string();
    std::vector<std::string> words = {"HOME=" + root, "TORVANE_HOME=" + root + "/game",
                                      "TORVANE_LAUNCHER_HOME=" + root + "/launcher", "XDG_RUNTIME_DIR=" + root,
                                      "TORVANE_NO_KEYCHAIN=1", "PATH=/usr/bin:/bin"};
    std::vector<char*> vars;
    for (auto& w : words) vars.push_back(w.data());
    vars.push_back(nullptr);
    std::string path = program.string(), settings_word = "settings", key = "prune-old-versions", off = "off";
    char* args[] = {path.data(), settings_word.data(), key.data(), off.data(), nullptr};
    for (auto _ : state) {
        const pid_t pid = fork();
        if (pid == 0) {
            const int null = ::open("/dev/null", O_WRONLY);
            if (null >= 0) {
                dup2(null, 1);
                dup2(null, 2);
            }
            execve(args[0], args, vars.data());
            _exit(127);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the settings command failed");
            return;
        }
    }
}
// Both in milliseconds: the summary compares their times as reported.
BENCHMARK(BM_SwitchClickToDisk)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SwitchClickOnWindowThread)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SettingsCommand)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

int main(int argc, char** argv) {
    return bench_support::run_benchmarks(argc, argv, [](const bench_support::Runs& runs) {
        bench_support::print_time_ratios(runs, {{"BM_VersionsFrame500", "BM_VersionsFrameEmpty"},
                                                {"BM_SwitchClickToDisk", "BM_SettingsCommand"},
                                                {"BM_SwitchClickOnWindowThread", "BM_SettingsCommand"}});
    });
}
