// An instance's launch options record: commands around the game, its environment
// and the helpers it runs under.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "base/error.hpp"

#include "json/record.hpp"

namespace launch_options {

// Launch options; a default member means "nothing set" and is not written.
struct Options {
    std::string pre_launch;
    std::string wrapper;
    std::string post_exit;
    std::map<std::string, std::string> env;
    bool gamemode = false;
    bool mangohud = false;
    bool dedicated_gpu = false;
    bool operator==(const Options&) const = default;
};

// A text counts as set only when something is left after trimming.
bool is_set(std::string_view text);

// One line of what the options do ("runs sync.sh first, with 2 variables"),
// or none when nothing is set.
std::optional<std::string> launch_options_summary(const Options& options);

// The editor's variables field: NAME=value words, quoted as a shell would.
base::Result<std::map<std::string, std::string>> parse_launch_env(std::string_view text);
std::string format_launch_env(const std::map<std::string, std::string>& env);

// A typed memory amount: none (blank or "off"), a count of MiB, or invalid.
struct InvalidMemory {
    bool operator==(const InvalidMemory&) const = default;
};
using MemoryAmount = std::variant<std::monostate, std::uint32_t, InvalidMemory>;
MemoryAmount parse_memory_mb(std::string_view text);

// The computer's physical memory in MiB; 65536 when unknown.
std::uint32_t total_memory_mb();

}  // namespace launch_options

template <>
struct json::Describe<launch_options::Options> {
    static constexpr std::string_view name = "Launch";
    static constexpr FieldOptions when_not_default{Presence::Defaulted, false, Write::NotDefault};
    static constexpr std::array fields = {
        field<&launch_options::Options::pre_launch>("pre_launch", when_not_default),
        field<&launch_options::Options::wrapper>("wrapper", when_not_default),
        field<&launch_options::Options::post_exit>("post_exit", when_not_default),
        field<&launch_options::Options::env>("env", when_not_default),
        field<&launch_options::Options::gamemode>("gamemode", when_not_default),
        field<&launch_options::Options::mangohud>("mangohud", when_not_default),
        field<&launch_options::Options::dedicated_gpu>("dedicated_gpu", when_not_default),
    };
};
