/*
 * Builds small Java homes, release files and manifests in temporary folders and checks how the
 * mojang functions read, find, choose and install Java runtimes. The local tests go from a release
 * file to a version and major, then from folders to a list of homes, then from that list to one
 * choice. The download tests follow an index to a manifest and from there to files and links. Some
 * reach the fake over an HTTP session, which needs the endpoint override set before the first
 * request, while others pass a lambda that answers from strings. The last test holds one install
 * open to show that a second one waits.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <atomic>
#include <fstream>
#include <future>
#include <thread>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "http_agent/http_agent.hpp"
#include "json/reader.hpp"
#include "mojang/mojang.hpp"
#include "platform/files.hpp"
#include "support/fake_mojang.hpp"
#include "support/scoped.hpp"

namespace {

// Parent folders come first because ofstream creates none. An existing file is truncated, so tests
// can call this again on the same path to replace its content. A failed open raises nothing here
// and shows up only in a later expectation.
void write(const std::filesystem::path& path, std::string_view bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// A folder that looks like a Java home of that version.
void make_home(const std::filesystem::path& home, std::string_view version) {
    // These two files are all that the discovery tests give a home. The java file gets no execute
    // bit from ofstream, so a search that demanded one would stop finding these homes.
    write(home / "release", fmt::format("JAVA_VERSION=\"{}\"\n", version));
    write(home / "bin/java", "#!/bin/sh\n");
}

// Quotes and surrounding spaces are optional in the value. The major is the leading number, except
// that a leading 1 defers to the second: 1.8.0_392 gives 8, and a bare "1" has no second number
// and gives nothing. In 21-ea the digits end at the dash, which leaves 21.
TEST(JavaRelease, VersionAndMajor) {
    support::TempDir dir;
    const struct {
        std::string_view release;
        std::optional<std::pair<std::string, std::uint32_t>> expect;
    } cases[] = {
        {"JAVA_VERSION=\"1.8.0_392\"\n", std::pair{std::string("1.8.0_392"), 8u}},
        {"JAVA_VERSION=\"17.0.9\"", std::pair{std::string("17.0.9"), 17u}},
        {"JAVA_VERSION=21\n", std::pair{std::string("21"), 21u}},
        {"JAVA_VERSION=  \"21-ea\"  \n", std::pair{std::string("21-ea"), 21u}},
        {"IMPLEMENTOR=x\nJAVA_VERSION=\"25\"\n", std::pair{std::string("25"), 25u}},
        {"JAVA_VERSION=\"1\"", std::nullopt},
        {"JAVA_VERSION=\".9\"", std::nullopt},
        {"JAVA_VERSION=\"x\"\nJAVA_VERSION=\"17\"", std::nullopt},  // only the first line counts
        {"JAVA_VERSION=", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.release);
        // The same file is overwritten on each pass, so the last row leaves an empty release file,
        // not a missing one.
        write(dir / "release", c.release);
        EXPECT_EQ(mojang::read_java_release(dir.path()), c.expect);
    }
}

// A major and a component name lead to the same pair, so "17" and "java-runtime-gamma" are
// interchangeable. Outer whitespace is dropped and a plus sign before a known major is accepted,
// but a leading zero, a trailing letter or other capitals are refused.
TEST(JavaComponent, MajorsAndNamesOfMojangsList) {
    const struct {
        std::string_view text;
        mojang::JavaRequirement runtime;
    } found[] = {{"17", {"java-runtime-gamma", 17}},
                 {"java-runtime-gamma", {"java-runtime-gamma", 17}},
                 {" 21 ", {"java-runtime-delta", 21}},
                 {"\tjava-runtime-delta\n", {"java-runtime-delta", 21}},
                 {"+8", {"jre-legacy", 8}},
                 {"jre-legacy", {"jre-legacy", 8}},
                 {"16", {"java-runtime-alpha", 16}},
                 {"25", {"java-runtime-epsilon", 25}},
                 {"java-runtime-epsilon", {"java-runtime-epsilon", 25}}};
    for (const auto& c : found) EXPECT_EQ(mojang::parse_java_runtime(c.text), c.runtime) << c.text;
    const struct {
        std::string_view text, shown;
    } refused[] = {{"11", "11"},
                   {" java-runtime-foo ", "java-runtime-foo"},  // not passed on to Mojang's manifest
                   {"Java-Runtime-Gamma", "Java-Runtime-Gamma"},
                   {"", ""},
                   {"17x", "17x"},
                   {"+18", "+18"},
                   {"018", "018"},
                   {" +99999999999999999999 ", "+99999999999999999999"}};
    // The message quotes the text after trimming but otherwise as typed, plus sign and capitals
    // included. The twenty nines do not fit in 64 bits and must still be refused by name, not
    // wrapped to some other number.
    for (const auto& c : refused) {
        auto refusal = mojang::parse_java_runtime(c.text);
        ASSERT_FALSE(refusal) << c.text;
        EXPECT_EQ(refusal.error().message(),
                  fmt::format("Mojang has no Java {}. Known: 8 (jre-legacy), 16 (java-runtime-alpha), 17 (java-runtime-gamma), "
                              "21 (java-runtime-delta), 25 (java-runtime-epsilon).", c.shown));
    }
}

// Three homes are reachable by more than three routes: jdk-21 directly and through the default
// link, jdk-17 directly and through bin/java. Comparing canonical paths is what brings these down
// to one entry each.
TEST(JavaDiscovery, EachHomeOnceMojangFirstWhenChosen) {
    support::TempDir dir;
    make_home(dir / "jvm/jdk-21", "21.0.2");
    make_home(dir / "jvm/jdk-17", "17.0.9");
    write(dir / "jvm/not-java/readme", "x");
    std::filesystem::create_directory_symlink(dir / "jvm/jdk-21", dir / "jvm/default");
    make_home(dir / "opt/jdk/Contents/Home", "11.0.1");  // a bundle layout
    std::filesystem::create_directories(dir / "bin");
    std::filesystem::create_symlink(dir / "jvm/jdk-17/bin/java", dir / "bin/java");

    mojang::JavaSearch search;
    search.java_home = (dir / "jvm/default").native();
    // The first and last PATH entries name folders that were not created. The middle one holds a
    // link to jdk-17's java, so the home has to be worked out from the link's target, not from the
    // folder above it.
    search.path = fmt::format("/nowhere/bin:{}:{}/Bin", (dir / "bin").native(), dir.path().native());
    // A root that does not exist must not fail the search.
    search.vendor_roots = {dir / "jvm", dir / "opt", dir / "missing"};
    auto found = mojang::discover_java_runtimes(search);
    std::vector<std::filesystem::path> homes;
    for (const auto& r : found) homes.push_back(r.home);
    auto canonical = [&](const char* p) { return std::filesystem::canonical(dir / p); };
    // JAVA_HOME first; the link and the PATH entry name homes already listed.
    std::vector<std::filesystem::path> expected = {canonical("jvm/jdk-21"), canonical("jvm/jdk-17"),
                                                   canonical("opt/jdk/Contents/Home")};
    EXPECT_EQ(homes, expected);

    // Installed runtimes lie under component/platform/component, with the component name repeated.
    // The jre-legacy folder has a release file but no bin/java, as a half-finished install might,
    // so two of the three count.
    auto runtime_folder = dir / "runtime";
    make_home(runtime_folder / "java-runtime-gamma/linux/java-runtime-gamma", "17.0.8");
    make_home(runtime_folder / "java-runtime-delta/linux/java-runtime-delta", "21.0.3");
    write(runtime_folder / "jre-legacy/linux/jre-legacy/release", "JAVA_VERSION=\"1.8.0_51\"");  // no java
    auto mojang_runtimes = mojang::find_installed_java(runtime_folder);
    ASSERT_EQ(mojang_runtimes.size(), 2u);
    // Directory iteration has no set order, so this result holds only if find_installed_java
    // orders its list itself.
    EXPECT_EQ(mojang_runtimes[0].version, "21.0.3");

    // Both lists offer a Java 17: Mojang's 17.0.8 and the computer's newer 17.0.9. Mojang's wins
    // by its source, not by its version.
    auto chosen = mojang::choose_java({"java-runtime-gamma", 17}, std::nullopt, mojang_runtimes, found);
    // Two layers are checked: the result may hold an error, and a successful result may still hold
    // no runtime.
    ASSERT_TRUE(chosen && *chosen);
    EXPECT_EQ((*chosen)->source, mojang::RuntimeSource::mojang);
    EXPECT_EQ((*chosen)->version, "17.0.8");
    // No match is a success with an empty optional, not an error. The installed 17 and 21 do not
    // stand in for 11.
    EXPECT_EQ(*mojang::choose_java({"x", 11}, std::nullopt, mojang_runtimes, {}), std::nullopt);
    // A home named by the caller is used even though its major is 21 and 8 was required. If that
    // folder is no Java home, the call fails and does not fall back to another runtime.
    auto named = mojang::choose_java({"x", 8}, dir / "jvm/jdk-21", mojang_runtimes, found);
    EXPECT_EQ((*named)->major, 21u);
    EXPECT_EQ(mojang::choose_java({"x", 8}, dir / "jvm/not-java", {}, {}).error().message(),
              (dir / "jvm/not-java").native() + " is not a Java home (no release file or java)");
}

// Members are built in the order declared and destroyed in reverse, so the environment is set
// before the fake and the session exist and is restored after both are gone. The constructor body
// runs last, when the fake can already write its overrides file. Keep env first when adding
// members.
class JavaDownload : public ::testing::Test {
protected:
    JavaDownload() { env.set("TORVANE_ENDPOINT_OVERRIDES", fake.overrides_file(config.path()).native()); }
    // Each call returns a new set of inputs without a progress callback, so a test can change its
    // own copy. All copies share the runtime folder, which is how a second install finds the first
    // one's files.
    mojang::JavaDownload download() { return {runtime.path(), 8, mojang::session_fetch(session), {}}; }

    support::ScopedEnv env = support::no_proxy_environment();
    support::TempDir config;
    support::TempDir runtime;
    support::FakeMojang fake;
    http_agent::Session session;
};

TEST_F(JavaDownload, MakesLinksAndExecutableBits) {
    auto installed = mojang::install_mojang_java("java-runtime-gamma", download());
    ASSERT_TRUE(installed) << installed.error().message();
    auto home = runtime / "java-runtime-gamma/linux/java-runtime-gamma";
    EXPECT_EQ(*installed, (mojang::JavaRuntime{home, "17.0.9", 17, mojang::RuntimeSource::mojang}));
    struct stat info {};
    ASSERT_EQ(::stat((home / "bin/java").c_str(), &info), 0);
    EXPECT_TRUE(info.st_mode & S_IXUSR);
    ASSERT_EQ(::stat((home / "release").c_str(), &info), 0);
    EXPECT_FALSE(info.st_mode & S_IXUSR);
    // Link targets are kept as relative text. From legal/java.base, "../lib" leads to the home's
    // lib folder, so the library can be reached through the link.
    EXPECT_EQ(std::filesystem::read_symlink(home / "bin/java-link"), "java");
    EXPECT_EQ(std::filesystem::read_symlink(home / "legal/java.base"), "../lib");
    EXPECT_TRUE(std::filesystem::exists(home / "legal/java.base/libjli.so"));
    // A second install fetches only the index and the manifest, and keeps the links.
    auto before = fake.requests();
    ASSERT_TRUE(mojang::install_mojang_java("java-runtime-gamma", download()));
    EXPECT_EQ(fake.requests(), before + 2);

    // The fake's index has no jre-legacy. A name that climbs out of the runtime folder gets the
    // same plain answer as any other name the index lacks.
    EXPECT_EQ(mojang::install_mojang_java("jre-legacy", download()).error().message(),
              "Mojang has no jre-legacy for linux");
    EXPECT_EQ(mojang::install_mojang_java("../x", download()).error().message(), "Mojang has no ../x for linux");
}

// The count is written as the Part words it, "{count} files", one file too.
TEST_F(JavaDownload, TheDownloadLineCountsItsFiles) {
    // The texts are built from the inside out, because each outer one quotes the SHA-1 and size of
    // the one inside it. The release text is 22 bytes long, and that number goes into the manifest
    // before the manifest itself is hashed for the index.
    const std::string release = "JAVA_VERSION=\"17.0.9\"\n";
    const std::string file_url = "https://piston-data.mojang.com/v1/objects/" + support::sha1_hex(release) + "/release";
    fake.serve(file_url, release);
    const std::string manifest = fmt::format(
        R"({{"files":{{"release":{{"type":"file","executable":false,"downloads":{{"raw":{{"url":"{}","sha1":"{}","size":{}}}}}}}}}}})",
        file_url, support::sha1_hex(release), release.size());
    const std::string manifest_url = "https://piston-meta.mojang.com/v1/packages/one/manifest.json";
    fake.serve(manifest_url, manifest);
    fake.serve("https://launchermeta.mojang.com/v1/products/java-runtime/2ec0cc96c44e5a76b9c8b7c39df7210883d12871/all.json",
               fmt::format(R"({{"linux":{{"java-runtime-gamma":[{{"manifest":{{"url":"{}","sha1":"{}","size":{}}},)"
                           R"("version":{{"name":"17.0.9"}}}}]}}}})",
                           manifest_url, support::sha1_hex(manifest), manifest.size()));
    std::vector<std::string> said;
    auto asked = download();
    // The text is copied into a string, so the list does not depend on the report living past the
    // callback.
    asked.progress = [&](const base::ProgressReport& report) { said.emplace_back(report.text); };
    (void)mojang::download_java_component("java-runtime-gamma", asked);
    EXPECT_NE(std::find(said.begin(), said.end(), "Downloading Minecraft's Java 17.0.9 from Mojang (1 files)"), said.end())
        << fmt::format("{}", fmt::join(said, " | "));
}

// The link would sit in runtime/java-runtime-gamma/linux/java-runtime-gamma/bin. Four steps up
// from there reach the runtime folder, so the target would be runtime/etc: still inside the
// runtime folder, but outside the component, and that is enough for a refusal.
TEST(RuntimeLinks, ALinkLeavingTheComponentIsRefused) {
    support::TempDir runtime;
    std::string manifest = R"({"files":{"bin/evil":{"type":"link","target":"../../../../etc"}}})";
    std::string index = fmt::format(
        R"({{"linux":{{"java-runtime-gamma":[{{"manifest":{{"url":"m","sha1":"{}"}}}}]}}}})", support::sha1_hex(manifest));
    // Both strings are captured by reference, so the same lambda serves the new manifest and index
    // once they are reassigned below. Any address other than "m" gets the index.
    auto fetch = [&](std::string_view url) -> base::Result<std::string> {
        if (url == "m") return manifest;
        return index;
    };
    auto failed = mojang::download_java_component("java-runtime-gamma", {runtime.path(), 1, fetch, {}});
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error().message(), "Unsafe path bin/evil in the version file");
    EXPECT_FALSE(std::filesystem::exists(runtime / "java-runtime-gamma/linux/java-runtime-gamma/bin/evil"));

    // The index quotes the manifest's hash, so it has to be rebuilt whenever the manifest changes.
    // The error then shows the entry that lacks a target.
    manifest = R"({"files":{"bin/x":{"type":"link"}}})";
    index = fmt::format(R"({{"linux":{{"java-runtime-gamma":[{{"manifest":{{"url":"m","sha1":"{}"}}}}]}}}})",
                        support::sha1_hex(manifest));
    EXPECT_EQ(mojang::download_java_component("java-runtime-gamma", {runtime.path(), 1, fetch, {}})
                  .error()
                  .message(),
              R"(The version file has no target in {"type":"link"})");
}

TEST(CollectionHelpers, ListsAndTables) {
    // Length is counted in characters, not bytes: "Éa" takes three bytes but has two characters
    // and goes, while "Zoë" has three characters and stays.
    std::vector<std::string> names = {"Al", "Bob", "Éa", "Zoë"};
    mojang::drop_short_names(names);
    EXPECT_EQ(names, (std::vector<std::string>{"Bob", "Zoë"}));
    // The newlines stand at 1 and 4, so the next lines start at 2 and 5. The first line's start at
    // 0 is not reported, and the final 5 equals the text's length, where there is nothing to read.
    EXPECT_EQ(mojang::line_start_offsets("a\nbc\n", '\n'), (std::vector<std::size_t>{2, 5}));
    EXPECT_TRUE(mojang::line_start_offsets("abc", '\n').empty());
    std::vector<std::string> words;
    // A run of spaces gives no empty word, and the no-break space separates words too, although it
    // takes two bytes in UTF-8.
    mojang::append_whitespace_words(words, "a  b\tc\u00a0d");
    EXPECT_EQ(words, (std::vector<std::string>{"a", "b", "c", "d"}));
    support::TempDir dir;
    std::vector<std::filesystem::path> roots;
    mojang::add_home_java_roots(roots, std::nullopt);
    EXPECT_TRUE(roots.empty());
    mojang::add_home_java_roots(roots, std::filesystem::path("/home/p"));
    EXPECT_EQ(roots, (std::vector<std::filesystem::path>{"/home/p/.jdks", "/home/p/.sdkman/candidates/java"}));
    make_home(dir / "b", "17");
    // Folder a was never created and is passed over without an error.
    std::vector<std::filesystem::path> homes = {dir / "a", dir / "b"};
    auto probed = mojang::probe_java_homes(homes);
    ASSERT_EQ(probed.size(), 1u);
    EXPECT_EQ(probed[0].home, dir / "b");
    // The jar and the two paths make three texts. The missing folder a counts as well, so nothing
    // is checked on disk.
    EXPECT_EQ(mojang::processor_classpath_texts(std::filesystem::path("p.jar"), homes).size(), 3u);
}

// A parse failure is recorded, and an empty value is returned in place of dereferencing a failed
// result.
json::Value parsed(std::string_view text) {
    auto value = json::parse(text);
    EXPECT_TRUE(value) << text;
    return value ? std::move(*value) : json::Value();
}

// Each library must have a string under "name", since both lookups are dereferenced directly.
std::vector<std::string> library_names(const std::vector<json::Value>& libraries) {
    std::vector<std::string> names;
    for (const auto& library : libraries) names.emplace_back(*library.find("name")->as_string());
    return names;
}

TEST(CollectionHelpers, ParentLibrariesAndAssetTables) {
    // The classifier is part of a library's identity, the version is not.
    const auto child = parsed(R"([{"name": "org.lwjgl:lwjgl:3.2.2:natives-windows"}, {"name": "a:b:1"}])");
    const auto parent = parsed(R"([{"name": "org.lwjgl:lwjgl:3.3.1:natives-windows"}, {"name": "org.lwjgl:lwjgl:3.3.1"},
        {"name": "a:b:2"}, {"name": "c:d:1"}, {"name": "c:d:2"}])");
    // The child's 3.2.2 natives replace the parent's 3.3.1 natives, and its a:b:1 replaces a:b:2.
    // The plain lwjgl has no classifier and stays. Both versions of c:d stay too, because the
    // parent's own entries are not compared with each other.
    EXPECT_EQ(library_names(mojang::inherited_libraries(&child, &parent)),
              (std::vector<std::string>{"org.lwjgl:lwjgl:3.3.1", "c:d:1", "c:d:2"}));
    EXPECT_EQ(mojang::inherited_libraries(nullptr, &parent).size(), 5u);
    const auto not_a_list = parsed(R"({"name": "c:d:1"})");
    EXPECT_TRUE(mojang::inherited_libraries(&child, &not_a_list).empty());
    EXPECT_TRUE(mojang::inherited_libraries(&child, nullptr).empty());

    std::vector<std::string> arguments = {"--first"};
    // Strings are added after what is already there, and other JSON values are skipped without an
    // error.
    mojang::extend_with_json_strings(arguments, parsed(R"(["--a", 5, null, "--b"])"));
    EXPECT_EQ(arguments, (std::vector<std::string>{"--first", "--a", "--b"}));

    const auto objects = parsed(R"({
        "a": {"hash": "h1", "size": 10},
        "b": {"hash": "h2", "size": 12.5},
        "c": {"hash": "h3", "size": -4},
        "d": {"hash": 7, "size": 1},
        "e": {"size": 1},
        "f": {"hash": "h1", "size": 11}
    })");
    // A fractional size, a negative size, a hash that is no string and a missing hash each leave
    // their entry out. The two entries for h1, of 10 and 11 bytes, become one with 11.
    const auto sizes = mojang::asset_sizes_by_hash(*objects.as_object());
    EXPECT_EQ(sizes, (std::unordered_map<std::string, std::uint64_t>{{"h1", 11}}));
    // Here sizes play no part and repeats are kept, so h2, h3 and both h1 appear. The result holds
    // views, not strings, so the parsed JSON should outlive it.
    EXPECT_EQ(mojang::asset_object_hashes(*objects.as_object()),
              (std::vector<std::string_view>{"h1", "h2", "h3", "h1"}));
}

// PATH folders named exactly "bin" give the home above the java they hold,
// through links; the rest are passed over without a word.
TEST(CollectionHelpers, PathJavaHomesFollowLinksToTheirHome) {
    support::TempDir dir;
    make_home(dir / "jvm/jdk-21", "21");
    std::filesystem::create_directories(dir / "opt/jdk/bin");
    std::filesystem::create_symlink(dir / "jvm/jdk-21/bin/java", dir / "opt/jdk/bin/java");
    make_home(dir / "tools", "17");
    std::filesystem::rename(dir / "tools/bin", dir / "tools/Bin");
    std::filesystem::create_directories(dir / "empty/bin");
    // In turn: a folder whose capital B rules it out though it holds a java, a bin without java,
    // an empty entry, a bin whose java is a link, and a bin with a trailing slash.
    const std::string path = fmt::format("{0}/tools/Bin:{0}/empty/bin::{0}/opt/jdk/bin:{0}/jvm/jdk-21/bin/", dir.path().string());
    std::vector<std::filesystem::path> homes = {"/kept"};
    mojang::path_java_homes(path, homes);
    const auto canonical = std::filesystem::canonical(dir / "jvm/jdk-21");
    // Results are added to the list without removing duplicates, so the same home appears twice
    // here. Discovery as a whole lists it once.
    EXPECT_EQ(homes, (std::vector<std::filesystem::path>{"/kept", canonical, canonical}));
}

}  // namespace

// Two installs of a runtime take turns: the second asks nothing of Mojang
// until the first has finished.
TEST(RuntimeInstalls, OneAtATimeInTheRuntimeFolder) {
    support::TempDir runtime;
    const std::string manifest = R"({"files":{}})";
    const std::string index = fmt::format(
        R"({{"linux":{{"java-runtime-gamma":[{{"manifest":{{"url":"m","sha1":"{}"}}}}]}}}})", support::sha1_hex(manifest));
    std::atomic<int> fetches{0};
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    auto fetch = [&](std::string_view url) -> base::Result<std::string> {
        // The atomic increment lets exactly one call see 0, so one request blocks and later ones
        // pass straight through.
        if (fetches++ == 0) released.wait();  // the first install's first request hangs on
        return url == "m" ? manifest : index;
    };
    auto first = std::async(std::launch::async, [&] {
        return mojang::download_java_component("java-runtime-gamma", {runtime.path(), 1, fetch, {}});
    });
    while (fetches.load() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // The loop above has seen the first install inside its fetch, so the second is sure to start
    // while the first is under way.
    auto second = std::async(std::launch::async, [&] {
        return mojang::download_java_component("java-runtime-gamma", {runtime.path(), 1, fetch, {}});
    });
    // Until the promise is set, use EXPECT and not ASSERT: an early return would destroy the
    // futures, whose destructors wait for installs that could no longer finish.
    EXPECT_EQ(second.wait_for(std::chrono::milliseconds(400)), std::future_status::timeout);
    EXPECT_EQ(fetches.load(), 1);
    release.set_value();
    EXPECT_TRUE(first.get());
    EXPECT_TRUE(second.get());
    // Two requests per install, the index and the manifest. The manifest lists no files, so there
    // is nothing more to fetch.
    EXPECT_EQ(fetches.load(), 4);
    EXPECT_FALSE(std::filesystem::exists(runtime / ".install.lock"));
}
