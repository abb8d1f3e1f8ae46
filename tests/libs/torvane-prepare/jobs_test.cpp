// The per-item jobs of a preparation over the synthetic jars, and the
// shared orderings and routines.
#include <gtest/gtest.h>

#include <algorithm>

#include <filesystem>

#include <fmt/format.h>

#include "support/fake_github.hpp"
#include "support/fake_mojang.hpp"
#include "support/minecraft_install.hpp"
#include "support/scoped.hpp"
#include "support/zip_writer.hpp"
#include "torvane-prepare/jar_reads.hpp"
#include "torvane-prepare/jobs.hpp"
#include "torvane-prepare/stage.hpp"
#include "torvane-prepare/orderings.hpp"
#include "torvane-prepare/pool.hpp"
#include "torvane-prepare/routines.hpp"

namespace prep = torvane_prepare;
namespace pyjson = torvane_prepare::pyjson;
namespace fs = std::filesystem;

namespace {

// Writes the bytes as a file in dir and opens that file as an archive. The result of open_archive
// is dereferenced unchecked, so the bytes must form a jar that opens. The jars of one test share a
// folder, so each needs a name of its own.
prep::SharedArchive jar_of(const support::TempDir& dir, const std::string& name, const std::string& bytes) {
    support::put_file(dir / name, bytes);
    return *prep::open_archive(dir / name);
}

// Two names that differ only in case are one file on a case-insensitive file system. If two
// workers wrote them, the last writer would be a matter of chance; one job writing both in jar
// order makes the later entry win. The expectation on b.png holds on either kind of file system.
TEST(PrepareJobs, EntriesDifferingOnlyInCaseAreWrittenByOneJobInJarOrder) {
    support::TempDir dir;
    auto jar = jar_of(dir, "client.jar", support::write_zip({{"assets/a/B.png", "upper"}, {"assets/x.json", "x"}, {"assets/a/b.png", "lower"}}));
    std::vector<prep::EntryCopy> entries;
    for (const auto& name : prep::entry_names(*jar)) entries.push_back({name, dir / "out" / name});
    // Three entries become two groups. A group stands where its first member stood, so the pair
    // comes before x.json although its second member is last in the jar.
    const auto groups = prep::group_by_lower_name(entries);
    ASSERT_EQ(groups.size(), 2u);
    ASSERT_EQ(groups[0].size(), 2u);
    EXPECT_EQ(groups[0][0].name, "assets/a/B.png");
    EXPECT_EQ(groups[0][1].name, "assets/a/b.png");
    // With four workers the groups may run side by side, so the order within a pair has to come
    // from the group, not from the pool.
    support::ScopedEnv env({{"TORVANE_PREPARE_JOBS", "4"}});
    auto copied = prep::pool::map(groups, [&](const prep::EntryGroup& group) { return prep::copy_entry_group(*jar, group); });
    ASSERT_TRUE(copied) << copied.error().message();
    EXPECT_EQ(support::read_file(dir / "out/assets/a/b.png"), "lower");
    EXPECT_EQ(support::read_file(dir / "out/assets/x.json"), "x");
}

// Entries under assets and data and the top-level pack.png are copied; the class file and the
// folder entry "assets/" are neither written nor counted, which leaves four of the six.
TEST(PrepareJobs, TheClientsResourcesAreCopiedWholeAndNamesThatClimbAreRefused) {
    support::TempDir dir;
    auto jar = jar_of(dir, "client.jar",
                      support::write_zip({{"assets/a/B.png", "upper"}, {"net/X.class", "code"}, {"data/d.json", "d"},
                                          {"pack.png", "png"}, {"assets/a/b.png", "lower"}, {"assets/", ""}}));
    const fs::path out = dir / "out";
    fs::create_directories(out);
    // The second pass copies over the files of the first. It must give the same count and the same
    // listing, so files already in place are no error.
    for (int run = 0; run < 2; ++run) {
        support::ScopedEnv env({{"TORVANE_PREPARE_JOBS", "4"}});
        auto copied = prep::copy_client_resources(*jar, out, nullptr);
        ASSERT_TRUE(copied) << copied.error().message();
        EXPECT_EQ(*copied, 4u);
        std::vector<std::string> files;
        for (const auto& entry : fs::recursive_directory_iterator(out))
            if (entry.is_regular_file()) files.push_back(fs::relative(entry.path(), out).generic_string());
        // A directory walk has no fixed order, so the names are sorted first. Byte order puts
        // B.png before b.png, and finding both needs a case-sensitive file system.
        std::sort(files.begin(), files.end());
        EXPECT_EQ(files, (std::vector<std::string>{"assets/a/B.png", "assets/a/b.png", "data/d.json", "pack.png"}))
            << "nothing staged stays behind";
        EXPECT_EQ(support::read_file(out / "assets/a/b.png"), "lower");
    }
    // The good entry comes before the climbing one, yet the output folder must not exist
    // afterwards: one bad name refuses the whole copy, with no partial result left.
    auto hostile = jar_of(dir, "hostile.jar", support::write_zip({{"assets/ok.png", "ok"}, {"assets/../x", "x"}}));
    auto refused = prep::copy_client_resources(*hostile, dir / "hostile", nullptr);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().message(), "Invalid resource path");
    EXPECT_FALSE(fs::exists(dir / "hostile"));
    EXPECT_FALSE(fs::exists(dir / "x"));
}

