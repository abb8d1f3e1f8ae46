// The streaming reader: the JSON grammar, its error texts and positions.
#include "json/reader.hpp"

#include "base/utf8.hpp"

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <locale.h>
#include <memory>
#include <optional>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <fmt/format.h>

#include "json/grammar.hpp"
#include "json/record.hpp"
#include "json/scan.hpp"

namespace json {
namespace detail {
namespace {

#if defined(__SSE2__)
// The bytes of sixteen that end a plain run, as a bit mask; `high` gets the
// bytes outside ASCII.
[[gnu::always_inline]] inline unsigned special_bytes(const char* at, unsigned* high = nullptr) {
    const __m128i quote = _mm_set1_epi8('"'), slash = _mm_set1_epi8('\\'), below_space = _mm_set1_epi8(0x1F);
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    // A byte is a control byte when its unsigned minimum with 0x1F is itself.
    __m128i special = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, quote), _mm_cmpeq_epi8(v, slash)),
                                   _mm_cmpeq_epi8(_mm_min_epu8(v, below_space), v));
    if (high) *high = static_cast<unsigned>(_mm_movemask_epi8(v));
    return static_cast<unsigned>(_mm_movemask_epi8(special));
}
#endif

// Whether the `n` bytes at `at` are all ASCII: a few instructions per sixteen bytes.
[[gnu::always_inline]] inline bool ascii_only(const char* at, std::size_t n) {
#if defined(__SSE2__)
    if (n >= 16) {
        __m128i seen = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
        for (std::size_t i = 16; i + 16 <= n; i += 16)
            seen = _mm_or_si128(seen, _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + i)));
        seen = _mm_or_si128(seen, _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + n - 16)));
        return _mm_movemask_epi8(seen) == 0;
    }
#endif
    unsigned char seen = 0;
    for (std::size_t i = 0; i < n; ++i) seen |= static_cast<unsigned char>(at[i]);
    return seen < 0x80;
}

// Texts of up to 64 bytes (most names and values) are copied without a
// call, as overlapping words.
[[gnu::always_inline]] inline void copy16(char* to, const char* from) {
    char chunk[16];
    std::memcpy(chunk, from, 16);
    std::memcpy(to, chunk, 16);
}

void copy_bytes(char* to, const char* from, std::size_t n) {
    if (n > 64) {
        std::memcpy(to, from, n);
    } else if (n > 32) {
        // The last 32 bytes are read before any byte is written.
        char tail[32];
        std::memcpy(tail, from + n - 32, 32);
        copy16(to, from);
        copy16(to + 16, from + 16);
        std::memcpy(to + n - 32, tail, 32);
    } else if (n > 16) {
        char tail[16];
        std::memcpy(tail, from + n - 16, 16);
        copy16(to, from);
        std::memcpy(to + n - 16, tail, 16);
    } else if (n >= 8) {
        std::uint64_t a, b;
        std::memcpy(&a, from, 8);
        std::memcpy(&b, from + n - 8, 8);
        std::memcpy(to, &a, 8);
        std::memcpy(to + n - 8, &b, 8);
    } else if (n >= 4) {
        std::uint32_t a, b;
        std::memcpy(&a, from, 4);
        std::memcpy(&b, from + n - 4, 4);
        std::memcpy(to, &a, 4);
        std::memcpy(to + n - 4, &b, 4);
    } else if (n > 0) {
        to[0] = from[0];
        to[n / 2] = from[n / 2];
        to[n - 1] = from[n - 1];
    }
}


// The character a one-letter escape stands for, or 0 for any other letter.
char one_letter_escape(char letter) {
    switch (letter) {
        case '"': return '"';
        case '\\': return '\\';
        case '/': return '/';
        case 'b': return '\b';
        case 'f': return '\f';
        case 'n': return '\n';
        case 'r': return '\r';
        case 't': return '\t';
        default: return 0;
    }
}

int hex_value(unsigned char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}


// Parses a number text that the grammar already accepted; strtod in the "C"
// locale tells overflow from underflow where from_chars only says "range".
bool to_double(std::string_view text, double& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    if (ec == std::errc() && end == text.data() + text.size()) return std::isfinite(out);
    static locale_t c_locale = newlocale(LC_ALL_MASK, "C", nullptr);
    std::string copy(text);
    errno = 0;
    out = strtod_l(copy.c_str(), nullptr, c_locale);
    return std::isfinite(out);
}

}  // namespace


// ---------------------------------------------------------------- errors

void Grammar::position(std::size_t at) {
    at = std::min(at, r_.input_.size());
    std::uint64_t line = 1;
    std::size_t line_start = 0;
    const char* data = r_.input_.data();
    for (const char* p = data; p != data + at && (p = static_cast<const char*>(std::memchr(p, '\n', data + at - p)));) {
        ++line;
        ++p;
        line_start = static_cast<std::size_t>(p - data);
    }
    r_.error_.line = line;
    r_.error_.column = at - line_start;
}

bool Grammar::error(std::string_view message) {
    r_.failed_ = true;
    r_.positioned_ = true;
    r_.error_.message.assign(message);
    position(r_.index_);
    return false;
}

bool Grammar::peek_error(std::string_view message) {
    r_.failed_ = true;
    r_.positioned_ = true;
    r_.error_.message.assign(message);
    position(std::min(r_.index_ + 1, r_.input_.size()));
    return false;
}

bool Grammar::custom(std::string message) {
    r_.failed_ = true;
    r_.positioned_ = false;
    r_.error_.message = std::move(message);
    r_.error_.line = r_.error_.column = 0;
    return false;
}

bool Grammar::fix() {
    if (r_.failed_ && !r_.positioned_) {
        r_.positioned_ = true;
        position(r_.index_);
    }
    return false;
}

// ---------------------------------------------------------------- whitespace, literals

namespace {
#if defined(__SSE2__)
// The bytes of sixteen that are not white space, as a bit mask.
[[gnu::always_inline]] inline unsigned other_than_space(const char* at) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    const __m128i ws = _mm_or_si128(
        _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8(' ')), _mm_cmpeq_epi8(v, _mm_set1_epi8('\n'))),
        _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('\t')), _mm_cmpeq_epi8(v, _mm_set1_epi8('\r'))));
    return ~static_cast<unsigned>(_mm_movemask_epi8(ws)) & 0xFFFFu;
}
#endif

