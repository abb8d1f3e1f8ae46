// `modpack port` through the built launcher: an imported NeoForge pack whose
// jars come from a fake CDN, from the player's own instance or from nowhere,
// the loader's universal jar from a fake NeoForge Maven, and the content mods
// carried over.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <map>

#include <fmt/format.h>

#include "json/reader.hpp"
#include "platform/constants.hpp"
#include "platform/files.hpp"
#include "platform/locks.hpp"
#include "platform/staging.hpp"
#include "process.hpp"
#include "support/fake_http.hpp"
#include "support/fake_maven.hpp"
#include "support/overrides.hpp"
#include "support/prepared_build.hpp"
#include "support/process.hpp"
#include "support/zip_writer.hpp"
#include "torvane-port-pack/modpack.hpp"

namespace {

namespace fs = std::filesystem;
using cli_test::Ran;

// Given as PATH to /usr/bin/env in write_pack, which looks python3 up here. The folders are tried
// in order, so a system python3 wins over a pyenv one.
const std::string python_path = "/usr/bin:/bin:/usr/local/bin:/root/.pyenv/shims";

// Builds a jar in memory with the mod's metadata as its first entry. Only the id varies, version
// and licence being the same for each mod. The entries come by value because the metadata is
// inserted into them.
std::string neoforge_jar(std::string_view id, std::vector<support::ZipEntry> entries) {
    entries.insert(entries.begin(), {"META-INF/neoforge.mods.toml",
                                     fmt::format("license = \"MIT\"\n[[mods]]\nmodId = \"{}\"\nversion = \"1.0\"\n", id)});
    return support::write_zip(entries);
}

// A minimal model in the namespace `ns`: it leans on a vanilla parent, so the jar needs no texture
// for it.
support::ZipEntry item_model(std::string_view ns, std::string_view name) {
    return {fmt::format("assets/{}/models/item/{}.json", ns, name), R"({"parent": "item/generated"})"};
}

// Two asset files besides the metadata, which is why the port is expected to report "ruby: 2
// files": the toml entry is not counted.
const std::string ruby_jar =
    neoforge_jar("ruby", {{"assets/ruby/blockstates/ruby_block.json", R"({"variants": {"": {"model": "ruby:block/x"}}})"},
                          item_model("ruby", "ruby")});
// No fake server has a route for this jar; a port can get it only from the folder given with
// --from.
const std::string gem_jar = neoforge_jar("gem", {item_model("gem", "gem")});
// These bytes are never served or written to disk. Only their SHA-1 is used, in the pack's index
// and the lookup reply, so the mod is known while its jar can't be had.
const std::string rock_jar = neoforge_jar("rock", {item_model("rock", "rock")});
// One empty biome tag is enough content here: the tests check that the loader's jar is fetched and
// where it lands, not what its tags do.
const std::string universal = support::write_zip({{"data/c/tags/worldgen/biome/is_forest.json", R"({"values": []})"}});
// The version in this address has to match the default of write_pack, or the port would ask the
// Maven for a jar it doesn't serve.
const std::string universal_url =
    "https://maven.neoforged.net/releases/net/neoforged/neoforge/21.1.77/neoforge-21.1.77-universal.jar";

// One fixture per test: a temporary home, three fake servers and the environment that sends the
// launcher to them. `env` holds addresses and paths of the members above it, so it is filled in
// the constructor's body, once those exist. It stays changeable because a test adds variables
// before its later runs.
struct Fake {
    cli_test::TempDir dir;
    support::FakeHttp modrinth, cdn;
    support::FakeMaven maven;
    std::map<std::string, std::string> env;
    std::string ruby;  // the ruby mod's jar, as the CDN serves it

