// The pinned toolchain's table, its archive unpacking, the tool commands'
// environment and the native build lock.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include <fmt/format.h>

#include "native_mods/build_lock.hpp"
#include "native_mods/tool_command.hpp"
#include "native_mods/toolchain.hpp"
#include "native_mods/toolchain_install.hpp"
#include "native_mods/toolchain_unpack.hpp"
#include "platform/entries.hpp"
#include "platform/files.hpp"
#include "support/build_archives.hpp"
#include "support/scoped.hpp"
#include "support/zip_writer.hpp"

namespace {

namespace fs = std::filesystem;
using native_mods::InstalledToolchain;
using support::ArchiveEntry;
using K = ArchiveEntry::Kind;

// Sixty-four copies of one hex digit have the length and alphabet of a SHA-256 in hex, so a pin
// line parses without a real hash. One character more or fewer makes the pin malformed.
std::string digest(char c) { return std::string(64, c); }

// The table is built from the text of the pins alone. Each step feeds it another text and looks at
// which rows become downloadable.
TEST(Toolchain, EveryRowIsThereAndOnlyOneWithEachDownloadPinnedCanBeDownloaded) {
    // Without pins: the five rows in their order, none to download.
    auto rows = native_mods::toolchain_table("");
    std::vector<std::string> triples;
    for (const auto& row : rows) {
        triples.push_back(row.triple);
        EXPECT_FALSE(row.downloadable()) << row.triple;
    }
    // The order is part of the check: the rest of the test reaches the Linux row as rows[2] and
    // the x86-64 Windows row as rows[3].
    EXPECT_EQ(triples, (std::vector<std::string>{"aarch64-apple-darwin", "x86_64-apple-darwin", "x86_64-unknown-linux-gnu",
                                                 "x86_64-pc-windows-gnu", "aarch64-pc-windows-gnullvm"}));
    EXPECT_EQ(rows[2].components.size(), 3u);
    EXPECT_FALSE(rows[2].linker);
    // An assertion and not an expectation, since a row without a linker kit would make the later
    // uses of rows[3].linker read an empty optional.
    ASSERT_TRUE(rows[3].linker);
    EXPECT_EQ(rows[3].components.size(), 4u);

    // The text mixes what the reader has to accept: a comment line, a comment after a pin, a CRLF
    // line end and a digest in upper case.
    const auto linux_pins = fmt::format(
        "# pins\n"
        "rustc-1.99.1-x86_64-unknown-linux-gnu.tar.gz 10 {}\n"
        "cargo-1.99.1-x86_64-unknown-linux-gnu.tar.gz 20 {}  # comment\r\n"
        "rust-std-1.99.1-x86_64-unknown-linux-gnu.tar.gz 30 {}\n",
        digest('a'), digest('B'), digest('c'));
    rows = native_mods::toolchain_table(linux_pins);
    // This refers into rows and is valid only until rows is assigned again for the Windows pins
    // below.
    const auto& linux_row = rows[2];
    EXPECT_TRUE(linux_row.downloadable());
    EXPECT_EQ(linux_row.components[1].name, "cargo");
    // The digest was pinned as 64 times "B" and comes back in lower case, so a later comparison
    // with a computed lower-case digest does not depend on how the pin was typed.
    EXPECT_EQ(linux_row.components[1].pin.sha256, digest('b'));
    EXPECT_EQ(linux_row.components[2].pin.size, 30u);
    EXPECT_EQ(std::ranges::count_if(rows, [](const auto& row) { return row.downloadable(); }), 1);

    // A missing, short, sizeless or malformed pin leaves the row without a download.
    const auto others = linux_pins.substr(0, linux_pins.find("rust-std"));
    // The shortened text ends just before the rust-std line. The rustc and cargo pins stay good,
    // and the one line under test alone decides whether the row can be downloaded.
    const auto std_file = "rust-std-1.99.1-x86_64-unknown-linux-gnu.tar.gz";
    // In order: no line at all, a digest of 3 characters, a size of 0, a size that is not a
    // number, a digest of 65 characters, and a fourth word on the line. The row has to stay
    // without a download each time, and building the table must not fail.
    for (const auto& broken : {std::string(), fmt::format("{} 30 abc\n", std_file),
                               fmt::format("{} 0 {}\n", std_file, digest('c')),
                               fmt::format("{} x30 {}\n", std_file, digest('c')),
                               fmt::format("{} 30 {}0\n", std_file, digest('c')),
                               fmt::format("{} 30 {} extra\n", std_file, digest('c'))})
        EXPECT_FALSE(native_mods::toolchain_table(others + broken)[2].downloadable()) << broken;

    // A Windows row needs its kit pinned as well.
    std::string windows;
    // These are the row's four components. With all of them pinned it still lacks the linker kit,
    // so the first check below is false and the second, after the kit's line is added, is true.
    for (const char* c : {"rustc", "cargo", "rust-std", "rust-mingw"})
        windows += fmt::format("{}-1.99.1-x86_64-pc-windows-gnu.tar.gz 1 {}\n", c, digest('d'));
    EXPECT_FALSE(native_mods::toolchain_table(windows)[3].downloadable());
    windows += fmt::format("winlibs-x86_64-posix-seh-gcc-16.2.0-mingw-w64msvcrt-14.0.0-r3.zip 5 {}\n", digest('e'));
    rows = native_mods::toolchain_table(windows);
    EXPECT_TRUE(rows[3].downloadable());
    EXPECT_EQ(rows[3].linker->folder, "mingw64");
    EXPECT_EQ(rows[3].linker->pin.size, 5u);
}

// Packs a list of entries into a tar.gz and unpacks it into the staging folder. The archive lies
// beside that folder, not in it, so written() sees only what the unpacker made. The staging folder
// is not emptied between two calls of unpack(), so within one test the results add up.
struct Unpacking : ::testing::Test {
    support::TempDir dir;
    fs::path destination = dir / "staging";
    fs::path archive = dir / "c.tar.gz";

