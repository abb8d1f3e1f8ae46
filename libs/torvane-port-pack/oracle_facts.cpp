/*
 * Loads the facts file into records and gives Components its own JSON reading and writing.
 * load_facts checks the size, reads the bytes and hands them to parse_facts, whose record decoding
 * calls the Components codec for each item that has components. Both ways into the codec, from
 * text and from a parsed value, treat repeated keys alike.
 */
#include "torvane-port-pack/oracle_facts.hpp"

#include <fmt/core.h>

#include "base/path_text.hpp"
#include "json/reader.hpp"
#include "json/writer.hpp"
#include "platform/files.hpp"

namespace torvane_port_pack::oracle {

// A linear search; the pointer is valid only until entries changes.
const json::Value* Components::find(std::string_view key) const {
    for (const auto& [name, value] : entries)
        if (name == key) return &value;
    return nullptr;
}

json::Decoded<Facts> parse_facts(std::string_view bytes) { return json::decode_bytes<Facts>(bytes); }

base::Result<Facts> load_facts(const std::filesystem::path& path) {
    const std::string shown = path.string();
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    // Refuses a large file before any of it is read. If the size cannot be had, ec is ignored here
    // and the read below reports the trouble.
    if (!ec && size > facts_size_limit) return base::fail(base::ErrorKind::TooLarge, fmt::format("{}: larger than 512 MiB", shown));
    auto bytes = platform::read_bytes(path, facts_size_limit);
    if (!bytes) {
        // The file may have grown since the check, or its size was unknown. The error gets the
        // same kind and text as above.
        if (bytes.error().kind() == base::ErrorKind::TooLarge)
            return base::fail(base::ErrorKind::TooLarge, fmt::format("{}: larger than 512 MiB", shown));
        return base::fail(fmt::format("{}: {}", shown, bytes.error().message()));
    }
    auto facts = parse_facts(*bytes);
    if (!facts) return base::fail(fmt::format("{}: {}", shown, facts.error().text()));
    return std::move(*facts);
}

}  // namespace torvane_port_pack::oracle

namespace json {

using torvane_port_pack::oracle::Components;

// After the map is opened every path leaves through close_map, which is told whether reading went
// well. Entries already in out are kept and merged with, not cleared.
bool Codec<Components>::read(Reader& r, Components& out) {
    if (!detail::open(r, '{', "a map")) return false;
    bool first = true, ok = true;
    for (;;) {
        std::string_view text;
        const int more = detail::next_key(r, first, text);
        if (more <= 0) {
            // Zero is the regular end of the map, a negative number a failure.
            ok = more == 0;
            break;
        }
        std::string key(text);
        if (!detail::colon(r)) {
            ok = false;
            break;
        }
        Value value;
        if (!Codec<Value>::read(r, value)) {
            ok = false;
            break;
        }
        bool seen = false;
        // From {"a":1,"b":2,"a":3} this makes a = 3, then b = 2.
        for (auto& [name, held] : out.entries)
            if (name == key) {
                held = std::move(value);
                seen = true;
                break;
            }
        if (!seen) out.entries.emplace_back(std::move(key), std::move(value));
    }
    return detail::close_map(r, ok);
}

// Moves the members out of v, which is spent afterwards. Anything but an object sets error and
// leaves out untouched.
bool Codec<Components>::from_value(Value&& v, Components& out, std::string& error) {
    auto* object = v.as_object();
    if (!object) {
        error = detail::invalid_type(v, "a map");
        return false;
    }
    for (auto& [name, member] : *object) {
        bool seen = false;
        for (auto& [held_name, held] : out.entries)
            if (held_name == name) {
                held = std::move(member);
                seen = true;
                break;
            }
        if (!seen) out.entries.emplace_back(name.str(), std::move(member));
    }
    return true;
}

// Writes in stored order, so reading and writing again keeps the order of the keys.
void Codec<Components>::write(Writer& w, const Components& v) {
    w.begin_object();
    for (const auto& [name, value] : v.entries) {
        w.key(name);
        w.value(value);
    }
    w.end_object();
}

}  // namespace json
