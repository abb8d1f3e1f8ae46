// Native mods' crates, their dependencies and the check against the game's Cargo.lock.
#include <gtest/gtest.h>

#include <filesystem>

#include <fmt/format.h>

#include "native_mods/native_crates.hpp"
#include "platform/files.hpp"
#include "support/scoped.hpp"

namespace {

namespace fs = std::filesystem;
using native_mods::LockPackage;
using native_mods::NativeCrateDependency;

// A staged workspace whose crates lie at native-crates/mod/crate/Cargo.toml. The members build on
// one another, so dir, workspace and crates must stay declared in this order.
struct Crates : ::testing::Test {
    support::TempDir dir;
    fs::path workspace = dir / "stage";
    fs::path crates = workspace / "native-crates";

    // Takes a path below native-crates, makes the folders it needs and replaces an earlier file,
    // so a test can rewrite one manifest again and again.
    fs::path put(const std::string& relative, std::string_view text) {
        const auto path = crates / relative;
        fs::create_directories(path.parent_path());
        platform::write_atomically(path, text).value();
        return path;
    }
    // Turns the outcome into text, with "passed" for success, so that one comparison covers both
    // accepted and refused manifests.
    std::string failure() const {
        auto listed = native_mods::native_crate_dependencies(workspace);
        return listed ? std::string("passed") : listed.error().message();
    }
};

TEST_F(Crates, RegistryDependenciesFromEveryTableAreListedSorted) {
    EXPECT_FALSE(native_mods::has_native_crates(workspace));
    fs::create_directories(crates / "fancy" / "empty");  // no Cargo.toml: no crate
    EXPECT_FALSE(native_mods::has_native_crates(workspace));
    put("fancy/core/Cargo.toml",
        "[package]\nname = \"fancy-core\"\n"
        "[dependencies]\nserde = \"1\"\nrenamed = { package = \"cfg-if\" }\nflag = true\n"
        "util = { path = \"../util\" }\nremote = { git = \"https://example.invalid/x\" }\n"
        "[build-dependencies]\nserde = { version = \"1\", features = [\"derive\"] }\n"
        "[target.'cfg(unix)'.dependencies]\nlibc = \"0.2\"\n"
        "[target.other]\nx = 1\n");
    // The path dependency above points here. Without this manifest the listing would refuse it as
    // an undeclared sibling.
    put("fancy/util/Cargo.toml", "[package]\nname = \"util\"\n");
    EXPECT_TRUE(native_mods::has_native_crates(workspace));
    auto listed = native_mods::native_crate_dependencies(workspace);
    ASSERT_TRUE(listed) << listed.error().message();
    // The mod is the folder below native-crates, "fancy", not the package name "fancy-core". A
    // package key replaces the dependency's name, so "renamed" is listed as cfg-if, and an entry
    // without a version gets "*". The path dependency util is left out, [target.other] has no
    // dependencies to give, and serde appears twice because two tables name it.
    EXPECT_EQ(*listed, (std::vector<NativeCrateDependency>{{"fancy", "cfg-if", "*"},
                                                           {"fancy", "flag", "*"},
                                                           {"fancy", "libc", "0.2"},
                                                           {"fancy", "remote", "*"},
                                                           {"fancy", "serde", "1"},
                                                           {"fancy", "serde", "1"}}));
}

TEST_F(Crates, APathDependencyNamesOnlyADeclaredSibling) {
    put("fancy/util/Cargo.toml", "[package]\nname = \"util\"\n");
    // A real crate of another mod: "../../other/util" reaches it and is refused all the same, as a
    // sibling must belong to the same mod.
    put("other/util/Cargo.toml", "[package]\nname = \"util\"\n");
    const auto manifest = crates / "fancy" / "core" / "Cargo.toml";
    // Even "../util/" fails, for its trailing slash. The four backslashes in this source are two
    // in the manifest and one in the parsed path, and the message shows that one escaped as two
    // again.
    for (const auto* path : {"../util/", "..\\\\util", "../../other/util", "util", "../", "../..", "../missing"}) {
        put("fancy/core/Cargo.toml", fmt::format("[dependencies]\nutil = {{ path = \"{}\" }}\n", path));
        EXPECT_EQ(failure(), fmt::format("{}: dependency path \"{}\" is not a declared sibling crate",
                                         manifest.string(), path))
            << path;
    }
    // A path can't be combined with rev. In the last case the folder exists, but the key "helper"
    // isn't the name of the package found there.
    const std::vector<std::pair<std::string, std::string>> refused = {
        {"util = { path = \"../util\", rev = \"abc\" }", "dependency util has conflicting source selectors"},
        {"util = { path = 1 }", "dependency util has a non-string path"},
        {"util = { path = \"../util\", package = 2 }", "dependency util has a non-string package name"},
        {"helper = { path = \"../util\" }", "dependency path \"../util\" is not a declared sibling crate"},
    };
    for (const auto& [line, text] : refused) {
        put("fancy/core/Cargo.toml", "[dependencies]\n" + line + "\n");
        EXPECT_EQ(failure(), fmt::format("{}: {}", manifest.string(), text)) << line;
    }
    // The same folder passes once the package key gives the crate's real name.
    put("fancy/core/Cargo.toml", "[dependencies]\nhelper = { path = \"../util\", package = \"util\" }\n");
    EXPECT_EQ(failure(), "passed");

    // A linked manifest stops the listing.
    fs::create_symlink(crates / "fancy" / "util" / "Cargo.toml", crates / "other" / "util" / "Cargo.toml.tmp");
    fs::remove(crates / "other" / "util" / "Cargo.toml");
    fs::rename(crates / "other" / "util" / "Cargo.toml.tmp", crates / "other" / "util" / "Cargo.toml");
    EXPECT_EQ(failure(), fmt::format("{}: linked crate manifest", (crates / "other" / "util" / "Cargo.toml").string()));
    // This check only tells that crates are present. It stays true although the listing fails.
    EXPECT_TRUE(native_mods::has_native_crates(workspace));
}

// Builds a registry package as the lock texts below spell it. The default checksum "c" is the one
// they use, so passing another gives a package that differs in nothing else.
LockPackage sourced(std::string name, std::string version, std::optional<std::string> checksum = "c") {
    return {std::move(name), std::move(version), "registry+https://github.com/rust-lang/crates.io-index",
            std::move(checksum)};
}

TEST(LockCheck, EveryCrateMustBeInTheGamesLock) {
    auto game = native_mods::read_lock_packages(
        "version = 3\n"
        "[[package]]\nname = \"torvane-client\"\nversion = \"0.1.0\"\n"
        "[[package]]\nname = \"serde\"\nversion = \"1.0.200\"\n"
        "source = \"registry+https://github.com/rust-lang/crates.io-index\"\nchecksum = \"c\"\n"
        "[[package]]\nname = \"cfg-if\"\nversion = \"1.0.0\"\n"
        "source = \"registry+https://github.com/rust-lang/crates.io-index\"\nchecksum = \"c\"\n");
    ASSERT_TRUE(game) << game.error().message();
    // torvane-client has no source and is left out. The rest come back sorted, cfg-if before
    // serde, although the text lists them the other way round.
    EXPECT_EQ(*game, (std::vector<LockPackage>{sourced("cfg-if", "1.0.0"), sourced("serde", "1.0.200")}));
    EXPECT_FALSE(native_mods::read_lock_packages("[[package]\n"));

    // Names only: another version of a locked crate passes.
    const std::vector<NativeCrateDependency> deps = {{"a-mod", "cfg-if", "0.1"}, {"fancy", "serde", "1"}};
    const std::vector<std::string> with_crates = {"z-mod", "a-mod"};
    EXPECT_TRUE(native_mods::check_crates_against_lock(*game, *game, deps, with_crates));
    // Without a build lock the mods' own dependencies are still checked against the game's. The
    // message shows the version the mod asked for, 0.8.
    auto missing = native_mods::check_crates_against_lock(*game, std::nullopt,
                                                          std::vector<NativeCrateDependency>{{"fancy", "rand", "0.8"}},
                                                          with_crates);
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().message(),
              "fancy needs rand 0.8, which isn't in Torvane's Cargo.lock. A native mod's crate can use only the crates "
              "Torvane itself uses, in the versions its Cargo.lock has.");

