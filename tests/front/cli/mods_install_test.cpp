// `mods install` and `mods update` through the built launcher against a fake
// Modrinth and its file server on loopback.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "base/error.hpp"
#include "cli/mods_install.hpp"
#include "content/installed.hpp"
#include "datapacks/datapacks.hpp"
#include "i18n/i18n.hpp"
#include "platform/digest.hpp"
#include "pictures/pictures.hpp"
#include "platform/files.hpp"
#include "json/codec.hpp"
#include "json/reader.hpp"
#include "process.hpp"
#include "torvane-port-pack/check.hpp"
#include "support/fake_http.hpp"
#include "support/fake_mojang.hpp"
#include "torvane-world/gzip.hpp"
#include "torvane-world/nbt.hpp"
#include "support/overrides.hpp"
#include "support/png.hpp"
#include "support/zip_writer.hpp"

namespace {

namespace fs = std::filesystem;
using cli_test::Ran;
using platform::digest::Algorithm;

// One version of a project as Fake::project lists it. Tests fill it by position, so a new field
// belongs at the end, and reaching body means spelling out game and date too. deps are ids of
// required projects.
struct Jar {
    std::string version_id;
    std::string number;
    std::string file;
    std::vector<std::string> loaders;
    std::vector<std::string> deps;
    std::string game = "1.21.1";
    std::string date = "2026-01-01T00:00:00Z";
    std::string body = {};  // empty: "jar {file}"
};

// Holds the temporary folder, the server and the environment the launcher runs in. env is built
// from dir and modrinth, so they must be declared first. The projects handler captures this, so a
// Fake has to stay at the address where it was built.
struct Fake {
    cli_test::TempDir dir;
    support::FakeHttp modrinth;
    // The file server's address is mapped below /cdn/ on the same loopback server, so a file at
    // data/x.jar arrives as /cdn/data/x.jar. Tests count or forbid downloads by that prefix.
    std::map<std::string, std::string> env{
        {"HOME", dir.path().string()},
        {"TORVANE_HOME", (dir / "game").string()},
        {"TORVANE_LAUNCHER_HOME", (dir / "launcher").string()},
        {"TORVANE_MOD_INDEX", (dir / "index.json").string()},
        {"TORVANE_ENDPOINT_OVERRIDES",
         support::write_endpoint_overrides(dir.path(), {{"https://api.modrinth.com/", modrinth.url("/")},
                                                        {"https://cdn.modrinth.com/", modrinth.url("/cdn/")}})
             .string()}};

    // /v2/projects answers the known ids of its JSON list, in its own order.
    std::map<std::string, std::string> project_bodies;

    Fake() {
        fs::create_directories(dir / "launcher");
        std::ofstream(dir / "index.json") << R"({"schema": 1, "projects": [], "revoked": []})";
        // Runs at request time and reads project_bodies then, so projects added after the
        // constructor are answered too.
        modrinth.route("GET", "/v2/projects", [this](const support::LoggedRequest& request) {
            std::string ids = percent_decoded(request.query);
            std::string out;
            // Walks the ids backwards, so with several ids the reply's order differs from a sorted
            // request and a caller that pairs by position is caught. The id is matched with its
            // quotes, so lib isn't found inside a longer id.
            for (auto it = project_bodies.rbegin(); it != project_bodies.rend(); ++it)
                if (ids.find("\"" + it->first + "\"") != std::string::npos)
                    out += (out.empty() ? "" : ",") + it->second;
            return support::Reply{.body = "[" + out + "]"};
        });
    }
    // Turns %5B%22lib%22%5D into ["lib"]. A % without two characters after it is kept as it
    // stands, a + isn't turned into a space, and text without a % comes back unchanged. Two
    // characters that don't start as hex make std::stoi throw.
    static std::string percent_decoded(std::string_view text) {
        std::string out;
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '%' && i + 2 < text.size()) {
                out += static_cast<char>(std::stoi(std::string(text.substr(i + 1, 2)), nullptr, 16));
                i += 2;
            } else {
                out += text[i];
            }
        }
        return out;
    }
    fs::path instance(const std::string& id) const { return dir / "game" / "instances" / id; }
    // Takes the members inside the instances object, keyed by instance id, and replaces the whole
    // file, so a test passes its instances in one call. It doesn't make their folders.
    void instances(const std::string& records) {
        std::ofstream(dir / "launcher" / "instances.json") << R"({"instances":{)" << records << "}}";
    }
    // Serves a project whole: its own record, its version list and each version's file. loaders is
    // spliced in as JSON and so comes with its quotes, while a Jar's loaders are bare words.
    // Calling it again for the same id replaces the record and the list.
    void project(const std::string& id, const std::string& type, const std::string& loaders,
                 const std::vector<Jar>& versions) {
        project_bodies[id] = fmt::format(
            R"({{"id": "{0}", "slug": "{0}", "title": "Title {0}", "project_type": "{1}",
                "game_versions": ["1.21.1"], "loaders": [{2}]}})",
            id, type, loaders);
        modrinth.route("GET", "/v2/project/" + id, support::Reply{.body = project_bodies[id]});
        std::string list = "[";
        for (const auto& v : versions) {
            // Size and digest further down are computed from this same body, so a download matches
            // what the list promises, unless a test re-routes the file or writes its own list.
            const std::string body = v.body.empty() ? "jar " + v.file : v.body;
            modrinth.route("GET", "/cdn/data/" + v.file, support::Reply{.body = body});
            std::string loaders_json, deps_json;
            for (const auto& l : v.loaders) loaders_json += (loaders_json.empty() ? "\"" : ", \"") + l + "\"";
            for (const auto& d : v.deps)
                deps_json += fmt::format(R"({}{{"project_id": "{}", "dependency_type": "required"}})",
                                         deps_json.empty() ? "" : ", ", d);
            // list starts as "[", so a length above 1 means an entry is there already and a comma
            // has to come first.
            list += fmt::format(
                R"({}{{"id": "{}", "version_number": "{}", "date_published": "{}", "game_versions": ["{}"],
                    "loaders": [{}], "dependencies": [{}],
                    "files": [{{"url": "https://cdn.modrinth.com/data/{}", "filename": "{}", "primary": true,
                                "size": {}, "hashes": {{"sha512": "{}"}}}}]}})",
                list.size() > 1 ? ", " : "", v.version_id, v.number, v.date, v.game, loaders_json, deps_json, v.file,
                v.file, body.size(), platform::digest::hex_of(Algorithm::sha512, body));
        }
        modrinth.route("GET", "/v2/project/" + id + "/version", support::Reply{.body = list + "]"});
    }
    Ran run(std::vector<std::string> args) const { return cli_test::run_program(cli_test::launcher_path(), args, env); }
};

