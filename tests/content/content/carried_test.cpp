#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "content/carried.hpp"
#include "content/enabled_mods.hpp"
#include "content/installed.hpp"
#include "i18n/i18n.hpp"
#include "json/codec.hpp"
#include "platform/files.hpp"
#include "platform/named_lock.hpp"
#include "support/scoped.hpp"
#include "memory_source.hpp"

using namespace testing_sources;

namespace {

using torvane_port_pack::Verdict;

// The port check's stand-in: what it answers per jar name, written as the
// real check writes it.
struct StandIn {
    // Keyed by jar file name, such as "lib1.jar". A jar without an entry fails its check, and
    // `runs` counts that call too.
    std::map<std::string, content::Check> checks;
    int runs = 0;
    content::CheckModFile seam() {
        return [this](const fs::path& jar, const fs::path& out) -> base::Result<content::Check> {
            ++runs;
            auto it = checks.find(jar.filename().string());
            if (it == checks.end()) return base::fail("not a mod jar");
            const auto& check = it->second;
            EXPECT_TRUE(platform::write_atomically(out / "check.json", json::to_string(check)));
            fs::create_directories(out / "carry/data" / check.mod_id);
            // The file's text is the mod id, so a test can tell whose files were copied in. With
            // the id "../x" this path steps up to carry/x and still stays inside `out`.
            EXPECT_TRUE(platform::write_atomically(out / "carry/data" / check.mod_id / "x.json", check.mod_id));
            fs::create_directories(out / "outside");
            return check;
        };
    }
};

// Without namespaces the mod gets its own id as the one namespace: check("lib") claims "lib",
// while check("first", Verdict::works, {}, {"shared"}) claims just "shared". Two mods that claim
// the same namespace can't both be installed.
content::Check check(std::string mod_id, Verdict verdict = Verdict::works, std::vector<std::string> depends = {},
                     std::vector<std::string> namespaces = {}) {
    content::Check c;
    c.mod_id = mod_id;
    c.verdict = verdict;
    c.summary = "Summary of " + mod_id + ".";
    c.depends = std::move(depends);
    c.namespaces = namespaces.empty() ? std::vector<std::string>{mod_id} : std::move(namespaces);
    return c;
}

// The digest is the seed's first character repeated 128 times, the length of a SHA-512 in hex.
// Cached checks are found by digest, so jars in one test need seeds with different first
// characters or they would share a result. The id also becomes the recorded version.
ModrinthVersion jar(std::string id, std::string digest_seed) {
    auto v = version(id, id + ".jar", {"fabric"});
    v.files[0].sha512 = std::string(128, digest_seed[0]);
    return v;
}

}  // namespace

