// `mods::update` over a registry entry that can no longer be looked up: the
// command line stops there, the window's check passes over it.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "content/installed.hpp"
#include "mods/mods.hpp"
#include "run_context/folders.hpp"
#include "support/registry_fixture/registry_fixture.hpp"
#include "support/scoped.hpp"

namespace {

namespace fs = std::filesystem;
namespace rf = registry_fixture;

// An installed mod as the registry would have recorded it. Version and number are the same text,
// and the file name follows from the project, so two projects never share a file.
installed::Entry registry_entry(const std::string& project, const std::string& version) {
    installed::Entry entry;
    entry.source = content::SourceId::Torvane;
    entry.project = entry.slug = project;
    entry.title = "Name " + project;
    entry.kind = installed::Kind::Mod;
    entry.version = entry.number = version;
    entry.file = "torvane-mods/" + project + ".tvmod";
    entry.checksum = "SHA-256:" + std::string(64, 'a');
    return entry;
}

// What `each` heard of one entry.
struct Told {
    std::string project;
    mods::EntryUpdate::State state;
    std::string available;
    bool operator==(const Told&) const = default;
};
// Lets a failed comparison print readable entries; the state shows as its number.
std::ostream& operator<<(std::ostream& out, const Told& t) {
    return out << t.project << " " << static_cast<int>(t.state) << " " << t.available;
}

TEST(ModsUpdate, AnEntryThatCannotBeLookedUpEndsTheCommandButNotTheWindowsCheck) {
    support::TempDir home;
    // "ore" has 1.0 over the installed 0.9; "gone1" is in no index.
    auto ore = rf::project("ore", "mod");
    // The fixture's first version is set to 1.0, so an entry installed at 0.9 has something newer
    // to find.
    ore.versions[0].version = "1.0";
    auto index = rf::index({ore});
    rf::write_file(home / "index.json", rf::index_text(index));
    support::ScopedEnv env{{{"TORVANE_MOD_INDEX", (home / "index.json").string()},
                            {"TORVANE_MOD_RATINGS", std::nullopt},
                            {"HOME", home.path().string()}}};
    const run_context::Folders folders(nullptr, {home / "launcher", home / "game"});
    fs::create_directories(home / "launcher");
    // No instance is named, only the game folder. The entries are written to that same folder
    // below, which is where the update finds them.
    const mods::Place place{std::nullopt, home / "game"};

    using State = mods::EntryUpdate::State;
    const Told ore_newer{"ore", State::Available, "1.0"};
    // Both orders are tried with and without skipping, because what was told before the failure
    // depends on which entry comes first.
    const struct {
        std::vector<std::string> order;
        bool skip;
        bool fails;
        std::vector<Told> told;
    } cases[] = {
        {{"gone1", "ore"}, false, true, {}},
        {{"ore", "gone1"}, false, true, {ore_newer}},
        {{"gone1", "ore"}, true, false, {ore_newer}},
        {{"ore", "gone1"}, true, false, {ore_newer}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.order.front() + (c.skip ? " first, skipping" : " first"));
        std::vector<installed::Entry> entries;
        for (const auto& project : c.order) entries.push_back(registry_entry(project, project == "ore" ? "0.9" : "1.0"));
        ASSERT_TRUE(content::write_installed_entries(entries, home / "game"));
        // Each case gets its own Content, so nothing one run looked up can answer for the next.
        mods::Content content(mods::Context{.folders = folders, .http = nullptr, .note = [](std::string_view) {}, .progress = {}});
        std::vector<Told> told;
        // With check set, the newer version is reported as available.
        const auto done = mods::update(content, place, {.project = std::nullopt, .check = true, .skip_failed_lookups = c.skip},
                                       [&](const mods::EntryUpdate& u) {
                                           told.push_back({u.entry.project, u.state, u.available});
                                       });
        EXPECT_EQ(!done, c.fails);
        // With "ore" first and no skipping, it has already been told when "gone1" ends the run:
        // reports go out during the walk, not at its end. An entry that can't be looked up is
        // never told, even when it is skipped.
        EXPECT_EQ(told, c.told);
    }
}

}  // namespace
