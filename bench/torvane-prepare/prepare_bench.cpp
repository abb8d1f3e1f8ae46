// A whole preparation over a client jar of 20,000 entries and an asset
// index of 4,000 objects, with the real JDK 17 and the parity version's
// exporters: a run that finds nothing changed (every stamp holds, no JVM
// but the -version probes) against `unzip -tq` of the client jar and
// `openssl dgst -sha256` of both jars, and the first copy of the client's resources
// into an empty folder against `unzip -qo` of the same jar. Ours and the
// peer take turns, round by round; the summary gives the ratios of their medians.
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
#include "support/fake_mojang.hpp"
#include "support/minecraft_install.hpp"
#include "support/parity_version.hpp"
#include "support/prepare_fixture/prepare_fixture.hpp"
#include "support/summary.hpp"
#include "support/zip_writer.hpp"
#include "torvane-prepare/archive.hpp"
#include "torvane-prepare/run.hpp"
#include "torvane-prepare/stage.hpp"

namespace {

namespace fs = std::filesystem;
namespace prep = torvane_prepare;

// Grows a synthetic Minecraft install to realistic sizes, prepares it once, then times preparing
// it again and copying its client resources, each beside command-line tools that read the same
// jars. World holds the install and the output folders; main builds it before it registers
// anything, and the benchmarks share it from then on. The repeat benchmark relies on the finished
// preparation that World's constructor leaves behind, while the two copying benchmarks empty their
// own target folders before each pass. summary turns the medians into ratios once the rounds are
// over.
constexpr int rounds = 3;
constexpr std::size_t client_entries = 20'000;
constexpr std::size_t asset_objects = 4'000;

// Bytes that do not compress, as a jar's pictures and sounds do not.
std::string noise(std::size_t size, std::uint64_t seed) {
    std::string out(size, '\0');
    // The + 1 gives seed 0 a state of 1. A state of zero would stay zero through the shifts and
    // xors below and yield nothing but null bytes.
    std::uint64_t x = seed * 0x9E3779B97F4A7C15ull + 1;
    for (std::size_t i = 0; i < size; ++i) {
        x ^= x << 13;
        x ^= x >> 7;
        x ^= x << 17;
        // Keeps the lowest eight bits of the state as the next byte.
        out[i] = static_cast<char>(x);
    }
    return out;
}

void replace_all(std::string& text, const std::string& from, const std::string& to) {
    // The search goes on behind the inserted text, so a replacement that contains the searched
    // text is not replaced again: "a" to "aa" turns "a-a" into "aa-aa". The searched text must not
    // be empty, since that matches at every position and the loop would not end.
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

// For failures while the world is built, without which there is nothing to measure: prints the
// reason and ends the process with status 1.
[[noreturn]] void give_up(const std::string& why) {
    std::fprintf(stderr, "%s\n", why.c_str());
    std::exit(1);
}

// The install, the prepared version and the output folders, all under one temporary root that goes
// away with the object.
struct World {
    fs::path root, minecraft, version, server_jar, client_jar, copy_target, copy_stamps, unzip_target;

    World() {
        // The process id keeps two benchmarks running at once apart; a folder left behind under a
        // reused id is removed first.
        root = fs::temp_directory_path() / fmt::format("prepare-bench-{}", platform::own_pid());
        fs::remove_all(root);
        ::setenv("HOME", (root / "home").c_str(), 1);
        ::unsetenv("TORVANE_MINECRAFT_DIR");
        ::unsetenv("TORVANE_PREPARE_ISOLATED");
        ::unsetenv("TORVANE_TEST_WORKER");

        // The synthetic install grown to the sizes of a real one.
        support::MinecraftInstall m = support::minecraft_install();
        // Archive::open is given a path, so the small jar is written out before its entries are
        // read back and taken over into the big one.
        const fs::path small_jar = root / "small-client.jar";
        support::put_file(small_jar, m.client_jar);
        auto small = prep::Archive::open(small_jar);
        if (!small) give_up(small.error().message());
        std::vector<support::ZipEntry> entries;
        for (const auto& entry : (*small)->entries()) {
            auto bytes = (*small)->read(entry);
            if (!bytes) give_up(bytes.error().message());
            entries.push_back({entry.name, *bytes});
        }
        // The small jar's own entries count towards the 20,000; pictures fill up the rest. Their
        // sizes go from 300 to 1,799 bytes and start over every 1,500 pictures, but the seed n + 1
        // keeps changing.
        for (std::size_t n = 0; entries.size() < client_entries; ++n)
            entries.push_back({fmt::format("assets/minecraft/textures/block/bench_{}.png", n),
                               noise(300 + n % 1500, n + 1), false});
        // The old hash and size are kept because the version JSON still holds them, and they are
        // what the replacements below search for.
        const std::string old_sha1 = m.client_sha1;
        const std::string old_size = std::to_string(m.client_jar.size());
        m.client_jar = support::write_zip(entries);
        m.client_sha1 = support::sha1_hex(m.client_jar);
        // The size is matched together with the URL behind it, so the same number elsewhere in the
        // JSON stays as it is. This must come before the hash is replaced, because the pattern
        // contains the old hash.
        replace_all(m.version_json, fmt::format("\"size\": {}, \"url\": \"https://piston-data.mojang.com/v1/objects/{}/client",
                                                old_size, old_sha1),
                    fmt::format("\"size\": {}, \"url\": \"https://piston-data.mojang.com/v1/objects/{}/client",
                                m.client_jar.size(), old_sha1));
        replace_all(m.version_json, old_sha1, m.client_sha1);
        // Since n stays below 4,000, the added sounds have between 2,000 and 5,999 bytes. Their
        // seeds start at 90,000, well above those of the pictures, so the two sets share none.
        for (std::size_t n = 0; m.assets.size() < asset_objects; ++n)
            m.assets.push_back({fmt::format("minecraft/sounds/bench/sound_{}.ogg", n), noise(2000 + n % 6000, 90'000 + n)});
        std::sort(m.assets.begin(), m.assets.end(), [](const auto& a, const auto& b) { return a.key < b.key; });
        std::string objects;
        for (const auto& asset : m.assets)
            objects += fmt::format("{}\"{}\": {{\"hash\": \"{}\", \"size\": {}}}", objects.empty() ? "" : ", ", asset.key,
                                   support::sha1_hex(asset.bytes), asset.bytes.size());
        // Same pattern as for the jar: keep the old hash, build the new index, then swap the hash
        // in the version JSON.
        const std::string old_index_sha1 = m.asset_index_sha1;
        m.asset_index = "{\"objects\": {" + objects + "}}";
        m.asset_index_sha1 = support::sha1_hex(m.asset_index);
        replace_all(m.version_json, old_index_sha1, m.asset_index_sha1);
        // Taken last, since each replacement above changes the version JSON and with it this hash.
        // The files are laid out after this point, when the fields are final.
        m.manifest_sha1 = support::sha1_hex(m.version_json);

        minecraft = root / "home/.minecraft";
        version = root / "versions/v2026.1.1";
        server_jar = root / "server.jar";
        client_jar = minecraft / "versions/1.21.4/1.21.4.jar";
        copy_target = root / "copy";
        copy_stamps = root / "copy.stamps";
        unzip_target = root / "unzip";
        m.lay_out_official(minecraft);
        support::lay_out_parity_version(version);
        support::put_file(version / "research-lock.json", m.research_lock());
        support::put_file(server_jar, m.server_jar);

        // Only this run gets the server jar and the prepare flag; the later ones use options() as
        // it is and build on what this one left.
        auto first = options();
        first.server_jar = server_jar;
        first.prepare = true;
        // Collects the progress lines, which are shown only if the preparation fails.
        std::string said;
        auto done = prep::prepare_resources(first, [&](std::string_view line) { said += std::string(line) + "\n"; });
        if (!done) give_up("the first preparation failed: " + done.error().message() + "\n" + said);
        // Where a run that changes nothing spends its time, once, for the reader.
        auto again = prep::prepare_resources(options(), [](std::string_view line) {
            // A string_view need not end in a null byte, so the length is passed along with the
            // pointer.
            std::fprintf(stderr, "  %.*s\n", static_cast<int>(line.size()), line.data());
        });
        if (!again) give_up("the second preparation failed: " + again.error().message());
    }
    ~World() {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    // Returns a new object on every call, so a caller can change its copy, as the first
    // preparation does. Naming the one JDK here gives all the runs the same Java.
    prep::PrepareOptions options() const {
        prep::PrepareOptions o;
        o.root = version;
        o.minecraft_dir = minecraft;
        o.java_homes = std::vector<fs::path>{support::real_jdk()};
        return o;
    }
};

const World& world() {
    static const World made;
    return made;
}

bool ran(std::vector<std::string> argv) {
    platform::Command command;
    command.argv = std::move(argv);
    command.environment = {{"PATH", "/usr/bin:/bin"}};
    auto finished = platform::run(std::move(command));
    // True only when the process could be run and also exited with success.
    return finished && finished->status.success();
}

// Nothing is reset between passes: each one meets the state that the preparations in World's
// constructor, or the pass before, left behind.
void BM_PrepareAgain(benchmark::State& state) {
    const auto& w = world();
    for (auto _ : state) {
        auto done = prep::prepare_resources(w.options(), [](std::string_view) {});
        if (!done) {
            state.SkipWithError(done.error().message().c_str());
            return;
        }
    }
}

void BM_UnzipTestAndOpensslDgst(benchmark::State& state) {
    const auto& w = world();
    for (auto _ : state) {
        // Both tools run one after the other within one pass, so their times add up to the peer's
        // figure.
        if (!ran({"unzip", "-tq", w.client_jar.string()}) ||
            !ran({"openssl", "dgst", "-sha256", "--", w.client_jar.string(), w.server_jar.string()})) {
            state.SkipWithError("unzip or openssl dgst failed");
            return;
        }
    }
}

void BM_FirstClientCopy(benchmark::State& state) {
    const auto& w = world();
    // Opened once before the loop, so the timed part is the copy alone.
    auto jar = prep::Archive::open(w.client_jar);
    if (!jar) {
        state.SkipWithError(jar.error().message().c_str());
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        // The folder and its stamps go together; stamps left over would describe files that are no
        // longer there.
        fs::remove_all(w.copy_target);
        fs::create_directories(w.copy_target);
        fs::remove(w.copy_stamps);
        state.ResumeTiming();
        // With its stamps, as a first run keeps them.
        auto copied = prep::copy_client_resources(**jar, w.copy_target, nullptr, w.copy_stamps);
        if (!copied) {
            state.SkipWithError(copied.error().message().c_str());
            return;
        }
    }
}

void BM_UnzipExtract(benchmark::State& state) {
    const auto& w = world();
    for (auto _ : state) {
        state.PauseTiming();
        // Emptied outside the timing, so unzip creates every file anew, as the copy it is compared
        // with does.
        fs::remove_all(w.unzip_target);
        fs::create_directories(w.unzip_target);
        state.ResumeTiming();
        if (!ran({"unzip", "-qo", w.client_jar.string(), "-d", w.unzip_target.string()})) {
            state.SkipWithError("unzip failed");
            return;
        }
    }
}

using bench_support::median_time;

void summary(const bench_support::Runs& runs) {
    const double again = median_time(runs, "PrepareAgain/");
    // With 300 ms for ours and 200 ms for the tools this prints 1.50x, just at the goal. The line
    // is left out unless both medians are above zero.
    if (const double peer = median_time(runs, "UnzipTestAndOpensslDgst/"); again > 0 && peer > 0)
        std::printf("a preparation that changes nothing takes %.2fx the time of unzip -tq and openssl dgst -sha256 (goal 1.5x)\n",
                    again / peer);
    const double copy = median_time(runs, "FirstClientCopy/");
    if (const double peer = median_time(runs, "UnzipExtract/"); copy > 0 && peer > 0)
        std::printf("the first client copy takes %.2fx the time of unzip -qo of the same jar (goal 1.0x)\n", copy / peer);
}

}  // namespace

int main(int argc, char** argv) {
    // Builds the world up front, so its two preparations, and any failure in them, come before the
    // first benchmark.
    world();
    for (int round = 0; round < rounds; ++round) {
        // The type of the list is spelled out because a loop cannot deduce one from nested braces.
        // The names get a suffix such as /round:0, and summary asks for the part up to and
        // including the slash.
        for (const auto& [name, function] :
             std::initializer_list<std::pair<const char*, void (*)(benchmark::State&)>>{
                 {"PrepareAgain", BM_PrepareAgain},
                 {"UnzipTestAndOpensslDgst", BM_UnzipTestAndOpensslDgst},
                 {"FirstClientCopy", BM_FirstClientCopy},
                 {"UnzipExtract", BM_UnzipExtract}})
            benchmark::RegisterBenchmark(fmt::format("{}/round:{}", name, round).c_str(), function)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime()
                ->MinTime(1.0);
    }
    return bench_support::run_benchmarks(argc, argv, summary);
}