TEST(CarriedMods, ChecksAreCachedAndModsCarriedWithTheirDependencies) {
    support::TempDir dir;
    MemorySource source;
    StandIn stand_in;
    source.reports = true;
    source.add(hit("lib", Kind::Mod), {jar("lib1", "1")});
    source.add(hit("tool", Kind::Mod), {jar("tool1", "2")});
    source.add(hit("broken", Kind::Mod), {jar("broken1", "3")});
    stand_in.checks["lib1.jar"] = check("lib");
    // One dependency of each kind: lib can be carried, broken is refused by its check, and absent
    // isn't offered by the source at all.
    stand_in.checks["tool1.jar"] = check("tool", Verdict::partly, {"lib", "broken", "absent"});
    stand_in.checks["broken1.jar"] = check("broken", Verdict::no);

    std::vector<std::pair<std::string, std::optional<float>>> installing;
    std::vector<std::string> checking;
    // The texts are copied into strings because the report holds a view. "Checking" is searched
    // for anywhere in the text, since those lines begin with a tab.
    base::Progress progress([&](const base::ProgressReport& r) {
        if (r.text.starts_with("Installing")) installing.emplace_back(r.text, r.fraction);
        if (r.text.find("Checking") != std::string_view::npos) checking.emplace_back(r.text);
    });
    content::CarryContext context{dir / "launcher", &source, dir / "a", false, progress, stand_in.seam()};
    auto placed = content::install_ported_mod(context, source.projects["tool"]);
    ASSERT_TRUE(placed) << placed.error().message();
    // Each carried mod is named as it is copied in, dependencies first, with no fraction.
    EXPECT_EQ(installing, (std::vector<std::pair<std::string, std::optional<float>>>{
                              {"Installing Title lib", std::nullopt}, {"Installing Title tool", std::nullopt}}));
    // Each mod's download for its check is told under the install, one tab in.
    EXPECT_EQ(checking, (std::vector<std::string>{"\tChecking Title tool", "\tChecking Title lib",
                                                  "\tChecking Title broken"}));
    // The result lists what was carried, dependencies first, so lib comes before tool. Broken
    // isn't in it.
    ASSERT_EQ(placed->size(), 2u);
    EXPECT_EQ((*placed)[0].file, "torvane-mods/lib");
    EXPECT_TRUE((*placed)[0].dependency);
    const auto& tool = (*placed)[1];
    // A partly working mod is still carried, with its verdict recorded. Its skipped list gives
    // broken with the reason, and says nothing of absent.
    EXPECT_EQ(tool.verdict, "Partly");
    EXPECT_EQ(tool.skipped, (std::vector<std::string>{"needs Title broken: Title broken doesn't run in Torvane: Summary of broken."}));
    EXPECT_EQ(platform::read_text(dir / "a/torvane-mods/tool/data/tool/x.json").value(), "tool");
    EXPECT_TRUE(content::is_mod_enabled(dir / "a", "tool"));
    EXPECT_TRUE(content::is_mod_enabled(dir / "a", "lib"));
    // What the call returns is exactly what was recorded for the instance, in the same order.
    EXPECT_EQ(content::read_installed_entries(dir / "a"), *placed);
    auto broken_key = content::checks_dir(context.launcher_root, source.versions_of["broken"][0].files[0]);
    ASSERT_TRUE(broken_key);
    EXPECT_TRUE(fs::exists(*broken_key / "check.json"));
    // For a mod that doesn't run the answer is cached without the files, which is enough to refuse
    // it again later.
    EXPECT_FALSE(fs::exists(*broken_key / "carry"));
    // The cache folder's name is 40 characters of the digest, here all '3' from the seed of
    // broken1.
    EXPECT_EQ(broken_key->filename().string(), std::string(40, '3'));

    // A second instance reads the cached checks: nothing is downloaded or checked again.
    source.downloaded.clear();
    const int runs = stand_in.runs;
    // Just the instance changes. The cache belongs to the launcher root, so both instances share
    // it.
    context.instance = dir / "b";
    ASSERT_TRUE(content::install_ported_mod(context, source.projects["tool"]));
    EXPECT_TRUE(source.downloaded.empty());
    EXPECT_EQ(stand_in.runs, runs);

    // Asked for directly, a mod that doesn't run is an error; as a dependency of tool it was a
    // note in `skipped` with this same text.
    auto refused = content::install_ported_mod(context, source.projects["broken"]);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().message(), "Title broken doesn't run in Torvane: Summary of broken.");
}

// A cached check that does not read is set aside whole and the mod checked
// again; before, the broken one blocked the mod for good.
TEST(CarriedMods, AnUnreadableCachedCheckIsKeptAndTheModCheckedAgain) {
    support::TempDir dir;
    MemorySource source;
    StandIn stand_in;
    source.add(hit("lib", Kind::Mod), {jar("lib1", "1")});
    stand_in.checks["lib1.jar"] = check("lib");
    content::CarryContext context{dir / "launcher", &source, dir / "a", false, {}, stand_in.seam()};
    const auto key = content::checks_dir(context.launcher_root, source.versions_of["lib"][0].files[0]);
    ASSERT_TRUE(key);
    // Plants a record cut off in the middle where the install will look for this jar's check.
    fs::create_directories(*key);
    ASSERT_TRUE(platform::write_atomically(*key / "check.json", "{\"mod_id\": "));
    ASSERT_TRUE(content::install_ported_mod(context, source.projects["lib"]));
    EXPECT_EQ(stand_in.runs, 1);
    // The whole folder moved to the key's name plus .broken, which leaves the key free for the new
    // check read back below.
    EXPECT_EQ(platform::read_text(fs::path(key->string() + ".broken") / "check.json").value_or(""), "{\"mod_id\": ");
    EXPECT_EQ(content::cached_check_for(context.launcher_root, source.versions_of["lib"][0].files[0])->mod_id, "lib");
}

