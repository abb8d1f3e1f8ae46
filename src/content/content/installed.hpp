// The record of what the content browser put into an instance:
// mod-browser.json, read tolerantly and replaced whole.
#pragma once

#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/error.hpp"
#include "base/warnings.hpp"
#include "installed/entries.hpp"

namespace content {

inline constexpr std::string_view installed_file_name = "mod-browser.json";

// The entries of the instance's mod-browser.json in file order. A missing,
// unreadable or unparsable file (a repeated `entries` included) gives none;
// an entry whose file lies outside the content folders is dropped with one
// line to `warn` (standard error when none is given).
std::vector<installed::Entry> read_installed_entries(const std::filesystem::path& instance,
                                                     const base::WarningSink& warn = {});
// The file's exact text for a list: two-space indentation, no final line feed.
std::string installed_entries_text(std::span<const installed::Entry> entries);
// Replaces mod-browser.json through a temporary ".mod-browser.json.{pid}-{n}.part",
// so a reader sees the old or the new list whole.
base::Result<void> write_installed_entries(std::span<const installed::Entry> entries,
                                               const std::filesystem::path& instance);
// The first entry whose project id, or else whose slug, equals `key` byte for byte.
const installed::Entry* find_installed_entry(std::span<const installed::Entry> entries, std::string_view key);
// Whether a recorded relative path names something inside one of the five
// content folders, so removing or replacing it can't reach anything else.
bool is_content_path(std::string_view file);

}  // namespace content
