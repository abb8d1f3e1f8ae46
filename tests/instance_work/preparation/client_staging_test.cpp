// Staging a build's client resources from an equal installed build, the
// preparer's output version, and the prepared state's line.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <thread>

#include "platform/locks.hpp"
#include "preparation/client_staging.hpp"
#include "preparation/resource_parts.hpp"
#include "support/minecraft_install.hpp"
#include "support/prepared_build.hpp"
#include "support/scoped.hpp"

namespace fs = std::filesystem;

namespace {

// The search goes on behind the inserted text, so a replacement that contains what it replaces is
// not replaced again. The text to find must not be empty, or the loop would never end.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) text.replace(at, from.size(), to);
    return text;
}

// One of the parity sources named in the resources' stamp, so a change to it counts when neither
// build declares an output version.
const std::string exporter = "mods/torvane/src/test/java/dev/torvanelab/parity/VanillaEntityModelExporter.java";
const std::string resources = ".local/torvane-client/1.21.4";

// Finds what a copy leaves behind if it does not tidy up: a half-written ".partial-" folder or
// file, or an ".old-" one moved aside. The folder itself must exist, since the iterator throws
// otherwise.
std::vector<std::string> partials_under(const fs::path& folder) {
    std::vector<std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const auto name = entry.path().filename().string();
        if (name.find(".partial-") != std::string::npos || name.find(".old-") != std::string::npos) found.push_back(name);
    }
    return found;
}

// Takes the layout by value and clears only the prepared flag, so it can wrap the helpers below,
// as in unprepared(preparer(...)).
support::BuildLayout unprepared(support::BuildLayout layout = {}) {
    layout.prepared = false;
    return layout;
}
support::BuildLayout preparer(std::optional<std::string> lib_rs) {
    support::BuildLayout layout;
    layout.lib_rs = std::move(lib_rs);
    return layout;
}
support::BuildLayout locked(std::string lock) {
    support::BuildLayout layout;
    layout.lock = std::move(lock);
    return layout;
}
// The extra files land among the prepared resources, which lets a test see from which build a copy
// came.
support::BuildLayout holding(std::map<std::string, std::string> extra) {
    support::BuildLayout layout;
    layout.extra = std::move(extra);
    return layout;
}

