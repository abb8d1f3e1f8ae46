#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/scoped.hpp"
#include "torvane-telemetry/consent.hpp"
#include "torvane-telemetry/outbox.hpp"

namespace fs = std::filesystem;
using telemetry::Item;

namespace {

constexpr std::uint64_t day = 20437;
constexpr std::uint64_t noon = day * 86'400 + 43'200;

void write(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

void allow(const fs::path& root, telemetry::Choices choices) {
    ASSERT_TRUE(telemetry::save_consent_choices(root, choices, noon));
}

Item crash_item() { return Item{day, telemetry::Source::Game, "1", telemetry::Crash{}}; }
Item perf_item() { return Item{day, telemetry::Source::Game, "1", telemetry::Perf{}}; }

std::vector<std::string> names(const fs::path& folder) {
    std::vector<std::string> found;
    std::error_code none;
    for (const auto& e : fs::directory_iterator(folder, none)) found.push_back(e.path().filename().string());
    std::sort(found.begin(), found.end());
    return found;
}

TEST(Outbox, NothingIsWrittenWithoutConsentForTheKind) {
    support::TempDir root;
    EXPECT_EQ(telemetry::queue_item(root.path(), crash_item(), noon).value(), false);
    EXPECT_FALSE(fs::exists(root / "telemetry"));
    allow(root.path(), {true, false, false, false});
    EXPECT_EQ(telemetry::queue_item(root.path(), crash_item(), noon).value(), false);
    EXPECT_FALSE(fs::exists(telemetry::outbox_folder(root.path())));
}

TEST(Outbox, DailyLimitsPerKindStartAgainTheNextDay) {
    support::TempDir root;
    allow(root.path(), {true, true, false, false});
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(telemetry::queue_item(root.path(), crash_item(), noon).value());
    ASSERT_TRUE(telemetry::queue_item(root.path(), perf_item(), noon).value());
    EXPECT_FALSE(telemetry::queue_item(root.path(), crash_item(), noon).value());
    EXPECT_EQ(support::read_file(root / "telemetry" / "kept.json"), R"({"day":20437,"counts":[1,5,0,0]})");
    EXPECT_TRUE(telemetry::queue_item(root.path(), crash_item(), noon + 86'400).value());
    EXPECT_EQ(support::read_file(root / "telemetry" / "kept.json"), R"({"day":20438,"counts":[0,1,0,0]})");
    EXPECT_EQ(telemetry::outbox_items(root.path()).size(), 7u);
    const auto first = telemetry::outbox_files(telemetry::outbox_folder(root.path())).front();
    EXPECT_TRUE(first.path.filename().string().starts_with("020437-crash-")) << first.path;
    EXPECT_EQ(first.path.filename().string().size(), std::string("020437-crash-").size() + 12 + 5);
}

TEST(Outbox, CapsDeleteTheOldestNamesAndLeaveOtherFilesAlone) {
    support::TempDir root;
    allow(root.path(), {false, true, false, false});
    const auto outbox = telemetry::outbox_folder(root.path());
    const std::string stored = telemetry::to_json_compact(crash_item());
    for (int i = 0; i < 200; ++i) write(outbox / fmt::format("{:06}-crash-{:012}.json", 100 + i, i), stored);
    write(outbox / "notes.txt", "keep");
    write(outbox / "020437-crash-aaaaaaaaaaaa.tmp-01234567", "half");
    ASSERT_TRUE(telemetry::queue_item(root.path(), crash_item(), noon).value());
    const auto files = telemetry::outbox_files(outbox);
    EXPECT_EQ(files.size(), 200u);
    EXPECT_TRUE(files.front().path.filename().string().starts_with("000101-")) << files.front().path;
    EXPECT_TRUE(fs::exists(outbox / "notes.txt"));
    EXPECT_TRUE(fs::exists(outbox / "020437-crash-aaaaaaaaaaaa.tmp-01234567"));

    // By size: just under 2 MiB of old files make room for 10,000 bytes.
    support::TempDir full;
    allow(full.path(), {false, false, true, false});
    const auto big_box = telemetry::outbox_folder(full.path());
    for (int i = 0; i < 4; ++i) write(big_box / fmt::format("{:06}-bug-{:012}.json", i, i), std::string(524'000, ' '));
    Item bug{day, telemetry::Source::Launcher, "1", telemetry::Bug{{}, "b", std::string(9'000, 'l')}};
    ASSERT_TRUE(telemetry::queue_item(full.path(), bug, noon).value());
    EXPECT_EQ(telemetry::outbox_files(big_box).size(), 4u);
    EXPECT_FALSE(fs::exists(big_box / "000000-bug-000000000000.json"));
}

TEST(Outbox, JunkFilesGoAndOnlyAllowedKindsAreSent) {
    support::TempDir root;
    allow(root.path(), {true, true, false, false});
    ASSERT_TRUE(telemetry::queue_item(root.path(), crash_item(), noon).value());
    ASSERT_TRUE(telemetry::queue_item(root.path(), perf_item(), noon).value());
    const auto outbox = telemetry::outbox_folder(root.path());
    write(outbox / "000001-perf-000000000000.json", "{not json");
    write(outbox / "000002-perf-000000000000.json", std::string(3 << 20, ' ') + telemetry::to_json_compact(perf_item()));
    EXPECT_EQ(telemetry::outbox_items(root.path()).size(), 2u);
    EXPECT_EQ(names(outbox).size(), 2u);

    allow(root.path(), {false, true, false, false});
    const auto sent = telemetry::items_to_send(root.path());
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].item.kind(), telemetry::Kind::Crash);
    EXPECT_EQ(names(outbox).size(), 1u);

    ASSERT_TRUE(telemetry::clear_outbox(root.path()));
    EXPECT_FALSE(fs::exists(outbox));
    EXPECT_TRUE(telemetry::clear_outbox(root.path()));
    EXPECT_TRUE(fs::exists(root / "telemetry" / "kept.json"));
}

}  // namespace
