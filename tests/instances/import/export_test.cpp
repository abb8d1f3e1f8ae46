// Exports written by the launcher and read back: member order, what stays
// out, the player's UUID taken out of level.dat, and an import of the result.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "content/installed.hpp"
#include "export/export.hpp"
#include "fixtures.hpp"
#include "import/zip_reader.hpp"
#include "json/codec.hpp"
#include "json/reader.hpp"
#include "platform/digest.hpp"
#include "support/fake_http.hpp"
#include "support/fake_mojang.hpp"
#include "support/overrides.hpp"
#include "support/process.hpp"
#include "support/scoped.hpp"
#include "torvane-world/gzip.hpp"
#include "torvane-world/nbt.hpp"

namespace {

namespace fs = std::filesystem;
using import_test::read_file;
using import_test::write_file;
using platform::digest::Algorithm;
using platform::digest::hex_of;

// Builds a gzipped level.dat with just enough in it: Data holds LevelName and Player, and Player
// holds Health. With with_uuid the player also gets a UUID of four ints. Health is there to show
// that removing the UUID leaves the rest of the player in place.
std::string level_dat(bool with_uuid) {
    nbt::Compound player;
    player[nbt::java_string_from_text("Health")] = nbt::Tag(20.0f);
    if (with_uuid) player[nbt::java_string_from_text("UUID")] = nbt::Tag(nbt::IntArray{1, 2, 3, 4});
    nbt::Compound data;
    data[nbt::java_string_from_text("LevelName")] = nbt::Tag(nbt::java_string_from_text("Home"));
    data[nbt::java_string_from_text("Player")] = nbt::Tag(std::move(player));
    nbt::Compound root;
    root[nbt::java_string_from_text("Data")] = nbt::Tag(std::move(data));
    return world::gzip_deflate(*nbt::nbt_write({nbt::java_string_from_text(""), nbt::Tag(std::move(root))}));
}

// Reads a level.dat back and returns its Data.Player, or null if there is no Player. The input
// must be gzipped NBT with a Data compound, since those steps are dereferenced unchecked.
const nbt::Tag* player_of(const std::string& gz) {
    // Static so that the returned pointer outlives the call. The next call overwrites it, so
    // finish with one result before asking for another.
    static nbt::Tag held;
    auto read = nbt::nbt_read(*world::gzip_inflate(gz));
    held = read->root.tag;
    return nbt::nbt_compound_get(*nbt::nbt_compound_get(held, "Data"), "Player");
}

// Gives the names in archive order, unsorted, so that comparing the result checks the order of the
// members and not just which ones are there.
std::vector<std::string> members(const fs::path& archive) {
    auto zip = imports::ZipReader::open(archive);
    std::vector<std::string> names;
    for (std::uint64_t i = 0; i < zip->count(); ++i) names.push_back(*zip->name(i));
    return names;
}

std::string member(const fs::path& archive, std::string_view name) {
    auto zip = imports::ZipReader::open(archive);
    return *zip->read(*zip->find(name), 1 << 20);
}

// A throwaway launcher home for exports, with one fake server playing both Modrinth's API and its
// CDN. Tests make an instance, optionally fill it, run the launcher and then read the archive from
// disk.
struct Exporting {
    support::TempDir dir;
    support::FakeHttp modrinth;
    // Built from dir, which therefore has to be declared first.
    std::map<std::string, std::string> env{{"HOME", dir.path().string()},
                                           {"TORVANE_HOME", (dir / "game").string()},
                                           {"TORVANE_LAUNCHER_HOME", (dir / "launcher").string()},
                                           {"TORVANE_LAUNCHER_TRASH", (dir / "trash").string()}};
    // The same bytes are the file in resourcepacks, the source of the recorded checksum and the
    // served download. Export treats the pack as unchanged only while these agree, so change them
    // here and nowhere else.
    const std::string pack = "faithful pack bytes";
    Exporting() {
        env["TORVANE_ENDPOINT_OVERRIDES"] =
            support::write_endpoint_overrides(dir.path(), {{"https://api.modrinth.com/v2", modrinth.url("/v2")},
                                                           {"https://cdn.modrinth.com/", modrinth.url("/cdn/")}})
                .string();
    }
    // `args` run in `cwd`, so a default destination lands there.
    support::Ran run(std::vector<std::string> args, const fs::path& cwd = {}) const {
        if (cwd.empty()) return support::run_program(support::launcher_path(), args, env);
        // After -c the word sh becomes $0 and the folder $1. The script enters it, shifts it away
        // and runs the rest, which is the launcher and its arguments. Passing the folder as an
        // argument spares it from quoting, and the launcher's path is made absolute because a
        // relative one would break after the cd.
        std::vector<std::string> shell{"-c", "cd \"$1\" && shift && exec \"$@\"", "sh", cwd.string(),
                                       fs::absolute(support::launcher_path()).string()};
        shell.insert(shell.end(), args.begin(), args.end());
        return support::run_program("/bin/sh", shell, env);
    }
    // Takes the folder id and not the shown name: the instance A:B? lives in a-b.
    fs::path instance(std::string_view id) const { return dir / "game" / "instances" / std::string(id); }

