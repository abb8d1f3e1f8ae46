/*
 * Parses the JSON files of one fixture folder and checks chosen fields of the pack, the coverage
 * rows, the inventory records, the check and the resource-pack report. The text of each file goes
 * through port_file into its own parser, and an ASSERT ends the test before a failed result is
 * read. The report is also written out and parsed again, to show that the round trip keeps its
 * entries.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/files.hpp"
#include "torvane-port-pack/torvane-port-pack.hpp"

namespace {

namespace pp = torvane_port_pack;

// A file that can't be read is recorded as a failure here and returned as empty text, because the
// ASSERT macros can't be used in a function that returns a value. The caller's check of the parsed
// result then decides whether the test goes on.
std::string port_file(const char* name) {
    auto bytes = platform::read_bytes(std::filesystem::path(PORT_FIXTURE) / name);
    EXPECT_TRUE(bytes) << (bytes ? "" : bytes.error().message());
    return bytes ? *bytes : std::string();
}

TEST(PortFolder, ReadsEveryFileThroughItsEntry) {
    auto pack = pp::parse_pack_json(port_file("pack.json"));
    ASSERT_TRUE(pack) << pack.error().text();
    EXPECT_EQ(pack->format, "curseforge");
    ASSERT_EQ(pack->files.size(), 2u);
    EXPECT_EQ(pack->files[0].curseforge, (std::pair<std::uint64_t, std::uint64_t>{238222, 4712866}));
    EXPECT_EQ(pack->files[0].jar, std::filesystem::path("jars/jei.jar"));
    EXPECT_EQ(pack->files[1].path, "resourcepacks/Stay True.zip");
    EXPECT_FALSE(pack->files[1].sha1);
    EXPECT_EQ(pack->files[1].downloads, std::vector<std::string>{"https://cdn.example/stay-true.zip"});
    EXPECT_EQ(pack->overrides.begin()->first, "config");
    EXPECT_EQ(pack->curseforge_files.value, 1u);

    auto rows = pp::parse_rows_json(port_file("coverage.json"));
    ASSERT_TRUE(rows) << rows.error().text();
    ASSERT_EQ(rows->size(), 2u);
    EXPECT_EQ((*rows)[0].status, pp::PortStatus::ported);
    EXPECT_EQ((*rows)[0].waiting, 0u);
    EXPECT_EQ((*rows)[1].status, pp::PortStatus::not_yet);
    EXPECT_TRUE((*rows)[1].old_layout);

    auto records = pp::parse_records_json(port_file("inventory.json"));
    ASSERT_TRUE(records) << records.error().text();
    ASSERT_EQ(records->size(), 3u);
    // `info` is optional, as the third record shows by having neither jar nor info, so it is
    // asserted before each dereference.
    ASSERT_TRUE((*records)[0].info);
    EXPECT_EQ((*records)[0].info->census.classes, 812u);
    EXPECT_EQ((*records)[0].info->depends, (std::vector<std::string>{"forge", "minecraft"}));
    ASSERT_TRUE((*records)[1].info);
    EXPECT_EQ((*records)[1].info->census.mixin_configs, 1u);
    EXPECT_EQ((*records)[1].info->census.blockstates, 210u);
    EXPECT_EQ((*records)[1].missing, std::vector<std::string>{"flywheel"});
    EXPECT_FALSE((*records)[2].jar);
    EXPECT_FALSE((*records)[2].info);

    auto check = pp::parse_check_json(port_file("check.json"));
    ASSERT_TRUE(check) << check.error().text();
    EXPECT_EQ(check->verdict, pp::Verdict::partly);
    ASSERT_EQ(check->code.features.size(), 3u);
    EXPECT_EQ(check->code.features.begin()->first, pp::FeatureKind::block_behaviour);
    EXPECT_EQ(*check->code.events.begin(), "FMLClientSetupEvent");

    const std::string report_text = port_file("profile-resourcepacks.json");
    auto report = pp::parse_report_json(report_text);
    ASSERT_TRUE(report) << report.error().text();
    ASSERT_EQ(report->files.size(), 2u);
    EXPECT_EQ(report->files.at("resourcepacks/Fresh Animations.zip").state, pp::StagingState::unsupported);
    // The file is kept as the writer's text, so writing it again gives the same
    // entries with the keys in byte order.
    json::Writer w(true);
    pp::write_report(w, *report);
    EXPECT_LT(w.str().find("Fresh Animations"), w.str().find("Stay True"));
    // `report` is known to hold a value at this point, so equality also requires that the second
    // parse succeeded.
    EXPECT_EQ(pp::parse_report_json(w.str()), report);
}

}  // namespace
