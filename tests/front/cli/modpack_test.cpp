// `modpack` through the built launcher: a Java pack imported as a port
// against a fake Modrinth on loopback, listed, played and removed.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "json/reader.hpp"
#include "platform/constants.hpp"
#include "platform/files.hpp"
#include "process.hpp"
#include "support/fake_http.hpp"
#include "support/overrides.hpp"
#include "support/prepared_build.hpp"
#include "support/process.hpp"

namespace {

namespace fs = std::filesystem;
using cli_test::Ran;

// These hashes tie the fixtures together: cozy_index lists them for the two jars, and the fake's
// version_files reply is keyed by them. Changed on one side alone, a jar finds no project.
constexpr std::string_view ruby_sha1 = "1111111111111111111111111111111111111111";
constexpr std::string_view sodium_sha1 = "2222222222222222222222222222222222222222";

// Reads in binary, so bytes compare exactly. A file that can't be opened yields an empty string,
// not an error.
std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// One test's private world: a temporary folder, a Modrinth on loopback and the environment that
// points the launcher at both. dir and modrinth come before env because env's initialiser uses
// their paths and URL, and members are initialised in order of declaration.
struct Fake {
    cli_test::TempDir dir;
    support::FakeHttp modrinth;
    // The launcher is a separate process, so these variables are how a test steers it. The
    // override sends requests for Modrinth's API address to the loopback server.
    std::map<std::string, std::string> env{
        {"HOME", dir.path().string()},
        {"TORVANE_HOME", (dir / "game").string()},
        {"TORVANE_LAUNCHER_HOME", (dir / "launcher").string()},
        {"TORVANE_ENDPOINT_OVERRIDES",
         support::write_endpoint_overrides(dir.path(), {{"https://api.modrinth.com/", modrinth.url("/")}}).string()}};

    // Registers the answers for the default pack. A test that needs a different answer registers
    // the same method and path again, as the 500 case below does.
    Fake() {
        fs::create_directories(dir / "launcher");
        // Two of the three hashes in cozy_index are answered here; the resource pack's is left
        // out, which is why the import counts two files from Modrinth and one from the file
        // itself.
        modrinth.route("POST", "/v2/version_files",
                       support::Reply{200, {}, fmt::format(R"({{"{}": {{"project_id": "x-y", "version_number": "1.0"}},
                           "{}": {{"project_id": "abc", "version_number": "0.6"}}}})", ruby_sha1, sodium_sha1)});
        modrinth.route("GET", "/v2/projects", support::Reply{200, {}, R"([
            {"id": "x-y", "slug": "ruby", "title": "Ruby", "categories": ["decoration"], "client_side": "required",
             "server_side": "required", "license": {"id": "MIT"}},
            {"id": "abc", "slug": "sodium", "title": "Sodium", "categories": ["optimization"], "client_side": "required",
             "server_side": "unsupported", "license": {"id": "LGPL-3.0-only"}}])"});
    }