    // An instance with settings, one unchanged Modrinth pack and a world.
    void fill(const fs::path& folder) {
        write_file(folder / "options.txt", "fov:90\n");
        write_file(folder / "servers.dat", "servers");
        write_file(folder / "resourcepacks" / "Faithful.zip", pack);
        // No installed entry is written for this pack, so it has to be copied into the archive
        // where Faithful.zip is merely linked.
        write_file(folder / "resourcepacks" / "Mine.zip", "my own");
        write_file(folder / "config" / "b.txt", "b");
        write_file(folder / "config" / "a" / "z.txt", "z");
        // A hidden file, to be left out of the export, as is .DS_Store in the world below.
        write_file(folder / "config" / ".hidden", "h");
        write_file(folder / "logs" / "latest.log", "log");
        const fs::path w = folder / "saves" / "Home";
        write_file(w / "level.dat", level_dat(true));
        // Its name begins with level.dat but it is a file of its own, and it goes into the
        // archive.
        write_file(w / "level.dat_old", "old");
        // From here the world gets files that must stay out: the lock, and the playerdata, stats
        // and advancements folders at its top.
        write_file(w / "session.lock", "lock");
        write_file(w / "playerdata" / "p.dat", "p");
        write_file(w / "stats" / "s.json", "s");
        write_file(w / "advancements" / "a.json", "a");
        // A playerdata folder deeper in the world is ordinary content. It is kept, which shows
        // that the rule looks at the world's top level and not at the folder name anywhere.
        write_file(w / "DIM-1" / "playerdata" / "kept.dat", "kept");
        write_file(w / ".DS_Store", "ds");
        installed::Entry entry;
        entry.project = "faithful";
        entry.kind = installed::Kind::ResourcePack;
        entry.version = "v1";
        entry.file = "resourcepacks/Faithful.zip";
        // Stored as the algorithm's name, a colon and the hex digest. It matches the file written
        // above, so the pack counts as unchanged.
        entry.checksum = "SHA-512:" + hex_of(Algorithm::sha512, pack);
        // A failed ASSERT leaves only this function, and the calling test goes on without the
        // routes below.
        ASSERT_TRUE(content::write_installed_entries(std::vector{entry}, folder));
        // The answer for version v1 carries both digests, since a pack without its SHA-1 would not
        // be listed by its download.
        modrinth.route("GET", "/v2/version/v1",
                       support::Reply{.body = R"({"id":"v1","files":[{"url":"https://cdn.modrinth.com/data/F/Faithful.zip",)"
                                              R"("filename":"Faithful.zip","size":)" +
                                              std::to_string(pack.size()) + R"(,"hashes":{"sha512":")" +
                                              hex_of(Algorithm::sha512, pack) + R"(","sha1":")" +
                                              hex_of(Algorithm::sha1, pack) + R"("}}]})"});
        // Serves the pack itself, which the import of the finished .mrpack fetches by the address
        // in the index.
        modrinth.route("GET", "/cdn/data/F/Faithful.zip", support::Reply{.body = pack});
    }
};

