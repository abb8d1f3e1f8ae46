/*
 * Checks the texts, flags and widths the home page's cards are drawn from: the edition card, the
 * play button, the version picker, the join field and the What's new line. Facts go in as plain
 * structs or arguments and finished values come out. The moment and the time zone are passed in
 * too, which keeps words such as "yesterday" the same on every machine.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "home/cards.hpp"

namespace home {
namespace {

using namespace std::chrono;

// Turns a moment into its UTC calendar date, so the results don't hang on the machine's zone.
// floor goes to the start of the day, also for moments before 1970, where a plain cast would round
// towards zero and land a day late.
time_labels::LocalZone utc() {
    return [](time_labels::Moment m) {
        const year_month_day d{floor<days>(m)};
        return platform::LocalDate{static_cast<int>(d.year()), static_cast<unsigned>(d.month()),
                                   static_cast<unsigned>(d.day())};
    };
}

const time_labels::Moment now = sys_days{2026y / December / 28} + hours(10);

// The status line names what is in play: a Java Edition instance only its
// Minecraft version; a build without its leading "v"s; the counts grouped.
TEST(EditionCard, TheStatusLineAndTheCounts) {
    struct Case {
        std::string tag;
        bool ready;
        std::string status;
    };
    const std::vector<Case> cases = {
        {"v2026.1.1", true, "Minecraft: Java Edition 26.3 \u00b7 Torvane 2026.1.1 \u00b7 Ready"},
        {"vv7", false, "Minecraft: Java Edition 26.3 \u00b7 Torvane 7 \u00b7 Needs preparing"},
        {"2026.2", true, "Minecraft: Java Edition 26.3 \u00b7 Torvane 2026.2 \u00b7 Ready"},
        {"", true, "Minecraft: Java Edition 26.3 \u00b7 Ready"},
    };
    for (const auto& c : cases) {
        EditionFacts f;
        f.tag = c.tag;
        f.minecraft_version = "26.3";
        f.ready = c.ready;
        EXPECT_EQ(edition_card(f, now, utc()).status, c.status) << c.tag;
    }

    EditionFacts f;
    f.players_now = 12345;
    f.official_players = 3;
    auto card = edition_card(f, now, utc());
    EXPECT_EQ(card.playing_now, "\u00b7 12,345 playing now");
    EXPECT_FALSE(card.playing_now_link) << "no stats page to open";
    EXPECT_EQ(card.official_players, "\u00b7 3 on the official SMP");
    f.stats_page = "https://example.com/stats";
    EXPECT_TRUE(edition_card(f, now, utc()).playing_now_link);
    // The stats page stays set: without a count the whole playing line goes.
    f.players_now.reset();
    EXPECT_FALSE(edition_card(f, now, utc()).playing_now);
}

// Without an instance the title names the game and no time is told; the
// update line only for a build, its per cent only while that very one installs.
TEST(EditionCard, TitleTimeAndUpdate) {
    EditionFacts f;
    f.tag = "v2026.1.1";
    auto card = edition_card(f, now, utc());
    EXPECT_EQ(card.title, "Torvane");
    EXPECT_FALSE(card.icon);
    EXPECT_FALSE(card.play_time);
    f.tag.clear();
    EXPECT_EQ(edition_card(f, now, utc()).title, "Minecraft");

    // A name with the tag still empty makes this a Java Edition instance, so the update set below
    // must not show.
    f.instance = "My pack";
    f.played_secs = 30;
    // 30 hours before 10:00 on the 28th is 04:00 on the 27th: more than a day ago, but only one
    // midnight back, hence "yesterday".
    f.last_played = now - hours(30);
    f.update = "v2026.2.0";
    card = edition_card(f, now, utc());
    EXPECT_EQ(card.title, "My pack");
    EXPECT_EQ(card.play_time, "under a minute in total \u00b7 last played yesterday");
    EXPECT_FALSE(card.update_line) << "a Java Edition instance is offered no build";

    f.tag = "v2026.1.1";
    f.installing_tag = "v2026.1.9";
    card = edition_card(f, now, utc());
    EXPECT_EQ(card.update_line, "v2026.2.0 available");
    EXPECT_FALSE(card.install_percent) << "another install: Install shows";
    f.installing_tag = "v2026.2.0";
    // 41.6 per cent is rounded to 42, not cut to 41.
    f.install_progress = 0.416F;
    EXPECT_EQ(edition_card(f, now, utc()).install_percent, "42%");

    // A Nightly is offered by its release's title.
    f.installing_tag.reset();
    f.update = "nightly-2026-03-04-abc1234";
    f.update_nightly_title = "Nightly 2026-03-04: faster chunks";
    EXPECT_EQ(edition_card(f, now, utc()).update_line, "Nightly 2026-03-04: faster chunks available");

    // The 30 seconds played are still set; the missing last-played moment alone turns the text to
    // "Not played yet".
    f.last_played.reset();
    EXPECT_EQ(edition_card(f, now, utc()).play_time, "Not played yet");
}

TEST(EditionCard, ThePingNoticeWaitsForTheConsentAnswerAndGoesOnceSeen) {
    for (const bool answered : {false, true})
        for (const bool seen : {false, true}) {
            EditionFacts f;
            f.consent_answered = answered;
            f.ping_notice_seen = seen;
            EXPECT_EQ(edition_card(f, now, utc()).ping_notice, answered && !seen) << answered << seen;
        }
}

TEST(FlatPlayCard, GettingReadyAndPlay) {
    // 1754 ÷ 5160 is 33.99 per cent, so 34 shows rounding rather than cutting.
    EXPECT_EQ(getting_ready(std::pair<std::uint64_t, std::uint64_t>(1754, 5160), false).label,
              "Getting ready\u2026 34%");
    // A total of 0 must not be divided by: it reads as 0%, and since there are figures at all, the
    // download can be cancelled.
    EXPECT_TRUE(getting_ready(std::pair<std::uint64_t, std::uint64_t>(0, 0), false).cancel);
    EXPECT_EQ(getting_ready(std::pair<std::uint64_t, std::uint64_t>(0, 0), false).label, "Getting ready\u2026 0%");
    const auto plain = getting_ready(std::nullopt, false);
    EXPECT_EQ(plain.label, "Getting ready\u2026");
    EXPECT_FALSE(plain.cancel) << "nothing to cancel without a download";
    EXPECT_EQ(getting_ready(std::nullopt, true).label, "Getting ready\u2026 34%") << "the preview's figures";

    EXPECT_EQ(flat_play(true, false, false).label, "Running");
    EXPECT_FALSE(flat_play(false, true, false).enabled);
    EXPECT_FALSE(flat_play(false, false, true).enabled);
    EXPECT_EQ(flat_play(false, false, true).label, "Play");
    EXPECT_TRUE(flat_play(false, false, false).enabled);
}

// The launcher-wide selection is the newest entry only while installed, and
// picking it unpins; the current mark follows what the instance plays.
TEST(VersionPicker, EntriesMarksAndPins) {
    const std::vector<std::string> installed = {"v2026.1.1", "nightly-2026-12-01", "v2026.2.0"};
    // The second argument is the launcher-wide selection, the third the tag the instance plays.
    // Newest goes by the selection, not by the place in the list, and the entries keep the order
    // of installed.
    auto entries = picker_entries(installed, std::string("v2026.2.0"), std::string("v2026.1.1"));
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].id, "pick-v2026.1.1");
    EXPECT_TRUE(entries[0].current);
    EXPECT_FALSE(entries[0].newest);
    EXPECT_EQ(entries[0].title, "v2026.1.1") << "the tag itself, v and all";
    EXPECT_EQ(entries[1].title, "Nightly");
    EXPECT_TRUE(entries[2].newest);
    EXPECT_EQ(pin_for(entries[0]), "v2026.1.1");
    EXPECT_EQ(pin_for(entries[2]), std::nullopt);

    for (const auto& entry : picker_entries(installed, std::string("v9"), std::nullopt)) {
        EXPECT_FALSE(entry.newest) << "the selection is not installed: every pick pins";
        EXPECT_FALSE(entry.current);
    }
    EXPECT_TRUE(picker_entries({}, std::nullopt, std::nullopt).empty());
    EXPECT_EQ(picker_label(std::nullopt), "No version");
    EXPECT_EQ(picker_label(std::string("nightly-2026-12-01")), "Nightly");
    EXPECT_EQ(picker_label(std::string("v2026.1.1")), "v2026.1.1");
}

// Join needs a code that decodes, and for a build nothing busy and the
// build prepared; a Java Edition instance only the code.
TEST(JoinField, EnabledByTheCodeAndWhatIsBusy) {
    struct Case {
        JoinFacts facts;
        bool enabled;
    };
    // After the code and tag come three busy flags, then whether the build is prepared. With a
    // tag, the rows set one busy flag at a time and then clear the last, so each is seen to block
    // alone; the row without a tag has all of them against it and is still enabled. Letter case,
    // outer spaces and a hyphen or space in the middle of a code don't matter.
    const std::vector<Case> cases = {
        {{"", "", false, false, false, true}, false},
        {{"hello", "", false, false, false, true}, false},
        {{" abcd-efgh ", "", true, true, true, false}, true},
        {{"ABCD EFGH", "v1", false, false, false, true}, true},
        {{"ABCD EFGH", "v1", true, false, false, true}, false},
        {{"ABCD EFGH", "v1", false, true, false, true}, false},
        {{"ABCD EFGH", "v1", false, false, true, true}, false},
        {{"ABCD EFGH", "v1", false, false, false, false}, false},
    };
    for (const auto& c : cases) EXPECT_EQ(join_enabled(c.facts), c.enabled) << c.facts.code << " " << c.facts.tag;
    // The widths fit 48 plus 8.5 a character, with 84 as the least: 4 characters would give 82 and
    // so get 84, while 10 give 48 + 85 = 133.
    EXPECT_EQ(join_button_room("Join"), 84);
    EXPECT_EQ(join_button_room("Rejoindre!"), 133) << "ten characters";
    // "É" takes two bytes in UTF-8; counted by bytes the width would be 48 + 8 × 8.5 = 116.
    EXPECT_EQ(join_button_room("\u00c9couter"), 107.5) << "seven characters, not eight bytes";
}

// What's new shows the first telling line of the notes of the build in play:
// short lines and rules passed over, its bullet dropped, a long line cut by
// characters to 70 with one "…"; nothing for a Nightly or a build not listed.
TEST(WhatsNew, TheFirstTellingLineOfTheBuildsNotes) {
    // Exactly 70 characters stay whole; the ellipsis comes only past that.
    const std::string seventy(70, 'a');
    // Each é is two bytes, so a cut at 70 bytes would keep just 35 of them.
    std::string accents;
    for (int n = 0; n < 80; ++n) accents += "\u00e9";
    std::string seventy_accents;
    for (int n = 0; n < 70; ++n) seventy_accents += "\u00e9";
    struct Case {
        std::string notes;
        std::optional<std::string> text;
    };
    const std::vector<Case> cases = {
        {"---\n\nShort line\n\n- Reworked the inventory screen for controllers\n- Second long line of the notes\n",
         "Reworked the inventory screen for controllers"},
        {seventy + "\n", seventy},
        {std::string(100, 'b') + "\n", std::string(70, 'b') + "\u2026"},
        {std::string(200, 'c') + "\n", std::string(70, 'c') + "\u2026"},
        {accents + "\n", seventy_accents + "\u2026"},
        {"Fixes\n\n- water\n- menus\n", std::nullopt},
    };
    for (const auto& c : cases) {
        // The earlier release also has a line long enough to show, so reading the wrong release's
        // notes would be caught. The tag is matched with both its v's; only the version shown
        // loses them.
        const std::vector<NotesRelease> releases = {{"v1", "", "Earlier release with a long enough line", "", false, false},
                                                    {"vv2026.1.1", "", c.notes, "", false, false}};
        const auto found = whats_new(releases, "vv2026.1.1");
        EXPECT_EQ(found ? std::optional(found->highlight) : std::nullopt, c.text) << c.notes;
        if (found) {
            EXPECT_EQ(found->version, "2026.1.1");
        }
    }

    const std::string notes = "A line long enough to be the highlight\n";
    // Both releases carry the same notes, so the missing highlight for the first comes from its
    // being a Nightly, not from its text.
    const std::vector<NotesRelease> releases = {{"nightly-2026-12-01-a1b2c3d", "", notes, "", true, true},
                                                {"imported-2026-12-15-3f9a0c2", "", notes, "", false, false}};
    EXPECT_EQ(whats_new(releases, "nightly-2026-12-01-a1b2c3d"), std::nullopt) << "a Nightly's notes are a build log";
    EXPECT_EQ(whats_new(releases, "v9"), std::nullopt) << "not in the list";
    EXPECT_EQ(whats_new(releases, "imported-2026-12-15-3f9a0c2"),
              (WhatsNew{"Imported \u00b7 2026-12-15", "A line long enough to be the highlight"}));
}

}  // namespace
}  // namespace home
