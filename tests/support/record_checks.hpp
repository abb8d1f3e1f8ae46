// Decoding helpers shared by the stored-record tests.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "json/codec.hpp"
#include "json/reader.hpp"

namespace support {

// "ok", or the error with its position.
template <class T>
std::string text_error(std::string_view text) {
    auto decoded = json::decode_text<T>(text);
    return decoded ? std::string("ok") : decoded.error().text();
}

// "ok", or the error's message alone.
template <class T>
std::string text_message(std::string_view text) {
    auto decoded = json::decode_text<T>(text);
    return decoded ? std::string("ok") : decoded.error().message;
}

// The same, reading from an already parsed value.
template <class T>
std::string value_message(std::string_view text) {
    auto parsed = json::parse(text);
    if (!parsed) return "parse: " + parsed.error().text();
    auto decoded = json::from_value<T>(std::move(*parsed));
    return decoded ? std::string("ok") : decoded.error().message;
}

template <class T>
T decoded(std::string_view text) {
    auto d = json::decode_text<T>(text);
    if (!d) throw std::runtime_error(d.error().text());
    return std::move(*d);
}

}  // namespace support