TEST(ExportFilePath, SafeNameAndTheNextFreeNumber) {
    support::TempDir dir;
    // The colon and the question mark each become a dash, so A:B? gives A-B-.zip.
    EXPECT_EQ(exports::export_file_path(dir.path(), "A:B?", exports::Format::Zip), dir / "A-B-.zip");
    write_file(dir / "A-B-.zip", "");
    write_file(dir / "A-B- (2).zip", "");
    // With the plain name and (2) both taken, the count moves on to (3). The number goes before
    // the extension.
    EXPECT_EQ(exports::export_file_path(dir.path(), "A:B?", exports::Format::Zip), dir / "A-B- (3).zip");
    // Each unsafe character gets its own dash and runs are not merged: the star and the bar after
    // x give two dashes, as do the backslash and the angle bracket after y.
    EXPECT_EQ(exports::export_file_path(dir.path(), "\"x*|y\\<z>/", exports::Format::Mrpack), dir / "-x--y--z--.mrpack");
}

TEST(MrpackDownloads, OnlyUnchangedModrinthPacksWithBothDigestsAreListed) {
    support::TempDir dir;
    const std::string bytes = "pack bytes";
    const std::string sha512 = hex_of(Algorithm::sha512, bytes);
    // These files have identical bytes, so apart from changed.zip and missing.zip an entry can
    // fail only through its own data.
    for (const char* name : {"a.zip", "b.zip", "c.zip", "d.zip", "e.zip"}) write_file(dir / "resourcepacks" / name, bytes);
    write_file(dir / "resourcepacks" / "changed.zip", "edited since");
    auto entry = [&](std::string file, installed::Kind kind = installed::Kind::ResourcePack,
                     shared_enums::SourceId source = shared_enums::SourceId::Modrinth) {
        installed::Entry e;
        e.source = source;
        e.kind = kind;
        // The version is set to the file name so that the lookup further down can tell which entry
        // it was asked about.
        e.version = file;
        e.file = "resourcepacks/" + file;
        e.checksum = "SHA-512:" + sha512;
        return e;
    };
    // Only a.zip qualifies. b.zip is a mod, c.zip comes from CurseForge, changed.zip no longer
    // fits its checksum, missing.zip isn't on disk, d.zip gets no SHA-1 from the lookup and e.zip
    // has a cut checksum.
    std::vector<installed::Entry> entries = {
        entry("a.zip"), entry("b.zip", installed::Kind::Mod), entry("c.zip", installed::Kind::ResourcePack,
                                                                      shared_enums::SourceId::CurseForge),
        entry("changed.zip"), entry("missing.zip"), entry("d.zip"), entry("e.zip")};
    // Index 6 is e.zip, so keep this number in step with the list above.
    entries[6].checksum = "SHA-512:" + sha512.substr(0, 127);  // one digit short
    const auto found = exports::matching_modrinth_downloads(dir.path(), entries, [&](const installed::Entry& e)
                                                            -> std::optional<content::ModrinthFile> {
        content::ModrinthFile f;
        f.url = "https://cdn.modrinth.com/" + e.version;
        f.sha512 = sha512;
        // Not a real digest, and a.zip is listed with it all the same: the SHA-1 is passed on from
        // the lookup, while the SHA-512 decides whether the file is unchanged.
        f.sha1 = "11";
        f.size = 10;
        if (e.version == "d.zip") f.sha1.reset();  // both digests or the address can't be checked by a reader
        return f;
    });
    // An ASSERT, because found[0] is read next.
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0], (exports::PackDownload{"resourcepacks/a.zip", "https://cdn.modrinth.com/a.zip", sha512, "11", 10}));

    // resourcepacks/A.zip differs from the listed a.zip in case alone and has to stay: paths are
    // compared exactly, or a file that nobody downloads would drop out of the archive.
    std::vector<exports::ExportFile> files = {{"options.txt", {}}, {"resourcepacks/a.zip", {}}, {"resourcepacks/A.zip", {}},
                                              {"resourcepacks/b.zip", {}}};
    exports::drop_downloaded_files(files, found);
    EXPECT_EQ(files, (std::vector<exports::ExportFile>{{"options.txt", {}}, {"resourcepacks/A.zip", {}}, {"resourcepacks/b.zip", {}}}));

    // Writing the entries doesn't filter them again. A download without a SHA-1 comes out with
    // sha1 as null, so leaving such packs out is up to matching_modrinth_downloads.
    const exports::PackDownload no_sha1{"resourcepacks/x.zip", "https://cdn.modrinth.com/x", sha512, std::nullopt, 7};
    EXPECT_EQ(json::to_string(json::Value(exports::mrpack_file_entries(std::vector{no_sha1}))),
              R"([{"path":"resourcepacks/x.zip","hashes":{"sha1":null,"sha512":")" + sha512 +
                  R"("},"env":{"client":"required","server":"unsupported"},"downloads":["https://cdn.modrinth.com/x"],"fileSize":7}])");
}

