// A job's request read into its record.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "json/codec.hpp"
#include "json/value.hpp"

namespace window_jobs {

// A request the window built wrongly is a fault of the window's: the runner
// answers it with the job's failure message.
template <class T>
T request_of(const json::Value& request) {
    auto read = json::from_value<T>(json::Value(request));
    if (!read) throw std::invalid_argument("the window's request does not read: " + read.error().text());
    return std::move(*read);
}

// A text member of the request, or the empty text when it is missing or no text.
inline std::string text_at(const json::Value& request, std::string_view name) {
    const auto* field = request.find(name);
    return field && field->as_string() ? std::string(field->as_string()->view()) : std::string();
}

}  // namespace window_jobs
