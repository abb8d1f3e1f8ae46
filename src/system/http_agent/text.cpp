/*
 * Lowercases ASCII letters and cuts a known piece of advice off a failure text.
 */
#include "http_agent/text.hpp"

namespace http_agent::text {

std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

}  // namespace http_agent::text

namespace http_agent::advice {

std::string_view without_advice(std::string_view failure) {
    // None of these endings is a suffix of another, so their order does not matter.
    for (const auto said : {offline, offline_or_down, later, secure, again, proxy})
        if (failure.ends_with(said)) return failure.substr(0, failure.size() - said.size());
    return failure;
}

}  // namespace http_agent::advice
