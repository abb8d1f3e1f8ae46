// Whether one Java mod jar comes over to Torvane: its census, its class scan
// and a trial carry into a work folder, condensed into a verdict and one
// sentence, and written as the folder's check.json.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "base/error.hpp"
#include "torvane-port-pack/check.hpp"

namespace torvane_port_pack {

inline constexpr std::string_view check_file = "check.json";

// The summaries of a mod that doesn't run, beside the old-layout one
// (`carry::old_layout_text`); a failed carry's is the prefix and its error.
inline constexpr std::string_view only_code_text =
    "Nothing to port: everything it does is Java code, which Torvane doesn't run.";
inline constexpr std::string_view no_content_text = "Nothing to port: it has no blocks, items, recipes or worldgen.";
inline constexpr std::string_view cannot_carry_prefix = "Can't be carried over: ";

// "1 block", "12 blocks".
std::string count_phrase(std::uint64_t count, std::string_view singular, std::string_view plural);
// Any kind of code other than particles and block shapes.
bool has_code_features(const Code& code);
// Replaces {work}/check.json whole.
base::Result<Check> write_check_json(const std::filesystem::path& work, Check check);
// A carry that fails, a jar made for old versions and one with nothing to
// port are verdicts, not errors; an unreadable jar, a class scan past its
// limits and a work folder that cannot be written are errors.
base::Result<Check> check_mod(const std::filesystem::path& jar, const std::filesystem::path& work);

}  // namespace torvane_port_pack