    Ran run(const std::vector<std::string>& args) { return support::run_program(support::launcher_path(), args, env); }
    fs::path ports() const { return dir / "game" / "ports"; }
};

// A pack written by python3's zipfile: `entries` maps names to bytes, `links` names symlink entries.
fs::path write_pack(const fs::path& path, const std::string& index, const std::map<std::string, std::string>& entries,
                    const std::vector<std::string>& links = {}) {
    const fs::path script = path.parent_path() / (path.filename().string() + ".py");
    std::string text = "import zipfile, sys\nz = zipfile.ZipFile(sys.argv[1], 'w')\n";
    // The index sits in a raw triple-quoted Python string, so JSON's double quotes and backslashes
    // arrive unchanged. It must not contain three single quotes in a row.
    text += fmt::format("z.writestr('modrinth.index.json', {})\n", fmt::format("r'''{}'''", index));
    // {:?} prints the name as a quoted, escaped string that Python reads as a literal, and the
    // content travels as hex so binary bytes need no escaping: "a = 1" becomes 61203d2031.
    for (const auto& [name, bytes] : entries) text += fmt::format("z.writestr({:?}, bytes.fromhex('{}'))\n", name, [&] {
        std::string hex;
        // unsigned char keeps bytes from 0x80 up positive; a signed char would format as a
        // negative number and break the two-digit hex.
        for (unsigned char c : bytes) hex += fmt::format("{:02x}", c);
        return hex;
    }());
    // The upper 16 bits of external_attr hold the Unix mode, here a symlink with 0777, and
    // create_system 3 says the entry was made on Unix. The entry's content, target, is the path
    // the link points to.
    for (const auto& name : links)
        text += fmt::format("i = zipfile.ZipInfo({:?}); i.external_attr = 0o120777 << 16; i.create_system = 3\n"
                            "z.writestr(i, 'target')\n", name);
    text += "z.close()\n";
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // script before Python opens it.
    std::ofstream(script) << text;
    const auto made = support::run_program("/usr/bin/env", {"python3", script.string(), path.string()},
                                           {{"PATH", "/usr/bin:/bin:/usr/local/bin:/root/.pyenv/shims"}});
    // EXPECT, not ASSERT: an ASSERT returns without a value and doesn't compile in a function that
    // returns a path.
    EXPECT_EQ(made.exit_code, 0) << made.err;
    return path;
}

// Just the name varies. The port's folder is derived from it, so "Evil" lands in ports/evil and
// "Snug" in ports/snug while the files stay the same.
std::string cozy_index(std::string_view name = "Cozy") {
    return fmt::format(R"({{"formatVersion": 1, "name": "{}", "dependencies": {{"minecraft": "1.21.1", "fabric-loader": "0.16.10"}},
        "files": [{{"path": "mods/ruby-1.0.jar", "hashes": {{"sha1": "{}"}}}}, {{"path": "mods/sodium.jar", "hashes": {{"sha1": "{}"}}}},
                  {{"path": "resourcepacks/x.zip", "hashes": {{"sha1": "3333333333333333333333333333333333333333"}}}}]}})",
                       name, ruby_sha1, sodium_sha1);
}

// Counted by their first name below the override root, these give config 2, options.txt 1 and
// resourcepacks 2. The same x.zip lies under both roots with different bytes, to show which copy
// is kept.
const std::map<std::string, std::string> cozy_files = {
    {"overrides/config/a.toml", "a = 1"},
    {"overrides/config/b/c.toml", "b = 1"},
    {"overrides/options.txt", "fov:70"},
    {"overrides/resourcepacks/x.zip", "PK plain copy"},
    {"client-overrides/resourcepacks/x.zip", "PK client copy"},
};

// Splits at newlines and drops whatever follows the last one: "a\nb\n" gives a and b, "a\nb" gives
// a alone, and empty text gives no lines.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    // at has to move past the newline before the next search starts; searching from the old at
    // would find the same newline forever.
    for (auto end = text.find('\n'); end != std::string::npos; at = end + 1, end = text.find('\n', at))
        lines.push_back(text.substr(at, end - at));
    return lines;
}