// A killed check's part folder is deleted by the next check of the same
// file; one that another check still fills (its lock held) stays.
TEST(CarriedMods, TheNextCheckOfAFileDeletesItsLeftoverPartFolders) {
    support::TempDir dir;
    MemorySource source;
    StandIn stand_in;
    source.add(hit("lib", Kind::Mod), {jar("lib1", "1")});
    source.add(hit("tool", Kind::Mod), {jar("tool1", "2")});
    stand_in.checks["lib1.jar"] = check("lib");
    content::CarryContext context{dir / "launcher", &source, dir / "a", false, {}, stand_in.seam()};
    const auto key = content::checks_dir(context.launcher_root, source.versions_of["lib"][0].files[0]);
    const auto other = content::checks_dir(context.launcher_root, source.versions_of["tool"][0].files[0]);
    ASSERT_TRUE(key && other);
    const auto checks = key->parent_path();
    const auto name = key->filename().string();
    // Three forms of part folder name count as leftovers: hidden with a random-looking ending,
    // hidden without one, and not hidden. All contain this jar's cache key.
    const std::vector<fs::path> killed = {checks / ("." + name + ".part-Ab12Cd"), checks / ("." + name + ".part"),
                                          checks / (name + ".part")};
    for (const auto& part : killed) {
        fs::create_directories(part / "carry/data");
        ASSERT_TRUE(platform::write_atomically(part / "check.json", "{"));
    }
    // This name has the same form as the first leftover, so only the lock taken below sets it
    // apart from a killed check's folder.
    const auto running = checks / ("." + name + ".part-Zz99Yy");
    // Built on the key of tool1, so a sweep for lib1 must pass over it even though nobody holds
    // its lock.
    const auto another_file = checks / ("." + other->filename().string() + ".part-Qq11Ww");
    fs::create_directories(running);
    fs::create_directories(another_file);
    // The lock has to stay held until the install returns; released sooner, the folder would count
    // as a leftover.
    auto held = platform::NamedLock::take(platform::folder_lock_path(running).value(), false);
    ASSERT_TRUE(held);
    ASSERT_TRUE(content::install_ported_mod(context, source.projects["lib"]));
    for (const auto& part : killed) EXPECT_FALSE(fs::exists(part)) << part;
    EXPECT_TRUE(fs::exists(running)) << "a check that runs keeps its folder";
    EXPECT_TRUE(fs::exists(another_file)) << "another file's check is not this one's to sweep";
    EXPECT_EQ(content::cached_check_for(context.launcher_root, source.versions_of["lib"][0].files[0])->mod_id, "lib");
}

TEST(CarriedMods, RefusalsLeaveTheInstanceAlone) {
    support::TempDir dir;
    MemorySource source;
    StandIn stand_in;
    source.add(hit("first", Kind::Mod), {jar("first1", "4")});
    source.add(hit("second", Kind::Mod), {jar("second1", "5")});
    source.add(hit("climber", Kind::Mod), {jar("climber1", "6")});
    source.add(hit("hand", Kind::Mod), {jar("hand1", "7")});
    // The ids differ, so it is the shared namespace alone that makes second clash with first.
    stand_in.checks["first1.jar"] = check("first", Verdict::works, {}, {"shared"});
    stand_in.checks["second1.jar"] = check("second", Verdict::works, {}, {"shared"});
    // The id becomes a folder name under torvane-mods, and this one would lead out of it.
    stand_in.checks["climber1.jar"] = check("../x");
    stand_in.checks["hand1.jar"] = check("hand");
    content::CarryContext context{dir / "launcher", &source, dir / "i", false, {}, stand_in.seam()};
    ASSERT_TRUE(content::install_ported_mod(context, source.projects["first"]));
    // A folder with no installed entry counts as the user's own and must not be overwritten. It is
    // made before the snapshot, so the comparison covers it.
    fs::create_directories(dir / "i/torvane-mods/hand");
    const auto before = tree(dir / "i");

    struct Case {
        std::string project;
        std::string message;
    };
    const Case cases[] = {
        {"second", "Title second shares its id or namespace with Title first, installed already: remove one first."},
        {"climber", "\"../x\" isn't a plain file name."},
        {"hand", "torvane-mods/hand is already there and wasn't installed by the browser: move it away first."},
    };
    for (const auto& c : cases) {
        auto got = content::install_ported_mod(context, source.projects[c.project]);
        ASSERT_FALSE(got) << c.project;
        EXPECT_EQ(got.error().message(), c.message);
    }
    // One comparison after all three refusals: none of them may leave a folder, a record or a part
    // behind.
    EXPECT_EQ(tree(dir / "i"), before);

    // An empty function means that no port check is available. The mod has to be a new one,
    // because a cached check is used without calling the function.
    context.check_mod_file = {};
    source.add(hit("unchecked", Kind::Mod), {jar("unchecked1", "8")});
    auto without = content::install_ported_mod(context, source.projects["unchecked"]);
    ASSERT_FALSE(without);
    EXPECT_EQ(without.error().message(),
              "Carrying Java mods into Torvane needs the pack porting tool's port check, which this build doesn't have.");
}

