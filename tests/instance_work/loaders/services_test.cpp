// Lists and Fabric installs against the loader fakes on 127.0.0.1.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "http_agent/http_agent.hpp"
#include "json/reader.hpp"
#include "loaders/loaders.hpp"
#include "mojang/mojang.hpp"
#include "platform/files.hpp"
#include "support/fake_maven.hpp"
#include "support/fake_mojang.hpp"
#include "support/overrides.hpp"
#include "support/scoped.hpp"

namespace {

using loaders::LoaderKind;
using loaders::LoaderVersion;

// Runs the version lists and the Fabric and Quilt installs against a fake that answers for the
// real hosts. A test publishes replies by their full public address, calls the loaders functions
// with fetch(), and checks the result, the files written and the number of requests. Serving or
// failing an address again replaces its earlier reply, and many tests use this to change one thing
// between two calls.
class LoaderServices : public ::testing::Test {
protected:
    LoaderServices() : env(support::no_proxy_environment()) {
        // Must happen before the first request, since it is what leads the public addresses to the
        // fake.
        env.set("TORVANE_ENDPOINT_OVERRIDES", support::write_endpoint_overrides(dir.path(), fake.prefixes()).native());
    }
    // Each call makes a new fetch function, but all of them go through the fixture's one session.
    loaders::Fetch fetch() { return mojang::session_fetch(session); }

