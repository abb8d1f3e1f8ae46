/*
 * Reads, writes and checks telemetry items, whose payload type depends on their kind. Decoding
 * goes through Codec<Item>::read, which picks the payload's codec from "kind" and holds back a
 * "data" value that arrives too early. Encoding writes the keys in one fixed order. The limits on
 * size and content are not part of decoding: check_item applies them separately and measures the
 * compact form.
 */
#include "torvane-telemetry/item.hpp"

#include <fmt/format.h>

#include <utility>

#include "base/unicode.hpp"
#include "json/reader.hpp"

namespace telemetry {
namespace {

// Indexed by the payload's alternative, as kind_names is in check_item, so all three orders have
// to agree: perf, crash, bug, benchmark.
constexpr std::size_t largest_item[] = {4096, 32768, 81920, 131072};

// Counts UTF-8 characters by skipping continuation bytes, those of the form 10xxxxxx: "é" is two
// bytes but adds one.
std::size_t scalar_count(std::string_view text) {
    std::size_t n = 0;
    for (unsigned char c : text) n += (c & 0xC0) != 0x80;
    return n;
}

}  // namespace

base::Result<Item> item_from_json(std::string_view bytes) {
    auto item = json::decode_bytes<Item>(bytes);
    if (!item) return base::fail(base::Error(item.error().message));
    return std::move(*item);
}

std::string to_json_compact(const Item& item) {
    json::Writer w;
    json::Codec<Item>::write(w, item);
    return w.take();
}

std::string to_json_pretty(const Item& item) {
    json::Writer w(true);
    json::Codec<Item>::write(w, item);
    return w.take();
}

// Returns the first problem found, or nothing when the item passes. A crash payload has no rule of
// its own beyond the size and version limits.
std::optional<std::string> check_item(const Item& item) {
    const auto index = item.payload.index();
    // Measured on the compact text, escapes and keys included, so the indentation of the pretty
    // form does not count against the limit.
    const std::size_t size = to_json_compact(item).size();
    if (size > largest_item[index])
        return fmt::format("a {} item of {} bytes is over its {} bytes", kind_names[index], size, largest_item[index]);
    if (item.version.size() > 64) return "the version is too long";
    if (const auto* perf = std::get_if<Perf>(&item.payload)) {
        bool fits = perf->slow_frames.size() <= 16;
        for (const auto& slow : perf->slow_frames) fits = fits && slow.span.size() <= 64;
        if (!fits) return "at most 16 slow-frame spans of 64 bytes";
    } else if (const auto* bug = std::get_if<Bug>(&item.payload)) {
        // Text made only of white space trims to nothing and is refused like empty text.
        if (base::unicode::trim(bug->text).empty()) return "a bug report needs text";
        if (scalar_count(bug->text) > 4000) return "a bug report is at most 4000 characters";
    } else if (const auto* data = std::get_if<json::Value>(&item.payload)) {
        if (!data->is_object()) return "a benchmark report is a JSON object";
    }
    return std::nullopt;
}

}  // namespace telemetry

