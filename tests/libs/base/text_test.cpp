// The shared small text rules.

#include <gtest/gtest.h>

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

}  // namespace
