// The pack's options, its settings pages, and the queries the effect
// settings ask of the options.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "base/unicode.hpp"
#include "base/utf8.hpp"
#include "torvane-shader-api/manifest/checking.hpp"
#include "torvane-shader-api/manifest/texts.hpp"

namespace torvane_shader_api::checking {

namespace {

using texts::quote;
using Kind = TomlValue::Kind;

// The kind is tested first, so a true result also means that `integer` is the member to read and
// that casting it to 32 bits loses nothing.
bool is_i32(const TomlValue& v) {
    return v.kind == Kind::Integer && v.integer >= std::numeric_limits<std::int32_t>::min() &&
           v.integer <= std::numeric_limits<std::int32_t>::max();
}

// The value narrowed to single precision, when it is a number that stays finite there.
std::optional<float> finite_f32(const TomlValue& v) {
    double d = 0;
    if (v.kind == Kind::Integer) d = static_cast<double>(v.integer);
    else if (v.kind == Kind::Float) d = v.number;
    else return std::nullopt;
    // Tested before the cast, because a double beyond the float range has no defined conversion.
    // NaN and the infinities are refused too.
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) return std::nullopt;
    return static_cast<float>(d);
}

// The refusal for a key that belongs to another option type; the checks below return it directly.
base::unexpected<base::Error> not_for(std::string_view key, std::string_view type) {
    return base::fail(fmt::format("{} doesn't apply to type = {}", key, quote(type)));
}

// Keys of other types are refused before the default is looked at, so a stray `step` is reported
// even when the default is wrong as well.
base::Result<OptionKind> check_bool(const RawOption& o) {
    if (o.min || o.max) return not_for("min/max", o.type);
    if (o.step) return not_for("step", o.type);
    if (o.values) return not_for("values", o.type);
    if (o.default_value.kind != Kind::Boolean) return base::fail("default must be true or false");
    return BoolOption{o.default_value.boolean};
}

base::Result<OptionKind> check_int(const RawOption& o) {
    if (o.step) return not_for("step", o.type);
    if (o.values) return not_for("values", o.type);
    // `bound` points at the optional, so *bound tests its presence and **bound is the value. Once
    // the loop is through, both bounds are present and 32-bit, which the unchecked reads below
    // rely on.
    for (auto [bound, name] : {std::pair{&o.min, "min"}, std::pair{&o.max, "max"}}) {
        if (!*bound) return base::fail(fmt::format("needs {}", name));
        if (!is_i32(**bound)) return base::fail(fmt::format("{} is not a 32-bit integer", written(**bound)));
    }
    if (!is_i32(o.default_value)) return base::fail(fmt::format("{} is not a 32-bit integer", written(o.default_value)));
    IntOption out{static_cast<std::int32_t>(o.default_value.integer), static_cast<std::int32_t>(o.min->integer),
                  static_cast<std::int32_t>(o.max->integer)};
    // The default may sit on either bound, but the range can't be a single value: 0 to 10 with
    // default 10 passes, 5 to 5 with default 5 doesn't.
    if (!(out.min < out.max && out.min <= out.default_value && out.default_value <= out.max))
        return base::fail(fmt::format("needs min < max and default in [{}, {}]", out.min, out.max));
    return out;
}

base::Result<OptionKind> check_float(const RawOption& o) {
    if (o.values) return not_for("values", o.type);
    FloatOption out;
    // Each bound is narrowed straight into its member of `out`, so the tests below compare the
    // single-precision values that are kept, not the ones written.
    for (auto [bound, name, target] : {std::tuple{&o.min, "min", &out.min}, std::tuple{&o.max, "max", &out.max}}) {
        if (!*bound) return base::fail(fmt::format("needs {}", name));
        auto f = finite_f32(**bound);
        if (!f) return base::fail(fmt::format("{} is not a finite 32-bit number", written(**bound)));
        *target = *f;
    }
    auto d = finite_f32(o.default_value);
    if (!d) return base::fail(fmt::format("{} is not a finite 32-bit number", written(o.default_value)));
    out.default_value = *d;
    // Taken in double, as the difference of two finite floats can overflow a float: 3e38 less
    // -3e38 is 6e38.
    double span = static_cast<double>(out.max) - static_cast<double>(out.min);
    // Without a step the range is cut into a hundred: 0 to 5 gives 0.05. A written step of 0
    // counts as given and is refused below.
    double step = o.step ? *o.step : span / 100;
    constexpr float inf = std::numeric_limits<float>::infinity();
    // A step beyond the float range becomes an infinity instead of an undefined cast, and the
    // finite test below then refuses it.
    out.step = std::fabs(step) > std::numeric_limits<float>::max() ? (step > 0 ? inf : -inf) : static_cast<float>(step);
    // Comes before the step test, because a reversed range has a negative span that no step could
    // fit.
    if (!(out.min < out.max && out.min <= out.default_value && out.default_value <= out.max))
        return base::fail(fmt::format("needs min < max and default in [{}, {}]", texts::plain(out.min), texts::plain(out.max)));
    // Judged after narrowing, so a step like 1e-60, which becomes 0 as a float, is refused. A step
    // as large as the span passes: 0 to 1 with step 1.
    if (!(std::isfinite(out.step) && out.step > 0 && static_cast<double>(out.step) <= span))
        return base::fail(fmt::format("step {} is not in (0, max - min]", texts::plain(out.step)));
    return out;
}

base::Result<OptionKind> check_choice(const RawOption& o) {
    if (o.min || o.max) return not_for("min/max", o.type);
    if (o.step) return not_for("step", o.type);
    if (!o.values) return base::fail("needs values");
    const auto& values = *o.values;
    if (values.size() < 2 || values.size() > 32) return base::fail("needs 2 to 32 values");
    for (std::size_t i = 0; i < values.size(); ++i) {
        // Looks only among the values before this one, so the second copy is what trips it. The
        // comparison is exact and trimming serves only the test for emptiness: "a" and "a " count
        // as distinct.
        bool repeated = std::find(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(i), values[i]) !=
                        values.begin() + static_cast<std::ptrdiff_t>(i);
        if (base::unicode::trim(values[i]).empty() || repeated) return base::fail("values must be distinct and not empty");
    }
    // A default that is not a string gets the same refusal as an unlisted one: the integer 1024
    // does not match the value "1024".
    auto at = o.default_value.kind == Kind::String ? std::find(values.begin(), values.end(), o.default_value.text)
                                                    : values.end();
    if (at == values.end()) return base::fail("default must be one of the values");
    // The default is kept as a position in the values: "b" among a, b, c is 1.
    return ChoiceOption{values, static_cast<std::uint32_t>(at - values.begin())};
}

base::Result<ShaderOption> check_option(const RawOption& o) {
    if (!is_wgsl_identifier(o.id))
        return base::fail(
            "the id must be a WGSL identifier: a letter, then letters, digits or _, up to 64, not starting with torvane_");
    // A Result must hold something from the start; each branch below either replaces this
    // placeholder or returns.
    base::Result<OptionKind> kind = base::fail("");
    if (o.type == "bool") kind = check_bool(o);
    else if (o.type == "float") kind = check_float(o);
    else if (o.type == "int") kind = check_int(o);
    else if (o.type == "choice") kind = check_choice(o);
    else return base::fail(fmt::format("type {} is not bool, float, int or choice", quote(o.type)));
    if (!kind) return base::fail(kind.error());
    return ShaderOption{o.id, o.name, o.description, std::move(*kind)};
}

// The pointer leads into the vector, so it holds only while the vector is unchanged. check_pages
// subtracts data() from it to get the option's index.
const ShaderOption* find_option(const std::vector<ShaderOption>& options, std::string_view id) {
    for (const auto& o : options)
        if (o.id == id) return &o;
    return nullptr;
}

// A decimal number in the usual floating-point text form (1024, 1024.0, 1e3).
std::optional<double> decimal(std::string_view text) {
    double d = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), d);
    // The whole text must be used up, so "1024px" gives nothing, nor does " 1024" or "+1024",
    // since from_chars skips neither spaces nor a plus sign. It does read "inf" and "nan", so
    // callers must cope with those.
    if (ec != std::errc{} || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return d;
}