TEST(ExportCommand, ZipTwiceTakesTheNextName) {
    Exporting e;
    ASSERT_EQ(e.run({"instance", "create", "A:B?"}).exit_code, 0);
    // The instance's folder is a-b, while the archive is named A-B-: folder ids and export names
    // are made by different rules.
    write_file(e.instance("a-b") / "options.txt", "x");
    const fs::path here = e.dir / "here";
    fs::create_directories(here);
    // No --out is given, so both exports land in the current folder. The first takes the plain
    // name and the second finds it in use.
    for (std::string_view name : {"A-B-.zip", "A-B- (2).zip"}) {
        auto r = e.run({"instance", "export", "A:B?", "--format", "zip"}, here);
        ASSERT_EQ(r.exit_code, 0) << r.err;
        EXPECT_EQ(r.out, "Exported A:B? to " + (here / name).string() + ": 1 files, 0 listed by their Modrinth download.\n");
    }
    // A .zip holds the files at its root, without the overrides folder of a .mrpack.
    EXPECT_EQ(members(here / "A-B- (2).zip"), std::vector<std::string>{"options.txt"});
}

// A current folder that is gone leaves no default destination: the system says why.
TEST(ExportCommand, AGoneCurrentFolderIsTheSystemsText) {
    Exporting e;
    ASSERT_EQ(e.run({"instance", "create", "Keep"}).exit_code, 0);
    const fs::path gone = e.dir / "gone";
    fs::create_directories(gone);
    // The shell enters the folder, removes it from under itself and then becomes the launcher,
    // which so starts in a folder that no longer exists. Both paths are absolute, as neither rmdir
    // nor exec could resolve a relative one from there.
    const std::vector<std::string> shell{"-c", "cd \"$1\" && rmdir \"$1\" && exec \"$2\" instance export Keep", "sh",
                                         gone.string(), fs::absolute(support::launcher_path()).string()};
    const auto r = support::run_program("/bin/sh", shell, e.env);
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.err, "error: No such file or directory (os error 2)\n");
}

