/*
 * Tests the Unicode helpers of the base library: case mapping, character properties, mark folding,
 * trimming and splitting, and the escaped display of text. Most tests are tables written as code
 * points, which utf8 encodes because the functions under test take and return UTF-8. Bad input is
 * spelled as raw bytes, since code points cannot express it. The last test reads a generated
 * reference file and compares whole ranges of characters with it, where the tables pick out the
 * special cases by hand.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include <fmt/format.h>

#include "base/marks.hpp"
#include "base/shown.hpp"
#include "base/unicode.hpp"
#include "base/utf8.hpp"

namespace unicode = base::unicode;

namespace {

std::string utf8(std::u32string_view points) {
    std::string out;
    for (const char32_t c : points) base::append_utf8(out, c);
    return out;
}

// Pads to at least four digits, as in U+0041, and lets longer values such as U+10400 run on.
std::string code_name(char32_t c) { return fmt::format("U+{:04X}", static_cast<std::uint32_t>(c)); }

// Both results are mapped from text, not from each other: sharp s becomes SS in upper case, and no
// lowering brings it back.
struct Mapping {
    const char* what;
    std::u32string text, lower, upper;
};

}  // namespace

TEST(UnicodeCase, FullMappings) {
    // The full mappings may change the number of characters (one ligature gives FFI) as well as
    // the number of bytes, so neither length may be carried over from the input.
    const Mapping cases[] = {
        {"ASCII", U"Hello, World! 09 @[`{", U"hello, world! 09 @[`{", U"HELLO, WORLD! 09 @[`{"},
        {"Latin-1", U"\u00C0\u00C9\u00CE\u00D5\u00DC \u00FF\u00E6", U"\u00E0\u00E9\u00EE\u00F5\u00FC \u00FF\u00E6",
         U"\u00C0\u00C9\u00CE\u00D5\u00DC \u0178\u00C6"},
        {"dotted capital I grows when lowered", U"\u0130stanbul", U"i\u0307stanbul", U"\u0130STANBUL"},
        {"dotless i, no Turkish rules", U"\u0131i", U"\u0131i", U"II"},
        {"sharp s", U"Stra\u00DFe \u1E9E", U"stra\u00DFe \u00DF", U"STRASSE \u1E9E"},
        {"ligatures and iota with two marks", U"\uFB03 \u0390", U"\uFB03 \u0390", U"FFI \u0399\u0308\u0301"},
        {"title-case digraph", U"\u01C5", U"\u01C6", U"\u01C4"},
        {"two bytes become three", U"\u023A\u023E \u0250", U"\u2C65\u2C66 \u0250", U"\u023A\u023E \u2C6F"},
        {"Cherokee", U"\u13A0\u13F0 \uAB70\u13F8", U"\uAB70\u13F8 \uAB70\u13F8", U"\u13A0\u13F0 \u13A0\u13F0"},
        {"outside the BMP", U"\U00010400\U00010428", U"\U00010428\U00010428", U"\U00010400\U00010400"},
        {"Cyrillic", U"\u041F\u0420\u0418 \u0436", U"\u043F\u0440\u0438 \u0436", U"\u041F\u0420\u0418 \u0416"},
        {"uncased scripts", U"\u4E2D\u6587 \u0663", U"\u4E2D\u6587 \u0663", U"\u4E2D\u6587 \u0663"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(unicode::to_lower(utf8(c.text)), utf8(c.lower)) << c.what;
        EXPECT_EQ(unicode::to_upper(utf8(c.text)), utf8(c.upper)) << c.what;
    }
}

// An initial takes the capital of every script but Georgian, whose everyday
// letters stand for themselves (the titling Mtavruli still lowers as usual).
TEST(UnicodeCase, InitialsKeepGeorgianLetters) {
    // The mapping covers the whole text handed in and not just its first character: the third case
    // capitalises the letters around the Georgian one.
    const struct {
        std::u32string text, initial;
    } cases[] = {
        {U"\u10E2\u10DD\u10E0", U"\u10E2\u10DD\u10E0"},
        {U"\u10FD\u10FE\u10FF", U"\u10FD\u10FE\u10FF"},
        {U"a\u00DF\u10D0\u0436", U"ASS\u10D0\u0416"},
        {U"\u1C90", U"\u1C90"},
    };
    for (const auto& c : cases) EXPECT_EQ(unicode::to_upper_initial(utf8(c.text)), utf8(c.initial));
    EXPECT_EQ(unicode::to_upper(utf8(U"\u10E2")), utf8(U"\u1CA2")) << "plain upper-casing gives the titling capital";
}

// Long enough that the result outgrows the room first set aside for it.
TEST(UnicodeCase, TextsThatGrowWhenMapped) {
    // One round of the input takes 8 bytes, its lower case 10 and its upper case 12. A thousand
    // rounds turn 8000 bytes into 10000 and 12000.
    std::string text, lower, upper;
    for (int i = 0; i < 1000; ++i) {
        text += utf8(U"\u0390\u023Aa \u0130");
        lower += utf8(U"\u0390\u2C65a i\u0307");
        upper += utf8(U"\u0399\u0308\u0301\u023AA \u0130");
    }
    EXPECT_EQ(unicode::to_lower(text), lower);
    EXPECT_EQ(unicode::to_upper(text), upper);
}

TEST(UnicodeCase, SigmaLowersToFinalFormOnlyAtTheEndOfAWord) {
    struct Case { std::u32string text, lower; };
    // A sigma is final when a cased letter comes before it and none follows, with apostrophes and
    // combining marks skipped in both directions. In the first word this holds for the last of the
    // three sigmas alone. The digit in the last case is not a cased letter, so the ordinary form
    // stays.
    const Case cases[] = {
        {U"\u039F\u0394\u03A5\u03A3\u03A3\u0395\u03A5\u03A3", U"\u03BF\u03B4\u03C5\u03C3\u03C3\u03B5\u03C5\u03C2"},
        {U"\u03A3", U"\u03C3"},                          // nothing cased before it
        {U"\u03A3\u0391", U"\u03C3\u03B1"},              // a word's first letter
        {U"\u0391\u03A3. \u0391\u03A3", U"\u03B1\u03C2. \u03B1\u03C2"},
        {U"\u0391'\u03A3", U"\u03B1'\u03C2"},            // the apostrophe is skipped before it...
        {U"\u0391\u03A3'\u0391", U"\u03B1\u03C3'\u03B1"},  // ...and after it
        {U"\u0391\u03A3\u0301", U"\u03B1\u03C2\u0301"},  // a combining mark does not start a new letter
        {U"1\u03A3", U"1\u03C3"},
    };
    for (const auto& c : cases) EXPECT_EQ(unicode::to_lower(utf8(c.text)), utf8(c.lower)) << utf8(c.text);
    // The final form is decided on the whole text, across a bad byte as well.
    EXPECT_EQ(unicode::to_lower("\xCE\x91\xCE\xA3\xFF"), "\xCE\xB1\xCF\x82\xEF\xBF\xBD");
    // The replacement character is not a cased letter, so this sigma has nothing before it.
    EXPECT_EQ(unicode::to_lower("\xFF\xCE\xA3"), "\xEF\xBF\xBD\xCF\x83");
}

TEST(UnicodeCase, BadBytesBecomeReplacementCharacters) {
    // The literals are split because a hex escape takes in as many hex digits as follow, and the
    // letter B is one.
    EXPECT_EQ(unicode::to_lower("A\xFF" "B\xC3"), "a\xEF\xBF\xBD" "b\xEF\xBF\xBD");
    // A cut-off sequence gives one replacement character for each of its bytes, not one for the
    // whole, and the letter after it is still mapped.
    EXPECT_EQ(unicode::to_upper("\xE2\x82z"), "\xEF\xBF\xBD\xEF\xBF\xBDZ");
    EXPECT_EQ(unicode::to_upper("\xED\xA0\x80"), "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD");  // a surrogate
    EXPECT_EQ(unicode::to_lower(""), "");
}

TEST(UnicodeProperties, WhiteSpaceIsExactlyTheListedCharacters) {
    const char32_t listed[] = {0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x20, 0x85, 0xA0, 0x1680, 0x2000, 0x2001, 0x2002, 0x2003,
                               0x2004, 0x2005, 0x2006, 0x2007, 0x2008, 0x2009, 0x200A, 0x2028, 0x2029, 0x202F, 0x205F,
                               0x3000};
    // Runs over the entire code space up to 0x10FFFF, so an extra character fails as surely as a
    // missing one.
    for (char32_t c = 0; c < 0x110000; ++c)
        EXPECT_EQ(unicode::is_whitespace(c), std::ranges::count(listed, c) == 1) << code_name(c);
    // A value beyond the last code point must be answered with false too.
    EXPECT_FALSE(unicode::is_whitespace(0x110020));
}

TEST(UnicodeProperties, AlphabeticAndNumbers) {
    struct Case { char32_t c; bool alphabetic; unicode::Number number; };
    using enum unicode::Number;
    // The two properties are independent: the Roman numeral U+216B is alphabetic and a number at
    // once, while the superscript and the fraction are numbers without being digits.
    const Case cases[] = {
        {U'a', true, none},      {U'\u00DF', true, none},  {U'\u4E2D', true, none},
        {U'\u0345', true, none},  // a combining mark that is Alphabetic
        {U'\u24B6', true, none},  // circled A, a symbol that is Alphabetic
        {U'\u216B', true, letter}, {U'7', false, decimal_digit}, {U'\u0663', false, decimal_digit},
        {U'\u00BD', false, other}, {U'\u00B2', false, other},    {U'_', false, none},
        {U'\u0300', false, none},  {U' ', false, none},         {0x110000, false, none},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(unicode::is_alphabetic(c.c), c.alphabetic) << code_name(c.c);
        EXPECT_EQ(unicode::number_kind(c.c), c.number) << code_name(c.c);
        // Alphanumeric is expected to be exactly the union of the two, with numbers of any kind
        // included.
        EXPECT_EQ(unicode::is_alphanumeric(c.c), c.alphabetic || c.number != none) << code_name(c.c);
    }
}

TEST(UnicodeMarks, LettersFoldToTheirBaseAndMarksGo) {
    EXPECT_EQ(unicode::fold_marks("Été ☀ ǕÅ ñ"), "Ete ☀ UA n");
    // Combining marks that stand as separate characters disappear, leaving the letter before them.
    EXPECT_EQ(unicode::fold_marks("e\u0301\u0327x"), "ex");  // marks of their own
    // A stroke or a ligature is not a mark, so these letters stay as they are. A bad byte becomes
    // the replacement character.
    EXPECT_EQ(unicode::fold_marks("æ ø ß Ω \xff"), "æ ø ß Ω \uFFFD");  // no marks to take away
}

TEST(ShownText, ControlsAndDirectionChangesAreEscapedTheRestKept) {
    // Direction controls are escaped because they could make the text appear in another order than
    // it is stored. One bad byte switches the whole text to bytes, so 9b is shown there as a byte
    // and not as U+009B. A backslash is not doubled, so the result cannot be turned back into the
    // original with certainty.
    const std::pair<std::string, std::string> cases[] = {
        {"Été ☀ a\\b", "Été ☀ a\\b"},
        {"\u0085\u009b[\u2066x\u2069\u202a", "\\u0085\\u009b[\\u2066x\\u2069\\u202a"},
        {"bad \x9b\xff end", "bad \\x9b\\xff end"},  // not UTF-8: shown byte by byte
        {std::string("nul\0", 4), "nul\\x00"},
    };
    for (const auto& [text, shown] : cases) EXPECT_EQ(base::shown_text(text), shown) << text;
}

TEST(UnicodeWhiteSpace, TrimAndSplit) {
    struct Case { std::string text, trimmed, start, end; };
    // The bytes 80 alone and the start of a cut-off U+3000 look like parts of white space. A
    // trimmer that steps backwards over continuation bytes must neither remove them nor run past
    // the beginning.
    const Case cases[] = {
        {"  a b \t", "a b", "a b \t", "  a b"},
        {"\u3000x\u00A0\u2029", "x", "x\u00A0\u2029", "\u3000x"},
        {"\u200Bx\uFEFF", "\u200Bx\uFEFF", "\u200Bx\uFEFF", "\u200Bx\uFEFF"},  // zero-width, not white space
        {" x \xFF", "x \xFF", "x \xFF", " x \xFF"},  // a bad byte is not white space
        {"\xE3\x80 ", "\xE3\x80", "\xE3\x80 ", "\xE3\x80"},  // nor is a cut-off U+3000
        {" \x80\x80\x80\x80", "\x80\x80\x80\x80", "\x80\x80\x80\x80", " \x80\x80\x80\x80"},
        {" \t\n\r\v\f", "", "", ""},
        {"", "", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(unicode::trim(c.text), c.trimmed) << c.text;
        EXPECT_EQ(unicode::trim_start(c.text), c.start) << c.text;
        EXPECT_EQ(unicode::trim_end(c.text), c.end) << c.text;
    }
    using Pieces = std::vector<std::string_view>;
    // A run of blanks separates once, and blanks at the ends add no empty pieces. The pieces are
    // views into the argument, which is a literal here and so outlives them.
    EXPECT_EQ(unicode::split_whitespace("  a\u2003b\n\n\xC3\xA9 "), (Pieces{"a", "b", "\xC3\xA9"}));
    EXPECT_EQ(unicode::split_whitespace("one"), (Pieces{"one"}));
    EXPECT_EQ(unicode::split_whitespace(" \u0085 "), Pieces{});
    EXPECT_EQ(unicode::split_whitespace(""), Pieces{});
}

// Python's str.lower(), str.upper(), categories and identifier characters, written at build time by
// unicode_reference.py, over every code point Python knows.
TEST(UnicodeReference, AgreesWithPython) {
    // The path is a macro set by the build. A file that cannot be opened ends the test at once
    // instead of passing with nothing compared.
    std::ifstream in(TORVANE_UNICODE_REFERENCE);
    ASSERT_TRUE(in) << TORVANE_UNICODE_REFERENCE;
    int failures = 0;
    // Counts all failures but reports the first 30, since one wrong table could otherwise print
    // thousands of lines.
    auto check = [&](bool ok, const std::string& what) {
        if (ok) return;
        if (++failures <= 30) ADD_FAILURE() << what;
    };
    // Reads code points as hexadecimal numbers separated by blanks; an empty field gives an empty
    // text.
    auto parse = [](std::string_view hexes) {
        std::u32string points;
        std::istringstream words{std::string(hexes)};
        std::string word;
        while (words >> word) points += static_cast<char32_t>(std::stoul(word, nullptr, 16));
        return points;
    };
    auto check_category = [&](char32_t c, const std::string& category) {
        using enum unicode::Number;
        // Nd, Nl and No are the three number categories; any other one must give none.
        const auto number = category == "Nd" ? decimal_digit : category == "Nl" ? letter : category == "No" ? other : none;
        check(unicode::number_kind(c) == number, code_name(c) + " number kind, category " + category);
        // Checked in one direction only. Other categories may hold alphabetic characters as well,
        // such as the combining mark U+0345, so their answer is not predicted from the category.
        if (category[0] == 'L' || category == "Nl") check(unicode::is_alphabetic(c), code_name(c) + " alphabetic");
    };
    std::string line;
    std::size_t lines = 0;
    while (std::getline(in, line)) {
        ++lines;
        std::istringstream fields(line);
        std::string kind, a, b;
        fields >> kind >> a;
        // An F line gives a character and what it folds to. A dash means that it vanishes, so the
        // expected text is empty.
        if (kind == "F") {
            fields >> b;
            const auto c = static_cast<char32_t>(std::stoul(a, nullptr, 16));
            const std::u32string folded = b == "-" ? std::u32string() : std::u32string(1, static_cast<char32_t>(std::stoul(b, nullptr, 16)));
            check(unicode::fold_marks(utf8(std::u32string(1, c))) == utf8(folded), code_name(c) + " folds to " + b);
            continue;
        }
        // An X line gives a first and a last code point, both included, and two flags that hold
        // for the whole range.
        if (kind == "X") {
            int start = 0, continues = 0;
            fields >> b >> start >> continues;
            const auto first = static_cast<char32_t>(std::stoul(a, nullptr, 16));
            const auto last = static_cast<char32_t>(std::stoul(b, nullptr, 16));
            for (char32_t c = first; c <= last; ++c) {
                check(unicode::is_xid_start(c) == (start == 1), code_name(c) + " XID_Start");
                check(unicode::is_xid_continue(c) == (continues == 1), code_name(c) + " XID_Continue");
            }
            continue;
        }
        // An R line is a range of one category in which no character changes case, so both the
        // full and the simple mappings must return their input.
        if (kind == "R") {
            std::string category;
            fields >> b >> category;
            const auto first = static_cast<char32_t>(std::stoul(a, nullptr, 16));
            const auto last = static_cast<char32_t>(std::stoul(b, nullptr, 16));
            for (char32_t c = first; c <= last; ++c) {
                check_category(c, category);
                const std::string text = utf8(std::u32string(1, c));
                check(unicode::to_lower(text) == text && unicode::to_upper(text) == text, code_name(c) + " changes case");
                check(unicode::simple_lower(c) == c && unicode::simple_upper(c) == c, code_name(c) + " simple mapping");
            }
            continue;
        }
        // What remains are lines with a text, its lower case and its upper case, separated by
        // semicolons. The kind is one letter and a blank, so the search from index 2 finds the
        // blank after the second field, and rest starts with the text itself.
        const std::string rest = line.substr(line.find(' ', 2) + 1);
        const auto semicolon = rest.find(';');
        const auto second = rest.find(';', semicolon + 1);
        const auto text = parse(rest.substr(0, semicolon));
        const auto lower = parse(rest.substr(semicolon + 1, second - semicolon - 1));
        const auto upper = parse(rest.substr(second + 1));
        check(unicode::to_lower(utf8(text)) == utf8(lower), "lower of " + line);
        check(unicode::to_upper(utf8(text)) == utf8(upper), "upper of " + line);
        // A dash in place of the category skips the checks that look at a single character.
        if (a != "-") {
            check_category(text[0], a);
            // A simple mapping returns one code point, so it is compared only where the full
            // mapping has one as well. U+0130, which lowers to two, is left out here.
            if (lower.size() == 1) check(unicode::simple_lower(text[0]) == lower[0], "simple lower of " + line);
            if (upper.size() == 1) check(unicode::simple_upper(text[0]) == upper[0], "simple upper of " + line);
        }
    }
    // An empty or cut-short reference file would produce no failures, so a minimum of lines is
    // demanded.
    EXPECT_GT(lines, 1000u);
    // Names the full number, including the failures beyond the 30 that were reported.
    EXPECT_EQ(failures, 0);
}
