#include <gtest/gtest.h>

#include <vector>

#include "home/hero.hpp"

namespace home {
namespace {

using namespace std::chrono;

time_labels::LocalZone utc() {
    return [](time_labels::Moment m) {
        const year_month_day d{floor<days>(m)};
        return platform::LocalDate{static_cast<int>(d.year()), static_cast<unsigned>(d.month()),
                                   static_cast<unsigned>(d.day())};
    };
}

// A running game's time comes first, for whichever instance is selected;
// 30 s played 30 hours ago over one midnight reads "under a minute" and "yesterday".
TEST(HeroPlayTime, TheRunningGameThenTheTotalThenTheInvitation) {
    const time_labels::Moment now = sys_days{2026y / December / 28} + hours(10);
    struct Case {
        PlayTimeFacts facts;
        std::string text;
    };
    const std::vector<Case> cases = {
        {{3725, true, 30, now - hours(30)}, "Playing for 1 h 02 min now. Have fun!"},
        {{std::nullopt, true, 30, now - hours(30)}, "You've played for under a minute! Last played yesterday."},
        {{std::nullopt, true, 7200, now - minutes(5)}, "You've played for 2 hours! Last played 5 min ago."},
        {{std::nullopt, true, 0, std::nullopt}, "You haven't played this one yet. Press Play to start."},
        {{std::nullopt, false, 0, std::nullopt}, ""},
        {{5, false, 0, std::nullopt}, "Playing for under a minute now. Have fun!"},
    };
    for (const auto& c : cases) EXPECT_EQ(play_time_text(c.facts, now, utc()), c.text);
}

// The edition's regular instance played last; packs and ports never; none of that edition: none.
TEST(HeroEditions, TheLastPlayedRegularInstanceOfTheEdition) {
    const std::vector<EditionCandidate> listed = {
        {false, true, std::nullopt}, {true, true, 50}, {true, false, 90}, {false, true, 10}, {true, true, 50},
        {true, true, std::nullopt}};
    EXPECT_EQ(edition_pick(listed, true), 1u) << "the first of equals; the pack does not count";
    EXPECT_EQ(edition_pick(listed, false), 3u) << "a played one beats one never played";
    const std::vector<EditionCandidate> none_played = {{false, true, std::nullopt}, {false, true, std::nullopt}};
    EXPECT_EQ(edition_pick(none_played, false), 0u);
    EXPECT_FALSE(edition_pick(none_played, true));
}

}  // namespace
}  // namespace home
