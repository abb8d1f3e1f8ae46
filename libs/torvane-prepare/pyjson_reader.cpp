/*
 * Turns JSON text into a Value tree in one forward pass by recursive descent. The read methods of
 * Reader share one cursor, a depth counter and one error slot. A read that succeeds leaves the
 * cursor just past what it consumed; one that fails records a message with a byte offset and
 * returns false, and its callers return at once until document() turns the slot into the error.
 * Members works beside the object reader and folds repeated keys together as the entries arrive.
 */
#include <charconv>
#include <cstring>
#include <limits>
#include <unordered_set>

#include <fmt/format.h>

#include "base/utf8.hpp"
#include "torvane-prepare/pyjson.hpp"

namespace torvane_prepare::pyjson {
namespace {

// Objects with more members than this get a look-up table of their keys
// while they are read, so a repeated key is found without a scan and a big
// index file is not quadratic.
constexpr std::size_t indexed_members = 16;

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The entries of one object being read, with the table of its keys once it is big.
class Members {
public:
    // The table holds positions in the vector, and its hash and equality fetch the keys through a
    // pointer to that vector. Positions stay right when the vector grows and moves its entries,
    // but the vector object itself must stay where it is while this one is in use.
    explicit Members(std::vector<Entry>& entries) : entries_(entries), index_(0, Hash{&entries}, Same{&entries}) {}

    // Appends the last entry, or gives its value to the earlier entry of the same key.
    void settle_last() {
        const std::size_t last = entries_.size() - 1;
        if (!indexed_) {
            // While the object is small, the new key is compared with each one before it.
            // {"a":1,"b":2,"a":3} ends as a = 3, b = 2: the first place with the last value, as in
            // a Python dict.
            for (std::size_t i = 0; i < last; ++i) {
                if (entries_[i].key == entries_[last].key) {
                    take_last(i);
                    return;
                }
            }
            // Reached only when the last key is new, so the positions entered here all have
            // different keys. The sixteenth member fills the table, and from the next one on
            // look-ups go through it.
            if (entries_.size() >= indexed_members) {
                indexed_ = true;
                index_.reserve(entries_.size() * 2);
                for (std::size_t i = 0; i < entries_.size(); ++i) index_.insert(i);
            }
            return;
        }
        // The hash reads the key at position last, so the entry has to be in the vector before
        // this call. When an equal key is found, the set keeps the earlier position and does not
        // store last, so removing the last entry leaves no stale position behind.
        const auto [at, inserted] = index_.insert(last);
        if (!inserted) take_last(*at);
    }

private:
    struct Hash {
        const std::vector<Entry>* entries;
        std::size_t operator()(std::size_t i) const { return std::hash<std::string_view>()((*entries)[i].key); }
    };
    struct Same {
        const std::vector<Entry>* entries;
        bool operator()(std::size_t a, std::size_t b) const { return (*entries)[a].key == (*entries)[b].key; }
    };

    // Only the value moves; the earlier key stays untouched, which keeps its hash in the table
    // valid.
    void take_last(std::size_t earlier) {
        entries_[earlier].value = std::move(entries_.back().value);
        entries_.pop_back();
    }

    std::vector<Entry>& entries_;
    std::unordered_set<std::size_t, Hash, Same> index_;
    bool indexed_ = false;
};

class Reader {
public:
    explicit Reader(std::string_view text) : in_(text) {}

    base::Result<Value> document() {
        Value value;
        skip_space();
        if (!read_value(value)) return failure();
        skip_space();
        // One value makes a document: "1 2" gives "Extra data at byte 2".
        if (pos_ != in_.size()) {
            fail_at("Extra data", pos_);
            return failure();
        }
        return value;
    }

private:
    base::unexpected<base::Error> failure() {
        return base::fail(fmt::format("{} at byte {}", message_, error_at_));
    }