    void SetUp() override { fs::create_directories(destination); }
    base::Result<void> unpack(const std::vector<ArchiveEntry>& entries) {
        platform::write_atomically(archive, support::make_tar_gz(entries)).value();
        return native_mods::unpack_rust_component(archive, destination);
    }
    // Lists folders as well as files, relative to the staging folder. Directory iteration has no
    // fixed order, so the names are sorted before they are compared.
    std::vector<std::string> written() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::recursive_directory_iterator(destination))
            names.push_back(fs::relative(entry.path(), destination).string());
        std::sort(names.begin(), names.end());
        return names;
    }
};

// An entry loses its first two path parts: "rustc-1.99.1-x/rustc/bin/rustc" becomes "bin/rustc".
// The version file has only one part before its name and is dropped. The manifest.in directly in
// the component is dropped too, while the one in share/doc is kept, so the name alone does not
// decide.
TEST_F(Unpacking, BothTopLevelsAndTheComponentsOwnFilesAreDropped) {
    ASSERT_TRUE(unpack({{"rustc-1.99.1-x/", K::Folder},
                        {"rustc-1.99.1-x/version", K::File, "1.99.1"},
                        {"rustc-1.99.1-x/rustc/", K::Folder},
                        {"rustc-1.99.1-x/rustc/manifest.in", K::File, "list"},
                        {"rustc-1.99.1-x/rustc/bin/rustc", K::File, "#!/bin/sh\n", 04755},
                        {"rustc-1.99.1-x/rustc/share/doc/manifest.in", K::File, "deeper"},
                        {"rustc-1.99.1-x/rustc/lib/", K::Folder}}));
    // The folders bin, share and share/doc have no entry of their own in the archive; they are
    // made as the parents of their files. The empty lib exists because its folder entry does.
    EXPECT_EQ(written(), (std::vector<std::string>{"bin", "bin/rustc", "lib", "share", "share/doc",
                                                   "share/doc/manifest.in"}));
    auto info = platform::entry_info(destination / "bin" / "rustc");
    ASSERT_TRUE(info);
    // Runnable, but never setuid.
    EXPECT_EQ(info->mode, 0755u);
}

