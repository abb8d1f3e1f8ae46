/*
 * Builds the argument and command records and searches them. An argument begins in make, which
 * derives its typed name and placeholder from the id, and the chained setters then adjust it;
 * command and group gather the finished arguments and subcommands. Lookups are linear, exact and
 * case-sensitive, and the find functions return pointers into the command's own vectors.
 */
#include "cli/tree.hpp"

#include <algorithm>
#include <array>

namespace cli {
namespace {

std::string kebab(std::string_view id) {
    std::string out(id);
    std::replace(out.begin(), out.end(), '_', '-');
    return out;
}

std::string upper(std::string_view id) {
    std::string out(id);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

// With id `max_players`, an option gets the long name `max-players` and the placeholder
// `MAX_PLAYERS`. A positional keeps an empty long name, and that is what positional() tests.
Arg make(std::string_view id, std::string_view help, bool option, Kind kind) {
    Arg a;
    a.id = std::string(id);
    if (option) a.long_name = kebab(id);
    a.value_name = upper(id);
    a.help = std::string(help);
    a.kind = kind;
    return a;
}

// Keep the count in step: too few names would leave empty entries, and is_top_level_name would
// then accept an empty word.
constexpr std::array<std::string_view, 35> names = {
    "completions", "versions", "install", "remove", "import-build", "prepare", "play",
    "server", "native-cache", "native-build", "notes", "links", "account", "settings",
    "game-args", "share-log", "unshare-log", "logs", "update", "desktop-entry", "data",
    "instance", "worlds", "packs", "java", "screenshots", "multiplayer", "modpack",
    "mods", "rust", "servers", "mcp", "agent-config", "no-ai", "benchmark"};

}  // namespace

// Takes ids with underscores, not the typed option names, and adds to earlier calls instead of
// replacing them.
Arg& Arg::conflicts_with(std::initializer_list<std::string_view> ids) {
    for (auto id : ids) conflicts.emplace_back(id);
    return *this;
}

Arg& Arg::requires_arg(std::initializer_list<std::string_view> ids) {
    for (auto id : ids) needs.emplace_back(id);
    return *this;
}

Arg pos(std::string_view id, std::string_view help) { return make(id, help, false, Kind::Text); }
Arg opt(std::string_view id, std::string_view help) { return make(id, help, true, Kind::Text); }
Arg flag(std::string_view id, std::string_view help) { return make(id, help, true, Kind::Flag); }

// Adding to or removing from `subcommands` can invalidate the returned pointer.
const Command* Command::find(std::string_view sub) const {
    for (const auto& c : subcommands)
        if (c.name == sub) return &c;
    return nullptr;
}

Command* Command::find(std::string_view sub) {
    for (auto& c : subcommands)
        if (c.name == sub) return &c;
    return nullptr;
}

// Positionals are skipped because their long name is empty and would match an empty search.
const Arg* Command::find_long(std::string_view long_name) const {
    for (const auto& a : args)
        if (!a.positional() && a.long_name == long_name) return &a;
    return nullptr;
}

int Command::index_of(std::string_view id) const {
    for (std::size_t i = 0; i < args.size(); ++i)
        if (args[i].id == id) return static_cast<int>(i);
    return -1;
}

Command command(std::string_view name, std::string_view about, Args args) {
    Command c;
    c.name = std::string(name);
    c.about = std::string(about);
    c.args = std::move(args);
    return c;
}

Command group(std::string_view name, std::string_view about, Commands subcommands) {
    Command c = command(name, about);
    c.subcommands = std::move(subcommands);
    c.group = true;
    return c;
}

std::span<const std::string_view> top_level_names() { return names; }

bool is_top_level_name(std::string_view name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace cli
