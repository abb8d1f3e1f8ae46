// The cosmetics lines the game reads. Lines split at "\n" (a "\r" before it
// belongs to the line end); a line's key is what comes before its first ":",
// its value what follows, both trimmed.
#include <system_error>
#include <vector>

#include "base/lines.hpp"
#include "base/text.hpp"
#include "base/unicode.hpp"
#include "base/utf8.hpp"
#include "platform/environment.hpp"
#include "platform/files.hpp"
#include "torvane-cosmetics/game_files.hpp"

namespace torvane_cosmetics {
namespace {

constexpr std::string_view mine_key = "cosmeticsMine";
constexpr std::string_view others_key = "cosmeticsOthers";
constexpr std::string_view hide_key = "cosmeticsHideFx";
constexpr std::string_view auras_key = "cosmeticsAuras";
// The game writes its own settings here too; far below this.
constexpr std::uint64_t file_limit = std::uint64_t{16} << 20;

std::string_view trimmed(std::string_view text) {
    if (base::is_utf8(text)) return base::unicode::trim(text);
    // Bytes that are no text (a caller's own, never a file's): only ASCII blanks can be told apart.
    return base::trim_ascii(text);
}

struct KeyValue {
    std::string_view key;
    std::string_view value;
};

std::optional<KeyValue> split(std::string_view line) {
    auto colon = line.find(':');
    if (colon == std::string_view::npos) return std::nullopt;
    return KeyValue{trimmed(line.substr(0, colon)), trimmed(line.substr(colon + 1))};
}

// The file's text; a missing file is empty, any other failure (a file that
// is not UTF-8 among them) is given.
base::Result<std::string> old_text(const std::filesystem::path& file) {
    auto text = platform::read_text(file, file_limit);
    if (!text && text.error().not_found()) return std::string();
    return text;
}

base::Result<void> replace(const std::filesystem::path& folder, std::string_view name, std::string_view text) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) return base::fail(base::path_error_text(folder, error.value()));
    // Through a temporary sibling: the game never reads half a file.
    return platform::write_atomically(folder / name, text);
}

}  // namespace

bool cosmetics_enabled() { return platform::env::text_if_set("TORVANE_COSMETICS") == "1"; }

std::optional<OthersShown> parse_others_shown(std::string_view value) {
    if (value == "true" || value == "shown") return OthersShown::shown;
    if (value == "name_tags") return OthersShown::name_tags;
    if (value == "false" || value == "hidden") return OthersShown::hidden;
    return std::nullopt;
}

std::string_view others_shown_text(OthersShown others) {
    switch (others) {
        case OthersShown::shown: return "shown";
        case OthersShown::name_tags: return "name_tags";
        case OthersShown::hidden: return "hidden";
    }
    return "shown";
}

CosmeticsSwitches parse_cosmetics_switches(std::string_view text) {
    CosmeticsSwitches switches;
    for (auto line : base::split_lines(text)) {
        auto pair = split(line);
        if (!pair) continue;
        if (pair->key == mine_key) switches.mine = pair->value != "false";
        else if (pair->key == others_key) {
            if (auto others = parse_others_shown(pair->value)) switches.others = others;
        } else if (pair->key == hide_key) switches.hide_effects = pair->value == "true";
    }
    return switches;
}

CosmeticsSwitches read_cosmetics_switches(const std::filesystem::path& game_folder) {
    auto text = platform::read_text(game_folder / extras_file, file_limit);
    if (!text) return {};
    return parse_cosmetics_switches(*text);
}

base::Result<void> write_cosmetics_switches(const CosmeticsSwitches& switches,
                                            const std::filesystem::path& game_folder) {
    auto old = old_text(game_folder / extras_file);
    if (!old) return base::fail(old.error());
    std::string text;
    for (auto line : base::split_lines(*old)) {
        if (auto pair = split(line);
            pair && (pair->key == mine_key || pair->key == others_key || pair->key == hide_key || pair->key == auras_key))
            continue;
        text.append(line).push_back('\n');
    }
    const auto flag = [](bool on) { return on ? "true" : "false"; };
    text.append(mine_key).append(":").append(flag(switches.mine)).push_back('\n');
    if (switches.others) text.append(others_key).append(":").append(others_shown_text(*switches.others)).push_back('\n');
    text.append(hide_key).append(":").append(flag(switches.hide_effects)).push_back('\n');
    return replace(game_folder, extras_file, text);
}

bool read_listed_switch(const std::filesystem::path& game_folder) {
    auto text = platform::read_text(game_folder / extras_file, file_limit);
    if (!text) return true;
    for (auto line : base::split_lines(*text))
        if (auto pair = split(line); pair && pair->key == "torvaneListed" && pair->value == "false") return false;
    return true;
}

base::Result<void> write_flag_line(const std::filesystem::path& game_folder, std::string_view file_name,
                                   std::string_view key, bool value) {
    // Only the launcher writes this file: one it cannot read as text holds
    // nothing worth keeping and gives way to the new line.
    auto old = platform::read_text(game_folder / file_name, file_limit);
    std::string text;
    for (auto line : base::split_lines(old ? std::string_view(*old) : std::string_view())) {
        auto pair = split(line);
        if (!pair || pair->key == key) continue;
        text.append(line).push_back('\n');
    }
    text.append(key).append(":").append(value ? "true" : "false").push_back('\n');
    return replace(game_folder, file_name, text);
}

base::Result<void> write_cosmetics_visible(const std::filesystem::path& game_folder, std::string_view key, bool value) {
    return write_flag_line(game_folder, visible_file, key, value);
}

base::Result<void> write_cosmetics_owned(const std::filesystem::path& game_folder, std::string_view key, bool value) {
    return write_flag_line(game_folder, owned_file, key, value);
}

}  // namespace torvane_cosmetics
