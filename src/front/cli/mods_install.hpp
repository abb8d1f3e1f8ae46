#pragma once
// What `mods install` and `mods update` print of the content service's
// outcomes, as text or as JSON.

#include "json/value.hpp"
#include "mods/mods.hpp"

namespace cli {

void print_install(const mods::InstallOutcome& outcome, bool json);
// One line per entry, as each is settled; the same with --json.
void print_update(const mods::EntryUpdate& update);

}  // namespace cli
