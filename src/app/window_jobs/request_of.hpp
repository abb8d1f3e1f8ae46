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

}  // namespace window_jobs
