/*
 * Runs the preparer for real against a synthetic install and keeps what is costly to make. The
 * exporter bundle is built in a PrepareWorld and cached on disk in a folder named by a hash of its
 * inputs. A lock file makes concurrent test processes take turns, and a static keeps the path
 * within one process. ship_bundle then copies the cached bundle into a version. The logging JDK
 * stands apart from this: its scripts append to one log, which LoggingJdk reads back.
 */
#include "support/prepare_fixture/prepare_fixture.hpp"

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <stdexcept>

#include <fmt/format.h>

#include "platform/locks.hpp"
#include "platform/process.hpp"
#include "support/fake_github.hpp"
#include "support/minecraft_install.hpp"
#include "support/parity_version.hpp"
#include "torvane-prepare/run.hpp"

namespace support {
namespace {

namespace fs = std::filesystem;

// Quotes text as one shell word. A single quote can't be escaped inside single quotes, so each one
// closes the quoting, adds an escaped quote and reopens it: it's becomes 'it'\''s'.
std::string quoted(const std::string& text) {
    std::string out = "'";
    for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// The script ends in exec, so the exit code and output are the real tool's own. "$@" hands on
// arguments with spaces intact, while $* in the log joins them with spaces.
void put_logging_tool(const fs::path& home, const fs::path& calls, const std::string& tool) {
    const fs::path script = home / "bin" / tool;
    put_file(script, fmt::format("#!/bin/sh\necho \"{} $*\" >> {}\nexec {} \"$@\"\n", tool, quoted(calls.native()),
                                 quoted((real_jdk() / "bin" / tool).native())));
    ::chmod(script.c_str(), 0755);
}

fs::path fixtures_root() {
    const char* binary_dir = std::getenv("TORVANE_TEST_BINARY_DIR");
    return fs::path(binary_dir ? binary_dir : fs::temp_directory_path().native()) / "test-fixtures";
}

fs::path build_bundle() {
    // Everything hashed here names the cache folder, so a changed lock or exporter source gets a
    // new bundle and the old one stays untouched.
    std::string recipe = "parity-bundle-1" + minecraft_install().research_lock();
    for (const auto& [name, text] : exporter_sources()) recipe += name + text;
    const fs::path root = fixtures_root();
    const fs::path folder = root / ("parity-bundle-" + sha256_hex(recipe).substr(0, 16));
    fs::create_directories(root);
    // Taken before the manifest check: a process that waited here then finds the finished bundle
    // instead of compiling it again.
    auto lock = platform::open_locked_waiting(folder.string() + ".lock", platform::LockMode::Exclusive);
    if (!lock) throw std::runtime_error(lock.error().message());
    if (fs::exists(folder / "manifest.json")) return folder;

    PrepareWorld world;
    torvane_prepare::PrepareOptions options;
    options.root = world.version;
    options.minecraft_dir = world.minecraft;
    options.server_jar = world.server_jar;
    options.java_homes = std::vector<fs::path>{real_jdk()};
    options.prepare = true;
    options.bundle_only = true;
    std::string said;
    auto built = torvane_prepare::run_preparation(options, [&](std::string_view line) { said += std::string(line) + "\n"; },
                                                  {});
    if (!built) throw std::runtime_error("cannot build the parity bundle: " + built.error().message() + "\n" + said);
    std::error_code error;
    // A folder without a manifest may still be there, and a rename can't replace a directory that
    // holds files.
    fs::remove_all(folder, error);
    // Copied beside the target and then renamed, so the final name never shows a half-copied
    // bundle, and a run stopped during the copy leaves only the .building folder.
    fs::copy(*built, folder.string() + ".building", fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    fs::rename(folder.string() + ".building", folder, error);
    if (error) throw std::runtime_error("cannot publish the parity bundle: " + error.message());
    return folder;
}

}  // namespace

const fs::path& real_jdk() {
    static const fs::path jdk =
#if defined(__aarch64__)
        "/usr/lib/jvm/java-17-openjdk-arm64";
#else
        "/usr/lib/jvm/java-17-openjdk-amd64";
#endif
    return jdk;
}

std::vector<std::string> LoggingJdk::starts() const {
    std::vector<std::string> lines;
    std::ifstream in(calls);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::vector<std::string> LoggingJdk::jvms() const {
    std::vector<std::string> lines;
    for (auto& line : starts())
        if (!line.ends_with(" -version")) lines.push_back(std::move(line));
    return lines;
}

// The home must not hold these entries yet, since create_symlink throws on an existing name. bin
// is a real folder, not a link, so that two of its tools can be scripts.
LoggingJdk make_logging_jdk(const fs::path& home) {
    LoggingJdk jdk{home, home / "calls.log"};
    fs::create_directories(home / "bin");
    for (const auto& entry : fs::directory_iterator(real_jdk())) {
        if (entry.path().filename() == "bin") continue;
        fs::create_symlink(entry.path(), home / entry.path().filename());
    }
    for (const auto& entry : fs::directory_iterator(real_jdk() / "bin")) {
        const auto name = entry.path().filename().string();
        if (name == "java" || name == "javac") continue;
        fs::create_symlink(entry.path(), home / "bin" / name);
    }
    put_logging_tool(home, jdk.calls, "java");
    put_logging_tool(home, jdk.calls, "javac");
    return jdk;
}

PrepareWorld::PrepareWorld(const std::string& tag) {
    minecraft = dir / "minecraft";
    version = dir / "versions" / tag;
    server_jar = dir / "server.jar";
    minecraft_install().lay_out_official(minecraft);
    lay_out_parity_version(version);
    put_file(server_jar, minecraft_install().server_jar);
}

// If the build throws, the static stays unset and the next call tries again.
const fs::path& parity_bundle() {
    static const fs::path bundle = build_bundle();
    return bundle;
}

void ship_bundle(const fs::path& version) {
    fs::remove_all(version / "exporters");
    fs::copy(parity_bundle(), version / "exporters", fs::copy_options::recursive);
}

}  // namespace support
