// Picture sizes read from the first bytes of PNG, JPEG and WebP files without
// decoding any pixels. The bytes come from outside: every read is bounded and
// any input gives a size or nothing.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace themes {

enum class PictureFormat : std::uint8_t { Png, Jpeg, WebP };

struct PictureHeader {
    PictureFormat format;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    bool operator==(const PictureHeader&) const = default;
};

// Recognised by content, never by name.
std::optional<PictureHeader> read_picture_header(std::string_view bytes);

}  // namespace themes
