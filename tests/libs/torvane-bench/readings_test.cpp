/*
 * Points the readers of CPU time, resident memory and load average at made-up files under a
 * temporary root, then at the running process itself. A file that is absent or holds no usable
 * number has to give an empty optional, not zero.
 */
#include "torvane-bench/readings.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/process.hpp"
#include "support/scoped.hpp"

namespace fs = std::filesystem;

namespace {

struct Proc {
    support::TempDir dir;
    // The stream is a temporary, closed when the statement ends, so the text is written out before
    // a reader opens the file. A second put on the same path replaces the first.
    void put(const fs::path& path, std::string_view text) const {
        fs::create_directories((dir / path).parent_path());
        std::ofstream(dir / path, std::ios::binary) << text;
    }
};

TEST(Readings, CpuTimeIsReadAfterTheLastParenthesis) {
    Proc p;
    EXPECT_FALSE(bench::process_cpu_seconds(7, p.dir.path()));
    // A name holding ") " would shift every field if the text were split whole.
    p.put("7/stat", "7 (a) b) S 1 7 7 0 -1 4194560 100 0 0 0 250 130 0 0 20 0 1 0 5 1000 50\n");
    // After the last parenthesis the 12th and 13th words are 250 and 130 ticks: 380 at 100 a
    // second is 3.8.
    EXPECT_DOUBLE_EQ(*bench::process_cpu_seconds(7, p.dir.path()), 3.8);
    p.put("8/stat", "8 (x) S 1 7 7 0 -1 4194560 100 0 0 0 250\n");
    EXPECT_FALSE(bench::process_cpu_seconds(8, p.dir.path()));
    p.put("9/stat", "9 (x) S 1 7 7 0 -1 4194560 100 0 0 0 abc 1\n");
    EXPECT_FALSE(bench::process_cpu_seconds(9, p.dir.path()));
}

TEST(Readings, ResidentMemoryComesFromTheFirstVmRssLine) {
    struct Case {
        std::string status;
        std::optional<std::uint64_t> bytes;
    };
    // A kB is 1024 bytes. The first VmRSS line decides even when it is unusable: -5 is not passed
    // over for the 4 below it. The last number exceeds 64 bits.
    const Case cases[] = {
        {"Name:\tx\r\nVmRSS:\t  2048 kB\r\nVmRSS:\t1 kB\n", 2048 * 1024},
        {"VmRSS:\t+5 kB\n", 5 * 1024},
        {"VmRSS:\n", std::nullopt},
        {"VmRSS:\t-5 kB\nVmRSS: 4 kB\n", std::nullopt},
        {"Name:\tx\n", std::nullopt},
        {"VmRSS:\t99999999999999999999 kB\n", std::nullopt},
    };
    for (const auto& c : cases) {
        Proc p;
        p.put("3/status", c.status);
        EXPECT_EQ(bench::process_rss_bytes(3, p.dir.path()), c.bytes) << c.status;
    }
}

TEST(Readings, LoadAverageIsTheFirstWord) {
    Proc p;
    EXPECT_FALSE(bench::load_average_1m(p.dir.path()));
    p.put("loadavg", "0.52 0.58 0.59 1/977 12345\n");
    EXPECT_DOUBLE_EQ(*bench::load_average_1m(p.dir.path()), 0.52);
    p.put("loadavg", "busy\n");
    EXPECT_FALSE(bench::load_average_1m(p.dir.path()));
}

TEST(Readings, ThisProcessCanBeRead) {
    const auto pid = platform::own_pid();
    EXPECT_TRUE(bench::process_cpu_seconds(pid));
    // A failed read becomes 0 here and fails the comparison.
    EXPECT_GT(bench::process_rss_bytes(pid).value_or(0), 0u);
}

}  // namespace
