// Archives stopped in the middle: a kill (SIGKILL) at a random point of the
// writing leaves nothing under the archive's name, and the next run of the
// command sweeps what it left; Ctrl-C or SIGTERM takes the half-written
// archive back at once and says so.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>

#include "platform/staging.hpp"
#include "process.hpp"
#include "support/scoped.hpp"

namespace {

namespace fs = std::filesystem;

void put(const fs::path& path, std::string_view bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// Bytes deflate can't shrink, so the archive is as long as the world and the
// writing takes a while.
std::string noise(std::size_t size, std::uint64_t seed) {
    std::string out(size, '\0');
    std::uint64_t x = seed | 1;
    for (auto& c : out) {
        x ^= x << 13;
        x ^= x >> 7;
        x ^= x << 17;
        c = static_cast<char>(x);
    }
    return out;
}

std::set<std::string> names_in(const fs::path& folder) {
    std::set<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        names.insert(it->path().filename().string());
    return names;
}

// A staging folder in `folder` holds a file of at least `bytes`: the archive is being written.
bool writing(const fs::path& folder, std::uintmax_t bytes) {
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (!platform::is_staging_name(it->path().filename().string())) continue;
        for (fs::directory_iterator in(it->path(), ec); !ec && in != end; in.increment(ec))
            if (in->is_regular_file(ec) && in->file_size(ec) >= bytes) return true;
    }
    return false;
}

struct Homes {
    support::TempDir dir;
    fs::path game = dir / "game";
    fs::path out = dir / "out";
    std::map<std::string, std::string> env{{"HOME", (dir / "home").string()},
                                           {"TORVANE_HOME", game.string()},
                                           {"TORVANE_LAUNCHER_HOME", (dir / "launcher").string()},
                                           {"TORVANE_LAUNCHER_TRASH", (dir / "trash").string()}};
    fs::path backups = game / "instances" / "big" / "backups";
    Homes() {
        EXPECT_EQ(run({"instance", "create", "Big"}).exit_code, 0);
        const fs::path world = game / "instances" / "big" / "saves" / "W";
        put(world / "level.dat", "level");
        for (int i = 0; i < 8; ++i) put(world / "region" / ("r." + std::to_string(i) + ".0.mca"), noise(3 << 20, i + 1));
        fs::create_directories(out);
        fs::create_directories(backups);
    }
    cli_test::Ran run(std::vector<std::string> args) const {
        return cli_test::run_program(cli_test::launcher_path(), args, env);
    }
    struct Case {
        std::vector<std::string> args;
        fs::path folder;  // where the archive goes
        std::string stopped;  // the line a stop ends with
    };
    std::vector<Case> cases() const {
        const std::string exported = "error: Stopped: Big was not exported, and nothing of it is left.\n";
        return {
            {{"instance", "export", "Big", "--world", "W", "--format", "zip", "--out", (out / "Big.zip").string()}, out,
             exported},
            {{"instance", "export", "Big", "--world", "W", "--out", (out / "Big.mrpack").string()}, out, exported},
            {{"worlds", "backup", "W", "--instance", "Big"}, backups,
             "error: Stopped: W was not backed up, and nothing of it is left.\n"},
        };
    }
};

TEST(StoppedArchives, AKillLeavesNoArchiveAndTheNextRunSweepsWhatItLeft) {
    Homes h;
    std::mt19937_64 random(std::random_device{}());
    for (const auto& c : h.cases()) {
        // Somewhere in the first third of the writing.
        const std::uintmax_t at = 1 + random() % (8u << 20);
        SCOPED_TRACE(c.args[1] + " killed once " + std::to_string(at) + " bytes were written");
        const auto before = names_in(c.folder);
        auto killed = support::run_program_signalled_when(
            cli_test::launcher_path(), c.args, h.env, [&] { return writing(c.folder, at); }, SIGKILL);
        ASSERT_EQ(killed.exit_code, 128 + SIGKILL) << killed.err;
        auto left = names_in(c.folder);
        for (const auto& name : before) left.erase(name);
        ASSERT_EQ(left.size(), 1u);
        EXPECT_TRUE(platform::is_staging_name(*left.begin())) << *left.begin() << ": nothing under an archive's name";

        auto again = h.run(c.args);
        ASSERT_EQ(again.exit_code, 0) << again.err;
        auto made = names_in(c.folder);
        for (const auto& name : before) made.erase(name);
        ASSERT_EQ(made.size(), 1u) << "the killed run's staging folder is swept";
        EXPECT_FALSE(platform::is_staging_name(*made.begin()));
        EXPECT_GT(fs::file_size(c.folder / *made.begin()), 24u << 20) << "the whole world went in";
    }
}

// Earlier launchers left their partial archives beside the output with no
// mark of their writer: the next archive made there removes those nobody has
// written for an hour, and nothing else.
TEST(StoppedArchives, PartialArchivesOfEarlierLaunchersGoOnceAbandoned) {
    Homes h;
    const auto hours_ago = fs::file_time_type::clock::now() - std::chrono::hours(2);
    struct Case {
        std::vector<std::string> args;
        fs::path folder;
        std::vector<std::string> abandoned, kept;  // kept: fresh ones, and the player's own look-alikes
    };
    const Case cases[] = {
        {{"instance", "export", "Big", "--world", "W", "--format", "zip", "--out", (h.out / "Big.zip").string()}, h.out,
         {".Big.zip.0123456789ab.part", ".Big.zip.0123456789ab.part.Xy12Ab"},
         {".Big.zip.ba9876543210.part.Xy12Ab", "Big.zip.part", ".Big.zip.0123456789ab.partial"}},
        {{"worlds", "backup", "W", "--instance", "Big"}, h.backups,
         {"2026-12-31_10-00-00_W.zip.Xy12Ab"},
         {"2026-12-31_10-00-00_W.zip.Xy12Ac", "old.zip.backup", "2026-12-31_10-00-00_W.zip.notes.txt"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[1]);
        for (const auto& name : c.abandoned) {
            put(c.folder / name, "half");
            fs::last_write_time(c.folder / name, hours_ago);
        }
        for (const auto& name : c.kept) put(c.folder / name, "half");
        fs::last_write_time(c.folder / c.kept.back(), hours_ago);
        fs::last_write_time(c.folder / c.kept[1], hours_ago);
        auto ran = h.run(c.args);
        ASSERT_EQ(ran.exit_code, 0) << ran.err;
        for (const auto& name : c.abandoned) EXPECT_FALSE(fs::exists(c.folder / name)) << name;
        for (const auto& name : c.kept) EXPECT_TRUE(fs::exists(c.folder / name)) << name;
    }
}

TEST(StoppedArchives, CtrlCOrSigtermTakesTheHalfWrittenArchiveBackAndSaysSo) {
    Homes h;
    for (const int signal : {SIGINT, SIGTERM})
        for (const auto& c : h.cases()) {
            SCOPED_TRACE(c.args[1] + " stopped by signal " + std::to_string(signal));
            const auto before = names_in(c.folder);
            auto stopped = support::run_program_signalled_when(
                cli_test::launcher_path(), c.args, h.env, [&] { return writing(c.folder, 1); }, signal);
            EXPECT_EQ(stopped.exit_code, 128 + signal) << "ends as stopped by the signal";
            EXPECT_EQ(stopped.err, c.stopped);
            EXPECT_EQ(names_in(c.folder), before) << "nothing of it is left";
        }
}

}  // namespace
