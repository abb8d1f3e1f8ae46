/*
 * Checks skin and cape pictures, keeps them as files for each offline name, draws their front
 * views and turns a name's look into environment entries for the game. The state has two halves:
 * the pictures lie in a folder, while the account record says which of them a name uses.
 * Previewing and launching therefore use a kept file only when the look's flag is set and the file
 * is there. The file names and the looks map share one lower-cased key, which ties the halves
 * together.
 */
#include "skins/skins.hpp"

#include <algorithm>
#include <system_error>

#include <fmt/format.h>

#include "base/text.hpp"
#include "platform/entries.hpp"
#include "platform/files.hpp"

namespace skins {
namespace fs = std::filesystem;
namespace {

// "Steve" and "STEVE" both give "steve", so spellings that differ only in ASCII case share one
// pair of files and one look. Other bytes pass through unchanged.
std::string file_key(std::string_view name) {
    std::string key(name);
    for (auto& c : key)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return key;
}

// Accepts exactly two sizes, compared on both sides. A 128 by 128 skin decodes well but is refused
// with "A skin is 64×64 (or the older 64×32) pixels; this one is 128×128."; bytes that do not
// decode keep the reader's own error unless the header shows a side above `max_side`.
base::Result<Picture> check_size(std::string_view bytes, std::string_view what, PictureSize first,
                                     PictureSize second) {
    const auto refusal = [&](PictureSize size) {
        return base::fail(fmt::format("A {} is {}×{} (or the older {}×{}) pixels; this one is {}×{}.", what,
                                      first.width, first.height, second.width, second.height, size.width,
                                      size.height));
    };
    auto picture = read_png_rgba(bytes);
    if (!picture) {
        // A picture too big to decode is still a PNG: the player hears its size, not that it is none.
        if (auto size = png_size(bytes); size && (size->width > max_side || size->height > max_side))
            return refusal(*size);
        return base::unexpected<base::Error>(std::move(picture).error());
    }
    auto is = [&](PictureSize s) { return picture->width == s.width && picture->height == s.height; };
    if (is(first) || is(second)) return std::move(*picture);
    return refusal({picture->width, picture->height});
}

bool is_plain_file(const fs::path& path) {
    auto info = platform::entry_info(path);
    return info && info->kind == platform::EntryKind::File;
}

// Skin files bigger than this are no skins; the picture check refuses them anyway.
constexpr std::uint64_t texture_read_limit = 32 * 1024 * 1024;

}  // namespace

base::Result<Picture> check_skin_picture(std::string_view bytes) {
    return check_size(bytes, "skin", {64, 64}, {64, 32});
}

base::Result<Picture> check_cape_picture(std::string_view bytes) {
    return check_size(bytes, "cape", {64, 32}, {22, 17});
}

// Expects a cape that passed `check_cape_picture`, since nothing here checks bounds: the smaller
// accepted size, 22 by 17, still holds column 10 and row 16. The result is 10 × 16 × 4 = 640
// bytes.
std::vector<std::uint8_t> cape_front_pixels(const Picture& cape) {
    std::vector<std::uint8_t> out;
    out.reserve(160 * 4);
    for (std::uint32_t y = 1; y <= 16; ++y)
        for (std::uint32_t x = 1; x <= 10; ++x) out.insert(out.end(), cape.at(x, y), cape.at(x, y) + 4);
    return out;
}

namespace {

struct PartCopy {
    std::uint32_t from_x, from_y, width, height, to_x, to_y;
    bool mirrored = false;
};

// Copies one rectangle of the skin into the 16-pixel-wide view. Neither side is bounds-checked, so
// each part must fit both pictures.
void copy_part(const Picture& skin, std::vector<std::uint8_t>& out, const PartCopy& part, bool overlay) {
    for (std::uint32_t r = 0; r < part.height; ++r)
        for (std::uint32_t c = 0; c < part.width; ++c) {
            // Mirroring walks the source columns backwards: with from_x 44 and width 4, the
            // columns read are 47, 46, 45, 44.
            const auto column = part.mirrored ? part.from_x + part.width - 1 - c : part.from_x + c;
            const auto* from = skin.at(column, part.from_y + r);
            // An overlay's clear pixels show the base; any other pixel is drawn opaque, unblended.
            if (overlay && from[3] == 0) continue;
            // The body's first pixel goes to column 4, row 8, which is byte (8 × 16 + 4) × 4 =
            // 528.
            auto* to = &out[(std::size_t{part.to_y + r} * front_view_width + part.to_x + c) * 4];
            std::copy_n(from, 3, to);
            to[3] = 255;
        }
}

}  // namespace

// Builds two lists of rectangles and paints them in order. The skin must have an accepted size,
// because the coordinates are fixed.
std::vector<std::uint8_t> skin_front_view(const Picture& skin, shared_enums::Model model) {
    std::vector<std::uint8_t> out(std::size_t{front_view_width} * front_view_height * 4, 0);
    // Slim arms take columns 1 to 3 and 12 to 14, classic ones 0 to 3 and 12 to 15; `4 - arm`
    // keeps the right arm touching the body.
    const std::uint32_t arm = model == shared_enums::Model::Slim ? 3 : 4;
    // Source rows from 36 down exist only in the 64-row layout; reading them from a 32-row skin
    // would run past its pixels.
    const bool tall = skin.height >= 64;
    std::vector<PartCopy> base = {
        {8, 8, 8, 8, 4, 0},           // head
        {20, 20, 8, 12, 4, 8},        // body
        {44, 20, arm, 12, 4 - arm, 8},  // right arm, beside the body
        {4, 20, 4, 12, 4, 20},        // right leg
    };
    std::vector<PartCopy> overlay = {{40, 8, 8, 8, 4, 0}};  // hat
    if (tall) {
        base.push_back({36, 52, arm, 12, 12, 8});  // left arm
        base.push_back({20, 52, 4, 12, 8, 20});    // left leg
        overlay.push_back({20, 36, 8, 12, 4, 8});       // jacket
        overlay.push_back({44, 36, arm, 12, 4 - arm, 8});  // right sleeve
        overlay.push_back({52, 52, arm, 12, 12, 8});    // left sleeve
        overlay.push_back({4, 36, 4, 12, 4, 20});       // right trouser leg
        overlay.push_back({4, 52, 4, 12, 8, 20});       // left trouser leg
    } else {
        base.push_back({44, 20, arm, 12, 12, 8, true});  // left arm, the right one mirrored
        base.push_back({4, 20, 4, 12, 8, 20, true});     // left leg, the right one mirrored
    }
    // The whole base goes first, so that an overlay pixel can cover it and a clear one leaves it
    // visible.
    for (const auto& part : base) copy_part(skin, out, part, false);
    for (const auto& part : overlay) copy_part(skin, out, part, true);
    return out;
}

LookPreview look_preview(const fs::path& folder, std::string_view name, const account::Look& look) {
    LookPreview preview;
    if (!account::is_valid_player_name(name)) return preview;
    const auto [skin_file, cape_file] = offline_texture_paths(folder, name);
    // The picture is checked again on each read, so a file replaced or damaged since it was stored
    // gives no preview instead of pixels read out of bounds. A missing, unreadable or refused file
    // all end as an absent picture, and the skin and cape fail independently.
    const auto read = [](const fs::path& path, auto check) -> std::optional<Picture> {
        if (!is_plain_file(path)) return std::nullopt;
        auto bytes = platform::read_bytes(path, texture_read_limit);
        if (!bytes) return std::nullopt;
        auto picture = check(*bytes);
        if (!picture) return std::nullopt;
        return std::move(*picture);
    };
    if (look.skin)
        if (auto skin = read(skin_file, check_skin_picture)) preview.skin = skin_front_view(*skin, look.model);
    if (look.cape)
        if (auto cape = read(cape_file, check_cape_picture)) preview.cape = cape_front_pixels(*cape);
    return preview;
}

fs::path offline_skins_dir(const fs::path& launcher_home) { return launcher_home / "skins"; }

std::pair<fs::path, fs::path> offline_texture_paths(const fs::path& folder, std::string_view name) {
    const auto key = file_key(name);
    return {folder / fmt::format("{}.png", key), folder / fmt::format("{}.cape.png", key)};
}

// The name is checked before it becomes a path, and the picture before the folder is created, so a
// refused request leaves the disk as it was.
base::Result<void> store_offline_texture(const fs::path& folder, std::string_view name, const fs::path& source,
                                             TextureKind kind) {
    if (!account::is_valid_player_name(name)) return base::fail(account::name_rule_text(name));
    // A chosen file that cannot be read is named with the system's words, as is.
    TORVANE_TRY_ASSIGN(const auto bytes, platform::read_bytes(source, texture_read_limit));
    TORVANE_TRY(kind == TextureKind::Skin ? check_skin_picture(bytes) : check_cape_picture(bytes));
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) return base::fail(base::file_error(folder, ec.value()));
    const auto [skin, cape] = offline_texture_paths(folder, name);
    return platform::write_atomically(kind == TextureKind::Skin ? skin : cape, bytes);
}