// Unwanted entries are skipped, not reported: the unpacking succeeds and writes the two good
// files. Paths that climb with "..", are absolute or begin with "." are dropped whole, and so are
// symbolic links, hard links and fifos. A "." further inside is just left out, so
// "top/comp/./inner" becomes "inner".
TEST_F(Unpacking, NothingIsWrittenOutsideTheDestinationOrThroughALink) {
    const auto outside = dir / "outside";
    ASSERT_TRUE(unpack({{"../x/y/z", K::File, "up"},
                        {fmt::format("{}/a/b", outside.string()), K::File, "absolute"},
                        {"./top/comp/dot", K::File, "leading dot"},
                        {"top/comp/./inner", K::File, "a dot inside counts for nothing"},
                        {"top/comp/root", K::Symlink, "/"},
                        {"top/comp/link/", K::Symlink, outside.string()},
                        {"top/comp/hard", K::Hardlink, "top/comp/ok"},
                        {"top/comp/fifo", K::Fifo},
                        {"top/comp/ok", K::File, "fine"}}));
    EXPECT_EQ(written(), (std::vector<std::string>{"inner", "ok"}));
    // Neither path is created by the test itself, so if one exists an entry got out of the staging
    // folder.
    EXPECT_FALSE(fs::exists(outside));
    EXPECT_FALSE(fs::exists(dir / "x"));

    // A link left in the destination is replaced, not written through.
    fs::remove(destination / "ok");
    // The link's target does not exist. Opening "ok" for writing through the link would create it,
    // which the check on the outside path below would notice.
    fs::create_symlink(outside, destination / "ok");
    ASSERT_TRUE(unpack({{"top/comp/ok", K::File, "again"}}));
    EXPECT_FALSE(fs::is_symlink(destination / "ok"));
    EXPECT_FALSE(fs::exists(outside));
    EXPECT_EQ(*platform::read_bytes(destination / "ok"), "again");
}

TEST_F(Unpacking, ABrokenArchiveOrEntryIsTheError) {
    EXPECT_FALSE(native_mods::unpack_rust_component(dir / "missing.tar.gz", destination));
    // Cut in the middle of a file that does not compress.
    std::string noise(100000, '\0');
    // A fixed start value gives the same bytes on each run. The unsigned multiplication wraps by
    // definition, and the top byte of each state is used. A buffer of zeros would shrink to almost
    // nothing, and half of that archive need not end inside the file's data.
    std::uint32_t x = 12345;
    for (auto& c : noise) c = static_cast<char>((x = x * 1103515245u + 12345u) >> 24);
    const auto whole = support::make_tar_gz({{"t/c/a", K::File, noise}});
    platform::write_atomically(archive, whole.substr(0, whole.size() / 2)).value();
    EXPECT_FALSE(native_mods::unpack_rust_component(archive, destination));
    // A file where a folder must go names the entry.
    auto failed = unpack({{"t/c/bin", K::File, "file"}, {"t/c/bin/rustc", K::File, "x"}});
    ASSERT_FALSE(failed);
    // The error begins with the path below the staging folder, "bin/rustc", and not with the
    // archive's own "t/c/bin/rustc".
    EXPECT_TRUE(failed.error().message().starts_with("bin/rustc: ")) << failed.error().message();
}