TEST(ModpackCommand, ImportClassifiesWithModrinthAndWritesTheReport) {
    Fake fake;
    const fs::path pack = write_pack(fake.dir / "cozy.mrpack", cozy_index(), cozy_files);
    const Ran ran = fake.run({"modpack", "import", pack.string()});
    ASSERT_EQ(ran.exit_code, 0) << ran.err;
    const fs::path port = fake.ports() / "cozy";
    const std::vector<std::string> err = lines_of(ran.err);
    // The three files are those of the index; overrides are tallied apart. class, tier, confidence
    // and source each spread the same three files, so their counts add up to 3, and so do the four
    // states in the last line.
    const std::vector<std::string> want_err = {
        fmt::format("Importing Cozy into {}", port.string()),
        R"(Cozy (mrpack): Minecraft 1.21.1, fabric 0.16.10; files {"mods": 2, "resourcepacks": 1}; overrides {"config": 2, "options.txt": 1, "resourcepacks": 2})",
        "3 files, 0 jars read",
        R"(class: [("content", 1), ("other", 1), ("performance", 1)])",
        R"(tier: [("data", 2), ("none", 1)])",
        R"(confidence: [("categories", 1), ("kind", 1), ("known", 1)])",
        R"(source: [("modrinth", 2), ("file", 1)])",
        "layers: [3]",
        R"(Cozy (fabric 0.16.10, Minecraft 1.21.1): 3 files: [("ported", 0), ("partial", 1), ("not yet", 1), ("not needed", 1)])",
    };
    EXPECT_EQ(err, want_err);
    EXPECT_EQ(ran.out, fmt::format("Cozy  (cozy)\n  Minecraft 1.21.1  \u00B7  fabric 0.16.10  \u00B7  3 files\n"
                                   "  0 ported, 1 partial, 1 not yet, 1 not needed\n  1 portable, 0 carried over\n  {}\n",
                                   (port / "coverage.md").string()));

    // The projects are asked for by the ids the versions named, sorted and encoded.
    bool asked = false;
    // Whatever isn't the projects request is held to the rules of the hash lookup, so an
    // unexpected kind of request fails here unless it carries ruby's hash as JSON.
    for (const auto& request : fake.modrinth.requests())
        if (request.path == "/v2/projects") {
            // The log holds the query decoded; its encoding is the library's to test.
            EXPECT_EQ(request.query, R"(ids=["abc","x-y"])");
            asked = true;
        } else {
            EXPECT_NE(request.body.find(std::string(ruby_sha1)), std::string::npos);
            EXPECT_EQ(request.header("Content-Type"), "application/json");
        }
    EXPECT_TRUE(asked);
    // Both override roots hold this path; the client copy wins over the common one.
    EXPECT_EQ(read_file(port / "resourcepacks/x.zip"), "PK client copy");
    EXPECT_NE(read_file(port / "modrinth.json").find("\"x-y\""), std::string::npos);

    // inventory.csv reads back with a real CSV reader.
    const auto csv = support::run_program("/usr/bin/env", {"python3", "-c",
        "import csv,sys; rows=list(csv.reader(open(sys.argv[1], newline=''))); print(len(rows), rows[0][-1], sorted(r[0] for r in rows[1:]))",
        (port / "inventory.csv").string()}, {{"PATH", "/usr/bin:/bin:/usr/local/bin:/root/.pyenv/shims"}});
    EXPECT_EQ(csv.out, "4 layer ['ruby', 'sodium', 'x.zip']\n") << csv.err;

    // With --json the list is one array: the port's object, then the home pack's.
    const fs::path home_pack = fake.dir / "game/torvane-packs/cove";
    fs::create_directories(home_pack);
    std::ofstream(home_pack / "pack.json") << R"({"id":"cove","name":"Cove","version":"2","sha256":"00","mods":["a","b"]})";
    const Ran listed = fake.run({"--json", "modpack"});
    ASSERT_EQ(listed.exit_code, 0) << listed.err;
    EXPECT_NE(listed.out.find(R"("counts": {
      "not needed": 1,
      "not yet": 1,
      "partial": 1,
      "ported": 0
    })"), std::string::npos) << listed.out;
    const auto all = json::parse(listed.out);
    ASSERT_TRUE(all && all->as_array() && all->as_array()->size() == 2) << listed.out;
    // The port's object is the one import and port print; the coverage sentences are coverage.md's.
    const json::Value& object = (*all->as_array())[0];
    ASSERT_TRUE(object.as_object()) << listed.out;
    std::vector<std::string> members;
    for (const auto& member : *object.as_object()) members.emplace_back(member.first.view());
    EXPECT_EQ(members, (std::vector<std::string>{"pack", "name", "summary", "counts", "portable", "ported_mods", "jars",
                                                 "report"}));
    EXPECT_TRUE(object.find("jars")->is_null());
    // id comes out as pack, source is added, and the sha256 of pack.json isn't passed on.
    EXPECT_EQ((*all->as_array())[1], *json::parse(R"({"pack": "cove", "name": "Cove", "version": "2",
                                                       "source": "torvane", "mods": ["a", "b"]})"));
    // With the home pack gone the list holds the port alone, which the size of 1 checked in the
    // loop below needs.
    fs::remove_all(home_pack);

    // Only a carried mod whose manifest passes its check is counted as carried over.
    const std::string manifest = "name = \"M\"\nversion = \"1\"\napi = \"0.2\"\n";
    fs::create_directories(port / "mods/good/carry");
    fs::create_directories(port / "mods/bad/carry");
    std::ofstream(port / "mods/good/carry/torvane-mod.toml") << "id = \"good\"\n" + manifest;
    std::ofstream(port / "mods/bad/carry/torvane-mod.toml") << "id = \"bad\"\nside = \"nowhere\"\n" + manifest;
    const Ran carried = fake.run({"modpack"});
    EXPECT_NE(carried.out.find("  1 portable, 1 carried over\n"), std::string::npos) << carried.out;
    // The trailing comma is part of the match, so a count of 10 wouldn't pass for 1.
    EXPECT_NE(fake.run({"--json", "modpack"}).out.find(R"("ported_mods": 1,)"), std::string::npos);
    // Importing the pack again and porting it report the same count.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--json", "modpack", "import", pack.string()},
          std::vector<std::string>{"--json", "modpack", "port", "cozy"}}) {
        const Ran again = fake.run(args);
        SCOPED_TRACE(args[2]);
        ASSERT_EQ(again.exit_code, 0) << again.err;
        EXPECT_NE(again.out.find(R"("ported_mods": 1,)"), std::string::npos) << again.out;
        const auto listed_again = json::parse(fake.run({"--json", "modpack"}).out);
        ASSERT_TRUE(listed_again && listed_again->as_array() && listed_again->as_array()->size() == 1);
        EXPECT_EQ((*listed_again->as_array())[0], *json::parse(again.out));
    }

    const Ran removed = fake.run({"modpack", "remove", "cozy"});
    ASSERT_EQ(removed.exit_code, 0) << removed.err;
    EXPECT_EQ(removed.out, "");
    EXPECT_FALSE(fs::exists(port));
    const Ran empty = fake.run({"modpack"});
    EXPECT_EQ(empty.out, "No modpack imported yet: torvane-launcher modpack import <pack>\n");
    EXPECT_EQ(fake.run({"--json", "modpack", "list"}).out, "[]\n");
}

