#include <gtest/gtest.h>

#include <string>

#include "json/reader.hpp"
#include "torvane-port-pack/torvane-port-pack.hpp"

namespace {

namespace pp = torvane_port_pack;

const std::string pack_head =
    R"({"name": "p", "format": "mrpack", "minecraft": "1.21", "loader": "", "loader_version": "", )";

std::string nested(std::size_t depth, const std::string& inner) {
    return std::string(depth, '[') + inner + std::string(depth, ']');
}

TEST(Nesting, SkippedMembersHaveNoDepthLimit) {
    auto pack = pp::parse_pack_json(pack_head + R"("files": [], "overrides": {}, "extra": )" +
                                    nested(500, R"({"a": [1]})") + "}");
    ASSERT_TRUE(pack) << pack.error().text();
    EXPECT_TRUE(pack->files.empty());

    auto rows = pp::parse_rows_json(
        R"([{"key": "k", "name": "", "class": "", "tier": "", "license": "", "license_kind": "", "status": "ported",
             "reason": "", "x": )" +
        nested(500, "") + "}]");
    ASSERT_TRUE(rows) << rows.error().text();
}

// A pack inside `brackets` one-element lists, each opened the way a list's codec opens it.
bool read_under(json::Reader& r, std::size_t brackets, pp::Pack& out) {
    if (brackets == 0) return json::Codec<pp::Pack>::read(r, out);
    if (!json::detail::open(r, '[', "a sequence")) return false;
    bool first = true;
    const bool ok = json::detail::next_element(r, first) == 1 && read_under(r, brackets - 1, out);
    return json::detail::close_seq(r, ok);
}

// The record's own brackets count against the allowance of 127 open ones: a
// pack read under enough outer brackets that its `files` list would take the
// last level fails, one level less reads.
TEST(Nesting, RecordContainersTakeLevels) {
    const std::string pack = pack_head + R"("files": [], "overrides": {}})";
    for (std::size_t outer : {125u, 126u}) {
        SCOPED_TRACE(outer);
        const std::string text = nested(outer, pack);
        json::Reader r(text);
        pp::Pack out;
        const bool ok = read_under(r, outer, out);
        if (outer == 125) {
            EXPECT_TRUE(ok) << r.failure().text();
        } else {
            ASSERT_FALSE(ok);
            EXPECT_EQ(r.failure().message, "recursion limit exceeded");
        }
    }
}

}  // namespace
