// The shared small text rules.

#include <gtest/gtest.h>

#include "base/quoting.hpp"
#include "base/text.hpp"

namespace {

TEST(TrimAscii, StripsOnlyTheGivenBytesAtTheEnds) {
    struct Case {
        std::string_view text, blanks, trimmed;
    };
    const Case cases[] = {
        {" \t\n\v\f\ra b\r\n", base::ascii_blanks, "a b"},
        {"   ", base::ascii_blanks, ""},
        {"", base::ascii_blanks, ""},
        // A no-break space is no ASCII blank, nor are its bytes taken apart.
        {"\xC2\xA0x\xC2\xA0", base::ascii_blanks, "\xC2\xA0x\xC2\xA0"},
        // A narrower set keeps the other blanks.
        {"\f 1.2 \v", " \t\n\r", "\f 1.2 \v"},
        {"\t1.2\n", " \t\n\r", "1.2"},
    };
    for (const auto& c : cases) EXPECT_EQ(base::trim_ascii(c.text, c.blanks), c.trimmed) << c.text;
}

// The debug forms differ only in NUL and in what they do beyond ASCII.
TEST(DebugQuoted, EscapesByTheChosenRules) {
    struct Case {
        std::string_view text;
        base::DebugQuoting how;
        std::string_view quoted;
    };
    const std::string_view nul("a\0b", 3);
    const Case cases[] = {
        {"a\"b\\c\n\r\t\x01\x7f", {}, "\"a\\\"b\\\\c\\n\\r\\t\\u{1}\\u{7f}\""},
        {nul, {.short_nul = true}, "\"a\\0b\""},
        {nul, {.short_nul = false}, "\"a\\u{0}b\""},
        // U+0085 is a C1 control; é and a bad byte differ by whether the text is read as UTF-8.
        {"\xC2\x85\xC3\xA9\xFF", {.code_points = true}, "\"\\u{85}\xC3\xA9\xEF\xBF\xBD\""},
        {"\xC2\x85\xC3\xA9\xFF", {.code_points = false}, "\"\xC2\x85\xC3\xA9\xFF\""},
        // Format characters and separators print nothing: escaped only when every unprintable one is.
        {"\u200b\u00ad\u2028\u00a0", {}, "\"\u200b\u00ad\u2028\u00a0\""},
        {"\u200b\u00ad\u2028\u2029\u00a0\ufeff\x01\u0085", {.all_unprintable = true},
         "\"\\u{200b}\\u{ad}\\u{2028}\\u{2029}\\u{a0}\\u{feff}\\u{1}\\u{85}\""},
        // Private use, unassigned and tag characters too; letters, marks, symbols and the space stay.
        {"\ue000\u0378\U000e0001 \u00e9e\u0301\u4e2d\U0001f600", {.all_unprintable = true},
         "\"\\u{e000}\\u{378}\\u{e0001} \u00e9e\u0301\u4e2d\U0001f600\""},
        // Bytes read as bytes know no code points to look up.
        {"\u200b", {.code_points = false, .all_unprintable = true}, "\"\u200b\""},
    };
    for (const auto& c : cases) EXPECT_EQ(base::debug_quoted(c.text, c.how), c.quoted) << c.text;
}

TEST(Quoted, ShellWindowsAndBackslashForms) {
    EXPECT_EQ(base::shell_quoted("it's $x"), "'it'\\''s $x'");
    // Backslashes double only before a quote and at the end.
    EXPECT_EQ(base::windows_quoted("C:\\a b\\\"c\\"), "\"C:\\a b\\\\\\\"c\\\\\"");
    EXPECT_EQ(base::backslash_quoted("a\"b\\c\n"), "\"a\\\"b\\\\c\n\"");
}

}  // namespace
