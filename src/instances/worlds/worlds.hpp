// The single-player worlds of an instance's saves folder: listing, finding,
// copying, trashing and backing them up. The only guard against the running
// game is the lock on each world's session.lock.
#pragma once

#include "worlds/backup.hpp"
#include "worlds/world_rows.hpp"