// Covers the two kinds of world generator output: structure files copied one by one, and reference
// groups, each gathered into one JSON file after the texts in both jars are found to agree.
TEST(PrepareJobs, StructuresAndTheReferenceWorldGenerator) {
    support::TempDir dir;
    const auto& mc = support::minecraft_install();
    auto server = jar_of(dir, "server.jar", mc.server_game_jar);
    auto client = jar_of(dir, "client.jar", mc.client_jar);
    const auto bundle = dir / "worldgen";

    // The namespace and the folder change places on the way:
    // data/minecraft/structure/village/house.nbt in the jar becomes
    // structure/minecraft/village/house.nbt in the bundle.
    ASSERT_TRUE(prep::copy_structure(*server, "data/minecraft/structure/village/house.nbt", bundle));
    // The length is given because the expected bytes hold zeros; built from the literal alone, the
    // string would end after its first byte.
    EXPECT_EQ(support::read_file(bundle / "structure/minecraft/village/house.nbt"), std::string("\x0a\0\0\0", 4));
    auto hostile = jar_of(dir, "hostile.jar", support::write_zip({{"data/minecraft/structure/../x.nbt", "x"},
                                                                  {"data/minecraft/structure/./a.nbt", "a"}}));
    auto refused = prep::copy_structure(*hostile, "data/minecraft/structure/../x.nbt", bundle);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().message(), "Invalid structure path");
    // A single dot does not climb, so it is accepted and drops out of the target path; only the
    // ".." entry of the same jar is refused.
    EXPECT_TRUE(prep::copy_structure(*hostile, "data/minecraft/structure/./a.nbt", bundle));
    EXPECT_EQ(support::read_file(bundle / "structure/minecraft/a.nbt"), "a");

    auto written = prep::pool::map(std::vector<prep::ReferenceGroup>(prep::reference_groups.begin(), prep::reference_groups.end()),
                                   [&](const prep::ReferenceGroup& group) {
                                       return prep::write_reference_group(*server, *client, group, bundle);
                                   });
    ASSERT_TRUE(written) << written.error().message();
    // Each value is the resource's raw text kept as a JSON string, not parsed JSON, so its inner
    // quotes are escaped and its final newline and spacing survive.
    EXPECT_EQ(support::read_file(bundle / "noises.json"), R"({"minecraft:example":"{\"folder\": \"worldgen/noise\"}\n"})");

    // Same texts in another entry order agree; one byte of difference, or nothing in the server jar, disagree.
    const prep::ReferenceGroup biomes{"biomes", "worldgen/biome"};
    auto a = jar_of(dir, "a.jar", support::write_zip({{"data/minecraft/worldgen/biome/x.json", "1"}, {"data/minecraft/worldgen/biome/y.json", "2"}}));
    auto b = jar_of(dir, "b.jar", support::write_zip({{"data/minecraft/worldgen/biome/y.json", "2"}, {"data/minecraft/worldgen/biome/x.json", "1"}}));
    auto c = jar_of(dir, "c.jar", support::write_zip({{"data/minecraft/worldgen/biome/x.json", "1"}, {"data/minecraft/worldgen/biome/y.json", "3"}}));
    auto none = jar_of(dir, "none.jar", support::write_zip({{"data/minecraft/worldgen/noise/x.json", "1"}}));
    fs::create_directories(dir / "ref");
    EXPECT_TRUE(prep::write_reference_group(*a, *b, biomes, dir / "ref"));
    // In the first pair y.json holds 2 on one side and 3 on the other. In the second both sides
    // are the same jar, but it has nothing under worldgen/biome, and an empty group counts as a
    // disagreement too.
    for (const auto& [server_jar, client_jar] : {std::pair{a, c}, std::pair{none, none}}) {
        auto disagree = prep::write_reference_group(*server_jar, *client_jar, biomes, dir / "ref");
        ASSERT_FALSE(disagree);
        EXPECT_EQ(disagree.error().message(), "Reference worldgen resources disagree: worldgen/biome");
    }
}

