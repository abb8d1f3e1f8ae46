/*
 * Decodes short TOML texts into a small record and compares the outcome as one string, either ok
 * or the text of the error. The record and its enum are opened to the decoder by two template
 * specialisations, which also fix the names and the order that error texts quote. One test pins
 * whole messages with their positions; the other checks that malformed or very deep text is
 * refused.
 */
#include <gtest/gtest.h>

#include <string>

#include "toml/record.hpp"

namespace {

enum class Colour { Red, Green };

// Only name lacks the optional mark in Describe, so a text with just a name decodes and the other
// members may be left out.
struct Paint {
    std::string name;
    std::uint32_t coats = 1;
    Colour colour = Colour::Red;
    std::vector<Colour> extra;
    bool operator==(const Paint&) const = default;
};

}  // namespace

template <>
struct torvane_toml::EnumNames<Colour> {
    // Position pairs a name with its enumerator, so both lists must keep the same order. Matching
    // is by exact case: `Red` is refused.
    static constexpr std::array<std::string_view, 2> names = {"red", "green"};
};
template <>
struct torvane_toml::Describe<Paint> {
    static constexpr std::string_view name = "Paint";
    // The array's type is deduced, which needs one common type for all elements whatever member
    // they point to.
    static constexpr std::array fields = {
        field<&Paint::name>("name"),
        field<&Paint::coats>("coats", optional),
        field<&Paint::colour>("colour", optional),
        field<&Paint::extra>("extra", optional),
    };
};

namespace {
std::string message(const std::string& text) {
    auto got = torvane_toml::decode<Paint>(text);
    return got ? "ok" : got.error().message();
}
}  // namespace

TEST(TomlRecords, FaultsInDocumentOrder) {
    // Columns count from 1: in `coats = -1` the value starts at column 9. 4294967296 is 2^32, one
    // past the largest u32. A variant may be a bare string or a table keyed by its name.
    const std::pair<std::string, std::string> cases[] = {
        {"name = \"a\"", "ok"},
        {"name = \"a\"\ncolour = { green = {} }", "ok"},
        {"coats = 2", "line 1 column 1: missing field `name`"},
        // toml++ keeps keys sorted; the first key written is the one reported.
        {"zebra = 1\nname = 5", "line 1 column 1: unknown field `zebra`, expected one of `name`, `coats`, `colour`, `extra`"},
        {"name = 5\nzebra = 1", "line 1 column 8: invalid type: integer `5`, expected a string"},
        {"name = \"a\"\ncoats = -1", "line 2 column 9: invalid value: integer `-1`, expected u32"},
        {"name = \"a\"\ncoats = 4294967296", "line 2 column 9: invalid value: integer `4294967296`, expected u32"},
        {"name = \"a\"\ncolour = \"Red\"", "line 2 column 10: unknown variant `Red`, expected one of `red`, `green`"},
        {"name = \"a\"\ncolour = 1", "line 2 column 10: wanted string or table"},
        {"name = \"a\"\nextra = [\"red\", 1]", "line 2 column 17: wanted string or table"},
        {"name = \"a\"\nextra = \"red\"", "line 2 column 9: invalid type: string \"red\", expected a sequence"},
        // Beyond ASCII in strings and comments; elsewhere the reader refuses it (and never
        // reaches the branch toml++ wrongly marks unreachable for U+00A1 to U+0499).
        {"# \u0451\nname = \"\u0451 \\\" \u0451\" # \u0451\n", "ok"},
        {"name = '''\u0451\n\u0451'''", "ok"},
    };
    for (const auto& [text, want] : cases) EXPECT_EQ(message(text), want) << text;
}

TEST(TomlRecords, ReaderFaultsArePositioned) {
    EXPECT_TRUE(message("name = \"a\"\nname = \"b\"").starts_with("line 2 column ")) << message("name = \"a\"\nname = \"b\"");
    EXPECT_TRUE(message("name = ").starts_with("line 1 column ")) << message("name = ");
    for (std::string stray : {"_\u0451", "name = \"a\"\n\u00e9 = 1", "f= 1\"2\u00d7"})
        EXPECT_TRUE(message(stray).starts_with("line ")) << message(stray);
    // Nesting is bounded: deep arrays are refused, never a crash.
    std::string deep = "name = \"a\"\nextra = " + std::string(2000, '[') + std::string(2000, ']');
    EXPECT_NE(message(deep), "ok");
    std::string tables = "name = \"a\"\nx = ";
    // A pass opens one table and the closing braces match the count, so the brackets balance.
    for (int i = 0; i < 200; ++i) tables += "{a = ";
    tables += "1" + std::string(200, '}');
    EXPECT_NE(message(tables), "ok");
    std::string dotted = "name = \"a\"\n[x";
    for (int i = 0; i < 500; ++i) dotted += ".a";
    dotted += "]\n";
    EXPECT_EQ(message(dotted).substr(0, 5), "line ");
}
