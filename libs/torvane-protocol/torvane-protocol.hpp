// Small routines of the player protocol: offline player identifiers, the
// texts of file failures, GitHub reference names, agent command words and
// the search for native mod folders.
#pragma once

#include "torvane-protocol/md5.hpp"
#include "torvane-protocol/mod_folders.hpp"
#include "torvane-protocol/offline_uuid.hpp"
#include "torvane-protocol/words.hpp"
