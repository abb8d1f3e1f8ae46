// A repeated check of an imported game version's vanilla files (a 30 MB
// client jar, a 60 MB server bundle with its game jar, 110 libraries), as
// every preparation run makes it, against sha1sum and sha256sum of the same
// files, and against OpenSSL's dgst (the faster peer), in one run. They take
// turns, round by round; the summary gives the ratios of their medians.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "platform/process.hpp"
#include "support/fake_github.hpp"
#include "support/fake_mojang.hpp"
#include "support/minecraft_install.hpp"
#include "support/noise.hpp"
#include "support/summary.hpp"
#include "support/zip_writer.hpp"
#include "torvane-prepare/client_import.hpp"
#include "torvane-prepare/prepared_record.hpp"
#include "torvane-prepare/research_lock.hpp"

namespace {

namespace fs = std::filesystem;
namespace prep = torvane_prepare;

// An odd number gives each benchmark a true middle value when its rounds are reduced to a median.
constexpr int rounds = 3;
constexpr int client_libraries = 70;
constexpr int server_libraries = 40;

// Bytes that do not compress, as a jar's already-compressed entries do not.
using bench_support::noise;

// Builds a zip of noise cut into entries of at most 1 MiB: 30 MiB gives 30 entries, 20,000 bytes a
// single short one, and size 0 none. Each entry's seed is the jar's seed times 1000 plus its
// index, so jars with different seeds share no entry seed as long as they stay under 1000 entries.
std::string jar_of(std::size_t size, std::uint64_t seed) {
    std::vector<support::ZipEntry> entries;
    const std::size_t piece = 1 << 20;
    for (std::size_t at = 0, n = 0; at < size; at += piece, ++n)
        entries.push_back({fmt::format("data/blob{}.bin", n), noise(std::min(piece, size - at), seed * 1000 + n), false});
    return support::write_zip(entries);
}

// A made-up game installation, imported once by the real import code, together with the lists of
// files the hashing programs must read. Everything lies below root, which the destructor removes.
struct Install {
    fs::path root;
    fs::path version;
    std::vector<std::string> sha1_files;    // what the check hashes with SHA-1
    std::vector<std::string> sha256_files;  // and with SHA-256

