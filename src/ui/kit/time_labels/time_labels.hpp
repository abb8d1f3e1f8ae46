// The short labels a page shows for a duration, a moment past or a link, and
// the small number and date forms they share. Pure: the clock's "now" and the
// local time zone are passed in, so tests pick both.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/local_time.hpp"

namespace time_labels {

using Moment = std::chrono::system_clock::time_point;
// A moment's calendar date in the computer's time zone; tests give a fixed one.
using LocalZone = std::function<platform::LocalDate(Moment)>;
platform::LocalDate system_zone(Moment moment);

// "under a minute", "{count} min", "1 hour", "{count} hours"; only whole seconds count.
std::string format_duration_label(std::chrono::duration<double> played);

// "just now" (also for a moment after now), minutes and hours ago by elapsed
// time, then by the calendar: "yesterday", or the short month and day.
std::string format_relative_time(Moment moment, Moment now, const LocalZone& zone = system_zone);

// "today" (also for a later date), "yesterday", "{days} days ago" up to 13,
// then the local date as "%Y-%m-%d".
std::string relative_day_label(Moment moment, Moment now, const LocalZone& zone = system_zone);

// A link as the player reads it: every leading "https://", then every
// "http://", and one "www." taken off.
std::string_view link_display_text(std::string_view link);

// A text beginning "%Y-%m-%d" as the month's short name and the day ("Apr 3"),
// read by position: the day without its leading zeros (none for "00" or a
// text shorter than ten bytes); a text whose characters 5-6 are no month
// 01-12 comes back as it is.
std::string short_date(std::string_view date);
// The same with a time of day as the release list keeps it ("14:03", UTC):
// "Mar 1, 14:03 UTC"; an empty time gives the date's label alone.
std::string short_date(std::string_view date, std::string_view time);

// 1754 as "1,754".
std::string group_thousands(std::uint64_t number);

}  // namespace time_labels
