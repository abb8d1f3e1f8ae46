// The key a cargo run before the compile is known by: what cargo reads moves
// it, the sources it never reads do not.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>

#include "native_mods/cargo_runs.hpp"
#include "platform/digest.hpp"
#include "platform/files.hpp"
#include "support/scoped.hpp"

namespace {

namespace fs = std::filesystem;

// Checks when the key of a cargo run changes, and when a file kept from a run may be put back. The
// fixture writes a small stage folder, a toolchain marker and a metadata command, and key() has
// cargo_run_key make one key from them. Each case in the table lays the files out again, takes the
// key twice, makes one change and compares. The last test covers the digest that guards a restored
// file.
struct CargoRuns : ::testing::Test {
    support::TempDir dir;
    fs::path stage = dir / "stage";
    native_mods::InstalledToolchain toolchain{
        dir / "rust" / "1.99.1-x86_64-unknown-linux-gnu",
        {.triple = "x86_64-unknown-linux-gnu", .components = {{"cargo", {"c0", 1}}}, .linker = {}}};
    platform::Command command;

    void SetUp() override { lay_out(); }
    // The stage and the command as a build has them; the toolchain stays as it is.
    void lay_out() {
        // Rewriting the marker may give it a new time, so a key is comparable only with one taken
        // after the same lay_out().
        put(toolchain.dir / ".installed", "1.99.1");
        put(stage / "Cargo.toml", "[workspace]\nmembers = [\"crates/game\"]\n");
        put(stage / "Cargo.lock", "version = 4\n");
        put(stage / "crates" / "game" / "Cargo.toml", "[package]\nname = \"game\"\n");
        put(stage / "crates" / "game" / "src" / "main.rs", "fn main() {}\n");
        put(stage / ".cargo" / "config.toml", "[net]\noffline = true\n");
        // The whole argv and environment are assigned, which undoes what an earlier case changed
        // in them. Files that a case added, such as src/lib.rs, stay.
        command.argv = {"cargo", "metadata", "--manifest-path", (stage / "Cargo.toml").string(), "--offline"};
        command.environment = {{"CARGO_HOME", "/h"}, {"PATH", "/usr/bin"}, {"HOME", "/home/a"}};
    }
    static void put(const fs::path& path, std::string_view bytes) {
        fs::create_directories(path.parent_path());
        platform::write_atomically(path, bytes).value();
    }
    // On an error this records a failure and returns an empty string, which the length check in
    // the table test then stops at.
    std::string key() {
        auto made = native_mods::cargo_run_key(command, toolchain, stage);
        EXPECT_TRUE(made) << made.error().message();
        return made ? *made : "";
    }
};

// The first source change makes main.rs one byte longer and must not move the key, so neither
// contents nor size of a source may count. A new src/lib.rs must move it, even when empty, because
// cargo finds a package's targets by which files exist.
TEST_F(CargoRuns, TheKeyMovesWithWhatCargoReadsOnly) {
    const struct {
        const char* change;
        std::function<void(CargoRuns&)> make;
        bool moves;
    } cases[] = {
        {"a byte of a source file", [](CargoRuns& t) { put(t.stage / "crates/game/src/main.rs", "fn main() { }\n"); }, false},
        {"a variable cargo never reads", [](CargoRuns& t) { t.command.environment["HOME"] = "/home/b"; }, false},
        {"the lock file", [](CargoRuns& t) { put(t.stage / "Cargo.lock", "version = 3\n"); }, true},
        {"a member's manifest", [](CargoRuns& t) { put(t.stage / "crates/game/Cargo.toml", "[package]\nname = \"gam\"\n"); }, true},
        {"the folder's cargo configuration", [](CargoRuns& t) { put(t.stage / ".cargo/config.toml", "\n"); }, true},
        {"a new source file", [](CargoRuns& t) { put(t.stage / "crates/game/src/lib.rs", ""); }, true},
        {"a word of the command", [](CargoRuns& t) { t.command.argv.back() = "--frozen"; }, true},
        {"a cargo variable", [](CargoRuns& t) { t.command.environment["CARGO_NET_OFFLINE"] = "true"; }, true},
        {"the toolchain's pins", [](CargoRuns& t) { t.toolchain.toolchain.components[0].pin.sha256 = "c1"; }, true},
        {"a reinstalled toolchain",
         [](CargoRuns& t) {
             const auto marker = t.toolchain.dir / ".installed";
             // Only the marker's time changes, not its text. A whole hour is far beyond the
             // precision of file times, so the change cannot be lost to rounding.
             fs::last_write_time(marker, fs::last_write_time(marker) - std::chrono::hours(1));
         },
         true},
    };
    for (const auto& c : cases) {
        lay_out();
        // Taken anew for each case, since the changed pins and the added source file carry over
        // into the cases after them.
        const auto before = key();
        ASSERT_EQ(before.size(), 64u);
        EXPECT_EQ(key(), before) << "the same inputs twice";
        c.make(*this);
        EXPECT_EQ(key() != before, c.moves) << c.change;
    }

    // A link in the folder is refused, as staging refuses it.
    fs::create_symlink("/etc", stage / "elsewhere");
    // Kept for the end: lay_out() does not remove the link, so each key taken after it would fail.
    EXPECT_FALSE(native_mods::cargo_run_key(command, toolchain, stage));
}

TEST_F(CargoRuns, AFileIsRestoredOnlyWithTheBytesItWasRecordedWith) {
    const auto kept = dir / "kept.lock", into = dir / "into.lock";
    put(kept, "resolved\n");
    put(into, "game's own\n");
    const auto digest = native_mods::file_digest(kept);
    // An ASSERT because the digest is dereferenced below, which needs a value. It also fixes the
    // form: the SHA-256 of the file's bytes in hex.
    ASSERT_EQ(digest, platform::digest::hex_of(platform::digest::Algorithm::sha256, "resolved\n"));
    EXPECT_EQ(native_mods::file_digest(dir / "missing"), std::nullopt);

    put(kept, "resolved, then changed\n");
    // Both refusals, for changed bytes and for a missing file, must leave the destination as it
    // was, which the read below confirms.
    EXPECT_FALSE(native_mods::restore_file_with_digest(kept, *digest, into));
    EXPECT_FALSE(native_mods::restore_file_with_digest(dir / "missing", *digest, into));
    EXPECT_EQ(platform::read_text(into).value(), "game's own\n");
    // Writing the recorded bytes again is enough to make the file restorable: the contents decide,
    // not whether the file was touched in between.
    put(kept, "resolved\n");
    EXPECT_TRUE(native_mods::restore_file_with_digest(kept, *digest, into));
    EXPECT_EQ(platform::read_text(into).value(), "resolved\n");
}

}  // namespace
