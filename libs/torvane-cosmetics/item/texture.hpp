// An item's texture from its Base64 PNG text.
#pragma once

#include <string_view>

#include "torvane-cosmetics/item.hpp"

namespace torvane_cosmetics {

// 1 to 64 a side; the size is checked from the header before any row is decoded.
Checked<ItemTexture> decode_texture(std::string_view base64);

}  // namespace torvane_cosmetics
