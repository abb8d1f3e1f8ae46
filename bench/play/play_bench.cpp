// A second `play` of a Java Edition instance (everything installed, the game
// exits after its first line) against running the same java command directly;
// and the repeat-install check of 300 Forge libraries against `sha1sum` of the
// same files, in the same run.
#include <benchmark/benchmark.h>

#include "support/summary.hpp"
#include <fmt/format.h>

#include <cstdio>
#include <fstream>
#include <map>

#include "forge_install/forge_install.hpp"
#include "json/reader.hpp"
#include "platform/files.hpp"
#include "platform/process.hpp"
#include "support/fake_mojang.hpp"
#include "support/overrides.hpp"
#include "support/process.hpp"
#include "support/scoped.hpp"

namespace {

namespace fs = std::filesystem;

// Compares two launcher tasks with plain commands doing the same work. For the first, a tiny Java
// program stands in as the game: PlaySetup installs and plays it once through the launcher, and
// the game records its own command line, which the direct benchmark then replays. For the second,
// ForgeSetup puts 300 libraries with matching digests in place, and the installer's check of them
// runs against sha1sum over the same files. Both setups are function statics, so each is built
// once, before the timed loop of whichever benchmark asks first.
const fs::path jdk =
#if defined(__aarch64__)
    "/usr/lib/jvm/java-17-openjdk-arm64";
#else
    "/usr/lib/jvm/java-17-openjdk-amd64";
#endif

// Prints one line and writes its own whole command line, one word a line.
const char* game_source = R"(
import java.nio.file.*;
public class Main {
    public static void main(String[] args) throws Exception {
        System.out.println("game started");
        var info = ProcessHandle.current().info();
        StringBuilder out = new StringBuilder(info.command().orElse("")).append('\n');
        for (String a : info.arguments().orElse(new String[0])) out.append(a).append('\n');
        Path record = Path.of(System.getProperty("user.dir"), "command.txt");
        if (!Files.exists(record)) Files.writeString(record, out.toString());
    }
})";

std::string game_jar(const fs::path& dir) {
    fs::create_directories(dir / "src");
    std::ofstream(dir / "src/Main.java") << game_source;
    support::run_program((jdk / "bin/javac").native(), {"-d", (dir / "classes").native(), (dir / "src/Main.java").native()});
    support::run_program((jdk / "bin/jar").native(),
                         {"--create", "--file", (dir / "game.jar").native(), "-C", (dir / "classes").native(), "."});
    return platform::read_bytes(dir / "game.jar").value_or("");
}

// Returns the exit code only if the process started, was not ended by a signal and printed exactly
// the game's one line; otherwise -1. An exit code of 0 with one extra line of output therefore
// still counts as a failure, so callers need only compare with 0.
int run(std::vector<std::string> argv, platform::Environment env, const fs::path& folder = {}) {
    platform::Command command;
    command.argv = std::move(argv);
    command.environment = std::move(env);
    command.folder = folder;
    command.out = platform::Stdio::Pipe;
    auto ran = platform::run(std::move(command));
    return ran && ran->status.signal == 0 && ran->out == "game started\n" ? ran->status.code : -1;
}

// Members are initialised in the order declared, and the order matters: world builds its jar
// inside dir, fake is made from world, and folder is a path under dir.
struct PlaySetup {
    support::TempDir dir;
    // Filled in by a lambda because the client jar has to be set before fake is constructed from
    // this object.
    support::MojangWorld world = [this] {
        support::MojangWorld w;
        w.client_jar = game_jar(dir / "game");
        return w;
    }();
    support::FakeMojang fake{world};
    platform::Environment env;
    // One word per entry, program first; empty if the first play left no record.
    std::vector<std::string> direct;  // the game's own command line
    fs::path folder = dir / "game-home/instances/j";

    PlaySetup() {
        fs::create_directories(dir / "jvm");
        // The search root holds a link to this one JDK, so the launcher is pointed at the same
        // Java that compiled the game.
        fs::create_directory_symlink(jdk, dir / "jvm/jdk-17");
        env = {{"HOME", dir.path().native()},
               {"TORVANE_HOME", (dir / "game-home").native()},
               {"TORVANE_LAUNCHER_HOME", (dir / "launcher").native()},
               {"TORVANE_ENDPOINT_OVERRIDES", fake.overrides_file(dir.path()).native()},
               {"TORVANE_JAVA_SEARCH_ROOTS", (dir / "jvm").native()},
               {"TORVANE_NO_KEYCHAIN", "1"},
               {"PATH", "/usr/bin:/bin"}};
        // The instance and the account must exist before the play. That play does the installing
        // and makes the game write command.txt, so the timed plays find both done.
        launcher({"instance", "create", "J", "--minecraft", world.version});
        launcher({"account", "offline", "Steve"});
        launcher({"play", "--instance", "J"});
        auto text = platform::read_bytes(folder / "command.txt").value_or("");
        // Splits at newlines: "java\n-cp\n" gives "java" and "-cp", and an empty argument stays as
        // an empty word. It relies on the game ending every word, the last included, with a
        // newline.
        for (std::size_t at = 0; at < text.size();) {
            auto end = text.find('\n', at);
            direct.push_back(text.substr(at, end - at));
            at = end + 1;
        }
    }
    // Puts the launcher's path in front of the arguments and runs it in the setup's environment,
    // with run's strict check of the output.
    int launcher(std::vector<std::string> args) {
        args.insert(args.begin(), LAUNCHER);
        return run(std::move(args), env);
    }
};

