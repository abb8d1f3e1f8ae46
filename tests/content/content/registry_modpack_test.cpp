/*
 * Installs modpacks from a local registry and checks that each gets a profile folder of its own,
 * that an update keeps the player's choices, and that a failed install or update leaves things as
 * they were. Packs writes mod and pack archives with an index whose digests match them, and
 * add_pack saves the index as its last step. Mods have to be added before the pack that pins them,
 * since the pack copies their digests from the index.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "content/enabled_mods.hpp"
#include "content/home_packs.hpp"
#include "content/registry_modpack.hpp"
#include "platform/digest.hpp"
#include "platform/files.hpp"
#include "support/registry_fixture/registry_fixture.hpp"
#include "support/scoped.hpp"

namespace {

namespace fs = std::filesystem;
namespace rf = registry_fixture;

// A local registry (file:/// addresses) of content mods and modpacks.
struct Packs {
    support::TempDir dir;
    torvane_mods::Index index = rf::index({});
    support::ScopedEnv env{{"TORVANE_MOD_INDEX", (dir / "index.json").string()}, {"TORVANE_MOD_RATINGS", std::nullopt}};
    http_agent::Session session;
    // A new registry each time, so the index in memory is never an old one.
    base::Result<installed::InstalledPack> install(std::string_view id) {
        // The level function gives nothing, so no version is refused as too new. The result is
        // returned by value and outlives this short-lived registry.
        content::Registry registry{{&session, dir / "game", [] { return std::optional<std::uint32_t>(); }}};
        return content::install_registry_modpack(registry, id, {});
    }

    // The reference returned points into index.projects and may dangle once another project is
    // added.
    torvane_mods::Project& add_mod(const std::string& id) {
        auto file = dir / "files" / (id + "-1.0.tvmod");
        fs::create_directories(file.parent_path());
        const std::string toml = "id = \"" + id + "\"\nname = \"" + id +
                                 "\"\nversion = \"1.0\"\napi = \"0.2\"\ncapabilities = [\"registries\"]\n";
        rf::write_zip(file, {{"torvane-mod.toml", toml, true}});
        auto project = rf::project(id, "mod", rf::read_file(file));
        auto& v = project.versions[0];
        v.side = torvane_mods::Side::Client;
        v.capabilities = {torvane_mods::Capability::Registries};
        v.file.url = "file://" + file.string();
        index.projects.push_back(project);
        return index.projects.back();
    }
    // Looks the digest up in the index, not on disk, so a pack can still be built after a mod's
    // archive was deleted. An id that isn't there gets a filler digest.
    std::string sha(const std::string& id) {
        for (const auto& p : index.projects)
            if (p.id == id) return p.versions[0].file.sha256;
        return std::string(64, '0');
    }
    // The pack's version `version` pinning `mods` (id, on), newest first.
    void add_pack(const std::string& version, std::vector<std::pair<std::string, bool>> mods) {
        std::string toml = "format = 1\nid = \"pack\"\nname = \"Pack\"\nversion = \"" + version + "\"\ngame = \"26.3\"\n";
        std::vector<torvane_mods::Requirement> requires_;
        for (const auto& [id, on] : mods) {
            toml += "[[mods]]\nid = \"" + id + "\"\nversion = \"1.0\"\nsha256 = \"" + sha(id) + "\"\n";
            // Written for switched-off mods alone; a pin without this line counts as on.
            if (!on) toml += "on = false\n";
            // The same pins go into the index entry, so the archive's list and the registry's
            // requirements agree.
            requires_.push_back({id, "1.0", sha(id)});
        }
        auto file = dir / "files" / ("pack-" + version + ".tvpack");
        rf::write_zip(file, {{"torvane-modpack.toml", toml}, {"overrides/options.txt", "fov:90"}});
        // Found anew on each call, as a pointer kept from an earlier one could be left dangling
        // when add_mod grows the vector.
        torvane_mods::Project* project = nullptr;
        for (auto& p : index.projects)
            if (p.id == "pack") project = &p;
        if (!project) {
            index.projects.push_back(rf::project("pack", "modpack", rf::read_file(file)));
            project = &index.projects.back();
            project->name = "Pack";
            // Drops the version that rf::project made, so the list holds just the ones added
            // below.
            project->versions.clear();
        }
        torvane_mods::Version v;
        v.version = version;
        v.api = "1";
        v.game = "26.3";
        v.requires_ = requires_;
        v.file.name = file.filename().string();
        v.file.url = "file://" + file.string();
        v.file.size = fs::file_size(file);
        // Hashes the archive as it was written, so the zip has to be finished before this point.
        v.file.sha256 = platform::digest::hex_of(platform::digest::Algorithm::sha256, rf::read_file(file));
        // Goes in at the front, so versions[0] is the latest pack version; the tests read its
        // digest from there and an install picks it.
        project->versions.insert(project->versions.begin(), v);
        save();
    }
    void save() { rf::write_file(dir / "index.json", rf::index_text(index)); }
    fs::path pack() const { return dir / "game/torvane-packs/pack"; }
};

}  // namespace

TEST(RegistryModpack, InstalledAsItsOwnProfileAndUpdatedInPlace) {
    Packs p;
    for (const char* id : {"a", "b", "c", "d"}) p.add_mod(id);
    p.add_pack("1.0", {{"a", true}, {"b", false}, {"c", true}});
    auto installed = p.install("pack");
    ASSERT_TRUE(installed) << installed.error().message();
    // The whole text is compared, down to the missing newline at the end. "b" is listed although
    // it is off: this file records what the pack contains, and the on/off state is kept in the
    // home folder.
    EXPECT_EQ(platform::read_text(p.pack() / "pack.json").value(),
              "{\n  \"id\": \"pack\",\n  \"name\": \"Pack\",\n  \"version\": \"1.0\",\n  \"sha256\": \"" +
                  p.index.projects.back().versions[0].file.sha256 +
                  "\",\n  \"mods\": [\n    \"a 1.0\",\n    \"b 1.0\",\n    \"c 1.0\"\n  ]\n}");
    const auto home = content::pack_home_dir(p.pack());
    EXPECT_TRUE(content::is_mod_enabled(home, "a"));
    EXPECT_FALSE(content::is_mod_enabled(home, "b"));
    EXPECT_EQ(platform::read_text(home / "options.txt").value(), "fov:90");

    // The player turns a off and changes options; an update keeps both, and a new mod takes the pack's choice.
    ASSERT_TRUE(content::set_mod_enabled(home, "a", false));
    // Differs from the fov:90 that the pack ships, so an override copied again by the update would
    // show.
    ASSERT_TRUE(platform::write_atomically(home / "options.txt", "fov:70"));
    p.add_pack("2.0", {{"a", true}, {"b", false}, {"c", true}, {"d", true}});
    auto updated = p.install("pack");
    ASSERT_TRUE(updated) << updated.error().message();
    EXPECT_EQ(updated->record.version, "2.0");
    // Version 2.0 still asks for "a" to be on, so the player's switch wins over the pack for a mod
    // that was there before. "d" is new and has no earlier state, so the pack decides.
    EXPECT_FALSE(content::is_mod_enabled(home, "a"));
    EXPECT_TRUE(content::is_mod_enabled(home, "d"));
    EXPECT_EQ(platform::read_text(home / "options.txt").value(), "fov:70");

    // An update that fails at its third mod leaves the pack as it was.
    const auto before = platform::read_text(p.pack() / "pack.json").value();
    // These three files hold the pack's record, the on/off list and the installed entries; a
    // half-done update would show in at least one of them.
    const auto mods_before = platform::read_text(home / "torvane-mods.txt").value();
    const auto record_before = platform::read_text(home / "mod-browser.json").value();
    p.add_mod("e");
    p.add_mod("f");
    // The index still offers "f" with its digest, so the failure comes when its file is fetched,
    // after "e" and "d" were dealt with. This pack also switches "d" off, which must not stay
    // behind.
    fs::remove(p.dir / "files/f-1.0.tvmod");
    p.add_pack("3.0", {{"e", true}, {"d", false}, {"f", true}});
    auto failed = p.install("pack");
    ASSERT_FALSE(failed);
    EXPECT_EQ(platform::read_text(p.pack() / "pack.json").value(), before);
    EXPECT_EQ(platform::read_text(home / "torvane-mods.txt").value(), mods_before);
    EXPECT_EQ(platform::read_text(home / "mod-browser.json").value(), record_before);
    // The archive of "e" could be fetched, but the failed update leaves no copy of it in the
    // profile.
    EXPECT_FALSE(fs::exists(home / "torvane-mods/e.tvmod"));
}

TEST(RegistryModpack, FailuresOfAFirstInstallLeaveNoPack) {
    Packs p;
    for (const char* id : {"a", "b", "c"}) p.add_mod(id);
    p.add_pack("1.0", {{"a", true}, {"b", true}, {"c", true}});
    fs::remove(p.dir / "files/c-1.0.tvmod");
    auto failed = p.install("pack");
    ASSERT_FALSE(failed);
    // "a" and "b" were there to install, yet not even the pack's folder remains, so a later look
    // at the packs won't find a half-made one.
    EXPECT_FALSE(fs::exists(p.pack()));

    struct Case {
        std::string id;
        std::string message;
    };
    // An unknown id and an id of the wrong kind are told apart in the message, and both end in an
    // error.
    const Case cases[] = {
        {"nothing", "nothing isn't in Torvane's registry."},
        {"a", "a is a mod, not a modpack."},
    };
    for (const auto& c : cases) {
        auto got = p.install(c.id);
        ASSERT_FALSE(got) << c.id;
        EXPECT_EQ(got.error().message(), c.message);
    }
}