std::string sha512_of(const std::string& file) { return platform::digest::hex_of(Algorithm::sha512, "jar " + file); }

// A snapshot to compare before and after: relative path to content, with folders mapped to an
// empty string so a stray folder shows up too. A root that doesn't exist gives an empty map.
std::map<std::string, std::string> tree(const fs::path& root) {
    std::map<std::string, std::string> out;
    if (!fs::exists(root)) return out;
    // Everything, hidden entries too: a content change leaves no lock file behind.
    for (const auto& e : fs::recursive_directory_iterator(root))
        out[fs::relative(e.path(), root).string()] = e.is_regular_file() ? platform::read_bytes(e.path()).value() : "";
    return out;
}

}  // namespace

TEST(ModsInstall, JavaInstancesTakeTheLoadersBuildWithItsDependencies) {
    Fake f;
    // Three instances: q and k play Quilt, v has no loader. k is kept apart from q so the failing
    // download can be tried on an instance where nothing is installed yet.
    f.instances(R"("q": {"java": {"minecraft": "1.21.1", "loader": {"kind": "quilt", "version": "0.27"}}},)"
                R"("v": {"java": {"minecraft": "1.21.1"}},)"
                R"("k": {"java": {"minecraft": "1.21.1", "loader": {"kind": "quilt", "version": "0.27"}}})");
    for (const char* id : {"q", "v", "k"}) fs::create_directories(f.instance(id));
    // lib and tool have just Fabric builds and api a Quilt one, so a Quilt instance has to accept
    // both. lib is needed by tool and by api, so it is reached twice.
    f.project("lib", "mod", "\"fabric\"", {{"l1", "1.0", "lib.jar", {"fabric"}, {}}});
    f.project("api", "mod", "\"quilt\"", {{"a1", "2.0", "api.jar", {"quilt"}, {"lib"}}});
    f.project("tool", "mod", "\"fabric\"", {{"t1", "3.0", "tool.jar", {"fabric"}, {"api", "lib"}}});

    Ran installed = f.run({"mods", "install", "tool", "--instance", "q"});
    ASSERT_EQ(installed.exit_code, 0) << installed.err;
    // Dependencies are placed before what needs them: tool wants api and lib, api wants lib, which
    // gives lib, api, tool. lib appears once although two projects ask for it.
    EXPECT_EQ(installed.out, "Title lib 1.0: mods/lib.jar (SHA-512:" + sha512_of("lib.jar") + ")\n" +
                                 "Title api 2.0: mods/api.jar (SHA-512:" + sha512_of("api.jar") + ")\n" +
                                 "Title tool 3.0: mods/tool.jar (SHA-512:" + sha512_of("tool.jar") + ")\n");
    EXPECT_EQ(platform::read_text(f.instance("q") / "mods/api.jar").value(), "jar api.jar");

    Ran vanilla = f.run({"mods", "install", "tool", "--instance", "v"});
    EXPECT_EQ(vanilla.exit_code, 1);
    EXPECT_EQ(vanilla.err, "error: This instance plays vanilla Minecraft 1.21.1: give it a loader (Fabric, Quilt...) for mods.\n");
    Ran nothing = f.run({"mods", "update", "--instance", "v"});
    EXPECT_EQ(nothing.err, "error: Nothing installed from the browser yet.\n");

    // The third of three downloads fails: the two placed before it stay placed and recorded.
    ASSERT_TRUE(platform::write_atomically(f.instance("k") / "mod-browser.json", "{\"entries\": []}"));
    // This route stays at 500 for the rest of the test. The update on q further down isn't hit by
    // it, as the newer version is a file of its own, tool-2.jar.
    f.modrinth.route("GET", "/cdn/data/tool.jar", support::Reply{.status = 500});
    Ran failed = f.run({"mods", "install", "tool", "--instance", "k"});
    EXPECT_EQ(failed.exit_code, 1);
    EXPECT_EQ(failed.err, "error: https://cdn.modrinth.com/data/tool.jar answered 500.\n");
    auto kept = tree(f.instance("k"));
    EXPECT_EQ(kept["mods/lib.jar"], "jar lib.jar");
    EXPECT_EQ(kept["mods/api.jar"], "jar api.jar");
    EXPECT_FALSE(kept.contains("mods/tool.jar"));
    std::vector<std::string> recorded;
    // The record keeps the order of placing and ends where the third download failed.
    for (const auto& e : content::read_installed_entries(f.instance("k"))) recorded.push_back(e.file);
    EXPECT_EQ(recorded, (std::vector<std::string>{"mods/lib.jar", "mods/api.jar"}));

    // An update keeps a mod that was off off; --check only says what is newer.
    Ran off = f.run({"mods", "disable", "tool", "--instance", "q"});
    ASSERT_EQ(off.exit_code, 0) << off.err;
    // Replaces tool's version list with a single newer version, so 3.0 is what q has on record and
    // 3.1 what Modrinth now offers. lib and api keep theirs.
    f.project("tool", "mod", "\"fabric\"",
              {{"t2", "3.1", "tool-2.jar", {"fabric"}, {"api", "lib"}, "1.21.1", "2026-02-01T00:00:00Z"}});
    Ran check = f.run({"mods", "update", "tool", "--check", "--instance", "q"});
    EXPECT_EQ(check.exit_code, 0) << check.err;
    EXPECT_EQ(check.out, "Title tool 3.0: 3.1 is available.\n");
    Ran update = f.run({"mods", "update", "tool", "--instance", "q"});
    ASSERT_EQ(update.exit_code, 0) << update.err;
    EXPECT_EQ(update.out, "Title lib 1.0: mods/lib.jar\nTitle api 2.0: mods/api.jar\nTitle tool 3.1: mods/tool-2.jar\n");
    // The three lines belong together: the new file takes over the .disabled ending, the old one
    // is gone, and no enabled copy lies beside it to be loaded as well.
    EXPECT_TRUE(fs::exists(f.instance("q") / "mods/tool-2.jar.disabled"));
    EXPECT_FALSE(fs::exists(f.instance("q") / "mods/tool.jar.disabled"));
    EXPECT_FALSE(fs::exists(f.instance("q") / "mods/tool-2.jar"));

    // Checking everything asks for the projects together and for each one's versions.
    f.modrinth.clear_log();
    Ran all = f.run({"mods", "update", "--check", "--instance", "q"});
    EXPECT_EQ(all.exit_code, 0) << all.err;
    EXPECT_EQ(all.out, "Title lib 1.0: up to date.\nTitle api 2.0: up to date.\nTitle tool 3.1: up to date.\n");
    // A multiset, so asking twice for the same path fails the comparison. Three projects cost four
    // requests: one for the projects together and one per version list.
    std::multiset<std::string> asked;
    for (const auto& r : f.modrinth.requests()) asked.insert(r.path);
    EXPECT_EQ(asked, (std::multiset<std::string>{"/v2/projects", "/v2/project/lib/version", "/v2/project/api/version",
                                                 "/v2/project/tool/version"}));
}