// Each mod is carried whole before the one that needs it goes on: what
// carried stays installed when its parent then fails, and a dependency that
// fails keeps the dependency it carried.
TEST(CarriedMods, ACarriedDependencyStaysWhateverItsParentMeets) {
    support::TempDir dir;
    MemorySource source;
    StandIn stand_in;
    // Two chains: top needs mid, which needs base, and mid clashes with first over "shared"; hand
    // needs lib, and a folder made below stands in its way.
    const std::vector<std::tuple<std::string, std::string, content::Check>> mods = {
        {"first", "1", check("first", Verdict::works, {}, {"shared"})},
        {"base", "2", check("base")},
        {"mid", "3", check("mid", Verdict::works, {"base"}, {"shared"})},
        {"top", "4", check("top", Verdict::works, {"mid"})},
        {"lib", "5", check("lib")},
        {"hand", "6", check("hand", Verdict::works, {"lib"})},
    };
    for (const auto& [id, seed, checked] : mods) {
        source.add(hit(id, Kind::Mod), {jar(id + "1", seed)});
        stand_in.checks[id + "1.jar"] = checked;
    }
    content::CarryContext context{dir / "launcher", &source, dir / "i", false, {}, stand_in.seam()};
    ASSERT_TRUE(content::install_ported_mod(context, source.projects["first"]));

    auto top = content::install_ported_mod(context, source.projects["top"]);
    ASSERT_TRUE(top) << top.error().message();
    // Base was carried for mid before mid was refused. It stays although nothing installed asks
    // for it, and top goes in with mid noted as skipped.
    ASSERT_EQ(top->size(), 2u);
    EXPECT_EQ((*top)[0].file, "torvane-mods/base");
    EXPECT_EQ((*top)[1].skipped, (std::vector<std::string>{
                                     "needs Title mid: Title mid shares its id or namespace with Title first, installed "
                                     "already: remove one first."}));

    // This time the mod asked for fails, so the call returns an error, yet lib was already carried
    // and remains in the records below.
    fs::create_directories(dir / "i/torvane-mods/hand");
    auto hand = content::install_ported_mod(context, source.projects["hand"]);
    ASSERT_FALSE(hand);
    EXPECT_EQ(hand.error().message(),
              "torvane-mods/hand is already there and wasn't installed by the browser: move it away first.");

    std::vector<std::string> recorded;
    for (const auto& e : content::read_installed_entries(dir / "i")) recorded.push_back(e.file);
    // Entries stand in the order they were carried: base before top, and lib last, from the call
    // that failed.
    EXPECT_EQ(recorded, (std::vector<std::string>{"torvane-mods/first", "torvane-mods/base", "torvane-mods/top",
                                                  "torvane-mods/lib"}));
    for (const std::string id : {"base", "top", "lib"}) {
        EXPECT_TRUE(content::is_mod_enabled(dir / "i", id)) << id;
        EXPECT_EQ(platform::read_text(dir / "i/torvane-mods" / id / "data" / id / "x.json").value_or(""), id);
    }
    EXPECT_FALSE(content::is_mod_enabled(dir / "i", "mid"));
    EXPECT_FALSE(fs::exists(dir / "i/torvane-mods/mid"));
}

