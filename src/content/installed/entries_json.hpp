// Installed entries as the `mods` command prints them with --json.
#pragma once

#include <vector>

#include "base/error.hpp"
#include "installed/entries.hpp"
#include "json/value.hpp"

namespace installed {

// The entry's 11 fixed keys in file order ("source" to "dependency"), then
// "verdict" when it has one, "skipped" and "namespaces" when not empty. A
// text that is not UTF-8 cannot be printed: that entry fails.
base::Result<json::Value> installed_entry_to_json(const Entry& entry);
// One value per entry, in order: null for an entry that failed.
std::vector<json::Value> installed_entries_to_json(const std::vector<Entry>& entries);

}  // namespace installed