TEST(PrepareJobs, LibraryChecksAndHashingFoldToTheFirstFailureInOrder) {
    support::TempDir dir;
    const auto folder = dir / "artifacts";
    support::put_file(folder / "libraries/client/g/a/1/a-1.jar", "a");
    // Builds one library entry as it stands in a version JSON. The artifact is pasted in as raw
    // JSON text, so callers pass a whole object; the doubled braces are how fmt writes a literal
    // brace.
    auto library = [](const std::string& name, const std::string& artifact) {
        return *pyjson::parse_document(fmt::format(R"({{"name": "{}", "downloads": {{"artifact": {}}}}})", name, artifact));
    };
    const auto present = library("g:a:1", fmt::format(R"({{"path": "g/a/1/a-1.jar", "sha1": "{}"}})", support::sha1_hex("a")));
    // This name and the next differ only in the last part, linux-x86_64. With it the entry is
    // passed over without a look at its file or digest; without it the same artifact is checked,
    // and fails because n.jar was never written.
    const auto native = library("io.netty:netty-transport-native-epoll:4.1.0:linux-x86_64", R"({"path": "n.jar", "sha1": "x"})");
    const auto plain_netty = library("io.netty:netty-transport-native-epoll:4.1.0", R"({"path": "n.jar", "sha1": "x"})");
    // Folds the three outcomes into one text to compare: the error's message, the path of a
    // checked file, or "nothing" for a library that is passed over. The entry points into v, so it
    // must not outlive the call.
    auto check = [&](const pyjson::Value& v) {
        const prep::LibraryEntry entry{*v.get("name")->as_str(), v.get("downloads")->get("artifact")};
        auto checked = prep::check_client_library(entry, folder);
        if (!checked) return checked.error().message();
        return *checked ? (*checked)->string() : std::string("nothing");
    };
    EXPECT_EQ(check(present), (folder / "libraries/client/g/a/1/a-1.jar").string());
    EXPECT_EQ(check(native), "nothing");
    EXPECT_EQ(check(plain_netty), "Client dependency checksum changed: n.jar");
    // The path is judged before any file is hashed, so the made-up digest plays no part in this
    // message.
    EXPECT_EQ(check(library("g:a:1", R"({"path": "../a.jar", "sha1": "x"})")), "Unsafe client library path");
    EXPECT_EQ(check(library("g:a:1", R"({"path": "g/a/1/a-1.jar"})")), "A library in the version JSON has no path or sha1");
    // The file is in place, so this refusal comes from the digest alone, which is written here in
    // capital letters.
    EXPECT_EQ(check(library("g:a:1", fmt::format(R"({{"path": "g/a/1/a-1.jar", "sha1": "{}"}})", "86F7E437FAA5A7FCE15D1DDCB9EAEAEA377667B8"))),
              "Client dependency checksum changed: g/a/1/a-1.jar");

    const prep::BundleEntry row{support::sha256_hex("lib"), "g:a:1", "g/a.jar", "g/a.jar"};
    // A missing file gives the same message as a changed one. Once the file is written below, the
    // same row passes and yields its path.
    EXPECT_EQ(prep::check_server_library(row, folder).error().message(), "Dependency checksum changed: g/a.jar");
    support::put_file(folder / "libraries/server/g/a.jar", "lib");
    EXPECT_EQ(*prep::check_server_library(row, folder), folder / "libraries/server/g/a.jar");

    support::put_file(dir / "one", "1");
    support::put_file(dir / "three", "3");
    // One job and three must agree: "two" and "four" are both missing, and the error names "two",
    // the earlier in the list, even if a worker meets "four" first.
    for (const char* jobs : {"1", "3"}) {
        support::ScopedEnv env({{"TORVANE_PREPARE_JOBS", jobs}});
        EXPECT_TRUE(prep::sha256_of_files({})->empty());
        auto hashed = prep::sha256_of_files({dir / "one", dir / "two", dir / "three", dir / "four"});
        ASSERT_FALSE(hashed);
        // Only the start of the message is compared, because the text after the path is not fixed
        // by this test.
        EXPECT_TRUE(hashed.error().message().starts_with((dir / "two").string() + ": ")) << jobs;
        // Digests follow the order of the arguments, not of names: "three" was asked for first, so
        // its digest comes first.
        EXPECT_EQ(*prep::sha256_of_files({dir / "three", dir / "one"}),
                  (std::vector<std::string>{support::sha256_hex("3"), support::sha256_hex("1")}));
    }
}

