#pragma once
// What `mods install` and `mods update` print of the content service's
// outcomes, as text or as JSON.

#include "json/value.hpp"
#include "mods/mods.hpp"

namespace cli {

void print_install(const mods::InstallOutcome& outcome, bool json);
// One line per entry, as each is settled.
void print_update(const mods::EntryUpdate& update);
// One entry's outcome as an element of `mods update --json`'s array.
json::Value update_json(const mods::EntryUpdate& update);

}  // namespace cli
