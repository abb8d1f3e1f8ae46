#include "worlds_page/page_kit.hpp"

#include <fmt/format.h>

namespace page_kit {

std::string translate_with(std::string_view text, const std::map<std::string, std::string>& values) {
    std::string out(text);
    for (const auto& [name, value] : values) {
        const std::string placeholder = "{" + name + "}";
        for (auto at = out.find(placeholder); at != std::string::npos; at = out.find(placeholder, at + value.size()))
            out.replace(at, placeholder.size(), value);
    }
    return out;
}

namespace {

// Days since 1970-01-01 of a local calendar date (Howard Hinnant's civil days).
std::int64_t local_day(std::chrono::system_clock::time_point when, std::tm& local) {
    const std::time_t t = std::chrono::system_clock::to_time_t(when);
    localtime_r(&t, &local);
    std::int64_t y = local.tm_year + 1900;
    const unsigned m = static_cast<unsigned>(local.tm_mon + 1);
    const unsigned d = static_cast<unsigned>(local.tm_mday);
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

}  // namespace

std::string relative_day_label(std::chrono::system_clock::time_point moment, std::chrono::system_clock::time_point now) {
    std::tm then{};
    std::tm today{};
    const std::int64_t diff = (local_day(now, today) - local_day(moment, then)) * 86400;
    if (diff < 86400) return translate_with("today");
    if (diff < 172800) return translate_with("yesterday");
    if (diff < 1209600) return translate_with("{days} days ago", {{"days", std::to_string(diff / 86400)}});
    return fmt::format("{:04}-{:02}-{:02}", then.tm_year + 1900, then.tm_mon + 1, then.tm_mday);
}

}  // namespace page_kit
