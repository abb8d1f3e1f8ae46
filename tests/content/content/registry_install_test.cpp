/*
 * Installs mods from a registry made of local files and checks what lands in the instance folder,
 * what is recorded, and what is switched on or off. LocalRegistry builds signed archives and an
 * index that points at them; its changes reach the registry once save() has written the index
 * file. The tests go from a plain install through refusals and the choice of a version to
 * revocations, which act on the installed records and the on/off list of an instance. Expected
 * error texts are compared word for word, so a change of wording shows here.
 */
#include <gtest/gtest.h>

#include <thread>

#include "content/enabled_mods.hpp"
#include "content/installed.hpp"
#include "content/registry_install.hpp"
#include "platform/digest.hpp"
#include "support/registry_fixture/registry_fixture.hpp"
#include "support/scoped.hpp"

namespace {

namespace fs = std::filesystem;
namespace rf = registry_fixture;
using torvane_mods::Capability;

// A local registry (file:/// addresses) with one signed content mod,
// "tools", and an instance folder to install into.
struct LocalRegistry {
    support::TempDir dir;
    // The fields below are built from dir, and the registry from session and level, so their order
    // has to stay as it is.
    fs::path instance = dir / "instance";
    rf::Signer signer{dir.path()};
    torvane_mods::Index index = rf::index({});
    support::ScopedEnv env{{"TORVANE_MOD_INDEX", (dir / "index.json").string()}, {"TORVANE_MOD_RATINGS", std::nullopt}};
    http_agent::Session session;
    // Read through the lambda below, so a test can set the game's API level after construction.
    // Empty means that no level is known.
    std::optional<std::uint32_t> level;
    content::Registry registry{{&session, dir / "game", [this] { return level; }}};