// Both kits go through one table, as their unpackers have the same signature. Unlike a Rust
// component, a kit keeps one folder of its own at the top.
TEST_F(Unpacking, TheLinkerKitsKeepTheirProgramsUnderTheirOwnFolder) {
    using Unpacker = base::Result<void> (*)(const fs::path&, const fs::path&);
    struct Case {
        const char* kit;
        Unpacker unpack;
        std::vector<support::ZipEntry> entries;
        std::vector<std::string> written;
    };
    // The first kit keeps what lies under exactly "mingw64", in that case, apart from share/doc; a
    // backslash counts as a separator. The second renames its versioned top folder:
    // "llvm-mingw-20261104-ucrt-aarch64/bin/clang.exe" becomes "llvm-mingw/bin/clang.exe". A first
    // part counts as that folder if it begins with the ten bytes "llvm-mingw", so "llvm-mingw/y"
    // loses it and gets the same name back, while "llvm-ming/x" is one byte short and lands whole
    // below the new folder.
    const std::vector<Case> cases = {
        {"gcc",
         native_mods::unpack_mingw_gcc_zip,
         {{"mingw64/"}, {"mingw64/bin/gcc.exe", "gcc"}, {"mingw64/share/doc/gcc/index.html", "doc"},
          {"README.txt", "beside"}, {"mingw64\\lib\\libgcc.a", "lib"}, {"mingw64/../../x", "up"},
          {"/mingw64/abs", "absolute"}, {"C:/mingw64/drive", "drive"}, {"Mingw64/bin/case", "case"}},
         {"mingw64", "mingw64/bin", "mingw64/bin/gcc.exe", "mingw64/lib", "mingw64/lib/libgcc.a"}},
        {"llvm",
         native_mods::unpack_llvm_mingw_zip,
         {{"llvm-mingw-20261104-ucrt-aarch64/"}, {"llvm-mingw-20261104-ucrt-aarch64/bin/clang.exe", "clang"},
          {"llvm-ming/x", "nine bytes"}, {"llvm-mingw/y", "ten bytes: dropped too"}, {"../z", "up"}},
         {"llvm-mingw", "llvm-mingw/bin", "llvm-mingw/bin/clang.exe", "llvm-mingw/llvm-ming",
          "llvm-mingw/llvm-ming/x", "llvm-mingw/y"}},
    };
    for (const auto& c : cases) {
        // written() lists the whole staging folder, so the kit of the case before has to go first.
        // The last case's kit stays and is read after the loop.
        fs::remove_all(destination);
        fs::create_directories(destination);
        const auto zip = dir / (std::string(c.kit) + ".zip");
        platform::write_atomically(zip, support::write_zip(c.entries)).value();
        auto unpacked = c.unpack(zip, destination);
        ASSERT_TRUE(unpacked) << c.kit << ": " << unpacked.error().message();
        EXPECT_EQ(written(), c.written) << c.kit;
        // These are the places the climbing entries would reach: from the staging folder,
        // "mingw64/../../x" leads to x beside it and "../z" to z beside it.
        EXPECT_FALSE(fs::exists(dir / "x")) << c.kit;
        EXPECT_FALSE(fs::exists(dir / "z")) << c.kit;
    }
    EXPECT_EQ(*platform::read_bytes(destination / "llvm-mingw" / "bin" / "clang.exe"), "clang");

    // A file that is no zip, and a folder's place taken by a file, are the errors.
    platform::write_atomically(dir / "bad.zip", "not a zip").value();
    EXPECT_FALSE(native_mods::unpack_mingw_gcc_zip(dir / "bad.zip", destination));
    // The first entry makes "mingw64/bin" a file, and the second then needs a folder of that name.
    // The staging folder holds only the other kit at this point, so the clash comes from the
    // archive alone.
    platform::write_atomically(dir / "clash.zip",
                               support::write_zip({{"mingw64/bin", "file"}, {"mingw64/bin/ld.exe", "ld"}}))
        .value();
    EXPECT_FALSE(native_mods::unpack_mingw_gcc_zip(dir / "clash.zip", destination));
}

// Variables set for the test, put back as they were afterwards.
struct ScopedEnv {
    // An empty optional stands for a variable that was not set, which is different from one set to
    // an empty text. List each name once: a second entry would save the test's value as the old
    // one.
    std::vector<std::pair<std::string, std::optional<std::string>>> saved;
    ScopedEnv(std::initializer_list<std::pair<const char*, const char*>> vars) {
        for (auto [name, value] : vars) {
            // The old value is copied before setenv, because that call may change or free the text
            // getenv points to.
            const char* old = std::getenv(name);
            saved.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
            ::setenv(name, value, 1);
        }
    }
    // Variables that were unset before are removed again, not left empty. This also runs when an
    // assertion ends the test early.
    ~ScopedEnv() {
        for (auto& [name, value] : saved) value ? ::setenv(name.c_str(), value->c_str(), 1) : ::unsetenv(name.c_str());
    }
};

