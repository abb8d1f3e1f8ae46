// Pieces of the wardrobe's pages as plain data.
#pragma once

#include "wardrobe_page/default_skins.hpp"
#include "wardrobe_page/marks.hpp"
#include "wardrobe_page/purchases.hpp"
#include "wardrobe_page/thumbs.hpp"
#include "wardrobe_page/viewer.hpp"