    // Returns false in every case, so a read method can record the failure and leave in a single
    // return statement. The message is copied, so a temporary string may be passed in.
    bool fail_at(std::string_view message, std::size_t at) {
        message_ = message;
        error_at_ = at;
        return false;
    }

    void skip_space() {
        while (pos_ < in_.size() && is_space(in_[pos_])) ++pos_;
    }

    bool at_end() const { return pos_ >= in_.size(); }

    // substr stops at the end of the text, so a word broken off there compares unequal. What
    // follows the word is not looked at: "nullx" reads as null and then fails as extra data at
    // byte 4.
    bool keyword(std::string_view word) const { return in_.substr(pos_, word.size()) == word; }

    // The first character picks the kind, so the caller must have skipped white space. Misspelt
    // words break out of the switch to the shared failure below it, with the cursor still at the
    // start of the value.
    bool read_value(Value& out) {
        if (at_end()) return fail_at("Expecting value", pos_);
        switch (in_[pos_]) {
            case '"': {
                std::string text;
                if (!read_string(text)) return false;
                out = Value(std::move(text));
                return true;
            }
            case '{': return read_object(out);
            case '[': return read_array(out);
            case 'n':
                if (!keyword("null")) break;
                pos_ += 4;
                out = Value();
                return true;
            case 't':
                if (!keyword("true")) break;
                pos_ += 4;
                out = Value(true);
                return true;
            case 'f':
                if (!keyword("false")) break;
                pos_ += 5;
                out = Value(false);
                return true;
            case 'N':
                if (!keyword("NaN")) break;
                pos_ += 3;
                out = Value(std::numeric_limits<double>::quiet_NaN());
                return true;
            case 'I':
                if (!keyword("Infinity")) break;
                pos_ += 8;
                out = Value(std::numeric_limits<double>::infinity());
                return true;
            case '-':
                // Tested before read_number, which wants a digit after the minus and would refuse
                // this spelling.
                if (in_.substr(pos_ + 1, 8) == "Infinity") {
                    pos_ += 9;
                    out = Value(-std::numeric_limits<double>::infinity());
                    return true;
                }
                return read_number(out);
            default:
                if (is_digit(in_[pos_])) return read_number(out);
                break;
        }
        return fail_at("Expecting value", pos_);
    }

    bool read_number(Value& out) {
        const std::size_t start = pos_;
        std::size_t at = pos_;
        if (in_[at] == '-') ++at;
        if (at >= in_.size() || !is_digit(in_[at])) return fail_at("Expecting value", start);
        // A leading zero stands alone: "012" reads as 0, and the "12" is left over for the caller
        // to refuse.
        if (in_[at] == '0') {
            ++at;
        } else {
            while (at < in_.size() && is_digit(in_[at])) ++at;
        }
        bool is_float = false;
        // The point belongs to the number only when a digit follows. For "1." the number ends as
        // the integer 1 and the point is left unread.
        if (at + 1 < in_.size() && in_[at] == '.' && is_digit(in_[at + 1])) {
            is_float = true;
            at += 2;
            while (at < in_.size() && is_digit(in_[at])) ++at;
        }
        if (at < in_.size() && (in_[at] == 'e' || in_[at] == 'E')) {
            // The exponent is tried on an index of its own, so "2e+" leaves `at` on the 'e' and
            // the number stays the integer 2.
            std::size_t digits = at + 1;
            if (digits < in_.size() && (in_[digits] == '+' || in_[digits] == '-')) ++digits;
            if (digits < in_.size() && is_digit(in_[digits])) {
                is_float = true;
                at = digits;
                while (at < in_.size() && is_digit(in_[at])) ++at;
            }
        }
        pos_ = at;
        const std::string_view text = in_.substr(start, at - start);
        if (!is_float) {
            // Python's integers have no negative zero, so "-0" becomes "0"; "-0.0" takes the float
            // way and keeps its sign.
            out = Value(Int{text == "-0" ? std::string("0") : std::string(text)});
            return true;
        }
        out = Value(to_double(text));
        return true;
    }

