/*
 * Checks the collection pane as plain data and the state changes behind its buttons.
 * collection_pane turns facts, a PaneState and the ping text into rows and labels and is called
 * again after each change. view_click and delete_click return true only when the caller has to
 * start background work. That work ends with collection_answered, or with work_not_started if it
 * could not begin, and either one frees the state for the next click.
 */
#include "collection/pane.hpp"

#include <gtest/gtest.h>

#include <string>

#include "i18n/i18n.hpp"

namespace {

using collection::PaneFacts;
using collection::PaneState;

// Builds an answered record with one value for all four kinds, so that the version alone decides
// whether the choices count.
telemetry::Consent answered(std::uint32_t version, bool all) {
    telemetry::Consent c;
    c.version = version;
    c.answered = 1;
    c.install_id = "0123456789abcdef0123456789abcdef";
    c.choices = {all, all, all, all};
    return c;
}

TEST(CollectionPane, WithoutConsentEverySwitchIsOffAndNothingIsCollected) {
    const auto pane = collection::collection_pane(PaneFacts{}, PaneState{}, "ping");
    ASSERT_EQ(pane.rows.size(), 4u);
    const char* ids[] = {"data-perf", "data-crash", "data-bug", "data-benchmark"};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(pane.rows[i].switch_id, ids[i]);
        EXPECT_FALSE(pane.rows[i].on);
    }
    EXPECT_EQ(pane.data_line, "No install ID: nothing has been collected  \u00b7  0 waiting to be sent");
    EXPECT_EQ(pane.view_label, "View what would be sent");
    EXPECT_EQ(pane.delete_label, "Delete my data");
    EXPECT_EQ(pane.ping_title, "\"I'm playing\" ping");
    // Counts bytes: straight quotes and a straight apostrophe take one each and give 18, while
    // typographic ones would take more.
    EXPECT_EQ(pane.ping_title.size(), 18u);
    // The first click on a switch saves that kind alone.
    EXPECT_EQ(collection::toggled_kind({}, 1, false), (std::array<bool, 4>{false, true, false, false}));
}

// The introduction is one text with the host in it, so a language may put the host where its sentence needs it.
TEST(CollectionPane, TheIntroductionIsOneSentenceAroundTheHost) {
    // This is the catalogue's key, with {host} still in it. The lookup comes before the host is
    // filled in, so the key has to match the pane's source text exactly.
    const std::string source =
        "Each switch is off unless you turn it on. What it sends is below it; the privacy page on {host} says how long "
        "it is kept.";
    EXPECT_EQ(collection::collection_pane(PaneFacts{}, PaneState{}, "ping").intro,
              "Each switch is off unless you turn it on. What it sends is below it; the privacy page on torvane.dev "
              "says how long it is kept.");
    constexpr i18n::Language german = 3;
    // The German catalogue now holds this one entry, with the host near the front, where the
    // English sentence has it in the middle.
    i18n::testing::replace_catalogue(german, "{\"" + source + "\": \"Auf {host} steht, wie lange es bleibt.\"}");
    i18n::set_language(german);
    EXPECT_EQ(collection::collection_pane(PaneFacts{}, PaneState{}, "ping").intro,
              "Auf torvane.dev steht, wie lange es bleibt.");
    // Language and catalogue outlast the test, so both are put back for the tests that run later
    // in the same process.
    i18n::set_language(i18n::english);
    i18n::testing::replace_catalogue(german, std::string(i18n::catalogue(german)));
}

TEST(CollectionPane, OnlyAnAnsweredRecordOfTheCurrentVersionShowsItsChoices) {
    // An answer given to version 1 shows as all off, even where it said yes to everything.
    EXPECT_EQ(collection::shown_choices(answered(1, true)), (std::array<bool, 4>{}));
    // The toggle starts from the choices shown and not from those stored: kind 1 goes on, and the
    // three old yes answers do not come back with it.
    EXPECT_EQ(collection::toggled_kind(answered(1, true), 1, false), (std::array<bool, 4>{false, true, false, false}));
    EXPECT_EQ(collection::shown_choices(answered(2, true)), (std::array<bool, 4>{true, true, true, true}));
    // The last argument is the value the switch shows now, so true turns kind 3 off and leaves the
    // other three on.
    EXPECT_EQ(collection::toggled_kind(answered(2, true), 3, true), (std::array<bool, 4>{true, true, true, false}));

    PaneFacts facts{answered(2, false), false, 3};
    auto pane = collection::collection_pane(facts, PaneState{}, "ping");
    EXPECT_EQ(pane.data_line, "Install ID 0123\u2026cdef  \u00b7  3 waiting to be sent");
    // When sending is off, the notice takes the place of the waiting count, although three items
    // are still in the facts.
    facts.sending_off = true;
    pane = collection::collection_pane(facts, PaneState{}, "ping");
    EXPECT_TRUE(pane.data_line.ends_with("  \u00b7  Sending is turned off here (TORVANE_TELEMETRY_URL=off)"));
    EXPECT_EQ(pane.data_line.find("waiting"), std::string::npos);
}

