#pragma once
// Help, usage lines and usage errors, in the parser's own layout.

#include <span>
#include <string>
#include <string_view>

#include "cli/tree.hpp"

namespace cli {

// `path` runs from the root to the command shown.
std::string help_text(std::span<const Command* const> path);
std::string usage_line(std::span<const Command* const> path);
// "error: {message}", the usage line and the hint of --help.
std::string usage_error(std::span<const Command* const> path, std::string_view message);
// The help of a group's own `help` subcommand.
std::string help_of_help(std::span<const Command* const> path);
// "\n\n  tip: a similar {what} exists: '{best}'" for the closest candidate, or
// nothing when none is close (Jaro similarity above 0.7).
std::string similar_tip(std::string_view what, std::string_view typed, std::span<const std::string> candidates);
// "<TAG>", "<KINDS>...", "--kind <KIND>", "--open".
std::string display_name(const Arg& arg);

}  // namespace cli