TEST(ModsInstall, PacksDataPacksAndRefusals) {
    Fake f;
    fs::create_directories(f.dir / "game");
    f.project("pack", "resourcepack", "\"minecraft\"", {{"p1", "1.0", "pack.zip", {"minecraft"}, {}, "26.3"}});
    // Modrinth's type here is mod; the datapack loader is what makes the launcher treat it as a
    // data pack.
    f.project("tweaks", "mod", "\"datapack\"", {{"d1", "1.0", "tweaks.zip", {"datapack"}, {}, "26.3"}});
    fs::create_directories(f.dir / "game/resourcepacks");
    // A file of the same name that no record knows, with bytes of its own. The install has to
    // refuse and not overwrite it.
    ASSERT_TRUE(platform::write_atomically(f.dir / "game/resourcepacks/pack.zip", "mine"));

    Ran foreign = f.run({"mods", "install", "pack"});
    EXPECT_EQ(foreign.exit_code, 1);
    EXPECT_EQ(foreign.err,
              "error: resourcepacks/pack.zip is already there and wasn't installed by the browser: move it away "
              "first, or keep it.\n");
    fs::remove(f.dir / "game/resourcepacks/pack.zip");
    Ran placed = f.run({"--json", "mods", "install", "pack"});
    ASSERT_EQ(placed.exit_code, 0) << placed.err;
    EXPECT_NE(placed.out.find("\"file\": \"resourcepacks/pack.zip\""), std::string::npos) << placed.out;
    EXPECT_EQ(content::read_installed_entries(f.dir / "game").size(), 1u);

    f.modrinth.clear_log();
    Ran datapack = f.run({"mods", "install", "tweaks"});
    EXPECT_EQ(datapack.exit_code, 1);
    EXPECT_EQ(datapack.err, "error: Title tweaks is a data pack: say which world with --world.\n");
    // The question of the world is settled before the download: refusing costs no request to the
    // file server.
    for (const auto& request : f.modrinth.requests()) EXPECT_EQ(request.path.find("/cdn/"), std::string::npos);

    Ran curse = f.run({"mods", "install", "x", "--source", "curseforge"});
    EXPECT_EQ(curse.err, "error: CurseForge support is coming soon.\n");
}

// Puts the metadata file in front of the given entries. The id goes into the TOML as it stands,
// which lets a test pass an odd one such as ../x; the version is 1.0 throughout.
std::string neoforge_jar(std::string_view id, std::vector<support::ZipEntry> entries) {
    entries.insert(entries.begin(),
                   {"META-INF/neoforge.mods.toml",
                    fmt::format("license = \"MIT\"\n[[mods]]\nmodId = \"{}\"\nversion = \"1.0\"\n", id)});
    return support::write_zip(entries);
}

// One such file counts as one block in the check's summary; its namespace is fixed to ruby.
support::ZipEntry blockstate(std::string_view name) {
    return {fmt::format("assets/ruby/blockstates/{}.json", name), R"({"variants": {"": {"model": "ruby:block/x"}}})"};
}

support::ZipEntry item_model(std::string_view ns, std::string_view name) {
    return {fmt::format("assets/{}/models/item/{}.json", ns, name), R"({"parent": "item/generated"})"};
}

