// An instance's installed content (mod-browser.json), what automatic
// replacement sets aside, and the modpacks installed as their own packs.
#pragma once

#include "installed/auto.hpp"
#include "installed/entries.hpp"
#include "installed/packs.hpp"
