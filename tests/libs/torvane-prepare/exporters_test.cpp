// The exporter bundle: its key, what makes a bundle intact, and a build
// with the real javac that fails on one side and publishes nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include <fmt/format.h>

#include "platform/process.hpp"
#include "support/minecraft_install.hpp"
#include "support/parity_version.hpp"
#include "support/prepare_fixture/prepare_fixture.hpp"
#include "support/scoped.hpp"
#include "torvane-prepare/exporters.hpp"
#include "torvane-prepare/files.hpp"
#include "torvane-prepare/run.hpp"

namespace prep = torvane_prepare;
namespace fs = std::filesystem;

namespace {

// A key that cannot be made is recorded as a failure but does not stop the test. The empty string
// handed back lets the caller run on, and it cannot match a key whose length has been checked.
std::string key_of(const fs::path& root) {
    auto key = prep::bundle_key(root);
    EXPECT_TRUE(key) << key.error().message();
    return key ? *key : "";
}

TEST(ExporterBundle, TheKeyFollowsSourcesLockAndSettingsButNotLineEnds) {
    support::TempDir dir;
    const fs::path root = dir / "v";
    support::lay_out_parity_version(root);
    const std::string key = key_of(root);
    EXPECT_EQ(key.size(), 64u);
    const fs::path source = root / support::parity_source_folder / "ParityData.java";
    const std::string text = support::read_file(source);

    struct Change {
        const char* what;
        std::function<void()> make;
        bool same;
    };
    // Each "\n" gets a "\r" put before it, so the input must use bare line feeds: a "\r\n" already
    // there would come out as "\r\r\n".
    auto crlf = [](std::string s) {
        std::string out;
        for (char c : s) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
        return out;
    };
    // Each row says whether the key must stay the same. The lock gains just one space, so even the
    // same JSON in other bytes gives another key, while carriage returns in a source do not count.
    const Change changes[] = {
        {"line ends only", [&] { support::put_file(source, crlf(text)); }, true},
        {"a file that is no Java source", [&] { support::put_file(root / support::parity_source_folder / "notes.txt", "x"); }, true},
        {"a source", [&] { support::put_file(source, text + "// more\n"); }, false},
        {"a new source", [&] { support::put_file(root / support::parity_source_folder / "sub/Extra.java", "class Extra {}"); }, false},
        {"the lock", [&] { support::put_file(root / "research-lock.json", support::read_file(root / "research-lock.json") + " "); }, false},
        {"the settings source", [&] { support::put_file(root / prep::exporter_settings_source, "other"); }, false},
    };
    // The tree is copied aside before a change and put back after it, so the rows do not add up.
    // The root must be removed first: added files such as sub/Extra.java would otherwise stay for
    // the next row, and fs::copy without an overwrite option fails on files that exist.
    for (const auto& change : changes) {
        support::TempDir copy;
        fs::copy(root, copy / "v", fs::copy_options::recursive);
        change.make();
        EXPECT_EQ(key_of(root) == key, change.same) << change.what;
        fs::remove_all(root);
        fs::copy(copy / "v", root, fs::copy_options::recursive);
    }
    // Without its own copy of the settings source, the built-in one is keyed.
    support::put_file(root / prep::exporter_settings_source, std::string(prep::builtin_exporter_settings_source));
    // The file now holds the built-in text itself, so deleting it must leave the key as it is.
    const std::string builtin = key_of(root);
    fs::remove(root / prep::exporter_settings_source);
    EXPECT_EQ(key_of(root), builtin);
    // A missing source folder is an error, not a key over an empty list.
    fs::remove_all(root / support::parity_source_folder);
    EXPECT_FALSE(prep::bundle_key(root));
}

TEST(ExporterBundle, OnlyAnIntactBundleOfTheKeyCounts) {
    support::TempDir dir;
    const fs::path root = dir / "v";
    support::lay_out_parity_version(root);
    support::ship_bundle(root);
    EXPECT_TRUE(prep::exporter_bundle_current(root));
    const fs::path bundle = root / "exporters";

    const fs::path some_class = bundle / "server/dev/torvanelab/parity/ParityData.class";
    // The bytes are kept to put the class back. That the bundle counts again afterwards shows that
    // its contents alone caused the refusal.
    const std::string bytes = support::read_file(some_class);
    support::put_file(some_class, bytes + "x");
    EXPECT_FALSE(prep::exporter_bundle_current(root));
    support::put_file(some_class, bytes);
    EXPECT_TRUE(prep::exporter_bundle_current(root));

    // A class outside the parity package is never taken.
    support::put_file(bundle / "server/com/x/A.class", bytes);
    // The outputs are asked for directly because they carry the reason, where the check on the
    // whole bundle gives just yes or no.
    auto outputs = prep::bundle_outputs(bundle);
    ASSERT_FALSE(outputs);
    EXPECT_EQ(outputs.error().message(), "Non-Torvane class in exporter bundle: server/com/x/A.class");
    EXPECT_FALSE(prep::exporter_bundle_current(root));
    // The stray class has to go, or it would refuse the bundle before the changed key is put to
    // the test.
    fs::remove_all(bundle / "server/com");

    // The version's sources changed: the bundle is of another key.
    support::put_file(root / "research-lock.json", support::read_file(root / "research-lock.json") + "\n\n");
    EXPECT_FALSE(prep::exporter_bundle_current(root));

    // No class at all, even with a manifest naming none.
    support::TempDir empty;
    // Doubled braces are fmt's escape for single ones, so the manifest reads {"key": "...",
    // "classes": {}}. Its key is the right one, which leaves the lack of classes as the reason to
    // refuse.
    support::put_file(empty / "manifest.json", fmt::format(R"({{"key": "{}", "classes": {{}}}})", key_of(root)));
    EXPECT_FALSE(prep::bundle_valid(empty.path(), key_of(root)));
}

TEST(ExporterBundle, AClientSourceThatFailsToCompilePublishesNothing) {
    support::PrepareWorld world;
    const fs::path broken = world.version / support::parity_source_folder / "VanillaMobDataExporter.java";
    support::put_file(broken, support::read_file(broken) + "this is no Java\n");
    support::ScopedEnv env({{"JAVA_HOME", support::real_jdk().native()}});
    prep::PrepareOptions options;
    options.root = world.version;
    options.minecraft_dir = world.minecraft;
    options.server_jar = world.server_jar;
    options.prepare = true;
    options.bundle_only = true;
    std::vector<std::string> log;
    auto built = prep::run_preparation(options, [&](std::string_view line) { log.emplace_back(line); }, {});
    ASSERT_FALSE(built);
    EXPECT_EQ(built.error().message(), "javac failed (exit code: 1)");
    // The key must be taken after the source was broken, since that line is part of what is keyed.
    // The run works in this process, so its build folder carries this process's id.
    const std::string key = key_of(world.version);
    const fs::path exporters = world.version / ".local/exporters";
    EXPECT_FALSE(fs::exists(exporters / key));
    // The build folder stays, with the client's compiler log saying why.
    const fs::path build = exporters / fmt::format(".{}-{}", key, platform::own_pid());
    EXPECT_NE(support::read_file(build / "client.log").find("VanillaMobDataExporter.java"), std::string::npos);
    EXPECT_NE(std::find(log.begin(), log.end(), "Compiling client exporters (shared helpers once)"), log.end());
}

}  // namespace
