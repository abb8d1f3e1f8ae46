/*
 * Reads and rewrites the on/off lines of the game's own mods in one text file. Reading scans for a
 * line of the mod that says true; writing drops the mod's lines, adds at most one, and replaces
 * the file in one step. The text change is a function of its own that touches no disk, and the
 * writer wraps it in the instance's folder lock.
 */
#include "content/enabled_mods.hpp"

#include <fmt/format.h>

#include "base/lines.hpp"
#include "base/unicode.hpp"
#include "content/folder_lock.hpp"
#include "content/installed_lists.hpp"
#include "platform/files.hpp"

namespace content {

namespace {

std::string mod_key(std::string_view mod_id) { return fmt::format("mod.{}", mod_id); }

bool is_line_of(std::string_view line, std::string_view key) {
    // The whole key is compared, so "mod.ab:true" is no line of "ab2" or "a".
    auto colon = line.find(':');
    return colon != std::string_view::npos && base::unicode::trim(line.substr(0, colon)) == key;
}

}  // namespace

bool is_mod_enabled(const std::filesystem::path& instance, std::string_view mod_id) {
    auto text = platform::read_text(instance / enabled_mods_file_name);
    if (!text) return false;
    auto key = mod_key(mod_id);
    bool on = false;
    base::for_each_line(*text, [&](std::string_view line) {
        // One true line is enough, even when another line of the same mod says false. The second
        // find can't miss, since is_line_of has already found a colon.
        if (is_line_of(line, key) && base::unicode::trim(line.substr(line.find(':') + 1)) == "true") on = true;
    });
    return on;
}

std::string with_mod_enabled(std::string_view text, std::string_view mod_id, bool on) {
    auto key = mod_key(mod_id);
    std::string out;
    bool first = true;
    auto add = [&](std::string_view line) {
        // A flag rather than a test for empty text, so that a blank first line keeps its line
        // break.
        if (!first) out.push_back('\n');
        out.append(line);
        first = false;
    };
    for (auto line : mods_file_lines_except(text, mod_id)) add(line);
    if (on) add(key + ":true");
    // Joined with LF, and one LF after the last line unless nothing is left.
    if (!out.empty()) out.push_back('\n');
    return out;
}

base::Result<void> set_mod_enabled(const std::filesystem::path& instance, std::string_view mod_id, bool on) {
    // Held from the read to the write; otherwise two changes at once could each start from the old
    // text and one would be lost.
    auto lock = FolderLock::acquire(instance);
    auto path = instance / enabled_mods_file_name;
    std::string old;
    if (auto text = platform::read_text(path)) old = std::move(*text);
    else if (!text.error().not_found()) return base::fail(text.error());
    auto written = platform::write_atomically(path, with_mod_enabled(old, mod_id, on));
    if (!written) return base::fail(base::file_error(path, written.error().os_code()));
    return {};
}

}  // namespace content