// The end of the white space from `i`. Most runs (a line break and its
// indentation) end within sixteen bytes, deeper indentation within 32;
// longer ones are scanned in bulk.
[[gnu::always_inline]] inline std::size_t space_end(const char* data, std::size_t i, std::size_t size) {
#if defined(__SSE2__)
    if (i + 16 <= size) {
        if (const unsigned other = other_than_space(data + i)) return i + static_cast<std::size_t>(__builtin_ctz(other));
        if (i + 32 > size) return scan::space_run_end(data, i + 16, size);
        if (const unsigned other = other_than_space(data + i + 16))
            return i + 16 + static_cast<std::size_t>(__builtin_ctz(other));
        return scan::space_run_end(data, i + 32, size);
    }
#endif
    return scan::space_run_end(data, i, size);
}

// After the first value of a list or object: where the next token starts when
// a comma stands right at `i`, or the input's size when it does not (the
// general step then judges).
[[gnu::always_inline]] inline std::size_t after_comma(std::string_view in, std::size_t i) {
    if (i >= in.size() || in[i] != ',') return in.size();
    return space_end(in.data(), i + 1, in.size());
}

}  // namespace

int Grammar::skip_ws() {
    const char* data = r_.input_.data();
    const std::size_t size = r_.input_.size();
    const std::size_t i = space_end(data, r_.index_, size);
    r_.index_ = i;
    return i < size ? static_cast<unsigned char>(data[i]) : -1;
}

bool Grammar::ident(std::string_view rest) {
    for (char expected : rest) {
        if (r_.index_ >= r_.input_.size()) return error(text::eof_value);
        if (r_.input_[r_.index_++] != expected) return error(text::expected_ident);
    }
    return true;
}

// ---------------------------------------------------------------- strings

// A skipped string takes the same checks as a read one, without being kept.
// Inline in this file's loops: every name and most texts end on this path.
template <bool Keep>
[[gnu::always_inline]] inline bool Grammar::scan_string(std::string_view& out) {
    const std::size_t start = r_.index_;
    const char* data = r_.input_.data();
    const std::size_t size = r_.input_.size();
    std::size_t i;
    // Whether a byte of the run is outside ASCII, so the text needs a UTF-8 check.
    bool high = false;
#if defined(__SSE2__)
    // Most names and many values end within their first sixteen bytes,
    // most of the others within 64.
    if (start + 16 <= size) {
        unsigned high_bytes = 0;
        if (unsigned mask = special_bytes(data + start, &high_bytes)) {
            i = start + static_cast<std::size_t>(__builtin_ctz(mask));
            high = (high_bytes & (mask ^ (mask - 1))) != 0;
        } else {
            high = high_bytes != 0;
            i = start + 16;
            for (int more = 0; more < 3 && i + 16 <= size; ++more, i += 16) {
                if (mask = special_bytes(data + i, &high_bytes); mask) break;
                high = high || high_bytes != 0;
            }
            if (mask) {
                high = high || (high_bytes & (mask ^ (mask - 1))) != 0;
                i += static_cast<std::size_t>(__builtin_ctz(mask));
            } else {
                i = scan::text_run_end(data, i, size, high);
            }
        }
    } else {
        i = scan::text_run_end(data, start, size, high);
    }
#else
    i = scan::text_run_end(data, start, size, high);
#endif
    r_.index_ = i;
    if (i == size) return error(text::eof_string);
    if (data[i] == '"') {
        out = std::string_view(data + start, i - start);
        ++r_.index_;
        if (r_.check_utf8_ && high && !base::is_utf8(out)) return error(text::invalid_unicode);
        return true;
    }
    return string_slow(start, out, Keep, high);
}

bool Grammar::string(std::string_view& out) { return scan_string<true>(out); }

bool Grammar::skip_string() {
    std::string_view ignored;
    return scan_string<false>(ignored);
}

// A string with escapes: decoded into the scratch buffer when kept. Escapes
// decode to whole characters, so the raw bytes of a skipped string are UTF-8
// exactly when its decoded text would be, and a text whose raw bytes are all
// ASCII needs no check. `high`: a byte before `r_.index_` is outside ASCII.
bool Grammar::string_slow(std::size_t start, std::string_view& out, bool keep, bool high) {
    const std::size_t opening = start;
    // The decoded text is the first `used` bytes of the scratch buffer,
    // whose size is its room: the runs between escapes, mostly short, are
    // copied in without an append's checks and calls.
    std::string& kept = r_.scratch_;
    std::size_t used = 0;
    const char* data = r_.input_.data();
    const std::size_t size = r_.input_.size();
    // Keeps the run before `i`, with room for `extra` bytes more.
    auto keep_run = [&](std::size_t i, std::size_t extra) {
        const std::size_t n = i - start;
        if (used + n + extra > kept.size()) kept.resize(std::max(kept.size() * 2, used + n + extra + 64));
        copy_bytes(kept.data() + used, data + start, n);
        used += n;
    };
    std::size_t i = r_.index_;
    for (;;) {
#if defined(__SSE2__)
        // The runs between escapes are mostly short (markup with quoted attributes).
        if (i + 16 <= size) {
            unsigned high_bytes = 0;
            if (const unsigned mask = special_bytes(data + i, &high_bytes)) {
                i += static_cast<std::size_t>(__builtin_ctz(mask));
                high = high || (high_bytes & (mask ^ (mask - 1))) != 0;
            } else {
                high = high || high_bytes != 0;
                i = scan::text_run_end(data, i + 16, size, high);
            }
        } else {
            i = scan::text_run_end(data, i, size, high);
        }
#else
        i = scan::text_run_end(data, i, size, high);
#endif
        if (i == size) {
            r_.index_ = i;
            return error(text::eof_string);
        }
        const char c = data[i];
        if (c == '"') {
            if (keep) keep_run(i, 0);
            r_.index_ = i + 1;
            std::string_view text = keep ? std::string_view(kept.data(), used) : r_.input_.substr(opening, i - opening);
            if (r_.check_utf8_ && high && !base::is_utf8(text)) return error(text::invalid_unicode);
            out = text;
            return true;
        }
        if (c == '\\') {
            if (keep) keep_run(i, 1);
            // The one-letter escapes are taken here; `\u`, bad ones and the
            // end of the input go through the full step, which appends.
            if (i + 1 < size) {
                if (const char plain = one_letter_escape(data[i + 1])) {
                    if (keep) kept[used++] = plain;
                    i = start = i + 2;
                    continue;
                }
            }
            r_.index_ = i + 1;
            if (keep) kept.resize(used);
            if (!escape(keep)) return false;
            if (keep) used = kept.size();
            i = start = r_.index_;
            continue;
        }
        r_.index_ = i + 1;
        return error(text::control_character);
    }
}