TEST(ModpackCommand, AModrinthFailureClassifiesOfflineAndLeavesTheCacheAlone) {
    Fake fake;
    // Registered after the constructor's answer for the same path, so this 500 is the one served.
    fake.modrinth.route("POST", "/v2/version_files", support::Reply{500, {}, "down"});
    const fs::path pack = write_pack(fake.dir / "cozy.mrpack", cozy_index(), cozy_files);
    const Ran ran = fake.run({"modpack", "import", pack.string()});
    ASSERT_EQ(ran.exit_code, 0) << ran.err;
    EXPECT_NE(ran.err.find("Modrinth not reached, classifying offline: https://api.modrinth.com/v2/version_files: "),
              std::string::npos) << ran.err;
    EXPECT_FALSE(fs::exists(fake.ports() / "cozy" / "modrinth.json"));
}

TEST(ModpackCommand, ASecondPackOfTheSameNameGetsAFolderOfItsOwn) {
    Fake fake;
    const fs::path first = write_pack(fake.dir / "cozy.mrpack", cozy_index(), cozy_files);
    ASSERT_EQ(fake.run({"modpack", "import", first.string()}).exit_code, 0);
    const std::string before = read_file(fake.ports() / "cozy" / "pack.json");
    // Same name, another format: a CurseForge pack is no re-import of the first.
    const fs::path other = fake.dir / "other.zip";
    {
        const fs::path script = fake.dir / "cf.py";
        // manifest.json in place of modrinth.index.json is what makes this a CurseForge pack. The
        // Python literal is single-quoted, so the JSON must hold no single quote.
        std::ofstream(script) << "import zipfile,sys\nz=zipfile.ZipFile(sys.argv[1],'w')\n"
                                 "z.writestr('manifest.json','{\"name\": \"Cozy\", \"minecraft\": {\"version\": \"1.20.1\"}, \"files\": []}')\nz.close()\n";
        ASSERT_EQ(support::run_program("/usr/bin/env", {"python3", script.string(), other.string()},
                                       {{"PATH", "/usr/bin:/bin:/usr/local/bin:/root/.pyenv/shims"}}).exit_code, 0);
    }
    const Ran second = fake.run({"modpack", "import", other.string()});
    ASSERT_EQ(second.exit_code, 0) << second.err;
    EXPECT_TRUE(second.out.starts_with("Cozy  (cozy-2)\n")) << second.out;
    EXPECT_EQ(read_file(fake.ports() / "cozy" / "pack.json"), before);
    // Importing the first again reuses its folder.
    const Ran again = fake.run({"modpack", "import", first.string()});
    EXPECT_TRUE(again.out.starts_with("Cozy  (cozy)\n")) << again.out;
    EXPECT_FALSE(fs::exists(fake.ports() / "cozy-3"));
}

