/*
 * Pins how the port's JSON files are read: what may stand around the value, how a fault is worded
 * and placed, and how repeated report keys settle. Three parsers share one table, because each is
 * wrapped to give "ok" or its error text.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "torvane-port-pack/torvane-port-pack.hpp"

namespace {

namespace pp = torvane_port_pack;

// The parsers return different result types; turning each into a string lets one table compare
// them all.
template <class Parse>
std::string read_as(Parse parse, const std::string& text) {
    auto got = parse(text);
    return got ? std::string("ok") : got.error().text();
}

// A complete pack with empty loader fields, so a case built on it can fail just through what is
// put around it.
const std::string pack = R"({"name": "p", "format": "mrpack", "minecraft": "1.21", "loader": "", )"
                         R"("loader_version": "", "files": [], "overrides": {}})";

// What surrounds the one value of a port file, and where a fault is placed.
TEST(PortDocuments, TakeOneValueWithWhiteSpaceOnly) {
    const std::function<std::string(const std::string&)> pack_json = [](const std::string& t) {
        return read_as(pp::parse_pack_json, t);
    };
    const std::function<std::string(const std::string&)> inventory_json = [](const std::string& t) {
        return read_as(pp::parse_records_json, t);
    };
    const std::function<std::string(const std::string&)> report_json = [](const std::string& t) {
        return read_as(pp::parse_report_json, t);
    };
    struct Case {
        const char* name;
        // A reference, so the three wrappers above must outlive the table.
        const std::function<std::string(const std::string&)>& parse;
        std::string text;
        std::string expected;
    };
    const Case cases[] = {
        {"pack with blank lines after", pack_json, pack + "\n\n\r\n\t ", "ok"},
        {"pack after a byte-order mark", pack_json, "\xEF\xBB\xBF" + pack, "expected value at line 1 column 1"},
        {"empty pack file", pack_json, "", "EOF while parsing a value at line 1 column 0"},
        {"pack file of blanks", pack_json, " \n\t", "EOF while parsing a value at line 2 column 1"},
        {"missing field at the closing brace", pack_json, R"({"name": "p"})",
         "missing field `format` at line 1 column 13"},
        {"Name does not fill name", pack_json, R"({"Name": "p", "format": "mrpack"})",
         "missing field `name` at line 1 column 33"},
        {"inventory with blank lines after", inventory_json, "[]\n\n", "ok"},
        {"second inventory value", inventory_json, "[]\n[]", "trailing characters at line 2 column 1"},
        {"inventory after a byte-order mark", inventory_json, "\xEF\xBB\xBF[]", "expected value at line 1 column 1"},
        {"report after a byte-order mark", report_json, "\xEF\xBB\xBF{\"files\": {}}",
         "expected value at line 1 column 1"},
        {"report key differing in case", report_json, R"({"Files": {}})", "missing field `files` at line 1 column 13"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.parse(c.text), c.expected) << c.name;
}

TEST(PortDocuments, ReportEntriesComeInByteOrderWithTheLaterOfARepeat) {
    auto report = pp::parse_report_json(R"({"files": {"b": ["failed", "first"], "a": ["missing", ""],
        "b": ["available", "second"], "B": ["conflict", ""]}})");
    ASSERT_TRUE(report) << report.error().text();
    std::string order;
    for (const auto& [name, outcome] : report->files) order += name + " ";
    // Capital B sorts before a in byte order, and "b" appears once although the text has it twice.
    EXPECT_EQ(order, "B a b ");
    EXPECT_EQ(report->files.at("b"), (pp::Outcome{pp::StagingState::available, "second"}));
}

}  // namespace
