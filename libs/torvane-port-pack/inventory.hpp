// A port's inventory records (`inventory.json`).
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "json/record.hpp"
#include "torvane-port-pack/jar_info.hpp"

namespace torvane_port_pack {

// One entry of the inventory's top-level array. The member types decide what the decoder accepts,
// and the Describe table below ties each member to its JSON key.
struct Record {
    std::string key;
    std::string name;
    std::string version;
    std::string path;
    // The trailing underscore avoids the C++ keyword; the JSON key is plain "class".
    std::string class_;
    std::string tier;
    std::string confidence;
    std::string source;
    std::string license;
    std::string client;
    std::string server;
    std::vector<std::string> categories;
    std::vector<std::string> depends;
    std::vector<std::string> missing;
    std::uint64_t layer = 0;
    // Set when the port read the mod's jar.
    std::optional<std::filesystem::path> jar;
    // Separate from the record's own name, version, license and depends, which stay in place
    // whether or not this is set.
    std::optional<JarInfo> info;
    bool operator==(const Record&) const = default;
};

json::Decoded<std::vector<Record>> parse_records_json(std::string_view bytes);

}  // namespace torvane_port_pack

// Has to be visible wherever a Record is encoded or decoded, so it stays in the header beside the
// struct.
template <>
struct json::Describe<torvane_port_pack::Record> {
    using R = torvane_port_pack::Record;
    static constexpr std::string_view name = "Record";
    static constexpr json::FieldOptions opt{json::Presence::Optional, true};
    // An empty list is left out; `depends` is written always.
    static constexpr json::FieldOptions listed_when_set{json::Presence::Defaulted, false, json::Write::NotDefault};
    // Pairs each member with its key. A member added to Record needs a line here too: without one
    // its value is lost on a write and read back, and the two records then compare unequal.
    static constexpr std::array fields = {
        json::field<&R::key>("key"),
        json::field<&R::name>("name"),
        json::field<&R::version>("version"),
        json::field<&R::path>("path"),
        json::field<&R::class_>("class"),
        json::field<&R::tier>("tier"),
        json::field<&R::confidence>("confidence"),
        json::field<&R::source>("source"),
        json::field<&R::license>("license"),
        json::field<&R::client>("client"),
        json::field<&R::server>("server"),
        json::field<&R::categories>("categories", listed_when_set),
        json::field<&R::depends>("depends"),
        json::field<&R::missing>("missing", listed_when_set),
        json::field<&R::layer>("layer"),
        json::field<&R::jar>("jar", opt),
        json::field<&R::info>("info", opt),
    };
};
