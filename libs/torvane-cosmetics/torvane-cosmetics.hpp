// Cosmetic items and their preview.
#pragma once

#include "torvane-cosmetics/effects.hpp"
#include "torvane-cosmetics/emote.hpp"
#include "torvane-cosmetics/item.hpp"
#include "torvane-cosmetics/model.hpp"
#include "torvane-cosmetics/preview.hpp"
#include "torvane-cosmetics/records.hpp"