// The checks run in the program on the jars the fake CDN serves.
TEST(ModsInstall, JavaModsAreCheckedInTheProgramAndTheirCarryInstalled) {
    Fake f;
    fs::create_directories(f.dir / "game");
    fs::create_directories(f.instance("two"));
    // Jar is filled by position up to body, the last field. The version id and the file name
    // derive from the project id: ruby gives ruby1 and ruby-1.0.jar.
    auto serve = [&](const std::string& id, std::string body) {
        f.project(id, "mod", "\"neoforge\"", {{id + "1", "1.0", id + "-1.0.jar", {"neoforge"}, {}, "1.21.1",
                                               "2026-01-01T00:00:00Z", std::move(body)}});
    };
    serve("ruby", neoforge_jar("ruby", {blockstate("ruby_block"), item_model("ruby", "ruby"),
                                        item_model("ruby", "ruby_gem"), item_model("ruby", "ruby_dust")}));
    // Listed for 1.21.1 like the others, but its recipes lie in data/olden/recipes, a folder
    // Minecraft 1.21 renamed to recipe. The verdict comes from the jar's content, not from
    // Modrinth's list.
    serve("olden", neoforge_jar("olden", {{"data/olden/recipes/a.json", "{}"}, {"data/olden/recipes/b.json", "{}"}}));
    // Unpacked, 70 classes of 15 MiB are 1050 MiB, just over the 1024 MiB in 1 GiB. The zeros are
    // deflated once and the result reused, so the jar that is served stays small.
    const std::string zeros(15u * 1024 * 1024, '\0');
    const std::string deflated = support::deflate_raw(zeros);
    std::vector<support::ZipEntry> bomb;
    for (int i = 0; i < 70; ++i) {
        support::ZipEntry e{fmt::format("c{}.class", i)};
        e.deflated_body = deflated;
        // Size and checksum are those of the real content, so the total is what the check trips
        // over, not an entry that contradicts itself.
        e.claimed_size = zeros.size();
        e.claimed_crc = support::crc32_of(zeros);
        bomb.push_back(std::move(e));
    }
    serve("bomb", neoforge_jar("bomb", bomb));
    f.project("shiny", "resourcepack", "\"minecraft\"", {{"shiny1", "1.0", "shiny.zip", {"minecraft"}, {}}});

    Ran checked = f.run({"mods", "check", "ruby", "--everything"});
    ASSERT_EQ(checked.exit_code, 0) << checked.err;
    EXPECT_EQ(checked.out,
              "Title ruby 1.0 (neoforge ruby): Works. Content only: 1 block, 3 items, blocks take the closest vanilla "
              "block's shape, hardness and sounds port.\n"
              "  ports: 1 block\n  ports: 3 items\n"
              "  ports: blocks take the closest vanilla block's shape, hardness and sounds\n");
    Ran as_json = f.run({"--json", "mods", "check", "ruby", "--everything"});
    ASSERT_EQ(as_json.exit_code, 0) << as_json.err;
    EXPECT_TRUE(as_json.out.starts_with(R"({"mod_id":"ruby","name":"","version":"1.0",)")) << as_json.out;
    EXPECT_TRUE(as_json.out.ends_with(R"("label":"Works"})" "\n")) << as_json.out;
    EXPECT_EQ(f.modrinth.count("/cdn/data/ruby-1.0.jar"), 1u);  // the second check is the cached one

    // out_start is compared as a prefix and err as a suffix, so an empty string there accepts
    // whatever was printed. A jar that doesn't run still exits 0 from check; one that can't be
    // checked exits 1.
    const struct {
        std::string project;
        int exit_code;
        std::string out_start;
        std::string err;
    } cases[] = {
        {"olden", 0,
         "Title olden 1.0 (neoforge olden): Doesn't run. Made for Minecraft 1.20 or older: Torvane ports mods made for "
         "1.21 and later.\n",
         ""},
        {"bomb", 1, "", "its classes unpack to more than 1 GiB\n"},
        {"shiny", 1, "", "error: Title shiny isn't a Java mod.\n"},
    };
    for (const auto& c : cases) {
        Ran ran = f.run({"mods", "check", c.project, "--everything"});
        EXPECT_EQ(ran.exit_code, c.exit_code) << c.project << ": " << ran.err;
        EXPECT_TRUE(ran.out.starts_with(c.out_start)) << c.project << ": " << ran.out;
        EXPECT_TRUE(ran.err.ends_with(c.err)) << c.project << ": " << ran.err;
    }

    Ran installed = f.run({"mods", "install", "ruby", "--everything"});
    ASSERT_EQ(installed.exit_code, 0) << installed.err;
    // The mod lands in a folder named by its id, with a manifest that says which jar it came from;
    // the list file read below has it switched on.
    EXPECT_TRUE(platform::read_text(f.dir / "game/torvane-mods/ruby/torvane-mod.toml")
                    .value()
                    .starts_with("# Carried over from ruby-1.0.jar by torvane-port-pack, for local use only.\n"));
    EXPECT_TRUE(fs::exists(f.dir / "game/torvane-mods/ruby/data/ruby/torvane/block/ruby_block.json"));
    EXPECT_EQ(platform::read_text(f.dir / "game/torvane-mods.txt").value(), "mod.ruby:true\n");
    Ran second = f.run({"mods", "install", "ruby", "--everything", "--instance", "two"});
    ASSERT_EQ(second.exit_code, 0) << second.err;
    // One download has served two checks and two installs, the second into another instance.
    EXPECT_EQ(f.modrinth.count("/cdn/data/ruby-1.0.jar"), 1u);
    Ran refused = f.run({"mods", "install", "olden", "--everything"});
    EXPECT_EQ(refused.exit_code, 1);
    EXPECT_EQ(refused.err, "error: Title olden doesn't run in Torvane: Made for Minecraft 1.20 or older: Torvane ports "
                           "mods made for 1.21 and later.\n");
}

