// `prepare` run as the built launcher over the synthetic ~/.minecraft and the
// parity version, with the real JDK 17 behind a logging home and a fake
// Mojang serving the server jar: the built-in preparer end to end, the
// build's own tools, the sounds, and the failures the player sees.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include <unistd.h>

#include <fmt/format.h>

#include "json/value.hpp"
#include "platform/locks.hpp"
#include "platform/process.hpp"
#include "process.hpp"
#include "support/fake_mojang.hpp"
#include "support/minecraft_install.hpp"
#include "support/parity_version.hpp"
#include "support/prepare_fixture/prepare_fixture.hpp"
#include "support/scripted.hpp"
#include "torvane-prepare/crate_digest.hpp"

namespace {

namespace fs = std::filesystem;
using cli_test::Ran;

const std::string tag = "v2026.1.1";

std::map<std::string, std::string> tree(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file()) files[fs::relative(entry.path(), folder).generic_string()] = support::read_file(entry.path());
    return files;
}

// The names whose bytes differ, or that only one side has.
std::vector<std::string> differing(const std::map<std::string, std::string>& a, const std::map<std::string, std::string>& b) {
    std::vector<std::string> names;
    for (const auto& [name, bytes] : a)
        if (auto other = b.find(name); other == b.end() || other->second != bytes) names.push_back(name);
    for (const auto& [name, bytes] : b)
        if (!a.contains(name)) names.push_back(name);
    return names;
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::size_t at = 0;
    while (at < text.size()) {
        auto end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        out.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    return out;
}

bool has_line_starting(const std::string& text, std::string_view prefix) {
    for (const auto& line : lines(text))
        if (line.starts_with(prefix)) return true;
    return false;
}

struct Prepare {
    cli_test::TempDir dir;
    support::FakeMojang mojang;
    support::LoggingJdk jdk = support::make_logging_jdk(dir / "jdk");
    fs::path home = dir / "launcher";
    fs::path version = home / "versions" / tag;
    fs::path minecraft = dir / ".minecraft";
    fs::path out = version / ".local/torvane-client/1.21.4";
    fs::path cached_server = home / "server-jars/1.21.4.jar";
    support::Scripted tool{dir / "tool"};
    std::string server_url;
    std::map<std::string, std::string> env;

    Prepare() {
        const auto& install = support::minecraft_install();
        install.lay_out_official(minecraft);
        support::lay_out_parity_version(version);
        tool.install_as(version / "torvane-prepare");
        tool.answer(R"({"*": {"exit": 0}})");
        server_url = fmt::format("https://piston-data.mojang.com/v1/objects/{}/server.jar", install.server_sha1);
        mojang.serve(server_url, install.server_jar);
        fs::create_directories(dir / "no-jdks");
        env = {{"HOME", dir.path().string()},
               {"XDG_DATA_HOME", (dir / "data").string()},
               {"XDG_CONFIG_HOME", (dir / "config").string()},
               {"TORVANE_HOME", (dir / "game").string()},
               {"TORVANE_LAUNCHER_HOME", home.string()},
               {"TORVANE_NO_KEYCHAIN", "1"},
               {"TORVANE_ENDPOINT_OVERRIDES", mojang.overrides_file(dir.path()).string()},
               {"TORVANE_JAVA_SEARCH_ROOTS", (dir / "no-jdks").string()},
               {"TORVANE_PREPARER_DIGEST", *torvane_prepare::read_crate_sources(version / "crates/torvane-prepare")},
               {"TORVANE_GITHUB_TOKEN", "ghp_secret"},
               {"JAVA_HOME", jdk.home.string()},
               {"SCRIPTED_PROGRAM", tool.variable()},
               // Holds no Python until a test puts one there.
               {"PATH", (dir / "bin").string()}};
    }
    Ran run(std::vector<std::string> args = {"prepare", "--version", tag}) const {
        return cli_test::run_program(cli_test::launcher_path(), args, env);
    }
    // `prepare` started with its standard output read as it comes.
    struct Started {
        platform::Process child;
        platform::FileDescriptor output;
        std::string seen;
        // Reads until a line holds `wanted`, or to the end; whether it came.
        bool read_until(std::string_view wanted) {
            char buffer[4096];
            while (wanted.empty() || seen.find(wanted) == std::string::npos) {
                const auto got = ::read(output.get(), buffer, sizeof buffer);
                if (got <= 0) return wanted.empty();
                seen.append(buffer, static_cast<std::size_t>(got));
            }
            return true;
        }
    };
    Started start() const {
        platform::Command command;
        command.argv = {cli_test::launcher_path(), "prepare", "--version", tag};
        for (const auto& [name, value] : env) command.environment[name] = value;
        command.out = platform::Stdio::Pipe;
        auto child = platform::start(std::move(command));
        if (!child) throw std::runtime_error(child.error().message());
        auto output = child->take_output();
        return {std::move(*child), std::move(output), {}};
    }
};

std::vector<std::string> exports_in(const std::string& out) {
    std::vector<std::string> exported;
    for (const auto& line : lines(out))
        if (line.starts_with("Exporting")) exported.push_back(line);
    return exported;
}

TEST(PrepareCommand, TheBuiltInPreparerEndToEndThenOnlyWhatChanged) {
    Prepare p;
    auto first = p.run();
    ASSERT_EQ(first.exit_code, 0) << first.out << first.err;
    EXPECT_NE(first.err.find("Downloading the 1.21.4 server jar from Mojang\n"), std::string::npos) << first.err;
    auto said = lines(first.out);
    ASSERT_GE(said.size(), 4u);
    EXPECT_EQ(said.front(), "Copying the sounds from your Minecraft install");
    EXPECT_TRUE(has_line_starting(first.out, "Compiling server exporters (shared helpers once)")) << first.out;
    EXPECT_TRUE(has_line_starting(first.out, "Exporting block states (VanillaHeightmapOracle)")) << first.out;
    EXPECT_EQ(said[said.size() - 3], "Prepared Torvane native-client resources: " + p.out.string());
    EXPECT_TRUE(said[said.size() - 2].starts_with("Done in ")) << said[said.size() - 2];
    EXPECT_EQ(said.back(), tag + " is prepared.");
    EXPECT_TRUE(fs::exists(p.out / "assets/minecraft/sounds.json"));
    const std::string list = support::read_file(p.out / "torvane-resources.json");
    EXPECT_TRUE(list.starts_with("{\r\n  \"schema\": 7,")) << list.substr(0, 40);
    for (const auto& entry : fs::recursive_directory_iterator(p.version / ".local")) {
        if (entry.path().extension() == ".class") {
            EXPECT_NE(entry.path().generic_string().find("/dev/torvanelab/parity/"), std::string::npos) << entry.path();
        }
    }
    EXPECT_EQ(support::read_file(p.cached_server), support::minecraft_install().server_jar);
    EXPECT_TRUE(p.tool.calls().empty()) << "a build of the built-in preparer never runs its own";

    // Again: only the -version probes start a JVM, and no byte changes.
    const auto bytes = tree(p.out);
    fs::remove(p.jdk.calls);
    auto again = p.run();
    ASSERT_EQ(again.exit_code, 0) << again.out << again.err;
    EXPECT_TRUE(p.jdk.jvms().empty()) << fmt::format("{}", fmt::join(p.jdk.jvms(), "\n"));
    EXPECT_FALSE(has_line_starting(again.out, "Compiling")) << again.out;
    EXPECT_FALSE(has_line_starting(again.out, "Exporting")) << again.out;
    EXPECT_EQ(again.err.find("server jar"), std::string::npos) << "the jars are imported now";
    EXPECT_EQ(differing(tree(p.out), bytes), std::vector<std::string>{});

    // A lost output brings back its own export only, in one worker.
    fs::remove(p.out / "occlusion.nbt");
    fs::remove(p.jdk.calls);
    auto lost = p.run();
    ASSERT_EQ(lost.exit_code, 0) << lost.out << lost.err;
    EXPECT_EQ(exports_in(lost.out), std::vector<std::string>{"Exporting face visibility (VanillaFaceVisibilityOracle)"});
    EXPECT_EQ(p.jdk.jvms().size(), 1u) << fmt::format("{}", fmt::join(p.jdk.jvms(), "\n"));
    EXPECT_EQ(differing(tree(p.out), bytes), std::vector<std::string>{});

    // The same build with one preparer source changed runs its own tool, and
    // an imported build is not asked to import again.
    support::put_file(p.version / "crates/torvane-prepare/src/lib.rs", "// changed\n");
    auto own = p.run();
    ASSERT_EQ(own.exit_code, 0) << own.out << own.err;
    const auto args = p.tool.args();
    ASSERT_FALSE(args.empty());
    EXPECT_EQ(args.back(), (std::vector<std::string>{"--root", p.version.string(), "--minecraft-dir", p.minecraft.string()}));
}

// Without a digest pinned by hand, a version shipping the preparer sources the
// launcher was built with is prepared in-process: its own tool never starts.
TEST(PrepareCommand, AVersionShippingTheLaunchersOwnPreparerSourcesIsPreparedInProcess) {
    Prepare p;
    p.env.erase("TORVANE_PREPARER_DIGEST");
    const auto crate = p.version / "crates/torvane-prepare";
    fs::remove_all(crate);
    fs::copy(PREPARER_SOURCES, crate, fs::copy_options::recursive);
    auto ran = p.run();
    ASSERT_EQ(ran.exit_code, 0) << ran.out << ran.err;
    EXPECT_TRUE(has_line_starting(ran.out, "Prepared Torvane native-client resources: ")) << ran.out;
    EXPECT_TRUE(ran.out.ends_with(tag + " is prepared.\n")) << ran.out;
    EXPECT_TRUE(p.tool.calls().empty()) << "the version's own preparer ran";
}

TEST(PrepareCommand, ASecondPrepareWaitsAndAKilledOneLeavesTheOldListWhole) {
    Prepare p;
    support::ship_bundle(p.version);
    ASSERT_EQ(p.run().exit_code, 0);
    auto bytes = tree(p.out);
    const std::string list = support::read_file(p.out / "torvane-resources.json");

    // Another preparation holds the version's work folder: this one waits, then finds everything done.
    {
        auto locked = platform::open_locked(p.version / ".local/.torvane-prepare.lock", platform::LockMode::Exclusive);
        ASSERT_TRUE(locked) << locked.error().message();
        std::optional<platform::LockFile> held(std::move(*locked));
        const std::string waiting = "Waiting for another torvane-prepare to finish with " + (p.version / ".local").string();
        auto second = p.start();
        ASSERT_TRUE(second.read_until(waiting + "\n")) << second.seen;
        fs::remove(p.jdk.calls);
        held.reset();
        second.read_until("");
        auto finished = second.child.wait();
        ASSERT_TRUE(finished);
        EXPECT_TRUE(finished->status.success()) << second.seen;
        EXPECT_TRUE(second.seen.ends_with(tag + " is prepared.\n")) << second.seen;
        EXPECT_TRUE(exports_in(second.seen).empty()) << second.seen;
        EXPECT_TRUE(p.jdk.jvms().empty());
    }

    // Killed in the middle of its exports: no marker, the old list whole; the next run redoes the lost export only.
    fs::remove(p.out / "occlusion.nbt");
    {
        auto killed = p.start();
        ASSERT_TRUE(killed.read_until("Exporting face visibility")) << killed.seen;
        killed.child.kill();
        killed.child.wait();
    }
    EXPECT_FALSE(fs::exists(p.out / "torvane-prepare.json"));
    EXPECT_EQ(support::read_file(p.out / "torvane-resources.json"), list);
    // What a killed run may leave being written, whether or not this one did: removed by the next.
    support::put_file(p.out / "worldgen/blocks/block-properties.nbt.99999.2.tmp", "half");
    support::put_file(p.out / "assets/minecraft/.x.png.partial-99999-7", "half");
    support::put_file(p.out / "assets/minecraft/keep.1.tmp", "not a temporary");
    bytes["assets/minecraft/keep.1.tmp"] = "not a temporary";
    auto next = p.run();
    ASSERT_EQ(next.exit_code, 0) << next.out << next.err;
    EXPECT_EQ(exports_in(next.out), std::vector<std::string>{"Exporting face visibility (VanillaFaceVisibilityOracle)"});
    EXPECT_EQ(differing(tree(p.out), bytes), std::vector<std::string>{});

    // With the jars imported, no Minecraft in any launcher folder costs only the sounds and title pictures.
    fs::remove_all(p.minecraft);
    const std::size_t asked = p.mojang.requests();
    auto gone = p.run();
    ASSERT_EQ(gone.exit_code, 0) << gone.out << gone.err;
    EXPECT_TRUE(has_line_starting(gone.out + gone.err, "Minecraft 1.21.4's assets were not found in any launcher folder: "))
        << gone.out << gone.err;
    EXPECT_TRUE(gone.out.ends_with(tag + " is prepared.\n")) << gone.out;
    EXPECT_EQ(p.mojang.requests(), asked) << "nothing is downloaded in its place";
}

TEST(PrepareCommand, TheBuildsOwnToolAndPython) {
    Prepare p;
    p.env.erase("TORVANE_PREPARER_DIGEST");
    // A cached server jar that is not the pinned one is fetched again.
    support::put_file(p.cached_server, "tampered");
    p.tool.answer(R"({"torvane-prepare": {"exit": 3}})");
    auto failed = p.run();
    EXPECT_EQ(failed.exit_code, 1);
    EXPECT_TRUE(failed.err.ends_with("error: Exited with 3\n")) << failed.err;
    EXPECT_EQ(p.mojang.requests_for(p.server_url), 1u);
    EXPECT_EQ(support::read_file(p.cached_server), support::minecraft_install().server_jar);
    auto calls = p.tool.calls();
    ASSERT_FALSE(calls.empty());
    const json::Value& call = calls.back();
    std::vector<std::string> args;
    for (const auto& word : *call.find("args")->as_array()) args.emplace_back(word.as_string()->view());
    EXPECT_EQ(args, (std::vector<std::string>{"--root", p.version.string(), "--prepare", "--server-jar",
                                              p.cached_server.string(), "--minecraft-dir", p.minecraft.string()}));
    EXPECT_EQ(fs::path(std::string(call.find("cwd")->as_string()->view())), p.version);
    const json::Value& child_env = *call.find("env");
    EXPECT_EQ(child_env.find("PATH")->as_string()->view(), (p.jdk.home / "bin").string() + ":" + (p.dir / "bin").string());
    EXPECT_EQ(child_env.find("JAVA_HOME")->as_string()->view(), p.jdk.home.string());
    EXPECT_FALSE(child_env.find("TORVANE_GITHUB_TOKEN"));

    // Without its own tool the build prepares with Python; without Python it cannot.
    fs::remove(p.version / "torvane-prepare");
    auto no_python = p.run();
    EXPECT_EQ(no_python.exit_code, 1);
    EXPECT_TRUE(no_python.err.ends_with("error: This version prepares with Python: Python 3.10 or newer is needed. "
                                        "Install it, or pick a newer version.\n"))
        << no_python.err;
    p.tool.install_as(p.dir / "bin/python3");
    p.tool.forget_calls();
    // The preparation says what it does on its standard output.
    p.tool.answer(R"({"tools/prepare_native_client.py": {"stdout": "Copying the textures\n"}, "*": {"exit": 0}})");
    auto python = p.run();
    ASSERT_EQ(python.exit_code, 0) << python.out << python.err;
    EXPECT_TRUE(python.out.ends_with("Copying the textures\n" + tag + " is prepared.\n")) << python.out;
    const auto runs = p.tool.args();
    ASSERT_EQ(runs.size(), 2u) << "the --version probe, then the preparation";
    EXPECT_EQ(runs[0], std::vector<std::string>{"--version"});
    EXPECT_EQ(runs[1], (std::vector<std::string>{"-u", "tools/prepare_native_client.py", "--prepare", "--server-jar",
                                                 p.cached_server.string(), "--minecraft-dir", p.minecraft.string()}));
    EXPECT_EQ(p.mojang.requests_for(p.server_url), 1u) << "the cached jar is the pinned one now";

    // With --json the result alone is on standard output, the launcher's and
    // the preparation's lines on standard error; with standard output in a
    // file the sound, preparation and closing lines reach the file while the
    // finding stays on standard error.
    const auto as_json = p.run({"--json", "prepare", "--version", tag});
    EXPECT_EQ(as_json.out, "{\n  \"prepared\": \"" + tag + "\"\n}\n");
    EXPECT_NE(as_json.err.find("Sound assets ready: 12 files"), std::string::npos) << as_json.err;
    EXPECT_NE(as_json.err.find("Copying the textures\n"), std::string::npos) << as_json.err;
    const fs::path file = p.dir / "out.txt";
    auto redirected = cli_test::run_program("/bin/sh", {"-c", "exec \"$0\" prepare > \"$1\"", cli_test::launcher_path(), file.string()},
                                            p.env);
    ASSERT_EQ(redirected.exit_code, 0) << redirected.err;
    EXPECT_EQ(support::read_file(file), python.out);
    EXPECT_TRUE(has_line_starting(redirected.err, "Using Minecraft 1.21.4 from")) << redirected.err;
}

TEST(PrepareCommand, TheBuildsToolCopiesSoundsOnlyWhenItKnowsHow) {
    struct Case {
        const char* script;
        std::vector<std::string> said;  // after the first line; empty: the built-in copy ran
    };
    const Case cases[] = {
        {R"({"torvane-prepare": {"stdout": "usage: torvane-prepare [--root R]\n"}})", {}},
        {R"({"torvane-prepare sounds": {"stdout": "one\r\ntwo\n", "stderr": "error: boom\n", "exit": 1},
             "torvane-prepare": {"stdout": "torvane-prepare sounds  copy the sounds\n"}})",
         {"one", "two", "No sound (the game will be silent): boom"}},
        {R"({"torvane-prepare sounds": {"exit": 1}, "torvane-prepare": {"stdout": "torvane-prepare sounds\n"}})",
         {"No sound (the game will be silent): "}},
    };
    for (const auto& c : cases) {
        Prepare p;
        p.env.erase("TORVANE_PREPARER_DIGEST");
        p.tool.answer(c.script);
        auto ran = p.run();
        SCOPED_TRACE(c.script);
        ASSERT_EQ(ran.exit_code, 0) << ran.out << ran.err;
        auto said = lines(ran.out);
        ASSERT_FALSE(said.empty());
        EXPECT_EQ(said.front(), "Copying the sounds from your Minecraft install");
        if (!c.said.empty()) {
            EXPECT_EQ(std::vector<std::string>(said.begin() + 1, said.begin() + 1 + std::min(said.size() - 1, c.said.size())),
                      c.said);
            EXPECT_FALSE(fs::exists(p.out / "assets/minecraft/sounds.json"));
        } else {
            EXPECT_TRUE(fs::exists(p.out / "assets/minecraft/sounds.json")) << ran.out;
            for (const auto& run : p.tool.args()) EXPECT_NE(run.front(), "sounds");
        }
    }
}

