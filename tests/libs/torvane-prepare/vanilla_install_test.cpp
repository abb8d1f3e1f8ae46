// Finding the player's own vanilla files: the places, the three layouts, the
// Prism and MultiMC scan, and the libraries a version file selects here.
#include <gtest/gtest.h>

#include <filesystem>

#include <fmt/format.h>

#include "support/minecraft_install.hpp"
#include "support/scoped.hpp"
#include "torvane-prepare/library_selection.hpp"
#include "torvane-prepare/vanilla_install.hpp"

namespace prep = torvane_prepare;
namespace pyjson = torvane_prepare::pyjson;
namespace fs = std::filesystem;

namespace {

// A home of its own, and nothing chosen.
struct Home {
    // dir has to stay declared before env: members are initialised in declaration order, and env
    // builds its paths from dir.
    support::TempDir dir;
    support::ScopedEnv env{{"HOME", dir.path().string()},
                           {"XDG_DATA_HOME", (dir / "data").string()},
                           {"TORVANE_MINECRAFT_DIR", std::nullopt}};
    fs::path operator/(const fs::path& name) const { return dir / name; }
};

// Reduces each place to its label and folder, in the order given, so one EXPECT_EQ checks names,
// paths and priority together.
std::vector<std::pair<std::string, fs::path>> labelled(const std::vector<prep::Place>& places) {
    std::vector<std::pair<std::string, fs::path>> out;
    for (const auto& place : places) out.emplace_back(place.label, place.folder);
    return out;
}

TEST(VanillaPlaces, TheDefaultPlacesAndAChosenFolder) {
    Home home;
    using Places = std::vector<std::pair<std::string, fs::path>>;
    // ATLauncher is looked for under XDG_DATA_HOME, here home/data, the other two straight under
    // HOME.
    EXPECT_EQ(labelled(prep::search_places(std::nullopt)),
              (Places{{"the official launcher", home / ".minecraft"},
                      {"ATLauncher", home / "data/atlauncher"},
                      {"the CurseForge app", home / "curseforge/minecraft/Install"}}));
    // An empty chosen path counts as no choice and gives the default places.
    EXPECT_EQ(labelled(prep::search_places(fs::path())), labelled(prep::search_places(std::nullopt)));

    struct Case {
        fs::path chosen;
        Places places;
    };
    // A chosen path that is, or lies inside, a folder called instances adds that folder's parent
    // as a second place: /g/MultiMC/instances gives /g/MultiMC. The spelling is exact, so
    // Instances adds nothing. A tilde stands for the home folder when it is the whole first
    // component: ~/mc is expanded, while ~mc and a/~/b are kept as written.
    const Case cases[] = {
        {"/g/PrismLauncher/instances/Pack/.minecraft",
         {{"the folder chosen", "/g/PrismLauncher/instances/Pack/.minecraft"}, {"the launcher above it", "/g/PrismLauncher"}}},
        {"/g/MultiMC/instances", {{"the folder chosen", "/g/MultiMC/instances"}, {"the launcher above it", "/g/MultiMC"}}},
        {"/g/MultiMC/Instances/Pack", {{"the folder chosen", "/g/MultiMC/Instances/Pack"}}},
        {"~/mc", {{"the folder chosen", home / "mc"}}},
        {"~mc", {{"the folder chosen", "~mc"}}},
        {"a/~/b", {{"the folder chosen", "a/~/b"}}},
    };
    // The test creates none of these folders, so the expected places follow from the path text
    // alone.
    for (const auto& c : cases) EXPECT_EQ(labelled(prep::search_places(c.chosen)), c.places) << c.chosen;

    // The variable acts like a chosen folder: it replaces the three default places and has its
    // tilde expanded. An argument to resolve_minecraft_dir still goes before it.
    support::ScopedEnv chosen({{"TORVANE_MINECRAFT_DIR", "~/games/mc"}});
    EXPECT_EQ(labelled(prep::search_places(std::nullopt)), (Places{{"the folder chosen", home / "games/mc"}}));
    EXPECT_EQ(prep::resolve_minecraft_dir(std::nullopt), home / "games/mc");
    EXPECT_EQ(prep::resolve_minecraft_dir(fs::path("/elsewhere")), "/elsewhere");
    // Hides the value set just above; an empty variable counts as none, so the result falls back
    // to .minecraft in the home folder.
    support::ScopedEnv empty({{"TORVANE_MINECRAFT_DIR", ""}});
    EXPECT_EQ(prep::resolve_minecraft_dir(std::nullopt), home / ".minecraft");
}

TEST(VanillaPlaces, TheFirstPlaceWithBothFilesWinsAndNothingFoundListsThemAll) {
    Home home;
    const auto& mc = support::minecraft_install();
    // Nothing exists in this home yet. The result still carries the path in the first default
    // place, and the filled looked_in is what tells a failed search from a successful one.
    auto found = prep::locate_vanilla_install(std::nullopt, mc.version);
    EXPECT_EQ(found.version_json, home / ".minecraft/versions/1.21.4/1.21.4.json");
    ASSERT_EQ(found.looked_in.size(), 3u);
    EXPECT_EQ(found.looked_in[1].label, "ATLauncher");

    // The official folder holds only the version file; ATLauncher has both.
    support::put_file(home / ".minecraft/versions/1.21.4/1.21.4.json", mc.version_json);
    mc.lay_out_atlauncher(home / "data/atlauncher");
    found = prep::locate_vanilla_install(std::nullopt, mc.version);
    EXPECT_EQ(found.client_jar, home / "data/atlauncher/libraries/net/minecraft/client/1.21.4/client-1.21.4.jar");
    EXPECT_EQ(found.runtime_dir, home / "data/atlauncher/runtimes/minecraft");
    // looked_in stays empty on success, which includes the case below where a version file is
    // found without a jar.
    EXPECT_TRUE(found.looked_in.empty());

    // Without a jar anywhere, the earliest version file is taken.
    fs::remove_all(home / "data/atlauncher");
    found = prep::locate_vanilla_install(std::nullopt, mc.version);
    EXPECT_EQ(found.version_json, home / ".minecraft/versions/1.21.4/1.21.4.json");
    EXPECT_TRUE(found.looked_in.empty());
}

TEST(PrismScan, PicksTheInstanceNamingTheVersionInPathOrder) {
    Home home;
    const auto& mc = support::minecraft_install();
    const auto root = home / "PrismLauncher";
    mc.lay_out_prism(root);

    auto found = prep::scan_prism_folder(root, mc.version);
    ASSERT_TRUE(found);
    ASSERT_TRUE(found->prism);
    EXPECT_EQ(found->prism->root, root);
    EXPECT_EQ(found->prism->instance, root / "instances/B");
    EXPECT_EQ(found->version_json, root / "meta/net.minecraft/1.21.4.json");
    // The component file's mainJar names the jar first.
    EXPECT_EQ(found->client_jar, root / "libraries/com/mojang/minecraft/1.21.4/minecraft-1.21.4-client.jar");
    EXPECT_EQ(found->game_dir, root);  // the instance has only a .minecraft folder
    EXPECT_EQ(found->runtime_dir, root / "java");

    // From inside an instance, that instance, whatever its pack names.
    auto inside = prep::scan_prism_folder(root / "instances/A/.minecraft/saves", mc.version);
    ASSERT_TRUE(inside);
    EXPECT_EQ(inside->prism->instance, root / "instances/A");
    // Through locate, a folder chosen inside the tree finds the same install.
    auto located = prep::locate_vanilla_install(root / "instances/B/.minecraft", mc.version);
    EXPECT_EQ(located.client_jar, found->client_jar);
    EXPECT_TRUE(located.prism);

    // Five levels down is too far to see the data folder.
    fs::create_directories(root / "x/y/z/w/v");
    EXPECT_FALSE(prep::scan_prism_folder(root / "x/y/z/w/v", mc.version));
    // Climbing from w reaches root after four steps, the furthest that still finds it; v would
    // need a fifth.
    EXPECT_TRUE(prep::scan_prism_folder(root / "x/y/z/w", mc.version));
}

TEST(PrismScan, UnreadablePacksAndVersionFilesFindNothing) {
    Home home;
    const auto& mc = support::minecraft_install();
    const auto root = home / "Prism";
    mc.lay_out_prism(root);
    // A pack that is far too big, or too deep, is passed over unread.
    const auto huge = root / "instances/B/mmc-pack.json";
    // Grows the pack to 1 GiB by changing its length, without writing the data, so this stays
    // quick on file systems with sparse files.
    fs::resize_file(huge, std::uintmax_t{1} << 30);
    std::string deep;
    // A recursive parser would follow these 600 opening brackets 600 calls deep before it met the
    // end of the text.
    for (int i = 0; i < 600; ++i) deep += "[";
    support::put_file(root / "instances/C/mmc-pack.json", deep);
    auto found = prep::scan_prism_folder(root, mc.version);
    ASSERT_TRUE(found);
    // With B and C spoiled, no instance is left that names the version. The scan still succeeds on
    // the shared files, and prism is set with an empty instance.
    EXPECT_EQ(found->prism->instance, std::nullopt);

    // Unlike a pack, the version file is required: when it does not parse, the whole scan finds
    // nothing.
    support::put_file(root / "meta/net.minecraft/1.21.4.json", "{not json");
    EXPECT_FALSE(prep::scan_prism_folder(root, mc.version));
    fs::remove_all(root / "assets");
    EXPECT_FALSE(prep::scan_prism_folder(root, mc.version));
}

TEST(PrismScan, MatchingComparesTheMinecraftComponentExactly) {
    support::TempDir dir;
    struct Case {
        std::string pack;
        bool matches;
    };
    const Case cases[] = {
        {R"({"components": [{"uid": "net.minecraft", "version": "1.21"}, {"uid": "net.minecraft", "version": "1.21.4"}]})", true},
        {R"({"components": [{"uid": "net.minecraft", "version": "1.21"}]})", false},
        {R"({"components": [{"uid": "net.minecraft", "version": "1.21.4.1"}]})", false},
        {R"({"components": [{"uid": "NET.minecraft", "version": "1.21.4"}]})", false},
        {R"({"components": {"uid": "net.minecraft", "version": "1.21.4"}})", false},
        {R"({"components": []})", false},
        {R"({"components": [3, {}, {"uid": "net.minecraft"}, {"uid": "net.minecraft", "version": "1.21.4"}]})", true},
    };
    for (const auto& c : cases) {
        support::put_file(dir / "I/mmc-pack.json", c.pack);
        EXPECT_EQ(prep::find_matching_instance({dir / "I"}, "1.21.4").has_value(), c.matches) << c.pack;
    }
    // The folder comes first in the list and exists, but it is passed over because it is not a
    // file.
    EXPECT_EQ(prep::first_existing_file({dir.path(), dir / "I/mmc-pack.json"}), dir / "I/mmc-pack.json");
}

TEST(VanillaPaths, ExplicitPathsReplaceTheLocatedOnes) {
    Home home;
    const auto& mc = support::minecraft_install();
    mc.lay_out_prism(home / "Prism");
    prep::VanillaPaths paths;
    // None of the default places exists in this home, so the Prism install is reached through this
    // path alone.
    paths.instance_dir = fs::path("~/Prism/instances/C");
    paths.libraries_dir = fs::path("~/libs");
    // An empty path counts as not given, so the assets folder still comes from the Prism tree that
    // instance_dir leads to.
    paths.assets_dir = fs::path();
    auto install = prep::apply_vanilla_paths(prep::locate_vanilla_install(std::nullopt, mc.version), paths, mc.version);
    ASSERT_TRUE(install.prism);
    EXPECT_EQ(install.prism->instance, home / "Prism/instances/C");
    EXPECT_EQ(install.libraries_dir, home / "libs");
    EXPECT_EQ(install.assets_dir, home / "Prism/assets");
    // The failed search had filled this list; it must be emptied once an explicit path has led to
    // an install.
    EXPECT_TRUE(install.looked_in.empty());
}

TEST(MavenPaths, LayoutAndTheFoldedClassifier) {
    struct Case {
        std::string name;
        std::optional<std::string> path;
    };
    // A name has three parts or four, the fourth being a classifier appended to the file name.
    // Dots in the group become folders: com.mojang gives com/mojang. Empty parts, slashes and ".."
    // are refused, since they would change which folder the path leads to.
    const Case cases[] = {
        {"com.mojang:minecraft:1.21:client", "com/mojang/minecraft/1.21/minecraft-1.21-client.jar"},
        {"org.lwjgl:lwjgl:3.3.3:natives-linux", "org/lwjgl/lwjgl/3.3.3/lwjgl-3.3.3-natives-linux.jar"},
        {"a:b:c", "a/b/c/b-c.jar"},
        {"a:b:c:d:e", std::nullopt},
        {"a::c", std::nullopt},
        {"a:b:..", std::nullopt},
        {"a/x:b:c", std::nullopt},
        {"a:b", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(prep::maven_path(c.name), c.path) << c.name;

    support::TempDir dir;
    support::put_file(dir / "g/h/a-c/1/a-c-1.jar", "x");
    // The usual file a-1-c.jar does not exist here, so the classifier is folded into the artifact
    // name: a with c becomes a-c, giving a-c/1/a-c-1.jar.
    EXPECT_EQ(prep::library_file(dir.path(), "g.h:a:1:c", "g/h/a/1/a-1-c.jar"), dir / "g/h/a-c/1/a-c-1.jar");
    // Without a classifier there is nothing to fold, and the given path comes back although no
    // such file exists.
    EXPECT_EQ(prep::library_file(dir.path(), "g.h:a:1", "g/h/a/1/a-1.jar"), dir / "g/h/a/1/a-1.jar");
    EXPECT_EQ(prep::fill_version("{version} and {version}", "1.21.4"), "1.21.4 and 1.21.4");
}

// Gives the selected names, or a single "error: " entry when the selection fails, so both outcomes
// can be compared as one list. The argument must be valid JSON, as the parse result is used
// unchecked.
std::vector<std::string> selected(const std::string& libraries) {
    auto parsed = pyjson::parse_document(R"({"libraries": )" + libraries + "}");
    auto chosen = prep::select_client_libraries(*parsed);
    if (!chosen) return {"error: " + chosen.error().message()};
    std::vector<std::string> names;
    for (const auto& entry : *chosen) names.push_back(entry.name);
    return names;
}

TEST(LibrarySelection, RulesAsThisComputerAnswersThem) {
    const auto& mc = support::minecraft_install();
    auto chosen = prep::select_client_libraries(*pyjson::parse_document(mc.version_json));
    ASSERT_TRUE(chosen) << chosen.error().message();
    ASSERT_EQ(chosen->size(), 2u);
    EXPECT_EQ((*chosen)[0].name, "com.mojang:brigadier:1.3.10");
    EXPECT_EQ((*chosen)[1].name, "io.netty:netty-transport-native-epoll:4.1.0:linux-x86_64");

    // Doubled braces are fmt's escape for literal ones. Empty rules leave the key out altogether,
    // which is a different case from an empty rules array.
    auto library = [](std::string name, std::string rules) {
        return fmt::format(R"({{"name": "{}", "downloads": {{"artifact": {{}}}}{}}})", name,
                           rules.empty() ? "" : ", \"rules\": " + rules);
    };
    struct Case {
        std::string rules;
        bool selected;
    };
    // The last rule that applies decides, so an allow followed by a disallow for linux drops the
    // library, and a rule that applies without an action counts as a disallow. The architecture is
    // a pattern for the whole name: x86 does not fit x86_64, while both x86_64 and an amd spelling
    // with digits are accepted. An os that is no object, or an os name that is no string, sets no
    // condition.
    const Case cases[] = {
        {"", true},
        {"[]", true},
        {R"([{"action": "allow"}, {"action": "disallow", "os": {"name": "osx"}}])", true},
        {R"([{"action": "allow"}, {"action": "disallow", "os": {"name": "linux"}}])", false},
        {R"([{"action": "allow", "os": {"arch": "x86"}}])", false},
        {R"([{"action": "allow", "os": {"arch": "x86_64|arm64"}}])", true},
        {R"([{"action": "allow", "os": {"arch": "amd\\d+"}}])", true},
        {R"([{"action": "allow", "os": {"version": "^10\\."}}])", false},
        {R"([{"action": "allow", "os": {"version": ".*"}}])", true},
        {R"([{"action": "allow", "os": "linux"}])", true},
        {R"([{"action": "allow", "features": {"is_demo_user": true}}])", false},
        {R"([{"action": "allow", "features": {}}])", true},
        {R"([{"action": "allow"}, {"os": {"name": "linux"}}])", false},
        {R"([{"action": "allow", "os": {"name": 7}}])", true},
    };
    for (const auto& c : cases) {
        const auto names = selected("[" + library("a:b:1", c.rules) + "]");
        // A failed selection also gives one entry, so the count alone would not do.
        EXPECT_EQ(names.size() == 1 && names[0] == "a:b:1", c.selected) << c.rules;
    }
    // ARM classifiers are dropped even without rules, in each spelling used here. The operating
    // system in a classifier is not judged: natives-windows-x86 stays, as keeping it out is left
    // to the rules.
    EXPECT_EQ(selected("[" + library("a:b:1:natives-linux-arm64", "") + "," + library("a:b:1:natives-windows-aarch_64", "") +
                       "," + library("a:b:1:natives-linux", "") + "," + library("a:b:1:natives-windows-x86", "") + "," +
                       library("a:b:1:aarch64", "") + "]"),
              (std::vector<std::string>{"a:b:1:natives-linux", "a:b:1:natives-windows-x86"}));
    // A library without an artifact and an entry that is no object are skipped without an error.
    EXPECT_EQ(selected(R"([{"name": "only:classifiers:1", "downloads": {"classifiers": {}}}, 3])"), std::vector<std::string>{});

    auto bad = selected("[" + library("a:b:1", R"([{"action": "allow", "os": {"arch": "(x86"}}])") + "]");
    ASSERT_EQ(bad.size(), 1u);
    // The message shows the pattern as wrapped for matching the whole name; the wrapper's closing
    // bracket pairs with the stray one, which leaves the wrapper itself open.
    EXPECT_EQ(bad[0], "error: missing ): ^(?:(x86)$");
    for (const char* document : {"[]", R"({"libraries": {}})"}) {
        auto refused = prep::select_client_libraries(*pyjson::parse_document(document));
        ASSERT_FALSE(refused);
        EXPECT_EQ(refused.error().message(), "The version JSON has no libraries");
    }
}

}  // namespace