TEST(ModsInstall, DataPacksGoIntoAWorld) {
    Fake f;
    fs::create_directories(f.dir / "tmp");
    // Points temporary files into the test's own folder, so the last line can see whether the
    // launcher left one behind.
    f.env["TMPDIR"] = (f.dir / "tmp").string();
    // The smallest level.dat this test needs: a gzipped NBT root with an empty name, holding Data
    // with a LevelName. The folder is W and the name is Castle, so the output shows which of the
    // two is printed.
    nbt::Compound data;
    data[nbt::java_string_from_text("LevelName")] = nbt::Tag(nbt::java_string_from_text("Castle"));
    nbt::Compound root;
    root[nbt::java_string_from_text("Data")] = nbt::Tag(std::move(data));
    const auto level = world::gzip_deflate(*nbt::nbt_write(nbt::NamedTag{u"", nbt::Tag(std::move(root))}));
    fs::create_directories(f.dir / "game/saves/W");
    ASSERT_TRUE(platform::write_atomically(f.dir / "game/saves/W/level.dat", level));
    const std::string mcmeta = R"({"pack": {"pack_format": 48, "description": "d"}})";
    Jar tweaks{"t1", "1.0", "tweaks.zip", {"datapack"}, {}, "26.3"};
    tweaks.body = support::make_zip({{"pack.mcmeta", mcmeta}, {"data/t/function/a.mcfunction", "say hi"}});
    // Nothing in this pack is of a kind that is run, and the refusal counts what was found: 2
    // recipes and 1 loot table.
    Jar loot{"l1", "2.0", "loot.zip", {"datapack"}, {}, "26.3"};
    loot.body = support::make_zip({{"pack.mcmeta", mcmeta},
                                   {"data/l/recipe/a.json", "{}"},
                                   {"data/l/recipe/b.json", "{}"},
                                   {"data/l/loot_table/c.json", "{}"}});
    f.project("tweaks", "mod", "\"datapack\"", {tweaks});
    f.project("loot", "mod", "\"datapack\"", {loot});

    Ran added = f.run({"mods", "install", "tweaks", "--world", "W"});
    ASSERT_EQ(added.exit_code, 0) << added.err;
    EXPECT_EQ(added.out, "Title tweaks 1.0 is in Castle's data packs as tweaks.zip: the game turns it on when the world "
                         "opens. Runs its 1 function.\n");
    EXPECT_TRUE(fs::exists(f.dir / "game/saves/W/datapacks/tweaks.zip"));
    Ran refused = f.run({"mods", "install", "loot", "--world", "W"});
    EXPECT_EQ(refused.exit_code, 1);
    EXPECT_EQ(refused.err, "error: Title loot would change nothing in Torvane yet: it has no functions, predicates or "
                           "item modifiers, and Torvane doesn't read its 2 recipes, 1 loot table yet.\n");
    EXPECT_TRUE(fs::is_empty(f.dir / "tmp"));
}

// The printed sentences are the lookup's, their values filled in after it.
TEST(ModsInstall, PrintedSentencesGoThroughTheLookup) {
    constexpr i18n::Language german = 3;
    // Keys are the English sentences with their placeholders, so the lookup must happen before
    // values go in. The German text moves {file} in front of {world}, which works because the
    // placeholders are named.
    i18n::testing::replace_catalogue(german, R"({
        "{title} {version} is in {world}'s data packs as {file}: the game turns it on when the world opens. {support}":
            "{title} {version} liegt als {file} in den Datenpaketen von {world}. {support}",
        "Runs its {list}.": "Führt {list} aus.",
        "  not ported: {item}": "  nicht portiert: {item}",
        "{title} {number}: up to date.": "{title} {number}: aktuell.",
        "{title} {number}: {new} is available.": "{title} {number}: {new} ist verfügbar."})");
    i18n::set_language(german);
    // This test calls the print functions in its own process, so the language set above applies to
    // them; no launcher is started.
    mods::WorldDatapack placed{.world = "W", .world_name = "Castle", .title = "Tweaks", .file = "tweaks.zip",
                               .version = "1.0", .runs = {{"function", 1}}, .not_read = {},
                               .support = datapacks::datapack_support_summary({{{"function", 1}}, {}})};
    installed::Entry entry;
    entry.title = "Bridges";
    entry.number = "2.0";
    entry.file = "torvane-mods/bridges";
    entry.checksum = "abc";
    entry.skipped = {"a menu"};
    testing::internal::CaptureStdout();
    cli::print_install(placed, false);
    cli::print_install(mods::Installed{{entry}}, false);
    cli::print_update({.entry = entry, .state = mods::EntryUpdate::State::UpToDate});
    cli::print_update({.entry = entry, .state = mods::EntryUpdate::State::Available, .available = "3.0"});
    const std::string printed = testing::internal::GetCapturedStdout();
    // Language and catalogue belong to the process, not to the test, so both are put back before
    // the comparison; otherwise later tests in this program would print German.
    i18n::set_language(i18n::english);
    i18n::testing::replace_catalogue(german, std::string(i18n::catalogue(german)));
    EXPECT_EQ(printed,
              "Tweaks 1.0 liegt als tweaks.zip in den Datenpaketen von Castle. Führt 1 function aus.\n"
              "Bridges 2.0: torvane-mods/bridges (abc)\n  nicht portiert: a menu\n"
              "Bridges 2.0: aktuell.\nBridges 2.0: 3.0 ist verfügbar.\n");
}

// A registry modpack's line names its mods, and a pack without any is told
// without an empty list.
TEST(ModsInstall, ARegistryModpacksLineNamesItsModsOrNone) {
    struct Case {
        std::vector<std::string> mods;
        std::string line;
    };
    const Case cases[] = {
        {{"gems", "ores"}, "Pack 1.0 is installed as its own profile, with gems, ores.\n"},
        {{}, "Pack 1.0 is installed as its own profile.\n"},
    };
    for (const auto& c : cases) {
        mods::RegistryModpack pack{{"/tmp/packs/pack", {"pack", "Pack", "1.0", "", c.mods}}};
        testing::internal::CaptureStdout();
        cli::print_install(pack, false);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.line + "Play it: torvane-launcher modpack play pack\n");
    }
}

