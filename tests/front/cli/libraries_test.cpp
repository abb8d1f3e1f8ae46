// The PNG, signature and Markdown libraries are opened by the commands that
// need them, never linked: the program's NEEDED list names none of them, each
// command that uses one maps it and does its work, and a command that uses
// none maps none. Outside sanitizer builds the program links no shared C++
// runtime or libfmt either.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/files.hpp"
#include "process.hpp"
#include "support/build_archives.hpp"
#include "support/fake_github.hpp"
#include "support/png.hpp"

namespace {

namespace fs = std::filesystem;
using cli_test::Ran;

const char* const lazy_libraries[] = {"libpng", "libsodium", "libcmark"};

TEST(LazyLibraries, TheProgramLinksNoneOfThem) {
    auto listed = support::run_program("/usr/bin/readelf", {"-d", cli_test::launcher_path()});
    ASSERT_EQ(listed.exit_code, 0) << listed.err;
    ASSERT_NE(listed.out.find("(NEEDED)"), std::string::npos) << listed.out;
    for (const char* library : lazy_libraries)
        EXPECT_EQ(listed.out.find(library), std::string::npos) << library << " in\n" << listed.out;
    // A build without sanitizers carries its own C++ runtime and libfmt too.
    if (listed.out.find("libasan") == std::string::npos) {
        for (const char* library : {"libstdc++", "libgcc_s", "libfmt"})
            EXPECT_EQ(listed.out.find(library), std::string::npos) << library << " in\n" << listed.out;
    }
}

TEST(LazyLibraries, EachOpensForTheCommandThatUsesIt) {
    cli_test::TempDir dir;
    support::FakeGithub github;
    support::ReleaseSigner signer;
    std::map<std::string, std::string> env{{"HOME", dir.path().string()},
                                           {"TORVANE_HOME", (dir / "game").string()},
                                           {"TORVANE_LAUNCHER_HOME", (dir / "launcher").string()},
                                           {"TORVANE_LAUNCHER_TRASH", (dir / "trash").string()},
                                           {"TORVANE_ENDPOINT_OVERRIDES", github.overrides_file(dir.path()).string()},
                                           {"TORVANE_TEST_RELEASE_KEYS", signer.public_key()},
                                           {"TORVANE_NO_KEYCHAIN", "1"},
                                           // The loader names every file it maps on standard error.
                                           {"LD_DEBUG", "files"}};
    github.publish_signed(
        {.tag = "v2026.1.1",
         .name = "v2026.1.1 title",
         .body = "## What's new\n\n- Faster chunk loading",
         .published_at = "2026-01-10T12:30:00Z",
         .files = {{"torvane-linux-x86_64.tar.gz",
                    support::make_tar_gz({{"torvane/", support::ArchiveEntry::Kind::Folder},
                                          {"torvane/torvane-client", support::ArchiveEntry::Kind::File, "client", 0755}})}}},
        signer);
    const auto skin = dir / "skin.png";
    ASSERT_TRUE(platform::write_atomically(skin, support::png_bytes(64, 64)));

    struct Case {
        std::vector<std::string> args;
        const char* maps;  // the library the command opens, none for null
        std::string out;   // how standard output starts
    };
    const Case cases[] = {
        {{"--version"}, nullptr, "torvane-launcher "},
        {{"settings", "keep-versions", "3"}, nullptr, "selected_version: null\n"},
        {{"install", "latest"}, "libsodium", ""},  // the release's signature is checked
        {{"notes"}, "libcmark", "v2026.1.1 title\nv2026.1.1  2026-01-10\n\nWhat's new\n\n- Faster chunk loading\n"},
        {{"account", "offline", "Steve"}, nullptr, "The game plays offline as Steve.\n"},
        {{"account", "skin", "Steve", skin.string()}, "libpng", "Steve: skin kept (classic arms), cape none\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.back());
        Ran ran = cli_test::run_program(cli_test::launcher_path(), c.args, env);
        ASSERT_EQ(ran.exit_code, 0) << ran.err;
        EXPECT_TRUE(ran.out.starts_with(c.out)) << ran.out;
        ASSERT_NE(ran.err.find("file=libc.so"), std::string::npos) << ran.err;
        for (const char* library : lazy_libraries) {
            const bool mapped = ran.err.find(std::string("file=") + library) != std::string::npos;
            EXPECT_EQ(mapped, c.maps && std::string_view(c.maps) == library) << library;
        }
    }
}

}  // namespace
