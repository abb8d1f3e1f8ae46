#include <gtest/gtest.h>

#include <string>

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

// The record's own brackets count against the allowance of 127 open ones: a
// pack read under enough outer brackets that its `files` list would take the
// last level fails, one level less reads.
TEST(Nesting, RecordContainersTakeLevels) {
    const std::string pack = pack_head + R"("files": [], "overrides": {}})";
    for (std::size_t outer : {125u, 126u}) {
        SCOPED_TRACE(outer);
        const std::string text = std::string(outer, '[') + pack;
        json::Reader r(text);
        for (std::size_t i = 0; i < outer; ++i) ASSERT_TRUE(r.enter());
        pp::Pack out;
        const bool ok = json::Codec<pp::Pack>::read(r, out);
        if (outer == 125) {
            EXPECT_TRUE(ok) << r.failure().text();
        } else {
            ASSERT_FALSE(ok);
            EXPECT_EQ(r.failure().message, "recursion limit exceeded");
        }
    }
}

}  // namespace
