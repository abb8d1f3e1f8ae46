// The registry's archives are read through the platform's zip reader.
#pragma once

#include "platform/zip_archive.hpp"

namespace torvane_mods {

using platform::zip::Archive;
using platform::zip::open_regular_file;

}  // namespace torvane_mods