bool Grammar::escape(bool keep) {
    if (r_.index_ >= r_.input_.size()) return error(text::eof_string);
    const char c = r_.input_[r_.index_++];
    if (c == 'u') return unicode_escape(keep);
    const char plain = one_letter_escape(c);
    if (!plain) return error(text::invalid_escape);
    if (keep) r_.scratch_.push_back(plain);
    return true;
}

bool Grammar::hex4(std::uint16_t& out) {
    if (r_.index_ + 4 > r_.input_.size()) {
        r_.index_ = r_.input_.size();
        return error(text::eof_string);
    }
    std::uint16_t n = 0;
    for (int k = 0; k < 4; ++k) {
        int v = hex_value(static_cast<unsigned char>(r_.input_[r_.index_++]));
        if (v < 0) return error(text::invalid_escape);
        n = static_cast<std::uint16_t>((n << 4) | v);
    }
    out = n;
    return true;
}

bool Grammar::unicode_escape(bool keep) {
    std::uint16_t n = 0;
    if (!hex4(n)) return false;
    if (n >= 0xDC00 && n <= 0xDFFF) return error(text::lone_surrogate);
    if (n < 0xD800 || n > 0xDBFF) {
        if (keep) base::append_utf8(r_.scratch_, n);
        return true;
    }
    // A leading surrogate must be followed by an escaped trailing one.
    if (r_.index_ >= r_.input_.size()) return error(text::eof_string);
    if (r_.input_[r_.index_] != '\\') {
        ++r_.index_;
        return error(text::end_of_hex_escape);
    }
    ++r_.index_;
    if (r_.index_ >= r_.input_.size()) return error(text::eof_string);
    if (r_.input_[r_.index_] != 'u') {
        ++r_.index_;
        return error(text::end_of_hex_escape);
    }
    ++r_.index_;
    std::uint16_t n2 = 0;
    if (!hex4(n2)) return false;
    if (n2 < 0xDC00 || n2 > 0xDFFF) return error(text::lone_surrogate);
    std::uint32_t cp = ((static_cast<std::uint32_t>(n - 0xD800) << 10) | (n2 - 0xDC00)) + 0x10000;
    if (keep) base::append_utf8(r_.scratch_, cp);
    return true;
}

// ---------------------------------------------------------------- numbers

bool Grammar::number(Number& out) {
    const std::size_t start = r_.index_;
    bool positive = true;
    if (peek() == '-') {
        positive = false;
        ++r_.index_;
    }
    if (r_.index_ >= r_.input_.size()) return error(text::eof_value);
    unsigned char c = static_cast<unsigned char>(r_.input_[r_.index_++]);
    std::uint64_t significand = 0;
    if (c == '0') {
        int next = peek();
        if (next >= '0' && next <= '9') return peek_error(text::invalid_number);
    } else if (c >= '1' && c <= '9') {
        significand = c - '0';
        // Nineteen digits always fit in 64 bits: only the ones after them are checked.
        const char* data = r_.input_.data();
        std::size_t i = r_.index_;
        const std::size_t unchecked_end = std::min(r_.input_.size(), i + 18);
        while (i < unchecked_end && static_cast<unsigned char>(data[i] - '0') <= 9) {
            significand = significand * 10 + static_cast<std::uint64_t>(data[i] - '0');
            ++i;
        }
        r_.index_ = i;
        for (;;) {
            int next = peek();
            if (next < '0' || next > '9') break;
            std::uint64_t digit = static_cast<std::uint64_t>(next - '0');
            if (significand > (UINT64_MAX - digit) / 10) {
                // Beyond 64 bits: the rest is read as a floating number.
                while (peek() >= '0' && peek() <= '9') ++r_.index_;
                return number_tail(positive, 1, start, out);
            }
            ++r_.index_;
            significand = significand * 10 + digit;
        }
    } else {
        return error(text::invalid_number);
    }
    int next = peek();
    if (next == '.' || next == 'e' || next == 'E') return number_tail(positive, significand, start, out);
    if (positive) {
        out.kind = Number::Kind::U64;
        out.u = significand;
        return true;
    }
    auto negated = static_cast<std::int64_t>(0 - significand);
    if (negated >= 0) {
        // -0 and integers below the signed range are floating numbers.
        out.kind = Number::Kind::F64;
        out.f = -static_cast<double>(significand);
        return true;
    }
    out.kind = Number::Kind::I64;
    out.i = negated;
    return true;
}

// The fraction and exponent of a floating number whose integer digits were read.
// `significand` only tells whether a digit so far was non-zero.
bool Grammar::number_tail(bool positive, std::uint64_t significand, std::size_t start, Number& out) {
    bool nonzero = significand != 0;
    if (peek() == '.') {
        ++r_.index_;
        bool digit = false;
        while (peek() >= '0' && peek() <= '9') {
            nonzero |= r_.input_[r_.index_] != '0';
            ++r_.index_;
            digit = true;
        }
        if (!digit) return peek_error(r_.index_ < r_.input_.size() ? text::invalid_number : text::eof_value);
    }
    if (peek() == 'e' || peek() == 'E') {
        ++r_.index_;
        bool positive_exp = true;
        if (peek() == '+') ++r_.index_;
        else if (peek() == '-') { positive_exp = false; ++r_.index_; }
        if (r_.index_ >= r_.input_.size()) return error(text::eof_value);
        unsigned char c = static_cast<unsigned char>(r_.input_[r_.index_++]);
        if (c < '0' || c > '9') return error(text::invalid_number);
        std::int64_t exp = c - '0';
        bool overflow = false;
        while (peek() >= '0' && peek() <= '9') {
            ++r_.index_;
            if (!overflow) {
                exp = exp * 10 + (r_.input_[r_.index_ - 1] - '0');
                if (exp > INT32_MAX) {
                    if (nonzero && positive_exp) return error(text::number_out_of_range);
                    overflow = true;
                }
            }
        }
        if (overflow) {
            out.kind = Number::Kind::F64;
            out.f = positive ? 0.0 : -0.0;
            return true;
        }
    }
    return float_from_text(start, out);
}

bool Grammar::float_from_text(std::size_t start, Number& out) {
    double value;
    if (!to_double(r_.input_.substr(start, r_.index_ - start), value)) return error(text::number_out_of_range);
    out.kind = Number::Kind::F64;
    out.f = value;
    return true;
}

// ---------------------------------------------------------------- containers

bool Grammar::end() {
    if (peek_ws() >= 0) return peek_error(text::trailing_characters);
    return true;
}

// ---------------------------------------------------------------- skipping