TEST(ExportCommand, MrpackListsUnchangedPacksAndLeavesPlayersOut) {
    Exporting e;
    ASSERT_EQ(e.run({"instance", "create", "Share"}).exit_code, 0);
    e.fill(e.instance("share"));
    // The out folder doesn't exist yet, so the export has to create it.
    const fs::path out = e.dir / "out" / "Share.mrpack";
    auto r = e.run({"--json", "instance", "export", "Share", "--world", "Home", "--out", out.string()});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    // Of the nine members checked below, one is the index, which leaves 8 copied. Faithful.zip is
    // the 1 linked: it is in the index and not in the archive.
    EXPECT_EQ(r.out, "{\n  \"path\": \"" + out.string() +
                         "\",\n  \"copied\": 8,\n  \"linked\": 1,\n  \"worlds\": [\n    \"Home\"\n  ]\n}\n");
    // The archive is built beside its destination under a .part name, and none may remain after
    // success.
    EXPECT_FALSE(fs::exists(e.dir / "out" / "Share.part"));
    // The index comes first, then settings, packs, config and worlds. Within a folder the order is
    // by name, so config/a/z.txt stands before config/b.txt.
    EXPECT_EQ(members(out), (std::vector<std::string>{
                                "modrinth.index.json", "overrides/options.txt", "overrides/servers.dat",
                                "overrides/resourcepacks/Mine.zip", "overrides/config/a/z.txt", "overrides/config/b.txt",
                                "overrides/saves/Home/DIM-1/playerdata/kept.dat", "overrides/saves/Home/level.dat",
                                "overrides/saves/Home/level.dat_old"}));
    auto index = json::parse(member(out, "modrinth.index.json"));
    ASSERT_TRUE(index);
    // Compared as text, so the order of the members counts as well as their values. The address is
    // the public one from the version's answer and not the fake server's.
    EXPECT_EQ(json::to_string(*index),
              R"({"formatVersion":1,"game":"minecraft","versionId":"1","name":"Share","summary":"Share, exported from Torvane.",)"
              R"("files":[{"path":"resourcepacks/Faithful.zip","hashes":{"sha1":")" + hex_of(Algorithm::sha1, e.pack) +
                  R"(","sha512":")" + hex_of(Algorithm::sha512, e.pack) +
                  R"("},"env":{"client":"required","server":"unsupported"},"downloads":["https://cdn.modrinth.com/data/F/Faithful.zip"],)"
                  R"("fileSize":)" + std::to_string(e.pack.size()) + R"(}],"dependencies":{"minecraft":"26.3"}})");
    // This pointer is valid until player_of runs again, so the UUID and Health checks have to stay
    // above the two calls that read the instance's own file.
    const auto* player = player_of(member(out, "overrides/saves/Home/level.dat"));
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(nbt::nbt_compound_get(*player, "UUID"), nullptr);
    // Only the UUID is taken out, and the player's other data stays.
    EXPECT_NE(nbt::nbt_compound_get(*player, "Health"), nullptr);
    EXPECT_NE(player_of(read_file(e.instance("share") / "saves/Home/level.dat")), nullptr);
    // The UUID is removed from the exported copy alone: the player's own world must still have it.
    EXPECT_NE(nbt::nbt_compound_get(*player_of(read_file(e.instance("share") / "saves/Home/level.dat")), "UUID"), nullptr);

    // Imported back: the same files, the pack fetched by its address.
    auto back = e.run({"instance", "import", out.string()});
    ASSERT_EQ(back.exit_code, 0) << back.err;
    auto original = import_test::tree_of(e.instance("share"));
    // Takes out of the original what the export leaves behind. The imported tree isn't filtered
    // this way, so a log or a stats file that slipped through makes the comparison fail.
    std::erase_if(original, [](const auto& f) {
        return f.first.starts_with("logs") || f.first == "mod-browser.json" ||
               f.first.find("/.") != std::string::npos ||
               f.first.find("playerdata/p") != std::string::npos || f.first.find("stats") != std::string::npos ||
               f.first.find("advancements") != std::string::npos || f.first.ends_with("session.lock") ||
               f.first.ends_with("/level.dat");
    });
    // The name Share is still in use, so the import lands in share-2.
    auto imported = import_test::tree_of(e.instance("share-2"));
    std::erase_if(imported, [](const auto& f) { return f.first.ends_with("/level.dat"); });
    EXPECT_EQ(imported, original);
}

