/*
 * Checks the JSON form of stored instances in both directions: the exact text written, the values
 * accepted on reading, and the messages given for refused input. Most tests are tables of text and
 * value pairs run through one loop, with expected values built by small helpers that start from
 * defaults and change a few fields. The last test sends values through a writer and back, so a
 * field that is written but not read, or the reverse, shows up there. Tests share no state, so
 * they can run in any order.
 */
#include <gtest/gtest.h>

#include "instances/instances.hpp"
#include "support/decode_table.hpp"
#include "support/round_trip.hpp"

using namespace support;
using namespace shared_enums;
using namespace instances;
using InstanceMap = std::map<std::string, Meta>;

namespace {
// Sets only the version and leaves the other fields at their defaults, so a case that uses it
// shows exactly one key under the java object.
JavaGame game(std::string minecraft) {
    JavaGame j;
    j.minecraft = std::move(minecraft);
    return j;
}
// Starts from the same base value and hands it to the callback by reference before returning it. A
// case can then set extra fields inside a single expression.
template <class F>
JavaGame game(std::string minecraft, F change) {
    JavaGame j = game(std::move(minecraft));
    change(j);
    return j;
}
}  // namespace

TEST(Instances, StoreIsWrittenInKeyOrder) {
    // The input has b before a while the expected text has a before b, so the order comes from the
    // store's keys and not from the text that was read.
    auto store = decoded<Store>(R"({"instances":{"b":{},"a":{}}})");
    auto text = store_to_json(store);
    // Stops the test here on failure, since the next line dereferences the result.
    ASSERT_TRUE(text);
    EXPECT_EQ(*text, "{\n  \"instances\": {\n    \"a\": {},\n    \"b\": {}\n  }\n}");
}

TEST(Instances, MetaWriter) {
    struct Case {
        const char* name;
        Meta meta;
        const char* text;
    };
    // A zero here differs from no value at all, so it must be written. A played_secs of zero
    // equals its default and is left out, which is why this case's text has one key.
    Meta timed;
    timed.last_played = 0;
    Meta switched;
    switched.launch.gamemode = true;
    Meta java;
    java.java = game("1.21.4");
    Meta full;
    full.name = "A";
    full.icon = InstanceIcon::colour("#3fa7d6");
    full.played_secs = 5;
    // Only java_kept is set, not java, so the expected text also proves that the two are written
    // under separate keys.
    full.java_kept = game("1.20", [](JavaGame& j) {
        j.home = "/opt/jdk";
        j.memory_mb = 4096;
        j.jvm_args = "-Xss1m";
        j.loader = Loader{LoaderKind::Quilt, "0.26"};
        // The unsigned pair is written as a two-element array, width first, not as an object with
        // named sides.
        j.window = std::pair{1280u, 720u};
    });
    const Case cases[] = {
        {"empty", Meta{}, "{}"},
        {"last_played 0 is written, played_secs 0 is not", timed, "{\n  \"last_played\": 0\n}"},
        {"one switch", switched, "{\n  \"launch\": {\n    \"gamemode\": true\n  }\n}"},
        {"java with only minecraft", java, "{\n  \"java\": {\n    \"minecraft\": \"1.21.4\"\n  }\n}"},
        {"everything", full,
         "{\n  \"name\": \"A\",\n  \"icon\": {\n    \"colour\": \"#3fa7d6\"\n  },\n  \"played_secs\": 5,\n"
         "  \"java_kept\": {\n    \"minecraft\": \"1.20\",\n    \"home\": \"/opt/jdk\",\n    \"memory_mb\": 4096,\n"
         "    \"jvm_args\": \"-Xss1m\",\n    \"loader\": {\n      \"kind\": \"quilt\",\n      \"version\": \"0.26\"\n"
         "    },\n    \"window\": [\n      1280,\n      720\n    ]\n  }\n}"},
    };
    for (const auto& c : cases) EXPECT_EQ(json::to_string_pretty(c.meta), c.text) << c.name;
}