// A mod carried again takes its folder's place whole, keeping the dependency
// mark only while it came as one; a new mod id leaves the old folder and id behind.
TEST(CarriedMods, ACarriedAgainModReplacesItsFolder) {
    support::TempDir dir;
    MemorySource source;
    StandIn stand_in;
    source.add(hit("lib", Kind::Mod), {jar("lib1", "1")});
    source.add(hit("tool", Kind::Mod), {jar("tool1", "2")});
    stand_in.checks["lib1.jar"] = check("lib");
    stand_in.checks["tool1.jar"] = check("tool", Verdict::works, {"lib"});
    content::CarryContext context{dir / "launcher", &source, dir / "i", false, {}, stand_in.seam()};
    // Reads the records anew on each call, so it shows the state after the latest install. It
    // searches by project, which stays "lib" even when the mod id changes.
    const auto lib_entry = [&] {
        for (const auto& e : content::read_installed_entries(dir / "i"))
            if (e.project == "lib") return e;
        return installed::Entry{};
    };
    ASSERT_TRUE(content::install_ported_mod(context, source.projects["tool"]));
    // No carried version has this file, so its absence later shows that the folder was replaced
    // and not merged into.
    ASSERT_TRUE(platform::write_atomically(dir / "i/torvane-mods/lib/stale.json", "old"));
    source.versions_of["tool"] = {jar("tool2", "3")};
    stand_in.checks["tool2.jar"] = check("tool", Verdict::works, {"lib"});
    source.versions_of["lib"] = {jar("lib2", "4")};
    stand_in.checks["lib2.jar"] = check("lib");
    ASSERT_TRUE(content::install_ported_mod(context, source.projects["tool"]));
    // Lib was renewed through tool, so it is still marked as a dependency.
    EXPECT_TRUE(lib_entry().dependency);
    EXPECT_EQ(lib_entry().version, "lib2");
    EXPECT_FALSE(fs::exists(dir / "i/torvane-mods/lib/stale.json"));
    EXPECT_TRUE(fs::exists(dir / "i/torvane-mods/lib/data/lib/x.json"));

    // The same version asked for directly: the install runs again and clears the mark.
    ASSERT_TRUE(content::install_ported_mod(context, source.projects["lib"]));
    EXPECT_FALSE(lib_entry().dependency);

    source.versions_of["lib"] = {jar("lib3", "5")};
    // The project is still lib, but its new jar declares another mod id, and the folder and the
    // enabled id follow the mod id.
    stand_in.checks["lib3.jar"] = check("newlib");
    ASSERT_TRUE(content::install_ported_mod(context, source.projects["lib"]));
    EXPECT_EQ(lib_entry().file, "torvane-mods/newlib");
    EXPECT_FALSE(fs::exists(dir / "i/torvane-mods/lib"));
    EXPECT_FALSE(content::is_mod_enabled(dir / "i", "lib"));
    EXPECT_TRUE(content::is_mod_enabled(dir / "i", "newlib"));
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(dir / "i/torvane-mods")) left.push_back(entry.path().filename().string());
    // A directory is listed in no fixed order, so the names are sorted before they are compared.
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"newlib", "tool"})) << "no part or set-aside folder is left";
}

// The port check keeps its records in English; a window in another language
// shows its fixed summaries and a failed carry's prefix in that language, the
// carry's own error and any other summary as written.
TEST(CarriedMods, SummariesShowInTheLanguageSet) {
    struct Case {
        std::string summary;
        std::string french;
    };
    const Case cases[] = {
        {"Made for Minecraft 1.20 or older: Torvane ports mods made for 1.21 and later.",
         "Fait pour Minecraft 1.20 ou plus ancien : Torvane porte les mods faits pour la 1.21 et au-delà."},
        {"Nothing to port: it has no blocks, items, recipes or worldgen.",
         "Rien à porter : il n'a ni blocs, ni objets, ni recettes, ni génération de monde."},
        {"Can't be carried over: mod id \"X\" is not [a-z0-9_]{1,64}",
         "Ne peut pas être repris : mod id \"X\" is not [a-z0-9_]{1,64}"},
        {"3 blocks port; not 1 entity.", "3 blocks port; not 1 entity."},
    };
    // Puts English back at the end of each turn of the loop. Without that, the next case's first
    // check would see French, and so would later tests in the same process.
    struct French {
        French() { i18n::set_language(*i18n::language_from_code("fr")); }
        ~French() { i18n::set_language(i18n::english); }
    };
    for (const auto& c : cases) {
        auto checked = check("x", Verdict::no);
        checked.summary = c.summary;
        // Made before French is set: in English the recorded summary is shown unchanged.
        EXPECT_EQ(content::shown_summary(checked), c.summary) << "English shows the record";
        French french;
        EXPECT_EQ(content::shown_summary(checked), c.french);
        // The sentence around the summary is translated too, and ends with the same text that
        // shown_summary gives. For "3 blocks port; not 1 entity." that means a French opening
        // followed by the English record.
        EXPECT_EQ(content::doesnt_run_text("Title x", checked), "Title x ne fonctionne pas dans Torvane : " + c.french);
    }
}