// A plain integer of up to 19 digits always reads, so it is only stepped
// over; anything else is read as a number, which judges it.
bool Grammar::skip_number() {
    const std::size_t start = r_.index_;
    const std::string_view in = r_.input_;
    std::size_t i = start + (in[start] == '-');
    const std::size_t digits = i;
    if (i < in.size() && in[i] == '0') {
        ++i;
    } else {
        // Eight digits at a time while eight bytes are left, then one by one.
        std::uint64_t ignored;
        for (unsigned n = 8; n == 8 && i + 8 <= in.size(); i += n) n = leading_digits(in.data() + i, ignored);
        while (i < in.size() && in[i] >= '0' && in[i] <= '9') ++i;
    }
    const bool plain = i > digits && i - digits <= 19 &&
                       (i == in.size() || (in[i] != '.' && in[i] != 'e' && in[i] != 'E' && (in[i] < '0' || in[i] > '9')));
    if (plain) {
        r_.index_ = i;
        return true;
    }
    Number ignored;
    return number(ignored);
}

// Every step is the one a read value takes, so a skipped value fails with the
// same texts at the same places; only its open brackets are kept on a byte
// stack instead of the nesting allowance, so any depth reads.
bool Grammar::skip() {
    // Most skipped values are texts and numbers, which need no brackets kept.
    if (int c = peek_ws(); c == '"') {
        eat();
        return skip_string();
    } else if (c == '-' || (c >= '0' && c <= '9')) {
        return skip_number();
    }
    std::string open;
    for (;;) {
        int c = peek_ws();
        bool opened = false;
        switch (c) {
            case -1: return peek_error(text::eof_value);
            case 'n': eat(); if (!ident("ull")) return false; break;
            case 't': eat(); if (!ident("rue")) return false; break;
            case 'f': eat(); if (!ident("alse")) return false; break;
            case '"': eat(); if (!skip_string()) return false; break;
            case '[': case '{':
                eat();
                open.push_back(static_cast<char>(c));
                opened = true;
                break;
            default:
                if (c != '-' && (c < '0' || c > '9')) return peek_error(text::expected_value);
                if (!skip_number()) return false;
        }
        // Up to the next value to skip, closing the containers that end here.
        bool first = opened;
        for (;;) {
            if (open.empty()) return true;
            const bool list = open.back() == '[';
            int more = list ? next_element(first) : next_key(first);
            if (more < 0) return false;
            if (more > 0) {
                if (!list && (!skip_string() || !colon())) return false;
                break;
            }
            eat();  // the closing bracket
            open.pop_back();
            first = false;
        }
    }
}

// ---------------------------------------------------------------- records

// Texts of records and lists; in this file so the scan is inlined.
bool read_string(Reader& r, std::string_view expected, std::string& out) {
    Grammar g(r);
    int c = g.peek_ws();
    if (c < 0) return g.peek_error(text::eof_value);
    if (c != '"') return g.invalid_type(expected);
    g.eat();
    std::string_view s;
    if (!g.scan_string<true>(s)) return false;
    out.assign(s);
    return true;
}

// Every step is the one the general grammar takes, or a shortcut that ends
// where that step would and hands anything unusual back to it, so messages
// and positions are the general steps' own.
namespace {

// Record after record of one type, members come in one order and one layout,
// so the bytes from the end of one value to the start of the next (comma,
// white space, the quoted name, colon, white space) repeat. Each thread keeps,
// for the last records it read, those bytes for each place in the record; a
// member whose bytes equal the ones kept for its place is taken at once.
// Only runs that the exact steps read, in ASCII, are kept: the exact steps
// depend on nothing but those bytes and the place (the first member has no
// comma), so they would read the same run the same way.
struct MemberRun {
    std::uint8_t length = 0;    // 0: nothing kept
    std::uint8_t name_end = 0;  // just past the name's closing quote
    std::int16_t field = -1;    // -1: a name the record does not know
    std::uint8_t misses = 0;    // members since the last that matched
    char bytes[64];
};

struct MemberLayout {
    const RecordInfo* owner = nullptr;
    std::array<MemberRun, 32> runs;
};

// A few record types at a time (a list of records and the records inside
// them); a type that takes another's cell starts afresh.
thread_local std::unique_ptr<std::array<MemberLayout, 8>> member_layouts;

MemberLayout& layout_of(const RecordInfo& info) {
    if (!member_layouts) member_layouts = std::make_unique<std::array<MemberLayout, 8>>();
    MemberLayout& layout = (*member_layouts)[(reinterpret_cast<std::uintptr_t>(&info) >> 4) & 7];
    if (layout.owner != &info) {
        layout.owner = &info;
        for (auto& run : layout.runs) run.length = 0;
    }
    return layout;
}

// Whether the `available` bytes at `at` start with the run.
[[gnu::always_inline]] inline bool starts_with_run(const char* at, std::size_t available, const MemberRun& run) {
    const std::size_t n = run.length;
    return n != 0 && n <= available && same_bytes(at, run.bytes, n);
}

// Keeps the run of `n` bytes at `at` (`available` readable) for its place,
// when it is ASCII and fits. A kept run is replaced only after its place
// missed twice running, so records that alternate between two shapes (an
// optional member given in every other one) keep one of them instead of
// copying a run on every member.
void keep_run(MemberRun& run, const char* at, std::size_t n, std::size_t available, std::size_t name_end, int field) {
    if (run.length != 0 && ++run.misses < 2) return;
    run.length = 0;
    run.misses = 0;
    if (n > sizeof run.bytes || !ascii_only(at, n)) return;
    if (available >= sizeof run.bytes) std::memcpy(run.bytes, at, sizeof run.bytes);
    else std::memcpy(run.bytes, at, n);
    run.name_end = static_cast<std::uint8_t>(name_end);
    run.field = static_cast<std::int16_t>(field);
    run.length = static_cast<std::uint8_t>(n);
}

}  // namespace

void forget_member_layouts() { member_layouts.reset(); }