// Every case pairs a prepared candidate with an unprepared build. If both declare an output
// version, the numbers decide; if only one does, nothing is staged; if neither does, the
// preparer's files and the stamped parity sources must be equal. The pinned Minecraft files have
// to match as well.
TEST(ClientStaging, AnEqualBuildsResourcesAreCopiedWhole) {
    struct Case {
        std::string name;
        support::BuildLayout candidate, build;
        // Runs once both builds are laid out and before staging, to make the one difference a case
        // is about.
        std::function<void(const fs::path& candidate, const fs::path& build)> change = {};
        bool staged;
    };
    const std::string no_declaration = "// the preparer\n";
    const support::BuildLayout undeclared = preparer(no_declaration);
    // Turns the quoted checksum into the bare number 17. Both builds get this same lock, so the
    // case shows that equal but unusable values do not count as a match. The searched text has to
    // match the lock's spacing exactly; if it didn't, the lock would stay valid and the case would
    // fail.
    const std::string numeric_lock =
        replaced(support::minecraft_install().research_lock(),
                 "\"client_sha1\": \"" + support::minecraft_install().client_sha1 + "\"", "\"client_sha1\": 17");
    const std::vector<Case> cases = {
        {"both declare 1", {}, unprepared(), {}, true},
        {"one declares +1", {}, unprepared(preparer("pub const OUTPUT_VERSION: u32 = +1;\n")), {}, true},
        {"the candidate declares 2", preparer("pub const OUTPUT_VERSION: u32 = 2;\n"), unprepared(), {}, false},
        {"only the candidate declares", {}, unprepared(undeclared), {}, false},
        {"only the build declares", undeclared, unprepared(), {}, false},
        {"neither declares, all equal", undeclared, unprepared(undeclared), {}, true},
        {"neither declares, a preparer file in one build only", undeclared, unprepared(undeclared),
         [](const fs::path& candidate, const fs::path&) {
             // A file that only one build has is a difference, even if everything they share is
             // equal.
             support::put_file(candidate / "crates/torvane-prepare/src/extra.rs", "fn extra() {}\n");
         },
         false},
        {"neither declares, the script in one only", undeclared, unprepared(undeclared),
         [](const fs::path&, const fs::path& build) { support::put_file(build / "tools/prepare_native_client.py", "#"); },
         false},
        {"neither declares, a stamped parity source differs", undeclared, unprepared(undeclared),
         [](const fs::path&, const fs::path& build) { support::put_file(build / exporter, "class Changed {}\n"); }, false},
        {"neither declares, an unstamped parity source differs", undeclared, unprepared(undeclared),
         [](const fs::path&, const fs::path& build) {
             // The stamp does not name this source, so the resources don't depend on it and the
             // copy still goes ahead.
             support::put_file(build / "mods/torvane/src/test/java/dev/torvanelab/parity/ParityData.java", "x");
         },
         true},
        {"neither declares, a stamp path climbs out", undeclared, unprepared(undeclared),
         [](const fs::path& candidate, const fs::path&) {
             // A stamped path that leads out through ".." rules the candidate out.
             support::put_file(candidate / resources / "torvane-resources.json",
                               R"({"server_exporters_sha256": {"../x": "0"}})");
         },
         false},
        {"neither declares, a stamp list that is a text", undeclared, unprepared(undeclared),
         [](const fs::path& candidate, const fs::path&) {
             // A text where an object belongs is not read as an empty list of stamps; the
             // candidate is ruled out.
             support::put_file(candidate / resources / "torvane-resources.json", R"({"server_exporters_sha256": "0"})");
         },
         false},
        {"a numeric client_sha1 in both", locked(numeric_lock), unprepared(locked(numeric_lock)), {}, false},
        {"another server jar pinned", {},
         unprepared(locked(replaced(support::minecraft_install().research_lock(), support::minecraft_install().server_sha1,
                                        std::string(40, '0')))),
         {}, false},
        {"no locks at all", {}, unprepared(),
         [](const fs::path& candidate, const fs::path& build) {
             // Two missing locks are not two equal locks: with nothing pinned, there is nothing to
             // show that the resources belong to the same Minecraft.
             fs::remove(candidate / "research-lock.json");
             fs::remove(build / "research-lock.json");
             fs::rename(candidate / resources, candidate / ".local/torvane-client/26.3");
         },
         false},
        {"a resource list that is no JSON", {}, unprepared(),
         [](const fs::path& candidate, const fs::path&) {
             // Both builds declare version 1 here, yet a candidate whose resource list can't be
             // parsed is still refused.
             support::put_file(candidate / resources / "torvane-resources.json", "{");
         },
         false},
    };
    for (const auto& c : cases) {
        support::TempDir dir;
        const auto versions = dir / "versions";
        const auto candidate = support::lay_out_build(versions, "v2026.1.1", c.candidate);
        const auto build = support::lay_out_build(versions, "v2026.1.2", c.build);
        if (c.change) c.change(candidate, build);
        // Read after the case's change and before staging, so it is the state the copy has to
        // reproduce.
        const auto before = support::files_under(candidate / ".local/torvane-client");
        auto staged = preparation::stage_client_resources(versions, "v2026.1.2");
        if (c.staged) {
            // Staging answers with the name of the build it copied from.
            EXPECT_EQ(staged, std::optional<std::string>("v2026.1.1")) << c.name;
            EXPECT_EQ(support::files_under(build / ".local/torvane-client"), before) << c.name;
        } else {
            EXPECT_EQ(staged, std::nullopt) << c.name;
            // A refusal must leave no resources folder at all, since even an empty one would be a
            // trace of a copy that never took place.
            EXPECT_FALSE(fs::exists(build / resources)) << c.name;
        }
        // Holds for both outcomes: neither a finished copy nor a refused one may leave working
        // files.
        EXPECT_TRUE(partials_under(build).empty()) << c.name;
    }
}

