// The Play button's state by what the launcher is busy with, its per cent and
// fill, its width by the window, and the launch command it copies.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "home/play_button.hpp"

namespace {

using home::PlayClick;
using home::PlayState;

// Rows that set two facts at once fix the precedence: a game both starting and running reads
// Starting, and one that runs while its version installs reads Installing. A new state needs such
// a row too, or its rank goes unchecked.
TEST(PlayButton, TheFirstBusyStateWinsAndOnlyTheIdleOnesClick) {
    struct Case {
        const char* name;
        home::PlayFacts facts;
        PlayState state;
        std::string label;
        float fill;
        PlayClick click;
    };
    // Takes the facts by value, so each row changes its own copy. Version and pin are both v2 and
    // no update is on offer, so an install of v2 reads Installing and not Updating.
    const auto pinned = [](home::PlayFacts f) {
        f.version = "v2";
        f.pinned = "v2";
        return f;
    };
    // An instance without a pin that has v1 and is offered v3. The tag being installed decides its
    // state: v3 is the offered update and reads Updating, while v9 is not and leaves Update
    // clickable.
    home::PlayFacts follows;
    follows.version = "v1";
    follows.available_update = "v3";
    // The per cent is rounded with a half going to the even number, and only the fill is capped:
    // 0.416 reads 42%, 1 of 8 files is 12.5 and reads 12%, and 1.2 reads 120% with a fill of 1.
    // Zero of zero files must still read 0%, though the plain division has no value.
    const std::vector<Case> cases = {
        {"idle", {}, PlayState::Play, "Play", 0, PlayClick::Play},
        {"not prepared", [] { home::PlayFacts f; f.ready = false; return f; }(), PlayState::Play, "Play", 0,
         PlayClick::PrepareThenPlay},
        {"queued pin", [&] { auto f = pinned({}); f.queued_install = "v2"; return f; }(), PlayState::Installing,
         "Installing\u2026", 0, PlayClick::None},
        {"pin installing", [&] { auto f = pinned({}); f.installing_tag = "v2"; f.install_progress = 0.416F; return f; }(),
         PlayState::Installing, "Installing 42%", 0.416F, PlayClick::None},
        {"over one", [&] { auto f = pinned({}); f.installing_tag = "v2"; f.install_progress = 1.2F; return f; }(),
         PlayState::Installing, "Installing 120%", 1, PlayClick::None},
        {"install beats a running game",
         [&] { auto f = pinned({}); f.installing_tag = "v2"; f.running = true; return f; }(), PlayState::Installing,
         "Installing 0%", 0, PlayClick::None},
        {"the update installing", [&] { auto f = follows; f.installing_tag = "v3"; f.install_progress = 0.5F; return f; }(),
         PlayState::Updating, "Updating 50%", 0.5F, PlayClick::None},
        {"another release installing", [&] { auto f = follows; f.installing_tag = "v9"; return f; }(), PlayState::Update,
         "Update", 0, PlayClick::Update},
        {"a pinned instance is offered no update", [&] { auto f = pinned({}); f.available_update = "v3"; return f; }(),
         PlayState::Play, "Play", 0, PlayClick::Play},
        {"Java Edition is offered no update", [&] { auto f = follows; f.java = true; return f; }(), PlayState::Play,
         "Play", 0, PlayClick::Play},
        {"preparing", [] { home::PlayFacts f; f.preparing = true; return f; }(), PlayState::Preparing,
         "Preparing\u2026", 0, PlayClick::None},
        {"0 of 0 files", [] { home::PlayFacts f; f.preparing = true; f.mojang_files = std::pair(0, 0); return f; }(),
         PlayState::Preparing, "Preparing 0%", 0, PlayClick::None},
        {"a half to even", [] { home::PlayFacts f; f.preparing = true; f.mojang_files = std::pair(1, 8); return f; }(),
         PlayState::Preparing, "Preparing 12%", 0.125F, PlayClick::None},
        {"starting", [] { home::PlayFacts f; f.starting = true; f.running = true; return f; }(), PlayState::Starting,
         "Starting\u2026", 0, PlayClick::None},
        {"running", [] { home::PlayFacts f; f.running = true; return f; }(), PlayState::Stop, "Stop", 0,
         PlayClick::Stop},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto b = home::play_button(c.facts);
        EXPECT_EQ(b.state, c.state);
        EXPECT_EQ(b.label, c.label);
        EXPECT_FLOAT_EQ(b.fill, c.fill);
        EXPECT_EQ(b.click, c.click);
        // Busy has no column because it follows from the click: the button is busy exactly when a
        // click does nothing. Stop is therefore not busy here, although the menu below counts a
        // running game as busy.
        EXPECT_EQ(b.busy, c.click == PlayClick::None);
    }
}

TEST(PlayButton, WideFromExactly1280Px) {
    // 1279.9 must stay narrow, so the width may not be rounded before it is compared. NaN compares
    // false with every number: a check for width >= 1280 leaves it at 160, while one for width <
    // 1280 would make it wide.
    for (const auto& [width, expected] : std::vector<std::pair<double, int>>{
             {1279, 160}, {1279.9, 160}, {1280, 200}, {std::numeric_limits<double>::quiet_NaN(), 160}}) {
        home::PlayFacts f;
        f.viewport_width = width;
        EXPECT_EQ(home::play_button(f).width, expected) << width;
    }
}

// A pasted command must start that very instance in /bin/sh: the shell's
// own reading of each word is the reference.
TEST(LaunchCommand, QuotesTheNameOnlyWhenTheShellWouldSplitOrExpandIt) {
    EXPECT_EQ(home::launch_command("torvane"), "torvane-launcher play --instance torvane");
    EXPECT_EQ(home::launch_command("My pack"), "torvane-launcher play --instance 'My pack'");
    // Inside single quotes the shell expands nothing, so $HOME stays as typed, but a quote cannot
    // be escaped there. The name's own quote therefore closes the word, adds \' and opens it
    // again: 'it'\''s $HOME'.
    EXPECT_EQ(home::launch_command("it's $HOME"), "torvane-launcher play --instance 'it'\\''s $HOME'");
}

}  // namespace

