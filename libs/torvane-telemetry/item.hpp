// A telemetry item: the envelope (day, source, version) around one report,
// written with the kind and the report at the item's own level, and the check
// every item passes before it is queued.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "json/record.hpp"
#include "json/value.hpp"
#include "torvane-telemetry/choices.hpp"
#include "torvane-telemetry/records.hpp"

namespace telemetry {

enum class Source : std::uint8_t { Launcher, Game };

// In kind order: perf, crash, bug, benchmark (any JSON value).
using Payload = std::variant<Perf, Crash, Bug, json::Value>;

struct Item {
    std::uint32_t day = 0;
    Source source = Source::Launcher;
    std::string version;
    Payload payload;

    Kind kind() const { return static_cast<Kind>(payload.index()); }
};

// One item from the whole content of a file; the reader's sentence on failure.
base::Result<Item> item_from_json(std::string_view bytes);
// The compact form, as stored and sent; the size limits count these bytes.
std::string to_json_compact(const Item& item);
std::string to_json_pretty(const Item& item);
// Nothing when the item may be queued, else the one sentence why not.
std::optional<std::string> check_item(const Item& item);

}  // namespace telemetry

template <>
struct json::EnumNames<telemetry::Source> {
    static constexpr std::array<std::string_view, 2> names = {"launcher", "game"};
};
template <>
struct json::EnumNames<telemetry::Kind> {
    static constexpr std::array<std::string_view, 4> names = telemetry::kind_names;
};

template <>
struct json::Codec<telemetry::Item> {
    static bool read(Reader& r, telemetry::Item& out);
    static bool from_value(Value&& v, telemetry::Item& out, std::string& error);
    static void write(Writer& w, const telemetry::Item& item);
};