    // A test may bring its own ruby jar. Hashes and routes are therefore taken from the member
    // `ruby`, not from `ruby_jar`, so that index, lookup and download agree on the same bytes.
    explicit Fake(std::string ruby_mod = ruby_jar) : ruby(std::move(ruby_mod)) {
        fs::create_directories(dir / "launcher");
        // The Maven's own redirects come first and the two Modrinth hosts are added to them, since
        // a single overrides file carries them all.
        auto prefixes = maven.prefixes();
        prefixes.emplace_back("https://api.modrinth.com/", modrinth.url("/"));
        prefixes.emplace_back("https://cdn.modrinth.com/", cdn.url("/"));
        env = {{"HOME", dir.path().string()},
               {"TORVANE_HOME", (dir / "game").string()},
               {"TORVANE_LAUNCHER_HOME", (dir / "launcher").string()},
               {"TORVANE_ENDPOINT_OVERRIDES", support::write_endpoint_overrides(dir.path(), prefixes).string()}};
        // The lookup reply is keyed by the SHA-1 of each jar and gives a project id; the projects
        // reply below turns that id into a slug. The ids r, g and k must be the same in both, as
        // they are the only link between a jar and its project. Doubled braces are fmt's escape
        // for literal ones.
        const std::string versions = fmt::format(
            R"({{"{}": {{"project_id": "r", "version_number": "1.0"}}, "{}": {{"project_id": "g", "version_number": "1.0"}},
                "{}": {{"project_id": "k", "version_number": "1.0"}}}})",
            torvane_port_pack::sha1_hex(ruby), torvane_port_pack::sha1_hex(gem_jar),
            torvane_port_pack::sha1_hex(rock_jar));
        modrinth.route("POST", "/v2/version_files", support::Reply{200, {}, versions});
        // Starts as "[", one character long, so the size check in the loop puts no comma before
        // the first project and one before each later project.
        std::string projects = "[";
        for (const auto& [id, slug] : {std::pair{"r", "ruby"}, {"g", "gem"}, {"k", "rock"}})
            projects += fmt::format(R"({}{{"id": "{}", "slug": "{}", "title": "T{}", "categories": ["decoration"],
                "client_side": "required", "server_side": "required", "license": {{"id": "MIT"}}}})",
                                    projects.size() > 1 ? ", " : "", id, slug, id);
        modrinth.route("GET", "/v2/projects", support::Reply{200, {}, projects + "]"});
        cdn.route("GET", "/data/ruby-1.0.jar", support::Reply{200, {}, ruby});
        maven.serve_with_sha1(universal_url, universal);
    }

    Ran run(const std::vector<std::string>& args) { return support::run_program(support::launcher_path(), args, env); }
    fs::path ports() const { return dir / "game" / "ports"; }
    // Total over all three servers. Comparing it before and after a run shows whether that run
    // used the network at all.
    std::size_t requests() const { return modrinth.requests().size() + cdn.requests().size() + maven.requests(); }

    // The pack, written by python3's zipfile.
    fs::path write_pack(std::string_view loader_version = "21.1.77") {
        // Each file takes a different way: ruby has a link the fake CDN answers, gem has no link,
        // and rock has one on a host that is not redirected. The port is expected to report rock
        // as having no download link, so a link to such a host counts as none.
        const std::string index = fmt::format(
            R"({{"formatVersion": 1, "name": "Gems", "dependencies": {{"minecraft": "1.21.1", "neoforge": "{}"}},
                "files": [{{"path": "mods/ruby-1.0.jar", "hashes": {{"sha1": "{}"}}, "downloads": ["https://cdn.modrinth.com/data/ruby-1.0.jar"]}},
                          {{"path": "mods/gem-1.0.jar", "hashes": {{"sha1": "{}"}}, "downloads": []}},
                          {{"path": "mods/rock-1.0.jar", "hashes": {{"sha1": "{}"}}, "downloads": ["https://evil.example/rock-1.0.jar"]}}]}})",
            loader_version, torvane_port_pack::sha1_hex(ruby), torvane_port_pack::sha1_hex(gem_jar),
            torvane_port_pack::sha1_hex(rock_jar));
        const fs::path pack = dir / "gems.mrpack";
        const fs::path script = dir / "pack.py";
        // The index goes into a raw triple-quoted Python string, so its double quotes need no
        // escaping; it must not contain three single quotes itself. The stream is a temporary that
        // closes at the end of the statement, so the script is complete on disk before python3
        // reads it.
        std::ofstream(script) << "import zipfile, sys\nz = zipfile.ZipFile(sys.argv[1], 'w')\n"
                              << fmt::format("z.writestr('modrinth.index.json', r'''{}''')\nz.close()\n", index);
        const auto made = support::run_program("/usr/bin/env", {"python3", script.string(), pack.string()}, {{"PATH", python_path}});
        // EXPECT and not ASSERT: a fatal assertion returns without a value, which a function
        // returning a path can't do.
        EXPECT_EQ(made.exit_code, 0) << made.err;
        return pack;
    }
};

