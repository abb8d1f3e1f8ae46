// The entries a project brings into a place, for installs and updates.
#pragma once

#include "mods/mods.hpp"

namespace mods {

base::Result<std::vector<installed::Entry>> install_entries(Content& content, const Place& place,
                                                            const content::ModSource& source,
                                                            const content::ModrinthHit& project, bool everything);

}  // namespace mods
