// The routines command handlers share, and the JSON forms of the records they print.

#include <cerrno>

#include <gtest/gtest.h>

#include <map>

#include "cli/instance_command.hpp"
#include "cli/records.hpp"
#include "cli/routines.hpp"
#include "game_builds/prepared.hpp"
#include "instances/list.hpp"
#include "json/reader.hpp"
#include "platform/files.hpp"
#include "support/scoped.hpp"

namespace fs = std::filesystem;

namespace {

// Turns a failed conversion into text as well, so one table can compare results and errors as
// plain strings.
std::string compact(const auto& record) {
    auto text = cli::json_text(record, false);
    return text ? *text : "error: " + text.error().message();
}

json::Value parsed(std::string_view text) { return json::parse(text).value(); }

// Fills the fields that are written for each entry and leaves verdict, skipped and namespaces
// unset. Only the project varies, which lets a test put bad bytes into an otherwise good entry.
installed::Entry entry(std::string project) {
    installed::Entry e;
    e.project = std::move(project);
    e.slug = "s";
    e.title = "T";
    e.version = "v";
    e.number = "1";
    e.file = "mods/a.jar";
    e.checksum = "c";
    e.page = "p";
    return e;
}

// Each row compares the exact text, so the order of members and the leaving out of unset ones are
// part of what is checked.
TEST(Records, ConversionsTable) {
    instances::JavaGame only;
    only.minecraft = "1.21.4";
    // Copied after the version is set, so the two games differ only in the memory: 0 is a value
    // and gets written, while an unset one is left out.
    instances::JavaGame zero = only;
    zero.memory_mb = 0;
    installed::Entry bare = entry("a");
    // The byte 0xff cannot occur in UTF-8, so this entry cannot be written as JSON. In the list it
    // becomes null and its neighbours stay, which keeps the positions.
    installed::Entry bad = entry("b\xff");
    torvane_port_pack::Code code;
    // Entity is given first, yet menu is written first: the order comes neither from this list nor
    // from the alphabet.
    code.features = {{torvane_port_pack::FeatureKind::entity, 1}, {torvane_port_pack::FeatureKind::menu, 2}};
    // Byte order puts `A` (0x41) before `a` (0x61), although `a` is given first.
    code.examples = {{"a", {"x"}}, {"A", {"y"}}};
    // A path with a byte that is not UTF-8 fails the whole record instead of being written
    // altered.
    cli::Runtime odd_home{fs::path("/home/\xfe/java"), "21", 21, cli::RuntimeSource::Installed};
    const std::map<std::string, std::string> environment{{"b", "2"}, {"B", "1"}, {"a", "3"}};
    // Written as an array of arrays, so the given order survives: stone stays ahead of dirt.
    const std::vector<std::pair<std::string, std::uint64_t>> pairs{{"stone", 3}, {"dirt", 1}};

    struct Case {
        const char* what;
        std::string got;
        std::string want;
    };
    const Case cases[] = {
        {"a Java game with only its version", compact(only), R"({"minecraft":"1.21.4"})"},
        {"memory 0 is written, an empty jvm_args is not", compact(zero), R"({"minecraft":"1.21.4","memory_mb":0})"},
        {"a texture icon", compact(instances::InstanceIcon::texture("grass_block")), R"({"texture":"grass_block"})"},
        {"a colour icon", compact(instances::InstanceIcon::colour("#3fa7d6")), R"({"colour":"#3fa7d6"})"},
        {"an entry without verdict, skipped or namespaces", compact(bare),
         R"({"source":"modrinth","project":"a","slug":"s","title":"T","kind":"mod","version":"v","number":"1",)"
         R"("file":"mods/a.jar","checksum":"c","page":"p","dependency":false})"},
        {"a failing entry is null in a list", compact(cli::installed_entries_json({bare, bad, bare})),
         "[" + compact(bare) + ",null," + compact(bare) + "]"},
        {"a home that is not UTF-8", compact(odd_home), "error: path contains invalid UTF-8 characters"},
        {"a launch environment by key in byte order", compact(environment), R"({"B":"1","a":"3","b":"2"})"},
        {"(text, count) pairs", compact(pairs), R"([["stone",3],["dirt",1]])"},
        {"features in declared order, examples in byte order", compact(code),
         R"({"classes":0,"features":{"menu":2,"entity":1},"events":[],"examples":{"A":["y"],"a":["x"]}})"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got, c.want) << c.what;
    // The eleven members are those of the bare entry's row above; an optional field written by
    // mistake would raise the count.
    EXPECT_EQ(parsed(compact(bare)).as_object()->size(), 11u);
}

TEST(Routines, ParseOnOffTakesOnlyTheExactWords) {
    // The first pair fixes the element type, and the braced ones after it convert to that.
    for (auto [text, want] : {std::pair{"on", true}, {"true", true}, {"off", false}, {"false", false}})
        EXPECT_EQ(cli::parse_on_off(text).value(), want) << text;
    // Near misses: case is not folded, spaces are not trimmed, and other words for yes are not
    // taken. The empty text fails as well, with the message `: say on or off`.
    for (const char* text : {"On", "yes", "1", " on", ""}) {
        auto got = cli::parse_on_off(text);
        ASSERT_FALSE(got) << text;
        EXPECT_EQ(got.error().message(), std::string(text) + ": say on or off");
    }
}

TEST(Routines, InstanceFolderForTheSelectedOrTheNamedInstance) {
    support::TempDir dir;
    const run_context::Folders folders{nullptr, {dir / "launcher", dir / "game"}};
    // With no name given and no instance selected, the plain game folder is the answer.
    EXPECT_EQ(cli::instance_folder_for(folders, std::nullopt).value(), dir / "game");
    auto missing = cli::instance_folder_for(folders, "Nope");
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().message(), "No instance Nope: torvane-launcher instance list shows them");
}

TEST(Routines, ScanOtherLaunchersLooksOnlyWhereItMay) {
    support::TempDir dir;
    std::vector<std::string> calls;
    // The first function searches a folder the user names, the second the default places under the
    // base folders. Both log their call, so the test sees which one ran and in what order.
    cli::LauncherSearch<std::string> search{
        [&](const fs::path& folder) {
            calls.push_back("folder " + folder.filename().string());
            return std::vector<std::string>{"found"};
        },
        [&](const run_context::UserBaseDirs& dirs) {
            calls.push_back("defaults " + dirs.home.filename().string());
            return std::vector<std::string>{};
        }};
    platform::write_atomically(dir / "file", "x").value();
    // The two XDG variables are unset so that the base folders follow from `HOME` alone and the
    // machine's own settings stay out of the test.
    support::ScopedEnv env{{"HOME", (dir / "home").string()}, {"XDG_CONFIG_HOME", std::nullopt},
                           {"XDG_DATA_HOME", std::nullopt}};

    auto file = cli::scan_other_launchers(std::optional<fs::path>(dir / "file"), search);
    ASSERT_FALSE(file);
    EXPECT_EQ(file.error().message(), (dir / "file").string() + " isn't a folder.");
    // The path is checked before the search, so a plain file reaches neither function.
    EXPECT_TRUE(calls.empty());

    EXPECT_EQ(cli::scan_other_launchers(std::optional<fs::path>(dir.path()), search).value(),
              std::vector<std::string>{"found"});
    EXPECT_TRUE(cli::scan_other_launchers(std::nullopt, search).value().empty());
    // One entry for each successful scan: a named folder does not also search the defaults, and
    // the defaults are searched only when no folder is named.
    EXPECT_EQ(calls, (std::vector<std::string>{"folder " + dir.path().filename().string(), "defaults home"}));

    env.set("HOME", "relative");  // unset would fall back to the account's entry
    auto homeless = cli::scan_other_launchers(std::nullopt, search);
    ASSERT_FALSE(homeless);
    EXPECT_EQ(homeless.error().message(), "No home folder.");
    // Still the two calls from before: without a usable home the search does not start.
    EXPECT_EQ(calls.size(), 2u);
}

TEST(Routines, HasEntryNamedMatchesOnlyAStringName) {
    // Copied out of the parsed value, which is gone after this line. The cases hold only spans, so
    // `list` has to outlive them.
    const json::Array list = *parsed(R"([3, {"title":"x"}, {"name":5}, {"name":"Ab"}, {"name":"x"}])").as_array();
    struct Case {
        std::span<const json::Value> list;
        std::string_view name;
        bool want;
    };
    // The name `5` does not match the number 5, and `ab` does not match `Ab`. An empty list
    // matches nothing.
    const Case cases[] = {
        {{}, "x", false}, {list, "5", false}, {list, "x", true}, {list, "ab", false}, {list, "Ab", true},
    };
    for (const auto& c : cases) EXPECT_EQ(cli::has_entry_named(c.list, c.name), c.want) << c.name;
}

TEST(Routines, PreparedVersionOrNoneDropsAnUnpreparedTag) {
    support::TempDir dir;
    const run_context::Folders folders{nullptr, {dir / "launcher", dir / "game"}};
    // Forgotten before and after, so that remembered state neither reaches this test from an
    // earlier one nor leaks into the next.
    game_builds::forget_resources_state();
    // This one file is enough for v2 to count as prepared, even with an empty array in it. v1 has
    // no folder at all, so its tag is dropped.
    const fs::path resources = folders.version("v2") / ".local/torvane-client/26.3/torvane-resources.json";
    fs::create_directories(resources.parent_path());
    platform::write_atomically(resources, "[]").value();
    EXPECT_EQ(cli::prepared_version_or_none(folders, "v2"), "v2");
    EXPECT_EQ(cli::prepared_version_or_none(folders, "v1"), std::nullopt);
    EXPECT_EQ(cli::prepared_version_or_none(folders, std::nullopt), std::nullopt);
    game_builds::forget_resources_state();
}

}  // namespace

// The hint depends on the kind of error and on the name: ` Survival ` still matches `Survival`, so
// surrounding spaces do not count. Other errors come back with their text unchanged.
TEST(InstanceTexts, CopyFromHintOnlyForTheTakenNameItself) {
    struct Case {
        std::string name;
        base::Error error;
        std::string expected;
    };
    const std::string taken = "There is already an instance called Survival. Choose another name.";
    const std::vector<Case> cases = {
        {" Survival ", instances::name_taken_error("Survival"), taken + " (`--as NAME`)"},
        // Only the kind tells: the same sentence from elsewhere gets no hint.
        {"Survival", base::Error(taken), taken},
        {"Survival", base::file_error("Survival", EACCES), "Survival: Permission denied (os error 13)"},
    };
    for (const auto& c : cases) EXPECT_EQ(cli::copy_from_error_hint(c.name, c.error), c.expected) << c.name;
}
