/*
 * Decodes the entry list of mod-browser.json leniently: the array is read as generic values first,
 * then each value is decoded by itself and its file path checked. Only input that the generic
 * array codec refuses fails the whole read. Writing emits the items alone, so the warnings never
 * reach the file.
 */
#include "installed/entries.hpp"

#include <algorithm>
#include <array>

#include <fmt/format.h>

namespace installed {

namespace {

constexpr std::array<std::string_view, 5> content_folders = {"mods", "resourcepacks", "shaderpacks", "torvane-mods",
                                                             "torvane-native-mods"};

}  // namespace

bool in_pack_or_mod_folder(std::string_view file) {
    // Only "/" separates here, as the path is resolved later: a backslash
    // would be part of a name, so "mods\a" would name a file beside mods.
    if (file.find('\\') != std::string_view::npos) return false;
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    // Runs one step past the end so that the last part is closed like the others: "mods/a.jar"
    // gives "mods" and "a.jar", and "mods/" gives "mods" and an empty part, which is refused
    // below.
    for (std::size_t i = 0; i <= file.size(); ++i) {
        if (i == file.size() || file[i] == '/') {
            parts.push_back(file.substr(start, i - start));
            start = i + 1;
        }
    }
    if (parts.size() < 2) return false;
    // The first part must match exactly, so "/mods/a" (empty first part), "./mods/a" and "Mods/a"
    // are refused.
    if (std::find(content_folders.begin(), content_folders.end(), parts.front()) == content_folders.end()) return false;
    // A "." inside the path names the folder it is in, as the path parser reads it.
    std::size_t named = 0;
    for (std::size_t i = 1; i < parts.size(); ++i) {
        auto p = parts[i];
        if (p == ".") continue;
        bool drive = p.size() >= 2 && p[1] == ':' && ((p[0] >= 'A' && p[0] <= 'Z') || (p[0] >= 'a' && p[0] <= 'z'));
        if (p.empty() || p == ".." || drive) return false;
        ++named;
    }
    // "mods/./a.jar" names one thing and passes; "mods/." names only the folder itself and
    // doesn't.
    return named > 0;
}

std::vector<Entry> entries_from_values(std::vector<json::Value> values, const base::WarningSink& warn) {
    std::vector<Entry> kept;
    for (auto& value : values) {
        auto entry = json::from_value<Entry>(std::move(value));
        if (!entry) continue;
        if (!in_pack_or_mod_folder(entry->file)) {
            warn(fmt::format("mod-browser.json: left out {}, whose file {} isn't in a pack or mod folder", entry->title,
                             entry->file));
            continue;
        }
        kept.push_back(std::move(*entry));
    }
    return kept;
}

}  // namespace installed

namespace {

// The sink holds a reference to the record, so it must not outlive it; here it is used only during
// the decoding call.
base::WarningSink keep_in(installed::Entries& out) {
    return [&out](std::string_view line) { out.warnings.emplace_back(line); };
}

}  // namespace

bool json::Codec<installed::Entries>::read(Reader& r, installed::Entries& out) {
    std::vector<Value> values;
    if (!Codec<std::vector<Value>>::read(r, values)) return false;
    out.items = installed::entries_from_values(std::move(values), keep_in(out));
    return true;
}

bool json::Codec<installed::Entries>::from_value(Value&& v, installed::Entries& out, std::string& error) {
    std::vector<Value> values;
    if (!Codec<std::vector<Value>>::from_value(std::move(v), values, error)) return false;
    out.items = installed::entries_from_values(std::move(values), keep_in(out));
    return true;
}

void json::Codec<installed::Entries>::write(Writer& w, const installed::Entries& v) {
    Codec<std::vector<installed::Entry>>::write(w, v.items);
}
