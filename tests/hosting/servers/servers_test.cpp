/*
 * Feeds JSON texts to the record parsers through tables of cases, each row holding a label, an
 * input and either the expected value or the expected error text. The loading, saving and
 * filtering steps run on real folders under the system's temporary directory, with the process id
 * in the name so that parallel runs don't share one. The remaining tests work on values in memory
 * and pin down which entries or elements are dropped, kept or blanked.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "support/decode_table.hpp"
#include "json/collect.hpp"
#include "json/reader.hpp"
#include "servers/panel.hpp"
#include "servers/hosting.hpp"
#include "servers/servers.hpp"

namespace {

using servers::Applied;
using servers::Backup;
using servers::Entry;
using Entries = std::vector<Entry>;
using Backups = std::vector<Backup>;

// An entry can be written as an object or as an array in the order name, dir, host. Only host may
// be absent or null; with both name and dir missing, name is the one reported. Columns in the
// errors count from 1: in [["Survival"]] the bracket that closes the short entry is character 13.
// The object given instead of a list is refused at column 0, before any character counts as read.
TEST(ServerEntries, ReadByTheRecordRules) {
    const Entry bare{"Survival", "/srv/survival", std::nullopt};
    std::vector<support::DecodeCase<Entries>> cases = {
        {"empty list", "[]", Entries{}},
        {"object instead of a list", R"({"name": "a", "dir": "b"})",
         "invalid type: map, expected a sequence at line 1 column 0"},
        {"name and dir", R"([{"name": "Survival", "dir": "/srv/survival"}])", Entries{bare}},
        {"host null", R"([{"name": "Survival", "dir": "/srv/survival", "host": null}])", Entries{bare}},
        {"host given", R"([{"host": "play.example", "name": "Survival", "dir": "/srv/survival"}])",
         Entries{Entry{"Survival", "/srv/survival", "play.example"}}},
        {"without dir", R"([{"name": "Survival"}])", "missing field `dir`"},
        {"without name and dir", R"([{"host": "x"}])", "missing field `name`"},
        {"array of two", R"([["Survival", "/srv/survival"]])", Entries{bare}},
        {"array of three", R"([["Survival", "/srv/survival", "h"]])",
         Entries{Entry{"Survival", "/srv/survival", "h"}}},
        {"array of one", R"([["Survival"]])",
         "invalid length 1, expected struct Entry with 3 elements at line 1 column 13"},
        {"array of four", R"([["Survival", "/srv", null, 1]])", "trailing characters"},
        {"dir number", R"([{"name": "Survival", "dir": 5}])", "invalid type: integer `5`, expected path string"},
        {"host twice", R"([{"name": "a", "dir": "b", "host": null, "host": "c"}])", "duplicate field `host`"},
        {"host number", R"([{"name": "a", "dir": "b", "host": 1}])", "invalid type: integer `1`, expected a string"},
        {"unknown keys skipped", R"([{"name": "Survival", "port": [25565, {"x": []}], "dir": "/srv/survival"}])",
         Entries{bare}},
        {"entry not a record", R"(["Survival"])", "invalid type: string \"Survival\", expected struct Entry"},
    };
    support::run_cases(cases, [](const std::string& in) { return servers::parse_server_entries_json(in); });
}

// The loader returns a plain list, so a caller can't tell a missing or malformed file from an
// empty one.
TEST(ServerEntries, LoadServersTreatsAnyFailureAsNoServers) {
    const auto home = std::filesystem::temp_directory_path() / ("servers-test-" + std::to_string(::getpid()));
    // Only "a" is created, which leaves "gone" below as a local entry whose folder doesn't exist.
    std::filesystem::create_directories(home / "a");
    const auto file = home / "servers.json";
    EXPECT_TRUE(servers::load_servers(home).empty());
    // The stream is a temporary, so it is closed and flushed at the end of this statement, before
    // the file is read again. Opening it anew further down truncates the file, so the two texts
    // never mix.
    std::ofstream(file) << R"({"name": "a", "dir": "b"})";
    EXPECT_TRUE(servers::load_servers(home).empty());
    const std::string listed = (home / "a").string();
    std::ofstream(file) << "[[\"a\", \"" << listed << "\"], [\"gone\", \"" << (home / "gone").string()
                        << "\"], [\"far\", \"/nowhere\", \"h\"]]";
    // "gone" is dropped because it has no host and its folder is missing. "far" stays although its
    // folder was never created here, because an entry with a host isn't checked on this machine.
    EXPECT_EQ(servers::load_servers(home),
              (Entries{Entry{"a", listed, std::nullopt}, Entry{"far", "/nowhere", "h"}}));
    std::filesystem::remove_all(home);
}

TEST(Backups, ReadByTheRecordRules) {
    std::vector<support::DecodeCase<Backups>> cases = {
        {"number element", "[1]", "invalid type: integer `1`, expected struct Backup at line 1 column 2"},
        {"empty list", "[]", Backups{}},
        {"without modified", R"([{"name": "b.zip", "bytes": 10}])", Backups{Backup{"b.zip", 10, std::nullopt}}},
        {"modified null", R"([{"name": "b.zip", "bytes": 10, "modified": null}])",
         Backups{Backup{"b.zip", 10, std::nullopt}}},
        {"modified given", R"([{"name": "b.zip", "bytes": 10, "modified": 1700000000}])",
         Backups{Backup{"b.zip", 10, 1700000000}}},
        {"without bytes", R"([{"name": "b.zip"}])", "missing field `bytes`"},
        {"bytes -1", R"([{"name": "b.zip", "bytes": -1}])", "invalid value: integer `-1`, expected u64"},
        {"bytes 1.5", R"([{"name": "b.zip", "bytes": 1.5}])", "invalid type: floating point `1.5`, expected u64"},
        {"bytes -0", R"([{"name": "b.zip", "bytes": -0}])", "invalid type: floating point `-0.0`, expected u64"},
        {"array of two", R"([["b.zip", 10]])", Backups{Backup{"b.zip", 10, std::nullopt}}},
        {"array of one", R"([["b.zip"]])", "invalid length 1, expected struct Backup with 3 elements"},
        {"modified string", R"([["b.zip", 10, "today"]])", "invalid type: string \"today\", expected u64"},
        {"second element fails the list", R"([["a", 1], 2])", "invalid type: integer `2`, expected struct Backup"},
        {"object instead of a list", "{}", "invalid type: map, expected a sequence"},
        {"nothing", "", "EOF while parsing a value at line 1 column 0"},
    };
    support::run_cases(cases, [](const std::string& in) { return servers::parse_backups_json(in); });
}

// Every field has a default, so {} and [] both give an empty Applied. The array order is applied,
// restart, running, whatever order the keys of an object have. Null does not count as absent here,
// unlike an entry's host, and repeated values such as "motd" twice are kept.
TEST(Applied, ReadsByTheRecordRules) {
    std::vector<support::DecodeCase<Applied>> cases = {
        {"empty object", "{}", Applied{}},
        {"empty array", "[]", Applied{}},
        {"array of one list", R"([["motd"]])", Applied{{"motd"}, {}, false}},
        {"all fields", R"({"running": true, "restart": ["port"], "applied": ["motd", "motd"]})",
         Applied{{"motd", "motd"}, {"port"}, true}},
        {"running null", R"({"running": null})", "invalid type: null, expected a boolean"},
        {"running as text", R"({"running": "true"})", "invalid type: string \"true\", expected a boolean"},
        {"applied null", R"({"applied": null})", "invalid type: null, expected a sequence"},
        {"restart element", R"({"restart": [1]})", "invalid type: integer `1`, expected a string"},
        {"applied twice", R"({"applied": [], "applied": []})", "duplicate field `applied`"},
        {"array of four", R"([[], [], false, 1])", "trailing characters"},
        {"not a record", R"("ok")", "invalid type: string \"ok\", expected struct Applied at line 1 column 4"},
    };
    support::run_cases(cases, [](const std::string& in) { return servers::parse_applied_json(in); });
}

// A folder that is not valid UTF-8 cannot be written into the list: the same words as every other record's writer.
TEST(ServerEntries, AFolderNotInUtf8IsRefusedWithTheRecordsText) {
    const auto home = std::filesystem::temp_directory_path() / ("servers-utf8-" + std::to_string(::getpid()));
    std::filesystem::create_directories(home);
    // The byte 0xff occurs in no valid UTF-8 text, so this path can exist on Linux but has no JSON
    // string form.
    const auto saved = servers::save_servers(home, {Entry{"x", home / "l\xff" / "x", std::nullopt}});
    ASSERT_FALSE(saved);
    EXPECT_EQ(saved.error().message(), "path contains invalid UTF-8 characters");
    // The refusal must come before the list is created, so a failed save leaves no file behind.
    EXPECT_FALSE(std::filesystem::exists(home / "servers.json"));
    std::filesystem::remove_all(home);
}

TEST(ServerEntries, ListStepsMatchFolderAndHost) {
    const auto home = std::filesystem::temp_directory_path() / ("servers-steps-" + std::to_string(::getpid()));
    std::filesystem::create_directories(home / "here");
    // Writing an empty text is enough to create the file: a path that exists but is no folder.
    std::ofstream(home / "file") << "";
    std::filesystem::create_directory_symlink(home / "here", home / "link");
    const Entry here{"a", home / "here", std::nullopt};
    const Entry gone{"gone", home / "gone", std::nullopt};
    const Entry file{"file", home / "file", std::nullopt};
    const Entry linked{"link", home / "link", std::nullopt};
    const Entry far{"far", "/nowhere", "h"};
    // The result keeps the input order. The plain file is dropped like the missing folder, while a
    // symbolic link to a folder counts as a folder.
    EXPECT_EQ(servers::present_server_entries({gone, here, file, far, linked}), (Entries{here, far, linked}));
    std::filesystem::remove_all(home);

    // These four differ from one another in host or in the case of the path, so each row below
    // shows which of the two decides a match. Names play no part.
    const Entry local{"L", "/srv/a", std::nullopt};
    const Entry hosted{"H", "/srv/a", "box"};
    const Entry other_host{"O", "/srv/a", "other"};
    const Entry upper{"U", "/srv/A", std::nullopt};
    struct Case {
        const char* what;
        Entry given;
        Entries after;
    } cases[] = {
        {"local, named otherwise, written otherwise", {"new", "/srv//a/./", std::nullopt}, {hosted, other_host, upper}},
        {"the same host", {"new", "/srv/a", "box"}, {local, other_host, upper}},
        {"another folder", {"new", "/srv/b", std::nullopt}, {local, hosted, other_host, upper}},
    };
    for (const auto& c : cases) {
        // The step edits the list in place, so each row needs a fresh one. "/srv//a/./" removes
        // the entry for "/srv/a", so paths are compared in normal form, but "/srv/A" remains
        // because case counts.
        Entries entries{local, hosted, other_host, upper};
        servers::without_server_entry(entries, c.given);
        EXPECT_EQ(entries, c.after) << c.what;
    }
    // Both copies of the local entry go, not just the first, and the hosted one with the same
    // folder stays. The trailing slash makes no difference.
    Entries twice{local, hosted, local, upper};
    servers::without_local_server(twice, "/srv/a/");
    EXPECT_EQ(twice, (Entries{hosted, upper}));
}

TEST(ServerJson, ElementSteps) {
    // Returns the array by value, because the parsed document it belongs to is a temporary that
    // ends with this statement.
    auto array = [](std::string_view text) { return *json::parse(text).value().as_array(); };
    // Only direct string elements are collected; the "c" inside the object is not.
    EXPECT_EQ(json::collect_json_strings(array(R"(["a", 1, {"b": "c"}, "d"])")), (std::vector<std::string>{"a", "d"}));
    EXPECT_EQ(servers::player_names(array(R"([{"name": "Alex"}, {"name": 5}, "Sam", {"uuid": "u"}])")),
              (std::vector<std::string>{"Alex"}));
    // A missing uuid becomes an empty text and the entry stays, while an element that is no object
    // is skipped.
    EXPECT_EQ(servers::whitelist_entries(array(R"([{"name": "Kim"}, {"name": "Sam", "uuid": "s"}, 3])")),
              (std::vector<servers::ListedPlayer>{{"Kim", ""}, {"Sam", "s"}}));
    EXPECT_TRUE(servers::config_set_args({}).empty());
    // Key and value are joined by "=" with no quoting, so spaces and further "=" signs pass
    // through, and an empty pair still yields "=".
    EXPECT_EQ(servers::config_set_args({{"server.motd", "a b=c"}, {"", ""}}),
              (std::vector<std::string>{"server.motd=a b=c", "="}));

    using servers::PanelPlayer;
    // Here no element is skipped: four go in and four come out. The 7 becomes a blank player, a
    // name that is a number becomes empty, and the pings 12.5 and -1 are dropped while 3 is kept.
    EXPECT_EQ(servers::panel_players(json::parse(R"([7, {"name": "A", "uuid": "u", "ping": 12.5},
        {"name": 1, "ping": -1}, {"ping": 3}])").value()),
              (std::vector<PanelPlayer>{{"", "", std::nullopt}, {"A", "u", std::nullopt}, {"", "", std::nullopt},
                                        {"", "", 3}}));
    EXPECT_TRUE(servers::panel_players(json::Value()).empty());
    EXPECT_TRUE(servers::panel_players(json::parse(R"({"name": "A"})").value()).empty());
}

}  // namespace
