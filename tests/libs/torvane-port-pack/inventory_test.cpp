/*
 * Checks how inventory records are written to JSON and read back by parse_records_json. One list
 * of key/value texts and one ready-made record describe the same mod, and each table row varies
 * the text, the expected record, or both. The rows go through a shared runner that compares either
 * the decoded list or the error text. The two descriptions must therefore agree field by field, or
 * rows fail that have nothing to do with a change.
 */
#include <gtest/gtest.h>

#include "support/decode_table.hpp"
#include "json_text.hpp"
#include "torvane-port-pack/torvane-port-pack.hpp"

namespace {

using torvane_port_pack::Record;
using Records = std::vector<Record>;

// All seventeen fields in their order; the first fifteen are what the array
// form needs at least.
const Members record_keys = {
    {"key", R"("create")"},   {"name", R"("Create")"},       {"version", R"("0.5")"},
    {"path", R"("mods/create.jar")"}, {"class", R"("content")"}, {"tier", R"("machines")"},
    {"confidence", R"("categories")"}, {"source", R"("modrinth")"}, {"license", R"("MIT")"},
    {"client", R"("required")"}, {"server", R"("")"},      {"categories", R"(["tech"])"},
    {"depends", R"(["flywheel"])"}, {"missing", R"(["ponder"])"}, {"layer", "2"},
    {"jar", R"("jars/create.jar")"}, {"info", "null"},
};

// The record that record_keys spells out as text. It is filled by position, so a field added or
// moved in Record has to be added or moved here and in record_keys alike. The closing nullopt
// stands for the `null` given under "info".
Record full() {
    Record r{"create", "Create", "0.5", "mods/create.jar", "content", "machines", "categories", "modrinth",
             "MIT", "required", "", {"tech"}, {"flywheel"}, {"ponder"}, 2, "jars/create.jar", std::nullopt};
    return r;
}

// Gives a full record with one change made by the callable. Each call starts from a fresh copy, so
// rows cannot affect one another. The callable has to take its Record by reference, or its change
// is lost.
Record but(auto change) {
    Record r = full();
    change(r);
    return r;
}

// Empty categories and missing dependencies are left out; an empty `depends` stays as [].
TEST(InventoryRecord, EmptyListsAreLeftOutButDepends) {
    // All three lists are emptied in the same record, so one output text shows both rules: two
    // keys vanish and the third stays.
    const auto bare = but([](Record& r) { r.categories.clear(); r.missing.clear(); r.depends.clear(); });
    const std::string text = json::to_string(bare);
    EXPECT_EQ(text.find(R"("categories":)"), std::string::npos) << text;
    EXPECT_EQ(text.find(R"("missing":)"), std::string::npos) << text;
    EXPECT_NE(text.find(R"("depends":[])"), std::string::npos) << text;
    // The counterpart to the checks above: a filled list is written, and without a space after the
    // colon. Were the spacing different, the searches that expect nothing would pass for the wrong
    // reason.
    EXPECT_NE(json::to_string(full()).find(R"("missing":["ponder"])"), std::string::npos);
}

// Shows which keys may be absent, which nulls are accepted and how short the array form may be.
// Where several keys are missing, the error names the first in field order: without version and
// depends it is `version`.
TEST(InventoryRecord, ReadsByTheRecordRules) {
    // Seventeen keys less these four leaves the thirteen that an object must have. Absent lists
    // read as empty, and an absent jar or info reads as no value.
    const Members required = without(record_keys, {"categories", "missing", "jar", "info"});
    const auto bare = but([](Record& r) { r.categories.clear(); r.missing.clear(); r.jar.reset(); });
    // The census is in array form here and holds twelve zeros, so it equals the value-initialized
    // census in with_info below. The row with info in array form turns this round and gives the
    // census as an object.
    const std::string info = R"({"mod_id": "create", "name": "Create", "version": "0.5", "license": "MIT",
        "depends": [], "census": [0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0]})";
    const auto with_info = but([](Record& r) {
        r.info = torvane_port_pack::JarInfo{"create", "Create", "0.5", "MIT", {}, {}};
    });
    // The parser takes a list of records, so a single record text needs brackets around it.
    auto one = [](std::string record) { return "[" + record + "]"; };
    // The third item of a row is either the expected records or the expected error text. A null is
    // accepted for jar but not for categories or missing, although all three keys may be absent.
    // An empty jar text stays a present, empty path. The "info twice" row fails although the first
    // info is null, since the repeated key alone is the error. For arrays, 15 values end with
    // layer and leave jar and info unset, while 14 values stop just before layer, which is field
    // 14 counted from zero.
    std::vector<support::DecodeCase<Records>> cases = {
        {"empty list", "[]", Records{}},
        {"all fields", one(object_of(record_keys)), Records{full()}},
        {"only the thirteen required keys", one(object_of(required)), Records{bare}},
        {"without depends", one(object_of(without(record_keys, {"depends"}))), "missing field `depends`"},
        {"without layer", one(object_of(without(record_keys, {"layer"}))), "missing field `layer`"},
        {"without version and depends", one(object_of(without(record_keys, {"version", "depends"}))),
         "missing field `version`"},
        {"jar null", one(object_of(with(record_keys, "jar", "null"))),
         Records{but([](Record& r) { r.jar.reset(); })}},
        {"categories null", one(object_of(with(record_keys, "categories", "null"))),
         "invalid type: null, expected a sequence"},
        {"missing null", one(object_of(with(record_keys, "missing", "null"))),
         "invalid type: null, expected a sequence"},
        {"jar number", one(object_of(with(record_keys, "jar", "1"))),
         "invalid type: integer `1`, expected path string"},
        {"jar empty", one(object_of(with(record_keys, "jar", R"("")"))),
         Records{but([](Record& r) { r.jar = ""; })}},
        {"info object", one(object_of(with(record_keys, "info", info))), Records{with_info}},
        {"info in array form", one(object_of(with(record_keys, "info", R"(["create", "Create", "0.5", "MIT", [],
            {"blockstates": 0, "item_models": 0, "recipes": 0, "loot_tables": 0, "tags": 0, "worldgen": 0,
             "structures": 0, "languages": 0, "textures": 0, "sounds": 0, "classes": 0, "mixin_configs": 0}])"))),
         Records{with_info}},
        {"info twice", one(object_of(plus(record_keys, "info", info))), "duplicate field `info`"},
        {"bad info fails the list", "[" + object_of(record_keys) + ", " +
                                        object_of(with(record_keys, "info", R"({"mod_id": 1})")) + "]",
         "invalid type: integer `1`, expected a string"},
        {"unknown keys skipped", one(object_of(plus(plus(record_keys, "extra", "[[1], {}]"), "Layer", R"("x")"))),
         Records{full()}},
        {"layer zero", one(object_of(with(record_keys, "layer", "0"))), Records{but([](Record& r) { r.layer = 0; })}},
        {"layer minus one", one(object_of(with(record_keys, "layer", "-1"))),
         "invalid value: integer `-1`, expected u64"},
        {"layer fraction", one(object_of(with(record_keys, "layer", "2.5"))),
         "invalid type: floating point `2.5`, expected u64"},
        {"array of 15", one(array_of(record_keys, 15)), Records{but([](Record& r) { r.jar.reset(); })}},
        {"array of 16", one(array_of(record_keys, 16)), Records{full()}},
        {"array of 17 with info", one(array_of(with(record_keys, "info", info))), Records{with_info}},
        {"array of 18", one(array_of(plus(record_keys, "x", "0"))), "trailing characters"},
        {"array of 14", one(array_of(record_keys, 14)),
         "invalid length 14, expected struct Record with 17 elements"},
        {"array of 12", one(array_of(record_keys, 12)),
         "invalid length 12, expected struct Record with 17 elements"},
        // Field 11 takes its default, so the first one missing is field 12.
        {"array of 11", one(array_of(record_keys, 11)),
         "invalid length 12, expected struct Record with 17 elements"},
        {"array of 10", one(array_of(record_keys, 10)),
         "invalid length 10, expected struct Record with 17 elements"},
        {"record not in a list", object_of(record_keys),
         "invalid type: map, expected a sequence at line 1 column 0"},
        {"element not a record", "[1]", "invalid type: integer `1`, expected struct Record at line 1 column 2"},
    };
    support::run_cases(cases, [](const std::string& in) { return torvane_port_pack::parse_records_json(in); });
}

}  // namespace