TEST(Instances, JavaHomeThatIsNotUtf8FailsTheWrite) {
    Store store;
    // The byte C3 opens a two-byte UTF-8 sequence, but the bracket after it can't continue one.
    // JSON text must be Unicode, so the write reports an error instead of producing altered text.
    store.instances["x"].java = game("1.21", [](JavaGame& j) { j.home = std::filesystem::path(std::string("/\xc3(")); });
    auto text = store_to_json(store);
    ASSERT_FALSE(text);
    EXPECT_EQ(text.error().message(), "path contains invalid UTF-8 characters");
}

TEST(Instances, MetaReading) {
    Meta named;
    named.name = "A";
    Meta texture;
    texture.icon = InstanceIcon::texture("grass_block");
    Meta colour;
    colour.icon = InstanceIcon::colour("#3fa7d6");
    Meta most;
    // This is 2 to the power 64 minus 1, the largest value the field can hold. A reader that went
    // through a double would lose its last digits.
    most.played_secs = 18446744073709551615u;
    Meta java;
    java.java = game("1.21.4");
    Meta window;
    window.java = game("1", [](JavaGame& j) { j.window = std::pair{1280u, 720u}; });
    Meta quilt;
    quilt.java = game("1", [](JavaGame& j) { j.loader = Loader{LoaderKind::Quilt, "1"}; });
    Meta neo;
    neo.java = game("1", [](JavaGame& j) { j.loader = Loader{LoaderKind::Neoforge, "1"}; });
    struct Case {
        const char* text;
        Meta want;
    };
    // A record may come as an object or as an array in field order, so ["A"] sets the name and []
    // leaves the defaults. Keys must match exactly: "NAME" and "played-secs" are skipped as
    // unknown, even though their values have the wrong type. A loader kind reads either as a plain
    // string or as an object with one key and a null value.
    const Case cases[] = {
        {"{}", Meta{}},
        {"[]", Meta{}},
        {R"(["A"])", named},
        {R"({"Name": "A", "NAME": 1, "played-secs": [1]})", Meta{}},
        {R"({"last_played": null, "java": null, "icon": null})", Meta{}},
        {R"({"played_secs": 18446744073709551615})", most},
        {R"({"icon": {"texture": "grass_block"}})", texture},
        {R"({"icon": {"colour": "#3fa7d6"}})", colour},
        {R"({"java": {"minecraft": "1.21.4"}})", java},
        {R"({"java": ["1.21.4"]})", java},
        {R"({"java": {"minecraft": "1", "window": [1280, 720]}})", window},
        {R"({"java": {"minecraft": "1", "loader": {"kind": {"quilt": null}, "version": "1"}}})", quilt},
        {R"({"java": {"minecraft": "1", "loader": ["neoforge", "1"]}})", neo},
        {R"({"launch": {}})", Meta{}},
        {R"({"launch": []})", Meta{}},
    };
    for (const auto& c : cases) {
        auto meta = json::decode_text<Meta>(c.text);
        // A failed decode ends the whole test, so the cases after it don't run. A wrong value only
        // reports and moves on.
        ASSERT_TRUE(meta) << c.text << ": " << meta.error().text();
        EXPECT_EQ(*meta, c.want) << c.text;
    }
}

TEST(Instances, MetaErrors) {
    struct Case {
        const char* text;
        const char* message;
    };
    // The long array fills the nine fields in order, so its tenth element is the trailing one.
    // Null is refused for played_secs and launch, though last_played, java and icon accept it.
    // 4294967296 is one more than a u32 can hold, and 4096.0 fails for being written as a floating
    // point number, although it is whole. An empty loader lacks both fields and reports kind, the
    // first.
    const Case cases[] = {
        {R"({"name": "A", "name": "B"})", "duplicate field `name`"},
        {R"(["a", null, null, null, 0, null, {}, null, null, 1])", "trailing characters"},
        {R"({"played_secs": null})", "invalid type: null, expected u64"},
        {R"({"launch": null})", "invalid type: null, expected struct Launch"},
        {R"({"played_secs": -1})", "invalid value: integer `-1`, expected u64"},
        {R"({"played_secs": 1.5})", "invalid type: floating point `1.5`, expected u64"},
        {"5", "invalid type: integer `5`, expected struct Meta"},
        {R"({"icon": "texture"})", "invalid type: unit variant, expected newtype variant"},
        {R"({"icon": "stone"})", "unknown variant `stone`, expected `texture` or `colour`"},
        {R"({"icon": {"color": "#3fa7d6"}})", "unknown variant `color`, expected `texture` or `colour`"},
        {R"({"icon": {"texture": "a", "colour": "b"}})", "expected value"},
        {R"({"icon": {"texture": 1}})", "invalid type: integer `1`, expected a string"},
        {R"({"icon": 1})", "expected value"},
        {R"({"java": {}})", "missing field `minecraft`"},
        {R"({"java": []})", "invalid length 0, expected struct JavaGame with 6 elements"},
        {R"({"java": {"minecraft": "1", "jvm_args": null}})", "invalid type: null, expected a string"},
        {R"({"java": {"minecraft": "1", "home": 5}})", "invalid type: integer `5`, expected path string"},
        {R"({"java": {"minecraft": "1", "memory_mb": 4294967296}})",
         "invalid value: integer `4294967296`, expected u32"},
        {R"({"java": {"minecraft": "1", "memory_mb": -1}})", "invalid value: integer `-1`, expected u32"},
        {R"({"java": {"minecraft": "1", "memory_mb": 4096.0}})",
         "invalid type: floating point `4096.0`, expected u32"},
        {R"({"java": {"minecraft": "1", "window": [1280]}})", "invalid length 1, expected a tuple of size 2"},
        {R"({"java": {"minecraft": "1", "window": [1280, 720, 1]}})", "trailing characters"},
        {R"({"java": {"minecraft": "1", "window": "1280x720"}})",
         "invalid type: string \"1280x720\", expected a tuple of size 2"},
        {R"({"java": {"minecraft": "1", "loader": {"kind": "Fabric", "version": "1"}}})",
         "unknown variant `Fabric`, expected one of `fabric`, `quilt`, `forge`, `neoforge`"},
        {R"({"java": {"minecraft": "1", "loader": {"version": "1"}}})", "missing field `kind`"},
        {R"({"java": {"minecraft": "1", "loader": {}}})", "missing field `kind`"},
        {R"({"java": {"minecraft": "1", "loader": {"kind": "forge"}}})", "missing field `version`"},
        {R"({"java": {"minecraft": "1", "loader": ["neoforge"]}})",
         "invalid length 1, expected struct Loader with 2 elements"},
        {R"({"java": {"minecraft": "1", "loader": 1}})", "invalid type: integer `1`, expected struct Loader"},
    };
    // Compares the message without its position, so spacing in the inputs doesn't matter. The map
    // test below checks one message together with its line and column.
    for (const auto& c : cases) EXPECT_EQ(text_message<Meta>(c.text), c.message) << c.text;
}

TEST(Instances, InstanceMap) {
    // A repeated key in a map is allowed and the last one wins, so three members give two entries
    // and a holds "y". A repeated field in a record is an error instead.
    auto map = decoded<InstanceMap>(R"({"b": {}, "a": {"name": "x"}, "a": {"name": "y"}})");
    ASSERT_EQ(map.size(), 2u);
    EXPECT_EQ(map.begin()->first, "a");
    EXPECT_EQ(map.begin()->second.name, "y");
    EXPECT_TRUE(decoded<InstanceMap>("{}").empty());
    EXPECT_EQ(text_message<InstanceMap>("[]"), "invalid type: sequence, expected a map");
    EXPECT_EQ(text_message<InstanceMap>("null"), "invalid type: null, expected a map");
    // One bad member fails the whole map, at the closing brace of the bad record.
    EXPECT_EQ(text_error<InstanceMap>(R"({"ok": {}, "bad": {"java": {}}})"),
              "missing field `minecraft` at line 1 column 29");
}

TEST(Instances, StoreReading) {
    EXPECT_EQ(decoded<Store>("{}"), Store{});
    EXPECT_EQ(decoded<Store>("[]"), Store{});
    // Unknown keys beside the instances are skipped, not refused.
    EXPECT_EQ(decoded<Store>(R"({"other": 1, "instances": {"a": {}}})").instances.count("a"), 1u);
    // In array form the first element is the map itself, without its key. That is the store's only
    // position, so a second element is refused below as trailing.
    EXPECT_EQ(decoded<Store>(R"([{"a": {}}])").instances.count("a"), 1u);
    const std::pair<const char*, const char*> errors[] = {
        {R"({"instances": null})", "invalid type: null, expected a map"},
        {R"({"instances": []})", "invalid type: sequence, expected a map"},
        {R"([{}, {}])", "trailing characters"},
        {R"({"instances": {}, "instances": {}})", "duplicate field `instances`"},
        {R"("x")", "invalid type: string \"x\", expected struct Store"},
    };
    for (const auto& [text, message] : errors) EXPECT_EQ(text_message<Store>(text), message) << text;
}

namespace {

// Fills all six fields, with the memory at the largest u32, so losing any of them on the way
// through JSON breaks the comparison.
JavaGame full_java() {
    JavaGame j;
    j.minecraft = "1.21.4";
    j.home = "/opt/jdk-21";
    j.memory_mb = 4294967295u;
    j.jvm_args = "-XX:+UseZGC";
    j.loader = Loader{LoaderKind::Neoforge, "21.1.77"};
    j.window = std::pair{1280u, 720u};
    return j;
}

launch_options::Options full_launch() {
    launch_options::Options l;
    // The quotes here and the newline in one environment value must be escaped in JSON, so reading
    // back also tests the escaping.
    l.pre_launch = "echo \"pre\"";
    l.wrapper = "prime-run";
    l.post_exit = "echo post";
    l.env = {{"B", "2"}, {"A", "1\n"}};
    l.gamemode = l.mangohud = l.dedicated_gpu = true;
    return l;
}

Store full_store() {
    Store store;
    // The subscript creates the entry, and the reference is used only before further entries are
    // added.
    Meta& m = store.instances["z"];
    m.name = "Zed \u00e9";
    m.icon = InstanceIcon::texture("grass_block");
    m.group = "G";
    m.version = "0.4.1";
    m.played_secs = 18446744073709551615u;
    m.last_played = 0;
    m.launch = full_launch();
    m.java = full_java();
    // Present but default, which must stay distinct from having no value. Reading requires
    // minecraft, so its empty string has to be written too.
    m.java_kept = JavaGame{};
    store.instances["a"].icon = InstanceIcon::colour("#3fa7d6");
    // The bare subscript is enough to add an entry with default contents, which must survive as
    // {}.
    store.instances["m"];
    return store;
}

}  // namespace

TEST(Instances, EveryWriterReadsBack) {
    // The stores go through store_to_json, which can fail on a path that isn't UTF-8. The paths
    // used here are plain ASCII, so the result can be dereferenced directly.
    const RoundTrip cases[] = {
        round_trip<Store>("empty store", Store{}, [](const Store& s) { return *store_to_json(s); }),
        round_trip<Store>("full store", full_store(), [](const Store& s) { return *store_to_json(s); }),
        pretty("empty meta", Meta{}),
        pretty("full java game", full_java()),
        pretty("minimal java game", JavaGame{}),
        pretty("empty launch", launch_options::Options{}),
        pretty("full launch", full_launch()),
        pretty("loader", Loader{LoaderKind::Forge, "47.1"}),
        pretty("icon", InstanceIcon::colour("#000000")),
    };
    expect_round_trips(cases);
}