TEST(ModpackCommand, BadPacksFailWithoutAFolderAndALinkedResourcePackIsOnlySaid) {
    Fake fake;
    std::ofstream(fake.dir / "nozip.mrpack") << "not a zip";
    const Ran bad = fake.run({"modpack", "import", (fake.dir / "nozip.mrpack").string()});
    EXPECT_EQ(bad.exit_code, 1);
    EXPECT_EQ(bad.err, "error: " + (fake.dir / "nozip.mrpack").string() + ": Not a zip archive\n");
    const Ran gone = fake.run({"modpack", "import", (fake.dir / "gone.mrpack").string()});
    EXPECT_EQ(gone.exit_code, 1);
    EXPECT_EQ(gone.err, "error: " + (fake.dir / "gone.mrpack").string() + ": No such file or directory (os error 2)\n");
    EXPECT_FALSE(fs::exists(fake.ports()));

    // The link sits among the overrides' resource packs. Its refusal is a note on stderr: the
    // import still exits 0 and writes its report.
    const fs::path evil = write_pack(fake.dir / "evil.mrpack", cozy_index("Evil"), {{"overrides/options.txt", "x"}},
                                     {"overrides/resourcepacks/evil"});
    const Ran ran = fake.run({"modpack", "import", evil.string()});
    ASSERT_EQ(ran.exit_code, 0) << ran.err;
    EXPECT_NE(ran.err.find("resource packs not staged: overrides/resourcepacks/evil: resource-pack symlink refused\n"),
              std::string::npos) << ran.err;
    EXPECT_TRUE(fs::exists(fake.ports() / "evil" / "coverage.md"));
}

