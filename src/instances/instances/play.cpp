/*
 * Readies a listed instance for a launch: it settles the game version, prepares the data folder
 * and points the command at it. `apply_instance_to_command` goes through `instance_play_folder`,
 * which also brings settings, telemetry consent and the noAi switch over from the game home. Java
 * Edition instances are refused both there and in the version lookup. The switch is a line in a
 * small text file whose other lines are kept.
 */
#include "instances/play.hpp"

#include <system_error>

#include <fmt/format.h>

#include "base/lines.hpp"
#include "base/unicode.hpp"
#include "instances/copy.hpp"
#include "platform/entries.hpp"
#include "platform/files.hpp"
#include "ports/folders.hpp"

namespace instances {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view extras_name = "torvane-extras.txt";

bool is_file(const fs::path& path) {
    auto info = platform::entry_info(path);
    return info && info->kind == platform::EntryKind::File;
}

std::string java_refusal(const ListedInstance& instance) {
    return fmt::format(
        "{} plays Minecraft {} (Java Edition), not Torvane: Play starts it, without a Torvane version.",
        instance.name, instance.java->minecraft);
}

// The trimmed key before the first ":"; none for a line without one.
std::optional<std::string_view> key_of(std::string_view line) {
    auto colon = line.find(':');
    if (colon == std::string_view::npos) return std::nullopt;
    return base::unicode::trim(line.substr(0, colon));
}

}  // namespace

base::Result<std::string> instance_game_version(const ListedInstance& instance,
                                                    const std::optional<std::string>& asked,
                                                    const GameVersionResolver& resolve) {
    if (instance.java) return base::fail(java_refusal(instance));
    // An asked version wins over the instance's own; with neither, the resolver gets none and
    // decides.
    if (asked || !instance.version) return resolve(asked);
    auto pinned = resolve(instance.version);
    // When the instance's version does not resolve, the resolver's own error is replaced by one
    // that says what to do.
    if (pinned) return pinned;
    return base::fail(fmt::format(
        "{0} plays {1}, which is not installed: install it, or torvane-launcher instance version \"{0}\" latest",
        instance.name, *instance.version));
}

base::Result<std::optional<ports::PlayFolder>> instance_play_folder(const ListedInstance& instance,
                                                                    const fs::path& game_home,
                                                                    const torvane_port_pack::ManifestCheck& check,
                                                                    const ports::HomePack& home_pack) {
    if (instance.java) return base::fail(java_refusal(instance));
    const fs::path& data = instance.folder;
    ports::PlayFolder play;
    switch (instance.kind) {
        case InstanceKind::Home:
            // No value means that the command is left as it is; Home also skips the copying below.
            return std::optional<ports::PlayFolder>();
        case InstanceKind::Port:
        case InstanceKind::Pack: {
            TORVANE_TRY_ASSIGN(play, ports::pack_play_folder(instance.path, game_home, check, home_pack));
            break;
        }
        case InstanceKind::Folder: {
            std::error_code ec;
            fs::create_directories(data, ec);
            if (ec) return base::fail(base::file_error(data, ec.value()));
            play.home = data;
            break;
        }
    }
    for (auto name : {"options.txt", "torvane-player.txt"}) {
        auto there = platform::entry_info(data / name);
        // Copied only when surely missing, so the instance's own settings are kept; a failed
        // lookup does not count as missing. A copy that fails is ignored and does not stop the
        // launch.
        if (there && there->kind == platform::EntryKind::Missing && is_file(game_home / name))
            (void)copy_entry(game_home / name, data / name);
    }
    const fs::path consent = game_home / "telemetry" / "consent.json";
    // Unlike the settings above, consent is copied on each call, whether or not the instance
    // already has the file.
    if (is_file(consent)) {
        std::error_code ec;
        fs::create_directories(data / "telemetry", ec);
        if (!ec) (void)copy_entry(consent, data / "telemetry" / "consent.json");
    }
    // The game home's value wins. A folder without the file reads as false, so when both are false
    // nothing is written.
    bool wanted = read_no_ai(game_home);
    if (wanted != read_no_ai(data)) (void)write_no_ai(data, wanted);
    return std::optional<ports::PlayFolder>(std::move(play));
}

base::Result<void> apply_instance_to_command(platform::Command& command, const ListedInstance& instance,
                                                 const fs::path& game_home,
                                                 const torvane_port_pack::ManifestCheck& check,
                                                 const ports::HomePackCommand& home_pack) {
    // Handed to `home_pack_on` and read only after the play folder is worked out; when it has been
    // set by then, the play folder is not applied here.
    bool by_home_pack = false;
    TORVANE_TRY_ASSIGN(auto play, instance_play_folder(instance, game_home, check,
                                                       ports::home_pack_on(command, home_pack, by_home_pack)));
    if (play && !by_home_pack) ports::apply_play_folder(command, *play);
    return {};
}

// A missing or unreadable file reads as false. Spaces around key and value are ignored, so " noAi
// : true" counts, but "noAi:TRUE" does not. With several such lines, one true is enough.
bool read_no_ai(const fs::path& folder) {
    auto text = platform::read_text(folder / extras_name);
    if (!text) return false;
    for (auto line : base::split_lines(*text)) {
        auto key = key_of(line);
        if (key && *key == "noAi" && base::unicode::trim(line.substr(line.find(':') + 1)) == "true") return true;
    }
    return false;
}

base::Result<void> write_no_ai(const fs::path& folder, bool value) {
    auto text = platform::read_text(folder / extras_name);
    std::string old;
    if (!text) {
        // Any read error but a missing file ends the call, because going on would replace the
        // other lines with nothing.
        if (!text.error().not_found()) return base::fail(text.error());
        // No file already reads as false, so none is made for it.
        if (!value) return {};
    } else {
        old = std::move(*text);
    }
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) return base::fail(base::file_error(folder, ec.value()));
    std::string out;
    for (auto line : base::split_lines(old)) {
        auto key = key_of(line);
        // Drops each old noAi line, so duplicates shrink to the single one added at the end; the
        // other lines keep their order.
        if (key && *key == "noAi") continue;
        out += line;
        out += '\n';
    }
    out += value ? "noAi:true\n" : "noAi:false\n";
    return platform::write_atomically(folder / extras_name, out);
}

launch_options::HookVariables instance_hook_env(const ListedInstance& instance, const fs::path& program) {
    // The program's path is passed on for Java Edition instances only.
    return launch_options::hook_env_pairs(instance.name, instance.id, instance.folder,
                                  instance.java ? std::optional<fs::path>(program) : std::nullopt);
}

}  // namespace instances