    LocalRegistry() {
        fs::create_directories(instance);
        add_mod("tools", "Tools");
        save();
    }
    // Builds the archive first, then describes that very file in the index, so digest, signature
    // and address fit together. The reference returned points into index.projects: the next
    // project added may move the vector's contents, so finish with it before adding another. Edits
    // made through it need a save().
    torvane_mods::Project& add_mod(const std::string& id, const std::string& name) {
        auto file = dir / "files" / (id + "-1.0.tvmod");
        fs::create_directories(file.parent_path());
        const std::string toml = "id = \"" + id + "\"\nname = \"" + name +
                                 "\"\nversion = \"1.0\"\napi = \"0.2\"\ncapabilities = [\"registries\"]\n";
        rf::write_zip(file, {{"torvane-mod.toml", toml, true}, {"pad.txt", std::string(900, 'x'), true}});
        auto project = rf::project(id, "mod", rf::read_file(file));
        project.name = name;
        project.key = signer.public_key;
        auto& v = project.versions[0];
        v.side = torvane_mods::Side::Client;
        v.capabilities = {Capability::Registries};
        v.file.url = "file://" + file.string();
        v.file.signature = signer.sign(file);
        index.projects.push_back(project);
        return index.projects.back();
    }
    void save() { rf::write_file(dir / "index.json", rf::index_text(index)); }
    content::ModrinthHit hit(const std::string& id, const std::string& title) {
        content::ModrinthHit h;
        h.id = id;
        h.title = title;
        h.source = content::SourceId::Torvane;
        return h;
    }
    // Passes the id as the title as well. That shows where a message takes its name from: "Newer"
    // with a capital can only come from the index.
    std::string install(const std::string& id) {
        auto installed = content::install_registry_item(registry, hit(id, id), instance, {});
        return installed ? "ok" : installed.error().message();
    }
};

TEST(RegistryInstall, PlacesRecordsAndSwitchesOn) {
    LocalRegistry r;
    auto entries = content::install_registry_item(r.registry, r.hit("tools", "Tools"), r.instance, {});
    ASSERT_TRUE(entries) << entries.error().message();
    ASSERT_EQ(entries->size(), 1u);
    const auto& entry = entries->front();
    // The installed file is named after the project id, not after the archive, which is called
    // tools-1.0.tvmod.
    EXPECT_EQ(entry.file, "torvane-mods/tools.tvmod");
    EXPECT_EQ(entry.verdict, "Verified");
    EXPECT_EQ(entry.checksum, "SHA-256:" + r.index.projects[0].versions[0].file.sha256);
    EXPECT_EQ(entry.page, "https://torvane.net/mods/tools");
    // What the call returns is exactly what it wrote to the instance's record.
    EXPECT_EQ(content::read_installed_entries(r.instance), *entries);
    EXPECT_TRUE(content::is_mod_enabled(r.instance, "tools"));
    EXPECT_TRUE(fs::is_regular_file(r.instance / "torvane-mods/tools.tvmod"));

    // The recorded version again: nothing to do while its file is there, a new copy when it is gone.
    EXPECT_EQ(r.install("tools"), "ok");
    fs::remove(r.instance / "torvane-mods/tools.tvmod");
    EXPECT_EQ(r.install("tools"), "ok");
    EXPECT_TRUE(fs::is_regular_file(r.instance / "torvane-mods/tools.tvmod")) << "a file deleted by hand comes back";
    // Installing again replaces the record of the project; three installs still leave one entry.
    EXPECT_EQ(content::read_installed_entries(r.instance).size(), 1u);
}

TEST(RegistryInstall, Refusals) {
    LocalRegistry r;
    // A pack another source put there.
    auto& pack = r.index.projects.emplace_back(rf::project("pack", "resourcepack"));
    // This name leads to resourcepacks/x.zip, the file that the Modrinth entry below already
    // claims.
    pack.versions[0].file.name = "x.zip";
    // Versions [too new, revoked] of one mod.
    auto& mod = r.add_mod("newer", "Newer");
    mod.versions[0].api_level = 12;
    // The copy keeps api_level 12, so the second version is both revoked and too new for level 11.
    // The error expected is the one about the newer Torvane.
    auto revoked = mod.versions[0];
    revoked.version = "0.9";
    revoked.file.sha256 = std::string(64, 'e');
    mod.versions.push_back(revoked);
    r.index.revoked.push_back({"newer", std::string(64, 'e'), "malware", "2026-01-01"});
    auto& chatty = r.add_mod("chatty", "Chatty");
    // Chat takes the place of Registries here; with Registries alone, as in "tools", the mod
    // installs.
    chatty.versions[0].capabilities = {Capability::Chat};
    r.add_mod("clash", "Clash");
    r.save();
    r.level = 11;

    installed::Entry foreign;
    foreign.source = content::SourceId::Modrinth;
    foreign.project = "abc";
    foreign.title = "Other Pack";
    foreign.kind = installed::Kind::ResourcePack;
    foreign.file = "resourcepacks/x.zip";
    ASSERT_TRUE(content::write_installed_entries(std::vector{foreign}, r.instance));
    // A bare folder with the mod's id is enough to block the install, though no record mentions
    // it.
    fs::create_directories(r.instance / "torvane-mods/clash");

    const std::pair<std::string, std::string> cases[] = {
        {"pack", "resourcepacks/x.zip belongs to Other Pack: remove it first."},
        {"newer", "Newer needs a newer Torvane than the game you play: update it first."},
        {"chatty", "Chatty needs a native port: Torvane doesn't run WebAssembly mods any more."},
        {"clash", "A mod with the id clash is already in torvane-mods: move it away first."},
        {"missing", "missing isn't in Torvane's registry."},
    };
    for (const auto& [id, text] : cases) EXPECT_EQ(r.install(id), text) << id;
}

// A folder the install cannot make is named in its error, what is not UTF-8
// in its path shown as U+FFFD, and nothing is recorded.
TEST(RegistryInstall, AFolderThatCannotBeMadeIsNamed) {
    LocalRegistry r;
    // The byte 0xff can't occur in UTF-8. On disk the name keeps it, while the message has the
    // three bytes EF BF BD of U+FFFD in its place.
    r.instance = r.dir / std::string("inst\xff");
    fs::create_directories(r.instance);
    // A regular file holds the name, so creating the folder fails whatever rights the test runs
    // with.
    rf::write_file(r.instance / "torvane-mods", "a file where the folder goes");
    const std::string shown = (r.dir / "inst\xef\xbf\xbd" / "torvane-mods").string() + ": ";
    const auto error = r.install("tools");
    EXPECT_TRUE(error.starts_with(shown)) << error;
    EXPECT_TRUE(content::read_installed_entries(r.instance).empty());
}

TEST(RegistryInstall, VersionChoice) {
    auto project = rf::project("p", "mod");
    auto base = project.versions[0];
    // Makes a version that differs in name, game, level and digest. The digest is one character
    // repeated 64 times, so 'b' matches the revocation below and the others don't.
    auto version = [&](std::string name, std::string game, std::optional<std::uint32_t> level, char digest) {
        auto v = base;
        v.version = std::move(name);
        v.game = std::move(game);
        v.api_level = level;
        v.file.sha256 = std::string(64, digest);
        return v;
    };
    auto index = rf::index({});
    index.revoked.push_back({"p", std::string(64, 'b'), "broken", ""});
    struct Case {
        std::vector<torvane_mods::Version> versions;
        std::string want;
    };
    // Against level 11, "new" asks for 12 and is passed over, "bad" is revoked, and "fits" names
    // no level and is taken. With no usable version left, a too new one decides the message even
    // beside a revoked one; the reason for the takedown appears when revoked versions are all
    // there is. A version for game 1.21 counts for neither.
    const Case cases[] = {
        {{version("new", "26.3", 12, 'a'), version("bad", "26.3", {}, 'b'), version("fits", "26.3", {}, 'c')}, "fits"},
        {{version("new", "26.3", 12, 'a'), version("bad", "26.3", {}, 'b')},
         "p needs a newer Torvane than the game you play: update it first."},
        {{version("bad", "26.3", {}, 'b')}, "p was taken down: broken"},
        {{version("old", "1.21", {}, 'a')}, "p has no version for 26.3 to install."},
    };
    for (const auto& c : cases) {
        project.versions = c.versions;
        auto picked = content::pick_registry_version(index, project, 11);
        EXPECT_EQ(picked ? (*picked)->version : picked.error().message(), c.want);
    }
    // Without a game build nothing is too new.
    project.versions = cases[1].versions;
    // With no level to compare, the 12 of "new" rules nothing out, and it comes first in the list.
    auto unknown_level = content::pick_registry_version(index, project, std::nullopt);
    ASSERT_TRUE(unknown_level);
    EXPECT_EQ((*unknown_level)->version, "new");
}

TEST(RegistryInstall, InstalledModIds) {
    // The folder has to match as a whole, so the X rules its entry out. A bare extension gives an
    // empty id, which is not the same as no id: callers that test the optional alone will see a
    // value.
    const std::pair<std::string, std::optional<std::string>> cases[] = {
        {"torvane-mods/abc.tvmod", "abc"},
        {"torvane-mods/abc", "abc"},
        {"torvane-native-mods/abc.tvnmod", "abc"},
        {"torvane-native-modsX/abc.tvnmod", std::nullopt},
        {"torvane-native-mods/.tvnmod", ""},
        {"shaderpacks/a.zip", std::nullopt},
    };
    for (const auto& [file, want] : cases) {
        installed::Entry e;
        e.file = file;
        EXPECT_EQ(content::installed_mod_id(e), want) << file;
    }
}

TEST(RevokedContent, SwitchedOffReportedAndAppliedBeforeLaunch) {
    LocalRegistry r;
    ASSERT_EQ(r.install("tools"), "ok");
    installed::Entry shader;
    shader.source = content::SourceId::Torvane;
    shader.project = "shiny";
    shader.title = "Shiny";
    shader.kind = installed::Kind::Shader;
    shader.file = "shaderpacks/shiny.zip";
    // The record holds a SHA-512 while revocations carry SHA-256 digests, so no digest in this
    // test can match the shader.
    shader.checksum = "SHA-512:" + std::string(128, 'f');
    auto entries = content::read_installed_entries(r.instance);
    entries.push_back(shader);
    ASSERT_TRUE(content::write_installed_entries(entries, r.instance));

    auto index = r.index;
    const auto digest = index.projects[0].versions[0].file.sha256;
    // A digest narrows a revocation to one file. This one is of other bytes, and the next pairs
    // the shader with the digest of the tools archive, so neither touches what is installed.
    index.revoked.push_back({"tools", platform::digest::hex_of(platform::digest::Algorithm::sha256, "other"), "no", ""});
    index.revoked.push_back({"shiny", digest, "a digest of another file", ""});
    EXPECT_TRUE(content::turn_off_revoked_content(index, r.instance).empty()) << "other files' revocations";

    index.revoked.push_back({"tools", digest, "it mined bitcoin", ""});
    // Without a digest the revocation covers the project whatever file is installed. The reason
    // already ends in a full stop, and the message doesn't add a second.
    index.revoked.push_back({"shiny", std::nullopt, "stolen art.", ""});
    const std::vector<std::string> want = {"Tools was taken down and is off: it mined bitcoin",
                                           "Shiny was taken down: stolen art. Remove it."};
    // Mods get switched off, but a shader has no switch, so its message asks the player to remove
    // it.
    EXPECT_EQ(content::turn_off_revoked_content(index, r.instance), want);
    EXPECT_FALSE(content::is_mod_enabled(r.instance, "tools"));
    EXPECT_EQ(content::turn_off_revoked_content(index, r.instance),
              std::vector<std::string>{"Shiny was taken down: stolen art. Remove it."})
        << "a mod already off says nothing; a pack is named on every run";

    // Before a launch: the disk cache alone, with the registry down.
    ASSERT_TRUE(content::set_mod_enabled(r.instance, "tools", true));
    fs::create_directories(r.dir / "game/mod-browser");
    // Written over the cache left by the install above, whose index had no revocations.
    rf::write_file(r.dir / "game/mod-browser/torvane-index.json", rf::index_text(index));
    bool started = false;
    // The loader fails, so the revocations must come from the disk. The runner calls the job at
    // once instead of on a thread, so the result can be checked as soon as the call returns.
    content::check_revoked_before_launch(
        r.instance, r.dir / "game", [] { return base::Result<content::SharedIndex>(base::fail("down")); },
        [&](std::function<void()> job) {
            started = true;
            job();
        });
    EXPECT_TRUE(started);
    EXPECT_FALSE(content::is_mod_enabled(r.instance, "tools"));

    // Only other sources' entries: no thread at all.
    support::TempDir plain;
    installed::Entry other = shader;
    other.source = content::SourceId::Modrinth;
    ASSERT_TRUE(content::write_installed_entries(std::vector{other}, plain.path()));
    started = false;
    // The runner only notes that it was asked and drops the job, and no loader is given: with
    // nothing from this registry installed, neither is needed.
    content::check_revoked_before_launch(plain.path(), r.dir / "game", {}, [&](auto) { started = true; });
    EXPECT_FALSE(started);
}

}  // namespace