TEST(ClientStaging, TheNewestQualifyingBuildServesAndAPreparedBuildIsLeftAlone) {
    support::TempDir dir;
    const auto versions = dir / "versions";
    // Each possible source carries its own name in from.txt. 2026.10.0 is the newest but declares
    // output version 2, so 2026.2.0 is the one to serve. It may be newer than the build being
    // staged, 2026.1.5.
    support::lay_out_build(versions, "v2026.1.1", holding({{"from.txt", "v2026.1.1"}}));
    support::lay_out_build(versions, "v2026.2.0", holding({{"from.txt", "v2026.2.0"}}));
    support::lay_out_build(versions, "v2026.10.0", preparer("pub const OUTPUT_VERSION: u32 = 2;\n"));
    // What an earlier, unfinished copy left in the build's folder is replaced whole.
    const auto build = support::lay_out_build(versions, "v2026.1.5", unprepared());
    support::put_file(build / resources / "stale.txt", "old");
    EXPECT_EQ(preparation::stage_client_resources(versions, "v2026.1.5"), std::optional<std::string>("v2026.2.0"));
    EXPECT_EQ(support::read_file(build / resources / "from.txt"), "v2026.2.0");
    EXPECT_FALSE(fs::exists(build / resources / "stale.txt"));
    EXPECT_TRUE(partials_under(build).empty());
    // Prepared now: never staged again.
    support::put_file(build / resources / "mine.txt", "mine");
    // The same call that copied a moment ago now does nothing, and the player's own file stays.
    EXPECT_EQ(preparation::stage_client_resources(versions, "v2026.1.5"), std::nullopt);
    EXPECT_EQ(support::read_file(build / resources / "mine.txt"), "mine");
}

TEST(ClientStaging, APreparationRunningMeanwhileKeepsItsWorkAndTwoStagingsGiveOneWinner) {
    support::TempDir dir;
    const auto versions = dir / "versions";
    support::lay_out_build(versions, "v2026.1.1");
    const auto build = support::lay_out_build(versions, "v2026.1.2", unprepared());
    {
        // A run holds the build's run lock while it writes its own resources.
        fs::create_directories(build / ".local");
        // The lock is held for as long as "run" lives, that is, to the end of this block.
        auto run = platform::open_locked(build / ".local/.torvane-prepare.lock", platform::LockMode::Exclusive);
        ASSERT_TRUE(run);
        support::put_file(build / resources / "blocks.json", "being written");
        // Staging gives up when the lock is taken and does not wait for it. Waiting would hang the
        // test, because this very thread holds the lock.
        EXPECT_EQ(preparation::stage_client_resources(versions, "v2026.1.2"), std::nullopt);
        EXPECT_EQ(support::read_file(build / resources / "blocks.json"), "being written");
        EXPECT_TRUE(partials_under(build).empty());
    }
    // Clears the half-written resources, so that both stagings below start from a build that still
    // needs them.
    fs::remove_all(build / resources);
    // Each thread writes only its own result, and both are read only after the joins.
    std::optional<std::string> first, second;
    std::thread a([&] { first = preparation::stage_client_resources(versions, "v2026.1.2"); });
    std::thread b([&] { second = preparation::stage_client_resources(versions, "v2026.1.2"); });
    a.join();
    b.join();
    // Exactly one call reports a copy. The other finds either the lock taken or the build already
    // prepared, and both of those answer with nothing.
    EXPECT_NE(first.has_value(), second.has_value());
    // Whichever thread won, the build must hold the complete set of files and no mixture of two
    // copies.
    EXPECT_EQ(support::files_under(build / ".local/torvane-client"),
              support::files_under(versions / "v2026.1.1/.local/torvane-client"));
    EXPECT_TRUE(partials_under(build).empty());
}

