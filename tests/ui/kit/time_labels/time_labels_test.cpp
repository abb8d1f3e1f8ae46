/*
 * Checks the text helpers for durations, past moments, links, dates and counts, mostly through
 * tables of inputs and the exact text each must give. The tests that depend on a calendar day pass
 * in a zone built by fixed_zone and a fixed "now", so their results don't change with the machine
 * or the day they run. Only the system zone test reads the real clock, and it compares the answer
 * with the C library's.
 */
#include "time_labels/time_labels.hpp"

#include <gtest/gtest.h>

using namespace std::chrono;
using namespace std::chrono_literals;

namespace time_labels {
namespace {

// A zone at a fixed offset from UTC, whatever the test machine's is.
LocalZone fixed_zone(hours offset) {
    // Captures the offset by value, since the returned function is called after fixed_zone has
    // returned.
    return [offset](Moment m) {
        // Shifting the instant first makes its UTC date the zone's local date: 01:00Z on April 3
        // with an offset of -10 becomes 15:00 on April 2. The floor rounds toward the earlier day,
        // so moments before 1970 get the right date too.
        const year_month_day d{floor<days>(m + offset)};
        return platform::LocalDate{static_cast<int>(d.year()), static_cast<unsigned>(d.month()),
                                   static_cast<unsigned>(d.day())};
    };
}

// 2024-04-03T12:00:00Z; in UTC-10 it is 02:00 local, two hours past midnight.
const Moment noon = sys_days{2024y / April / 3} + 12h;

}  // namespace

TEST(TimeLabels, DurationsCountWholeSeconds) {
    // The inputs sit on both sides of each change of unit. Fractions and remainders are cut off,
    // not rounded: 59.9 is still under a minute and 7199 s is still 1 hour. Hours are the largest
    // unit, so 90000 s reads as 25 hours.
    const std::pair<double, const char*> cases[] = {
        {0, "under a minute"}, {59.9, "under a minute"}, {60, "1 min"},   {3599, "59 min"},
        {3600, "1 hour"},      {7199, "1 hour"},         {7200, "2 hours"}, {90000, "25 hours"},
    };
    for (const auto& [s, label] : cases) EXPECT_EQ(format_duration_label(duration<double>(s)), label) << s;
}

TEST(TimeLabels, RelativeTimeGoesByElapsedThenByTheCalendar) {
    const Moment late = noon + 11h;  // 23:00Z
    struct Case {
        Moment now;
        seconds ago;
        int offset;  // the zone's hours from UTC
        const char* label;
    };
    // Below 24 hours only the elapsed time counts, and a moment slightly in the future reads as
    // "just now". From there on the local dates decide, so the same 40 hours give "yesterday" in
    // one zone and a date in another.
    const Case cases[] = {
        {noon, -1s, 0, "just now"},
        {noon, 59s, 0, "just now"},
        {noon, 60s, 0, "1 min ago"},
        {noon, 3600s, 0, "1 hour ago"},
        {noon, 86399s, 0, "23 hours ago"},
        {noon, 20h, 0, "20 hours ago"},  // the day before, still by the clock
        {late, 40h, 0, "yesterday"},     // 2024-04-02T07:00, one midnight between
        {late, 40h, -10, "Apr 1"},       // 2024-04-01T21:00 local: two midnights
        {late, 72h, 0, "Mar 31"},
        {late, 30 * 24h, 0, "Mar 4"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(format_relative_time(c.now - c.ago, c.now, fixed_zone(hours(c.offset))), c.label);
    }
}

TEST(TimeLabels, DayLabelsCountMidnights) {
    struct Case {
        Moment moment;
        int offset;
        const char* label;
    };
    // Local dates are compared, not spans of 24 hours, and a later day still reads as "today".
    // Thirteen days is the last count and fourteen gives the full date. In the last row
    // 2024-03-21T01:00Z is 11:00 on March 21 at UTC+10, thirteen dates before April 3.
    const Case cases[] = {
        {noon + 48h, 0, "today"},
        {noon - 11h, 0, "today"},
        {noon - 11h, -10, "yesterday"},  // 01:00Z is the day before at UTC-10
        {noon - 24h, 0, "yesterday"},
        {noon - 13 * 24h, 0, "13 days ago"},
        {noon - 14 * 24h, 0, "2024-03-20"},
        {noon - 14 * 24h + 13h, 10, "13 days ago"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(relative_day_label(c.moment, noon, fixed_zone(hours(c.offset))), c.label);
    }
}

TEST(TimeLabels, TheSystemZoneIsTheCLibrarys) {
    // One reading of the clock serves both sides, so a midnight passing during the test can't make
    // them disagree.
    const auto now = system_clock::now();
    const auto t = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&t, &local);
    const auto d = system_zone(now);
    // tm_year counts from 1900 and tm_mon from 0, while the label code's date holds the plain year
    // and a month from 1.
    EXPECT_EQ(d.year, local.tm_year + 1900);
    EXPECT_EQ(d.month, static_cast<unsigned>(local.tm_mon + 1));
    EXPECT_EQ(d.day, static_cast<unsigned>(local.tm_mday));
    // With no zone given, relative_day_label uses its default one.
    EXPECT_EQ(relative_day_label(now, now), "today");
}

TEST(TimeLabels, LinksDatesAndNumbers) {
    const std::pair<const char*, const char*> links[] = {
        {"https://www.x.org/a", "x.org/a"},       {"https://https://www.x.org/a", "x.org/a"},
        {"https://http://x.org", "x.org"},        {"www.www.x.org", "www.x.org"},
        {"https://https://", ""},                 {"ftp://x.org", "ftp://x.org"},
    };
    for (const auto& [link, shown] : links) EXPECT_EQ(link_display_text(link), shown) << link;

    // A month outside 1 to 12 gives the input back unchanged. With a good month, a day that is
    // missing, zero or not two digits leaves just the month and its space. The separators aren't
    // checked, so slashes work as well.
    const std::pair<const char*, const char*> dates[] = {
        {"2024-04-03", "Apr 3"}, {"2024-12-25T10:00:00Z", "Dec 25"}, {"2024-13-01", "2024-13-01"}, {"soon", "soon"},
        // Read by position, as the release list stores its dates.
        {"2026-12-10", "Dec 10"}, {"2026-03-00", "Mar "}, {"2026-03", "Mar "}, {"2026-03-5", "Mar "},
        {"2026-00-05", "2026-00-05"}, {"2026-", "2026-"}, {"2026/03/05", "Mar 5"}, {"2026-03-0\xc3\xa9", "Mar "},
    };
    for (const auto& [date, shown] : dates) EXPECT_EQ(short_date(date), shown) << date;

    const std::pair<std::uint64_t, const char*> numbers[] = {
        {0, "0"}, {999, "999"}, {1000, "1,000"}, {1754, "1,754"}, {1234567, "1,234,567"},
    };
    for (const auto& [n, shown] : numbers) EXPECT_EQ(group_thousands(n), shown) << n;
}

}  // namespace time_labels