TEST(PrepareOrderings, JdkCandidatesTalliesAndNumbersInPaths) {
    struct Mention {
        fs::path path;
        std::int64_t number;
        bool mentions;
    };
    // A run of digits counts only as a whole: jdk-21.0.5+11 mentions 21 and 11 but not 2. The
    // leading zero in 021 keeps it from matching 21, and the hyphen in jdk-21 is not read as a
    // minus sign.
    const Mention mentions[] = {
        {"/usr/lib/jvm/jdk-21.0.5+11", 21, true}, {"/usr/lib/jvm/jdk-21.0.5+11", 11, true}, {"/usr/lib/jvm/jdk-21.0.5+11", 2, false},
        {"/opt/zulu21-x64", 21, true},           {"/opt/jdk-021", 21, false},              {"/opt/21/jdk", 21, true},
        {"/opt/jdk-21", -21, false},
    };
    for (const auto& m : mentions) EXPECT_EQ(prep::mentions_number(m.path, m.number), m.mentions) << m.path << " " << m.number;

    std::vector<fs::path> homes = {"/j/jdk-21", "/j/jdk-17.0.2", "/j/jdk-21.0.10", "/j/jdk-21.0.5"};
    // Homes that mention the wanted number come first. Within each part the order is descending by
    // text, not by version: '5' is above '1', so 21.0.5 stands before 21.0.10, and the shorter
    // jdk-21 follows both.
    prep::sort_jdk_candidates(homes, 17);
    EXPECT_EQ(homes, (std::vector<fs::path>{"/j/jdk-17.0.2", "/j/jdk-21.0.5", "/j/jdk-21.0.10", "/j/jdk-21"}));
    prep::sort_jdk_candidates(homes, 21);
    EXPECT_EQ(homes, (std::vector<fs::path>{"/j/jdk-21.0.5", "/j/jdk-21.0.10", "/j/jdk-21", "/j/jdk-17.0.2"}));
    // A parent folder's number counts as much as the home's own name.
    std::vector<fs::path> parents = {"/opt/jvm/zulu-25", "/opt/java21/jdk-17", "/opt/jvm/jdk-21/Contents/Home", "/opt/jvm/jdk-17"};
    prep::sort_jdk_candidates(parents, 21);
    EXPECT_EQ(parents, (std::vector<fs::path>{"/opt/jvm/jdk-21/Contents/Home", "/opt/java21/jdk-17", "/opt/jvm/zulu-25",
                                              "/opt/jvm/jdk-17"}));
    std::vector<fs::path> repeated = {"/a", "/a/", "/b", "/a"};
    // Only neighbours are merged, and a trailing slash makes no difference: "/a/" goes because it
    // follows "/a", while the last "/a" stays because "/b" stands between.
    prep::dedup_paths(repeated);
    EXPECT_EQ(repeated, (std::vector<fs::path>{"/a", "/b", "/a"}));

    std::vector<std::pair<std::string, std::uint64_t>> tally = {{"p", 2}, {"q", 3}, {"r", 2}};
    // Higher counts come first, and p stays before r at two each. The object keeps the order of
    // insertion, so the dump shows the sorted order.
    prep::sort_by_count(tally);
    EXPECT_EQ(pyjson::dumps(pyjson::Value(prep::collect_counts(tally)), pyjson::COMPACT), R"({"q":3,"p":2,"r":2})");
    std::vector<std::string> texts = {"b", "B", "a", "ab"};
    // Plain byte order: capitals come before small letters, and a text comes before a longer one
    // that begins with it.
    prep::sort_texts(texts);
    EXPECT_EQ(texts, (std::vector<std::string>{"B", "a", "ab", "b"}));
    EXPECT_EQ(prep::javac_jvm_flags(), (std::vector<std::string>{"-J-XX:TieredStopAtLevel=1", "-J-XX:+UseSerialGC"}));
}