// Each kind of instance comes back from its own .mrpack as that kind, with
// its version, its loader and its files.
TEST(ExportCommand, AnExportImportedAgainIsTheSameInstance) {
    Exporting e;
    support::FakeMojang mojang;
    // Replaces the Modrinth overrides from the constructor. No installed packs are recorded here,
    // so Mojang's addresses are enough.
    e.env["TORVANE_ENDPOINT_OVERRIDES"] = support::write_endpoint_overrides(e.dir.path(), mojang.prefixes()).string();
    // Writes the launcher's own list of instances in place of create commands, which sets one of
    // each kind at once: Torvane's own, plain Java, and Java with a loader.
    write_file(e.dir / "launcher" / "instances.json",
               R"({"instances":{"plain":{"name":"Plain"},"vanilla":{"name":"Vanilla","java":{"minecraft":"1.21.4"}},)"
               R"("fab":{"name":"Fab","java":{"minecraft":"1.21.4","loader":{"kind":"fabric","version":"0.16.9"}}}}})");
    struct Case {
        std::string id, name;
        // The Java kinds need --java: without it a Java modpack goes to the Modpacks import and
        // makes no instance.
        std::vector<std::string> import;  // the words before the file
        std::string dependencies;
    };
    const Case cases[] = {
        {"plain", "Plain", {"instance", "import"}, R"({"minecraft":"26.3"})"},
        {"vanilla", "Vanilla", {"instance", "import", "--java"}, R"({"minecraft":"1.21.4"})"},
        {"fab", "Fab", {"instance", "import", "--java"}, R"({"minecraft":"1.21.4","fabric-loader":"0.16.9"})"},
    };
    for (const auto& c : cases) {
        write_file(e.instance(c.id) / "options.txt", "fov:80\n");
        write_file(e.instance(c.id) / "config" / "c.txt", c.id);
    }
    write_file(e.instance("fab") / "mods" / "sodium.jar", "jar");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        const fs::path out = e.dir / (c.id + ".mrpack");
        auto exported = e.run({"instance", "export", c.name, "--out", out.string()});
        ASSERT_EQ(exported.exit_code, 0) << exported.err;
        auto index = json::parse(member(out, "modrinth.index.json"));
        ASSERT_TRUE(index);
        EXPECT_EQ(json::to_string(*index->find("dependencies")), c.dependencies);

        auto words = c.import;
        words.push_back(out.string());
        auto back = e.run(words);
        ASSERT_EQ(back.exit_code, 0) << back.err;
        auto listed = json::parse(e.run({"--json", "instance", "list"}).out);
        ASSERT_TRUE(listed);
        // Both point into listed, which therefore has to outlive the checks below.
        const json::Value *original = nullptr, *imported = nullptr;
        for (const auto& entry : *listed->as_array()) {
            if (*entry.find("id") == json::Value(c.id)) original = &entry;
            // The original keeps its name, so the copy is found as, for example, Fab (2).
            if (*entry.find("name") == json::Value(c.name + " (2)")) imported = &entry;
        }
        ASSERT_TRUE(original && imported);
        // Compared as JSON text. The members are dereferenced for plain too, so the listing has to
        // carry java and version for an instance that isn't a Java one.
        EXPECT_EQ(json::to_string(*imported->find("java")), json::to_string(*original->find("java")));
        EXPECT_EQ(json::to_string(*imported->find("version")), json::to_string(*original->find("version")));
        // Nothing is filtered here: these instances hold only files that an export carries, so the
        // trees must be equal in full.
        EXPECT_EQ(import_test::tree_of(imported->find("home")->as_string()->view()), import_test::tree_of(e.instance(c.id)));
    }
}

TEST(ExportCommand, AWorldNamedTwiceGoesInOnce) {
    Exporting e;
    ASSERT_EQ(e.run({"instance", "create", "Twice"}).exit_code, 0);
    write_file(e.instance("twice") / "saves" / "W" / "level.dat", "not gzip");
    const fs::path out = e.dir / "T.zip";
    auto r = e.run({"instance", "export", "Twice", "--format", "zip", "--world", "W", "--world", "W", "--out", out.string()});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    // The repeated --world W counts once, in the number of files and in the list of worlds.
    EXPECT_EQ(r.out, "Exported Twice to " + out.string() + ": 1 files, 0 listed by their Modrinth download, worlds: W.\n");
    EXPECT_EQ(members(out), std::vector<std::string>{"saves/W/level.dat"});
}