TEST(ModpackCommand, PlayStartsTheClientInThePortsHome) {
    Fake fake;
    // Lays out a version folder by hand, so a version counts as installed without a download. Its
    // folder name, v2026.1.1, is what --version takes further down.
    const fs::path build = fake.dir / "launcher/versions/v2026.1.1";
    fs::create_directories(build / ".local/torvane-client/26.3");
    fs::copy_file(STAND_IN_CLIENT, build / platform::client_program);
    std::ofstream(build / "research-lock.json") << "{}";
    std::ofstream(build / ".local/torvane-client/26.3/torvane-resources.json") << "[]";
    support::put_resource_groups(build / ".local/torvane-client/26.3");
    std::ofstream(build / ".installed") << "";
    const fs::path record = fake.dir / "record.json";
    // The program copied in as the client writes a JSON record to this path, with the environment
    // it was started in under env. The last lines of the test read it back.
    fake.env["STAND_IN_RECORD"] = record.string();
    fake.env["TORVANE_NO_KEYCHAIN"] = "1";
    fake.env["PATH"] = "/usr/bin:/bin";
    ASSERT_EQ(fake.run({"account", "offline", "Steve"}).exit_code, 0);

    const Ran missing = fake.run({"modpack", "play", "nothere"});
    EXPECT_EQ(missing.exit_code, 1);
    EXPECT_EQ(missing.err, "error: nothere is not an imported pack\n");
    // The version is looked at before the pack.
    const Ran version = fake.run({"modpack", "play", "nothere", "--version", "9.9"});
    EXPECT_EQ(version.exit_code, 1);
    EXPECT_EQ(version.err.find("nothere"), std::string::npos) << version.err;
    EXPECT_EQ(fake.run({"modpack", "remove", "nothere"}).exit_code, 1);

    const fs::path pack = write_pack(fake.dir / "cozy.mrpack", cozy_index(), cozy_files);
    ASSERT_EQ(fake.run({"modpack", "import", pack.string()}).exit_code, 0);
    const Ran played = fake.run({"modpack", "play", "cozy", "--version", "v2026.1.1"});
    ASSERT_EQ(played.exit_code, 0) << played.err;
    EXPECT_EQ(played.out, "");
    const json::Value all = json::parse(*platform::read_bytes(record)).value();
    // The launcher itself runs with TORVANE_HOME set to the game folder; the client must get the
    // port's own home instead, so the pack plays apart from the main game.
    EXPECT_EQ(*all.find("env")->find("TORVANE_HOME")->as_string(), (fake.ports() / "cozy" / "home").string());
}

// With no version installed and none asked for, a name that matches no pack
// is what the answer names; a version asked for is still looked at first.
TEST(ModpackCommand, PlayWithoutAVersionNamesTheMissingPack) {
    Fake fake;
    const Ran missing = fake.run({"modpack", "play", "nosuch"});
    EXPECT_EQ(missing.exit_code, 1);
    EXPECT_EQ(missing.err, "error: nosuch is not an imported pack\n");
    const Ran asked = fake.run({"modpack", "play", "nosuch", "--version", "v9.9"});
    EXPECT_EQ(asked.exit_code, 1);
    EXPECT_EQ(asked.err.find("nosuch"), std::string::npos) << asked.err;
}

TEST(ModpackCommand, ListLeavesOutAPortWhosePackJsonDoesNotRead) {
    Fake fake;
    const fs::path pack = write_pack(fake.dir / "cozy.mrpack", cozy_index(), cozy_files);
    ASSERT_EQ(fake.run({"modpack", "import", pack.string()}).exit_code, 0);
    fs::create_directories(fake.ports() / "broken");
    std::ofstream(fake.ports() / "broken" / "pack.json") << "{";
    fs::create_directories(fake.ports() / "downloads");
    std::ofstream(fake.ports() / "stray.txt") << "x";

    const Ran listed = fake.run({"modpack", "list"});
    ASSERT_EQ(listed.exit_code, 0) << listed.err;
    EXPECT_TRUE(listed.out.starts_with("Cozy  (cozy)\n")) << listed.out;
    EXPECT_EQ(listed.out.find("broken"), std::string::npos) << listed.out;
    EXPECT_EQ(listed.err, "");

    // The broken port alone: the list is as empty as without it.
    fs::remove_all(fake.ports() / "cozy");
    const Ran alone = fake.run({"modpack"});
    EXPECT_EQ(alone.exit_code, 0) << alone.err;
    EXPECT_EQ(alone.out, "No modpack imported yet: torvane-launcher modpack import <pack>\n");
    EXPECT_EQ(alone.err, "");
    const Ran json = fake.run({"--json", "modpack"});
    EXPECT_EQ(json.exit_code, 0) << json.err;
    EXPECT_EQ(json.out, "[]\n");
    EXPECT_EQ(json.err, "");
}

