// A Modrinth resource pack installed the way the window does it (the
// "content-install" job through the start record, until its last answer is
// read on the browser channel) against `torvane-launcher --json mods install`
// of the same pack, both against the same fake Modrinth on loopback, in one
// run. Each round starts from a game folder without the pack.
//   build/release/bench/window_install/window_install_bench
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>

#include "platform/digest.hpp"
#include "platform/process.hpp"
#include "shell_messages/browser_message.hpp"
#include "startup/window_backend.hpp"
#include "support/fake_http.hpp"
#include "support/overrides.hpp"
#include "support/scoped.hpp"
#include "support/summary.hpp"

namespace {

namespace fs = std::filesystem;
namespace sm = shell_messages;
using namespace std::chrono_literals;

// 2,097,152 bytes. The generated body has this size, and the version listing below takes its size
// from that body.
constexpr std::uint64_t pack_size = 2 * 1024 * 1024;

// Members are initialised in the order they are declared, so the server and the pack's bytes exist
// before the constructor builds routes from them.
struct Setup {
    support::ScopedEnv env = support::no_proxy_environment();
    support::TempDir dir;
    support::FakeHttp modrinth;
    std::string body = support::generated_body(pack_size);

    Setup() {
        // One project object answers both lookups: alone for the single project, and wrapped in
        // brackets as the one-element list.
        const auto project = R"({"id": "pack", "slug": "pack", "title": "Pack", "project_type": "resourcepack",
                                 "game_versions": ["26.3"], "loaders": ["minecraft"]})";
        modrinth.route("GET", "/v2/project/pack", support::Reply{.body = project});
        modrinth.route("GET", "/v2/projects", support::Reply{.body = fmt::format("[{}]", project)});
        // Size and hash are computed from the very bytes the download route serves, so the listing
        // and the file agree whatever pack_size is. The doubled braces are fmt's escapes for
        // literal ones.
        modrinth.route("GET", "/v2/project/pack/version",
                       support::Reply{.body = fmt::format(
                                          R"([{{"id": "p1", "version_number": "1.0", "date_published": "2026-01-01T00:00:00Z",
                                              "game_versions": ["26.3"], "loaders": ["minecraft"], "dependencies": [],
                                              "files": [{{"url": "https://cdn.modrinth.com/data/pack.zip",
                                                         "filename": "pack.zip", "primary": true, "size": {},
                                                         "hashes": {{"sha512": "{}"}}}}]}}])",
                                          body.size(),
                                          platform::digest::hex_of(platform::digest::Algorithm::sha512, body))});
        modrinth.route("GET", "/cdn/data/pack.zip", support::Reply{.body = body});
        fs::create_directories(dir / "launcher");
        fs::create_directories(dir / "game");
        // Set in this process, so code run here sees these values, and the command gets them
        // through the environment copied for it.
        env.set("HOME", dir.path().native());
        env.set("TORVANE_HOME", (dir / "game").native());
        env.set("TORVANE_LAUNCHER_HOME", (dir / "launcher").native());
        env.set("TORVANE_MOD_INDEX", (dir / "index.json").native());
        env.set("TORVANE_ENDPOINT_OVERRIDES",
                support::write_endpoint_overrides(dir.path(), {{"https://api.modrinth.com/", modrinth.url("/")},
                                                               {"https://cdn.modrinth.com/", modrinth.url("/cdn/")}})
                    .native());
    }
    // The game folder as it was before the install.
    void undo() const {
        // Only the game folder is emptied. The launcher folder stays, so whatever an install
        // leaves there is present in later rounds of both benchmarks.
        fs::remove_all(dir / "game");
        fs::create_directories(dir / "game");
    }
};

// Built on the first call and then shared, so both benchmarks use the same server, pack and
// folders.
Setup& setup() {
    static Setup s;
    return s;
}