TEST(PrepareCommand, WhatEndsItBeforeAnythingIsPrepared) {
    {
        Prepare p;
        fs::remove_all(p.home / "versions");
        auto nothing = p.run({"prepare"});
        EXPECT_EQ(nothing.err,
                  "error: No version is installed yet, and this build can't install Torvane releases: it has no "
                  "release key built in to check them. A launcher from Torvane's own releases can install them.\n");
        auto unknown = p.run({"prepare", "--version", "v9"});
        EXPECT_EQ(unknown.err, "error: v9 is not installed.\n");
    }
    {
        // A lock that pins no client jar.
        Prepare p;
        auto lock = support::read_file(p.version / "research-lock.json");
        const auto at = lock.find("\"client_sha1\"");
        ASSERT_NE(at, std::string::npos);
        lock.replace(at, std::string("\"client_sha1\"").size(), "\"client_sha\"");
        support::put_file(p.version / "research-lock.json", lock);
        auto ran = p.run();
        EXPECT_EQ(ran.err, "error: The version's research-lock.json doesn't pin the Minecraft files\n");
        EXPECT_TRUE(ran.out.empty()) << ran.out;
    }
    {
        // Nothing found and Mojang failing: the report, then the download's own bullet.
        Prepare p;
        fs::remove_all(p.minecraft);
        // The fake serves another version file than the one the lock pins.
        auto ran = p.run();
        EXPECT_EQ(ran.exit_code, 1);
        // The report's own lines are real line breaks; only what it quotes is escaped.
        const std::string report = "error: Minecraft 1.21.4 was not found. Torvane looked in:\n  " + p.minecraft.string() +
                                   " (the folder doesn't exist)\n";
        EXPECT_NE(ran.err.find(report), std::string::npos) << ran.err;
        EXPECT_NE(ran.err.find("\nTo fix it:\n  \u2022 Play 1.21.4 once in the official Minecraft launcher, or in Prism "
                               "Launcher, MultiMC, the Modrinth App, ATLauncher, GDLauncher or Dawn Client, then "
                               "prepare again.\n  \u2022 Or choose the folder where your launcher keeps Minecraft "
                               "1.21.4 (Minecraft folder \u203a Choose\u2026 in the launcher, --minecraft on the "
                               "command line).\n"),
                  std::string::npos)
            << ran.err;
        EXPECT_EQ(ran.err.find("\\n"), std::string::npos) << ran.err;
        EXPECT_NE(ran.err.find("\n  \u2022 Could not download 1.21.4 from Mojang: "), std::string::npos) << ran.err;
        EXPECT_TRUE(has_line_starting(ran.err, "Downloading 1.21.4 from Mojang")) << ran.err;
        // --download searches nothing, and its error has no bullet.
        auto own = p.run({"prepare", "--download"});
        EXPECT_EQ(own.exit_code, 1);
        EXPECT_NE(own.err.find("error: Could not download 1.21.4 from Mojang: "), std::string::npos) << own.err;
        EXPECT_EQ(own.err.find("was not found"), std::string::npos) << own.err;
    }
    {
        // No Java anywhere, Mojang's runtime failing too.
        Prepare p;
        p.env.erase("JAVA_HOME");
        p.env["PATH"] = "/bin-none";
        // Mojang's index has no runtime of the component the version file names.
        auto ran = p.run();
        EXPECT_EQ(ran.exit_code, 1);
        EXPECT_NE(ran.err.find("\n  \u2022 Torvane also tried to download Minecraft's own Java from Mojang, but: "),
                  std::string::npos)
            << ran.err;

        // A refused runtime index is told in the HTTP client's words, asked once.
        const std::string index =
            "https://launchermeta.mojang.com/v1/products/java-runtime/2ec0cc96c44e5a76b9c8b7c39df7210883d12871/all.json";
        const auto asked = p.mojang.requests_for(index);
        p.mojang.fail(index, 503);
        auto refused = p.run();
        EXPECT_EQ(refused.exit_code, 1);
        EXPECT_TRUE(refused.err.ends_with(fmt::format(
            "\n  \u2022 Torvane also tried to download Minecraft's own Java from Mojang, but: {} answered 503\n", index)))
            << refused.err;
        EXPECT_EQ(p.mojang.requests_for(index), asked + 1);
    }
}

}  // namespace