bool Grammar::record_members(const RecordInfo& info, void* out) {
    const std::span<const FieldInfo> fields = info.fields;
    SeenFields seen(info);
    MemberLayout& layout = layout_of(info);
    bool first = true;
    for (std::size_t place = 0;; ++place) {
        const std::size_t start = r_.index_;
        int at;
        // A record read inside this one may have taken the cell of this type.
        if (MemberRun* run = place < layout.runs.size() && layout.owner == &info ? &layout.runs[place] : nullptr;
            run && starts_with_run(r_.input_.data() + start, r_.input_.size() - start, *run)) {
            // The same bytes as the exact steps read here last time: the same name, up to its value.
            first = false;
            run->misses = 0;
            at = run->field;
            if (at >= 0 && seen.test_and_set(static_cast<std::size_t>(at))) {
                r_.index_ = start + run->name_end;
                return custom(fmt::format("duplicate field `{}`", fields[static_cast<std::size_t>(at)].key));
            }
            r_.index_ = start + run->length;
        } else {
            // A comma right after the last value, white space and the next
            // name's quote; anything else takes the general step.
            if (const std::size_t k = first ? r_.input_.size() : after_comma(r_.input_, r_.index_);
                k < r_.input_.size() && r_.input_[k] == '"') {
                r_.index_ = k + 1;
            } else {
                const int more = next_key(first);
                if (more < 0) return false;
                if (more == 0) break;
            }
            std::string_view key;
            if (!scan_string<true>(key)) return false;
            const std::size_t name_end = r_.index_;
            at = find_field(info, key);
            if (at < 0 && info.refuse_unknown) return custom(unknown_field(info, key));
            if (at >= 0 && seen.test_and_set(static_cast<std::size_t>(at)))
                return custom(fmt::format("duplicate field `{}`", key));
            // The colon right after the name, or the general step.
            if (r_.index_ < r_.input_.size() && r_.input_[r_.index_] == ':') {
                ++r_.index_;
            } else if (!colon()) {
                return false;
            }
            // The value's own reader takes the same white space first.
            peek_ws();
            if (run)
                keep_run(*run, r_.input_.data() + start, r_.index_ - start, r_.input_.size() - start, name_end - start, at);
        }
        if (at >= 0) {
            if (!fields[static_cast<std::size_t>(at)].read(r_, out)) return false;
            continue;
        }
        // Texts and plain numbers, most unknown values, without the general skip's set-up.
        const int c = peek();
        if (c == '"') {
            eat();
            std::string_view ignored;
            if (!scan_string<false>(ignored)) return false;
        } else if (c == '-' || (c >= '0' && c <= '9')) {
            if (!skip_number()) return false;
        } else if (!skip()) {
            return false;
        }
    }
    if (const int missing = seen.first_missing(); missing >= 0)
        return custom(fmt::format("missing field `{}`", fields[static_cast<std::size_t>(missing)].key));
    return true;
}

// ---------------------------------------------------------------- describing what was found

bool Grammar::invalid_type(std::string_view expected) {
    int c = peek();
    std::string found;
    switch (c) {
        case 'n': ++r_.index_; if (!ident("ull")) return false; found = "null"; break;
        case 't': ++r_.index_; if (!ident("rue")) return false; found = "boolean `true`"; break;
        case 'f': ++r_.index_; if (!ident("alse")) return false; found = "boolean `false`"; break;
        case '"': {
            ++r_.index_;
            std::string_view s;
            if (!string(s)) return false;
            found = found_string(s);
            break;
        }
        case '[': found = "sequence"; break;
        case '{': found = "map"; break;
        default:
            if (c == '-' || (c >= '0' && c <= '9')) {
                Number n;
                if (!number(n)) return false;
                found = n.found();
                break;
            }
            return peek_error(text::expected_value);
    }
    custom(fmt::format("invalid type: {}, expected {}", found, expected));
    return fix();
}

// ---------------------------------------------------------------- generic values

// The bytes before a member's value, as offsets into the input.
struct Gap {
    std::size_t start, size;
};

// A container read whole: its elements in the store and their count.
// Returned in registers and written straight into the container's slot, so
// that nothing reads back the bytes just stored (such a read waits until the
// stores land).
struct Placed {
    void* data;
    std::uint32_t size;
    bool ok;
};

namespace {

// The values of the open containers, stacked until each closes and is
// copied at its exact size into the tree's store. Everything on the stacks
// lives in the store, so a value moves by its bytes and is dropped without
// a destructor.
template <class T>
class OpenStack {
public:
    OpenStack() = default;
    OpenStack(const OpenStack&) = delete;
    OpenStack& operator=(const OpenStack&) = delete;
    ~OpenStack() { ::operator delete(data_); }

    std::size_t size() const { return size_; }
    T* at(std::size_t i) { return reinterpret_cast<T*>(data_) + i; }
    // A slot for the next entry, not constructed.
    void* push() {
        if (size_ == capacity_) grow();
        return data_ + sizeof(T) * size_++;
    }
    void drop_to(std::size_t size) { size_ = size; }

private:
    void grow() {
        std::size_t capacity = capacity_ ? capacity_ * 2 : 256;
        auto* data = static_cast<unsigned char*>(::operator new(capacity * sizeof(T)));
        if (size_) std::memcpy(data, data_, size_ * sizeof(T));
        ::operator delete(data_);
        data_ = data;
        capacity_ = capacity;
    }

    unsigned char* data_ = nullptr;
    std::size_t size_ = 0, capacity_ = 0;
};

// Kept per thread, so their room outlives one parse.
thread_local OpenStack<Value> open_elements;
thread_local OpenStack<Member> open_members;

// The name tables of the large objects open at once, kept per thread so
// their room outlives one object and one parse.
struct NameTables {
    std::vector<std::vector<std::uint64_t>> tables;
    std::size_t used = 0;
};
thread_local NameTables name_tables;

// A large object's names by their places: an open-addressed table of
// (32 bits of the name's hash, place + 1), probed in turn.
class NameIndex {
public:
    NameIndex() = default;
    NameIndex(const NameIndex&) = delete;
    NameIndex& operator=(const NameIndex&) = delete;
    ~NameIndex() {
        if (level_ != none) --name_tables.used;
    }
    explicit operator bool() const { return level_ != none; }

    void make(std::size_t expected) {
        if (level_ == none) {
            if (name_tables.tables.size() <= name_tables.used) name_tables.tables.emplace_back();
            level_ = name_tables.used++;
        }
        std::size_t room = 64;
        while (room < expected * 2) room *= 2;
        slots().assign(room, 0);
        count_ = 0;
    }
    // `name` is not in the table yet.
    void add(std::string_view name, std::size_t place) { add_hashed(hash(name), place); }
    // The name the last `find` did not find.
    void add_found(std::size_t place) { add_hashed(last_hash_, place); }
    template <class NameAt>
    std::size_t find(std::string_view name, NameAt name_at) {
        const auto& table = name_tables.tables[level_];
        const std::uint64_t h = last_hash_ = hash(name);
        const std::size_t mask = table.size() - 1;
        for (std::size_t i = h & mask;; i = (i + 1) & mask) {
            const std::uint64_t slot = table[i];
            if (slot == 0) return npos;
            const std::size_t place = (slot & 0xFFFFFFFFu) - 1;
            if ((slot >> 32) == h && name_at(place) == name) return place;
        }
    }
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

private:
    static constexpr std::size_t none = static_cast<std::size_t>(-1);
    std::vector<std::uint64_t>& slots() { return name_tables.tables[level_]; }