    // The build's lock adds a package: blamed on the mods naming it, else on every mod with crates.
    auto build = *game;
    build.push_back(sourced("serde", "1.0.200", "other"));
    // Restores the sorted order in which read_lock_packages returns its packages.
    std::sort(build.begin(), build.end());
    auto two = std::vector<NativeCrateDependency>{{"b-mod", "serde", "1"}, {"a-mod", "serde", "1"}};
    auto added = native_mods::check_crates_against_lock(*game, build, two, with_crates);
    ASSERT_FALSE(added);
    // Name and version match a locked package, but the checksum differs, and that alone makes it
    // an added one. The mods are named in sorted order, although b-mod stands first in the
    // dependencies.
    EXPECT_TRUE(added.error().message().starts_with("a-mod, b-mod needs serde 1.0.200, which isn't")) << added.error().message();
    // Named by no dependency: every mod with a dependency or a crate folder, once each.
    const std::vector<LockPackage> extra = {sourced("cfg-if", "1.0.0"), sourced("serde", "1.0.200"), sourced("zeta", "2.0.0")};
    // No dependency names zeta, so the blame joins a-mod and fancy from the dependencies with
    // z-mod and a-mod from the crate folders. Sorted and without the repeat, that is a-mod, fancy,
    // z-mod.
    added = native_mods::check_crates_against_lock(*game, extra, deps, with_crates);
    ASSERT_FALSE(added);
    EXPECT_TRUE(added.error().message().starts_with("a-mod, fancy, z-mod needs zeta 2.0.0, which isn't"))
        << added.error().message();
}

