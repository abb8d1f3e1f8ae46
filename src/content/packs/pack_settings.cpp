/*
 * Reads and changes the pack choices in an instance's two settings files, both made of "key:value"
 * lines. Reads load the file afresh and take the first line of a key. Writes go through
 * change_options, which hands the current text to a callback and takes the new text from it. A
 * resource pack is switched by editing JSON lists held as option values; a shader pack is one
 * pick, and before it changes, the options text beside a pack may be copied into the options
 * folder.
 */
#include "packs/pack_settings.hpp"

#include <algorithm>
#include <cerrno>

#include <fmt/format.h>

#include "base/lines.hpp"
#include "json/reader.hpp"
#include "json/writer.hpp"
#include "base/utf8.hpp"
#include "packs/pack_lists.hpp"
#include "platform/entries.hpp"
#include "platform/file_change.hpp"
#include "platform/file_copy.hpp"
#include "platform/files.hpp"
#include "platform/path_steps.hpp"
#include "platform/walk.hpp"

namespace packs {
namespace {

constexpr std::string_view resource_key = "resourcePacks";
constexpr std::string_view incompatible_key = "incompatibleResourcePacks";
constexpr std::string_view shader_key = "pickedShaderPack";
constexpr std::string_view own_prefix = "torvane:";
constexpr std::string_view options_folder = ".torvane-options";

// The colon test keeps a key from matching a longer one: "resourcePacksOld:1" is no line of
// "resourcePacks". The size test has to come first, as it keeps line[key.size()] in range; a bare
// "key:" still passes.
bool belongs_to(std::string_view line, std::string_view key) {
    return line.size() > key.size() && line.starts_with(key) && line[key.size()] == ':';
}

// Missing or unreadable files count as empty.
std::string read_settings(const std::filesystem::path& file) {
    auto text = platform::read_text(file);
    return text ? std::move(*text) : std::string();
}

// An entry whose information can't be had counts as absent, like one reported Missing.
bool entry_exists(const std::filesystem::path& path) {
    auto info = platform::entry_info(path);
    return info && info->kind != platform::EntryKind::Missing;
}

std::filesystem::path shaderpacks(const std::filesystem::path& instance) { return instance / "shaderpacks"; }

// "{id}-{version}.tvshader" names an older file of the pack `id`.
bool names_older_file(std::string_view pick, std::string_view id) {
    constexpr std::string_view ext = ".tvshader";
    // The size test asks for at least one character between the dash and the extension. For the id
    // "glow" a pick must be longer than 4 + 1 + 9 = 14 characters, so "glow-.tvshader" fails and
    // "glow-2.tvshader" passes.
    return pick.size() > id.size() + 1 + ext.size() && pick.starts_with(id) && pick[id.size()] == '-' &&
           pick.ends_with(ext);
}

// Looks in the shader folder for an own-form pack whose id fits the pick's file name. A folder
// that can't be opened or listed gives no match rather than an error.
std::optional<std::string> replaced_own_pack(const std::filesystem::path& instance, std::string_view pick) {
    auto folder = platform::Folder::open(shaderpacks(instance));
    if (!folder) return std::nullopt;
    auto names = folder->names();
    if (!names) return std::nullopt;
    std::vector<std::filesystem::path> paths;
    for (const auto& name : *names) paths.push_back(shaderpacks(instance) / name);
    // Sorted by path so that the match found first does not depend on the order in which the
    // folder lists its names.
    std::sort(paths.begin(), paths.end(), [](const auto& a, const auto& b) { return a.native() < b.native(); });
    for (const auto& path : paths) {
        auto name = native_shader_name(path);
        // Relies on native_shader_name giving names that begin with own_prefix, since substr
        // throws on a name shorter than the prefix.
        if (name && names_older_file(pick, std::string_view(*name).substr(own_prefix.size()))) return name;
    }
    return std::nullopt;
}

}  // namespace

// A key with nothing after its colon gives an empty string; only an absent key gives nullopt.
std::optional<std::string> get_option(std::string_view text, std::string_view key) {
    for (auto line : base::split_lines(text))
        if (belongs_to(line, key)) return std::string(line.substr(key.size() + 1));
    return std::nullopt;
}

namespace {

// 67,108,864 bytes, passed to change_file as its read limit; read_settings passes no limit.
constexpr std::uint64_t settings_read_limit = 64 * 1024 * 1024;

// The text a change starts from: a missing file is empty, one that is not
// UTF-8 is refused.
base::Result<std::string> settings_text(const std::filesystem::path& file, const std::optional<std::string>& bytes) {
    if (!bytes) return std::string();
    // Fails before the change callback runs, so no callback is handed text that is not UTF-8.
    if (!base::is_utf8(*bytes)) return base::fail(fmt::format("{}: {}", base::display(file), platform::not_utf8_text));
    return *bytes;
}

// Each line is written back with a line feed, the last one too: setting b to 2 in "a:1" gives
// "a:1\nb:2\n" even though the old text had no final line feed.
std::string with_option(std::string_view text, std::string_view key, std::string_view value) {
    bool found = false;
    auto lines = replace_option_line(base::split_lines(text), key, value, found);
    if (!found) lines.push_back(fmt::format("{}:{}", key, value));
    std::string out;
    for (const auto& line : lines) out.append(line).append("\n");
    return out;
}

// Several options of one file changed at once, under the file's change lock
// (the game's settings files are changed by every launcher beside it).
base::Result<void> change_options(const std::filesystem::path& file,
                                  const std::function<base::Result<std::string>(std::string)>& change) {
    return platform::change_file(
        file,
        [&](const std::optional<std::string>& bytes) -> base::Result<std::optional<std::string>> {
            // Either step can fail, and its error then goes to change_file in place of a new text.
            TORVANE_TRY_ASSIGN(auto text, settings_text(file, bytes));
            TORVANE_TRY_ASSIGN(auto out, change(std::move(text)));
            return std::optional<std::string>(std::move(out));
        },
        {.read_limit = settings_read_limit});
}

}  // namespace

base::Result<void> set_option(const std::filesystem::path& file, std::string_view key, std::string_view value) {
    return change_options(file, [&](std::string text) -> base::Result<std::string> {
        return with_option(text, key, value);
    });
}

std::vector<std::string> resource_pack_list(std::string_view text, std::string_view key) {
    auto value = get_option(text, key);
    if (!value) return {};
    auto parsed = json::decode_text<std::vector<std::string>>(*value);
    return parsed ? std::move(*parsed) : std::vector<std::string>{};
}

// No names give "[]", so an emptied list keeps its option line.
std::string compact_pack_list(const std::vector<std::string>& names) {
    json::Writer writer;
    writer.begin_array();
    for (const auto& name : names) writer.string(name);
    writer.end_array();
    return writer.take();
}

std::vector<std::string> enabled_pack_names(const std::filesystem::path& instance, PackKind kind) {
    std::vector<std::string> names;
    if (kind == PackKind::Resource) {
        return enabled_resource_pack_names(
            resource_pack_list(read_settings(instance / std::string(options_file)), resource_key));
    }
    auto pick = get_option(read_settings(instance / std::string(graphics_file)), shader_key);
    // No line and an empty value both mean that no shader pack is on; set_shader_pack writes the
    // empty value to turn one off.
    if (!pick || pick->empty()) return names;
    const auto path = shaderpacks(instance) / *pick;
    // Three cases. A path that native_shader_name recognises is reported by that name. If
    // "glow-1.tvshader" is gone and the folder holds the pack "torvane:glow", the pick is reported
    // as "torvane:glow". Anything else is reported as written, whether or not it exists.
    if (auto own = native_shader_name(path)) names.push_back(*own);
    else if (pick->ends_with(".tvshader") && !entry_exists(path) && replaced_own_pack(instance, *pick))
        names.push_back(*replaced_own_pack(instance, *pick));
    else names.push_back(*pick);
    return names;
}

namespace {

// Both lists changed in one read and one write, so a pack another launcher
// turned on or off meanwhile stays as it left it.
base::Result<void> set_resource_pack(const std::filesystem::path& instance, const PackRow& row, bool on) {
    // The lists hold a pack as "file/" and its name, "file/stone.zip" for "stone.zip".
    const std::string entry = "file/" + row.name;
    return change_options(instance / std::string(options_file), [&](std::string text) -> base::Result<std::string> {
        auto list = resource_pack_list(text, resource_key);
        // Removed in both directions: turning on a pack that is already listed moves it to the end
        // instead of listing it twice.
        std::erase(list, entry);
        // Keeps the written list from being empty. Turning on a.zip from "[]" gives
        // ["vanilla","file/a.zip"], and turning off the sole entry leaves ["vanilla"].
        if (list.empty()) list.push_back("vanilla");
        if (on) {
            list.push_back(entry);
        } else {
            auto incompatible = resource_pack_list(text, incompatible_key);
            // The second list is rewritten only when it holds the pack, so a file without that
            // option does not gain one.
            if (std::find(incompatible.begin(), incompatible.end(), entry) != incompatible.end()) {
                std::erase(incompatible, entry);
                // The edit goes into `text` itself, so the return below builds on it and both
                // lists end up in the same new text.
                text = with_option(text, incompatible_key, compact_pack_list(incompatible));
            }
        }
        return with_option(text, resource_key, compact_pack_list(list));
    });
}

base::Result<void> set_shader_pack(const std::filesystem::path& instance, const PackRow& row, bool on) {
    const auto file = instance / std::string(graphics_file);
    const std::string pick = native_shader_name(row.path).value_or(row.name);
    // The options carried over read the pick the file holds: the whole switch
    // is one change of the file.
    return change_options(file, [&](std::string text) -> base::Result<std::string> {
        auto old = get_option(text, shader_key);
        // Runs while the file still holds the old pick, which enabled_pack_names and
        // carry_shader_options both read from disk. An old pick that already has the own prefix is
        // passed over.
        if (old && !old->empty() && !old->starts_with(own_prefix)) {
            auto enabled = enabled_pack_names(instance, PackKind::Shader);
            if (!enabled.empty())
                TORVANE_TRY(carry_shader_options(instance, shaderpacks(instance) / *old, enabled.front()));
        }
        // Does nothing for a pick without the own prefix, and a failure here ends the change
        // before the new pick is returned.
        TORVANE_TRY(carry_shader_options(instance, row.path, pick));
        // Off keeps the option line with nothing after its colon.
        return with_option(text, shader_key, on ? pick : "");
    });
}

std::filesystem::path with_txt(const std::filesystem::path& path) {
    auto out = path;
    // Appended to the whole name, not put in place of the extension: "glow-1.tvshader" becomes
    // "glow-1.tvshader.txt".
    out += ".txt";
    return out;
}

}  // namespace

base::Result<void> set_pack_enabled(const std::filesystem::path& instance, const PackRow& row, bool on) {
    return row.kind == PackKind::Resource ? set_resource_pack(instance, row, on) : set_shader_pack(instance, row, on);
}

base::Result<void> carry_shader_options(const std::filesystem::path& instance, const std::filesystem::path& pack,
                                            std::string_view pick) {
    if (!pick.starts_with(own_prefix)) return {};
    const std::string id(pick.substr(own_prefix.size()));
    const auto folder = shaderpacks(instance) / std::string(options_folder);
    // For "torvane:glow" this is "glow.txt" in the options folder; the version is not part of the
    // name, so later versions of a pack share it.
    const auto target = folder / (id + ".txt");
    if (entry_exists(target)) return {};
    std::vector<std::filesystem::path> candidates;
    auto current = get_option(read_settings(instance / std::string(graphics_file)), shader_key);
    if (current && !current->starts_with(own_prefix)) {
        const auto path = shaderpacks(instance) / *current;
        // The current pick is a source only if it is the same pack, either by its own-form name or
        // as an older file that is no longer there.
        if (native_shader_name(path) == std::string(pick) || (!entry_exists(path) && names_older_file(*current, id)))
            candidates.push_back(path);
    }
    // Comes last, so options kept for the current pick win over those beside the given pack.
    candidates.push_back(pack);
    for (const auto& candidate : candidates) {
        const auto source = with_txt(candidate);
        // Opened to learn whether the source can be read. One that is not found passes the turn to
        // the next candidate, while any other error ends the carry. The copy below goes by path
        // again.
        auto opened = platform::open_file(source, platform::Access::Read, {.no_wait = true});
        if (!opened) {
            if (opened.error().not_found()) continue;
            return base::fail(opened.error());
        }
        // Made only once there is something to copy, so a pack without kept options leaves no
        // empty folder.
        TORVANE_TRY(platform::create_folders(folder));
        auto copied = platform::copy_file_new(source, target);
        if (!copied && copied.error().os_code() == EEXIST /* the game made it meanwhile */) return {};
        return copied;
    }
    // No candidate had options to carry, which is not a failure.
    return {};
}

}  // namespace packs