namespace {

// The menu prepares a game build (again once it is ready), offers staying on
// the installed build only beside an update, and only once nothing is busy
// and the build is ready; the command needs an instance.
TEST(PlayMenu, EntriesByWhatTheInstanceCanDo) {
    // One set of facts is changed step by step down the test, so each block relies on what the
    // ones above it set.
    home::PlayFacts f;
    EXPECT_TRUE(home::play_menu(f, std::nullopt).empty()) << "no build, no instance: nothing";
    f.version = "v1";
    f.pin = "26.3";
    // No update is on offer yet, so play-skip is absent and the shortcut sits at index 1. Once an
    // update is set below, that index belongs to play-skip.
    auto entries = home::play_menu(f, "My pack");
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].id, "play-prepare");
    EXPECT_EQ(entries[0].title, "Prepare again");
    EXPECT_EQ(entries[0].description, "Read 26.3's files from your own copy");
    EXPECT_EQ(entries[1].id, "play-shortcut");
    EXPECT_EQ(entries[1].title, "Create a desktop shortcut");
    EXPECT_EQ(entries[1].description, "Starts this instance in one click");
    EXPECT_EQ(entries[2].id, "play-command");
    EXPECT_EQ(entries[2].description, "torvane-launcher play --instance 'My pack'");
    f.has_shortcut = true;
    EXPECT_EQ(home::play_menu(f, "My pack")[1].title, "Remove the desktop shortcut");
    EXPECT_EQ(home::play_menu(f, "My pack")[1].description, "Starts this instance in one click")
        << "the shortcut keeps telling what it does once made";

    // Busy is every state but Update and Play: a running game's Stop too.
    f.available_update = "v2";
    struct Case {
        const char* name;
        bool ready, starting, running, preparing;
        bool prepare_disabled, skip_disabled;
    };
    // The unprepared row is the one where the two entries differ: preparing is just what it needs,
    // while staying on the installed build waits until that build is ready.
    for (const auto& c : {Case{"idle", true, false, false, false, false, false},
                          Case{"not prepared", false, false, false, false, false, true},
                          Case{"starting", true, true, false, false, true, true},
                          Case{"running", true, false, true, false, true, true},
                          Case{"preparing", true, false, false, true, true, true}}) {
        SCOPED_TRACE(c.name);
        // All four flags are written on every pass, so no row inherits a state from the one before
        // it.
        f.ready = c.ready;
        f.starting = c.starting;
        f.running = c.running;
        f.preparing = c.preparing;
        entries = home::play_menu(f, "T");
        ASSERT_EQ(entries.size(), 4u);
        // The title follows readiness alone, so a disabled entry still reads Prepare again while a
        // ready build is busy.
        EXPECT_EQ(entries[0].title, c.ready ? "Prepare again" : "Prepare");
        EXPECT_EQ(entries[0].disabled, c.prepare_disabled);
        EXPECT_EQ(entries[1].id, "play-skip");
        EXPECT_EQ(entries[1].description, "Stay on v1");
        EXPECT_EQ(entries[1].disabled, c.skip_disabled);
    }
    // The last row left preparing set, so the flags are cleared first. The update v2 is still on
    // offer, which shows that Java Edition drops play-skip as well as play-prepare.
    f.running = f.preparing = f.starting = false;
    f.ready = true;
    f.java = true;
    EXPECT_EQ(home::play_menu(f, "T").size(), 2u) << "a Java Edition instance has only the shortcut and the command";
}

TEST(NoVersionPage, OnlyAGameInstanceWithoutABuildAndItsInstall) {
    home::PlayFacts f;
    auto page = home::no_version_page(f);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->line, "No version installed yet.");
    f.installing_tag = "v3";
    f.install_progress = 0.416F;
    EXPECT_EQ(home::no_version_page(f)->line, "Installing 42%");
    // The version is still empty and v3 is still installing, so Java Edition alone takes the page
    // away.
    f.java = true;
    EXPECT_FALSE(home::no_version_page(f)) << "Java Edition shows its page without a build";
    f.java = false;
    // The installing tag is left at v3 on purpose: having a version ends the page even while an
    // install is recorded.
    f.version = "v3";
    EXPECT_FALSE(home::no_version_page(f));
}

}  // namespace
