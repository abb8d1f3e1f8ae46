// PNG encoding of a decoded picture, for the pictures the launcher stores.
#pragma once

#include <string>

#include "base/error.hpp"
#include "pictures/pictures.hpp"

namespace content {

// Stored as `channels` (grey ones from the red samples).
base::Result<std::string> encode_png(const pictures::Picture& picture,
                                     pictures::Channels channels = pictures::Channels::Rgba);

}  // namespace content