void remove_offline_textures(const fs::path& folder, std::string_view name) {
    if (!account::is_valid_player_name(name)) return;
    const auto [skin, cape] = offline_texture_paths(folder, name);
    (void)platform::remove_file(skin);
    (void)platform::remove_file(cape);
}

// Checks only that the files exist, not that they still decode. The model entry goes out only
// together with a skin, and a cape can go out alone.
EnvEntries offline_look_env(const fs::path& folder, std::string_view name, const account::Look& look) {
    EnvEntries entries;
    if (!account::is_valid_player_name(name)) return entries;
    const auto [skin, cape] = offline_texture_paths(folder, name);
    if (look.skin && is_plain_file(skin)) {
        entries.emplace_back("TORVANE_OFFLINE_SKIN", base::lossy_text(skin.native()));
        entries.emplace_back("TORVANE_OFFLINE_SKIN_MODEL",
                             look.model == shared_enums::Model::Slim ? "slim" : "classic");
    }
    if (look.cape && is_plain_file(cape)) entries.emplace_back("TORVANE_OFFLINE_CAPE", base::lossy_text(cape.native()));
    return entries;
}

EnvEntries offline_skin_env(const account::Accounts& accounts, const fs::path& folder) {
    // A selected account wins over an offline name; this test also guards the dereference below.
    if (account::selected_account(accounts) || !accounts.offline_selected) return {};
    const auto& name = *accounts.offline_selected;
    return offline_look_env(folder, name, account::look_of(accounts, name));
}

