// The streaming reader: a type straight from text or bytes, errors in stream
// order with their line and column, or any JSON as a generic value.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "json/codec.hpp"
#include "json/error.hpp"
#include "json/value.hpp"

namespace json {

namespace detail {
class Grammar;
}  // namespace detail

// The reading position over one input. Every step that fails returns false
// and leaves the one error in the reader; nothing is read after that. The
// grammar itself is private to the library; codecs of their own read through
// the codecs and steps of json/codec.hpp.
class Reader {
public:
    // `check_utf8`: the input came as bytes, so strings are checked to be UTF-8.
    explicit Reader(std::string_view input, bool check_utf8 = false)
        : input_(input), check_utf8_(check_utf8) {}

    // A codec's own failure, not positioned yet: the value reader that raised
    // it positions it when it returns. Returns false.
    bool custom(std::string message);
    // Positions an unpositioned failure where reading now stands; returns false.
    bool fix();
    bool failed() const { return failed_; }
    const DecodeError& failure() const { return error_; }
    DecodeError take_failure() { return std::move(error_); }

private:
    friend class detail::Grammar;

    std::string_view input_;
    std::size_t index_ = 0;
    std::uint8_t depth_ = 128;
    bool check_utf8_;
    bool failed_ = false;
    bool positioned_ = false;
    DecodeError error_;
    std::string scratch_;
};

namespace detail {
// After the top-level value: only white space may follow.
bool end(Reader& r);

template <class T>
Decoded<T> decode(std::string_view input, bool check_utf8) {
    Reader r(input, check_utf8);
    T out{};
    if (!Codec<T>::read(r, out) || !end(r)) return base::unexpected<DecodeError>(r.take_failure());
    return out;
}
}  // namespace detail

// A record (or any decodable type) from the whole of a text known to be UTF-8.
template <class T>
Decoded<T> decode_text(std::string_view text) { return detail::decode<T>(text, false); }
// The same into `out`, for a caller that wants what reading gathered before a
// later failure (a field's warnings, say); `out` is whole only on success.
template <class T>
base::expected<void, DecodeError> decode_text_into(std::string_view text, T& out) {
    Reader r(text, false);
    if (!Codec<T>::read(r, out) || !detail::end(r)) return base::unexpected<DecodeError>(r.take_failure());
    return {};
}
// The same from bytes, whose strings are checked to be UTF-8.
template <class T>
Decoded<T> decode_bytes(std::string_view bytes) { return detail::decode<T>(bytes, true); }
// Any JSON as a generic value.
Decoded<Value> parse(std::string_view text);
Decoded<Value> parse_bytes(std::string_view bytes);

}  // namespace json
