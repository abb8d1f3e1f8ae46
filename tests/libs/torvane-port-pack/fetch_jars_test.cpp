/*
 * Pins how jars named by a port's pack get into its jars folder: already there, copied from the
 * player's installed instance, or downloaded. A fake web answers from a map and logs the addresses
 * it is asked for, so the tests can prove that no request was made as well as that one was. The
 * main test sends one record down each path and compares outcomes, spoken lines, copied bytes and
 * the written fetch.json. Further tests cover the index of an instance folder, the loader jar with
 * its digest, and the two failures that end a run.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "json/reader.hpp"
#include "support/scoped.hpp"
#include "torvane-port-pack/fetch_jars.hpp"
#include "torvane-port-pack/json_files.hpp"
#include "torvane-port-pack/modpack.hpp"

namespace {

namespace fs = std::filesystem;
using namespace torvane_port_pack;
using fetch::How;
using fetch::Outcome;

void write(const fs::path& path, std::string_view text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The cast to unsigned char is needed because toupper is undefined for a negative char value.
std::string upper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

TEST(InstanceJars, ThreeLevelsDownLowerCaseJarsAndTheLaterCopyWins) {
    support::TempDir dir;
    write(dir / "top.jar", "top");
    write(dir / "a/b/c/deep.jar", "three down");
    write(dir / "a/b/c/d/deeper.jar", "four down");
    write(dir / "mods/SHOUT.JAR", "upper");
    write(dir / "mods/readme.txt", "not a jar");
    fs::create_directories(dir / "loop");
    // This link leads back to the top folder, so a walk that followed links would meet the same
    // jars again under loop/back. The path expected for deep.jar below is the direct one.
    fs::create_directory_symlink(dir.path(), dir / "loop/back");
    const auto index = fetch::instance_jars(dir.path());
    EXPECT_TRUE(index.by_name.contains("top.jar"));
    EXPECT_TRUE(index.by_name.contains("deep.jar"));
    EXPECT_FALSE(index.by_name.contains("deeper.jar"));
    // The extension is matched in lower case, so SHOUT.JAR is left out.
    EXPECT_FALSE(index.by_name.contains("SHOUT.JAR"));
    EXPECT_FALSE(index.by_name.contains("readme.txt"));
    EXPECT_EQ(index.by_sha1.at(sha1_hex("three down")), dir / "a/b/c/deep.jar");
    // A malformed minecraftinstance.json leaves only the CurseForge names out.
    EXPECT_TRUE(index.addon_files.empty());
    // A folder that doesn't exist gives an empty index, not an error.
    EXPECT_TRUE(fetch::instance_jars(dir / "missing").by_name.empty());
}

TEST(InstanceJars, InstalledAddonsTakeWholeNumbersAndTextNamesOnly) {
    // An entry needs two whole, non-negative ids and a file name. The text id, the missing name,
    // the negative id, the fraction and the bare string are each skipped without spoiling their
    // neighbours. The pair 1 and 10 comes twice, and the later name replaces the earlier.
    auto document = json::parse(R"({"installedAddons": [
        {"addonID": 1, "installedFile": {"id": 10, "fileName": "one.jar"}},
        {"addonID": "2", "installedFile": {"id": 20, "fileName": "text-id.jar"}},
        {"addonID": 3, "installedFile": {"id": 30}},
        {"addonID": -4, "installedFile": {"id": 40, "fileName": "negative.jar"}},
        {"addonID": 5.5, "installedFile": {"id": 50, "fileName": "fraction.jar"}},
        "not an object",
        {"addonID": 1, "installedFile": {"id": 10, "fileName": "one-again.jar"}},
        {"addonID": 6, "installedFile": {"id": 60, "fileName": "six.jar"}}]})");
    ASSERT_TRUE(document);
    const std::map<std::pair<std::uint64_t, std::uint64_t>, std::string> want = {{{1, 10}, "one-again.jar"},
                                                                                {{6, 60}, "six.jar"}};
    EXPECT_EQ(fetch::read_installed_addons(*document), want);
    // A document that isn't an object gives no addons and no failure.
    EXPECT_TRUE(fetch::read_installed_addons(json::Value(json::Array{})).empty());
}

// An in-memory web. Requests made through web() land in asked, including those answered with 404,
// because the address is logged before the lookup. The callback holds a pointer to this object, so
// it must outlive the Web and stay where it is.
struct Files {
    std::map<std::string, std::string> bodies;
    std::vector<std::string> asked;
    Web web() {
        Web web;
        web.repository = "o/n";
        web.send = [this](const WebRequest& request) -> base::Result<WebAnswer> {
            asked.push_back(request.url);
            const auto found = bodies.find(request.url);
            if (found == bodies.end()) return WebAnswer{404, ""};
            return WebAnswer{200, found->second};
        };
        return web;
    }
};

// The first member lists the address prefixes a pack's download link may have, the second is the
// base of the loader jar's address. Links outside the list are passed over without a request.
const fetch::Places places{{"https://cdn.modrinth.com/"}, "https://maven.neoforged.net"};

PackFile pack_file(std::string path, std::optional<std::string> sha1, std::vector<std::string> downloads = {}) {
    PackFile f;
    f.path = std::move(path);
    f.sha1 = std::move(sha1);
    f.downloads = std::move(downloads);
    return f;
}

// Key and path are given apart, because some cases need paths such as "mods/" that no key would
// produce. Class content lets the record through the filter used below.
Record record(std::string key, std::string path) {
    Record r;
    r.key = std::move(key);
    r.path = std::move(path);
    r.class_ = "content";
    r.tier = "data";
    return r;
}

TEST(FetchJars, EachWayAJarComesInItsOrderAndWhatEachSays) {
    support::TempDir dir;
    const fs::path port = dir / "port", own = dir / "own";
    const std::string fresh = "fresh jar", kept = "kept jar", mine = "my jar", named = "curse jar", stale = "stale";
    // Three jars are in place beforehand. The kept one matches its digest, the stale one doesn't
    // and must be replaced, and the third has no digest in the pack, so its being there is enough.
    write(port / "jars/kept.jar", kept);
    write(port / "jars/stale.jar", "old bytes");
    write(port / "jars/nodigest.jar", "anything");
    write(own / "mods/mine.jar", mine);
    // This name differs from the pack's curse.jar, so the jar can be found just through the addon
    // ids 7 and 70 in the file written next.
    write(own / "mods/Curse Name.jar", named);
    write(own / "minecraftinstance.json",
          R"({"installedAddons": [{"addonID": 7, "installedFile": {"id": 70, "fileName": "Curse Name.jar"}}]})");
    Files files;
    files.bodies["https://cdn.modrinth.com/data/fresh.jar"] = fresh;
    files.bodies["https://cdn.modrinth.com/data/stale.jar"] = stale;

    Pack pack;
    pack.format = "mrpack";
    PackFile curse = pack_file("mods/curse.jar", std::nullopt);
    curse.curseforge = std::pair<std::uint64_t, std::uint64_t>{7, 70};
    PackFile cf_only = pack_file("mods/cf.jar", std::nullopt);
    cf_only.curseforge = std::pair<std::uint64_t, std::uint64_t>{8, 80};
    // The order of sources shows in these entries. The fresh jar's first link is outside the
    // allowed prefixes, so the second is used. The kept jar's digest is in capitals and still has
    // to match. The mine jar has an allowed link, but the copy in the instance comes first and the
    // link is never asked for. An empty name and one with a colon are refused before a path is
    // built from them.
    pack.files = {
        pack_file("mods/fresh.jar", sha1_hex(fresh),
                  {"https://evil.example/fresh.jar", "https://cdn.modrinth.com/data/fresh.jar"}),
        pack_file("mods/kept.jar", upper(sha1_hex(kept))),
        pack_file("mods/stale.jar", sha1_hex(stale), {"https://cdn.modrinth.com/data/stale.jar"}),
        pack_file("mods/nodigest.jar", std::nullopt),
        pack_file("mods/mine.jar", sha1_hex(mine), {"https://cdn.modrinth.com/data/never.jar"}),
        curse,
        cf_only,
        pack_file("mods/elsewhere.jar", "00", {"https://evil.example/elsewhere.jar"}),
        pack_file("mods/", std::nullopt),
        pack_file("mods/c:d.jar", std::nullopt),
        pack_file("mods/read.jar", std::nullopt),
    };
    // fetch_jars takes the pack from this file in the port folder, not as an argument, so it must
    // be written first.
    ASSERT_TRUE(write_json_or_error(port / "pack.json", pack));
    Record read = record("read", "mods/read.jar");
    read.jar = port / "jars/read.jar";  // the classification read it: no look at the disk
    Record code = record("code", "mods/code.jar");
    // The filter below keeps content alone, so this record gets no outcome and isn't counted in
    // the 12.
    code.class_ = "library";
    std::vector<Record> records = {record("fresh", "mods/fresh.jar"),
                                   record("nowhere", "mods/not-in-the-pack.jar"),
                                   record("kept", "mods/kept.jar"),
                                   record("stale", "mods/stale.jar"),
                                   record("nodigest", "mods/nodigest.jar"),
                                   record("mine", "mods/mine.jar"),
                                   record("curse", "mods/curse.jar"),
                                   record("cf", "mods/cf.jar"),
                                   record("elsewhere", "mods/elsewhere.jar"),
                                   record("slash", "mods/"),
                                   record("colon", "mods/c:d.jar"),
                                   read,
                                   code};
    std::vector<std::string> said;
    auto got = fetch::fetch_jars(port, records, own, [](const Record& r) { return r.class_ == "content"; },
                                 files.web(), places, [&](std::string_view line) { said.emplace_back(line); });
    ASSERT_TRUE(got) << got.error().message();
    // Eleven outcomes come from twelve wanted records, in record order: "nowhere" has no file in
    // the pack and gives none.
    const std::vector<Outcome> want = {
        {"fresh", "fresh.jar", How::downloaded, "https://cdn.modrinth.com/data/fresh.jar"},
        {"kept", "kept.jar", How::present, ""},
        {"stale", "stale.jar", How::downloaded, "https://cdn.modrinth.com/data/stale.jar"},
        {"nodigest", "nodigest.jar", How::present, ""},
        {"mine", "mine.jar", How::local, (own / "mods/mine.jar").string()},
        {"curse", "curse.jar", How::local, (own / "mods/Curse Name.jar").string()},
        {"cf", "cf.jar", How::needs_key, "on CurseForge only: choose your installed instance, or put the jar in jars/"},
        {"elsewhere", "elsewhere.jar", How::not_found, "no download link in the pack"},
        {"slash", "", How::failed, "\"\" is not a plain file name"},
        {"colon", "c:d.jar", How::failed, "\"c:d.jar\" is not a plain file name"},
        {"read", "read.jar", How::present, ""},
    };
    EXPECT_EQ(*got, want);
    EXPECT_EQ(read_file(port / "jars/fresh.jar"), fresh);
    EXPECT_EQ(read_file(port / "jars/stale.jar"), stale);
    // The copy takes the pack's name, not the name it had in the instance.
    EXPECT_EQ(read_file(port / "jars/curse.jar"), named);
    // Two requests in all: the refused links and the jar found locally cost none.
    EXPECT_EQ(files.asked, (std::vector<std::string>{"https://cdn.modrinth.com/data/fresh.jar",
                                                     "https://cdn.modrinth.com/data/stale.jar"}));
    // n counts the record the pack has no file for.
    const std::vector<std::string> lines = {
        "1/12 fresh.jar",
        "4/12 stale.jar",
        "cf: CurseForge downloads coming soon (on CurseForge only: choose your installed instance, or put the jar "
        "in jars/)",
        "elsewhere: not found (no download link in the pack)",
        "slash: failed (\"\" is not a plain file name)",
        "colon: failed (\"c:d.jar\" is not a plain file name)",
        "jars: 2 downloaded, 2 copied, 3 already here, 1 on CurseForge only (CurseForge downloads coming soon), 1 not "
        "found, 2 failed",
    };
    EXPECT_EQ(said, lines);
    // The outcomes are also saved in fetch.json and must read back the same.
    auto written = fetch::read_fetched(port / "fetch.json");
    ASSERT_TRUE(written) << written.error().message();
    EXPECT_EQ(written->files, want);

    // Run again: every jar in place is present, nothing is downloaded.
    files.asked.clear();
    auto again = fetch::fetch_jars(port, records, std::nullopt, [](const Record& r) { return r.class_ == "content"; },
                                   files.web(), places, {});
    ASSERT_TRUE(again);
    // Seven are present now: the 3 from before, the 2 downloaded and the 2 copied. The instance
    // isn't given this time, so the copies in jars must be enough.
    EXPECT_EQ(fetch::count_outcomes(*again, How::present), 7u);
    EXPECT_TRUE(files.asked.empty());
}

TEST(FetchJars, NeoForgeUniversalJarIsCheckedAgainstMavensDigestAndOnlyForASafeVersion) {
    const std::string universal = "universal jar";
    const std::string url =
        "https://maven.neoforged.net/releases/net/neoforged/neoforge/21.1.77/neoforge-21.1.77-universal.jar";
    // An empty sha1_body leaves the digest address unanswered (404), and the jar is then accepted
    // without a check. An empty said means the loader step is silent, except for the wrong digest,
    // which is checked apart. The digest file may carry a file name after the digest, as in the
    // first case.
    struct Case {
        std::string what, loader, version, sha1_body, said;
        bool fetched;
    } cases[] = {
        {"maven's digest and name", "neoforge", "21.1.77", sha1_hex(universal) + "  neoforge-21.1.77-universal.jar\n",
         "loader: {port}/loader/neoforge-21.1.77-universal.jar", true},
        {"no digest file", "neoforge", "21.1.77", "", "loader: {port}/loader/neoforge-21.1.77-universal.jar", true},
        {"a wrong digest", "neoforge", "21.1.77", std::string(40, '0'), "", false},
        {"a version that climbs", "neoforge", "1/../../x", "",
         "loader: \"1/../../x\" is not a NeoForge version (structures keep only vanilla biome tags)", false},
        {"capitals", "NeoForge", "21.1.77", "", "", false},
        {"no version", "neoforge", "", "", "", false},
    };
    for (const Case& c : cases) {
        support::TempDir dir;
        const fs::path port = dir / "port";
        fs::create_directories(port);
        Pack pack;
        pack.loader = c.loader;
        pack.loader_version = c.version;
        ASSERT_TRUE(write_json_or_error(port / "pack.json", pack));
        Files files;
        files.bodies[url] = universal;
        if (!c.sha1_body.empty()) files.bodies[url + ".sha1"] = c.sha1_body;
        std::vector<std::string> said;
        // No records are passed, so the filter can stay empty and the closing count is all zeros.
        // What comes before that line is the loader step's own message.
        auto got = fetch::fetch_jars(port, {}, std::nullopt, {}, files.web(), places,
                                     [&](std::string_view line) { said.emplace_back(line); });
        ASSERT_TRUE(got) << c.what;
        EXPECT_TRUE(got->empty());
        ASSERT_FALSE(said.empty());
        EXPECT_EQ(said.back(), "jars: 0 downloaded, 0 copied, 0 already here, 0 on CurseForge only (CurseForge "
                               "downloads coming soon), 0 not found, 0 failed")
            << c.what;
        const fs::path jar = port / "loader/neoforge-21.1.77-universal.jar";
        // A jar that fails its digest must not be left behind, since a later run takes a jar in
        // place as it is.
        EXPECT_EQ(fs::exists(jar), c.fetched) << c.what;
        std::string expected = c.said;
        // The folder differs for each case, so its path is put in here; 6 is the length of
        // "{port}".
        if (const auto at = expected.find("{port}"); at != std::string::npos)
            expected.replace(at, 6, port.string());
        if (c.what == "a wrong digest") {
            ASSERT_EQ(said.size(), 2u);
            // Just the start is compared: the address and the words before the digests.
            EXPECT_TRUE(said[0].starts_with("loader: " + url + ": SHA-1 ")) << said[0];
        } else if (expected.empty()) {
            EXPECT_EQ(said.size(), 1u) << c.what;
        } else {
            ASSERT_EQ(said.size(), 2u) << c.what;
            EXPECT_EQ(said[0], expected);
        }
        // A version with a slash would climb out of the loader folder, and a loader not spelled
        // exactly "neoforge" isn't handled. Both must be settled before the web is asked.
        if (c.version.find('/') != std::string::npos || c.loader != "neoforge") {
            EXPECT_TRUE(files.asked.empty()) << c.what;
        }
    }

    // A jar there already, even a wrong one, is left alone and asks nothing.
    support::TempDir dir;
    Pack pack;
    pack.loader = "neoforge";
    pack.loader_version = "21.1.77";
    ASSERT_TRUE(write_json_or_error(dir / "pack.json", pack));
    write(dir / "loader/neoforge-21.1.77-universal.jar", "someone else's");
    Files files;
    std::vector<std::string> said;
    ASSERT_TRUE(fetch::fetch_jars(dir.path(), {}, std::nullopt, {}, files.web(), places,
                                  [&](std::string_view line) { said.emplace_back(line); }));
    // The one line is the closing count, so the loader step said nothing.
    EXPECT_EQ(said.size(), 1u);
    EXPECT_TRUE(files.asked.empty());
    EXPECT_EQ(read_file(dir / "loader/neoforge-21.1.77-universal.jar"), "someone else's");
}

TEST(FetchJars, OnlyAnUnreadablePackOrAJarsFolderThatCantBeMadeEndIt) {
    support::TempDir dir;
    Files files;
    // There is no pack.json yet, so the run fails before it does anything else.
    EXPECT_FALSE(fetch::fetch_jars(dir.path(), {}, std::nullopt, {}, files.web(), places, {}));
    ASSERT_TRUE(write_json_or_error(dir / "pack.json", Pack{}));
    // A plain file with the folder's name makes creating the folder fail, and the error must start
    // with that path.
    write(dir / "jars", "a file where the folder goes");
    auto got = fetch::fetch_jars(dir.path(), {}, std::nullopt, {}, files.web(), places, {});
    ASSERT_FALSE(got);
    EXPECT_TRUE(got.error().message().starts_with((dir / "jars").string() + ": ")) << got.error().message();
    // A run that ends early leaves no fetch.json that could pass for a finished one.
    EXPECT_FALSE(fs::exists(dir / "fetch.json"));
}

}  // namespace