TEST(PrepareRoutines, ListingsNamesAndLibrariesKeptOncePerName) {
    support::TempDir dir;
    support::put_file(dir / "notes.json", "{}");
    support::put_file(dir / ".hidden.json", "{}");
    support::put_file(dir / "readme.txt", "");
    fs::create_directories(dir / "sub");
    // The hidden file is left out although its name ends in .json.
    auto json = prep::filtered_entry_paths(dir.path(), prep::is_json_file_name);
    ASSERT_TRUE(json);
    EXPECT_EQ(*json, std::vector<fs::path>{dir / "notes.json"});
    // A folder that cannot be listed is an error, not an empty list.
    EXPECT_FALSE(prep::entry_paths(dir / "missing"));
    // The only subfolder is the version's own, which is not its own sibling, and plain files do
    // not count as version folders.
    EXPECT_EQ(prep::sibling_version_folders(*prep::entry_paths(dir.path()), dir / "sub"), std::vector<fs::path>{});

    auto values = *pyjson::parse_document(R"([{"name": "a"}, 3, {"other": 1}, {"name": 7}, {"name": "b"}, {"name": "a", "n": 2}, {"name": ""}, {"name": ""}])");
    // Elements that are no object, have no name or have a number as name are skipped, while
    // repeated and empty names are kept.
    EXPECT_EQ(prep::object_names(*values.as_array()), (std::vector<std::string_view>{"a", "b", "a", "", ""}));
    auto libraries = *values.as_array();
    // Only the second "a" is dropped. Elements without a text name stay, and so do both empty
    // names, so an empty name never counts as a repeat.
    prep::keep_first_library_per_name(libraries);
    EXPECT_EQ(pyjson::dumps(pyjson::Value(libraries), pyjson::COMPACT),
              R"([{"name":"a"},3,{"other":1},{"name":7},{"name":"b"},{"name":""},{"name":""}])");
    EXPECT_EQ(pyjson::dumps(pyjson::Value(prep::string_values({"x", "y"})), pyjson::COMPACT), R"(["x","y"])");
    EXPECT_EQ(prep::paths_under("/r", {"a", "b/c"}), (std::vector<fs::path>{"/r/a", "/r/b/c"}));
}

}  // namespace
