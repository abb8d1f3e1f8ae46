// Bulk scanning: every instruction set finds the same end of a run as the
// byte loop, wherever in a block it lies, and long strings and white space
// read the same through the reader.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "json/reader.hpp"
#include "json/scan.hpp"

namespace {

namespace scan = json::detail::scan;
using Scanner = std::size_t (*)(const char*, std::size_t, std::size_t);
using TextScanner = std::size_t (*)(const char*, std::size_t, std::size_t, bool&);

struct Form {
    const char* name;
    Scanner plain;
    Scanner space;
    TextScanner text;
};

// A text's scan, with its note of bytes outside ASCII left out.
template <TextScanner Text>
std::size_t plain_end(const char* data, std::size_t i, std::size_t size) {
    bool high = false;
    return Text(data, i, size, high);
}

std::vector<Form> forms() {
    std::vector<Form> out = {
        {"scalar", plain_end<scan::text_run_end_scalar>, scan::space_run_end_scalar, scan::text_run_end_scalar},
        {"dispatched", plain_end<scan::text_run_end>, scan::space_run_end, scan::text_run_end}};
#if defined(__x86_64__)
    out.push_back({"sse2", plain_end<scan::text_run_end_sse2>, scan::space_run_end_sse2, scan::text_run_end_sse2});
    if (scan::has_avx2())
        out.push_back({"avx2", plain_end<scan::text_run_end_avx2>, scan::space_run_end_avx2, scan::text_run_end_avx2});
#endif
    return out;
}

// Independent of the scanners: the first index whose byte ends the run.
std::size_t reference(const std::string& text, std::size_t from, bool plain) {
    for (std::size_t i = from; i < text.size(); ++i) {
        auto c = static_cast<unsigned char>(text[i]);
        bool ends = plain ? (c == '"' || c == '\\' || c < 0x20) : !(c == ' ' || c == '\n' || c == '\t' || c == '\r');
        if (ends) return i;
    }
    return text.size();
}

TEST(Scanning, EveryFormFindsTheSameEnd) {
    // Bytes that end a plain run and bytes that look close but do not.
    const std::string plain_enders = std::string("\"\\\x1f\n", 4) + std::string(1, '\0');
    const std::string plain_fillers = std::string("a \x7f\x80\xff", 5);
    const std::string space_enders = "a\"\x0b\x0c";
    const std::string space_fillers = " \n\t\r";
    for (const auto& form : forms()) {
        SCOPED_TRACE(form.name);
        for (std::size_t size = 0; size <= 100; ++size) {
            for (std::size_t at = 0; at <= size; ++at) {
                for (std::size_t from : {std::size_t{0}, std::size_t{1}, std::size_t{15}, std::size_t{33}}) {
                    if (from > size) continue;
                    for (std::size_t k = 0; k < plain_enders.size(); ++k) {
                        std::string text(size, plain_fillers[(size + at) % plain_fillers.size()]);
                        if (at < size) text[at] = plain_enders[k];
                        ASSERT_EQ(form.plain(text.data(), from, text.size()), reference(text, from, true))
                            << "plain, size " << size << " at " << at << " from " << from << " ender " << k;
                    }
                    for (std::size_t k = 0; k < space_enders.size(); ++k) {
                        std::string text(size, space_fillers[(size + at) % space_fillers.size()]);
                        if (at < size) text[at] = space_enders[k];
                        ASSERT_EQ(form.space(text.data(), from, text.size()), reference(text, from, false))
                            << "space, size " << size << " at " << at << " from " << from << " ender " << k;
                    }
                }
            }
        }
    }
}

// A text's scan also tells whether a byte before its end is outside ASCII,
// wherever the two lie in the blocks; a byte past the end does not count.
TEST(Scanning, EveryFormTellsBytesOutsideAsciiBeforeTheEnd) {
    for (const auto& form : forms()) {
        SCOPED_TRACE(form.name);
        for (std::size_t end = 0; end <= 100; ++end) {
            for (std::size_t high_at = 0; high_at <= 100; high_at += 3) {
                std::string text(101, 'a');
                text[end] = '"';
                if (high_at != end) text[high_at] = '\xC3';
                bool high = false;
                ASSERT_EQ(form.text(text.data(), 0, text.size(), high), end) << "end " << end << " high at " << high_at;
                EXPECT_EQ(high, high_at < end) << "end " << end << " high at " << high_at;
            }
        }
    }
}

// Through the reader: a long string ends, escapes and fails at the right byte
// wherever the special byte lies in a block, and long white space is stepped over.
TEST(Scanning, LongStringsAndSpaceReadWhole) {
    for (std::size_t at = 0; at < 80; ++at) {
        const std::string body(at, 'x');
        auto plain = json::parse("\"" + body + "\"");
        ASSERT_TRUE(plain) << at;
        EXPECT_EQ(*plain->as_string(), body);

        auto escaped = json::parse("\"" + body + "\\n" + body + "\"");
        ASSERT_TRUE(escaped) << at;
        EXPECT_EQ(*escaped->as_string(), body + "\n" + body);

        auto control = json::parse("\"" + body + "\x01" + "yy\"");
        ASSERT_FALSE(control) << at;
        EXPECT_EQ(control.error().text(),
                  "control character (\\u0000-\\u001F) found while parsing a string at line 1 column " +
                      std::to_string(at + 2));

        auto open = json::parse("\"" + body);
        ASSERT_FALSE(open) << at;
        EXPECT_EQ(open.error().text(), "EOF while parsing a string at line 1 column " + std::to_string(at + 1));

        auto spaced = json::parse(std::string(at, ' ') + "[" + std::string(at, '\n') + "1" + std::string(at, '\t') + "]");
        ASSERT_TRUE(spaced) << at;
        EXPECT_EQ(json::to_string(*spaced), "[1]");

        auto trailing = json::parse("1" + std::string(at, ' ') + "x");
        ASSERT_FALSE(trailing) << at;
        EXPECT_EQ(trailing.error().text(), "trailing characters at line 1 column " + std::to_string(at + 2));
    }
}

}  // namespace
