// Friend invites: the codes a host hands to friends so they can join a world.
#pragma once

#include "torvane-friends/invite.hpp"
