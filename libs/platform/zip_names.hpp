// Zip entry names as text, one rule for every reader of zips.
#pragma once

#include <string>
#include <string_view>

namespace platform::zip {

// The raw bytes of an entry name as text: UTF-8 when they are UTF-8, else
// code page 437, as the zip format prescribes for names without its UTF-8 flag.
std::string decode_entry_name(std::string_view raw);

}  // namespace platform::zip