namespace json {
namespace {

// Reads into a local record and moves it over only on success, so a failed read leaves the
// payload's earlier alternative in place.
template <class R>
bool read_data(Reader& r, telemetry::Payload& out) {
    R record{};
    if (!Codec<R>::read(r, record)) return false;
    out.template emplace<R>(std::move(record));
    return true;
}

bool read_payload(Reader& r, telemetry::Kind kind, telemetry::Payload& out) {
    switch (kind) {
        case telemetry::Kind::Perf: return read_data<telemetry::Perf>(r, out);
        case telemetry::Kind::Crash: return read_data<telemetry::Crash>(r, out);
        case telemetry::Kind::Bug: return read_data<telemetry::Bug>(r, out);
        // A benchmark payload is kept as a free JSON value; that it must be an object is left to
        // check_item.
        case telemetry::Kind::Benchmark: return read_data<Value>(r, out);
    }
    return false;
}

// `data` met before `kind`, copied as written, repeated keys included, so that
// reading it once the kind is known refuses what the written order refuses.
// The copy is read in place, under the item's own nesting allowance.
bool copy_value(Reader& r, Writer& w) {
    const int c = detail::peek(r);
    if (c == '{') {
        if (!detail::open(r, '{', "a map")) return false;
        w.begin_object();
        bool first = true, ok = true;
        for (;;) {
            std::string_view key;
            const int more = detail::next_key(r, first, key);
            // Zero is the regular end of the object and a negative result is a failed read; only
            // the first leaves `ok` true.
            if (more <= 0) {
                ok = more == 0;
                break;
            }
            w.key(key);
            // Nested values recurse with the same reader and writer, so the copy grows in the
            // order of the text.
            if (!detail::colon(r) || !copy_value(r, w)) {
                ok = false;
                break;
            }
        }
        if (!detail::close_map(r, ok)) return false;
        w.end_object();
        return true;
    }
    if (c == '[') {
        if (!detail::open(r, '[', "a sequence")) return false;
        w.begin_array();
        bool first = true, ok = true;
        for (;;) {
            const int more = detail::next_element(r, first);
            if (more <= 0) {
                ok = more == 0;
                break;
            }
            if (!copy_value(r, w)) {
                ok = false;
                break;
            }
        }
        if (!detail::close_seq(r, ok)) return false;
        w.end_array();
        return true;
    }
    // Neither an object nor an array, so the value has no keys that could be lost by going through
    // Value.
    Value scalar;
    if (!Codec<Value>::read(r, scalar)) return false;
    w.value(scalar);
    return true;
}

// A kind is its name, or a one-key object naming it whose value is null or
// an empty object.
bool read_kind(Reader& r, telemetry::Kind& out) {
    // Accepts "perf", {"perf": null} and {"perf": {}} alike.
    int index = 0;
    bool object_form = false;
    if (!detail::begin_variant(r, detail::enum_info<telemetry::Kind>(), index, object_form)) return false;
    if (object_form) {
        if (detail::peek(r) == '{') {
            if (!detail::open(r, '{', "unit")) return false;
            bool first = true;
            std::string_view key;
            const int more = detail::next_key(r, first, key);
            if (more < 0) return false;
            // A key inside the inner object means the kind carries content, which no kind takes.
            if (more > 0) return detail::fail_here(r, "invalid type: map, expected unit");
            if (!detail::close_map(r, true)) return false;
        } else {
            std::monostate unit;
            if (!Codec<std::monostate>::read(r, unit)) return false;
        }
        // Only the object form has an outer object left to finish.
        if (!detail::finish_variant(r)) return false;
    }
    out = static_cast<telemetry::Kind>(index);
    return true;
}

}  // namespace

// Takes the five keys in any order. A repeated known key and a missing one are errors, while
// unknown keys are read and dropped, even when repeated.
bool Codec<telemetry::Item>::read(Reader& r, telemetry::Item& out) {
    if (!detail::open(r, '{', "struct Item")) return false;
    static constexpr std::string_view keys[] = {"day", "source", "version", "kind", "data"};
    bool seen[5] = {};
    std::optional<telemetry::Kind> kind;
    std::optional<std::string> held;  // `data` met before `kind`
    bool first = true, ok = true;
    for (;;) {
        std::string_view key;
        const int more = detail::next_key(r, first, key);
        if (more <= 0) {
            ok = more == 0;
            break;
        }
        int at = -1;
        for (int i = 0; i < 5; ++i)
            if (key == keys[i]) at = i;
        // Checked before the value is read, so a second "day" cannot overwrite the first.
        if (at >= 0 && seen[at]) {
            ok = detail::fail(r, fmt::format("duplicate field `{}`", keys[at]));
            break;
        }
        if (!detail::colon(r)) return false;
        if (at >= 0) seen[at] = true;
        switch (at) {
            case 0: ok = Codec<std::uint32_t>::read(r, out.day); break;
            case 1: ok = Codec<telemetry::Source>::read(r, out.source); break;
            case 2: ok = Codec<std::string>::read(r, out.version); break;
            case 3: {
                telemetry::Kind k{};
                ok = read_kind(r, k);
                kind = k;
                break;
            }
            case 4:
                // The payload can be decoded straight away only when "kind" came first; otherwise
                // its text waits in `held` until the object is closed.
                if (kind) {
                    ok = read_payload(r, *kind, out.payload);
                } else {
                    Writer copy;
                    ok = copy_value(r, copy);
                    held = copy.take();
                }
                break;
            default: {
                // The value still has to be read, as the reader must move past it to reach the
                // next key.
                Value skipped;
                ok = Codec<Value>::read(r, skipped);
            }
        }
        if (!ok) break;
    }
    if (!detail::close_map(r, ok)) return false;
    // Reports the first gap in the order of `keys`: an empty object is told that `day` is missing.
    for (int i = 0; i < 5; ++i)
        if (!seen[i]) return detail::fail(r, fmt::format("missing field `{}`", keys[i]));
    // Every key has been seen by this point, so `kind` holds a value even though it came after
    // "data".
    if (held) {
        // The second reader works on the held text, so its failure message has to be passed on to
        // `r`, the reader the caller looks at.
        Reader data(*held);
        if (!read_payload(data, *kind, out.payload) || !detail::end(data))
            return detail::fail(r, data.take_failure().message);
    }
    return true;
}

// `out` is replaced only after the whole item decoded; on failure it stays as it was and `error`
// receives the message.
bool Codec<telemetry::Item>::from_value(Value&& v, telemetry::Item& out, std::string& error) {
    // Items come only from whole files; a parsed value goes back through text.
    Writer w;
    w.value(v);
    auto item = decode_text<telemetry::Item>(w.str());
    if (!item) {
        error = item.error().message;
        return false;
    }
    out = std::move(*item);
    return true;
}

// "kind" goes out before "data", so reading this text back decodes the payload directly, without
// the held copy.
void Codec<telemetry::Item>::write(Writer& w, const telemetry::Item& item) {
    w.begin_object();
    w.key("day");
    w.u64(item.day);
    w.key("source");
    Codec<telemetry::Source>::write(w, item.source);
    w.key("version");
    w.string(item.version);
    w.key("kind");
    // Written as the plain name, the shorter of the forms read_kind accepts.
    w.string(telemetry::kind_name(item.kind()));
    w.key("data");
    std::visit([&w]<class R>(const R& data) { Codec<R>::write(w, data); }, item.payload);
    w.end_object();
}

}  // namespace json