// A Modrinth modpack is imported as a port of its own and ported: its jar
// comes from the same CDN and its content is carried over.
TEST(ModsInstall, AModrinthModpackIsImportedAndPortedAsItsOwnPack) {
    Fake f;
    // NeoForge's Maven knows no universal jar here: the port goes on without one.
    f.env["TORVANE_ENDPOINT_OVERRIDES"] =
        support::write_endpoint_overrides(f.dir.path(), {{"https://api.modrinth.com/", f.modrinth.url("/")},
                                                         {"https://cdn.modrinth.com/", f.modrinth.url("/cdn/")},
                                                         {"https://maven.neoforged.net/", f.modrinth.url("/maven/")}})
            .string();
    fs::create_directories(f.dir / "game");
    const std::string ruby = neoforge_jar("ruby", {blockstate("ruby_block"), item_model("ruby", "ruby")});
    // The digest of the jar's real bytes. It has to appear in the version lookup and in the pack's
    // index alike, or the two would speak of different files.
    const std::string ruby_sha1 = platform::digest::hex_of(Algorithm::sha1, ruby);
    f.modrinth.route("GET", "/cdn/data/ruby-1.0.jar", support::Reply{.body = ruby});
    f.modrinth.route("POST", "/v2/version_files",
                     support::Reply{.body = fmt::format(R"({{"{}": {{"project_id": "rubyp", "version_number": "1.0"}}}})",
                                                        ruby_sha1)});
    const std::string index = fmt::format(
        R"({{"formatVersion": 1, "name": "Cozy", "dependencies": {{"minecraft": "1.21.1", "neoforge": "21.1.77"}},
            "files": [{{"path": "mods/ruby-1.0.jar", "hashes": {{"sha1": "{}"}},
                        "downloads": ["https://cdn.modrinth.com/data/ruby-1.0.jar"]}}]}})",
        ruby_sha1);
    // The pack is itself a version file: a zip with just the index in it, while the jar comes from
    // the download link inside.
    f.project("cozy-pack", "modpack", "\"neoforge\"",
              {{"c1", "1.0", "cozy.mrpack", {"neoforge"}, {}, "1.21.1", "2026-01-01T00:00:00Z",
                support::write_zip({{"modrinth.index.json", index}})}});
    // Put straight into project_bodies, so rubyp is answered in the joint projects request and has
    // no route or version list of its own.
    f.project_bodies["rubyp"] = R"({"id": "rubyp", "slug": "ruby", "title": "Ruby", "categories": ["decoration"],
        "client_side": "required", "server_side": "required", "license": {"id": "MIT"}})";
    // The pack's own icon becomes the new instance's, at 128 pixels.
    f.modrinth.route("GET", "/v2/project/cozy-pack",
                     support::Reply{.body = R"({"id": "cozy-pack", "slug": "cozy-pack", "title": "Title cozy-pack",
                        "project_type": "modpack", "game_versions": ["1.21.1"], "loaders": ["neoforge"],
                        "icon_url": "https://cdn.modrinth.com/data/cozy/icon.png"})"});
    // Twice as wide as high and larger than the limit, so both the scaling and the kept
    // proportions show: 300 x 150 becomes 128 x 64, as 150 * 128 / 300 is 64.
    f.modrinth.route("GET", "/cdn/data/cozy/icon.png", support::Reply{.body = support::png_bytes(300, 150)});

    const fs::path port = f.dir / "game/ports/cozy";
    // The second round installs over the first round's port and prints JSON, so what follows holds
    // for a fresh import and for a repeated one.
    for (const bool json : {false, true}) {
        std::vector<std::string> args = {"mods", "install", "cozy-pack"};
        if (json) args.insert(args.begin(), "--json");
        Ran installed = f.run(args);
        ASSERT_EQ(installed.exit_code, 0) << installed.err;
        if (json) {
            // The port's own record, as `modpack list --json` prints it.
            const auto record = json::parse(installed.out);
            ASSERT_TRUE(record) << installed.out;
            EXPECT_EQ(*record->find("pack")->as_string(), "cozy");
            EXPECT_EQ(*record->find("summary")->as_string(), "Minecraft 1.21.1  \u00B7  neoforge 21.1.77  \u00B7  1 files");
        } else {
            EXPECT_TRUE(installed.out.starts_with("Cozy is imported and ported: ")) << installed.out;
            EXPECT_TRUE(installed.out.ends_with(" (Minecraft 1.21.1  \u00B7  neoforge 21.1.77  \u00B7  1 files)\n"
                                                "Play it: torvane-launcher modpack play cozy\n"))
                << installed.out;
        }
        EXPECT_TRUE(fs::exists(port / "mods/ruby/carry/torvane-mod.toml"));
        EXPECT_NE(installed.err.find("\nloader: "), std::string::npos) << installed.err;
    }
    // Asked for once per install: a jar that wasn't there is tried again the next time.
    EXPECT_EQ(f.modrinth.count("/maven/releases/net/neoforged/neoforge/21.1.77/neoforge-21.1.77-universal.jar"), 2u);
    // The bound of 1000 lies far above 128, so decoding doesn't shrink the picture and the size
    // read is the stored one.
    const auto icon = pictures::decode_picture_fitted(port / "home/icon.png", 1000);
    ASSERT_TRUE(icon) << icon.error().message();
    EXPECT_EQ((pictures::Size{icon->width, icon->height}), (pictures::Size{128, 64}));
    // Fetched once over both installs.
    EXPECT_EQ(f.modrinth.count("/cdn/data/cozy/icon.png"), 1u);

    // A port that fails keeps the import and says so.
    fs::remove_all(port / "jars");
    std::ofstream(port / "jars") << "a file where the jars go";
    Ran failed = f.run({"mods", "install", "cozy-pack"});
    EXPECT_EQ(failed.exit_code, 1);
    EXPECT_NE(failed.err.find(fmt::format("\nerror: Cozy is imported, but porting it failed: {}: ", (port / "jars").string())),
              std::string::npos)
        << failed.err;
    EXPECT_TRUE(fs::exists(port / "pack.json"));
    EXPECT_TRUE(fs::exists(port / "coverage.json"));
}