TEST(CollectionPane, IdentifiersAreCutOnCharacters) {
    struct Case {
        std::string id;
        std::string text;
    };
    const Case cases[] = {
        {"abc", "Install ID abc\u2026abc"},
        {"abcdefgh", "Install ID abcd\u2026efgh"},
        {"\u00e9\u00e9\u00e9\u00e9\u00e9", "Install ID \u00e9\u00e9\u2026\u00e9\u00e9"},
    };
    for (const auto& c : cases) EXPECT_EQ(collection::identifier_text(c.id), c.text) << c.id;
}

TEST(CollectionPane, TheViewDeletionAndMessagesFollowTheClicks) {
    using shell_messages::CollectionAnswered;
    PaneState state;
    // The view is read in the background; a second click meanwhile starts nothing.
    EXPECT_TRUE(collection::view_click(state));
    EXPECT_FALSE(collection::view_click(state));
    // While the view is being read, a delete click does not even arm the button, so the question
    // cannot appear halfway through another job.
    EXPECT_FALSE(collection::delete_click(state));
    EXPECT_FALSE(state.delete_armed);
    // The JSON is split at its line breaks into one preview line each, and the indentation stays.
    collection::collection_answered(state, CollectionAnswered{.header = "Nothing is waiting.", .json = "{\n  \"a\": 1\n}"});
    auto pane = collection::collection_pane({}, state, "ping");
    EXPECT_EQ(pane.view_label, "Hide");
    EXPECT_EQ(pane.preview_header, "Nothing is waiting.");
    EXPECT_EQ(pane.preview_lines, (std::vector<std::string>{"{", "  \"a\": 1", "}"}));
    // A click on an open view only closes it; false tells the caller that there is nothing to
    // read.
    EXPECT_FALSE(collection::view_click(state));
    EXPECT_FALSE(state.view);

    // A switch that flips shuts the view, and one that flips while the view is
    // read leaves that view unshown; a failed save's line stays after a good one.
    EXPECT_TRUE(collection::view_click(state));
    collection::choice_saved(state, std::string("Could not save your choice: disk full"));
    // This answer belongs to the read started before the switch flipped. It is dropped, because
    // its preview could show data chosen under the old settings.
    collection::collection_answered(state, CollectionAnswered{.header = "h", .json = "j"});
    EXPECT_FALSE(state.view);
    EXPECT_EQ(state.message, "Could not save your choice: disk full");
    collection::choice_saved(state, std::nullopt);
    EXPECT_EQ(state.message, "Could not save your choice: disk full");

    // Delete asks first, runs alone, and its text shows whatever it was.
    state.view = std::pair<std::string, std::string>("h", "j");
    // The first click only arms the button and changes its label; the second returns true and
    // starts the deletion.
    EXPECT_FALSE(collection::delete_click(state));
    EXPECT_EQ(collection::collection_pane({}, state, "ping").delete_label, "Delete everything?");
    EXPECT_TRUE(collection::delete_click(state));
    // The switches stay locked until the deletion answers, so no choice can change while it runs.
    EXPECT_FALSE(collection::switches_free(state));
    EXPECT_FALSE(collection::delete_click(state));
    // An answer with deleted set shuts the open view, frees the switches and disarms the button,
    // even when its text reports a failure.
    collection::collection_answered(state, CollectionAnswered{.deleted = true, .text = "The server could not be reached."});
    EXPECT_EQ(state.message, "The server could not be reached.");
    EXPECT_FALSE(state.view);
    EXPECT_TRUE(collection::switches_free(state));
    EXPECT_EQ(collection::collection_pane({}, state, "ping").delete_label, "Delete my data");

    // A view that could not be read, or a job that never started, says why.
    EXPECT_TRUE(collection::view_click(state));
    // With neither header nor JSON there is nothing to preview, so the text becomes the message
    // and the view stays shut.
    collection::collection_answered(state, CollectionAnswered{.text = "the job faulted"});
    EXPECT_EQ(state.message, "the job faulted");
    EXPECT_FALSE(state.view);
    EXPECT_TRUE(collection::view_click(state));
    // The click above already marked the view as being read. Without this call no answer would
    // ever clear that, and the next view_click would return false.
    collection::work_not_started(state, "no jobs");
    EXPECT_EQ(state.message, "no jobs");
    EXPECT_TRUE(collection::view_click(state));
}

}  // namespace