    // The nearest double; past the double's range, infinity or zero as
    // Python's float() gives them.
    static double to_double(std::string_view text) {
        double value = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        (void)end;
        // from_chars reports overflow and underflow with the same error, so the text itself has to
        // tell which it was: "-1e400" gives minus infinity, "-1e-400" gives -0.0.
        if (error != std::errc::result_out_of_range) return value;
        const bool negative = text.front() == '-';
        const double sign = negative ? -1.0 : 1.0;
        return too_large(text) ? sign * std::numeric_limits<double>::infinity() : sign * 0.0;
    }

    // Whether a number whose digits are not all zero lies at or above 1: the
    // decimal exponent of its first non-zero digit is not negative.
    static bool too_large(std::string_view text) {
        if (text.front() == '-') text.remove_prefix(1);
        const auto e_at = text.find_first_of("eE");
        const std::string_view mantissa = text.substr(0, e_at);
        long long exponent = 0;
        if (e_at != std::string_view::npos) {
            std::string_view digits = text.substr(e_at + 1);
            const bool negative = digits.front() == '-';
            if (digits.front() == '+' || digits.front() == '-') digits.remove_prefix(1);
            for (char c : digits) {
                exponent = exponent * 10 + (c - '0');
                if (exponent > 1'000'000'000) break;  // far past any double either way
            }
            if (negative) exponent = -exponent;
        }
        const auto point = mantissa.find('.');
        const std::size_t whole = point == std::string_view::npos ? mantissa.size() : point;
        long long first = 0;  // decimal exponent of the first non-zero digit
        // The first digit has the exponent whole - 1, and each later one is one lower. For
        // "0.001e5" whole is 1, the zeros count down from 0, the digit 1 stands at -3, and -3 + 5
        // = 2 means too large.
        long long place = static_cast<long long>(whole) - 1;
        for (char c : mantissa) {
            if (c == '.') continue;
            if (c != '0') {
                first = place;
                break;
            }
            --place;
        }
        return first + exponent >= 0;
    }

    bool read_hex4(unsigned& unit) {
        if (pos_ + 4 > in_.size()) return fail_at("Invalid \\uXXXX escape", pos_);
        unit = 0;
        for (std::size_t i = 0; i < 4; ++i) {
            const int digit = hex_value(in_[pos_ + i]);
            if (digit < 0) return fail_at("Invalid \\uXXXX escape", pos_);
            unit = unit * 16 + static_cast<unsigned>(digit);
        }
        pos_ += 4;
        return true;
    }

    bool read_unicode_escape(std::string& out) {
        unsigned unit = 0;
        if (!read_hex4(unit)) return false;
        char32_t code_point = unit;
        if (unit >= 0xD800 && unit <= 0xDBFF && in_.substr(pos_, 2) == "\\u") {
            const std::size_t second_at = pos_;
            pos_ += 2;
            unsigned low = 0;
            if (!read_hex4(low)) return false;
            if (low >= 0xDC00 && low <= 0xDFFF) {
                code_point = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
            } else {
                // The second escape is no partner, so the cursor goes back to it and the lone
                // surrogate is reported right after the first escape.
                pos_ = second_at;
            }
        }
        if (code_point >= 0xD800 && code_point <= 0xDFFF)
            return fail_at("Lone surrogate (Python keeps it; Torvane's files have none)", pos_);
        base::append_utf8(out, code_point);
        return true;
    }

    bool read_string(std::string& out) {
        ++pos_;  // the opening quote
        for (;;) {
            const std::size_t run = pos_;
            while (pos_ < in_.size()) {
                // Compared as unsigned: in a signed char the bytes of UTF-8 sequences, 0x80 and
                // up, would be negative and pass for control characters.
                const auto c = static_cast<unsigned char>(in_[pos_]);
                if (c == '"' || c == '\\' || c < 0x20) break;
                ++pos_;
            }
            out.append(in_.data() + run, pos_ - run);
            if (at_end() || static_cast<unsigned char>(in_[pos_]) < 0x20)
                return fail_at("Unterminated string or control character", pos_);
            if (in_[pos_] == '"') {
                ++pos_;
                return true;
            }
            ++pos_;  // the backslash
            if (at_end()) return fail_at("Unterminated string", pos_);
            const char letter = in_[pos_++];
            switch (letter) {
                case '"': out += '"'; break;
                case '/': out += '/'; break;
                case '\\': out += '\\'; break;
                case 'b': out += '\b'; break;
                case 'f': out += '\f'; break;
                case 'n': out += '\n'; break;
                case 'r': out += '\r'; break;
                case 't': out += '\t'; break;
                case 'u':
                    if (!read_unicode_escape(out)) return false;
                    break;
                default: return fail_at("Invalid \\escape", pos_);
            }
        }
    }

    bool enter() {
        // Counts open arrays and objects together, which bounds the recursion through read_value.
        // Each successful enter() is matched by a decrement where the container closes; a failed
        // read leaves the count raised, but then nothing more is read.
        if (++depth_ > max_depth) return fail_at(fmt::format("Nesting deeper than {} levels", max_depth), pos_);
        ++pos_;  // the opening bracket
        return true;
    }

    bool read_array(Value& out) {
        if (!enter()) return false;
        Array items;
        skip_space();
        if (!at_end() && in_[pos_] == ']') {
            ++pos_;
        } else {
            for (;;) {
                // The element is read straight into its place; the nested call fills containers of
                // its own, so the reference to the last item holds. A comma must be followed by a
                // value: "[1,]" fails with "Expecting value at byte 3".
                items.emplace_back();
                if (!read_value(items.back())) return false;
                skip_space();
                if (!at_end() && in_[pos_] == ',') {
                    ++pos_;
                    skip_space();
                    continue;
                }
                if (!at_end() && in_[pos_] == ']') {
                    ++pos_;
                    break;
                }
                return fail_at("Expecting ',' delimiter", pos_);
            }
        }
        --depth_;
        out = Value(std::move(items));
        return true;
    }

    bool read_object(Value& out) {
        if (!enter()) return false;
        std::vector<Entry> entries;
        skip_space();
        if (!at_end() && in_[pos_] == '}') {
            ++pos_;
        } else {
            // Refers to entries, so it lives only in this branch and is gone before entries is
            // moved into the Object.
            Members members(entries);
            for (;;) {
                skip_space();
                // Also reached after a comma, so {"a":1,} fails here, at the closing brace.
                if (at_end() || in_[pos_] != '"')
                    return fail_at("Expecting property name enclosed in double quotes", pos_);
                entries.emplace_back();
                if (!read_string(entries.back().key)) return false;
                skip_space();
                if (at_end() || in_[pos_] != ':') return fail_at("Expecting ':' delimiter", pos_);
                ++pos_;
                skip_space();
                if (!read_value(entries.back().value)) return false;
                // Comes after the value is read, since settling may move that value to an earlier
                // entry and remove this one.
                members.settle_last();
                skip_space();
                if (!at_end() && in_[pos_] == ',') {
                    ++pos_;
                    continue;
                }
                if (!at_end() && in_[pos_] == '}') {
                    ++pos_;
                    break;
                }
                return fail_at("Expecting ',' delimiter", pos_);
            }
        }
        --depth_;
        out = Value(Object(std::move(entries)));
        return true;
    }

    // A view of the caller's text. Strings and integer digits are copied out of it, so the
    // finished Value does not point into it.
    std::string_view in_;
    std::size_t pos_ = 0;
    std::size_t depth_ = 0;
    std::string message_;
    std::size_t error_at_ = 0;
};

}  // namespace

base::Result<Value> parse_document(std::string_view text) { return Reader(text).document(); }

}  // namespace torvane_prepare::pyjson
