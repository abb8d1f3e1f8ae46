/*
 * Checks how native mods are read from disk, identified by content and pinned to a game revision.
 * The tests lay out small mod trees in temporary folders, read them into NativeModInput records,
 * and compare fields or exact error texts. The build tag tests then hash such records, changing
 * one thing at a time to see whether the tag moves. The remaining tests cover the source listing,
 * the record of mods left out, and the rewriting of a manifest with a new pin.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include <fmt/format.h>

#include "json/reader.hpp"
#include "json/codec.hpp"
#include "native_mods/left_out.hpp"
#include "native_mods/mod_folder.hpp"
#include "native_mods/source_listing.hpp"
#include "support/scoped.hpp"
#include "toml/value.hpp"

namespace {

namespace fs = std::filesystem;
using native_mods::NativeModInput;
using shared_enums::Profile;

// A full revision of 40 hex digits. Its first seven, 0123456, show up again in the build tag.
const std::string game = "0123456789abcdef0123456789abcdef01234567";

// Creates the parent folders first, so one call can lay out a nested tree, and replaces a file
// that is already there. Binary mode keeps line feeds exact, which matters to the digests.
void write(const fs::path& path, std::string_view bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// Records a failed result and goes on with a default value, so two failures may compare equal
// afterwards while the test still fails.
template <class T>
T value_of(base::Result<T> result) {
    EXPECT_TRUE(result) << result.error().message();
    return result ? *result : T{};
}

// The extra text follows the version line directly. Without a table header of its own it would
// become part of [mod].
std::string manifest(std::string_view id, std::string_view extra = "") {
    return fmt::format("[mod]\nid = \"{}\"\nversion = \"1.0.0\"\n{}", id, extra);
}

TEST(NativeManifest, BrokenManifestsNameTheFileAndTheRule) {
    struct Case {
        std::string text;
        std::string message;  // after "{manifest}"
    };
    // The last three [api] cases differ in their cause. "/opt/x" is refused for its form,
    // "../mod2" holds a Cargo.toml but lies outside the mod, and "empty" lies inside but has no
    // Cargo.toml. In the case starting with "api = 3" the key comes before the [mod] header, so it
    // is a top-level value where a table is expected.
    const Case cases[] = {
        {"[mod]\nversion = \"1\"\n", " has no [mod] id."},
        {"[mod]\nid = 3\nversion = \"1\"\n", " has no [mod] id."},
        {"[mod]\nid = \"a\"\n", " has no [mod] version."},
        {manifest("a b"), ": invalid mod id \"a b\""},
        {manifest(""), ": invalid mod id \"\""},
        {manifest(std::string(101, 'x')), ": invalid mod id \"" + std::string(101, 'x') + "\""},
        {manifest("a", "[api]\npath = \"api\"\nmore = 1\n"), ": [api] accepts only path"},
        {"api = 3\n" + manifest("a"), ": [api] accepts only path"},
        {manifest("a", "[api]\npath = 3\n"), ": [api] needs a path"},
        {manifest("a", "[api]\npath = \"/opt/x\"\n"), ": invalid [api] path \"/opt/x\""},
        {manifest("a", "[api]\npath = \"../mod2\"\n"), ": [api] path must be a folder in the bundle with Cargo.toml"},
        {manifest("a", "[api]\npath = \"empty\"\n"), ": [api] path must be a folder in the bundle with Cargo.toml"},
        {"[mod\n", ": line 1 column 5: "},
    };
    for (const auto& c : cases) {
        // A new folder for each case keeps one case's files out of the next.
        support::TempDir dir;
        write(dir / "mod/torvane-mixin.toml", c.text);
        fs::create_directories(dir / "mod/empty");
        write(dir / "mod2/Cargo.toml", "[package]\n");
        auto read = native_mods::read_mixin_manifest(dir / "mod");
        ASSERT_FALSE(read) << c.text;
        // Only the start is compared, because the syntax error case goes on with the parser's own
        // words after the column.
        EXPECT_TRUE(read.error().message().starts_with((dir / "mod/torvane-mixin.toml").string() + c.message))
            << read.error().message();
    }
    support::TempDir dir;
    write(dir / "mod/torvane-mixin.toml", manifest("a"));
    write(dir / "elsewhere.rs", "");
    // The manifest itself is valid here, so the link alone causes the refusal. The message names
    // the link, not the file it leads to.
    fs::create_symlink(dir / "elsewhere.rs", dir / "mod/src.rs");
    auto linked = native_mods::read_mixin_manifest(dir / "mod");
    ASSERT_FALSE(linked);
    EXPECT_EQ(linked.error().message(), (dir / "mod/src.rs").string() + " is a link: copy the file instead.");
}

TEST(NativeManifest, ReadsTheRecordAndTheInjectionSummaries) {
    support::TempDir dir;
    write(dir / "mod/torvane-mixin.toml", R"([mod]
id = "fancy"
version = "2.1"
priority = 5
[compatibility]
torvane_revision = "abc"
[api]
path = "./api"
[[injection]]
id = "first"
hook = ""
target = "game::tick"
kind = "HEAD"
hook_version = 3
cancellable = true
[[injection]]
target = "no::id"
[[injection]]
id = "third"
target = "game::draw"
priority = "high"
hook_version = 4294967296
ordinal = 2
[[injection]]
id = "fourth"
hook = "tick"
priority = -1
hook_version = -1
cancellable = "yes"
)");
    write(dir / "mod/api/Cargo.toml", "[package]\n");
    // The second argument comes back unchanged as the record's mixins value.
    auto read = native_mods::read_mixin_manifest(dir / "mod", "m");
    ASSERT_TRUE(read) << read.error().message();
    EXPECT_EQ(read->id, "fancy");
    EXPECT_EQ(read->version, "2.1");
    EXPECT_EQ(read->folder, dir / "mod");
    EXPECT_EQ(read->pinned_revision, "abc");
    // The path stays as written in the manifest, "./" included.
    EXPECT_EQ(read->crate_dir, "./api");
    EXPECT_EQ(read->mixins, "m");
    EXPECT_TRUE(read->mixin);
    using H = native_mods::NativeHook;
    // Four injections give three hooks, because the one without an id is skipped. "first" has both
    // hook and target, and hook wins even though it is empty. The true or false after the name
    // tells whether it came from hook. "third" has a priority that is no number and so takes the
    // mod's 5, while "fourth" keeps its own -1. Hook versions 4294967296 and -1 don't fit 32
    // unsigned bits and are dropped without an error, and cancellable = "yes" reads as false.
    const std::vector<H> hooks = {
        {"", true, "first", 3, "HEAD", std::nullopt, std::nullopt, 5, true},
        {"game::draw", false, "third", std::nullopt, std::nullopt, std::nullopt, 2, 5, false},
        {"tick", true, "fourth", std::nullopt, std::nullopt, std::nullopt, std::nullopt, -1, false},
    };
    EXPECT_EQ(read->hooks, hooks);

    write(dir / "plain/torvane-mixin.toml", manifest("plain", "[dependencies]\nother = \"1\"\n"));
    auto plain = native_mods::read_mixin_manifest(dir / "plain");
    ASSERT_TRUE(plain) << plain.error().message();
    // This manifest has a [dependencies] table but no injection, and it does not read as a mixin.
    EXPECT_FALSE(plain->mixin);
    EXPECT_FALSE(plain->pinned_revision);
}

TEST(NativeManifest, BundlesAddTheirPinAndHooksLevel) {
    const std::string a(40, 'a'), b(40, 'b');
    struct Case {
        std::string bundle;
        std::string mixin_extra;
        std::optional<std::string> pinned;
        std::optional<std::uint32_t> hooks;
        std::string error;
    };
    // A hooks level outside 32 unsigned bits, such as 4294967296 or -1, is ignored and does not
    // fail the read. A pin may stand in both manifests only if the two agree. When they differ,
    // the error gives the mod's id and both revisions.
    const Case cases[] = {
        {R"({"id":"fancy","torvane":")" + a + R"(","hooks":4})", "", a, 4, ""},
        {R"({"id":"fancy","hooks":4294967296})", "", std::nullopt, std::nullopt, ""},
        {R"({"id":"fancy","hooks":-1})", "", std::nullopt, std::nullopt, ""},
        {R"({"id":"fancy","torvane":")" + a + "\"}", "[compatibility]\ntorvane_revision = \"" + a + "\"\n", a,
         std::nullopt, ""},
        {R"({"id":"fancy","torvane":")" + a + "\"}", "[compatibility]\ntorvane_revision = \"" + b + "\"\n",
         std::nullopt, std::nullopt, "fancy: torvane-native.json pins Torvane " + a + ", its torvane-mixin.toml " + b + "."},
    };
    for (const auto& c : cases) {
        support::TempDir dir;
        write(dir / "b/torvane-native.json", c.bundle);
        // The mixin manifest lies in a folder under mixins that carries the bundle's id.
        write(dir / "b/mixins/fancy/torvane-mixin.toml", manifest("fancy", c.mixin_extra));
        auto read = native_mods::read_native_mod_folder(dir / "b");
        if (!c.error.empty()) {
            ASSERT_FALSE(read);
            EXPECT_EQ(read.error().message(), c.error);
            continue;
        }
        // Success and presence are separate: the result may hold no mod, so both are checked
        // before the fields are used.
        ASSERT_TRUE(read && *read) << c.bundle;
        // The record points at the mixin's own folder, not at the bundle around it.
        EXPECT_EQ((*read)->folder, dir / "b/mixins/fancy");
        EXPECT_EQ((*read)->pinned_revision, c.pinned) << c.bundle;
        EXPECT_EQ((*read)->hooks_api, c.hooks) << c.bundle;
    }
    support::TempDir dir;
    write(dir / "b/torvane-native.json", R"({"id":"a b"})");
    auto bad = native_mods::read_native_mod_folder(dir / "b");
    ASSERT_FALSE(bad);
    EXPECT_EQ(bad.error().message(), (dir / "b/torvane-native.json").string() + ": invalid mod id \"a b\"");
    // The mixin manifest wins over a bundle manifest beside it, whose hooks are not read.
    write(dir / "b/torvane-mixin.toml", manifest("plain"));
    // The bundle manifest still has the id "a b" that failed the read above. Success now shows
    // that it isn't consulted at all.
    auto both = native_mods::read_native_mod_folder(dir / "b");
    ASSERT_TRUE(both && *both);
    EXPECT_EQ((*both)->id, "plain");
    EXPECT_FALSE((*both)->hooks_api);
}

TEST(NativeManifest, TheRootHoldsItselfOrItsDirectEntries) {
    support::TempDir dir;
    // zeta is written before alpha, yet alpha comes first in the result, so the order doesn't
    // follow creation.
    write(dir / "root/zeta/torvane-mixin.toml", manifest("zeta"));
    write(dir / "root/alpha/torvane-mixin.toml", manifest("alpha"));
    write(dir / "root/readme.txt", "");
    // The search goes one level down. This manifest lies deeper, so "deep" adds no mod to the
    // root's result and causes no error there.
    write(dir / "root/deep/below/further/torvane-mixin.toml", manifest("deep"));
    auto found = native_mods::find_native_mod_root(dir / "root");
    ASSERT_TRUE(found) << found.error().message();
    ASSERT_EQ(found->size(), 2u);
    EXPECT_EQ((*found)[0].id, "alpha");
    EXPECT_EQ((*found)[1].id, "zeta");
    // A root that is a mod itself gives a list of one.
    auto itself = native_mods::find_native_mod_root(dir / "root/zeta");
    ASSERT_TRUE(itself);
    EXPECT_EQ(itself->size(), 1u);
    // The only direct entry of deep is "below", which has no manifest of its own, so finding
    // nothing is an error and not an empty list.
    auto none = native_mods::find_native_mod_root(dir / "root/deep");
    ASSERT_FALSE(none);
    EXPECT_EQ(none.error().message(),
              (dir / "root/deep").string() + " holds no native mod (torvane-mixin.toml or torvane-native.json).");
}

TEST(NativeManifest, InsideIsByWholeComponents) {
    EXPECT_TRUE(native_mods::path_within("/x/mod", "/x/mod"));
    EXPECT_TRUE(native_mods::path_within("/x/mod", "/x/mod/api"));
    EXPECT_TRUE(native_mods::path_within("/x/mod/", "/x/mod/api"));
    // "/x/mod2" begins with the text "/x/mod" but is another folder, so a plain prefix comparison
    // would be wrong here.
    EXPECT_FALSE(native_mods::path_within("/x/mod", "/x/mod2"));
    EXPECT_FALSE(native_mods::path_within("/x/mod", "/x"));
}

// One mod with an API crate, written anew for each test. Tests change its files and call tag()
// again to see the effect.
class BuildTag : public ::testing::Test {
protected:
    support::TempDir dir;
    NativeModInput mod{"m", "1", {}, {}, {}, {}, "api", {}, true};

    void SetUp() override {
        // The folder is set only here, so tag() has a tree to read only after SetUp has run.
        mod.folder = dir / "m";
        write(dir / "m/torvane-mixin.toml", manifest("m"));
        write(dir / "m/src/lib.rs", "fn main() {}\n");
        write(dir / "m/api/Cargo.toml", "[package]\n");
        // Build output inside the API crate, which must not influence the tag.
        write(dir / "m/api/target/debug/out.bin", "built");
    }
    // Hands the one mod over as a span of length 1. On failure it records the error and returns an
    // empty string, so the test goes on.
    std::string tag(Profile profile = Profile::Performance, bool server = false,
                    std::optional<std::string> cross = std::nullopt) {
        auto t = native_mods::native_build_tag(game, "mixins", profile, server, cross, std::span(&mod, 1));
        EXPECT_TRUE(t) << t.error().message();
        return t ? *t : "";
    }
};

TEST_F(BuildTag, FollowsTheContentNotTheFolderOrTimes) {
    const std::string first = tag();
    EXPECT_TRUE(first.starts_with("native-0123456-"));
    // The tag is "native-", seven digits of the game revision, a dash and 12 more characters.
    EXPECT_EQ(first.size(), std::string("native-0123456-").size() + 12);
    fs::copy(dir / "m", dir / "copy", fs::copy_options::recursive);
    // Same record, other folder: if the path went into the digest, the two tags would differ.
    const NativeModInput copy = [&] { auto c = mod; c.folder = dir / "copy"; return c; }();
    EXPECT_EQ(value_of(native_mods::native_build_tag(game, "mixins", Profile::Performance, false, {}, std::span(&copy, 1))),
              first);
    EXPECT_EQ(value_of(native_mods::native_mod_digest(copy)), value_of(native_mods::native_mod_digest(mod)));

    // Neither a file time five hours back nor new output in api/target moves the tag.
    fs::last_write_time(dir / "m/src/lib.rs", fs::file_time_type::clock::now() - std::chrono::hours(5));
    write(dir / "m/api/target/debug/out.bin", "rebuilt");
    EXPECT_EQ(tag(), first);
    // Only the target folder inside the API crate is ignored. One at the top of the mod is
    // ordinary source and changes the tag.
    write(dir / "m/target/x", "outside the crate counts");
    EXPECT_NE(tag(), first);
    fs::remove_all(dir / "m/target");
    // Removing the file brings back the first tag, so the tag depends on what is there now and not
    // on earlier builds.
    EXPECT_EQ(tag(), first);

    // A braced list is evaluated from left to right, and the last three entries rely on it. The
    // first of them changes lib.rs, the next renames it to main.rs, and the last moves main.rs
    // into another folder. In another order the renames would not find their file.
    const std::vector<std::string> others = {
        tag(Profile::Dev), tag(Profile::Release), tag(Profile::Performance, true),
        tag(Profile::Performance, false, "aarch64-unknown-linux-gnu"),
        [&] { write(dir / "m/src/lib.rs", "fn main() {}\n\n"); return tag(); }(),
        [&] { fs::rename(dir / "m/src/lib.rs", dir / "m/src/main.rs"); return tag(); }(),
        [&] { fs::create_directories(dir / "m/other"); fs::rename(dir / "m/src/main.rs", dir / "m/other/main.rs"); return tag(); }(),
    };
    std::set<std::string> distinct(others.begin(), others.end());
    distinct.insert(first);
    // The set drops equal tags, so seven variants plus the first must leave eight entries.
    EXPECT_EQ(distinct.size(), others.size() + 1);
}

TEST_F(BuildTag, EmptyModsCountByIdAndBundleMixinsShareADigest) {
    fs::create_directories(dir / "e1");
    // The folder is empty, so between this mod and its copy only the id can make the tags differ.
    NativeModInput a{"a", "1", dir / "e1", {}, {}, {}, {}, {}, false};
    NativeModInput b = a;
    b.id = "b";
    EXPECT_NE(value_of(native_mods::native_build_tag(game, "x", Profile::Release, false, {}, std::span(&a, 1))),
              value_of(native_mods::native_build_tag(game, "x", Profile::Release, false, {}, std::span(&b, 1))));

    write(dir / "bundle/torvane-native.json", "{}");
    write(dir / "bundle/mixins/one/torvane-mixin.toml", manifest("one"));
    write(dir / "bundle/mixins/two/torvane-mixin.toml", manifest("two"));
    NativeModInput one{"one", "1", dir / "bundle/mixins/one", {}, {}, {}, {}, {}, true};
    NativeModInput two{"two", "1", dir / "bundle/mixins/two", {}, {}, {}, {}, {}, true};
    // The two manifests differ, yet the source digests agree, so for mods under mixins this digest
    // isn't taken from the mod's own folder alone. The full mod digest still tells them apart.
    EXPECT_EQ(value_of(native_mods::native_mod_source_digest(one)), value_of(native_mods::native_mod_source_digest(two)));
    EXPECT_NE(value_of(native_mods::native_mod_digest(one)), value_of(native_mods::native_mod_digest(two)));
    NativeModInput missing{"gone", "1", dir / "gone", {}, {}, {}, {}, {}, true};
    // A folder that doesn't exist is a failure, not the digest of an empty mod.
    EXPECT_FALSE(native_mods::native_mod_source_digest(missing));
}

TEST(SourceListing, SortsByBytesAndRefusesLinks) {
    support::TempDir dir;
    write(dir / "r/b", "");
    write(dir / "r/a/z", "");
    write(dir / "r/a.txt", "");
    fs::create_directories(dir / "r/empty");
    auto files = native_mods::list_source_files(dir / "r");
    ASSERT_TRUE(files) << files.error().message();
    std::vector<std::string> rels;
    for (const auto& f : *files) rels.push_back(f.rel);
    // The whole relative path is compared byte by byte. "." is 0x2E and "/" is 0x2F, so a.txt
    // comes before a/z. The empty folder leaves no entry.
    EXPECT_EQ(rels, (std::vector<std::string>{"a.txt", "a/z", "b"}));
    // Absolute paths start from the resolved root, so the expectation needs canonical in case the
    // temporary folder is itself reached through a link.
    EXPECT_EQ(files->front().abs, fs::canonical(dir / "r") / "a.txt");
    // The link leads to a folder inside the same tree and is refused all the same.
    fs::create_directory_symlink(dir / "r/a", dir / "r/c");
    auto linked = native_mods::list_source_files(dir / "r");
    ASSERT_FALSE(linked);
    EXPECT_EQ(linked.error().message(), (fs::canonical(dir / "r") / "c").string() + " is a link: copy the file instead.");
    auto missing = native_mods::list_source_files(dir / "none");
    ASSERT_FALSE(missing);
    // What follows the path is the system's own wording, so only the start is compared.
    EXPECT_TRUE(missing.error().message().starts_with((dir / "none").string() + ": ")) << missing.error().message();
}

TEST(LeftOutRecord, JsonFormAndTexts) {
    using K = native_mods::LeftOut::Kind;
    const native_mods::LeftOut other{"b", "1.0.0", K::OtherVersion, std::nullopt};
    const native_mods::LeftOut needs{"c", "", K::Needs, "b"};
    // An absent partner is written as null and not left out, and an empty version stays an empty
    // string.
    EXPECT_EQ(json::to_string(other), R"({"id":"b","version":"1.0.0","why":"other-version","with":null})");
    EXPECT_EQ(json::to_string(needs), R"({"id":"c","version":"","why":"needs","with":"b"})");
    // Decoding the written text must give back an equal record, so a change to the key names or
    // the words for the kinds has to be made in both directions.
    EXPECT_EQ(json::decode_text<native_mods::LeftOut>(json::to_string(needs)), needs);
    EXPECT_EQ(other.message(), "b was left out: made for another Torvane version");
    EXPECT_EQ(needs.message(), "c was left out: it needs b, which was left out");
    EXPECT_EQ((native_mods::LeftOut{"c", "1", K::Clash, "b"}.message()), "c was left out: clashes with b");
}

}  // namespace

namespace {

// Pinning parses the manifest and writes it out again, so the layout and comments of the original
// don't survive.
TEST(NativeManifest, PinningRewritesTheManifestSortedWithTheRevision) {
    support::TempDir dir;
    write(dir / "m/torvane-mixin.toml", R"t(# made by hand
[mod]
version = "1.0.0"
id = "m"
[compatibility]
torvane_revision = "old"
[[injection]]
id = "b"
target = "x::y"
[[injection]]
id = "a"
hook = "tick"
bindings = [{ name = "v", ty = "i32" }, { name = "w", ty = "f32" }]
[target."cfg(windows)".build-dependencies]
cc = "1"
)t");
    NativeModInput mod;
    // Pinning finds the file through the folder alone, and the record's other fields keep their
    // defaults.
    mod.folder = dir / "m";
    ASSERT_TRUE(native_mods::pin_mixin_revision(mod, game));
    // Tables and the keys within them come out sorted, but the two injections keep their order, b
    // before a, because the order of an array carries meaning. The inline bindings turn into
    // [[injection.bindings]] tables under the injection they belong to.
    EXPECT_EQ(support::read_file(dir / "m/torvane-mixin.toml"), R"t([compatibility]
torvane_revision = ")t" + game + R"t("

[[injection]]
id = "b"
target = "x::y"

[[injection]]
hook = "tick"
id = "a"

[[injection.bindings]]
name = "v"
ty = "i32"

[[injection.bindings]]
name = "w"
ty = "f32"

[mod]
id = "m"
version = "1.0.0"

[target."cfg(windows)".build-dependencies]
cc = "1"
)t");
    // The rewritten file must still read as a valid manifest, with the new pin and both
    // injections.
    auto read = native_mods::read_mixin_manifest(dir / "m");
    ASSERT_TRUE(read) << read.error().message();
    EXPECT_EQ(read->pinned_revision, game);
    EXPECT_EQ(read->hooks.size(), 2u);

    // Without a [compatibility] table the call succeeds and adds no pin, but the file is still
    // written anew and loses its comment.
    write(dir / "n/torvane-mixin.toml", "# no table to pin\n" + manifest("n"));
    mod.folder = dir / "n";
    ASSERT_TRUE(native_mods::pin_mixin_revision(mod, game));
    EXPECT_EQ(support::read_file(dir / "n/torvane-mixin.toml"), "[mod]\nid = \"n\"\nversion = \"1.0.0\"\n");
}

}  // namespace
