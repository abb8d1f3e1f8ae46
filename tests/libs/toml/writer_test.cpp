/*
 * Sends TOML text through parse, write and parse again, and compares the two trees with same(),
 * which ignores source positions. The written text must also come out identical when written a
 * second time. A last test pins the exact order of keys and headers.
 */
#include <gtest/gtest.h>

#include "toml/value.hpp"
#include "toml/writer.hpp"

namespace {

using torvane_toml::Value;

// The same data, positions aside; tables compared as sorted maps.
bool same(const Value& a, const Value& b) {
    // An integer and a float of equal value differ here, so `whole = 3.0` has to come back as a
    // float.
    if (a.kind != b.kind) return false;
    switch (a.kind) {
        case Value::Kind::String:
        case Value::Kind::Date:
        case Value::Kind::Time:
        case Value::Kind::DateTime: return a.text == b.text;
        case Value::Kind::Integer: return a.integer == b.integer;
        // NaN is unequal to itself, so two NaNs are matched by that very property; without it `n =
        // nan` could not pass.
        case Value::Kind::Float: return a.number == b.number || (a.number != a.number && b.number != b.number);
        case Value::Kind::Boolean: return a.boolean == b.boolean;
        case Value::Kind::Array:
            if (a.items.size() != b.items.size()) return false;
            for (std::size_t i = 0; i < a.items.size(); ++i)
                if (!same(a.items[i], b.items[i])) return false;
            return true;
        case Value::Kind::Table:
            // With equal sizes and unique keys, finding each key of one table in the other is
            // enough.
            if (a.entries.size() != b.entries.size()) return false;
            for (const auto& entry : a.entries) {
                const auto* other = b.find(entry.key);
                if (!other || !same(entry.get(), *other)) return false;
            }
            return true;
    }
    return false;
}

TEST(TomlWriter, WritesWhatReadsBackTheSame) {
    // The raw string needs its t delimiter because `"cfg(windows)"` contains the two characters
    // that would end a plain one.
    const std::string documents[] = {
        R"t(name = "a \"quoted\" \\ text\twith\u0001 control"
"key with space" = 1
"" = "empty key"
big = -9223372036854775808
f = 1.5
whole = 3.0
e = 1e300
n = nan
i = -inf
yes = true
when = 2026-01-02T03:04:05Z
day = 2026-01-02
at = 03:04:05
mixed = [1, "two", [3, { four = 4 }], {}]
empty = []
[target."cfg(windows)".build-dependencies]
cc = { version = "1", features = ["x"] }
[[bin]]
name = "one"
[bin.extra]
deep = true
[[bin]]
name = "two"
[[bin.steps]]
run = "x"
[empty-table]
)t",
        "",
    };
    for (const auto& text : documents) {
        auto first = torvane_toml::parse(text);
        ASSERT_TRUE(first) << first.error().message();
        const std::string written = torvane_toml::write_document(*first);
        auto again = torvane_toml::parse(written);
        ASSERT_TRUE(again) << again.error().message() << "\n" << written;
        EXPECT_TRUE(same(*first, *again)) << written;
        EXPECT_EQ(torvane_toml::write_document(*again), written);
    }
}

TEST(TomlWriter, KeysInByteOrderAndHeadersOnlyWhereNeeded) {
    auto document = torvane_toml::parse("b = 1\nB = 2\n[z.y]\nx = 1\n[a]\n[[bin]]\nname = \"n\"\n");
    ASSERT_TRUE(document);
    // B is byte 0x42 and b is 0x62, so B comes first. z gets no header as it holds only a table,
    // while the empty a keeps its own, or it would be lost.
    EXPECT_EQ(torvane_toml::write_document(*document),
              "B = 2\nb = 1\n\n[a]\n\n[[bin]]\nname = \"n\"\n\n[z.y]\nx = 1\n");
}

}  // namespace
