// The native bundles of an instance (torvane-native-mods/*.tvnmod): the stamp
// pages poll to notice a change, the set of native mods that are on and its
// comparison with what a native build was made with, and the rows of bundles
// mod-browser.json doesn't list. Nothing here fails: unreadable is absent.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "github_mods/origin.hpp"
#include "installed/entries.hpp"
#include "run_context/folders.hpp"

namespace native_status {

struct NativeModStamp {
    std::string id;
    std::string version;
    std::optional<std::string> sha256;
    bool operator==(const NativeModStamp&) const = default;
    auto operator<=>(const NativeModStamp&) const = default;
};

enum class Comparison { NoneOn, NotBuilt, Differs, Same };

// The bundle paths, sorted.
std::vector<std::filesystem::path> list_native_bundles(const std::filesystem::path& instance);
// "torvane-native-mods/…​.tvnmod".
bool is_native_bundle_path(std::string_view file);
// Changes whenever a bundle, its origin file, mod-browser.json or any byte of
// torvane-mods.txt changes, and with nothing else; never stored or shown.
std::string mods_state_stamp(const std::filesystem::path& instance, std::optional<std::string_view> label);
// One member per bundle that is on (or doesn't read), in listing order.
std::vector<NativeModStamp> native_mod_set(const std::filesystem::path& instance);
// The set a native build was made with (native-mods.json of its version folder).
std::optional<std::vector<NativeModStamp>> recorded_native_mod_set(const run_context::Folders& folders,
                                                                   std::string_view tag);
Comparison compare_native_mod_sets(const std::vector<NativeModStamp>& current,
                                   const std::optional<std::vector<NativeModStamp>>& recorded);

// A bundle as the installed-content list shows it.
struct NativeStatusRow {
    std::string id;
    std::string version;
    std::string title;
    std::string file;
    std::optional<github_mods::Origin> origin;
    bool operator==(const NativeStatusRow&) const = default;
};
// None for a bundle an entry lists already, or whose name isn't UTF-8.
std::optional<NativeStatusRow> native_status_row(const std::filesystem::path& bundle,
                                                 const std::vector<installed::Entry>& entries);
std::vector<NativeStatusRow> unlisted_native_bundles(const std::filesystem::path& instance);
// "Nightly {date}" for a dated nightly tag, else the tag.
std::string game_build_label(std::string_view tag);

// Sorted by id, version, digest (an absent digest first), repeats dropped.
std::vector<NativeModStamp> sorted_unique_triples(std::vector<NativeModStamp> set);

}  // namespace native_status