// An install is refused when the checked jar would take an id or namespace
// an installed mod has, or would be carried under a name that isn't plain.
TEST(ModsInstall, AJavaModTakingAnInstalledModsIdOrNamespaceIsRefused) {
    Fake f;
    fs::create_directories(f.dir / "game");
    auto serve = [&](const std::string& id, std::string body) {
        f.project(id, "mod", "\"neoforge\"", {{id + "1", "1.0", id + "-1.0.jar", {"neoforge"}, {}, "1.21.1",
                                               "2026-01-01T00:00:00Z", std::move(body)}});
    };
    serve("glass", neoforge_jar("glass", {item_model("glass", "glass")}));
    // Its own recipe names a tag of glass's namespace, which the jar brings along.
    serve("copy", neoforge_jar("copy", {item_model("copy", "copy"),
                                        {"data/glass/tags/item/panes.json", R"({"values": []})"},
                                        {"data/copy/recipe/r.json",
                                         R"({"type": "minecraft:smelting", "ingredient": "#glass:panes", "result": {"id": "copy:copy"}})"}}));
    // A different project and file, but the mod id inside is glass again.
    serve("again", neoforge_jar("glass", {item_model("glass", "other")}));
    // As a folder name below torvane-mods, ../x would lead to game/x, which is looked for at the
    // end.
    serve("climber", neoforge_jar("../x", {item_model("x", "x")}));

    Ran installed = f.run({"mods", "install", "glass", "--everything"});
    ASSERT_EQ(installed.exit_code, 0) << installed.err;
    struct Case {
        std::string project;
        std::string err;
    };
    // copy is refused for its file under data/glass although its own id is free, again for its id,
    // and climber for the form of its id.
    const Case cases[] = {
        {"copy", "error: Title copy shares its id or namespace with Title glass, installed already: remove one first.\n"},
        {"again", "error: Title again shares its id or namespace with Title glass, installed already: remove one first.\n"},
        {"climber", "error: Title climber doesn't run in Torvane: Can't be carried over: mod id \"../x\" is not "
                    "[a-z0-9_]{1,64}: rename it before carrying over\n"},
    };
    for (const auto& c : cases) {
        Ran refused = f.run({"mods", "install", c.project, "--everything"});
        EXPECT_EQ(refused.exit_code, 1) << c.project;
        EXPECT_EQ(refused.err, c.err);
    }
    EXPECT_FALSE(fs::exists(f.dir / "game/torvane-mods/copy"));
    EXPECT_FALSE(fs::exists(f.dir / "game/x"));
    // The list still names glass alone, so a refusal leaves no trace in it.
    EXPECT_EQ(platform::read_text(f.dir / "game/torvane-mods.txt").value(), "mod.glass:true\n");
}

// What a Modrinth answer names is checked before any byte is fetched or kept:
// a file name with path steps, a host that isn't a file server, a wrong digest.
TEST(ModsInstall, AnAnswersNamesAndHostsNeverReachTheDisk) {
    Fake f;
    fs::create_directories(f.dir / "game");
    struct Case {
        std::string url, filename, sha512, error;
    };
    const std::string body = "zip bytes";
    const std::string good = platform::digest::hex_of(Algorithm::sha512, body);
    // In the first three cases the name or the host is wrong and the digest right; in the last,
    // name and host are fine and the digest is wrong. That split lets the loop tell by the digest
    // whether a download may happen.
    const std::vector<Case> cases = {
        {"https://cdn.modrinth.com/data/x.zip", "../../escape.zip", good,
         "error: \"../../escape.zip\" isn't a plain file name.\n"},
        {"https://cdn.modrinth.com/data/x.zip", "..\\escape.zip", good,
         "error: \"..\\\\escape.zip\" isn't a plain file name.\n"},
        {"https://elsewhere.example/x.zip", "x.zip", good,
         "error: https://elsewhere.example/x.zip isn't on Modrinth's, CurseForge's or Torvane's file servers, or a "
         "GitHub release.\n"},
        {"https://cdn.modrinth.com/data/x.zip", "x.zip", std::string(128, '0'),
         "error: The SHA-512 checksum doesn't match: the file isn't the one its source lists. Nothing was "
         "installed.\n"},
    };
    f.modrinth.route("GET", "/cdn/data/x.zip", support::Reply{.body = body});
    for (const auto& c : cases) {
        // The project is written out by hand, because Fake::project would compute a matching
        // address and digest itself.
        f.project_bodies["pack"] = R"({"id": "pack", "slug": "pack", "title": "Title pack", "project_type":
            "resourcepack", "game_versions": ["26.3"], "loaders": ["minecraft"]})";
        f.modrinth.route("GET", "/v2/project/pack", support::Reply{.body = f.project_bodies["pack"]});
        // Doubles backslashes so the name is valid inside JSON: ..\escape.zip is sent as
        // ..\\escape.zip and parsed back to one backslash. \e on its own is no JSON escape.
        auto quoted = [](std::string text) {
            std::string out;
            for (char ch : text) out += ch == '\\' ? std::string("\\\\") : std::string(1, ch);
            return out;
        };
        f.modrinth.route("GET", "/v2/project/pack/version",
                         support::Reply{.body = fmt::format(
                                            R"([{{"id": "v1", "version_number": "1.0", "date_published": "2026-01-01T00:00:00Z",
                                                 "game_versions": ["26.3"], "loaders": ["minecraft"], "dependencies": [],
                                                 "files": [{{"url": "{}", "filename": "{}", "primary": true, "size": {},
                                                             "hashes": {{"sha512": "{}"}}}}]}}])",
                                            c.url, quoted(c.filename), body.size(), c.sha512)});
        f.modrinth.clear_log();
        // Everything in the game folder but the browser's own staging stays as it was.
        auto files = [&] {
            auto all = tree(f.dir / "game");
            std::erase_if(all, [](const auto& item) { return item.first.starts_with("mod-browser"); });
            return all;
        };
        const auto before = files();
        Ran ran = f.run({"mods", "install", "pack"});
        EXPECT_EQ(ran.exit_code, 1) << c.filename;
        EXPECT_EQ(ran.err, c.error);
        // Only the digest case reaches the file server.
        if (c.sha512 == good) {
            for (const auto& r : f.modrinth.requests()) EXPECT_EQ(r.path.find("/cdn/"), std::string::npos) << c.error;
        }
        EXPECT_EQ(files(), before) << c.error;
        // From game/resourcepacks, ../../escape.zip would end up exactly here, outside the game
        // folder that files() watches.
        EXPECT_FALSE(fs::exists(f.dir / "escape.zip"));
        EXPECT_TRUE(content::read_installed_entries(f.dir / "game").empty());
    }
}

