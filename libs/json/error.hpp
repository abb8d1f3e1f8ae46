// A decoding failure and the result type of every decoder.
#pragma once

#include <cstdint>
#include <string>

#include "platform/expected.hpp"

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
using Decoded = platform::expected<T, DecodeError>;

}  // namespace json
