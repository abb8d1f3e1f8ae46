// Pieces of the wardrobe's pages as plain data.
#pragma once

#include "wardrobe_page/purchases.hpp"