void append_toml(std::string& out, const TomlValue& v);

void append_key(std::string& out, std::string_view key) {
    // Anything else has to be quoted: a bare a.b would read as two nested keys, and an empty key
    // can't be written bare at all.
    bool bare = !key.empty() && std::all_of(key.begin(), key.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    });
    out += bare ? std::string(key) : quote(key);
}

// Writes the value on one line, going down into arrays and tables. It appends to one string
// throughout, so nested values need no joining.
void append_toml(std::string& out, const TomlValue& v) {
    switch (v.kind) {
        case Kind::String: out += quote(v.text); break;
        case Kind::Integer: out += fmt::format("{}", v.integer); break;
        case Kind::Float:
            // A NaN is written without its sign.
            out += std::isnan(v.number) ? "nan" : texts::plain(v.number, true);
            break;
        case Kind::Boolean: out += v.boolean ? "true" : "false"; break;
        case Kind::Date:
        case Kind::Time:
        case Kind::DateTime: out += v.text; break;
        case Kind::Array:
            out += "[";
            for (std::size_t i = 0; i < v.items.size(); ++i) {
                if (i) out += ", ";
                append_toml(out, v.items[i]);
            }
            out += "]";
            break;
        case Kind::Table:
            out += "{";
            for (std::size_t i = 0; i < v.entries.size(); ++i) {
                // Gives { a = 1, b = 2 }, and {} for an empty table.
                out += i ? ", " : " ";
                append_key(out, v.entries[i].key);
                out += " = ";
                append_toml(out, v.entries[i].get());
            }
            out += v.entries.empty() ? "}" : " }";
            break;
    }
}

}  // namespace