PlaySetup& play_setup() {
    static PlaySetup s;
    return s;
}

void BM_SecondPlay_Torvane(benchmark::State& state) {
    auto& s = play_setup();
    // Read after the setup, so the requests of the first install are not counted against the timed
    // plays.
    auto before = s.fake.requests();
    for (auto _ : state)
        if (s.launcher({"play", "--instance", "J"}) != 0) return state.SkipWithError("play failed");
    if (s.fake.requests() != before) state.SkipWithError("a second play sent requests");
}

// Runs in the instance's folder with the launcher's environment. command.txt already exists there,
// so the game skips writing it here just as it does in the launcher's timed plays.
void BM_SecondPlay_JavaDirect(benchmark::State& state) {
    auto& s = play_setup();
    if (s.direct.empty()) return state.SkipWithError("the game recorded no command");
    for (auto _ : state)
        if (run(s.direct, s.env, s.folder) != 0) return state.SkipWithError("java failed");
}

// 300 libraries with their digests listed and their files in place.
struct ForgeSetup {
    support::TempDir dir;
    fs::path mc = dir / "minecraft";
    json::Array libraries;
    std::vector<std::string> files;
    forge_install::Installer installer;

    // Each body has its own length, so no two digests cover the same content: library 0 is 65,536
    // bytes of 'a', library 27 is 65,563 bytes of 'b'. Together they come to about 19.7 MB. The
    // listed path and digest are made from the same path and body that were written, so the check
    // should find nothing to replace.
    ForgeSetup() {
        for (int i = 0; i < 300; ++i) {
            std::string body(64 * 1024 + i, static_cast<char>('a' + i % 26));
            auto path = fmt::format("net/example/lib{0}/1.0/lib{0}-1.0.jar", i);
            (void)mojang::write_via_partial(mc / "libraries" / path, body);
            files.push_back((mc / "libraries" / path).native());
            libraries.push_back(*json::parse(fmt::format(
                R"({{"name":"net.example:lib{0}:1.0","downloads":{{"artifact":{{"path":"{1}","url":"https://maven.minecraftforge.net/{1}","sha1":"{2}"}}}}}})",
                i, path, support::sha1_hex(body))));
        }
        // The installer archive holds only an empty profile, so it supplies no libraries of its
        // own.
        auto zip = dir / "installer.jar";
        (void)platform::write_atomically(zip, support::make_zip({{"install_profile.json", "{}"}}));
        installer = content_shared::open_archive(zip).value();
    }
};

ForgeSetup& forge_setup() {
    static ForgeSetup s;
    return s;
}

void BM_ForgeRecheck_Torvane(benchmark::State& state) {
    auto& s = forge_setup();
    // Turns any download into an error, so a library that fails the check cannot be fetched
    // unnoticed.
    auto no_fetch = [](std::string_view url) -> base::Result<std::string> {
        return base::fail(fmt::format("asked for {}", url));
    };
    for (auto _ : state) {
        auto done = forge_install::fetch_installer_libraries(loaders::LoaderKind::Forge, s.libraries, s.mc, s.installer,
                                                             no_fetch);
        // A non-empty made list means files were produced, which would no longer be a pure check.
        if (!done || !done->made.empty()) return state.SkipWithError("the re-check wanted work");
    }
    state.counters["files"] = static_cast<double>(s.files.size());
}

void BM_ForgeRecheck_Sha1sum(benchmark::State& state) {
    auto& s = forge_setup();
    std::vector<std::string> argv = {"sha1sum"};
    // All the paths go to one sha1sum process, so its start-up is paid once per iteration and not
    // once per file.
    argv.insert(argv.end(), s.files.begin(), s.files.end());
    for (auto _ : state) {
        platform::Command command;
        command.argv = argv;
        command.environment = platform::current_environment();
        auto ran = platform::run(std::move(command));
        if (!ran || !ran->status.success()) return state.SkipWithError("sha1sum failed");
    }
}

// Real time, because the work happens in child processes, which this process's own CPU time would
// leave out. The fixed counts give each side of a pair the same number of runs.
BENCHMARK(BM_SecondPlay_Torvane)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_SecondPlay_JavaDirect)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_ForgeRecheck_Torvane)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);
BENCHMARK(BM_ForgeRecheck_Sha1sum)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

void summarise(const bench_support::Runs& runs) {
    // These names must match the registered functions for the pairs to be found.
    bench_support::print_time_ratios(runs, {{"BM_SecondPlay_Torvane", "BM_SecondPlay_JavaDirect"}, {"BM_ForgeRecheck_Torvane", "BM_ForgeRecheck_Sha1sum"}});
}

}  // namespace

int main(int argc, char** argv) {
    // Set before any benchmark runs, as the setups start their servers and processes lazily, and
    // held until main returns.
    support::ScopedEnv env = support::no_proxy_environment();
    return bench_support::run_benchmarks(argc, argv, summarise);
}
