// The rules behind instance icons: how the icon cache names a raster (its
// key text and device-pixel size), how big a raster is made and by which
// whole factor pixel art is enlarged, the colour a "#rrggbb" icon names, and
// a picture rasterised without the window, so a job can make it off the
// window's thread. Drawing stays with the window.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "art/art.hpp"

namespace instance_icons {

// SipHash with `c` compression and `d` finalisation rounds over the bytes.
std::uint64_t siphash(int c, int d, std::uint64_t k0, std::uint64_t k1, std::span<const std::uint8_t> bytes);

// The cache key of a picture chosen in the dialog and not saved yet:
// "chosen:" and SipHash-1-3 (zero keys) over the byte count (8 bytes, little
// endian) and the bytes, in lower-case hexadecimal without leading zeros.
std::string chosen_key(std::string_view png);

// A cache entry's pixel size: logical size × scale, truncated, 0 for a
// negative product and the largest u32 beyond it.
std::uint32_t cache_pixel_size(float size, float scale);

// The raster a picture is made for: size × scale rounded, at least 1.
std::uint32_t raster_target(float size, float scale);
// Pixel art enlarged by the largest whole factor that fits the target, at least 1.
std::uint32_t pixel_art_factor(std::uint32_t target, std::uint32_t width, std::uint32_t height);

// A picture for a box of `size` logical px at `scale`, as the window draws
// it: a larger one shrunk smoothly to fit the device size, a smaller one
// (pixel art) enlarged by the largest whole factor that fits. None when it
// does not decode within the window's limits (4096 px a side, 64 MiB).
std::optional<art::RenderImage> rasterize_picture(std::string_view bytes, float size, float scale);

// A colour icon's colour as 0xRRGGBB: the text after its first character read
// as hexadecimal (a leading "+" allowed); anything unreadable, or beyond 32
// bits, is black.
std::uint32_t icon_colour(std::string_view text);
// Hexadecimal digits as a colour's low 24 bits: 0 for a digit that is not one
// or a value past 32 bits. Each caller strips its own prefix first.
std::uint32_t hex_colour_digits(std::string_view digits);

}  // namespace instance_icons
