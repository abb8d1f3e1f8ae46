// What the launcher reads back from a native build's native-mods.json: a
// record is there only with a text base and a full lower-case commit; the
// other members fall back one by one.
#include <gtest/gtest.h>

#include <string>

#include "native_mods/native_mods_json.hpp"
#include "platform/files.hpp"
#include "support/scoped.hpp"

namespace {

using native_mods::LeftOut;
using native_mods::NativeModsInfo;

const std::string commit(40, 'a');
const std::string upper(40, 'A');

TEST(NativeModsJson, ARecordNeedsABaseAndAFullCommitAndTheRestFallsBack) {
    EXPECT_FALSE(native_mods::is_native_tag("native"));
    EXPECT_FALSE(native_mods::is_native_tag("Native-x"));
    EXPECT_TRUE(native_mods::is_native_tag("native-"));

    const auto base = [](std::string rest = "") {
        return "{\"base\":\"v1.4.0\",\"torvane\":\"" + commit + "\"" + rest + "}";
    };
    const NativeModsInfo plain{"v1.4.0", commit, std::nullopt, false, false, {}, {}};
    struct Case {
        std::string text;
        std::optional<NativeModsInfo> read;
    };
    const Case cases[] = {
        {base(), plain},
        {base() + "\n\r\n\t ", plain},  // blank lines after the record
        {base() + base(), std::nullopt},
        {"{\"base\":\"v1.4.0\",\"torvane\":\"" + upper + "\"}", std::nullopt},
        {"{\"base\":\"v1.4.0\",\"torvane\":\"" + commit.substr(1) + "\"}", std::nullopt},
        {"{\"base\":1,\"torvane\":\"" + commit + "\"}", std::nullopt},
        {"{\"torvane\":\"" + commit + "\"}", std::nullopt},
        {"[]", std::nullopt},
        {base(",\"base_torvane\":\"" + upper + "\",\"target\":\"Server\",\"on_base\":\"true\",\"pinned_by\":7"), plain},
        {base(",\"base_torvane\":\"" + commit + "\",\"target\":\"server\",\"on_base\":true,\"pinned_by\":[\"a\",1,\"b\"]"
              ",\"left_out\":[{\"id\":\"c\",\"version\":\"2\",\"why\":\"needs\",\"with\":\"d\"},{\"id\":\"e\"}]"),
         NativeModsInfo{"v1.4.0", commit, commit, true, true, {"a", "b"}, {LeftOut{"c", "2", LeftOut::Kind::Needs, "d"}}}},
    };
    support::TempDir dir;
    for (const auto& c : cases) {
        ASSERT_TRUE(platform::write_atomically(dir / "native-mods.json", c.text));
        EXPECT_EQ(native_mods::read_native_mods_json(dir.path(), "native-aaaaaaa-000000000000"), c.read) << c.text;
    }
    // Only a native tag's folder is read.
    EXPECT_EQ(native_mods::read_native_mods_json(dir.path(), "v1.4.0"), std::nullopt);
}

}  // namespace
