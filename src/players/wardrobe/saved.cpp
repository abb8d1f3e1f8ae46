// The wardrobe page's saved state and its pending outfit changes.
#include <algorithm>
#include <array>
#include <fmt/format.h>
#include <optional>
#include <string_view>
#include <system_error>

#include "base/error.hpp"
#include "platform/files.hpp"
#include "platform/kept_copy.hpp"
#include "wardrobe/readers.hpp"
#include "wardrobe/service.hpp"
#include "wardrobe/wardrobe.hpp"

namespace wardrobe {
namespace {

// A saved state holds a catalogue and a player's orders: far below this.
constexpr std::uint64_t saved_file_limit = std::uint64_t{64} << 20;

bool is_hex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

}  // namespace

json::Decoded<Saved> Saved::read_json(json::Reader& reader) { return detail::read<Saved>(reader); }

bool is_player_uuid(std::string_view uuid) {
    if (uuid.size() == 32) return std::ranges::all_of(uuid, is_hex);
    if (uuid.size() != 36) return false;
    for (std::size_t i = 0; i < uuid.size(); ++i) {
        const bool hyphen = i == 8 || i == 13 || i == 18 || i == 23;
        if (hyphen ? uuid[i] != '-' : !is_hex(uuid[i])) return false;
    }
    return true;
}

std::filesystem::path wardrobe_folder(const std::filesystem::path& launcher_home) { return launcher_home / "wardrobe"; }

namespace {

struct SavedRead {
    Saved saved;
    bool broken = false;  // something is there that a save would lose
    bool kept = false;    // and a copy of it is kept, so a save may replace it
};

SavedRead read_saved(const std::filesystem::path& file) {
    auto text = platform::read_text(file, saved_file_limit);
    if (!text && text.error().not_found()) return {};
    if (text)
        if (auto saved = json::decode_text<Saved>(*text)) return {std::move(*saved), false, false};
    if (!platform::holds_a_file_to_keep(file)) return {};
    // It may hold outfit changes the service has not taken yet.
    const auto copy = platform::keep_unreadable(file, text ? std::optional<std::string_view>(*text) : std::nullopt,
                                                "the wardrobe starts without its saved outfit changes");
    return {{}, true, copy.has_value()};
}

}  // namespace

Saved load_saved_wardrobe(const std::filesystem::path& folder, std::string_view uuid) {
    if (!is_player_uuid(uuid)) return {};
    return read_saved(folder / (std::string(uuid) + ".json")).saved;
}

base::Result<void> save_saved_wardrobe(const Saved& saved, const std::filesystem::path& folder, std::string_view uuid) {
    // The uuid names the file: anything else could name a path outside the folder.
    if (!is_player_uuid(uuid)) return base::fail(fmt::format("\"{}\" is not a player's uuid", uuid));
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) return base::fail(base::path_error_text(folder, error.value()));
    const std::string name(uuid);
    const auto file = folder / (name + ".json");
    // A file that does not read is written over only once its copy is kept.
    if (const auto before = read_saved(file); before.broken && !before.kept)
        return base::fail(fmt::format("{} could not be read and no copy of it could be kept, so it is not written "
                                      "over: move it away and try again.",
                                      base::display(file)));
    // A fixed temporary name makes the writers of the folder take turns.
    return platform::write_atomically(file, json::to_string(saved), folder / (name + ".json.tmp"));
}

}  // namespace wardrobe

namespace json {
namespace {

constexpr std::array<std::string_view, 2> change_names = {"equip", "visible"};
constexpr int equip = 0;
constexpr EnumInfo change_info{change_names};

// A variant that carries data, given by its bare name.
std::string unit_variant(int index) {
    return index == equip ? "invalid type: unit variant, expected struct variant"
                          : "invalid type: unit variant, expected newtype variant";
}

}  // namespace

bool Codec<wardrobe::Change>::read(Reader& r, wardrobe::Change& out) {
    int index = 0;
    bool object_form = false;
    if (!detail::begin_variant(r, change_info, index, object_form)) return false;
    if (!object_form) {
        r.custom(unit_variant(index));
        return r.fix();
    }
    if (index == equip) {
        wardrobe::Change::Equip change;
        if (!Codec<wardrobe::Change::Equip>::read(r, change)) return false;
        out.what = std::move(change);
    } else {
        bool visible = true;
        if (!Codec<bool>::read(r, visible)) return false;
        out.what = wardrobe::Change::Visible{visible};
    }
    return detail::finish_variant(r);
}

bool Codec<wardrobe::Change>::from_value(Value&& v, wardrobe::Change& out, std::string& error) {
    int index = 0;
    Value* data = nullptr;
    if (!detail::variant_from_value(v, change_info, index, data, error)) return false;
    if (!data) {
        error = unit_variant(index);
        return false;
    }
    if (index == equip) {
        wardrobe::Change::Equip change;
        if (!Codec<wardrobe::Change::Equip>::from_value(std::move(*data), change, error)) return false;
        out.what = std::move(change);
        return true;
    }
    bool visible = true;
    if (!Codec<bool>::from_value(std::move(*data), visible, error)) return false;
    out.what = wardrobe::Change::Visible{visible};
    return true;
}

void Codec<wardrobe::Change>::write(Writer& w, const wardrobe::Change& v) {
    w.begin_object();
    if (auto* change = std::get_if<wardrobe::Change::Equip>(&v.what)) {
        w.key(change_names[equip]);
        Codec<wardrobe::Change::Equip>::write(w, *change);
    } else {
        w.key(change_names[1]);
        w.boolean(std::get<wardrobe::Change::Visible>(v.what).visible);
    }
    w.end_object();
}

}  // namespace json