// The window's side of the browser channel: done once the install's end came.
struct Inbox {
    std::mutex mutex;
    std::condition_variable arrived;
    std::optional<sm::InstallDone> done;
    // Static, since the job takes a plain function pointer; self carries the Inbox back in.
    static bool post(void* self, const char*, const char* json, std::size_t size) {
        auto& inbox = *static_cast<Inbox*>(self);
        auto message = sm::decode_browser(std::string_view(json, size));
        // Messages that don't decode or aren't the install's end are passed over, still answering
        // true.
        if (!message || !std::holds_alternative<sm::InstallDone>(*message)) return true;
        std::lock_guard lock(inbox.mutex);
        inbox.done = std::get<sm::InstallDone>(std::move(*message));
        // Notified with the lock held: the waiter cannot see done, leave and destroy the condition
        // variable until this call has returned.
        inbox.arrived.notify_all();
        return true;
    }
};

// Copies the text, replacing what the string held, so the reply outlives the caller's buffer.
void keep(void* sink, const char* text, std::size_t size) { static_cast<std::string*>(sink)->assign(text, size); }

void BM_WindowInstall(benchmark::State& state) {
    auto& s = setup();
    const run_context::Folders folders{nullptr, {s.dir / "launcher", s.dir / "game"}};
    const std::string request = R"({"project": "pack", "source": "modrinth", "kind": "resource-pack"})";
    for (auto _ : state) {
        // A new backend each round, so building and filling it is part of the measured time.
        startup::WindowBackend backend{folders};
        window::Start start;
        startup::fill_window_backend(start, backend);
        Inbox inbox;
        std::string reply;
        // On a refused start, the text that keep stored in reply becomes the benchmark's error.
        if (!start.start_job(start.program, "content-install", request.data(), request.size(), Inbox::post, &inbox,
                             keep, &reply))
            return state.SkipWithError(reply.c_str());
        {
            std::unique_lock lock(inbox.mutex);
            // The predicate is checked before sleeping, so an answer that came before this wait is
            // not missed.
            if (!inbox.arrived.wait_for(lock, 60s, [&] { return inbox.done.has_value(); }))
                return state.SkipWithError("the install gave no answer");
            if (inbox.done->failed) return state.SkipWithError(inbox.done->sentence.c_str());
        }
        state.PauseTiming();
        // The answer can arrive before the job has ended. This waits up to 60 s for it, untimed,
        // before the game folder is removed and inbox goes out of scope.
        backend.running_jobs->wait_for_none(60s);
        s.undo();
        state.ResumeTiming();
    }
}

void BM_CommandInstall(benchmark::State& state) {
    auto& s = setup();
    // Three parents up from build/release/bench/window_install/window_install_bench is
    // build/release, so the program run is build/release/bin/torvane-launcher.
    const auto launcher = fs::read_symlink("/proc/self/exe").parent_path().parent_path().parent_path() / "bin" /
                          "torvane-launcher";
    for (auto _ : state) {
        platform::Command command;
        command.argv = {launcher.native(), "--json", "mods", "install", "pack"};
        command.environment = platform::current_environment();
        // The time covers the whole process, from its start to its exit.
        auto ran = platform::run(std::move(command));
        if (!ran || !ran->status.success()) return state.SkipWithError("mods install failed");
        state.PauseTiming();
        s.undo();
        state.ResumeTiming();
    }
}

}  // namespace

// Wall time, because the work happens outside the benchmark's own thread, whose CPU time would
// leave out most of it.
BENCHMARK(BM_WindowInstall)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);
BENCHMARK(BM_CommandInstall)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

int main(int argc, char** argv) {
    return bench_support::run_benchmarks(argc, argv, [](const bench_support::Runs& runs) {
        // These strings repeat the registered function names, so a renamed benchmark needs its
        // string changed here too.
        bench_support::print_time_ratios(runs, {{"BM_WindowInstall", "BM_CommandInstall"}});
    });
}