// True only for a whole line. The newline put in front lets the first line match too: for "a\nb\n"
// and "a" the search finds "\na\n" at the start, while "a" in "ab\n" is not found. A last line
// without its newline does not match.
bool has_line(const std::string& text, const std::string& line) {
    return ("\n" + text).find("\n" + line + "\n") != std::string::npos;
}

TEST(ModpackPort, JarsFromTheCdnTheInstanceAndNowhereAndTheContentCarriedOver) {
    Fake fake;
    ASSERT_EQ(fake.run({"modpack", "import", fake.write_pack().string()}).exit_code, 0);
    // A game folder outside the launcher's own, holding gem's jar under the file name the index
    // gives it.
    const fs::path own = fake.dir / "instance";
    fs::create_directories(own / "mods");
    std::ofstream(own / "mods/gem-1.0.jar", std::ios::binary) << gem_jar;

    const Ran ran = fake.run({"modpack", "port", "gems", "--from", own.string()});
    ASSERT_EQ(ran.exit_code, 0) << ran.err;
    const fs::path port = fake.ports() / "gems";
    // The counts add up to the pack's three files: ruby downloaded, gem copied, rock not found.
    // Only the two mods whose jars were obtained are carried over, though all three are judged
    // portable.
    for (const std::string& line : {
             std::string("3/3 ruby-1.0.jar"),
             std::string("rock: not found (no download link in the pack)"),
             fmt::format("loader: {}", (port / "loader/neoforge-21.1.77-universal.jar").string()),
             std::string("jars: 1 downloaded, 1 copied, 0 already here, 0 on CurseForge only (CurseForge downloads "
                         "coming soon), 1 not found, 0 failed"),
             fmt::format("2 mods carried over into {}", (port / "mods").string()),
         })
        EXPECT_TRUE(has_line(ran.err, line)) << line << "\n" << ran.err;
    EXPECT_NE(ran.err.find("\ngem: "), std::string::npos) << ran.err;
    EXPECT_NE(ran.err.find("\nruby: 2 files"), std::string::npos) << ran.err;
    EXPECT_NE(ran.out.find("  3 portable, 2 carried over\n"), std::string::npos) << ran.out;
    EXPECT_NE(ran.out.find("  Jars: 1 downloaded, 1 copied from your folder, 1 not found.\n"), std::string::npos)
        << ran.out;
    EXPECT_TRUE(fs::exists(port / "mods/ruby/carry/torvane-mod.toml"));
    EXPECT_TRUE(fs::exists(port / "mods/gem/carry/torvane-mod.toml"));
    // Compared byte for byte, so a cut or altered copy fails here and not just a missing one.
    EXPECT_EQ(platform::read_bytes(port / "jars/gem-1.0.jar").value(), gem_jar);
    EXPECT_FALSE(fs::exists(port / "jars/rock-1.0.jar"));

    // Again, with a version that isn't installed: everything is in place and nothing is asked for.
    const std::size_t asked = fake.requests();
    // Run without --from: gem is now among the two jars already here, so the copy in the port's
    // folder is enough and the player's instance is no longer needed.
    const Ran again = fake.run({"modpack", "port", "gems", "--version", "9.9"});
    ASSERT_EQ(again.exit_code, 0) << again.err;
    EXPECT_TRUE(has_line(again.err, "jars: 0 downloaded, 0 copied, 2 already here, 0 on CurseForge only (CurseForge "
                                    "downloads coming soon), 1 not found, 0 failed"))
        << again.err;
    // The mod lookup counts as well, so the second run repeats neither that nor a download nor the
    // loader's jar.
    EXPECT_EQ(fake.requests(), asked);
    EXPECT_TRUE(fs::exists(port / "mods/ruby/carry/torvane-mod.toml"));

    // Played, the port loads both carried mods into a Torvane build (the stand-in client records its words).
    const fs::path build = fake.dir / "launcher/versions/v2026.1.1";
    fs::create_directories(build / ".local/torvane-client/26.3");
    fs::copy_file(STAND_IN_CLIENT, build / platform::client_program);
    std::ofstream(build / "research-lock.json") << "{}";
    std::ofstream(build / ".local/torvane-client/26.3/torvane-resources.json") << "[]";
    support::put_resource_groups(build / ".local/torvane-client/26.3");
    std::ofstream(build / ".installed") << "";
    ASSERT_EQ(fake.run({"account", "offline", "Steve"}).exit_code, 0);
    const fs::path record = fake.dir / "record.json";
    fake.env["STAND_IN_RECORD"] = record.string();
    fake.env["TORVANE_NO_KEYCHAIN"] = "1";
    const Ran played = fake.run({"modpack", "play", "gems", "--version", "v2026.1.1"});
    ASSERT_EQ(played.exit_code, 0) << played.err;
    std::vector<std::string> words, mods;
    const json::Value recorded = json::parse(platform::read_bytes(record).value()).value();
    for (const auto& word : *recorded.find("argv")->as_array()) words.push_back(*word.as_string());
    // Takes the word after each --dev-mod. The bound i + 1 keeps a flag standing last from reading
    // past the end.
    for (std::size_t i = 0; i + 1 < words.size(); ++i)
        if (words[i] == "--dev-mod") mods.push_back(words[i + 1]);
    // Sorted because the order of the flags is not part of what is checked; gem then comes before
    // ruby.
    std::sort(mods.begin(), mods.end());
    EXPECT_EQ(mods, (std::vector<std::string>{(port / "mods/gem/carry").string(), (port / "mods/ruby/carry").string()}));
}

