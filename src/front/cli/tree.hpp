#pragma once
// The command tree as data: the parser, the help printer, the completion
// generators and the MCP tool schemas all walk these same records.

#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace cli {

enum class Kind : std::uint8_t {
    Text,    // valid Unicode, as typed
    Path,    // the bytes the system gave
    Flag,    // no value
    U64,     // "+"? digits, fits 64 bits
    U32,     // "+"? digits, fits 32 bits
    Choice,  // one of `values`, exactly
};

struct PossibleValue {
    std::string_view name;
    std::string_view help;
};

// What a positional may be, given the positional word typed before it (the
// value of `settings language` is a language); for completions only.
struct ChoicesAfter {
    std::string_view previous;
    std::span<const PossibleValue> values;
    bool path = false;
};

struct Arg {
    std::string id;
    std::string long_name;   // empty for a positional argument
    std::string value_name;  // the id in upper case unless named otherwise
    std::string help;
    Kind kind = Kind::Text;
    bool required = false;
    bool multiple = false;  // a repeatable option, or a positional taking every remaining word
    bool hyphen = false;    // accepts a value that begins with "-"
    bool last = false;      // a positional that only takes words after "--"
    bool hidden = false;
    bool global = false;
    std::optional<std::string> default_value;
    std::span<const PossibleValue> values;
    std::span<const ChoicesAfter> after;
    std::vector<std::string> conflicts;
    std::vector<std::string> needs;

    bool positional() const { return long_name.empty(); }
    bool takes_value() const { return kind != Kind::Flag; }

    // Chained setters keep the tables one line per argument.
    Arg& path() { kind = Kind::Path; return *this; }
    Arg& u64() { kind = Kind::U64; return *this; }
    Arg& u32() { kind = Kind::U32; return *this; }
    Arg& choices(std::span<const PossibleValue> list) { kind = Kind::Choice; values = list; return *this; }
    Arg& suggest_after(std::span<const ChoicesAfter> list) { after = list; return *this; }
    Arg& req() { required = true; return *this; }
    Arg& many() { multiple = true; return *this; }
    Arg& allow_hyphen() { hyphen = true; return *this; }
    Arg& only_after_separator() { last = true; return *this; }
    Arg& hide() { hidden = true; return *this; }
    Arg& def(std::string_view text) { default_value = std::string(text); return *this; }
    Arg& named(std::string_view name) { long_name = std::string(name); return *this; }
    Arg& shown_as(std::string_view name) { value_name = std::string(name); return *this; }
    Arg& conflicts_with(std::initializer_list<std::string_view> ids);
    Arg& requires_arg(std::initializer_list<std::string_view> ids);
};

// A positional text, an option taking one text, and a switch.
Arg pos(std::string_view id, std::string_view help = {});
Arg opt(std::string_view id, std::string_view help = {});
Arg flag(std::string_view id, std::string_view help = {});

struct Command {
    std::string name;
    std::string about;
    std::vector<Arg> args;
    std::vector<Command> subcommands;
    bool hidden = false;
    // A group of subcommands: it parses alone and gets a `help` subcommand.
    bool group = false;

    const Command* find(std::string_view sub) const;
    Command* find(std::string_view sub);
    const Arg* find_long(std::string_view long_name) const;
    int index_of(std::string_view id) const;
};

using Args = std::vector<Arg>;
using Commands = std::vector<Command>;

Command command(std::string_view name, std::string_view about, Args args = {});
Command group(std::string_view name, std::string_view about, Commands subcommands);

// The same, with the lists made only when `whole`: a shallow tree (for a line
// that names no command) carries each command's name and about alone, and
// pays nothing for the lists it never reads.
template <std::invocable MakeArgs>
Command command(std::string_view name, std::string_view about, bool whole, MakeArgs make_args) {
    return whole ? command(name, about, make_args()) : command(name, about);
}
template <std::invocable MakeSubcommands>
Command group(std::string_view name, std::string_view about, bool whole, MakeSubcommands make_subcommands) {
    return group(name, about, whole ? make_subcommands() : Commands{});
}

inline constexpr std::string_view program_name = "torvane-launcher";
inline constexpr std::string_view help_about = "Print this message or the help of the given subcommand(s)";

// The 35 top-level names, in the order of the root's listing.
std::span<const std::string_view> top_level_names();
bool is_top_level_name(std::string_view name);

// The whole tree: the root with `--json` and the 35 commands. With No AI on,
// `mcp` and `agent-config` are hidden from help but still parse. Without
// `whole`, the commands carry only their names, abouts and flags: enough for
// a command line that names none of them (`--version`, `--help`, a mistyped
// word), which is answered at the top level.
Command build_tree(bool no_ai, bool whole = true);

// The root's version, from the build info.
std::string_view version_text();

}  // namespace cli
