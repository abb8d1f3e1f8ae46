/*
 * Reads a typed architecture word, and rewrites one setting in a game folder's graphics file. The
 * rewrite loads the whole file, edits its lines in memory and replaces it in one step, so the
 * other settings keep their place. The version for several folders runs the single one on each and
 * turns errors into warnings.
 */
#include "game_builds/game_settings.hpp"

#include <algorithm>
#include <string>
#include <system_error>
#include <vector>

#include <fmt/format.h>

#include "base/text.hpp"

#include "platform/files.hpp"

namespace game_builds {
namespace fs = std::filesystem;
using shared_enums::GameArchitecture;
std::optional<GameArchitecture> parse_game_architecture(std::string_view text) {
    std::string word(base::trim_ascii(text));
    for (char& c : word)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (word == "auto" || word == "default") return GameArchitecture::Auto;
    if (word == "x64" || word == "amd64" || word == "x86_64") return GameArchitecture::X64;
    if (word == "arm64" || word == "aarch64") return GameArchitecture::Arm64;
    // An unknown or empty word gives none and not Auto, so a typo can be told from a choice.
    return std::nullopt;
}

base::Result<bool> set_graphics_api(const fs::path& game_folder, std::string_view api) {
    const fs::path file = game_folder / graphics_file;
    std::string text;
    // A missing file counts as empty and is created below. Any other read error must stop here, or
    // the player's settings would be replaced by a single line.
    if (auto read = platform::read_text(file)) text = std::move(*read);
    else if (!read.error().not_found()) return base::fail(read.error());

    std::vector<std::string> lines;
    bool found = false;
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (line.ends_with('\r')) line.pop_back();
        // Blanks around the key and the value are ignored: " graphicsApi : auto" matches and is
        // written back without them.
        if (const size_t colon = line.find(':');
            colon != std::string::npos && base::trim_ascii(std::string_view(line).substr(0, colon)) == "graphicsApi") {
            // Returns before anything is written, so a file with an explicit choice keeps its
            // bytes, line ends included.
            if (base::trim_ascii(std::string_view(line).substr(colon + 1)) != "auto") return false;
            line = "graphicsApi:" + std::string(api);
            found = true;
        }
        lines.push_back(std::move(line));
        // Without a final line feed `end` is the text's size, so `start` passes it and the loop
        // ends.
        start = end + 1;
    }
    if (!found) lines.push_back("graphicsApi:" + std::string(api));

    std::error_code ec;
    fs::create_directories(game_folder, ec);
    if (ec) return base::fail(base::file_error(game_folder, ec.value()));
    std::string out;
    for (const auto& line : lines) out += line + "\n";
    TORVANE_TRY(platform::write_atomically(file, out));
    return true;
}

void switch_graphics_api(const std::vector<fs::path>& game_folders, std::string_view api, std::string_view name,
                         const std::function<void(std::string_view line)>& warn) {
    // Folders are compared as spelled, not resolved on disk.
    std::vector<fs::path> done;
    for (const auto& folder : game_folders) {
        // The game data folder is also the default instance's: one switch, one warning.
        if (std::ranges::find(done, folder) != done.end()) continue;
        // Noted before the attempt, so a folder that fails isn't tried or warned about twice.
        done.push_back(folder);
        // Only an error warns; a false result means the folder already had a choice of its own.
        if (auto set = set_graphics_api(folder, api); !set && warn)
            warn(fmt::format("Torvane launcher: could not switch to {}: {}", name, set.error().message()));
    }
}

}  // namespace game_builds
