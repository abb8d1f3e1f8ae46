/*
 * Turns durations, moments, dates and links into short labels. Elapsed seconds pick the wording
 * for recent moments; older ones go through the zone function to calendar dates, which are written
 * as padded text and may then be shortened by position. Words and patterns pass through the
 * translator with their numbers as named values. No state is kept between calls.
 */
#include "time_labels/time_labels.hpp"

#include <array>
#include <optional>
#include <fmt/format.h>

#include "i18n/i18n.hpp"

namespace time_labels {
namespace {

// The name is the word between the braces in the source: "{count} min" with "count" and 5 reads "5
// min" in English.
std::string counted(std::string_view source, std::string_view name, std::int64_t n) {
    const std::string digits = std::to_string(n);
    return i18n::translate_with(source, {{name, digits}});
}

std::string word(std::string_view source) { return std::string(i18n::translate(source)); }

// The zero padding matters to short_date, which reads the month at position 5 and the day at 8:
// March 7 must be "03-07".
std::string iso_date(const platform::LocalDate& d) { return fmt::format("{:04}-{:02}-{:02}", d.year, d.month, d.day); }

// Whole days from the moment's local date to now's; negative for a later date.
std::int64_t calendar_days(Moment moment, Moment now, const LocalZone& zone, platform::LocalDate& then) {
    // Handed back through the parameter so that callers can print the date without asking the zone
    // again.
    then = zone(moment);
    // Both dates come from the same zone, and midnights are counted, not hours: 23:00 to 01:00 the
    // next day is 1.
    return zone(now).days() - then.days();
}

}  // namespace

platform::LocalDate system_zone(Moment moment) { return platform::local_date(moment); }

std::string format_duration_label(std::chrono::duration<double> played) {
    // The cast drops the fraction, so 59.9 s counts as 59 and stays "under a minute".
    const auto s = std::chrono::duration_cast<std::chrono::seconds>(played).count();
    if (s < 60) return word("under a minute");
    if (s < 3600) return counted("{count} min", "count", s / 60);
    // Has its own words so that the counted form below starts at 2: 7199 s is still "1 hour",
    // while 9000 s gives 9000 / 3600 = 2.
    if (s < 7200) return word("1 hour");
    return counted("{count} hours", "count", s / 3600);
}

std::string format_relative_time(Moment moment, Moment now, const LocalZone& zone) {
    // A moment ahead of now counts as zero seconds, which keeps negative counts out of the labels
    // below.
    const auto elapsed = moment > now ? 0 : std::chrono::duration_cast<std::chrono::seconds>(now - moment).count();
    if (elapsed < 60) return word("just now");
    if (elapsed < 3600) return counted("{count} min ago", "count", elapsed / 60);
    if (elapsed < 7200) return word("1 hour ago");
    if (elapsed < 86400) return counted("{count} hours ago", "count", elapsed / 3600);
    platform::LocalDate then;
    // A full day has passed by here, yet the calendar decides: Monday 10:00 seen Tuesday 11:00 is
    // "yesterday", but Monday 23:00 seen Wednesday 01:00, 26 hours later, is two dates back and
    // gets its date.
    if (calendar_days(moment, now, zone, then) >= 2) return short_date(iso_date(then));
    return word("yesterday");
}

std::string relative_day_label(Moment moment, Moment now, const LocalZone& zone) {
    platform::LocalDate then;
    // Whole days turned into seconds, so the limits below are 1, 2 and 14 days: 13 days is 1123200
    // and still counted, 14 is 1209600 and prints the date. A later date is negative and falls
    // under "today".
    const std::int64_t diff = calendar_days(moment, now, zone, then) * 86400;
    if (diff < 86400) return word("today");
    if (diff < 172800) return word("yesterday");
    if (diff < 1209600) return counted("{days} days ago", "days", diff / 86400);
    return iso_date(then);
}

std::string_view link_display_text(std::string_view link) {
    while (link.starts_with("https://")) link.remove_prefix(8);
    while (link.starts_with("http://")) link.remove_prefix(7);
    if (link.starts_with("www.")) link.remove_prefix(4);
    return link;
}

std::string short_date(std::string_view date) {
    static constexpr std::array<std::string_view, 12> months = {
        "Jan {day}", "Feb {day}", "Mar {day}", "Apr {day}", "May {day}", "Jun {day}",
        "Jul {day}", "Aug {day}", "Sep {day}", "Oct {day}", "Nov {day}", "Dec {day}",
    };
    // Positions in a "YYYY-MM-DD" text; a cut inside a character reads as missing.
    const auto boundary = [&](std::size_t at) {
        // Bytes of the form 10xxxxxx continue a UTF-8 character, so a cut before one would split
        // it. The end of the text counts as a boundary, which lets a day end a ten-byte date.
        return at >= date.size() || (static_cast<unsigned char>(date[at]) & 0xC0) != 0x80;
    };
    const auto two_at = [&](std::size_t from) -> std::optional<std::string_view> {
        if (date.size() < from + 2 || !boundary(from) || !boundary(from + 2)) return std::nullopt;
        return date.substr(from, 2);
    };
    std::string_view day = two_at(8).value_or(std::string_view());
    while (day.starts_with('0')) day.remove_prefix(1);
    const auto month = two_at(5);
    // Checked digit by digit before the arithmetic; the result can be at most 19, and the range
    // test below turns away 00 and 13 to 19.
    if (!month || (*month)[0] < '0' || (*month)[0] > '1' || (*month)[1] < '0' || (*month)[1] > '9')
        return std::string(date);
    const int number = ((*month)[0] - '0') * 10 + ((*month)[1] - '0');
    if (number < 1 || number > 12) return std::string(date);
    // Months count from 1 and the array from 0: "2024-04-03" gives number 4, index 3, and so "Apr
    // 3".
    return i18n::translate_with(months[static_cast<std::size_t>(number - 1)], {{"day", std::string(day)}});
}

std::string short_date(std::string_view date, std::string_view time) {
    auto day = short_date(date);
    if (time.empty()) return day;
    return i18n::translate_with("{day}, {time} UTC", {{"day", day}, {"time", std::string(time)}});
}

std::string group_thousands(std::uint64_t number) {
    std::string digits = std::to_string(number);
    // Works from the right, so inserted commas never shift the positions still to come: 1234567
    // becomes 1234,567 at 4, then 1,234,567 at 1. Stopping at 3 keeps 123 from gaining a leading
    // comma.
    for (auto at = digits.size(); at > 3;) {
        at -= 3;
        digits.insert(at, ",");
    }
    return digits;
}

}  // namespace time_labels