TEST(LockCheck, CargosLockedRefusalIsExplainedOnce) {
    // Output without cargo's --locked refusal comes back unchanged.
    EXPECT_EQ(native_mods::locked_failure_hint("error: could not compile"), "error: could not compile");
    const std::string cargo = "error: the lock file needs to be updated but --locked was passed to prevent this";
    // The explanation goes in front, and cargo's own text follows in full after a blank line.
    EXPECT_EQ(native_mods::locked_failure_hint(cargo),
              "A native mod's crate needs a crate that isn't in Torvane's Cargo.lock, through one of its dependencies' "
              "features. A native mod's crate can use only the crates Torvane itself uses, with the features that need "
              "no others.\n\n" +
                  cargo);
}

TEST(CargoLock, PackagesNeedASourceANameAndAVersion) {
    auto document = torvane_toml::parse(R"(
[[package]]
name = "serde"
version = "1.0"
source = "registry+https://github.com/rust-lang/crates.io-index"
checksum = "abc"

[[package]]
name = "local"
version = "0.1"

[[package]]
name = "git"
version = "0.2"
source = "git+https://example.org/x"
)");
    ASSERT_TRUE(document) << document.error().message();
    std::vector<std::optional<LockPackage>> read;
    // Each table is converted by itself and gives an empty optional when it doesn't qualify, so
    // the results stay in step with the document.
    for (const auto& table : document->find("package")->items) read.push_back(native_mods::lock_package(table));
    ASSERT_EQ(read.size(), 3u);
    EXPECT_EQ(read[0], (LockPackage{"serde", "1.0", "registry+https://github.com/rust-lang/crates.io-index", "abc"}));
    EXPECT_EQ(read[1], std::nullopt) << "a path dependency has no source";
    // Must hold before the next line looks inside the optional.
    ASSERT_TRUE(read[2]);
    // A git source is enough to count as a package. The checksum may be missing, and then stays
    // empty.
    EXPECT_EQ(read[2]->checksum, std::nullopt);
}

}  // namespace
