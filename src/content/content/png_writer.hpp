// PNG encoding of a decoded picture, for the pictures the launcher stores.
#pragma once

#include <string>

#include "pictures/pictures.hpp"
#include "platform/error.hpp"

namespace content {

platform::Result<std::string> encode_png(const pictures::Picture& picture);

}  // namespace content
