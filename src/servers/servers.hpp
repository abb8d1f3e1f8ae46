// The player's hosted servers (`servers.json`) and what the dedicated server
// program answers with `--json`.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "json/record.hpp"

namespace servers {

// One dedicated server of the player's list.
struct Entry {
    std::string name;
    std::filesystem::path dir;
    std::optional<std::string> host;
    bool operator==(const Entry&) const = default;
};

// One backup as the server program lists it.
struct Backup {
    std::string name;
    std::uint64_t bytes = 0;
    std::optional<std::uint64_t> modified;
    bool operator==(const Backup&) const = default;
};

// The server program's answer to a change of settings.
struct Applied {
    std::vector<std::string> applied;
    // Settings that take effect after a restart.
    std::vector<std::string> restart;
    bool running = false;
    bool operator==(const Applied&) const = default;
};

json::Decoded<std::vector<Entry>> parse_server_entries_json(std::string_view bytes);
// `output`: the server program's standard output, trimmed.
json::Decoded<std::vector<Backup>> parse_backups_json(std::string_view output);
json::Decoded<Applied> parse_applied_json(std::string_view output);

// The list kept in `file`; a file that is missing, unreadable or does not
// read as a list counts as no servers.
std::vector<Entry> load_servers(const std::filesystem::path& file);

}  // namespace servers

template <>
struct json::Describe<servers::Entry> {
    using R = servers::Entry;
    static constexpr std::string_view name = "Entry";
    static constexpr std::array fields = {
        json::field<&R::name>("name"),
        json::field<&R::dir>("dir"),
        json::field<&R::host>("host", json::FieldOptions{json::Presence::Optional, true}),
    };
};

template <>
struct json::Describe<servers::Backup> {
    using R = servers::Backup;
    static constexpr std::string_view name = "Backup";
    static constexpr std::array fields = {
        json::field<&R::name>("name"),
        json::field<&R::bytes>("bytes"),
        json::field<&R::modified>("modified", json::FieldOptions{json::Presence::Optional, true}),
    };
};

template <>
struct json::Describe<servers::Applied> {
    using R = servers::Applied;
    static constexpr std::string_view name = "Applied";
    static constexpr std::array fields = {
        json::field<&R::applied>("applied", json::defaulted),
        json::field<&R::restart>("restart", json::defaulted),
        json::field<&R::running>("running", json::defaulted),
    };
};
