// Where a native mod installed from a GitHub release came from ({id}.origin.json).
#pragma once

#include <optional>
#include <string>

#include "json/record.hpp"

// `tag` and `asset` are the two members that may be absent; an absent one does not equal an empty
// string in `operator==`.
struct Origin {
    std::string id;
    std::string version;
    std::string owner;
    std::string repo;
    std::optional<std::string> tag;
    std::string commit;
    std::optional<std::string> asset;
    std::string sha256;
    bool operator==(const Origin&) const = default;
};

template <>
struct json::Describe<Origin> {
    static constexpr std::string_view name = "Origin";
    // Shared by the two optional members; the other six pass no options. A new optional member
    // should use it too, with its key matching the stored files.
    static constexpr FieldOptions may_end{Presence::Optional, true};
    static constexpr std::array fields = {
        field<&Origin::id>("id"),
        field<&Origin::version>("version"),
        field<&Origin::owner>("owner"),
        field<&Origin::repo>("repo"),
        field<&Origin::tag>("tag", may_end),
        field<&Origin::commit>("commit"),
        field<&Origin::asset>("asset", may_end),
        field<&Origin::sha256>("sha256"),
    };
};