    static std::uint64_t hash(std::string_view name) {
        std::uint64_t h = 0x9E3779B97F4A7C15ull ^ name.size();
        const char* p = name.data();
        std::size_t n = name.size();
        for (; n >= 8; p += 8, n -= 8) {
            std::uint64_t word;
            std::memcpy(&word, p, 8);
            h = (h ^ word) * 0xBF58476D1CE4E5B9ull;
            h ^= h >> 29;
        }
        // The last bytes as two words that may overlap (the size is in the seed).
        if (n >= 4) {
            std::uint32_t a, b;
            std::memcpy(&a, p, 4);
            std::memcpy(&b, p + n - 4, 4);
            h = (h ^ ((std::uint64_t{a} << 32) | b)) * 0xBF58476D1CE4E5B9ull;
        } else if (n) {
            const auto at = [p](std::size_t i) { return std::uint64_t{static_cast<unsigned char>(p[i])}; };
            h = (h ^ (at(0) | at(n / 2) << 8 | at(n - 1) << 16)) * 0xBF58476D1CE4E5B9ull;
        }
        h ^= h >> 32;
        h *= 0x94D049BB133111EBull;
        h ^= h >> 29;
        return h & 0xFFFFFFFFu;
    }
    void add_hashed(std::uint64_t h, std::size_t place) {
        if ((count_ + 1) * 2 > slots().size()) grow();
        put(slots(), (h << 32) | (place + 1));
        ++count_;
    }
    static void put(std::vector<std::uint64_t>& table, std::uint64_t slot) {
        const std::size_t mask = table.size() - 1;
        std::size_t i = (slot >> 32) & mask;
        while (table[i] != 0) i = (i + 1) & mask;
        table[i] = slot;
    }
    void grow() {
        std::vector<std::uint64_t> old(slots().size() * 2, 0);
        old.swap(slots());
        for (const std::uint64_t slot : old)
            if (slot != 0) put(slots(), slot);
    }

    std::size_t level_ = none;
    std::size_t count_ = 0;
    std::uint64_t last_hash_ = 0;
};

bool opens_container(int c) { return c == '[' || c == '{'; }

// One of 64 bits for a name, so that most names met once in an object are
// told apart from the earlier ones without comparing texts.
std::uint64_t name_bit(std::string_view name) { return std::uint64_t{1} << name_slot(name); }

// Whether the bytes at `i` are those of `gap`, earlier in the same input.
[[gnu::always_inline]] inline bool repeats_gap(std::string_view in, std::size_t i, const Gap& gap) {
    return i + gap.size < in.size() && same_bytes(in.data() + i, in.data() + gap.start, gap.size);
}

// Whether the text at `i` is `name` and the quote that closes it; `name`
// holds no quote, backslash or control byte, so the scan would end there too.
[[gnu::always_inline]] inline bool repeats_name(std::string_view in, std::size_t i, const String& name) {
    const std::size_t n = name.size();
    return i + n < in.size() && in[i + n] == '"' && same_bytes(in.data() + i, name.data(), n);
}

// Makes the null value at `slot` the container `c` opened.
[[gnu::always_inline]] inline void make_container(Value& slot, int c, const Placed& placed) {
    if (c == '[') Build::elements(Build::array_slot(slot), static_cast<Value*>(placed.data), placed.size);
    else Build::elements(Build::object_slot(slot), static_cast<Member*>(placed.data), placed.size);
}

}  // namespace

struct Grammar::Tree {
    Store& store;
    OpenStack<Value>& elements;
    OpenStack<Member>& members;
    // The last object closed at each of the first depths: the next object
    // there mostly repeats its names in the same order (lists of records),
    // so their stored copies are shared. Names from text with
    // escapes may hold quotes or backslashes, so only objects whose names
    // were all read plain are compared with the text byte for byte.
    struct Shape {
        const Member* members = nullptr;
        std::uint32_t size = 0;
    };
    std::array<Shape, 32> shapes{};
    // For the same objects, the bytes before each member's value (from the
    // end of the value before, or the opening brace): where they are in the
    // input and how many. The same bytes in the same place read as the same
    // comma, name and colon, so a member whose bytes repeat them is taken at
    // once. Only the first depths have a slot, so no two objects at
    // different depths share one.
    std::array<std::vector<Gap>, 32> gaps{};
    static constexpr std::uint8_t shaped_depth = 128 - 32;
    // Store bytes set aside for members of objects that then ended early or
    // grew past their shape; room is made only while this stays within the
    // input's size, so objects that keep breaking their shape cannot make
    // the store grow by more than that.
    std::size_t set_aside = 0;

    // A copy of `bytes` in the store, NUL-terminated; null when empty.
    const char* text(std::string_view bytes) {
        if (bytes.empty()) return nullptr;
        auto* at = static_cast<char*>(store.allocate(bytes.size() + 1, 1));
        copy_bytes(at, bytes.data(), bytes.size());
        at[bytes.size()] = '\0';
        return at;
    }
    template <class T>
    T* place(OpenStack<T>& stack, std::size_t base) {
        const std::size_t n = stack.size() - base;
        if (n == 0) return nullptr;
        auto* at = static_cast<T*>(store.allocate(n * sizeof(T), alignof(T)));
        // Most containers hold a few values, copied without a call.
        if (n <= 4) {
            for (std::size_t k = 0; k < n; ++k)
                std::memcpy(static_cast<void*>(at + k), static_cast<const void*>(stack.at(base + k)), sizeof(T));
        } else {
            std::memcpy(static_cast<void*>(at), static_cast<const void*>(stack.at(base)), n * sizeof(T));
        }
        stack.drop_to(base);
        return at;
    }
};

bool Grammar::value(Value& out) {
    auto* store = new Store();
    Tree tree{*store, open_elements, open_members};
    const std::size_t elements = open_elements.size(), members = open_members.size();
    Value made;
    if (!value_at(made, tree)) {
        open_elements.drop_to(elements);
        open_members.drop_to(members);
        new (&made) Value();
        delete store;
        return fix();
    }
    if (made.kind() >= Value::Kind::String) Build::attach(made, store);
    else delete store;
    out = std::move(made);
    return true;
}