TEST(ToolCommand, OnlyTheLaunchersOwnToolchainSettingsReachATool) {
    struct Case {
        const char* name;
        bool removed;
    };
    // Names are compared without regard to case. "CARGO_BUILD_" is removed even with nothing after
    // it, yet CARGO_BUILD_JOBS is kept in either spelling. CARGO_HOME is not filtered here because
    // the command sets its own value over it, as checked below.
    for (const auto& c : std::vector<Case>{{"RUSTFLAGS", true},
                                           {"rustflags", true},
                                           {"Cargo_Target_Dir", true},
                                           {"CARGO_PROFILE_RELEASE_LTO", true},
                                           {"CARGO_BUILD_", true},
                                           {"RUSTC_WRAPPER", true},
                                           {"CARGO_INCREMENTAL", true},
                                           {"CARGO_BUILD_JOBS", false},
                                           {"cargo_build_jobs", false},
                                           {"CARGO_NET_OFFLINE", false},
                                           {"CARGO_HOME", false},
                                           {"PATH", false}})
        EXPECT_EQ(native_mods::inherited_toolchain_variable(c.name), c.removed) << c.name;

    support::TempDir dir;
    const auto root = dir.path();
    const native_mods::Toolchain row{.triple = "x86_64-unknown-linux-gnu", .components = {}, .linker = {}};
    // No toolchain is installed at this path. The command is composed from paths only, so the test
    // needs no real cargo.
    const InstalledToolchain toolchain{native_mods::toolchain_dir(root, row), row};
    // Has to come before tool_command, which takes over the process's environment, and lasts to
    // the end of the test, so the ARM64 command below sees the same PATH.
    ScopedEnv env{{"RUSTFLAGS", "-Cbogus"},       {"rustflags", "-Cbogus"},
                  {"RUSTC_WRAPPER", "/bin/false"}, {"CARGO_PROFILE_RELEASE_LTO", "fat"},
                  {"CARGO_BUILD_JOBS", "2"},       {"CARGO_HOME", "/elsewhere"},
                  {"TORVANE_GITHUB_TOKEN", "secret"}, {"PATH", "/usr/bin:/bin"}};
    auto command = native_mods::tool_command(root, toolchain, toolchain.cargo_path());
    const auto& e = command.environment;
    // The token is no toolchain setting and is held back all the same, so it does not reach cargo
    // or the programs cargo starts.
    for (const char* gone : {"RUSTFLAGS", "rustflags", "RUSTC_WRAPPER", "CARGO_PROFILE_RELEASE_LTO", "TORVANE_GITHUB_TOKEN"})
        EXPECT_FALSE(e.contains(gone)) << gone;
    EXPECT_EQ(e.at("CARGO_BUILD_JOBS"), "2");
    EXPECT_EQ(e.at("CARGO_HOME"), (root / "cargo").string());
    EXPECT_EQ(e.at("RUSTC"), (toolchain.dir / "bin" / "rustc").string());
    EXPECT_EQ(e.at("PATH"), (toolchain.dir / "bin").string() + ":/usr/bin:/bin");
    // Programs differ in which of the three names they read, so all of them point to one folder.
    // Composing the command also creates that folder, as the next check shows.
    for (const char* tmp : {"TMPDIR", "TMP", "TEMP"}) EXPECT_EQ(e.at(tmp), (root / "tmp").string()) << tmp;
    EXPECT_TRUE(fs::is_directory(root / "tmp"));
    // Cargo looks for .cargo/config.toml in its working folder and in each parent. Started in "/",
    // it does not pick up settings from folders around the build.
    EXPECT_EQ(command.folder, fs::path("/"));
    EXPECT_EQ(command.argv, std::vector<std::string>{toolchain.cargo_path().string()});
    // A row without a linker kit adds no arguments, so the program's path remains the only one.
    native_mods::toolchain_config_args(command, toolchain);
    EXPECT_EQ(command.argv.size(), 1u);
    // A relative root has no such folder to give, so the result is a failure instead of a guess.
    EXPECT_FALSE(native_mods::tool_working_dir("relative/root"));

    // The ARM64 Windows row: its kit first on the PATH, its programs named, its flags as TOML.
    const native_mods::Toolchain arm{.triple = "aarch64-pc-windows-gnullvm",
                                     .components = {},
                                     .linker = native_mods::LinkerArchive{.label = "kit",
                                                                          .url = "",
                                                                          .folder = "llvm-mingw",
                                                                          .kind = native_mods::LinkerArchiveKind::LlvmMingw,
                                                                          .pin = {}}};
    const InstalledToolchain arm_toolchain{"/r/rust/t", arm};
    auto arm_command = native_mods::tool_command(root, arm_toolchain, arm_toolchain.cargo_path());
    // The toolchain's own bin comes first, then the kit's, then the inherited PATH, so a compiler
    // installed on the machine cannot take the place of either.
    EXPECT_EQ(arm_command.environment.at("PATH"), "/r/rust/t/bin:/r/rust/t/llvm-mingw/bin:/usr/bin:/bin");
    // Cargo forms this name from the target triple, in upper case and with "-" turned into "_".
    EXPECT_EQ(arm_command.environment.at("CARGO_TARGET_AARCH64_PC_WINDOWS_GNULLVM_LINKER"),
              "/r/rust/t/llvm-mingw/bin/aarch64-w64-mingw32-clang");
    native_mods::toolchain_config_args(arm_command, arm_toolchain);
    // RUSTFLAGS is filtered out of the environment, so the flags travel as a --config argument. In
    // a TOML array each flag is its own string, and a path with a space in it would stay one flag.
    EXPECT_EQ(arm_command.argv, (std::vector<std::string>{
                                    "/r/rust/t/bin/cargo", "--config",
                                    "target.aarch64-pc-windows-gnullvm.rustflags=[\"-C\", \"target-feature=+crt-static\", "
                                    "\"-C\", \"dlltool=/r/rust/t/llvm-mingw/bin/llvm-dlltool\"]"}));
}