// Killed while it sorts the pack's mods (its lookup held at the fake until the
// kill): no half-made port is listed, and the same import again takes the
// pack's own folder name.
TEST(ModpackPort, AnImportKilledMidwayIsNeitherListedNorInTheWayOfTheNext) {
    Fake fake;
    const fs::path pack = fake.write_pack();
    // Atomic because the fake's handler runs while this thread waits for the launcher: one side
    // sets `asked`, the other `released`.
    std::atomic<bool> asked{false}, released{false};
    // Takes the place of the fixture's reply for this lookup. It holds the first request open
    // until the kill; `released` stays true afterwards, so later lookups get their 500 at once.
    // The imports further down still have to succeed, so a failed lookup must not fail an import.
    fake.modrinth.route("POST", "/v2/version_files", [&](const support::LoggedRequest&) {
        asked = true;
        while (!released) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return support::Reply{500, {}, ""};
    });
    auto killed = support::run_program_signalled_when(support::launcher_path(), {"modpack", "import", pack.string()},
                                                      fake.env, [&] { return asked.load(); }, SIGKILL);
    // Set before the assertion, which may leave the test: otherwise the handler would go on
    // waiting for it.
    released = true;
    ASSERT_EQ(killed.exit_code, 128 + SIGKILL) << killed.err;
    const Ran listed = fake.run({"modpack", "list"});
    EXPECT_EQ(listed.out.find("Gems"), std::string::npos) << listed.out;
    // Passes with any number of staging folders, since what matters is that nothing has a pack's
    // real name.
    for (const auto& entry : fs::directory_iterator(fake.ports()))
        EXPECT_TRUE(platform::is_staging_name(entry.path().filename().string())) << entry.path();

    const Ran again = fake.run({"modpack", "import", pack.string()});
    ASSERT_EQ(again.exit_code, 0) << again.err;
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(fake.ports())) names.push_back(entry.path().filename());
    EXPECT_EQ(names, std::vector<std::string>{"gems"}) << "the killed import's staging folder is swept";

    // The empty folder an earlier version's killed import left takes the pack, not "gems-2".
    ASSERT_EQ(fake.run({"modpack", "remove", "gems"}).exit_code, 0);
    // Made after the remove, so the folder is there but has no pack.json: the name is taken on
    // disk only, by no pack.
    fs::create_directories(fake.ports() / "gems");
    ASSERT_EQ(fake.run({"modpack", "import", pack.string()}).exit_code, 0);
    EXPECT_TRUE(fs::exists(fake.ports() / "gems" / "pack.json"));
    EXPECT_FALSE(fs::exists(fake.ports() / "gems-2"));
}

