// The computer's local calendar date of a moment, through the C library's
// time zone (TZ and /etc/localtime), so labels like "yesterday" follow the
// player's midnights rather than UTC's.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

namespace platform {

struct LocalDate {
    int year = 1970;
    unsigned month = 1;  // 1..12
    unsigned day = 1;    // 1..31

    bool operator==(const LocalDate&) const = default;
    // Days since 1970-01-01 of this calendar date.
    std::int64_t days() const;
};

LocalDate local_date(std::chrono::system_clock::time_point moment);
// The local date and time as "%Y-%m-%d %H:%M:%S".
std::string local_date_time_text(std::chrono::system_clock::time_point moment);

}  // namespace platform