    support::TempDir dir;
    support::FakeMaven fake;
    support::ScopedEnv env;
    http_agent::Session session;
};

TEST_F(LoaderServices, MavenLists) {
    // The list mixes game versions on purpose. For 1.21.1 the loader versions start with 21.1
    // followed by a dot, so 21.10.1 must stay out although its text begins with 21.1 too.
    fake.serve("https://maven.neoforged.net/api/maven/versions/releases/net/neoforged/neoforge",
               R"({"versions":["20.4.237","21.1.5","21.1.10-beta","21.10.1"]})");
    fake.serve("https://maven.neoforged.net/api/maven/versions/releases/net/neoforged/forge",
               R"({"versions":["1.20.1-47.1.106","1.20.2-1"]})");
    auto neo = loaders::list_loader_versions(LoaderKind::Neoforge, "1.21.1", fetch());
    ASSERT_TRUE(neo) << neo.error().message();
    // Newest first by number, so patch 10 comes before patch 5, and the beta is marked as not
    // stable.
    EXPECT_EQ(*neo, (std::vector<LoaderVersion>{{"21.1.10-beta", false}, {"21.1.5", true}}));
    // Minecraft 1.20.1 is looked up in the other list, under the artifact forge. The game version
    // in front is cut off, so 1.20.1-47.1.106 becomes 47.1.106, and the entry for 1.20.2 is
    // dropped.
    auto legacy = loaders::list_loader_versions(LoaderKind::Neoforge, "1.20.1", fetch());
    EXPECT_EQ(*legacy, (std::vector<LoaderVersion>{{"47.1.106", true}}));
    // A pre-release has no matching NeoForge version number, so the answer is an error rather than
    // an empty list.
    EXPECT_EQ(loaders::list_loader_versions(LoaderKind::Neoforge, "1.21-pre1", fetch()).error().message(),
              "NeoForge has no loader for Minecraft 1.21-pre1.");

    const std::string metadata = "https://maven.minecraftforge.net/net/minecraftforge/forge/maven-metadata.xml";
    const std::string promotions = "https://files.minecraftforge.net/net/minecraftforge/forge/promotions_slim.json";
    // The builds are chosen so that text order and number order differ: 47.10.0 has to rank above
    // 47.9.0. The 1.19.4 entry must be filtered out.
    fake.serve(metadata, support::maven_metadata({"1.20.1-47.1.0", "1.20.1-47.2.0", "1.20.1-47.2.20", "1.20.1-47.9.0",
                                                  "1.20.1-47.10.0", "1.19.4-45.0.0"}));
    fake.serve(promotions, R"({"promos":{"1.20.1-recommended":"47.2.0","1.20.1-latest":"47.10.0"}})");
    auto forge = loaders::list_loader_versions(LoaderKind::Forge, "1.20.1", fetch());
    ASSERT_TRUE(forge) << forge.error().message();
    // Stable means up to the recommended build: with 47.2.0 recommended, 47.1.0 and 47.2.0 count
    // as stable and the three newer builds do not, not even the one promoted as latest.
    EXPECT_EQ(*forge, (std::vector<LoaderVersion>{
                          {"47.10.0", false}, {"47.9.0", false}, {"47.2.20", false}, {"47.2.0", true}, {"47.1.0", true}}));
    // With no version asked for, the newest stable build is picked, which is 47.2.0 here although
    // 47.10.0 is newer.
    EXPECT_EQ(*loaders::resolve_loader("forge", "1.20.1", std::nullopt, fetch()),
              (instances::Loader{LoaderKind::Forge, "47.2.0"}));
    // Without promotions every build counts as stable.
    fake.fail(promotions, 404);
    forge = loaders::list_loader_versions(LoaderKind::Forge, "1.20.1", fetch());
    for (const auto& v : *forge) EXPECT_TRUE(v.stable) << v.version;
    fake.fail(metadata, 500);
    EXPECT_NE(loaders::list_loader_versions(LoaderKind::Forge, "1.20.1", fetch()).error().message().find("500"),
              std::string::npos);
}

TEST_F(LoaderServices, FabricListAndPick) {
    // 0.16.10 is neither the first entry nor the greatest as text, so picking the first entry or
    // comparing as text would give a wrong answer below.
    fake.serve("https://meta.fabricmc.net/v2/versions/loader/1.21.1",
               support::fabric_loader_list({{"0.16.9", true}, {"0.16.10", true}, {"0.16.9-beta.1", false}}));
    fake.serve("https://meta.fabricmc.net/v2/versions/loader/9.9", "[]");
    // The name is accepted with spaces around it and in mixed case.
    auto latest = loaders::resolve_loader(" Fabric ", "1.21.1", std::nullopt, fetch());
    ASSERT_TRUE(latest) << latest.error().message();
    EXPECT_EQ(latest->version, "0.16.10");
    // A version asked for by number must be in the list. When the list itself has no entries, as
    // for 9.9, the message speaks of the Minecraft version instead.
    EXPECT_EQ(loaders::resolve_loader("fabric", "1.21.1", "9.9.9", fetch()).error().message(),
              "Fabric has no loader 9.9.9 for this Minecraft version.");
    EXPECT_EQ(loaders::resolve_loader("fabric", "9.9", std::nullopt, fetch()).error().message(),
              "Fabric has no loader for Minecraft 9.9.");
    // An unknown loader name is refused before anything is fetched, so the count must stay the
    // same.
    auto before = fake.requests();
    EXPECT_EQ(loaders::resolve_loader("forge2", "1.21.1", std::nullopt, fetch()).error().message(),
              "No mod loader forge2: fabric, quilt, forge or neoforge.");
    EXPECT_EQ(fake.requests(), before);
}

// Builds a Fabric profile that lists its three libraries in different ways: with a repository but
// no sha1, with a sha1 and a repository that lacks the final slash, and with neither. The keys z
// and after mean nothing to the installer and are there to show that they survive. The bodies are
// fields so that a test can serve the very text whose digest the profile carries.
struct FabricWorld {
    std::string pinned_body = "pinned library";
    std::string central_body = "central library";
    // The argument is raw JSON, which is why the default holds its own quotes. The doubled braces
    // are how fmt writes a literal brace.
    std::string profile(const std::string& inherits = "\"1.21.1\"") const {
        return fmt::format(
            R"({{"id":"fabric-loader-0.16.9-1.21.1","inheritsFrom":{},"mainClass":"net.fabricmc.Main","z":1,)"
            R"("libraries":[)"
            R"({{"name":"net.fabricmc:fabric-loader:0.16.9","url":"https://maven.fabricmc.net/"}},)"
            R"({{"name":"org.ow2.asm:asm:9.7","sha1":"{}","url":"https://maven.fabricmc.net"}},)"
            R"({{"name":"org.example:central:1.0","downloads":{{"old":true}},"after":2}}]}})",
            inherits, support::sha1_hex(pinned_body));
    }
};

// Installs the same profile three times: fresh, again with the libraries intact, and with one
// library changed on the server.
TEST_F(LoaderServices, FabricInstallPinsEveryLibrary) {
    FabricWorld world;
    const std::string profile_url = "https://meta.fabricmc.net/v2/versions/loader/1.21.1/0.16.9/profile/json";
    const std::string loader_url = "https://maven.fabricmc.net/net/fabricmc/fabric-loader/0.16.9/fabric-loader-0.16.9.jar";
    const std::string asm_url = "https://maven.fabricmc.net/org/ow2/asm/asm/9.7/asm-9.7.jar";
    const std::string central_url = "https://repo1.maven.org/maven2/org/example/central/1.0/central-1.0.jar";
    fake.serve(profile_url, world.profile());
    fake.serve_with_sha1(loader_url, "loader jar");
    // Served without a digest file, because the profile already pins this library and its own sha1
    // is the one that counts.
    fake.serve(asm_url, world.pinned_body);
    fake.serve_with_sha1(central_url, world.central_body);
    auto mc = dir / "minecraft";
    std::vector<std::string> lines;
    // The lines are not cleared between the installs, so they are compared just once, after the
    // first.
    auto progress = [&](const base::ProgressReport& r) { lines.emplace_back(r.text); };
    instances::Loader fabric{LoaderKind::Fabric, "0.16.9"};

    auto id = loaders::install_loader_profile(fabric, "1.21.1", mc, fetch(), progress);
    ASSERT_TRUE(id) << id.error().message();
    EXPECT_EQ(*id, "fabric-loader-0.16.9-1.21.1");
    EXPECT_EQ(lines, (std::vector<std::string>{"Downloading Fabric 0.16.9 (3 libraries)"}));
    EXPECT_EQ(*platform::read_bytes(mc / "libraries/org/ow2/asm/asm/9.7/asm-9.7.jar"), world.pinned_body);
    auto written = json::parse(*platform::read_bytes(mc / "versions" / *id / (*id + ".json")));
    ASSERT_TRUE(written);
    // Every other key stays where it was; downloads holds just the artifact.
    std::vector<std::string> keys;
    for (const auto& [k, v] : *written->as_object()) keys.push_back(k);
    // The order is compared as well, so the profile must be edited in place and not rebuilt from
    // known keys.
    EXPECT_EQ(keys, (std::vector<std::string>{"id", "inheritsFrom", "mainClass", "z", "libraries"}));
    const auto& libs = *written->find("libraries")->as_array();
    for (const auto& lib : libs) ASSERT_TRUE(lib.find("downloads")->find("artifact")) << json::to_string(lib);
    // The profile gave just a repository here. The full address is put together from it and the
    // name, and the sha1 comes from the repository's digest file, so the version file ends up with
    // a pin of its own.
    EXPECT_EQ(json::to_string(*libs[0].find("downloads")),
              fmt::format(R"({{"artifact":{{"path":"net/fabricmc/fabric-loader/0.16.9/fabric-loader-0.16.9.jar",)"
                          R"("url":"{}","sha1":"{}"}}}})",
                          loader_url, support::sha1_hex("loader jar")));
    // A library without a url falls back to Maven Central.
    EXPECT_EQ(*libs[2].find("downloads")->find("artifact")->find("url")->as_string(), central_url);
    std::vector<std::string> central_keys;
    for (const auto& [k, v] : *libs[2].as_object()) central_keys.push_back(k);
    // The old downloads object is replaced where it stood, between name and after, instead of
    // being removed and added at the end.
    EXPECT_EQ(central_keys, (std::vector<std::string>{"name", "downloads", "after"}));

    // Again: intact libraries are not fetched; the version file is written again.
    std::filesystem::remove(mc / "versions" / *id / (*id + ".json"));
    // Just the three jar addresses are summed, so a repeated request for the profile does not
    // count here.
    auto before_jar = fake.requests_for(loader_url) + fake.requests_for(asm_url) + fake.requests_for(central_url);
    ASSERT_TRUE(loaders::install_loader_profile(fabric, "1.21.1", mc, fetch(), progress));
    EXPECT_EQ(fake.requests_for(loader_url) + fake.requests_for(asm_url) + fake.requests_for(central_url), before_jar);
    EXPECT_TRUE(std::filesystem::exists(mc / "versions" / *id / (*id + ".json")));

    // A changed pinned library is refused before it is written.
    std::filesystem::remove(mc / "libraries/org/ow2/asm/asm/9.7/asm-9.7.jar");
    fake.serve(asm_url, "changed library");
    auto changed = loaders::install_loader_profile(fabric, "1.21.1", mc, fetch(), progress);
    EXPECT_EQ(changed.error().message(), fmt::format("{} is not the one Torvane pins (sha1 {})", asm_url,
                                                     support::sha1_hex("changed library")));
    EXPECT_FALSE(std::filesystem::exists(mc / "libraries/org/ow2/asm/asm/9.7/asm-9.7.jar"));
}

// Quilt's profiles list Fabric's libraries without a sha1: each is checked
// against the digest its own repository publishes beside it.
TEST_F(LoaderServices, AnUnpinnedLibraryIsCheckedAgainstItsRepositorysDigest) {
    const std::string profile_url = "https://meta.quiltmc.org/v3/versions/loader/1.21.4/0.26.0/profile/json";
    const std::string loader_url =
        "https://maven.quiltmc.org/repository/release/org/quiltmc/quilt-loader/0.26.0/quilt-loader-0.26.0.jar";
    const std::string mapping_url = "https://maven.fabricmc.net/net/fabricmc/intermediary/1.21.4/intermediary-1.21.4.jar";
    // The two libraries live on different hosts, so each digest must be asked for at the library's
    // own repository and not at the loader's.
    fake.serve(profile_url, R"({"id":"quilt-loader-0.26.0-1.21.4","inheritsFrom":"1.21.4","libraries":[)"
                            R"({"name":"org.quiltmc:quilt-loader:0.26.0","url":"https://maven.quiltmc.org/repository/release/"},)"
                            R"({"name":"net.fabricmc:intermediary:1.21.4","url":"https://maven.fabricmc.net/"}]})");
    fake.serve_with_sha1(loader_url, "quilt loader");
    fake.serve_with_sha1(mapping_url, "intermediary");
    const auto mc = dir / "mc";
    const auto mapping = mc / "libraries/net/fabricmc/intermediary/1.21.4/intermediary-1.21.4.jar";
    const instances::Loader quilt{LoaderKind::Quilt, "0.26.0"};
    // No progress callback is passed, and the install must work without one.
    auto install = [&] { return loaders::install_loader_profile(quilt, "1.21.4", mc, fetch(), {}); };

    auto id = install();
    ASSERT_TRUE(id) << id.error().message();
    EXPECT_EQ(*platform::read_bytes(mapping), "intermediary");
    auto written = json::parse(*platform::read_bytes(mc / "versions" / *id / (*id + ".json")));
    ASSERT_TRUE(written);
    // The digest read from the repository is written into the version file, so an entry that
    // arrived unpinned is pinned from then on.
    EXPECT_EQ(*written->find("libraries")->as_array()->at(1).find("downloads")->find("artifact")->find("sha1")->as_string(),
              support::sha1_hex("intermediary"));

    // A digest file that is empty, holds no digest or another one leaves the
    // library out with the digest message: no body's digest equals its word.
    std::filesystem::remove(mapping);
    const std::string other = support::sha1_hex("another jar");
    // The message names the digest of the body received. The jar itself is the right one
    // throughout, so the text is the same for each bad digest file.
    const std::string mismatch =
        fmt::format("{} is not the one Torvane pins (sha1 {})", mapping_url, support::sha1_hex("intermediary"));
    // Among the cases are a web page, a digest cut to 39 of its 40 hex digits, and a well-formed
    // digest that belongs to another jar. The last one is followed by a file name, so it also
    // covers the layout in which the digest is just the first word.
    for (const auto& sha1_file : std::vector<std::string>{"", "<html>moved</html>\n", other.substr(0, 39) + "\n",
                                                          other + "  intermediary-1.21.4.jar\n"}) {
        fake.serve(mapping_url + ".sha1", sha1_file);
        auto refused = install();
        ASSERT_FALSE(refused) << sha1_file;
        EXPECT_EQ(refused.error().message(), mismatch) << sha1_file;
        EXPECT_FALSE(std::filesystem::exists(mapping)) << sha1_file;
    }
    // A digest file that can't be fetched is reported as the failed request, not as a mismatch,
    // and the library is still not written.
    fake.fail(mapping_url + ".sha1", 404);
    auto missing = install();
    ASSERT_FALSE(missing);
    EXPECT_NE(missing.error().message().find("404"), std::string::npos) << missing.error().message();
    EXPECT_FALSE(std::filesystem::exists(mapping));
}

// The count is said the one way whatever it is.
TEST_F(LoaderServices, TheLibraryCountOfOneLibrary) {
    const std::string profile_url = "https://meta.fabricmc.net/v2/versions/loader/1.21.1/0.16.9/profile/json";
    const std::string loader_url = "https://maven.fabricmc.net/net/fabricmc/fabric-loader/0.16.9/fabric-loader-0.16.9.jar";
    // The id here is just f, and the install succeeds, so an id need not follow the usual loader
    // and game version pattern.
    fake.serve(profile_url, R"({"id":"f","inheritsFrom":"1.21.1","libraries":[)"
                            R"({"name":"net.fabricmc:fabric-loader:0.16.9","url":"https://maven.fabricmc.net/"}]})");
    fake.serve_with_sha1(loader_url, "loader jar");
    std::vector<std::string> lines;
    auto progress = [&](const base::ProgressReport& r) { lines.emplace_back(r.text); };
    ASSERT_TRUE(loaders::install_loader_profile({LoaderKind::Fabric, "0.16.9"}, "1.21.1", dir / "mc", fetch(), progress));
    EXPECT_EQ(lines, (std::vector<std::string>{"Downloading Fabric 0.16.9 (1 libraries)"}));
}

// Feeds the installer profiles that are each wrong in one way and checks that it stops before
// asking for a library.
TEST_F(LoaderServices, FabricProfileRefusals) {
    FabricWorld world;
    const std::string profile_url = "https://meta.fabricmc.net/v2/versions/loader/1.21.1/0.16.9/profile/json";
    instances::Loader fabric{LoaderKind::Fabric, "0.16.9"};
    auto install = [&] { return loaders::install_loader_profile(fabric, "1.21.1", dir / "mc", fetch(), {}); };
    // Each pair is a profile and the exact message it must give. A wrong or absent inheritsFrom is
    // printed as JSON, so it shows up as a quoted string or as null. The id becomes a folder and
    // file name below versions, so one that climbs out with two dots has to be refused.
    const std::pair<std::string, std::string> cases[] = {
        {world.profile("\"1.20.4\""), "Fabric's profile is for \"1.20.4\", not Minecraft 1.21.1"},
        {R"({"id":"x","libraries":[]})", "Fabric's profile is for null, not Minecraft 1.21.1"},
        {R"({"inheritsFrom":"1.21.1","libraries":[]})", "Fabric's profile has no id"},
        {R"({"inheritsFrom":"1.21.1","id":"x"})", "Fabric's profile has no libraries"},
        {R"({"inheritsFrom":"1.21.1","id":"x","libraries":[{"url":"u"}]})", "A library has no name"},
        // A digest taken from the repository only over TLS.
        {R"({"inheritsFrom":"1.21.1","id":"x","libraries":[{"name":"a:b:1","url":"http://maven.fabricmc.net/"}]})",
         "http://maven.fabricmc.net/a/b/1/b-1.jar has no sha1 and is not on an https address, so it can't be checked"},
        {R"({"inheritsFrom":"1.21.1","id":"../x","libraries":[]})", "Unsafe path ../x in the version file"},
    };
    for (const auto& [profile, message] : cases) {
        fake.serve(profile_url, profile);
        // Cleared for each case, so the count below covers one install. Exactly one request means
        // that the refusal came before any library or digest was asked for, even where the fault
        // lies in a library entry.
        fake.http().clear_log();
        auto outcome = install();
        ASSERT_FALSE(outcome) << profile;
        EXPECT_EQ(outcome.error().message(), message);
        EXPECT_EQ(fake.requests(), 1u) << "only the profile was asked for: " << profile;
    }
    // Broken JSON. Just the start of the message is compared, since the rest is the parser's own
    // wording. The second install() in the line below runs only if the check fails.
    fake.serve(profile_url, "{");
    EXPECT_TRUE(install().error().message().starts_with("Fabric's profile: ")) << install().error().message();
}

}  // namespace

namespace {

// The installer's libraries: each written, the first failure named after all
// workers ended, and a fetch that throws rethrown in the calling thread
// rather than ending the program from a worker.
TEST(LibraryDownloads, EveryLibraryTheFirstErrorAndAFaultComeBack) {
    support::TempDir dir;
    std::vector<loaders::LibraryTask> tasks;
    // The numbers are padded to two digits so that the endings tested below, such as /05 and /13,
    // match one address each. The last field is left unset, and the bodies are accepted as they
    // come.
    for (int i = 0; i < 20; ++i)
        tasks.push_back({dir / fmt::format("lib{:02}.jar", i), fmt::format("https://maven.example/{:02}", i), std::nullopt});
    // Each body is its own address, so a file's content shows which task wrote it: lib07.jar must
    // hold the address ending in 07.
    const loaders::Fetch good = [](std::string_view url) -> base::Result<std::string> { return std::string(url); };
    ASSERT_TRUE(loaders::download_libraries(tasks, good));
    EXPECT_EQ(platform::read_bytes(dir / "lib07.jar").value_or(""), "https://maven.example/07");
    EXPECT_EQ(platform::read_bytes(dir / "lib19.jar").value_or(""), "https://maven.example/19");

    // The message joins the address and the fetch error with a space. lib13.jar is already on disk
    // from the run before, yet it is fetched again, or this failure would not appear.
    const loaders::Fetch one_fails = [](std::string_view url) -> base::Result<std::string> {
        if (url.ends_with("/13")) return base::fail("answered 404");
        return std::string(url);
    };
    EXPECT_EQ(loaders::download_libraries(tasks, one_fails).error().message(), "https://maven.example/13 answered 404");

    // A throw is kept apart from a failed result: it must reach the caller as the same exception
    // type, not as an error message.
    const loaders::Fetch throws = [](std::string_view url) -> base::Result<std::string> {
        if (url.ends_with("/05")) throw std::runtime_error("broken fetch");
        return std::string(url);
    };
    EXPECT_THROW((void)loaders::download_libraries(tasks, throws), std::runtime_error);
    // An empty task list counts as success.
    EXPECT_TRUE(loaders::download_libraries({}, throws));
}

}  // namespace
