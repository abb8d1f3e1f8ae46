// The pictures stored in the program for the partner hosting card and the
// servers page's partner pieces: encoded WebP files, made on first use and then
// shared for the run; the window decodes them when it first paints them.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace embedded_pictures {

struct EncodedImage {
    std::vector<std::uint8_t> bytes;
    std::string_view format;  // "webp"
};
using EncodedRef = std::shared_ptr<const EncodedImage>;

EncodedRef partner_art();     // 456 x 364
EncodedRef partner_logo();    // 191 x 36, shown 13 px high
EncodedRef partner_banner();  // 1200 x 441

}  // namespace embedded_pictures
