// The datagen reports a prepared build lacks, copied back from its own
// datagen output, else from a build pinning the same server.
#include <gtest/gtest.h>

#include <filesystem>

#include "game_builds/prepared.hpp"
#include "support/minecraft_install.hpp"
#include "support/prepared_build.hpp"
#include "support/scoped.hpp"

namespace fs = std::filesystem;

namespace {

// Relative to a build's folder, and joined to it wherever a test looks for a report.
const std::string resources = ".local/torvane-client/1.21.4";

// The search goes on behind the inserted text, so a replacement that contains the searched text is
// not replaced again. The searched text must not be empty: it would match at every position and
// the loop would not end.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) text.replace(at, from.size(), to);
    return text;
}

// Each possible source holds a different text, so the content of the copied file tells where it
// came from. The build has registries.json and lacks commands.json.
TEST(DatagenReports, OnlyTheMissingReportIsCopiedFromTheFirstFolderHoldingIt) {
    support::TempDir dir;
    const auto versions = dir / "versions";
    support::BuildLayout other;
    other.extra = {{"commands.json", "from the other build"}};
    support::lay_out_build(versions, "v2026.1.1", other);
    support::BuildLayout layout;
    layout.reports = {"registries.json"};
    layout.extra = {{"registries.json", "kept"}};
    const auto build = support::lay_out_build(versions, "v2026.1.2", layout);
    // Now both the build's own output and the other build can supply the missing report, and its
    // own must win.
    support::put_file(build / ".local/datagen/out/reports/commands.json", "own");

    game_builds::repair_datagen_reports(versions, "v2026.1.2");
    EXPECT_EQ(support::read_file(build / resources / "commands.json"), "own");
    EXPECT_EQ(support::read_file(build / resources / "registries.json"), "kept");

    // With the report and the build's own output gone, the second repair can only take it from the
    // other build.
    fs::remove(build / resources / "commands.json");
    fs::remove_all(build / ".local/datagen");
    game_builds::repair_datagen_reports(versions, "v2026.1.2");
    EXPECT_EQ(support::read_file(build / resources / "commands.json"), "from the other build");
    // No file with a temporary name may stay behind next to the finished reports.
    for (const auto& entry : fs::directory_iterator(build / resources))
        EXPECT_EQ(entry.path().filename().string().find(".partial-"), std::string::npos) << entry.path();
}

TEST(DatagenReports, NoRepairWithoutStringServerPinsOrWithoutPreparedResources) {
    struct Case {
        std::string name;
        std::string lock;
        bool prepared;
    };
    const auto& mc = support::minecraft_install();
    // The first two cases change only the server digest, once to a number and once to 40 letters
    // "a" that match no other build. The third keeps the matching digest and fails on the
    // preparation alone.
    const std::vector<Case> cases = {
        {"a numeric server digest", replaced(mc.research_lock(), "\"server_sha1\": \"" + mc.server_sha1 + "\"", "\"server_sha1\": 7"), true},
        {"another server", replaced(mc.research_lock(), mc.server_sha1, std::string(40, 'a')), true},
        {"not prepared", mc.research_lock(), false},
    };
    for (const auto& c : cases) {
        support::TempDir dir;
        const auto versions = dir / "versions";
        support::lay_out_build(versions, "v2026.1.1");
        support::BuildLayout layout;
        layout.lock = c.lock;
        layout.prepared = c.prepared;
        // Neither the resources folder nor the build's own output gets a report, which leaves
        // v2026.1.1 as the only place to copy from.
        layout.reports = {};
        layout.own_reports = {};
        const auto build = support::lay_out_build(versions, "v2026.1.2", layout);
        // The resources folder exists here and holds a file, so the repair cannot be held back
        // merely by a missing folder.
        if (!c.prepared) support::put_file(build / resources / "blocks.json", "{}");
        game_builds::repair_datagen_reports(versions, "v2026.1.2");
        EXPECT_FALSE(fs::exists(build / resources / "commands.json")) << c.name;
        EXPECT_FALSE(fs::exists(build / resources / "registries.json")) << c.name;
    }
}

}  // namespace