// A write the disk refuses reads as the system's own text, not the temporary
// file's path, and leaves neither the file nor its record.
TEST(ModsInstall, AWriteTheDiskRefusesIsToldInTheSystemsWords) {
    Fake f;
    f.instances(R"("s": {"java": {"minecraft": "1.21.1", "loader": {"kind": "fabric", "version": "0.16"}}})");
    fs::create_directories(f.instance("s"));
    // 5 << 20 is 5 MiB of x, above the 2 MiB limit, so the file can't be written whole.
    f.project("big", "mod", "\"fabric\"", {{"b1", "1.0", "big.jar", {"fabric"}, {}, "1.21.1",
                                            "2026-01-01T00:00:00Z", std::string(5 << 20, 'x')}});
    // Writes past 2 MiB fail with "File too large" instead of ending the program.
    std::vector<std::string> words{"-c", "trap '' XFSZ && ulimit -c 0 && ulimit -f 4096 && exec \"$@\"", "sh",
                                   cli_test::launcher_path(), "mods", "install", "big", "--instance", "s"};
    const Ran ran = cli_test::run_program("/bin/sh", words, f.env);
    EXPECT_EQ(ran.exit_code, 1) << ran.err;
    // EFBIG is the error of a write past the file size limit; its text has to be the whole
    // message, with no path.
    EXPECT_EQ(ran.err, "error: " + base::system_text(EFBIG) + "\n");
    EXPECT_FALSE(fs::exists(f.instance("s") / "mods/big.jar"));
    EXPECT_TRUE(content::read_installed_entries(f.instance("s")).empty());
}

// A recorded file that is gone from the disk is fetched and placed again; one
// turned off is still installed and is left as it is.
TEST(ModsInstall, ARecordedFileThatIsGoneIsPlacedAgain) {
    Fake f;
    f.instances(R"("q": {"java": {"minecraft": "1.21.1", "loader": {"kind": "fabric", "version": "0.16"}}})");
    fs::create_directories(f.instance("q"));
    fs::create_directories(f.dir / "game");
    f.project("nocl", "mod", "\"fabric\"", {{"n1", "1.0", "nocl.jar", {"fabric"}, {}}});
    f.project("pack", "resourcepack", "\"minecraft\"", {{"p1", "1.0", "pack.zip", {"minecraft"}, {}, "26.3"}});
    const std::string placed = "Title nocl 1.0: mods/nocl.jar (SHA-512:" + sha512_of("nocl.jar") + ")\n";
    ASSERT_EQ(f.run({"mods", "install", "nocl", "--instance", "q"}).out, placed);
    ASSERT_EQ(f.run({"mods", "install", "pack"}).exit_code, 0);
    // Kept to show that placing the file again leaves the record as it was, with no second entry.
    const auto recorded = content::read_installed_entries(f.instance("q"));

    fs::remove(f.instance("q") / "mods/nocl.jar");
    fs::remove(f.dir / "game/resourcepacks/pack.zip");
    f.modrinth.clear_log();
    Ran again = f.run({"mods", "install", "nocl", "--instance", "q"});
    ASSERT_EQ(again.exit_code, 0) << again.err;
    EXPECT_EQ(again.out, placed);
    // value_or turns a file that can't be read into gone, so a failure shows as a plain difference
    // in text.
    EXPECT_EQ(platform::read_text(f.instance("q") / "mods/nocl.jar").value_or("gone"), "jar nocl.jar");
    EXPECT_EQ(content::read_installed_entries(f.instance("q")), recorded);
    Ran pack = f.run({"mods", "install", "pack"});
    ASSERT_EQ(pack.exit_code, 0) << pack.err;
    EXPECT_EQ(platform::read_text(f.dir / "game/resourcepacks/pack.zip").value_or("gone"), "jar pack.zip");
    std::multiset<std::string> fetched;
    for (const auto& r : f.modrinth.requests())
        if (r.path.starts_with("/cdn/")) fetched.insert(r.path);
    EXPECT_EQ(fetched, (std::multiset<std::string>{"/cdn/data/nocl.jar", "/cdn/data/pack.zip"}));

    // Turned off, the mod is still there: nothing is fetched and it stays off.
    ASSERT_EQ(f.run({"mods", "disable", "nocl", "--instance", "q"}).exit_code, 0);
    f.modrinth.clear_log();
    Ran off = f.run({"mods", "install", "nocl", "--instance", "q"});
    ASSERT_EQ(off.exit_code, 0) << off.err;
    for (const auto& r : f.modrinth.requests()) EXPECT_FALSE(r.path.starts_with("/cdn/")) << r.path;
    EXPECT_TRUE(fs::exists(f.instance("q") / "mods/nocl.jar.disabled"));
    EXPECT_FALSE(fs::exists(f.instance("q") / "mods/nocl.jar"));
}
