// The skins and capes of offline names: checked pictures kept in the
// launcher's skins folder, removed with the name, handed to the game.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "account/account.hpp"
#include "base/error.hpp"
#include "skins/png.hpp"

namespace skins {

enum class TextureKind { Skin, Cape };

base::Result<Picture> check_skin_picture(std::string_view bytes);
base::Result<Picture> check_cape_picture(std::string_view bytes);
// The cape's front face: 10 by 16 pixels from (1, 1) of an accepted cape.
std::vector<std::uint8_t> cape_front_pixels(const Picture& cape);

// The player seen from the front, as the skin chooser previews it: 16 by 32
// RGBA pixels, the base layer's faces drawn opaque, then the overlay's where
// it is not clear. A 64 by 32 skin has no left limbs or overlays of its own:
// its left arm and leg are the right ones mirrored. Slim arms are 3 pixels
// wide, leaving the outer columns of the arm rows clear.
inline constexpr std::uint32_t front_view_width = 16;
inline constexpr std::uint32_t front_view_height = 32;
std::vector<std::uint8_t> skin_front_view(const Picture& skin, shared_enums::Model model);

std::filesystem::path offline_skins_dir(const std::filesystem::path& launcher_home);
// The skin and cape files of a name: "{key}.png" and "{key}.cape.png", the key
// being the name in ASCII lower case.
std::pair<std::filesystem::path, std::filesystem::path> offline_texture_paths(const std::filesystem::path& folder,
                                                                              std::string_view name);

// Checks the chosen file and keeps a copy of its bytes under the name, through
// a temporary file and a rename. Only names of the offline name rule are
// stored, so the file name can never leave the folder.
base::Result<void> store_offline_texture(const std::filesystem::path& folder, std::string_view name,
                                             const std::filesystem::path& source, TextureKind kind);
// Deletes both files of a name; failures are ignored, and a name outside the
// name rule touches nothing.
void remove_offline_textures(const std::filesystem::path& folder, std::string_view name);

// What the skin chooser shows of a name: the front view of its kept skin and
// the front of its kept cape, each only while its look uses it and its file
// still reads as one; a name outside the name rule reads nothing.
struct LookPreview {
    std::optional<std::vector<std::uint8_t>> skin;  // front_view_width × front_view_height
    std::optional<std::vector<std::uint8_t>> cape;  // 10 × 16
};
LookPreview look_preview(const std::filesystem::path& folder, std::string_view name, const account::Look& look);

using EnvEntries = std::vector<std::pair<std::string, std::string>>;
// TORVANE_OFFLINE_SKIN, TORVANE_OFFLINE_SKIN_MODEL and TORVANE_OFFLINE_CAPE for
// the files that the look names and that exist as regular files.
EnvEntries offline_look_env(const std::filesystem::path& folder, std::string_view name, const account::Look& look);
// The entries of the offline name that plays; none while an account is selected.
EnvEntries offline_skin_env(const account::Accounts& accounts, const std::filesystem::path& folder);

// Removes the name (ASCII case ignored) and its look from the record; fails
// with "No offline name {name}." when it is not in the list. Its files are
// the caller's to remove, once the record is written (`remove_offline_textures`).
base::Result<void> remove_offline_name(account::Accounts& accounts, std::string_view name);

// `account skin`: the look of an offline name, changed and stored back.
struct LookRequest {
    std::string name;
    std::optional<std::filesystem::path> file;
    std::optional<std::string> model;  // exactly "classic" or "slim"
    std::optional<std::filesystem::path> cape;
    bool no_skin = false;
    bool no_cape = false;
};
struct LookOutcome {
    std::string name;  // the stored spelling
    account::Look look;
};
base::Result<LookOutcome> set_offline_look(account::Accounts& accounts, const std::filesystem::path& folder,
                                               const LookRequest& request);

}  // namespace skins
