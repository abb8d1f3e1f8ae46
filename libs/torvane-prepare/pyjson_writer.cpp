/*
 * Turns a Value tree into JSON text, appending to one string while dump_value recurses. The
 * options choose only separators and line breaks. Strings and object keys both go through
 * write_str, floats through float_repr, and integers are copied as their stored digits. float_repr
 * takes the shortest digits from to_chars and lays them out again in Python's form.
 */
#include <charconv>
#include <cmath>
#include <cstring>

#include "base/utf8.hpp"
#include "torvane-prepare/pyjson.hpp"

namespace torvane_prepare::pyjson {
namespace {

constexpr char hex_digits[] = "0123456789abcdef";

void append_unit(std::string& out, unsigned unit) {
    char escape[6] = {'\\', 'u', hex_digits[(unit >> 12) & 15], hex_digits[(unit >> 8) & 15],
                      hex_digits[(unit >> 4) & 15], hex_digits[unit & 15]};
    out.append(escape, sizeof escape);
}

// One byte of printable ASCII other than the quote and the backslash: copied as it is.
bool plain(unsigned char c) { return c >= 0x20 && c <= 0x7E && c != '"' && c != '\\'; }

// Reads the indent without a check, so callers test that it is set. An indent of 0 still breaks
// the line, only without spaces, unlike no indent at all.
void new_line(std::string& out, const Options& options, std::size_t depth) {
    out += '\n';
    out.append(*options.indent * depth, ' ');
}

}  // namespace

std::string float_repr(double value) {
    // These are spelt here because to_chars would write "nan" and "inf".
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    // Both zeros compare equal to 0, so only the sign bit tells -0.0 from 0.0.
    if (value == 0) return std::signbit(value) ? "-0.0" : "0.0";

    // The shortest digits that read back as this double, in the form d.ddde±x.
    char buffer[64];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    std::string_view text(buffer, static_cast<std::size_t>(written.ptr - buffer));
    std::string out;
    if (text.front() == '-') {
        out += '-';
        text.remove_prefix(1);
    }
    const auto e_at = text.find('e');
    // The digits without their point: 0.00015 arrives as 1.5e-04 and becomes "15" with exponent
    // -4.
    std::string digits;
    for (char c : text.substr(0, e_at))
        if (c != '.') digits += c;
    int exponent = 0;
    std::string_view exponent_text = text.substr(e_at + 1);
    if (exponent_text.front() == '+') exponent_text.remove_prefix(1);
    std::from_chars(exponent_text.data(), exponent_text.data() + exponent_text.size(), exponent);
    const int n = static_cast<int>(digits.size());

    // Python's limits for exponent form: 0.0001 is still written out, 0.00001 becomes "1e-05";
    // 1e15 is written out, 1e16 becomes "1e+16". The exponent has at least two digits.
    if (exponent < -4 || exponent >= 16) {
        out += digits[0];
        if (n > 1) {
            out += '.';
            out.append(digits, 1);
        }
        out += 'e';
        out += exponent < 0 ? '-' : '+';
        const int magnitude = exponent < 0 ? -exponent : exponent;
        if (magnitude < 10) out += '0';
        out += std::to_string(magnitude);
    } else if (exponent >= 0) {
        // The point falls inside the digits: 12.5 has "125" and exponent 1, so it goes after the
        // second digit.
        if (exponent + 1 < n) {
            out.append(digits, 0, static_cast<std::size_t>(exponent) + 1);
            out += '.';
            out.append(digits, static_cast<std::size_t>(exponent) + 1);
        } else {
            // Zeros fill up to the units place, and ".0" marks a float: 1200.0 has "12" and
            // exponent 3, which gives 3 + 1 - 2 = 2 zeros.
            out += digits;
            out.append(static_cast<std::size_t>(exponent + 1 - n), '0');
            out += ".0";
        }
    } else {
        out += "0.";
        // 0.0015 has "15" and exponent -3, so two zeros follow the point.
        out.append(static_cast<std::size_t>(-exponent - 1), '0');
        out += digits;
    }
    return out;
}

void write_str(std::string& out, std::string_view text) {
    out += '"';
    std::size_t i = 0;
    while (i < text.size()) {
        // Runs of plain ASCII are copied whole.
        std::size_t run = i;
        while (run < text.size() && plain(static_cast<unsigned char>(text[run]))) ++run;
        out.append(text.data() + i, run - i);
        i = run;
        if (i == text.size()) break;
        const auto c = static_cast<unsigned char>(text[i]);
        switch (c) {
            case '"': out += "\\\""; ++i; continue;
            case '\\': out += "\\\\"; ++i; continue;
            case '\b': out += "\\b"; ++i; continue;
            case '\t': out += "\\t"; ++i; continue;
            case '\n': out += "\\n"; ++i; continue;
            case '\f': out += "\\f"; ++i; continue;
            case '\r': out += "\\r"; ++i; continue;
            default: break;
        }
        if (c < 0x80) {
            append_unit(out, c);
            ++i;
            continue;
        }
        std::string_view rest = text.substr(i);
        const char32_t code_point = base::take_code_point(rest);
        // take_code_point shortens rest by the bytes it took, so the new position follows from
        // what remains.
        i = text.size() - rest.size();
        if (code_point > 0xFFFF) {
            const char32_t offset = code_point - 0x10000;
            append_unit(out, 0xD800 + static_cast<unsigned>(offset >> 10));
            append_unit(out, 0xDC00 + static_cast<unsigned>(offset & 0x3FF));
        } else {
            append_unit(out, static_cast<unsigned>(code_point));
        }
    }
    out += '"';
}

void dump_value(std::string& out, const Value& value, const Options& options, std::size_t depth) {
    switch (value.kind()) {
        case Value::Kind::Null: out += "null"; return;
        case Value::Kind::Bool: out += *value.as_bool() ? "true" : "false"; return;
        case Value::Kind::Int: out += value.as_int()->text; return;
        case Value::Kind::Float: out += float_repr(*value.as_float()); return;
        case Value::Kind::Str: write_str(out, *value.as_str()); return;
        case Value::Kind::Array: {
            const Array& items = *value.as_array();
            // An empty array is closed on the spot; going on would put a line break between its
            // brackets when an indent is set.
            if (items.empty()) {
                out += "[]";
                return;
            }
            out += '[';
            for (std::size_t i = 0; i < items.size(); ++i) {
                if (i > 0) out += options.item_separator;
                if (options.indent) new_line(out, options, depth + 1);
                dump_value(out, items[i], options, depth + 1);
            }
            // The closing bracket goes back to the container's own depth, one level out from its
            // items, and no separator follows the last item.
            if (options.indent) new_line(out, options, depth);
            out += ']';
            return;
        }
        case Value::Kind::Object: {
            const auto& entries = value.as_object()->entries();
            if (entries.empty()) {
                out += "{}";
                return;
            }
            out += '{';
            for (std::size_t i = 0; i < entries.size(); ++i) {
                if (i > 0) out += options.item_separator;
                if (options.indent) new_line(out, options, depth + 1);
                write_str(out, entries[i].key);
                out += options.key_separator;
                dump_value(out, entries[i].value, options, depth + 1);
            }
            if (options.indent) new_line(out, options, depth);
            out += '}';
            return;
        }
    }
}

// Starts at depth 0, so the outermost closing bracket stands at the left margin.
std::string dumps(const Value& value, const Options& options) {
    std::string out;
    dump_value(out, value, options, 0);
    return out;
}

}  // namespace torvane_prepare::pyjson