// The form in which refusals quote a value back to the pack's writer.
std::string written(const TomlValue& v) {
    std::string out;
    append_toml(out, v);
    return out;
}

// Tests whole code points and not bytes, so a space of several bytes is found too. The loop ends
// because take_code_point removes what it returns from the front of `text`.
bool has_whitespace(std::string_view text) {
    while (!text.empty())
        if (base::unicode::is_whitespace(base::take_code_point(text))) return true;
    return false;
}

// Stops at the first bad option. The result keeps the declared order, and the page items made by
// check_pages are indices into it.
base::Result<std::vector<ShaderOption>> check_options(const std::vector<RawOption>& raw) {
    if (raw.size() > 64) return base::fail(fmt::format("{} options; a pack may declare 64", raw.size()));
    std::vector<ShaderOption> out;
    out.reserve(raw.size());
    for (const auto& o : raw) {
        auto checked = check_option(o);
        if (!checked) return base::fail(fmt::format("option {}: {}", quote(o.id), checked.error().message()));
        // Searches the options accepted so far, so the later of two equal ids is the one refused.
        if (find_option(out, checked->id)) return base::fail(fmt::format("option {} is declared twice", quote(o.id)));
        out.push_back(std::move(*checked));
    }
    return out;
}

// Works in three passes: the page ids, then each page's items, then what can be reached from the
// first page. Ids come first because an item may link to a page declared further on.
base::Result<std::vector<Page>> check_pages(const std::vector<RawPage>& raw, const std::vector<ShaderOption>& options) {
    if (raw.size() > 32) return base::fail(fmt::format("{} pages; a pack may declare 32", raw.size()));
    auto page_index = [&](std::string_view id) -> std::optional<std::size_t> {
        for (std::size_t i = 0; i < raw.size(); ++i)
            if (raw[i].id == id) return i;
        return std::nullopt;
    };
    for (std::size_t i = 0; i < raw.size(); ++i) {
        if (!is_wgsl_identifier(raw[i].id))
            return base::fail(
                fmt::format("page {}: the id must be a letter, then letters, digits or _, up to 64", quote(raw[i].id)));
        // page_index finds the first page with the id, so a repeat gets an earlier index: with ids
        // a, b, a the third page finds 0 instead of 2.
        if (page_index(raw[i].id) != i) return base::fail(fmt::format("page {} is declared twice", quote(raw[i].id)));
    }
    std::vector<Page> out;
    out.reserve(raw.size());
    for (std::size_t i = 0; i < raw.size(); ++i) {
        const RawPage& p = raw[i];
        auto broken = [&](const std::string& m) { return base::fail(fmt::format("page {}: {}", quote(p.id), m)); };
        if (base::unicode::trim(p.name).empty()) return broken("needs a name");
        if (p.columns != 1 && p.columns != 2) return broken(fmt::format("columns = {}; 1 or 2", p.columns));
        if (p.items.size() > 64) return broken(fmt::format("{} items; a page may hold 64", p.items.size()));
        Page page{p.id, p.name, p.description, p.columns, {}};
        for (const auto& item : p.items) {
            PageItem entry;
            // An empty string becomes a default PageItem and skips the test for repeats, so a page
            // may hold several.
            if (item.empty()) {
                page.items.push_back(entry);
                continue;
            }
            // `page:lights` links to the page with the id lights. Option ids are identifiers
            // without a colon, so none can be mistaken for a link.
            if (item.starts_with("page:")) {
                std::string_view target = std::string_view(item).substr(5);
                auto at = page_index(target);
                if (!at) return broken(fmt::format("no page {} to link to", quote(target)));
                if (*at == i) return broken("links to itself");
                // An index into `raw` serves for `out` as well, because each raw page adds exactly
                // one page in the same order.
                entry = {PageItem::Kind::Page, *at};
            } else {
                const ShaderOption* o = find_option(options, item);
                if (!o) return broken(fmt::format("no option {}", quote(item)));
                entry = {PageItem::Kind::Option, static_cast<std::size_t>(o - options.data())};
            }
            for (const auto& earlier : page.items)
                if (earlier.kind == entry.kind && earlier.index == entry.index)
                    return broken(fmt::format("{} is on the page twice", quote(item)));
            page.items.push_back(entry);
        }
        out.push_back(std::move(page));
    }
    // With no pages there is nothing to reach, so the options pass whether or not there are any.
    // The walk below needs a first page.
    if (out.empty()) return out;

    // Walks the links from page 0. A page is marked when it is put on the stack, not when it is
    // taken off, so it goes on once and links that run in a circle, a to b and back to a, come to
    // an end.
    std::vector<bool> page_reached(out.size()), option_reached(options.size());
    std::vector<std::size_t> stack{0};
    page_reached[0] = true;
    while (!stack.empty()) {
        std::size_t at = stack.back();
        stack.pop_back();
        for (const auto& item : out[at].items) {
            if (item.kind == PageItem::Kind::Option) option_reached[item.index] = true;
            else if (item.kind == PageItem::Kind::Page && !page_reached[item.index]) {
                page_reached[item.index] = true;
                stack.push_back(item.index);
            }
        }
    }
    for (std::size_t i = 0; i < out.size(); ++i)
        if (!page_reached[i])
            return base::fail(fmt::format("page {} can't be reached from the first page, {}", quote(out[i].id),
                                          quote(out[0].id)));
    // Every page has been reached by now, so an option still unmarked is one that no page lists.
    for (std::size_t i = 0; i < options.size(); ++i)
        if (!option_reached[i])
            return base::fail(fmt::format("option {} is on no page the settings reach", quote(options[i].id)));
    return out;
}