    Install() {
        // The process id keeps two runs at the same time apart, and the removal clears what an
        // earlier process with the same id may have left.
        root = fs::temp_directory_path() / fmt::format("artifacts-bench-{}", platform::own_pid());
        fs::remove_all(root);
        // The environment is changed before the import runs, so lookups through these variables
        // lead into the made-up home and not to the user's own files.
        const fs::path home = root / "home";
        ::setenv("HOME", home.c_str(), 1);
        ::setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
        ::unsetenv("TORVANE_MINECRAFT_DIR");
        ::unsetenv("TORVANE_SERVER_JAR");
        const fs::path official = home / ".minecraft";

        const std::string client = jar_of(30u << 20, 1);
        std::string libraries_json;
        // Library sizes grow in steps of 9,000 bytes, from 20,000 to 641,000, so the check meets
        // many small files beside the large jars. The recorded hash and size come from the same
        // bytes that are written to disk.
        for (int i = 0; i < client_libraries; ++i) {
            const std::string name = fmt::format("org.example:lib{}:1.0", i);
            const std::string path = fmt::format("org/example/lib{0}/1.0/lib{0}-1.0.jar", i);
            const std::string bytes = jar_of(static_cast<std::size_t>(20'000 + i * 9'000), 100 + static_cast<unsigned>(i));
            support::put_file(official / "libraries" / path, bytes);
            libraries_json += fmt::format(R"({}{{"name": "{}", "downloads": {{"artifact": {{"path": "{}", "sha1": "{}", "size": {}}}}}}})",
                                          i ? ", " : "", name, path, support::sha1_hex(bytes), bytes.size());
        }
        const std::string game = jar_of(40u << 20, 2);
        // The list names the game jar relative to META-INF/versions/, so this path must agree with
        // the entry name in the bundle below.
        std::string listed = fmt::format("{}\t1.21.4\t1.21.4/server-1.21.4.jar\n", support::sha256_hex(game));
        std::string libraries_list;
        std::vector<support::ZipEntry> bundle = {{"META-INF/versions/1.21.4/server-1.21.4.jar", game, false}};
        for (int i = 0; i < server_libraries; ++i) {
            const std::string path = fmt::format("org/example/server{0}/1.0/server{0}-1.0.jar", i);
            const std::string bytes = jar_of(static_cast<std::size_t>(100'000 + i * 20'000), 500 + static_cast<unsigned>(i));
            // Each line holds hash, name and path, separated by tabs. The path is relative to
            // META-INF/libraries/, where the next statement stores the same bytes.
            libraries_list += fmt::format("{}\torg.example:server{}:1.0\t{}\n", support::sha256_hex(bytes), i, path);
            bundle.push_back({"META-INF/libraries/" + path, bytes, false});
        }
        bundle.push_back({"META-INF/versions.list", listed});
        bundle.push_back({"META-INF/libraries.list", libraries_list});
        // The bundle is zipped only after both lists are in it, since its SHA-1 goes into the
        // version file and the lock.
        const std::string server = support::write_zip(bundle);
        // The order matters here: this text contains the hashes of the client and server jars, and
        // the lock written below contains the hash of this text. Changing a byte of it after that
        // would make the lock's manifest_sha1 disagree with the file.
        const std::string version_json = fmt::format(
            R"({{"id": "1.21.4", "downloads": {{"client": {{"sha1": "{}"}}, "server": {{"sha1": "{}"}}}}, "javaVersion": {{"majorVersion": 17}}, "libraries": [{}]}})",
            support::sha1_hex(client), support::sha1_hex(server), libraries_json);
        support::put_file(official / "versions/1.21.4/1.21.4.json", version_json);
        support::put_file(official / "versions/1.21.4/1.21.4.jar", client);
        support::put_file(root / "server.jar", server);
        version = root / "versions/v";
        support::put_file(version / "research-lock.json",
                          fmt::format(R"({{"minecraft": {{"version": "1.21.4", "java_major": 17, "client_sha1": "{}", )"
                                      R"("server_sha1": "{}", "manifest_sha1": "{}"}}}})",
                                      support::sha1_hex(client), support::sha1_hex(server), support::sha1_hex(version_json)));

        const auto lock = prep::read_research_lock(version);
        const prep::ImportRequest request{version, std::nullopt, root / "server.jar", {}};
        // A failed import ends the program, because the benchmarks need the imported files for a
        // comparison.
        auto imported = prep::import_pinned_jars(request, *lock, [](std::string_view) {});
        if (!imported) {
            std::fprintf(stderr, "the import failed: %s\n", imported.error().message().c_str());
            std::exit(1);
        }
        const fs::path a = lock->artifact_folder;
        // The lists are read from the artifact folder after the import, so the peers hash the
        // imported copies and not the sources. The libraries are found by walking their folders,
        // which takes in whatever the import placed there.
        sha1_files = {(a / "manifest.json").string(), (a / "jars/client.jar").string(), (a / "jars/server.jar").string()};
        for (const auto& entry : fs::recursive_directory_iterator(a / "libraries/client"))
            if (entry.is_regular_file()) sha1_files.push_back(entry.path().string());
        sha256_files = {(a / "jars/server-game.jar").string()};
        for (const auto& entry : fs::recursive_directory_iterator(a / "libraries/server"))
            if (entry.is_regular_file()) sha256_files.push_back(entry.path().string());
    }
    // The error code overload keeps a failed removal from throwing out of the destructor.
    ~Install() {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
};

const Install& install() {
    // Made on the first call and destroyed at normal program exit. The benchmarks call this ahead
    // of their loops, so building and importing stay out of the measured time.
    static const Install made;
    return made;
}

void BM_ArtifactsAvailable(benchmark::State& state) {
    const auto& version = install().version;
    for (auto _ : state) {
        auto available = prep::artifacts_available(version, [](std::string_view) {});
        // Two outcomes end the run: the check itself failed, or it worked and found no artifacts.
        // Either way the run is marked as an error, so the time of an incomplete check is not
        // reported as a result.
        if (!available || !*available) {
            state.SkipWithError(available ? "no artifacts" : available.error().message().c_str());
            return;
        }
    }
}

// Runs the program once with all the files appended to its arguments, so starting a process is
// paid once per list and not per file. True only if the program started and exited successfully.
bool hashed_by(std::vector<std::string> program, const std::vector<std::string>& files) {
    platform::Command command;
    command.argv = std::move(program);
    command.argv.insert(command.argv.end(), files.begin(), files.end());
    command.environment = {{"PATH", "/usr/bin:/bin"}};
    auto ran = platform::run(std::move(command));
    return ran && ran->status.success();
}

void BM_Sha1sumAndSha256sum(benchmark::State& state) {
    const auto& files = install();
    for (auto _ : state) {
        // One iteration is both programs, one after the other, so its time is their sum. If the
        // first fails, the second is not started.
        if (!hashed_by({"sha1sum"}, files.sha1_files) || !hashed_by({"sha256sum"}, files.sha256_files)) {
            state.SkipWithError("sha1sum or sha256sum failed");
            return;
        }
    }
}

void BM_OpensslDgst(benchmark::State& state) {
    const auto& files = install();
    for (auto _ : state) {
        // The digest is chosen by an option for the whole command, so the two lists need a process
        // each here as well.
        if (!hashed_by({"openssl", "dgst", "-sha1"}, files.sha1_files) ||
            !hashed_by({"openssl", "dgst", "-sha256"}, files.sha256_files)) {
            state.SkipWithError("openssl dgst failed");
            return;
        }
    }
}

using bench_support::median_time;

void summary(const bench_support::Runs& runs) {
    // The slash ends the benchmark's name, so the prefix matches its rounds, such as
    // ArtifactsAvailable/round:0, along with any options the library adds after that.
    const double ours = median_time(runs, "ArtifactsAvailable/");
    const std::size_t files = install().sha1_files.size() + install().sha256_files.size();
    // A line is printed only when both sides have a time, so selecting a subset on the command
    // line leaves out the other comparison. With medians of 150 ms for ours and 100 ms for the
    // peer it reads 1.50x.
    if (const double peer = median_time(runs, "Sha1sumAndSha256sum/"); ours > 0 && peer > 0)
        std::printf("artifacts_available takes %.2fx the time of sha1sum and sha256sum over the same %zu files\n",
                    ours / peer, files);
    if (const double peer = median_time(runs, "OpensslDgst/"); ours > 0 && peer > 0)
        std::printf("artifacts_available takes %.2fx the time of openssl dgst over the same %zu files\n", ours / peer, files);
}

}  // namespace

int main(int argc, char** argv) {
    // Registering round by round makes the default run order alternate between the three, so a
    // slow spell of the machine is less likely to fall on one of them alone.
    for (int round = 0; round < rounds; ++round) {
        // Wall time is used because the peers do their hashing in child processes, whose CPU time
        // would not count as this process's. Each run repeats its loop until it has lasted about a
        // second.
        benchmark::RegisterBenchmark(fmt::format("ArtifactsAvailable/round:{}", round).c_str(), BM_ArtifactsAvailable)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->MinTime(1.0);
        benchmark::RegisterBenchmark(fmt::format("Sha1sumAndSha256sum/round:{}", round).c_str(), BM_Sha1sumAndSha256sum)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->MinTime(1.0);
        benchmark::RegisterBenchmark(fmt::format("OpensslDgst/round:{}", round).c_str(), BM_OpensslDgst)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->MinTime(1.0);
    }
    return bench_support::run_benchmarks(argc, argv, summary);
}
