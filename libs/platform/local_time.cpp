/*
 * Turns a moment into local calendar fields or text through localtime_r, and a calendar date into
 * a day number, so that two dates can be compared by subtraction.
 */
#include "platform/local_time.hpp"

#include <ctime>

namespace platform {

// Howard Hinnant's days from civil.
std::int64_t LocalDate::days() const {
    std::int64_t y = year;
    const unsigned m = month;
    const unsigned d = day;
    // Years are counted from March, which puts the leap day last. 1970-01-01 becomes year 1969:
    // era 4, yoe 369, doy 306, doe 135080, and 4 * 146097 + 135080 - 719468 = 0.
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

LocalDate local_date(std::chrono::system_clock::time_point moment) {
    const std::time_t t = std::chrono::system_clock::to_time_t(moment);
    std::tm local{};
    // A failed conversion yields the default date, 1970-01-01.
    if (!localtime_r(&t, &local)) return {};
    return LocalDate{local.tm_year + 1900, static_cast<unsigned>(local.tm_mon + 1), static_cast<unsigned>(local.tm_mday)};
}

std::string local_date_time_text(std::chrono::system_clock::time_point moment) {
    const std::time_t t = std::chrono::system_clock::to_time_t(moment);
    std::tm local{};
    if (!localtime_r(&t, &local)) return {};
    char text[32];
    const auto size = std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return std::string(text, size);
}

}  // namespace platform