bool has_option(const std::vector<ShaderOption>& options, std::string_view id) { return find_option(options, id); }

// False for an unknown id as well as for an option of another type.
bool is_bool_option(const std::vector<ShaderOption>& options, std::string_view id) {
    const ShaderOption* o = find_option(options, id);
    return o && std::holds_alternative<BoolOption>(o->kind);
}

bool is_resolution_option(const std::vector<ShaderOption>& options, std::string_view id) {
    const ShaderOption* o = find_option(options, id);
    if (!o) return false;
    auto in = [](std::int32_t n) { return n >= 256 && n <= 8192; };
    // check_int has made sure that min is below max, so testing both ends covers the values
    // between them.
    if (auto* i = std::get_if<IntOption>(&o->kind)) return in(i->min) && in(i->max);
    if (auto* c = std::get_if<ChoiceOption>(&o->kind))
        return std::all_of(c->values.begin(), c->values.end(), [](const std::string& v) {
            auto d = decimal(v);
            // Whole numbers only, however they are written: "1024.0" and "1e3" pass, "1000.5"
            // doesn't. NaN fails the comparison with its own floor, and infinity fails the upper
            // bound.
            return d && std::floor(*d) == *d && *d >= 256 && *d <= 8192;
        });
    return false;
}

bool is_distance_option(const std::vector<ShaderOption>& options, std::string_view id) {
    const ShaderOption* o = find_option(options, id);
    if (!o) return false;
    // The same reasoning as for resolutions, with 32 to 512 as the limits.
    if (auto* i = std::get_if<IntOption>(&o->kind)) return i->min >= 32 && i->min <= 512 && i->max >= 32 && i->max <= 512;
    if (auto* c = std::get_if<ChoiceOption>(&o->kind))
        return std::all_of(c->values.begin(), c->values.end(), [](const std::string& v) {
            auto d = decimal(v);
            if (!d || std::isnan(*d)) return false;
            // Compared in single precision, so 512.00001 rounds to 512 and passes. A number beyond
            // the float range stays a double, since casting it would be undefined, and then fails
            // the bounds. Fractions are allowed here.
            double f = std::fabs(*d) > std::numeric_limits<float>::max() ? *d : static_cast<double>(static_cast<float>(*d));
            return f >= 32.0 && f <= 512.0;
        });
    return false;
}

bool is_cell_count_option(const std::vector<ShaderOption>& options, std::string_view id) {
    const ShaderOption* o = find_option(options, id);
    // Only a choice qualifies; an int option is refused even if its range would fit.
    const auto* c = o ? std::get_if<ChoiceOption>(&o->kind) : nullptr;
    if (!c) return false;
    return std::all_of(c->values.begin(), c->values.end(), [](std::string_view v) {
        // from_chars takes no plus sign, so one is removed by hand: "+8" reads as 8. A lone "+"
        // leaves an empty text and is refused, and "8.0" is refused because reading stops at the
        // dot.
        if (v.starts_with('+')) v.remove_prefix(1);
        std::uint32_t n = 0;
        auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
        return !v.empty() && ec == std::errc{} && end == v.data() + v.size() && n >= 4 && n <= 64;
    });
}

}  // namespace torvane_shader_api::checking