// Writes past `kib` KiB fail with "File too large" instead of ending the
// program: a full disk at a chosen size of file.
Ran run_with_small_disk(Fake& fake, const std::vector<std::string>& args, std::uint64_t kib) {
    // Ignoring XFSZ survives exec, so an oversized write returns an error instead of killing the
    // launcher. ulimit -f counts 512-byte blocks, hence kib * 2: 4 KiB is 8 blocks. "sh" fills $0,
    // the limit is $1, and after shift "$@" is the launcher with its arguments. ulimit -c 0
    // prevents a core file.
    std::vector<std::string> words{"-c", "trap '' XFSZ && ulimit -c 0 && ulimit -f \"$1\" && shift && exec \"$@\"",
                                   "sh", std::to_string(kib * 2), support::launcher_path()};
    words.insert(words.end(), args.begin(), args.end());
    return support::run_program("/bin/sh", words, fake.env);
}

TEST(ModpackCommand, AFailedImportLeavesNothingOfItsOwnBehind) {
    Fake fake;
    // Many files make a pack.json far past the limit; its resource pack list stays below.
    std::string files;
    // {:040} pads the number with zeros to 40 digits, the length of a SHA-1, so the hashes differ
    // and stay well formed: 7 becomes 39 zeros and a 7.
    for (int i = 0; i < 60; ++i)
        files += fmt::format(R"({{"path": "mods/filler-mod-with-a-long-name-{}.jar", "hashes": {{"sha1": "{:040}"}}}},)", i, i);
    std::string index = cozy_index();
    // The first [{ opens the files array. Inserting one past the bracket puts the fillers in front
    // of the existing entries, and as each filler ends in a comma the list stays valid: 60 + 3 =
    // 63 files.
    index.insert(index.find("[{") + 1, files);
    // Its name is Cozy too, so it would land in ports/cozy, and after the small pack's import it
    // counts as a re-import of that port.
    const fs::path big = write_pack(fake.dir / "big.mrpack", index, cozy_files);

    const Ran fresh = run_with_small_disk(fake, {"modpack", "import", big.string()}, 4);
    EXPECT_EQ(fresh.exit_code, 1) << fresh.err;
    EXPECT_TRUE(fresh.err.find("error: ") != std::string::npos) << fresh.err;
    EXPECT_FALSE(fs::exists(fake.ports()));

    // A folder the failed import made goes; the ports folder, which held another, stays.
    const fs::path snug = write_pack(fake.dir / "snug.mrpack", cozy_index("Snug"), cozy_files);
    ASSERT_EQ(fake.run({"modpack", "import", snug.string()}).exit_code, 0);
    EXPECT_EQ(run_with_small_disk(fake, {"modpack", "import", big.string()}, 4).exit_code, 1);
    EXPECT_FALSE(fs::exists(fake.ports() / "cozy"));
    EXPECT_TRUE(fs::exists(fake.ports() / "snug" / "pack.json"));

    // A port imported again keeps its folder and its records when the import fails.
    const fs::path small = write_pack(fake.dir / "cozy.mrpack", cozy_index(), cozy_files);
    ASSERT_EQ(fake.run({"modpack", "import", small.string()}).exit_code, 0);
    const std::string before = read_file(fake.ports() / "cozy" / "pack.json");
    EXPECT_EQ(run_with_small_disk(fake, {"modpack", "import", big.string()}, 4).exit_code, 1);
    EXPECT_EQ(read_file(fake.ports() / "cozy" / "pack.json"), before);
    EXPECT_TRUE(fake.run({"modpack"}).out.starts_with("Cozy  (cozy)\n"));
}

}  // namespace
