// Installing a 200 MB game-build archive from a fake GitHub on loopback
// (checksum and signature fetch, download while hashing, unpack, move into
// place) against curl into a file, `openssl dgst -sha256` of it (faster here
// than coreutils' sha256sum) and tar -xzf, in one run.
#include <benchmark/benchmark.h>

#include "support/summary.hpp"
#include <fmt/format.h>

#include <cstdio>
#include <filesystem>
#include <map>

#include "game_builds/game_install.hpp"
#include "http_agent/http_agent.hpp"
#include "platform/process.hpp"
#include "support/build_archives.hpp"
#include "support/fake_github.hpp"
#include "support/noise.hpp"
#include "support/scoped.hpp"

namespace {

namespace fs = std::filesystem;
using support::ArchiveEntry;

constexpr std::string_view archive_name = "torvane-linux-x86_64.tar.gz";
constexpr std::string_view tag = "v2026.1.1";

// The order of the members matters. The overrides are built from both the folder and the fake
// GitHub, so they must be declared after them; members are destroyed in reverse, so the overrides
// go first.
struct Setup {
    support::ScopedEnv env = support::no_proxy_environment();
    support::TempDir dir;
    support::FakeGithub github;
    support::ReleaseSigner signer;
    support::ScopedEnv overrides{{"TORVANE_ENDPOINT_OVERRIDES", github.overrides_file(dir.path()).string()}};
    std::uint64_t archive_size = 0;

    Setup() {
        // A 40 MB client, eight 20 MB packs and 2,000 small files.
        std::vector<ArchiveEntry> entries = {{"torvane/", ArchiveEntry::Kind::Folder},
                                             {"torvane/torvane-client", ArchiveEntry::Kind::File, bench_support::noise(40 << 20, 1), 0755}};
        for (int i = 0; i < 8; ++i)
            entries.push_back({fmt::format("torvane/packs/pack-{}.pack", i), ArchiveEntry::Kind::File, bench_support::noise(20 << 20, 10 + i)});
        for (int i = 0; i < 2000; ++i)
            entries.push_back({fmt::format("torvane/data/{}/{}.json", i % 20, i), ArchiveEntry::Kind::File,
                               fmt::format("{{\"entry\": {}, \"text\": \"{}\"}}", i, std::string(200, 'a' + i % 26))});
        auto archive = support::make_tar_gz(entries);
        // The size has to be read before the next line moves the archive away. It is the
        // compressed size, and it serves as the asset's stated size and as the base of the
        // throughput figures.
        archive_size = archive.size();
        github.publish_signed({.tag = std::string(tag), .files = {{std::string(archive_name), std::move(archive)}}}, signer);
    }
};

// There is one server, signer and archive for the whole program. main calls this before any
// benchmark runs, so building the archive falls into no measurement.
Setup& setup() {
    static Setup s;
    return s;
}

void BM_Install_Launcher(benchmark::State& state) {
    auto& s = setup();
    const run_context::Folders folders{nullptr, {s.dir / "launcher", s.dir / "game"}};
    http_agent::Session session;
    http_agent::WebSettings web;
    web.launcher_home = s.dir / "launcher";
    const game_builds::ReleaseSource source{session, web, std::string(support::FakeGithub::web_host)};
    // The public key belongs to the signer that published the release, so the install checks the
    // signature against the matching key. The callback given to default_removal answers false for
    // every path.
    game_builds::InstallContext context{
        {folders, game_builds::default_removal([](const fs::path&) { return false; }), {}, {}, {}},
        source,
        {s.signer.public_key(), ""},
        {"linux", "x86_64", shared_enums::GameArchitecture::Auto}};
    // The tag and the file name are the constants under which Setup published the archive; a
    // different value here would ask for a file the server does not have.
    const game_builds::Release release{
        .tag = std::string(tag),
        .asset = game_builds::ReleaseAsset{s.github.file_url(tag, archive_name), s.archive_size}};
    for (auto _ : state) {
        state.PauseTiming();
        // Each iteration must install from nothing, so the builds of the turn before are removed
        // while the timing is paused.
        fs::remove_all(folders.versions());
        state.ResumeTiming();
        auto installed = game_builds::install_release_build(context, release, {});
        if (!installed) return state.SkipWithError(installed.error().message().c_str());
    }
    // Throughput is counted in compressed bytes, the same for both benchmarks, so their figures
    // can be compared directly.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * s.archive_size));
}

// Success needs a process that started, was not ended by a signal and returned 0. The arguments go
// over as a list, so paths need no quoting.
bool run(std::vector<std::string> argv) {
    platform::Command command;
    command.argv = std::move(argv);
    command.environment = platform::current_environment();
    auto ran = platform::run(std::move(command));
    return ran && ran->status.signal == 0 && ran->status.code == 0;
}

void BM_Install_CurlOpensslTar(benchmark::State& state) {
    auto& s = setup();
    const auto file = s.dir / "peer" / "download";
    const auto unpacked = s.dir / "peer" / "unpacked";
    const auto url = s.github.http().url(s.github.file_path(tag, archive_name));
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(s.dir / "peer");
        // This also creates the "peer" folder that curl writes its download into, and tar needs
        // the target of -C to exist already.
        fs::create_directories(unpacked);
        state.ResumeTiming();
        // The three steps run one after another, and the first failure skips the rest. The archive
        // is written to a file, read once for the digest and read again for unpacking. With
        // --fail, curl reports an HTTP error as a failure instead of saving the error page.
        if (!run({"curl", "--silent", "--fail", "--output", file.string(), url}) ||
            !run({"openssl", "dgst", "-sha256", "--", file.string()}) || !run({"tar", "-xzf", file.string(), "-C", unpacked.string()}))
            return state.SkipWithError("the peer's pipeline failed");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * s.archive_size));
}

BENCHMARK(BM_Install_Launcher)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_Install_CurlOpensslTar)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void summarise(const bench_support::Runs& runs) {
    const auto* ours = bench_support::find_run_starting(runs, "BM_Install_Launcher");
    const auto* peer = bench_support::find_run_starting(runs, "BM_Install_CurlOpensslTar");
    // A filter on the command line can leave out one of the two benchmarks; then there is nothing
    // to compare and no line is printed.
    if (!ours || !peer || ours->GetAdjustedRealTime() <= 0) return;
    const double a = ours->GetAdjustedRealTime(), b = peer->GetAdjustedRealTime();
    const double mb = static_cast<double>(setup().archive_size) / 1e6;
    // The times are in milliseconds, the unit both benchmarks are registered with, so dividing by
    // 1e3 gives seconds: 200 MB in 2,000 ms prints 100.0 MB/s. A last figure below 1 means that
    // the launcher is faster.
    std::printf("archive %.1f MB: launcher %.1f MB/s, curl + openssl dgst + tar %.1f MB/s; the launcher takes %.2fx "
                "the peer's time\n",
                mb, mb / (a / 1e3), mb / (b / 1e3), a / b);
}

}  // namespace

int main(int argc, char** argv) {
    // Called for its effect alone: it builds the archive and starts the server before the first
    // timed loop.
    setup();
    return bench_support::run_benchmarks(argc, argv, summarise);
}