base::Result<void> remove_offline_name(account::Accounts& accounts, std::string_view name) {
    // The list's size is how a removal is recognised: if it is unchanged after the drop, no entry
    // matched.
    const auto before = accounts.offline.size();
    account::drop_offline_name(accounts.offline, name);
    // An unknown name leaves the record and its looks as they were.
    if (accounts.offline.size() == before) return base::fail(fmt::format("No offline name {}.", name));
    accounts.looks.erase(file_key(name));
    // The selection is cleared along with the name, or `offline_skin_env` would go on using a name
    // that is no longer in the list.
    if (accounts.offline_selected && base::ascii_iequal(*accounts.offline_selected, name))
        accounts.offline_selected.reset();
    return {};
}

base::Result<LookOutcome> set_offline_look(account::Accounts& accounts, const fs::path& folder,
                                               const LookRequest& request) {
    // The stored spelling, not the requested one, is used from here on and returned to the caller.
    const auto name = account::stored_offline_name(accounts, request.name);
    if (!name)
        return base::fail(
            fmt::format("No offline name {0}: add it with `account offline {0}`.", request.name));
    // Changes are made on a copy and written back at the end, so an early failure leaves the
    // record's look untouched.
    auto look = account::look_of(accounts, *name);
    // The model word is checked before any file is stored: a misspelt one writes nothing.
    if (request.model) {
        if (*request.model == "classic") look.model = shared_enums::Model::Classic;
        else if (*request.model == "slim") look.model = shared_enums::Model::Slim;
        else return base::fail(fmt::format("{}: say classic or slim", *request.model));
    }
    if (request.file) {
        TORVANE_TRY(store_offline_texture(folder, *name, *request.file, TextureKind::Skin));
        look.skin = true;
    }
    if (request.cape) {
        TORVANE_TRY(store_offline_texture(folder, *name, *request.cape, TextureKind::Cape));
        look.cape = true;
    }
    // These come after the files, so `no_skin` wins over a file given in the same request. Only
    // the flag changes; the picture stays in the folder.
    if (request.no_skin) look.skin = false;
    if (request.no_cape) look.cape = false;
    accounts.looks[file_key(*name)] = look;
    return LookOutcome{*name, look};
}

}  // namespace skins
