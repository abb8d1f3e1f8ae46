// The Versions page's data over a shell state like the window's: the rows'
// titles, facts and actions by a build's state, the local build sections, and
// the page's operations on installs, removals, sizes and the switch.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "glass_versions/glass_versions.hpp"
#include "i18n/i18n.hpp"
#include "launcher_view/shell/shell_state.hpp"
#include "launcher_view/versions/versions.hpp"
#include "time_labels/time_labels.hpp"
#include "versions_page/versions_page.hpp"

namespace {

namespace sm = shell_messages;
using glass_versions::Action;

// Every test starts from the same state: three releases, of which v1.4.3 is installed and
// selected, v1.4.4 can be installed and the nightly has no download here. Tests change the shell
// or settings directly, or through the page's operations, and then make rows or a frame anew to
// see the effect.
struct Page : ::testing::Test {
    launcher_view::Shell shell;
    settings::Settings settings;
    // The last field marks a Java instance, which is never counted as playing a build.
    std::vector<versions_page::Instance> instances{{"torvane", "Torvane", std::nullopt, false}};
    std::vector<std::pair<std::string, std::string>> jobs;  // name, request
    launcher_view::ShellHooks hooks;

    void SetUp() override {
        // Records the job and reports success without running anything. The shell therefore
        // believes that the job goes on until a test applies its closing message. A request
        // without a tag is recorded with an empty one.
        hooks.start_job = [this](std::string_view name, const json::Value& request) -> base::Result<void> {
            const auto* tag = request.find("tag");
            jobs.emplace_back(std::string(name), tag && tag->as_string() ? std::string(tag->as_string()->view()) : "");
            return {};
        };
        shell.releases = launcher_view::Shell::Releases::Loaded;
        // Tag, title, notes, date, time and download size. A release without a size has no build
        // for this platform.
        shell.release_records = {
            {"v1.4.4", "Torvane 1.4.4: Lanterns", "## Fixes\n- x", "2026-03-01", "14:03", 123'456'789},
            {"v1.4.3", "Torvane 1.4.3", " \n", "2026-02-01", "09:00", 100'000'000},
            {"nightly-2026-02-20-abc1234def", "Nightly", "", "2026-02-20", "03:00", std::nullopt},
        };
        shell.installed_versions = {"v1.4.3"};
        // v1.4.0 is not installed. Its 9 GB are large enough to show at once if a total counted
        // them.
        shell.build_sizes = {{"v1.4.3", 512'300'000, {}, {}, {}}, {"v1.4.0", 9'000'000'000, {}, {}, {}}};
        settings.selected = "v1.4.3";
    }
    // Made anew on each call, so it carries the state at that moment.
    versions_page::Facts facts(bool glass = true) { return {shell, settings, instances, glass, 1180}; }
    // The optional is dereferenced unchecked, so the index must be that of an existing release.
    // The test of an index past the end calls release_row itself.
    versions_page::Row row(std::size_t index, bool glass = true) { return *versions_page::release_row(facts(glass), index); }
    // An action without an id is listed by its label, so texts that can't be clicked show up in
    // the comparisons too.
    static std::vector<std::string> ids(const std::vector<Action>& actions) {
        std::vector<std::string> out;
        for (const auto& a : actions) out.push_back(a.id.empty() ? a.label : a.id);
        return out;
    }
};

TEST(VersionTexts, TitlesDatesSizesAndDetails) {
    // Only what stands before the first ": " is dropped, so later colons stay in the title.
    EXPECT_EQ(glass_versions::release_title("A: B: C", "v1"), "B: C");
    EXPECT_EQ(glass_versions::release_title("Plain", "v1"), "Plain");
    // The text is not trimmed: of the two spaces one belongs to the separator and the other
    // remains as the title.
    EXPECT_EQ(glass_versions::release_title("Torvane:  ", "v1"), " ");
    // Nothing is left after the separator, so the tag takes the title's place, as it does for an
    // empty title.
    EXPECT_EQ(glass_versions::release_title("Ends: ", "v1"), "v1");
    EXPECT_EQ(glass_versions::release_title("", "v1"), "v1");

    auto nightly = glass_versions::nightly_release_title("nightly-2026-02-20-abc1234def", "2026-02-20");
    ASSERT_TRUE(nightly);
    EXPECT_EQ(nightly->first, "Nightly · Feb 20");
    // The commit is cut to its first seven characters.
    EXPECT_EQ(nightly->second, "abc1234");
    nightly = glass_versions::nightly_release_title("nightly-2026-03-05", "2026-03-05");
    ASSERT_TRUE(nightly);
    EXPECT_EQ(nightly->second, "") << "no commit: the caller shows the date and time";
    EXPECT_FALSE(glass_versions::nightly_release_title("v1.4.4", "2026-03-05"));

    EXPECT_EQ(time_labels::short_date("2026-03-05", "09:30"), "Mar 5, 09:30 UTC");
    EXPECT_EQ(time_labels::short_date("2026-12-10", ""), "Dec 10");
    // There is no month 13, so the date is shown as it came, and no month name is looked up out of
    // range.
    EXPECT_EQ(time_labels::short_date("2026-13-01", "10:00"), "2026-13-01, 10:00 UTC");

    // Megabytes are counted as 1,000,000 bytes and rounded down, so 999,999 bytes are still 0 MB.
    EXPECT_EQ(glass_versions::size_text(512'300'000), "512 MB");
    EXPECT_EQ(glass_versions::size_text(999'999), "0 MB");
    // Empty parts leave no separator behind. Where names are given they stand in place of
    // "installed", as the two cases with "Mar 1" show.
    EXPECT_EQ(glass_versions::version_detail("", {}, false, 512'300'000), "512 MB on disk");
    EXPECT_EQ(glass_versions::version_detail("", {}, false, std::nullopt), "");
    EXPECT_EQ(glass_versions::version_detail("Mar 1", {}, true, std::nullopt), "Mar 1 · installed");
    EXPECT_EQ(glass_versions::version_detail("Mar 1", {"A", "B"}, true, 1'000'000), "Mar 1 · played by A, B · 1 MB on disk");
    EXPECT_EQ(glass_versions::percent_label(0.423F), "42%");
    EXPECT_EQ(glass_versions::percent_label(0.97F), "97%");
}

// Who plays a build: game instances pinned to it, and those pinning none
// while it is the selected build; a pin or selection not installed plays nothing.
TEST_F(Page, PlayedByNamesAreTheInstancesOnTheBuild) {
    shell.installed_versions = {"v1.4.3", "v1.4.4"};
    // Torvane and Also selected pin nothing and follow the selection. Java world pins nothing
    // either, but as a Java instance it is left out. Gone pin names a build that is not installed.
    instances = {{"torvane", "Torvane", std::nullopt, false},
                 {"pinned", "Pinned", "v1.4.4", false},
                 {"java", "Java world", std::nullopt, true},
                 {"gone", "Gone pin", "v1.3.0", false},
                 {"also", "Also selected", std::nullopt, false}};
    struct Case {
        std::string tag;
        std::vector<std::string> names;
    } cases[] = {
        {"v1.4.3", {"Torvane", "Also selected"}},
        {"v1.4.4", {"Pinned"}},
        {"v1.3.0", {}},
        {"v9", {}},
    };
    // Names come back in the order of the instances.
    for (const auto& c : cases) EXPECT_EQ(versions_page::played_by_names(facts(), c.tag), c.names) << c.tag;
    settings.selected = "v1.3.0";  // not installed: those following it play nothing
    EXPECT_TRUE(versions_page::played_by_names(facts(), "v1.4.3").empty());
    // A pin does not depend on the selection, so this instance keeps its build.
    EXPECT_EQ(versions_page::played_by_names(facts(), "v1.4.4"), std::vector<std::string>{"Pinned"});
}

TEST_F(Page, GlassReleaseRowsTellTitleDateUseAndSize) {
    auto latest = row(0);
    EXPECT_EQ(latest.title, "Lanterns");
    // The glass look leaves out the download size, which the flat look shows for the same release.
    EXPECT_EQ(latest.detail, "Mar 1, 14:03 UTC");
    EXPECT_TRUE(latest.latest);
    EXPECT_FALSE(latest.in_use);
    EXPECT_EQ(ids(latest.actions), std::vector<std::string>{"install-v1.4.4"});
    EXPECT_EQ(latest.notes, "## Fixes\n- x");

    auto kept = row(1);
    // The heading stands above the first older row only; the nightly after it has none.
    EXPECT_EQ(kept.above, "Older versions kept");
    EXPECT_TRUE(kept.in_use);
    EXPECT_EQ(kept.detail, "Feb 1, 09:00 UTC · played by Torvane · 512 MB on disk");
    // "bin-" is the glass look's removal before it is armed. Once armed, it becomes a pair of
    // cancel and remove.
    EXPECT_EQ(ids(kept.actions), std::vector<std::string>{"bin-v1.4.3"}) << "the build in use has no Use";
    EXPECT_EQ(kept.notes, "") << "blank notes show the empty text";

    auto nightly = row(2);
    EXPECT_EQ(nightly.title, "Nightly · Feb 20");
    // The title already tells the date, so the detail has room for the commit.
    EXPECT_EQ(nightly.detail, "abc1234");
    EXPECT_EQ(ids(nightly.actions), std::vector<std::string>{"No build for this platform"});
    EXPECT_EQ(nightly.above, "");

    // A pin on a build that is not installed plays nothing.
    instances.push_back({"other", "Other", std::string("v9"), false});
    EXPECT_EQ(row(1).detail, "Feb 1, 09:00 UTC · played by Torvane · 512 MB on disk");
    // Three releases have the indexes 0 to 2, so 3 gives no row.
    EXPECT_FALSE(versions_page::release_row(facts(), 3));
}

// A kept row must follow every change of what it shows: after each change
// (they add up), every kept row equals the row made afresh, in both looks.
TEST_F(Page, KeptRowsFollowEveryChangeOfWhatTheyShow) {
    // One set of kept rows for each look, because the same release makes different rows in glass
    // and in flat.
    versions_page::ReleaseRows glass_rows, flat_rows;
    // The measure for the kept rows: every row made from nothing, glass first and then flat.
    // kept() must go in the same order for the two lists to compare.
    const auto fresh = [&] {
        std::vector<versions_page::Row> made;
        for (const bool glass : {true, false})
            for (std::size_t i = 0; i < shell.release_records.size(); ++i) made.push_back(row(i, glass));
        return made;
    };
    const auto kept = [&] {
        std::vector<versions_page::Row> made;
        for (auto* rows : {&glass_rows, &flat_rows}) {
            const auto page = facts(rows == &glass_rows);
            // Each pass begins a frame before it asks for rows, with the same facts for both
            // calls.
            rows->begin_frame(page);
            // The row is copied, so a later pass that renews the kept rows cannot alter a list
            // already collected.
            for (std::size_t i = 0; i < shell.release_records.size(); ++i) made.push_back(*rows->row(page, i));
        }
        return made;
    };
    struct Change {
        const char* what;
        std::function<void()> make;
    };
    // The order matters. The share shows only between the install's start and its end, and the
    // release put in front comes after the changes that reach releases by index, since it shifts
    // them all by one.
    const Change changes[] = {
        {"installed", [&] { shell.installed_versions.push_back("v1.4.4"); }},
        {"selected", [&] { settings.selected = "v1.4.4"; }},
        {"the instance's pin", [&] { instances[0].pinned = "v1.4.3"; }},
        {"the instance's name", [&] { instances[0].name = "Mine"; }},
        {"a size", [&] { shell.build_sizes[0].bytes = 1'000'000; }},
        {"an install starts", [&] { shell.installing_tag = "v1.4.2"; }},
        {"the install's share", [&] { shell.download_fraction = 0.6F; }},
        {"the install ends", [&] { shell.installing_tag.reset(); }},
        {"armed", [&] { shell.armed_removal = "v1.4.3"; }},
        {"removing", [&] { shell.removing_tags.insert("v1.4.3"); }},
        {"a notice", [&] { shell.version_error = std::pair(std::string("v1.4.4"), std::string("It failed.")); }},
        {"notes opened", [&] { shell.expanded_notes.insert("v1.4.4"); }},
        {"another architecture", [&] { shell.release_records[0].needs_selected_architecture = true; }},
        {"a title in place", [&] { shell.release_records[0].title = "Torvane 1.4.4: Lamps"; }},
        {"notes in place", [&] { shell.release_records[1].notes = "## New"; }},
        {"a release ahead",
         [&] { shell.release_records.insert(shell.release_records.begin(), {"v1.4.5", "T: Five", "", "2026-04-01", "", 1}); }},
        {"the language", [&] { i18n::set_language(*i18n::language_from_code("fr")); }},
    };
    // A fourth release, so that the install among the changes has a row of its own to show on.
    shell.release_records.push_back({"v1.4.2", "Torvane 1.4.2", "", "2026-01-01", "", 1});
    auto before = fresh();
    // The first pass fills both sets. From here on, each pass finds rows from the one before,
    // which may be out of date.
    EXPECT_EQ(kept(), before);
    for (const auto& change : changes) {
        SCOPED_TRACE(change.what);
        change.make();
        const auto now = fresh();
        // A change that altered no row would let the next check pass without proving anything.
        EXPECT_NE(now, before) << "the change shows";
        EXPECT_EQ(kept(), now);
        before = now;
    }
    // The language is shared by the whole process. Left at French, it would change the texts that
    // later tests expect.
    i18n::set_language(i18n::english);
    EXPECT_FALSE(glass_rows.row(facts(), shell.release_records.size()));
}

TEST_F(Page, FlatRowsJoinTheirFactsAndBadgeTheBuild) {
    // Two builds are installed but only v1.4.4 has a size, and v1.4.3 is still the selected one.
    shell.installed_versions = {"v1.4.4", "v1.4.3"};
    shell.build_sizes = {{"v1.4.4", 2'000'000'000, {}, {}, {}}};
    auto flat = row(0, false);
    // Flat rows put two spaces on each side of the dot and show the download size as well:
    // 123,456,789 bytes are 123 MB. Sizes stay in MB even at 2000.
    EXPECT_EQ(flat.detail, "2026-03-01  ·  123 MB  ·  2000 MB on disk");
    EXPECT_EQ(flat.title, "Lanterns");
    EXPECT_EQ(flat.badge, "Installed");
    EXPECT_EQ(ids(flat.actions), (std::vector<std::string>{"use-v1.4.4", "remove-v1.4.4"}));
    shell.armed_removal = "v1.4.4";
    // A row is a copy of the state when it was made, so it has to be made again after each change.
    flat = row(0, false);
    ASSERT_EQ(flat.actions.size(), 1U) << "the flat removal has no Cancel";
    EXPECT_EQ(flat.actions[0].label, "Remove for good");
    // The selected build says "In use" where another installed one says "Installed".
    EXPECT_EQ(row(1, false).badge, "In use");
    // Without a time, a download size or a size on disk, only the date is left.
    EXPECT_EQ(row(2, false).detail, "2026-02-20");
}

TEST_F(Page, ActionsFollowTheBuildsState) {
    shell.installing_tag = "v1.4.4";
    // The progress action carries both shares, the present one as its label and the one before it
    // in previous.
    shell.download_fraction = 0.45F;
    shell.previous_fraction = 0.3F;
    auto installing = row(0);
    ASSERT_EQ(installing.actions.size(), 1U);
    EXPECT_EQ(installing.actions[0].kind, Action::Kind::Progress);
    EXPECT_EQ(installing.actions[0].label, "45%");
    EXPECT_FLOAT_EQ(installing.actions[0].previous, 0.3F);

    // Every other release's Install is inert while one installs, in both
    // looks, and so is an install for the selected architecture.
    shell.release_records.push_back({"v1.4.2", "", "", "2026-01-01", "", 1});
    // v1.4.3 is installed, so with this flag its row offers an install in place of the removal.
    shell.release_records[1].needs_selected_architecture = true;
    for (const bool glass : {true, false}) {
        SCOPED_TRACE(glass ? "glass" : "flat");
        EXPECT_EQ(row(3, glass).actions[0].id, "install-v1.4.2");
        EXPECT_FALSE(row(3, glass).actions[0].enabled);
        EXPECT_EQ(row(1, glass).actions[0].id, "install-selected-architecture-v1.4.3");
        EXPECT_FALSE(row(1, glass).actions[0].enabled);
    }
    // With no install running, the same rows must be enabled again without any other change.
    shell.installing_tag.reset();
    EXPECT_TRUE(row(3).actions[0].enabled);
    EXPECT_TRUE(row(3, false).actions[0].enabled);
    EXPECT_TRUE(row(1).actions[0].enabled);
    // Cleared, because the offer of the selected build would otherwise take the place of the
    // removal checked next.
    shell.release_records[1].needs_selected_architecture = false;

    shell.installing_tag.reset();
    shell.armed_removal = "v1.4.3";
    EXPECT_EQ(ids(row(1).actions), (std::vector<std::string>{"remove-cancel-v1.4.3", "remove-v1.4.3"}));

    // The recorded job sends no closing message, so the build stays in the state of being removed.
    launcher_view::remove_game_build(shell, settings, hooks, "v1.4.3");
    auto removing = row(1);
    EXPECT_EQ(removing.actions[0].label, "Removing…");
    EXPECT_FALSE(removing.in_use);
    EXPECT_EQ(removing.detail, "Feb 1, 09:00 UTC") << "neither played nor sized while it goes";
}

TEST_F(Page, ABuildForAnotherArchitectureOffersTheSelectedBuildUntilItIsInstalled) {
    // The flag is set on an installed build and on one that is not. It changes only the first,
    // whose row then has a single action; the second keeps its ordinary install.
    shell.release_records[1].needs_selected_architecture = true;
    shell.release_records[0].needs_selected_architecture = true;  // not installed: the flag says nothing
    for (const bool glass : {true, false}) {
        SCOPED_TRACE(glass ? "glass" : "flat");
        const auto offered = row(1, glass);
        ASSERT_EQ(offered.actions.size(), 1U);
        EXPECT_EQ(offered.actions[0].id, "install-selected-architecture-v1.4.3");
        EXPECT_EQ(offered.actions[0].label, "Install selected build");
        EXPECT_EQ(offered.actions[0].kind, Action::Kind::Button);
        EXPECT_EQ(ids(row(0, glass).actions), std::vector<std::string>{"install-v1.4.4"});
    }
    EXPECT_EQ(row(1, false).badge, "In use") << "still the build that plays";

    // Its install shows the percentage like any other, and once placed the
    // build is the selected architecture's: Use and the removal are back.
    launcher_view::install_game_build(shell, settings, hooks, "v1.4.3", true);
    EXPECT_EQ(jobs, (std::vector<std::pair<std::string, std::string>>{{"install-version", "v1.4.3"}}));
    EXPECT_EQ(row(1, false).actions[0].kind, Action::Kind::Progress);
    // Stands for reading the installed builds from disk once the job is done.
    hooks.installed_versions = [] { return std::vector<std::string>{"v1.4.3"}; };
    // The message ends the install and clears the architecture flag, so the row's ordinary actions
    // come back. There is no Use, since this build is the selected one.
    launcher_view::apply_message(shell, settings, hooks, sm::VersionInstalled{"v1.4.3", std::nullopt});
    EXPECT_EQ(ids(row(1, false).actions), std::vector<std::string>{"remove-v1.4.3"});
    EXPECT_EQ(ids(row(1).actions), std::vector<std::string>{"bin-v1.4.3"});
}

TEST_F(Page, RemovalsArmOnceMoveTheSelectionAndRefuseBusyBuilds) {
    // Two builds are installed, so the selection has somewhere to go when v1.4.3 leaves.
    shell.installed_versions = {"v1.4.4", "v1.4.3"};
    shell.armed_removal = "v1.4.3";
    launcher_view::remove_game_build(shell, settings, hooks, "v1.4.3");
    EXPECT_FALSE(shell.armed_removal);
    EXPECT_EQ(jobs, (std::vector<std::pair<std::string, std::string>>{{"remove-version", "v1.4.3"}}));
    EXPECT_EQ(settings.selected, "v1.4.4") << "the selection leaves the build at once";
    // The build leaves the list when the job starts, not when it ends, so nothing can choose it in
    // between.
    EXPECT_EQ(shell.installed_versions, std::vector<std::string>{"v1.4.4"});

    // Removing, installing or not installed: only the armed key goes.
    shell.installing_tag = "v1.4.4";
    // v1.4.3 is still being removed from the call above, v1.4.4 is being installed and v0 was
    // never installed.
    for (const auto* tag : {"v1.4.3", "v1.4.4", "v0"}) {
        SCOPED_TRACE(tag);
        shell.armed_removal = tag;
        launcher_view::remove_game_build(shell, settings, hooks, tag);
        EXPECT_FALSE(shell.armed_removal);
    }
    // Still the one job from the start: none of the three refused calls began another.
    EXPECT_EQ(jobs.size(), 1U);

    // The remove job's refusal puts the build back with its message under it.
    launcher_view::Shell::Releases before = shell.releases;
    // The refused build is still on disk, so the list read after the message holds it again.
    hooks.installed_versions = [] { return std::vector<std::string>{"v1.4.4", "v1.4.3"}; };
    // The second field is the error. With it the message counts as a refusal, and the text becomes
    // the notice on that build's row.
    launcher_view::apply_message(shell, settings, hooks, sm::VersionRemoved{"v1.4.3", "v1.4.3 is running. Quit it first."});
    // One failed removal says nothing about the release list, which stays loaded.
    EXPECT_EQ(shell.releases, before);
    EXPECT_TRUE(shell.removing_tags.empty());
    shell.installing_tag.reset();
    EXPECT_EQ(row(1).notice, "v1.4.3 is running. Quit it first.");
}

TEST_F(Page, InstallsStartOnlyWhenTheyMay) {
    // The false at the end means that there is no download here, and that alone stops the install.
    launcher_view::install_game_build(shell, settings, hooks, "nightly-2026-02-20-abc1234def", false);
    shell.removing_tags.insert("v1.4.4");
    // This time there is a download, so only the removal that is going on can be the reason for
    // the refusal.
    launcher_view::install_game_build(shell, settings, hooks, "v1.4.4", true);
    EXPECT_TRUE(jobs.empty()) << "no download here, or the build is being removed";
    shell.removing_tags.clear();
    // The old notice belongs to another build than the one installed next, to show that a start
    // clears it whatever its tag.
    shell.version_error = std::pair(std::string("v1.4.3"), std::string("old failure"));
    launcher_view::install_game_build(shell, settings, hooks, "v1.4.4", true);
    EXPECT_EQ(jobs, (std::vector<std::pair<std::string, std::string>>{{"install-version", "v1.4.4"}}));
    EXPECT_FALSE(shell.version_error) << "any build's notice goes at a start";
    // Passed as having a download, so that the running install is the only thing in its way.
    launcher_view::install_game_build(shell, settings, hooks, "nightly-2026-02-20-abc1234def", true);
    EXPECT_EQ(jobs.size(), 1U) << "one install at a time";
    EXPECT_FALSE(shell.queued_release) << "the list asks nothing while one installs";
}

TEST_F(Page, SizesAreAskedOncePerChangeAndCountOnlyInstalledBuilds) {
    // The result tells whether a job was asked for. The second call finds the installed builds
    // unchanged and asks nothing.
    EXPECT_TRUE(launcher_view::request_build_sizes(shell, hooks));
    EXPECT_FALSE(launcher_view::request_build_sizes(shell, hooks));
    EXPECT_EQ(jobs.size(), 1U);
    // The stale entry of v1.4.0, no longer installed, counts for nothing.
    EXPECT_EQ(versions_page::frame(facts(), std::nullopt).disk_text, "Installed versions use 512 MB.");
    // A new build changes the installed list, which makes the sizes worth asking for again.
    shell.installed_versions.push_back("v1.4.4");
    EXPECT_TRUE(launcher_view::request_build_sizes(shell, hooks));
    EXPECT_EQ(jobs.size(), 2U);
    shell.build_sizes.clear();
    // With no sizes known the text is empty, not a total of 0 MB.
    EXPECT_EQ(versions_page::frame(facts(), std::nullopt).disk_text, "");
}

TEST_F(Page, FrameStatesOfTheListImportAndSwitch) {
    struct Case {
        launcher_view::Shell::Releases state;
        std::optional<std::string> error;
        bool empty;
        versions_page::Frame::List list;
        std::string text;
    };
    // The empty case must come last: it clears the releases, and no later case would put them
    // back.
    const Case cases[] = {
        {launcher_view::Shell::Releases::Loading, {}, false, versions_page::Frame::List::Loading, "Loading releases…"},
        {launcher_view::Shell::Releases::Failed, "HTTP 500", false, versions_page::Frame::List::Failed,
         "Couldn't load releases. HTTP 500"},
        {launcher_view::Shell::Releases::Loaded, {}, false, versions_page::Frame::List::Shown, ""},
        {launcher_view::Shell::Releases::Loaded, {}, true, versions_page::Frame::List::Empty, "No releases yet."},
    };
    for (const auto& c : cases) {
        shell.releases = c.state;
        shell.releases_error = c.error;
        if (c.empty) shell.release_records.clear();
        const auto f = versions_page::frame(facts(), std::nullopt);
        EXPECT_EQ(f.list, c.list) << c.text;
        EXPECT_EQ(f.list_text, c.text);
    }
    // The list has a release again, yet a reload shows the loading text at once in place of the
    // old rows.
    shell.release_records = {{"v1", "", "", "", "", 1}};
    launcher_view::reload_releases(shell, hooks);
    EXPECT_EQ(versions_page::frame(facts(), std::nullopt).list_text, "Loading releases…");

    EXPECT_FALSE(versions_page::frame(facts(), "").sponsor) << "no link, no card";
    // The switch belongs to the glass look only.
    EXPECT_FALSE(versions_page::frame(facts(false), std::nullopt).show_switch);

    // The switch reads on while unset; a click stores off and installs nothing.
    EXPECT_TRUE(versions_page::frame(facts(), std::nullopt).auto_install);
    settings::Settings saved;
    // Keeps what was saved, so the test can tell a stored value from one that changed only in
    // memory.
    hooks.save_settings = [&](const settings::Settings& s) -> base::Result<void> {
        saved = s;
        return {};
    };
    // The release on offer is not installed, so turning the switch on has something to install.
    shell.latest_release = "v1.4.4";
    const auto asked = jobs.size();
    launcher_view::toggle_auto_install(shell, settings, hooks);
    // Unset counts as on, so the first click has to store false and start no job.
    EXPECT_EQ(saved.install_new_versions, false);
    EXPECT_EQ(jobs.size(), asked);
    launcher_view::toggle_auto_install(shell, settings, hooks);
    EXPECT_EQ(jobs.back().first, "install-version") << "turned on, the offered release installs";

    // No import while a removal runs.
    shell.removing_tags.insert("v1.4.3");
    launcher_view::import_game_build(shell, hooks, "/tmp/build.tar.gz");
    EXPECT_FALSE(shell.importing_build);
}

// The glass heading says the same whatever the list holds, and a list read
// from the saved copy while GitHub can't be reached says so.
TEST_F(Page, TheHeadingStaysAsTheListChangesAndAnOfflineListSaysSo) {
    const std::string heading = "Torvane's Nightly builds, newest first. Your worlds live in the game folder, so removing a "
                                "version never touches them.";
    struct Case {
        // The values go into the last field of each release, so the cases are two stable ones, two
        // nightlies, one of each and an empty list.
        std::vector<bool> nightly;  // one release each
        std::string subtitle;
    };
    const Case cases[] = {
        {{false, false}, heading},
        {{true, true}, heading},
        {{false, true}, heading},
        {{}, heading},
    };
    settings::Settings kept;
    for (const auto& c : cases) {
        shell_messages::ReleaseList list;
        for (std::size_t i = 0; i < c.nightly.size(); ++i) {
            // Tags and releases describe the same builds and are filled in step.
            list.tags.push_back("t" + std::to_string(i));
            list.releases.push_back({"t" + std::to_string(i), "", "", "2026-01-01", "", 1, c.nightly[i]});
        }
        // Each message replaces the list of the case before, the empty one included.
        launcher_view::apply_message(shell, kept, hooks, list);
        const auto f = versions_page::frame(facts(), std::nullopt);
        EXPECT_EQ(f.subtitle, c.subtitle) << c.nightly.size();
        EXPECT_EQ(f.offline_text, "");
    }
    shell.releases = launcher_view::Shell::Releases::Loading;
    EXPECT_EQ(versions_page::frame(facts(), std::nullopt).subtitle, heading) << "not read yet";
    // The flat look has a subtitle of its own.
    EXPECT_EQ(versions_page::frame(facts(false), std::nullopt).subtitle,
              "Builds from GitHub. Each one installs into its own folder.");

    shell_messages::ReleaseList saved;
    saved.tags = {"v1"};
    saved.releases = {{"v1", "", "", "2026-01-01", "", 1}};
    // The releases themselves are ordinary; this flag alone makes the list count as the saved
    // copy.
    saved.offline = true;
    launcher_view::apply_message(shell, kept, hooks, saved);
    EXPECT_EQ(versions_page::frame(facts(), std::nullopt).offline_text,
              "Offline: this is the list saved the last time GitHub answered. New versions show once you're back "
              "online.");
    EXPECT_EQ(versions_page::frame(facts(false), std::nullopt).offline_text,
              versions_page::frame(facts(), std::nullopt).offline_text)
        << "both looks";
    // The same list without the flag must take the text away, so the offline state does not
    // outlast the next answer.
    saved.offline = false;
    launcher_view::apply_message(shell, kept, hooks, saved);
    EXPECT_EQ(versions_page::frame(facts(), std::nullopt).offline_text, "") << "answered again";
}

TEST(VersionTags, InstalledThenBeingRemovedEachOnceWhereTheTestHolds) {
    // native-a is installed and also being removed. It must appear once, at its place among the
    // installed builds.
    const std::vector<std::string> installed = {"native-b", "v1", "native-a"};
    const std::set<std::string> removing = {"native-a", "native-gone", "v2"};
    const auto native = [](std::string_view tag) { return tag.starts_with("native-"); };
    // Installed tags come first in their own order: native-b, then native-a. Those only being
    // removed follow in the set's sorted order, which adds native-gone. v1 and v2 fail the test.
    EXPECT_EQ(versions_page::version_tags_where(installed, removing, native),
              (std::vector<std::string>{"native-b", "native-a", "native-gone"}));
    // A test that accepts everything shows the whole order, with native-gone before v2.
    EXPECT_EQ(versions_page::version_tags_where(installed, removing, [](std::string_view) { return true; }),
              (std::vector<std::string>{"native-b", "v1", "native-a", "native-gone", "v2"}));
    EXPECT_TRUE(versions_page::version_tags_where({}, {}, native).empty());
}

TEST_F(Page, LocalSectionsTellWhereTheirBuildsCameFrom) {
    // Two imported builds, one native build and one release. The release belongs to neither local
    // section, which is why two sections come out below.
    shell.installed_versions = {"imported-2026-03-02-1234567", "native-abc", "v1.4.3", "imported-x"};
    // After the size come the version a native build was made on, the release an import took its
    // game files from and the name of its archive.
    shell.build_sizes = {{"imported-2026-03-02-1234567", 5'000'000, {}, "nightly-2026-02-20-abc1234def", "client.tar.gz"},
                         {"native-abc", 1'000'000, "v1.4.3", {}, {}}};
    // This build is not in the installed list any more; only the removal keeps its row.
    shell.removing_tags.insert("native-gone");
    auto sections = versions_page::local_sections(facts());
    ASSERT_EQ(sections.size(), 2U);
    EXPECT_EQ(sections[0].heading, "Native mod builds");
    ASSERT_EQ(sections[0].rows.size(), 2U) << "a build being removed keeps its place";
    // The version it was built on comes from the size record, not from the tag.
    EXPECT_EQ(sections[0].rows[0].detail, "Built on v1.4.3 · installed · 1 MB on disk");
    EXPECT_EQ(sections[0].rows[1].actions[0].label, "Removing…");
    EXPECT_EQ(sections[1].heading, "Imported builds");
    EXPECT_TRUE(sections[1].note);
    // The date is read from the tag: what follows "imported-" up to the next part, here
    // 2026-03-02.
    EXPECT_EQ(sections[1].rows[0].title, "Imported · 2026-03-02");
    // The commit is given in full here, while the title of a nightly release cuts it to seven
    // characters.
    EXPECT_EQ(sections[1].rows[0].detail,
              "Game files from Nightly · abc1234def · client.tar.gz · installed · 5 MB on disk");
    EXPECT_EQ(sections[1].rows[1].title, "imported-x") << "too short for a date";

    auto flat = versions_page::local_sections(facts(false));
    // The flat look leaves out "installed" and sets its wider separator between the facts, but the
    // source's own name keeps the narrow one.
    EXPECT_EQ(flat[1].rows[0].detail, "Game files from Nightly · abc1234def  ·  client.tar.gz  ·  5 MB on disk");
    EXPECT_EQ(ids(flat[0].rows[0].actions), (std::vector<std::string>{"use-native-abc", "remove-native-abc"}));

    // A release build alone, with no removal running, leaves both sections without rows, and an
    // empty section is not shown.
    shell.installed_versions = {"v1.4.3"};
    shell.removing_tags.clear();
    EXPECT_TRUE(versions_page::local_sections(facts()).empty());
}

}  // namespace
