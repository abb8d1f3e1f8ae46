/*
 * Tests how entry reads are bounded by two limits at once, a cap for one entry and a budget shared
 * by the reads of an archive. Source plays the entry: it hands out a set number of bytes and
 * counts them, so a test can declare one size and yield another. The budget goes in by reference
 * and shrinks with what was read, so calls on the same variable depend on their order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "torvane-port-pack/capped.hpp"

namespace {

using namespace torvane_port_pack;

// An entry that yields `size` bytes whatever it declares, counting what it gave.
struct Source {
    std::uint64_t size;
    std::uint64_t given = 0;
    // The lambda holds `this`, so the Source must outlive the reader. Once `given` reaches `size`
    // it returns 0, which marks the end of the entry.
    EntryReader reader() {
        return [this](char* buffer, std::size_t want) -> base::Result<std::size_t> {
            const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(want, size - given));
            std::memset(buffer, 'x', n);
            given += n;
            return n;
        };
    }
};

TEST(CappedRead, LimitTextsSwitchToWholeMebibytes) {
    // Whole mebibytes are rounded down: 16777215 is one byte short of 16 MiB and reads as 15.
    // Below 1048576 the exact byte count is shown.
    const std::pair<std::uint64_t, std::string_view> cases[] = {
        {16777216, "16 MiB"}, {16777215, "15 MiB"}, {65535, "65535 bytes"},
        {1048576, "1 MiB"},   {1048575, "1048575 bytes"}, {0, "0 bytes"},
    };
    for (const auto& [limit, text] : cases) EXPECT_EQ(limit_text(limit), text) << limit;
    EXPECT_EQ(entry_too_large_error(100).message(), "an entry unpacks to more than 100 bytes: refused");
}

TEST(CappedRead, RefusesByDeclaredSizeBeforeReadingAndByYieldAfterLimitPlusOne) {
    std::uint64_t budget = archive_budget;
    Source exact{entry_cap};
    auto read = read_entry_capped(budget, exact.reader(), entry_cap, entry_cap);
    ASSERT_TRUE(read) << read.error().message();
    EXPECT_EQ(read->size(), entry_cap);
    EXPECT_EQ(budget, archive_budget - entry_cap);

    Source declared_over{1};
    auto refused = read_entry_capped(budget, declared_over.reader(), entry_cap + 1, entry_cap);
    ASSERT_FALSE(refused);
    EXPECT_TRUE(is_entry_too_large(refused.error()));
    EXPECT_EQ(refused.error().message(), "an entry unpacks to more than 16 MiB: refused");
    // Nothing was given, so the declared size alone caused the refusal.
    EXPECT_EQ(declared_over.given, 0u);

    // A directory that lies about the size is caught by what the entry yields.
    const std::uint64_t before = budget;
    Source liar{entry_cap + 100};
    auto lied = read_entry_capped(budget, liar.reader(), 10, entry_cap);
    ASSERT_FALSE(lied);
    EXPECT_TRUE(is_entry_too_large(lied.error()));
    EXPECT_EQ(liar.given, entry_cap + 1);
    // A refused read still costs what it pulled: the limit plus the one byte that proved the entry
    // too long.
    EXPECT_EQ(budget, before - entry_cap - 1);
}

TEST(CappedRead, TheBudgetBoundsAllReadsOfOneArchive) {
    // Scaled down from 1 GiB and three 400 MiB entries: the arithmetic is the same.
    std::uint64_t budget = 1024;
    for (int i = 0; i < 2; ++i) {
        Source big{400};
        ASSERT_TRUE(read_entry_capped(budget, big.reader(), 400, 512));
    }
    Source third{400};
    // Two reads leave 1024 - 800 = 224, which is below the cap of 512, so the budget becomes the
    // limit and is the figure in the message.
    auto refused = read_entry_capped(budget, third.reader(), 400, 512);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().message(), "an entry unpacks to more than 224 bytes: refused");

    // A spent budget still admits an empty entry. One byte is refused even though the entry
    // declares 0.
    std::uint64_t spent = 0;
    Source empty{0};
    EXPECT_TRUE(read_entry_capped(spent, empty.reader(), 0, entry_cap));
    Source one{1};
    auto over = read_entry_capped(spent, one.reader(), 0, entry_cap);
    ASSERT_FALSE(over);
    EXPECT_EQ(over.error().message(), "an entry unpacks to more than 0 bytes: refused");
}

TEST(CappedRead, TextThatIsNotUtf8IsNoSizeRefusal) {
    // Gives one byte, then the end. 0xE9 opens a multi-byte UTF-8 sequence, so alone it is
    // invalid, while the size matches the declared 1.
    const EntryReader latin1 = [done = false](char* buffer, std::size_t) mutable -> base::Result<std::size_t> {
        if (done) return std::size_t{0};
        done = true;
        buffer[0] = '\xE9';
        return std::size_t{1};
    };
    auto text = read_entry_text_once(latin1, 1, entry_cap);
    ASSERT_FALSE(text);
    EXPECT_FALSE(is_entry_too_large(text.error()));

    // A reader's own error comes back with its message unchanged and isn't taken for a size
    // refusal.
    const EntryReader broken = [](char*, std::size_t) -> base::Result<std::size_t> { return base::fail("CRC error"); };
    std::uint64_t budget = 10;
    auto failed = read_entry_capped(budget, broken, 0, entry_cap);
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error().message(), "CRC error");
    EXPECT_FALSE(is_entry_too_large(failed.error()));
}

}  // namespace