TEST(ExportCommand, AFileAtTheDestinationIsReplacedOnlyWithForce) {
    Exporting e;
    ASSERT_EQ(e.run({"instance", "create", "Keep"}).exit_code, 0);
    write_file(e.instance("keep") / "options.txt", "fov:70");
    const fs::path bashrc = e.dir / ".bashrc", notes = e.dir / "notes";
    write_file(bashrc, "alias ll='ls -l'\n");
    // This is the name a temporary file for notes would naturally take, so the export has to write
    // somewhere else and leave this one alone.
    write_file(notes.string() + ".part", "the player's own .part file");
    fs::create_symlink(e.dir / "elsewhere", notes);  // a link pointing nowhere is a file there too
    // Both kinds of occupied destination must be refused, with the path in the message as it was
    // given.
    for (const fs::path& out : {bashrc, notes}) {
        auto refused = e.run({"instance", "export", "Keep", "--out", out.string()});
        EXPECT_EQ(refused.exit_code, 1);
        EXPECT_EQ(refused.err, "error: " + out.string() + " exists: pass --force to replace it\n");
    }
    EXPECT_EQ(read_file(bashrc), "alias ll='ls -l'\n");
    EXPECT_TRUE(fs::is_symlink(notes));
    // fs::exists follows links, so the target is checked by its own path: writing through the link
    // would have created it.
    EXPECT_FALSE(fs::exists(e.dir / "elsewhere"));

    auto forced = e.run({"instance", "export", "Keep", "--format", "zip", "--out", notes.string(), "--force"});
    ASSERT_EQ(forced.exit_code, 0) << forced.err;
    EXPECT_FALSE(fs::is_symlink(notes));
    EXPECT_FALSE(fs::exists(e.dir / "elsewhere")) << "the link is replaced, never written through";
    EXPECT_EQ(members(notes), std::vector<std::string>{"options.txt"});
    // The player's file has survived, and the scan after it makes sure that no other .part was
    // left in the folder.
    EXPECT_EQ(read_file(notes.string() + ".part"), "the player's own .part file");
    for (const auto& entry : fs::directory_iterator(e.dir.path()))
        EXPECT_FALSE(entry.path().filename().string().ends_with(".part") && entry.path() != notes.string() + ".part")
            << entry.path();
}

TEST(ExportCommand, RefusalsAndLevelDatKeptAsIs) {
    Exporting e;
    ASSERT_EQ(e.run({"instance", "create", "Empty"}).exit_code, 0);
    const fs::path out = e.dir / "E.zip";
    // With nothing to share the export must refuse. Removing a file that isn't there is no error,
    // so this works whether or not create wrote an options.txt.
    fs::remove(e.instance("empty") / "options.txt");
    EXPECT_EQ(e.run({"instance", "export", "Empty", "--format", "zip", "--out", out.string()}).err,
              "error: Empty has nothing to share yet: no settings, packs, mods or worlds.\n");
    write_file(e.instance("empty") / "saves" / "W" / "level.dat", "not gzip");
    // An unknown world fails the whole export, and no archive may appear at the destination.
    EXPECT_EQ(e.run({"instance", "export", "Empty", "--world", "Nope", "--out", out.string()}).exit_code, 1);
    EXPECT_FALSE(fs::exists(out));
    ASSERT_EQ(e.run({"instance", "export", "Empty", "--format", "zip", "--world", "W", "--out", out.string()}).exit_code, 0);
    // A level.dat that can't be read as gzip has no UUID to take out, and it goes in byte for byte
    // instead of failing the export.
    EXPECT_EQ(member(out, "saves/W/level.dat"), "not gzip");

    // Calls export_instance directly, so the check has to hold without the command in front. As
    // paths under saves, the first two would name saves itself and the whole instance, so a test
    // for an existing folder isn't enough.
    for (std::string world : {".", "..", "a/b"}) {
        auto refused = exports::export_instance({.instance = e.instance("empty"), .name = "Empty",
                                                 .format = exports::Format::Zip, .worlds = {world}, .downloads = {},
                                                 .destination = e.dir / "x.zip"});
        ASSERT_FALSE(refused);
        EXPECT_EQ(refused.error().message(), "Empty has no world " + world + ".");
    }
    // The finished archive can't take the destination's place: no .part stays.
    write_file(e.instance("empty") / "config" / "c.txt", "c");
    // Makes F.zip a folder with a file in it, which a finished archive can't be renamed over.
    write_file(e.dir / "F.zip" / "inside", "x");
    auto failed = exports::export_instance({.instance = e.instance("empty"), .name = "Empty",
                                            .format = exports::Format::Zip, .worlds = {}, .downloads = {},
                                            .destination = e.dir / "F.zip"});
    ASSERT_FALSE(failed);
    EXPECT_TRUE(failed.error().message().starts_with("Could not export Empty: ")) << failed.error().message();
    EXPECT_FALSE(fs::exists(e.dir / "F.part"));
}

}  // namespace