// Killed while it carries a mod over, as by kill -9 (the kernel stops it
// when it writes the first file past a size limit, inside the carry): no
// half-carried mod stands under the names the game loads, the earlier whole
// carry stays or goes whole, and the next run completes it.
TEST(ModpackPort, AKillInTheMiddleOfACarryLeavesNoHalfCarriedMod) {
    // 2 MiB, twice the 1024 KiB limit used below, so this texture can't be written out in full
    // under it.
    const std::string big(2 << 20, 'x');
    Fake fake(neoforge_jar("ruby", {item_model("ruby", "ruby"), {"assets/ruby/textures/block/big.png", big},
                                    {"assets/ruby/textures/block/z.png", "z"}}));
    ASSERT_EQ(fake.run({"modpack", "import", fake.write_pack().string()}).exit_code, 0);
    const fs::path mod = fake.ports() / "gems" / "mods" / "ruby";
    // The same command as the unlimited run below; the file size limit, in KiB, is the only
    // difference.
    const auto port_killed = [&] {
        return support::run_program_with_file_limit(support::launcher_path(), {"modpack", "port", "gems"}, fake.env, 1024);
    };
    // A missing texture reads as "" and so counts as not whole. The small z.png and the toml are
    // checked too, because a carry cut at the big file could lack either of them.
    const auto whole = [&] {
        return platform::read_bytes(mod / "carry" / "assets/ruby/textures/block/big.png").value_or("") == big &&
               fs::exists(mod / "carry" / "assets/ruby/textures/block/z.png") &&
               fs::exists(mod / "carry" / "torvane-mod.toml");
    };
    auto killed = port_killed();
    // The exit code is 128 plus the signal's number, which tells the kernel's stop from an
    // ordinary failure of the port.
    ASSERT_EQ(killed.exit_code, 128 + SIGXFSZ) << killed.err;
    EXPECT_FALSE(fs::exists(mod / "carry")) << "nothing half-carried under the carry's name";

    const Ran ported = fake.run({"modpack", "port", "gems"});
    ASSERT_EQ(ported.exit_code, 0) << ported.err;
    EXPECT_TRUE(whole());
    for (const auto& entry : fs::directory_iterator(mod))
        EXPECT_FALSE(platform::is_staging_name(entry.path().filename().string())) << "the killed run's leftovers swept";

    // Killed again while it carries the mod anew: the carry there is whole or gone, never half.
    killed = port_killed();
    ASSERT_EQ(killed.exit_code, 128 + SIGXFSZ) << killed.err;
    // Both outcomes are allowed because the kill may come before or after the old carry is taken
    // away; only a partial one fails.
    EXPECT_TRUE(!fs::exists(mod / "carry") || whole());
}

// Neither case may leave files behind: a port refused for the lock makes no jars folder, and a
// version that isn't one leads to no request and no loader folder.
TEST(ModpackPort, ASecondRunMeanwhileAndABadLoaderVersionTouchNothing) {
    Fake fake;
    // The import takes the version as it stands and succeeds; it is the port that judges it.
    ASSERT_EQ(fake.run({"modpack", "import", fake.write_pack("1/../../x").string()}).exit_code, 0);
    const fs::path port = fake.ports() / "gems";
    {
        auto held = platform::open_locked(port / ".port.lock", platform::LockMode::Exclusive);
        ASSERT_TRUE(held);
        const Ran refused = fake.run({"modpack", "port", "gems"});
        EXPECT_EQ(refused.exit_code, 1);
        EXPECT_EQ(refused.err, "error: Gems is being ported already.\n");
        EXPECT_FALSE(fs::exists(port / "jars"));
    }
    const Ran ran = fake.run({"modpack", "port", "gems"});
    // A bad loader version is reported but is no failure: the port goes on without the loader's
    // jar.
    ASSERT_EQ(ran.exit_code, 0) << ran.err;
    EXPECT_TRUE(has_line(ran.err, "loader: \"1/../../x\" is not a NeoForge version (structures keep only vanilla "
                                  "biome tags)"))
        << ran.err;
    EXPECT_EQ(fake.maven.requests(), 0u);
    EXPECT_FALSE(fs::exists(port / "loader"));
    EXPECT_FALSE(fs::exists(fake.dir / "x"));

    // Joined to the ports folder, the second name would lead back to ports/gems, which exists. Its
    // refusal shows that a path to a pack is not accepted in place of the pack's name.
    for (const std::string name : {"nothing", "../ports/gems"}) {
        const Ran unknown = fake.run({"modpack", "port", name});
        EXPECT_EQ(unknown.exit_code, 1);
        EXPECT_EQ(unknown.err, "error: " + name + " is not an imported pack\n");
    }
}

}  // namespace