// The kit counts as present only with its last program: six files give false, the seventh gives
// true. Empty files are enough, so presence is checked and not whether a program works. The
// temporary folder itself plays the toolchain's folder.
TEST(ToolCommand, ALinkerKitMissingAProgramIsNotInstalled) {
    support::TempDir dir;
    const native_mods::Toolchain arm{.triple = "aarch64-pc-windows-gnullvm",
                                     .components = {},
                                     .linker = native_mods::LinkerArchive{.label = "kit",
                                                                          .url = "",
                                                                          .folder = "llvm-mingw",
                                                                          .kind = native_mods::LinkerArchiveKind::LlvmMingw,
                                                                          .pin = {}}};
    fs::create_directories(dir / "llvm-mingw" / "bin");
    for (const char* p : {"aarch64-w64-mingw32-clang", "aarch64-w64-mingw32-clang++", "llvm-ar", "llvm-ranlib",
                          "llvm-dlltool", "aarch64-w64-mingw32-ar"})
        platform::write_atomically(dir / "llvm-mingw" / "bin" / p, "").value();
    EXPECT_FALSE(native_mods::linker_tools_present(dir.path(), arm));
    platform::write_atomically(dir / "llvm-mingw" / "bin" / "aarch64-w64-mingw32-windres", "").value();
    EXPECT_TRUE(native_mods::linker_tools_present(dir.path(), arm));
}

TEST(BuildProgressText, TheDownloadCountsInPercents) {
    using Step = native_mods::BuildProgress::DownloadingRust;
    EXPECT_EQ(native_mods::BuildProgress{Step{0.0f}}.text(), "Downloading Rust 1.99.1 (once): 0%");
    EXPECT_EQ(native_mods::BuildProgress{Step{0.5f}}.text(), "Downloading Rust 1.99.1 (once): 50%");
    EXPECT_EQ(native_mods::BuildProgress{Step{1.0f}}.text(), "Downloading Rust 1.99.1 (once): 100%");

    // The command line's counter: a line each ten points; 100 after a last one of 90 or below.
    support::TempDir dir;
    std::FILE* out = std::fopen((dir / "out").c_str(), "w+");
    ASSERT_NE(out, nullptr);
    native_mods::PercentCounter counter(out);
    // The distance is counted from the last printed line, not from full tens. 5 prints nothing, 10
    // prints, 15 is only five further, 20 prints, 85 prints as it is, 90 is five further and
    // prints nothing, and 100 is fifteen after 85.
    for (float f : {0.05f, 0.1f, 0.15f, 0.2f, 0.85f, 0.9f, 1.0f}) counter({Step{f}});
    // Closing flushes the buffered lines, so it has to come before the file is read. The counter
    // still holds the closed stream and must not be called after this.
    std::fclose(out);
    EXPECT_EQ(*platform::read_bytes(dir / "out"), "10%\n20%\n85%\n100%\n");
}

TEST(NativeBuildLock, TakenOnceAndNeverThroughALink) {
    support::TempDir dir;
    const auto root = dir / "build";
    auto first = native_mods::take_native_build_lock(root);
    ASSERT_TRUE(first) << first.error().display();
    EXPECT_EQ(first->native_dir, fs::canonical(root / "native"));
    // The lock also keeps out a second taker in the same process, and the error says that it is
    // busy, which a caller can tell apart from a refused path.
    auto second = native_mods::take_native_build_lock(root);
    ASSERT_FALSE(second);
    EXPECT_TRUE(std::holds_alternative<native_mods::NativeCacheError::Busy>(second.error().value));
    native_mods::release_file_lock(*first);
    EXPECT_TRUE(native_mods::take_native_build_lock(root));
    EXPECT_TRUE(fs::exists(root / "native" / ".build.lock"));

    fs::remove(root / "native" / ".build.lock");
    // The link's target does not exist, so an open that followed the link would create it. The
    // last check of the test makes sure that did not happen.
    fs::create_symlink(dir / "elsewhere", root / "native" / ".build.lock");
    auto linked = native_mods::take_native_build_lock(root);
    ASSERT_FALSE(linked);
    EXPECT_EQ(linked.error().display(), fmt::format("Refusing native cache cleanup at an unexpected file or link: {}",
                                                    (fs::canonical(root / "native") / ".build.lock").string()));
    EXPECT_FALSE(fs::exists(dir / "elsewhere"));
}

}  // namespace
