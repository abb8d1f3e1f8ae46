/*
 * Turns picture bytes, sizes and colour texts into cache keys, pixel counts and RGB values,
 * keeping nothing between calls. chosen_key hashes through siphash, which feeds eight-byte words
 * into a State and then mixes it down. The two size functions clamp before they cast, and
 * icon_colour strips its prefix before hex_colour_digits reads the rest.
 */
#include "instance_icons/instance_icons.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <vector>

#include <fmt/format.h>

namespace instance_icons {
namespace {

struct State {
    std::uint64_t v0, v1, v2, v3;
    void round() {
        v0 += v1;
        v1 = std::rotl(v1, 13);
        v1 ^= v0;
        v0 = std::rotl(v0, 32);
        v2 += v3;
        v3 = std::rotl(v3, 16);
        v3 ^= v2;
        v0 += v3;
        v3 = std::rotl(v3, 21);
        v3 ^= v0;
        v2 += v1;
        v1 = std::rotl(v1, 17);
        v1 ^= v2;
        v2 = std::rotl(v2, 32);
    }
    // The word enters v3 before the rounds and v0 after them; SipHash needs both, in this order.
    void absorb(std::uint64_t m, int c) {
        v3 ^= m;
        for (int i = 0; i < c; ++i) round();
        v0 ^= m;
    }
};

// Takes at most eight bytes, since a ninth would shift by 64, which is undefined. An empty span
// gives 0.
std::uint64_t little_endian(std::span<const std::uint8_t> bytes) {
    std::uint64_t word = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) word |= std::uint64_t{bytes[i]} << (8 * i);
    return word;
}

}  // namespace

std::uint64_t siphash(int c, int d, std::uint64_t k0, std::uint64_t k1, std::span<const std::uint8_t> bytes) {
    State s{k0 ^ 0x736f6d6570736575ULL, k1 ^ 0x646f72616e646f6dULL, k0 ^ 0x6c7967656e657261ULL,
            k1 ^ 0x7465646279746573ULL};
    const std::size_t whole = bytes.size() / 8 * 8;
    for (std::size_t at = 0; at < whole; at += 8) s.absorb(little_endian(bytes.subspan(at, 8)), c);
    // The last word holds the 0 to 7 left-over bytes with the length's low byte on top, and is
    // absorbed even when none are left. For 15 bytes, seven fill the low part and 0x0f the top.
    s.absorb(little_endian(bytes.subspan(whole)) | (std::uint64_t{bytes.size() & 0xff} << 56), c);
    s.v2 ^= 0xff;
    for (int i = 0; i < d; ++i) s.round();
    return s.v0 ^ s.v1 ^ s.v2 ^ s.v3;
}

std::string chosen_key(std::string_view png) {
    std::vector<std::uint8_t> message(8 + png.size());
    const std::uint64_t count = png.size();
    for (int i = 0; i < 8; ++i) message[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(count >> (8 * i));
    std::copy(png.begin(), png.end(), message.begin() + 8);
    return fmt::format("chosen:{:x}", siphash(1, 3, 0, 0, message));
}

std::uint32_t cache_pixel_size(float size, float scale) {
    const double product = static_cast<double>(size) * static_cast<double>(scale);
    // Written as a negation so that NaN gives 0 too. The cap below comes before the cast because
    // converting an out-of-range double is undefined.
    if (!(product > 0)) return 0;
    if (product >= 4294967295.0) return std::numeric_limits<std::uint32_t>::max();
    return static_cast<std::uint32_t>(product);
}

std::uint32_t raster_target(float size, float scale) {
    const double product = std::round(static_cast<double>(size) * static_cast<double>(scale));
    // NaN also ends as 1. 18.5 at scale 1.5 is 27.75, so 28 here but 27 from cache_pixel_size.
    if (!(product >= 1)) return 1;
    if (product >= 4294967295.0) return std::numeric_limits<std::uint32_t>::max();
    return static_cast<std::uint32_t>(product);
}

std::uint32_t pixel_art_factor(std::uint32_t target, std::uint32_t width, std::uint32_t height) {
    const std::uint32_t larger = std::max(width, height);
    // Target 64 with a 24 by 16 picture gives 64 / 24 = 2; a 100 px side gives 0, raised to 1.
    return larger == 0 ? 1 : std::max<std::uint32_t>(target / larger, 1);
}

std::uint32_t icon_colour(std::string_view text) {
    if (text.size() < 2) return 0;
    std::string_view digits = text.substr(1);
    if (digits.starts_with('+')) digits.remove_prefix(1);
    if (digits.empty()) return 0;
    return hex_colour_digits(digits);
}

std::uint32_t hex_colour_digits(std::string_view digits) {
    std::uint64_t value = 0;
    for (const char ch : digits) {
        int digit = -1;
        if (ch >= '0' && ch <= '9') digit = ch - '0';
        else if (ch >= 'a' && ch <= 'f') digit = ch - 'a' + 10;
        else if (ch >= 'A' && ch <= 'F') digit = ch - 'A' + 10;
        if (digit < 0) return 0;
        value = value * 16 + static_cast<std::uint64_t>(digit);
        // Past 32 bits it is no colour.
        if (value > 0xffffffffULL) return 0;
    }
    // Eight digits pass the limit but lose their top byte: "ff112233" gives 0x112233. Short forms
    // are not widened: "fff" gives 0x000fff.
    return static_cast<std::uint32_t>(value & 0xffffff);
}

}  // namespace instance_icons
