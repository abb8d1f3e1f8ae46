/*
 * Drives the setup window's model without a window: a test builds a Setup, clicks elements by id
 * and reads back the PanelView and the Effect that the click returns. start() hands out a channel
 * into which a job, or the test in its place, sends Progress, Done or Failed messages. The model
 * takes these in when drain() is called, not when they are sent. drain() returns whether a redraw
 * is due and writes through its argument whether the job has ended. The tests of the redraw
 * deadline and of the step labels need no Setup.
 */
#include <gtest/gtest.h>

#include <thread>

#include "setup_page/setup_page.hpp"

namespace fs = std::filesystem;
using namespace setup_page;

namespace {

// Elements without an id, such as plain texts, are skipped, so an empty result means that the page
// offers nothing to click.
std::vector<std::string> ids(const PanelView& view) {
    std::vector<std::string> out;
    for (const auto& e : view.content)
        if (!e.id.empty()) out.push_back(e.id);
    return out;
}

// The pointer leads into the view's own content, so it must not outlive the view. Calling it on a
// temporary view works within one expression only. A missing id gives null, which the tests
// dereference unchecked.
const Element* find(const PanelView& view, std::string_view id) {
    for (const auto& e : view.content)
        if (e.id == id) return &e;
    return nullptr;
}

// Returns a copy, so the view may be a temporary. An empty page throws from at() and does not read
// out of range.
std::string first_text(const PanelView& view) { return view.content.at(0).text; }

TEST(SetupWindow, InstallModeOffersItsOptionsAndNamesTheButtonByTheInstallation) {
    setup_page::Setup fresh(false, std::nullopt, "/home/p/.local/share/Programs/Lumeric Launcher");
    auto view = fresh.view();
    EXPECT_EQ(view.title, "Torvane");
    EXPECT_EQ(ids(view), (std::vector<std::string>{"change", "desktop", "go"}));
    EXPECT_EQ(find(view, "go")->text, "Install");
    EXPECT_EQ(find(view, "go")->kind, ElementKind::AccentButton);
    EXPECT_EQ(find(view, "change")->text, "Change…");
    EXPECT_TRUE(find(view, "desktop")->on);
    // The folder is shown as it is: a path is data, not one of the page's phrases, so it must not
    // be translated.
    EXPECT_EQ(view.content.at(2).text, "/home/p/.local/share/Programs/Lumeric Launcher");
    EXPECT_FALSE(view.content.at(2).translate);

    setup_page::Setup existing(false, fs::path("/opt/Lumeric Launcher"), "/default");
    EXPECT_EQ(find(existing.view(), "go")->text, "Update");
    EXPECT_EQ(existing.options().install_folder, "/opt/Lumeric Launcher");

    EXPECT_EQ(fresh.click("desktop"), Effect::Redraw);
    EXPECT_FALSE(fresh.options().desktop_shortcut);
    // The click only asks for a folder dialog. The option changes when folder_chosen() brings the
    // answer.
    EXPECT_EQ(fresh.click("change"), Effect::ChooseFolder);
    fresh.folder_chosen("/games/Lumeric Launcher");
    EXPECT_EQ(fresh.options().install_folder, "/games/Lumeric Launcher");
    EXPECT_EQ(fresh.click("data"), Effect::None);  // not a switch of this mode
    EXPECT_EQ(fresh.click("go"), Effect::StartJob);
}

TEST(SetupWindow, InstallJobGoesThroughItsPhasesOnReports) {
    setup_page::Setup setup(false, std::nullopt, "/default");
    // The shortcut is on by default, so the false that the job sees below can only come from this
    // click.
    setup.click("desktop");
    auto channel = setup.start();
    ASSERT_TRUE(channel);
    EXPECT_EQ(first_text(setup.view()), "Copying files");
    // The bar already shows a small share before any report has come in.
    EXPECT_EQ(setup.view().content.at(1).fraction, 0.02f);
    EXPECT_TRUE(ids(setup.view()).empty());  // no buttons while working

    // The options the job gets are those of the moment of the click.
    SetupOperations ops;
    // Starts as the opposite of what is expected, so the check below also proves that the
    // operation ran and set it.
    bool shortcut_asked = true;
    ops.install = [&](const fs::path&, bool desktop_shortcut, const ProgressSink& progress) -> base::Result<fs::path> {
        shortcut_asked = desktop_shortcut;
        progress(SetupStep::CopyingFiles, 0.05f);
        progress(SetupStep::MakingShortcuts, 0.6f);
        progress(SetupStep::RegisteringWithWindows, 0.85f);
        return fs::path("/default/torvane-launcher");
    };
    SetupOptions copy = setup.options();
    // The sink turns each report into a channel message, as a job would. The page shows none of
    // them until drain().
    EXPECT_TRUE(ops.install(copy.install_folder, copy.desktop_shortcut, [&](SetupStep s, float f) { channel->send(message::Progress{s, f}); }));
    EXPECT_FALSE(shortcut_asked);

    // Set to true first, to show that drain() also writes false while the job goes on.
    bool finished = true;
    EXPECT_TRUE(setup.drain(finished));
    EXPECT_FALSE(finished);
    // Only the last of several reports is visible.
    EXPECT_EQ(first_text(setup.view()), "Registering with Windows");
    EXPECT_EQ(setup.view().content.at(1).fraction, 0.85f);
    EXPECT_FALSE(setup.drain(finished));  // nothing new: no redraw

    // This Done carries no paths, so the last page lists no leftovers.
    channel->send(message::Done{});
    EXPECT_TRUE(setup.drain(finished));
    EXPECT_TRUE(finished);
    EXPECT_FALSE(setup.job_running());
    EXPECT_EQ(first_text(setup.view()), "Lumeric Launcher is installed.");
    EXPECT_EQ(ids(setup.view()), std::vector<std::string>{"launch"});
    EXPECT_EQ(setup.click("launch"), Effect::LaunchAndQuit);
    // The final page has no "go" any more, so its id does nothing.
    EXPECT_EQ(setup.click("go"), Effect::None);
}

TEST(SetupWindow, UninstallRunsOnItsOwnThreadAndListsWhatStayed) {
    // The first argument chooses the mode: true is uninstalling, with its own set of switches and
    // buttons.
    setup_page::Setup setup(true, fs::path("/opt/Lumeric Launcher"), "/default");
    EXPECT_EQ(ids(setup.view()), (std::vector<std::string>{"data", "cancel", "go"}));
    EXPECT_EQ(find(setup.view(), "data")->detail, "Game builds, servers made in the launcher, settings, skins.");
    EXPECT_EQ(setup.click("data"), Effect::Redraw);
    EXPECT_TRUE(setup.options().remove_data);

    auto channel = setup.start();
    EXPECT_EQ(first_text(setup.view()), "Making shortcuts");  // never "Stopping" first

    SetupOperations ops;
    // Unlike install, uninstall returns the final message itself, because Done has to carry the
    // paths that could not be removed.
    ops.uninstall = [](bool remove_data, const ProgressSink& progress) -> SetupMessage {
        progress(SetupStep::MakingShortcuts, 0.15f);
        progress(SetupStep::RemovingFiles, 0.55f);
        if (remove_data) progress(SetupStep::RemovingData, 0.8f);
        return message::Done{{"/opt/Lumeric Launcher/torvane-launcher"}};
    };
    // The thread gets its own copies of the options and operations, so it never reads the Setup,
    // which stays with the test's thread. The channel is all they share.
    std::thread job([channel, options = setup.options(), ops] { run_setup_job(*channel, options, true, ops); });
    // Joining first makes sure that every message is in the channel, so a single drain() reaches
    // the end.
    job.join();

    bool finished = false;
    EXPECT_TRUE(setup.drain(finished));
    EXPECT_TRUE(finished);
    auto view = setup.view();
    EXPECT_EQ(first_text(view), "Lumeric Launcher was removed.");
    // One headline, one warning line and one leftover path make three.
    ASSERT_EQ(view.content.size(), 3u);
    EXPECT_EQ(view.content[1].text, "These could not be removed:");
    EXPECT_EQ(view.content[1].colour, Colour::Warning);
    EXPECT_EQ(view.content[2].text, "/opt/Lumeric Launcher/torvane-launcher");
    EXPECT_TRUE(ids(view).empty());  // no Launch button after uninstalling
}

TEST(SetupWindow, AFailedJobShowsItsMessageAndOnlyClose) {
    setup_page::Setup setup(false, std::nullopt, "/default");
    auto channel = setup.start();
    SetupOperations ops;
    ops.install = [](const fs::path&, bool, const ProgressSink&) -> base::Result<fs::path> {
        return base::fail("The registry: denied");
    };
    // Runs on the test's own thread. The failed Result must arrive in the channel as a Failed
    // message with the same text.
    run_setup_job(*channel, setup.options(), false, ops);
    bool finished = false;
    setup.drain(finished);
    auto view = setup.view();
    EXPECT_EQ(first_text(view), "Something went wrong.");
    EXPECT_EQ(view.content.at(1).text, "The registry: denied");
    EXPECT_EQ(view.content.at(1).colour, Colour::Danger);
    EXPECT_EQ(ids(view), std::vector<std::string>{"close"});
    EXPECT_EQ(setup.click("close"), Effect::Quit);
}

// A job the program could not start says so in the page's own words, which
// the window translates like the page's other texts.
TEST(SetupWindow, AJobThatNeverStartedSaysSoInTheWindowsLanguage) {
    setup_page::Setup setup(true, std::nullopt, "/default");
    auto channel = setup.start();
    channel->send(message::Failed{""});
    bool finished = false;
    setup.drain(finished);
    EXPECT_TRUE(finished);
    const auto view = setup.view();
    EXPECT_EQ(view.content.at(1).text, "the launcher could not start the setup");
    EXPECT_TRUE(view.content.at(1).translate);
    EXPECT_EQ(ids(view), std::vector<std::string>{"close"});
}

TEST(SetupWindow, AJobWithoutAFinalMessageStaysWorking) {
    setup_page::Setup setup(false, std::nullopt, "/default");
    auto channel = setup.start();
    // A progress report alone never ends the job; that takes Done or Failed.
    channel->send(message::Progress{SetupStep::MakingShortcuts, 0.6f});
    bool finished = true;
    setup.drain(finished);
    EXPECT_FALSE(finished);
    EXPECT_TRUE(setup.job_running());
    EXPECT_TRUE(std::holds_alternative<phase::Working>(setup.phase()));
}

// schedule() returns true when the new deadline becomes the pending one. 500 ms is taken, 600 ms
// is later and refused, 100 ms is earlier and replaces it. After fired() nothing is pending, so
// 600 ms is taken.
TEST(RedrawSchedule, KeepsTheEarliestDeadline) {
    RedrawSchedule schedule;
    const auto now = RedrawSchedule::Clock::time_point{};
    using std::chrono::milliseconds;
    EXPECT_TRUE(schedule.schedule(now, milliseconds(500)));
    EXPECT_FALSE(schedule.schedule(now, milliseconds(600)));
    EXPECT_TRUE(schedule.schedule(now, milliseconds(100)));
    EXPECT_EQ(schedule.pending(), now + milliseconds(100));
    schedule.fired();
    EXPECT_TRUE(schedule.schedule(now, milliseconds(600)));
}

// The labels stand in the order of the enum's values, 0 to 5. A step put in between shifts the
// rest and must be put in here at the same place.
TEST(StepLabels, OneForEachCode) {
    const std::string_view labels[] = {"Stopping", "Copying files", "Making shortcuts", "Registering with Windows",
                                       "Removing files", "Removing the launcher's data"};
    for (int code = 0; code < 6; ++code) EXPECT_EQ(step_label(static_cast<SetupStep>(code)), labels[code]);
}

}  // namespace
