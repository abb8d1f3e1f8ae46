// A decoding failure and the result type of every decoder.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include <fmt/core.h>

#include "base/error.hpp"
#include "base/expected.hpp"

namespace json {

// One decoding failure. Read from text it carries where reading stood
// (line from 1, column in bytes); read from a value it carries no position.
struct DecodeError {
    std::string message;
    std::uint64_t line = 0;
    std::uint64_t column = 0;

    // "{message} at line {line} column {column}", or the message alone.
    std::string text() const;
    bool operator==(const DecodeError&) const = default;
};

template <class T>
using Decoded = base::expected<T, DecodeError>;

// The failure inside the caller's sentence, as the player sees it: the
// failure's text fills the sentence's last `{}`, the arguments the ones before.
//     json::to_error(error, "{}: {}", base::display(path))
template <class... Args>
base::Error to_error(const DecodeError& error, fmt::format_string<Args..., std::string> sentence,
                         Args&&... args) {
    return base::Error(fmt::format(sentence, std::forward<Args>(args)..., error.text()));
}

}  // namespace json
