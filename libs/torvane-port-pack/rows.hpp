// A port's classification rows (`coverage.json`).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "json/record.hpp"

namespace torvane_port_pack {

// Where the port of one mod stands.
enum class PortStatus { ported, partial, not_yet, not_needed };

// One entry of the JSON array; the json::Describe specialization below ties each member to its
// key, so a new member needs a line there too.
struct Row {
    std::string key;
    std::string name;
    // The underscore avoids the C++ keyword; in JSON the key is plain "class".
    std::string class_;
    std::string tier;
    std::string license;
    std::string license_kind;
    PortStatus status = PortStatus::ported;
    std::string reason;
    std::string plain;
    // Dependencies not ported yet.
    std::uint64_t waiting = 0;
    bool old_layout = false;
    bool operator==(const Row&) const = default;
};

// Returns the decoder's result as it stands, so the caller must test it before using the rows.
json::Decoded<std::vector<Row>> parse_rows_json(std::string_view bytes);

}  // namespace torvane_port_pack

template <>
struct json::EnumNames<torvane_port_pack::PortStatus> {
    // Follows the order of the enumerators, with hyphens where those have underscores: not_yet,
    // the third, is "not-yet".
    static constexpr std::array<std::string_view, 4> names = {"ported", "partial", "not-yet", "not-needed"};
};

template <>
struct json::Describe<torvane_port_pack::Row> {
    using R = torvane_port_pack::Row;
    static constexpr std::string_view name = "Row";
    // The porting tools write the flag only when it is set.
    static constexpr json::FieldOptions flag{json::Presence::Defaulted, false, json::Write::NotDefault};
    // Only plain, waiting and old_layout carry a defaulted option; the other eight fields use the
    // plain form.
    static constexpr std::array fields = {
        json::field<&R::key>("key"),
        json::field<&R::name>("name"),
        json::field<&R::class_>("class"),
        json::field<&R::tier>("tier"),
        json::field<&R::license>("license"),
        json::field<&R::license_kind>("license_kind"),
        json::field<&R::status>("status"),
        json::field<&R::reason>("reason"),
        json::field<&R::plain>("plain", json::defaulted),
        json::field<&R::waiting>("waiting", json::defaulted),
        json::field<&R::old_layout>("old_layout", flag),
    };
};