// Inline in the containers' loops: most elements and members are scalars
// and texts, which need none of a container's state.
[[gnu::always_inline]] inline bool Grammar::scalar_at(Value& out, int c, Tree& tree) {
    switch (c) {
        case -1: return peek_error(text::eof_value);
        case 'n': ++r_.index_; if (!ident("ull")) return false; return true;
        case 't': ++r_.index_; if (!ident("rue")) return false; new (&out) Value(true); return true;
        case 'f': ++r_.index_; if (!ident("alse")) return false; new (&out) Value(false); return true;
        case '"': {
            ++r_.index_;
            std::string_view s;
            if (!scan_string<true>(s)) return false;
            Build::text(Build::string_slot(out), tree.text(s), s.size());
            return true;
        }
        default:
            if (c == '-' || (c >= '0' && c <= '9')) {
                // Most are plain integers, read without a call.
                if (plain_integer([&](auto v) { new (&out) Value(v); })) return true;
                Number n;
                if (!number(n)) return false;
                if (n.kind == Number::Kind::U64) new (&out) Value(n.u);
                else if (n.kind == Number::Kind::I64) new (&out) Value(n.i);
                else new (&out) Value(n.f);
                return true;
            }
            return peek_error(text::expected_value);
    }
}

// `out` is null, so a scalar is made over it in place.
bool Grammar::value_at(Value& out, Tree& tree) {
    int c = peek_ws();
    if (opens_container(c)) {
        const Placed placed = c == '[' ? array_at(tree) : object_at(tree);
        if (placed.ok) make_container(out, c, placed);
        return placed.ok;
    }
    return scalar_at(out, c, tree);
}

// At '['.
Placed Grammar::array_at(Tree& tree) {
    if (!enter()) return {nullptr, 0, false};
    const std::size_t base = tree.elements.size();
    bool first = true, ok = true;
    for (;;) {
        // A comma right after the last element, then white space and an
        // element that does not close the list: anything else takes the
        // general step, which finds the same place or the error.
        int more;
        if (const std::size_t k = first ? r_.input_.size() : after_comma(r_.input_, r_.index_);
            k < r_.input_.size() && r_.input_[k] != ']') {
            r_.index_ = k;
            more = 1;
        } else {
            more = next_element(first);
        }
        if (more <= 0) { ok = more == 0; break; }
        if (const int c = peek(); opens_container(c)) {
            // Its own elements are stacked while it is read, so its slot
            // is taken when it closes.
            const Placed placed = c == '[' ? array_at(tree) : object_at(tree);
            if (!placed.ok) {
                ok = false;
                break;
            }
            make_container(*new (tree.elements.push()) Value(), c, placed);
        } else if (!scalar_at(*new (tree.elements.push()) Value(), peek(), tree)) {
            ok = false;
            break;
        }
    }
    leave();
    if (!ok) {
        tree.elements.drop_to(base);
        keep_error([&] { end_seq(); });
        return {nullptr, 0, false};
    }
    const auto n = static_cast<std::uint32_t>(tree.elements.size() - base);
    Value* placed = tree.place(tree.elements, base);
    return {placed, n, end_seq()};
}

// One object being read: where its members go, how a repeated name is found,
// and the member being read. Its steps run for every member, so each is inline.
struct Grammar::ObjectRead {
    Grammar& g;
    Reader& r;
    Tree& tree;
    const std::size_t base;
    // Large objects find repeated names through an index; small ones
    // compare only names that share a bit of a cheap hash. The index is made
    // only when needed, since most objects are small and making and dropping
    // even an empty one is a cost on each of them.
    NameIndex index;
    std::uint64_t seen = 0;
    // An object that starts as its shape's did has its members written
    // straight into room for as many in the store; one that grows past
    // that goes on on the stack, like any other, and is copied when it closes.
    Member* room = nullptr;
    std::size_t room_size = 0, count = 0;
    // While the names equal the first ones of the last object closed at
    // this depth they are distinct (a stored object's names are), so they
    // need no look-up; at the first that differs, the look-up catches up.
    const bool shaped;
    Tree::Shape& shape_slot;
    std::vector<Gap>& gaps;
    const Member* shape;
    const std::size_t shape_size;
    bool plain_names = true;
    // The member being read: its place (`count` for a new name), its name
    // (null for a repeated one) and the first byte of its value. Kept apart
    // from the object, so it stays in registers across the value's read.
    struct Pending {
        bool first = true;
        std::size_t at = 0;
        const char* name = nullptr;
        std::size_t name_size = 0;
        int next = 0;
    };

    ObjectRead(Grammar& grammar, Tree& t)
        : g(grammar),
          r(grammar.r_),
          tree(t),
          base(t.members.size()),
          shaped(grammar.r_.depth_ > Tree::shaped_depth),
          shape_slot(t.shapes[grammar.r_.depth_ % t.shapes.size()]),
          gaps(t.gaps[grammar.r_.depth_ % t.gaps.size()]),
          shape(shaped ? shape_slot.members : nullptr),
          shape_size(shape_slot.size) {}

    Member* member_at(std::size_t k) const { return room ? room + k : tree.members.at(base + k); }
    Member* new_member() {
        if (room && count == room_size) {
            for (std::size_t k = 0; k < count; ++k) std::memcpy(tree.members.push(), static_cast<void*>(room + k), sizeof(Member));
            tree.set_aside += room_size * sizeof(Member);
            room = nullptr;
        }
        return room ? room + count : static_cast<Member*>(tree.members.push());
    }
    void make_index(std::size_t size) {
        index.make(size);
        for (std::size_t k = 0; k < size; ++k) index.add(member_at(k)->first.view(), k);
    }
    // Called for every new member: only the test is inline.
    __attribute__((always_inline)) void remember() {
        if (index) {
            // Its name was looked up in the index and not found.
            index.add_found(count);
        } else if (count + 1 == 16) {
            make_index(count + 1);
        }
    }
    void make_room() {
        if (tree.set_aside + shape_size * sizeof(Member) > r.input_.size()) return;
        room = static_cast<Member*>(tree.store.allocate(shape_size * sizeof(Member), alignof(Member)));
        room_size = shape_size;
    }
    void leave_shape() {
        shape = nullptr;
        for (std::size_t k = 0; k < count; ++k) seen |= name_bit(member_at(k)->first.view());
        if (count >= 16) make_index(count);
    }

    __attribute__((always_inline)) int name_step(Pending& m);
    __attribute__((always_inline)) bool read_name(Pending& m);
    __attribute__((always_inline)) bool read_colon(Pending& m);
    __attribute__((always_inline)) bool value_step(const Pending& m);
    __attribute__((always_inline)) Placed finish(bool ok);
};

