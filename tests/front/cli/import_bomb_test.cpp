// A small shared instance whose one entry inflates to gigabytes of zeros is
// refused before it fills the disk, whether its archive tells the size or
// hides it; the message says which limit it passed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "process.hpp"
#include "support/scoped.hpp"
#include "support/zip_writer.hpp"

namespace {

namespace fs = std::filesystem;

std::uint64_t bytes_under(const fs::path& folder) {
    std::uint64_t total = 0;
    if (!fs::exists(folder)) return 0;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file()) total += entry.file_size();
    return total;
}

TEST(ImportBomb, AnEntryPastWhatARealPackHoldsIsRefusedEarly) {
    support::TempDir dir;
    const std::map<std::string, std::string> env{{"HOME", (dir / "home").string()},
                                                 {"TORVANE_HOME", (dir / "game").string()},
                                                 {"TORVANE_LAUNCHER_HOME", (dir / "launcher").string()}};
    constexpr std::uint64_t inflated = 3ull << 30;
    const std::string zeros = support::deflate_zeros(inflated);
    const std::uint32_t crc = support::crc32_of_zeros(inflated);
    const std::string index = R"({"formatVersion":1,"game":"minecraft","name":"Bomb","files":[],"dependencies":{"minecraft":"26.3"}})";
    struct Case {
        std::string name;
        std::uint64_t claimed;
        std::string error;
    };
    const std::vector<Case> cases = {
        {"Told.mrpack", inflated, "error: overrides/saves/W/region/r.0.0.mca unpacks to more than 1 GiB: it isn't imported.\n"},
        {"Hidden.mrpack", 1 << 20,
         "error: overrides/saves/W/region/r.0.0.mca holds more than the archive says: Hidden.mrpack isn't imported.\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path pack = dir / c.name;
        std::ofstream(pack, std::ios::binary) << support::write_zip(
            {{.name = "modrinth.index.json", .data = index},
             {.name = "overrides/options.txt", .data = "fov:70\n"},
             {.name = "overrides/saves/W/region/r.0.0.mca", .claimed_size = c.claimed, .claimed_crc = crc,
              .deflated_body = zeros}});
        EXPECT_LT(fs::file_size(pack), 4u << 20);
        const auto ran = cli_test::run_launcher({"instance", "import", pack.string()}, env);
        EXPECT_EQ(ran.exit_code, 1);
        EXPECT_TRUE(ran.err.ends_with(c.error)) << ran.err;
        EXPECT_FALSE(fs::exists(dir / "game" / "instances" / "bomb"));
        // Nothing of the zeros stays behind (the staging folder went too).
        EXPECT_LT(bytes_under(dir / "game") + bytes_under(dir / "launcher"), 4u << 20);
    }
}

}  // namespace