// A declaration counts only if it starts its line, has a plain decimal number with at most one
// plus, and ends in a semicolon right after it. A line that fails is passed over and the next one
// tried: 4294967296 is one more than 32 bits hold, so 4294967295 on the following line is taken. A
// file that is not UTF-8 gives no version, even though its first line is well formed.
TEST(ClientStaging, TheOutputVersionIsTheFirstWellFormedDeclaration) {
    struct Case {
        std::optional<std::string> lib_rs;
        std::optional<std::uint32_t> version;
    };
    const std::vector<Case> cases = {
        {"pub const OUTPUT_VERSION: u32 = 7;\n", 7},
        {"pub const OUTPUT_VERSION: u32 = +7;\r\n", 7},
        {"pub const OUTPUT_VERSION: u32 = 7\npub const OUTPUT_VERSION: u32 = 8;\n", 8},
        {"pub const OUTPUT_VERSION: u32 = 4294967296;\npub const OUTPUT_VERSION: u32 = 4294967295;", 4294967295u},
        {"pub const OUTPUT_VERSION: u32 = +;\npub const OUTPUT_VERSION: u32 = -1;\npub const OUTPUT_VERSION: u32 = 1 ;", std::nullopt},
        {"pub const OUTPUT_VERSION: u32 = ;\n  pub const OUTPUT_VERSION: u32 = 3;\n", std::nullopt},
        {"pub const OUTPUT_VERSION: u32 = ++3;\npub const OUTPUT_VERSION: u32 = 0x3;", std::nullopt},
        {std::string("pub const OUTPUT_VERSION: u32 = 3;\n\xff"), std::nullopt},  // not UTF-8
        {std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        support::TempDir dir;
        const auto build = support::lay_out_build(dir / "versions", "v1", unprepared(preparer(c.lib_rs)));
        // The text of the file labels a failure, with "(none)" standing for a build without one.
        EXPECT_EQ(preparation::preparer_output_version(build), c.version) << c.lib_rs.value_or("(none)");
    }
}

// Two builds get the same preparer files and differ only in how the lines of the parity sources
// end. Then one source in the second build is changed, and at last removed.
TEST(ClientStaging, TheFingerprintIgnoresLineEndsButNotContent) {
    support::TempDir dir;
    const auto a = support::lay_out_build(dir / "versions", "a", unprepared());
    const auto b = support::lay_out_build(dir / "versions", "b", unprepared());
    const std::string parity = "mods/torvane/src/test/java/dev/torvanelab/parity/";
    for (const auto& build : {a, b}) {
        support::put_file(build / "crates/torvane-prepare/Cargo.toml", "[package]\n");
        support::put_file(build / "crates/torvane-prepare/build.rs", "fn main() {}\n");
        // The fingerprint needs the parity sources to be there, so they are written out for both
        // builds, with plain line feeds in a and with carriage returns added in b.
        for (const char* name : {"ParityData", "VanillaBlockBehaviourExporter", "VanillaBlockLandingOracle",
                                 "VanillaBlockStateBindingOracle", "VanillaCollisionOracle", "VanillaCommandParseOracle",
                                 "VanillaCreativeTabsExporter", "VanillaCuboidModelOracle", "VanillaDamageSourceOracle",
                                 "VanillaEntityAttributeOracle", "VanillaEntityModelExporter", "VanillaEntityTypesExporter",
                                 "VanillaFaceVisibilityOracle", "VanillaGameplayFactsExporter", "VanillaHeightmapOracle",
                                 "VanillaMobDataExporter", "VanillaMovementRegistryOracle", "VanillaPlayerHealthOracle"})
            support::put_file(build / (parity + name + ".java"), build == a ? "class A {\n}\n" : "class A {\r\n}\r\n");
    }
    const auto fingerprint = preparation::preparer_fingerprint(a);
    ASSERT_TRUE(fingerprint);
    EXPECT_EQ(fingerprint->size(), 64u);
    // Equal although the bytes differ, so a checkout with other line ends still counts as the same
    // preparer.
    EXPECT_EQ(preparation::preparer_fingerprint(b), fingerprint);
    support::put_file(b / (parity + "VanillaMobDataExporter.java"), "class B {\n}\n");
    EXPECT_NE(preparation::preparer_fingerprint(b), fingerprint);
    fs::remove(b / (parity + "VanillaMobDataExporter.java"));
    // A missing source gives no fingerprint at all. It is not simply left out of the sum, which
    // would make an incomplete build look like one with other content.
    EXPECT_EQ(preparation::preparer_fingerprint(b), std::nullopt);
}

// The first flag says whether the build is prepared, the second whether it has its sounds.
TEST(ClientStaging, ThePreparedStateSaysWhatThePlayerGets) {
    EXPECT_EQ(preparation::prepared_status_text(false, false, "1.21.4"),
              "Not prepared. Torvane needs the files of your own Minecraft 1.21.4.");
    EXPECT_EQ(preparation::prepared_status_text(true, true, "1.21.4"), "Prepared for Minecraft 1.21.4");
    // Missing sounds do not make the build unprepared: the line still says "Prepared" and adds
    // what the player will notice and how to mend it.
    EXPECT_EQ(preparation::prepared_status_text(true, false, "1.21.4"),
              "Prepared for Minecraft 1.21.4, without its sounds: the game will be silent. Prepare again to copy them "
              "from your Minecraft install.");
}

}  // namespace
