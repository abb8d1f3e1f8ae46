// What a Java Edition instance's mods are searched and installed for.
#pragma once

#include "content/installs.hpp"
#include "instances/store.hpp"

namespace instances {

// The Minecraft version and the loader's word ("fabric", "quilt", "forge",
// "neoforge"), none for vanilla.
content::JavaTarget mod_target(const JavaGame& java);

}  // namespace instances