// Up to the next member's value: 1 when one follows (`next` its first byte),
// 0 at the closing brace, below 0 on an error.
inline int Grammar::ObjectRead::name_step(Pending& m) {
    m.at = count;
    const std::size_t gap_start = r.index_;
    if (shape && count < shape_size && count < gaps.size() && repeats_gap(r.input_, gap_start, gaps[count])) {
        m.name = shape[count].first.data();
        m.name_size = shape[count].first.size();
        r.index_ = gap_start + gaps[count].size;
        m.first = false;
        if (count == 0) make_room();
        // The bytes kept end where a value started, which is mostly where one starts again.
        m.next = g.peek();
        if (m.next <= ' ') m.next = g.peek_ws();
        return 1;
    }
    // As in lists: a comma right after the last value, white space and
    // the next name's quote, or the general step.
    int more;
    if (const std::size_t k = m.first ? r.input_.size() : after_comma(r.input_, r.index_);
        k < r.input_.size() && r.input_[k] == '"') {
        r.index_ = k + 1;
        more = 1;
    } else {
        more = g.next_key(m.first);
    }
    if (more <= 0) return more;
    if (!read_name(m) || !read_colon(m)) return -1;
    if (shaped) {
        if (gaps.size() <= count) gaps.resize(count + 1);
        gaps[count] = {gap_start, r.index_ - gap_start};
    }
    return 1;
}

// A name whose opening quote was eaten, and where it goes.
inline bool Grammar::ObjectRead::read_name(Pending& m) {
    if (shape && count < shape_size && repeats_name(r.input_, r.index_, shape[count].first)) {
        m.name = shape[count].first.data();
        m.name_size = shape[count].first.size();
        r.index_ += m.name_size + 1;
        if (count == 0) make_room();
        return true;
    }
    if (shape) leave_shape();
    std::string_view key;
    if (!g.scan_string<true>(key)) return false;
    plain_names = plain_names && key.data() != r.scratch_.data();
    if (!index) {
        const std::uint64_t bit = name_bit(key);
        if (seen & bit) {
            for (std::size_t k = 0; k < count; ++k)
                if (member_at(k)->first == key) {
                    m.at = k;
                    break;
                }
        }
        seen |= bit;
    } else if (const std::size_t found = index.find(key, [&](std::size_t k) { return member_at(k)->first.view(); });
               found != NameIndex::npos) {
        m.at = found;
    }
    // `key` may view the scratch buffer, which the value's own strings reuse.
    m.name = m.at < count ? nullptr : tree.text(key);
    m.name_size = key.size();
    return true;
}

// Most members have the colon right after the name, or after one space, and
// at most one space after it; anything else takes the general steps.
inline bool Grammar::ObjectRead::read_colon(Pending& m) {
    if (std::size_t i = r.index_;
        i + 3 < r.input_.size() && (r.input_[i] == ':' || (r.input_[i] == ' ' && r.input_[++i] == ':'))) {
        const auto after = static_cast<unsigned char>(r.input_[i + 1]);
        const auto second = static_cast<unsigned char>(r.input_[i + 2]);
        if (after > ' ') {
            r.index_ = i + 1;
            m.next = after;
        } else if (after == ' ' && second > ' ') {
            r.index_ = i + 2;
            m.next = second;
        } else {
            r.index_ = i + 1;
            m.next = g.peek_ws();
        }
        return true;
    }
    if (!g.colon()) return false;
    m.next = g.peek_ws();
    return true;
}

// The member's value, read into its place.
inline bool Grammar::ObjectRead::value_step(const Pending& m) {
    if (!opens_container(m.next)) {
        // A scalar or text stacks nothing, so it is read in its place.
        // A repeated name's old value lives in the store and is dropped.
        Member* member = m.at < count ? member_at(m.at) : nullptr;
        if (!member) {
            member = new_member();
            Build::text(*new (&member->first) json::String(), m.name, m.name_size);
        }
        if (!g.scalar_at(*new (&member->second) Value(), m.next, tree)) return false;
        if (m.at == count) {
            if (!shape) remember();
            ++count;
        }
        return true;
    }
    const Placed placed = m.next == '[' ? g.array_at(tree) : g.object_at(tree);
    if (!placed.ok) return false;
    if (m.at < count) {
        // A repeated name keeps its first place and takes the last value;
        // the value it had lives in the store, so it is overwritten.
        make_container(*new (&member_at(m.at)->second) Value(), m.next, placed);
        return true;
    }
    Member* member = new_member();
    Build::text(*new (&member->first) json::String(), m.name, m.name_size);
    make_container(*new (&member->second) Value(), m.next, placed);
    if (!shape) remember();
    ++count;
    return true;
}

// The members placed at their exact size, the shape kept for the next object
// at this depth, and the closing brace.
inline Placed Grammar::ObjectRead::finish(bool ok) {
    if (!ok) {
        tree.members.drop_to(base);
        g.keep_error([&] { g.end_map(); });
        return {nullptr, 0, false};
    }
    const auto n = static_cast<std::uint32_t>(count);
    Member* placed = room;
    if (room) tree.set_aside += (room_size - count) * sizeof(Member);
    else placed = tree.place(tree.members, base);
    if (shaped && n) {
        if (plain_names) {
            shape_slot = {placed, n};
        } else {
            // Its names are not kept for the next object, so neither are
            // the bytes before them.
            shape_slot = {};
            gaps.clear();
        }
    }
    return {placed, n, g.end_map()};
}

// At '{'.
Placed Grammar::object_at(Tree& tree) {
    if (!enter()) return {nullptr, 0, false};
    // An empty object, common in real documents, needs none of the state below.
    if (peek_ws() == '}') {
        leave();
        ++r_.index_;
        return {nullptr, 0, true};
    }
    ObjectRead object(*this, tree);
    ObjectRead::Pending member;
    bool ok = true;
    for (;;) {
        if (const int more = object.name_step(member); more <= 0) {
            ok = more == 0;
            break;
        }
        if (!object.value_step(member)) {
            ok = false;
            break;
        }
    }
    leave();
    return object.finish(ok);
}

}  // namespace detail

std::string DecodeError::text() const {
    if (line == 0) return message;
    return fmt::format("{} at line {} column {}", message, line, column);
}

bool Reader::custom(std::string message) { return detail::Grammar(*this).custom(std::move(message)); }
bool Reader::fix() { return detail::Grammar(*this).fix(); }

bool Codec<Value>::read(Reader& r, Value& out) { return detail::Grammar(r).value(out); }

Decoded<Value> parse(std::string_view text) { return decode_text<Value>(text); }
Decoded<Value> parse_bytes(std::string_view bytes) { return decode_bytes<Value>(bytes); }

}  // namespace json
