/*
 * Checks how status rows are read from JSON and written back. One table of key and value texts is
 * bent into many inputs by helpers that replace, drop, add or repeat a member, and full() gives
 * the Row that the unbent table must produce. Expected results in the table are either the decoded
 * rows or the text of the error.
 */
#include <gtest/gtest.h>

#include "support/decode_table.hpp"
#include "json_text.hpp"
#include "torvane-port-pack/torvane-port-pack.hpp"

namespace {

using torvane_port_pack::PortStatus;
using torvane_port_pack::Row;
using Rows = std::vector<Row>;

// The values are raw JSON text, so strings carry their own quotes. The order has to follow the
// fields of Row, because array_of writes the values by position, and the three optional fields
// have to stay last.
const Members row_keys = {
    {"key", R"("create")"},         {"name", R"("Create")"}, {"class", R"("content")"},
    {"tier", R"("machines")"},      {"license", R"("MIT")"}, {"license_kind", R"("permissive")"},
    {"status", R"("partial")"},     {"reason", R"("ponder scenes")"}, {"plain", R"("some parts")"},
    {"waiting", "3"},               {"old_layout", "true"},
};

// Has to agree with row_keys value by value; a change to one needs the same change in the other.
Row full() {
    return Row{"create", "Create", "content", "machines", "MIT", "permissive", PortStatus::partial,
               "ponder scenes", "some parts", 3, true};
}

// Takes a function that edits a copy of the full row, so a case spells out only what differs.
Row but(auto change) {
    Row r = full();
    change(r);
    return r;
}

TEST(Row, ReadsByTheRecordRules) {
    // The row that results when the three optional fields are left out: empty text, zero and
    // false.
    const auto bare = but([](Row& r) { r.plain.clear(); r.waiting = 0; r.old_layout = false; });
    const std::string names = "one of `ported`, `partial`, `not-yet`, `not-needed`";
    auto one = [](std::string row) { return "[" + row + "]"; };
    // Replaces only the status value, which may be raw JSON of another kind, such as an object or
    // null.
    auto status = [&](std::string value) { return one(object_of(with(row_keys, "status", value))); };
    // Optional here means that a key may be absent, not that it may be null: "plain": null is
    // refused. A repeated known key is an error, while unknown keys are skipped, including
    // "Reason", since names are case-sensitive. As an array, a row needs its first eight values,
    // so eight give the bare row, seven fail on length and twelve leave trailing text. With name
    // and status both gone, name is reported because it comes first among the fields.
    std::vector<support::DecodeCase<Rows>> cases = {
        {"empty list", "[]", Rows{}},
        {"all fields", one(object_of(row_keys)), Rows{full()}},
        {"all fields as array", one(array_of(row_keys)), Rows{full()}},
        {"only the required keys", one(object_of(without(row_keys, {"plain", "waiting", "old_layout"}))),
         Rows{bare}},
        {"without reason", one(object_of(without(row_keys, {"reason"}))), "missing field `reason`"},
        {"without name and status", one(object_of(without(row_keys, {"name", "status"}))),
         "missing field `name`"},
        {"plain null", one(object_of(with(row_keys, "plain", "null"))), "invalid type: null, expected a string"},
        {"waiting null", one(object_of(with(row_keys, "waiting", "null"))), "invalid type: null, expected u64"},
        {"old_layout null", one(object_of(with(row_keys, "old_layout", "null"))),
         "invalid type: null, expected a boolean"},
        {"waiting twice", one(object_of(plus(row_keys, "waiting", "3"))), "duplicate field `waiting`"},
        {"unknown keys skipped", one(object_of(plus(plus(row_keys, "extra", R"({"a": [1, {"b": null}]})"),
                                                     "Reason", R"("x")"))),
         Rows{full()}},
        {"status not-yet", status(R"("not-yet")"), Rows{but([](Row& r) { r.status = PortStatus::not_yet; })}},
        {"status in object form", status(R"({"not-needed": null})"),
         Rows{but([](Row& r) { r.status = PortStatus::not_needed; })}},
        {"status with underscore", status(R"("not_yet")"), "unknown variant `not_yet`, expected " + names},
        {"status capitalised", status(R"("Ported")"), "unknown variant `Ported`, expected " + names},
        {"status empty", status(R"("")"), "unknown variant ``, expected " + names},
        {"status with a second key", status(R"({"partial": null, "ported": null})"), "expected value"},
        {"status with a value", status(R"({"partial": 1})"), "invalid type: integer `1`, expected unit"},
        {"status null", status("null"), "expected value"},
        {"waiting -1", one(object_of(with(row_keys, "waiting", "-1"))), "invalid value: integer `-1`, expected u64"},
        {"waiting 3.0", one(object_of(with(row_keys, "waiting", "3.0"))),
         "invalid type: floating point `3.0`, expected u64"},
        {"waiting 1e2", one(object_of(with(row_keys, "waiting", "1e2"))),
         "invalid type: floating point `100.0`, expected u64"},
        {"array of eight", one(array_of(row_keys, 8)), Rows{bare}},
        {"array of seven", one(array_of(row_keys, 7)),
         "invalid length 7, expected struct Row with 11 elements at line 1 column 76"},
        {"array of twelve", one(array_of(plus(row_keys, "x", "0"))), "trailing characters"},
        {"a single row", object_of(row_keys), "invalid type: map, expected a sequence"},
        {"text after the list", "[] ]", "trailing characters at line 1 column 4"},
        {"row not a record", "[null]", "invalid type: null, expected struct Row"},
    };
    support::run_cases(cases, [](const std::string& in) { return torvane_port_pack::parse_rows_json(in); });
}

TEST(Row, WritesTheOldLayoutFlagOnlyWhenSet) {
    // Two rows that differ only in the flag, so the written text should hold the key once.
    const Rows rows{full(), but([](Row& r) { r.old_layout = false; })};
    const std::string text = json::to_string(rows);
    // Has to come before the next check: if the key were absent, find and rfind would both return
    // npos and compare equal.
    ASSERT_NE(text.find("old_layout"), std::string::npos) << text;
    // The first and the last position are the same only when the key occurs exactly once.
    EXPECT_EQ(text.find("old_layout"), text.rfind("old_layout")) << text;
    // The second row was written without the flag and must still read back as false, which ties
    // the writer's omission to the reader's default.
    auto back = torvane_port_pack::parse_rows_json(text);
    ASSERT_TRUE(back) << back.error().text();
    EXPECT_EQ(*back, rows);
}

}  // namespace
