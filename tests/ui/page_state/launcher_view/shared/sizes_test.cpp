/*
 * Checks the text shown for byte counts: whole kilobytes, megabytes with one decimal and gigabytes
 * with two.
 */
#include "launcher_view/shared/sizes.hpp"

#include <gtest/gtest.h>

#include <cstdint>

// Backups, world folders and world choices all read this way.
TEST(SizeLabel, DecimalUnitsWithKilobytesRoundedUp) {
    struct Case {
        std::uint64_t bytes;
        const char* shown;
    };
    // The unit is chosen from the bytes before rounding, so 999'999 stays in kilobytes and rounds
    // up to "1000 kB".
    for (const auto& c : {Case{0, "0 kB"},
                          Case{1, "1 kB"},
                          Case{1000, "1 kB"},
                          Case{1001, "2 kB"},
                          Case{999'999, "1000 kB"},
                          Case{1'000'000, "1.0 MB"},
                          Case{999'999'999, "1000.0 MB"},
                          Case{1'000'000'000, "1.00 GB"},
                          Case{1'500'000'000, "1.50 GB"},
                          Case{2'500'000'000, "2.50 GB"}})
        EXPECT_EQ(launcher_view::size_label(c.bytes), c.shown) << c.bytes;
}
