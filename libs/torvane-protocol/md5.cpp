/*
 * Computes MD5 over a message held in memory: a copy is padded to whole 64-byte blocks, each block
 * is mixed into four 32-bit words, and those words form the digest.
 */
#include "torvane-protocol/md5.hpp"

#include <cmath>
#include <cstring>
#include <vector>

namespace torvane_protocol {
namespace {

// One row per round; the steps of a round cycle through its four amounts.
constexpr int shifts[4][4] = {{7, 12, 17, 22}, {5, 9, 14, 20}, {4, 11, 16, 23}, {6, 10, 15, 21}};

// `n` must be 1 to 31, since a shift by 32 is undefined; the amounts above run from 4 to 23.
std::uint32_t rotate_left(std::uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }

// Building the word by shifts gives the same value on any host byte order and needs no alignment.
std::uint32_t load_le(const std::uint8_t* p) {
    return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 | std::uint32_t{p[3]} << 24;
}

}  // namespace

Md5Digest md5(std::string_view bytes) {
    // The additive constants are the integer parts of |sin(i)| * 2^32; they
    // are derived each call rather than kept as a table.
    std::array<std::uint32_t, 64> constants{};
    // The angles are 1 to 64 radians. The first gives 0.84147... * 2^32, which is 0xD76AA478 after
    // the floor.
    for (int i = 0; i < 64; ++i) {
        double value = std::floor(std::fabs(std::sin(static_cast<double>(i + 1))) * 4294967296.0);
        if (value < 0) value = 0;
        if (value > 4294967295.0) value = 4294967295.0;
        constants[static_cast<std::size_t>(i)] = static_cast<std::uint32_t>(value);
    }

    // A 3-byte message gets 0x80, 52 zeros and 8 length bytes, 64 in all. One of 56 bytes has no
    // room left for the length and grows to 128.
    std::vector<std::uint8_t> message(bytes.begin(), bytes.end());
    const std::uint64_t bit_length = static_cast<std::uint64_t>(bytes.size()) * 8;
    message.push_back(0x80);
    while (message.size() % 64 != 56) message.push_back(0);
    for (int i = 0; i < 8; ++i) message.push_back(static_cast<std::uint8_t>(bit_length >> (8 * i)));

    std::uint32_t a0 = 0x67452301, b0 = 0xEFCDAB89, c0 = 0x98BADCFE, d0 = 0x10325476;
    for (std::size_t block = 0; block < message.size(); block += 64) {
        std::uint32_t words[16];
        for (int i = 0; i < 16; ++i) words[i] = load_le(&message[block + static_cast<std::size_t>(i) * 4]);
        std::uint32_t a = a0, b = b0, c = c0, d = d0;
        for (int i = 0; i < 64; ++i) {
            std::uint32_t f;
            int g;
            const int round = i / 16;
            // `g` picks the message word, in a different order each round: step 17 takes word (5 *
            // 17 + 1) % 16 = 6.
            switch (round) {
                case 0: f = (b & c) | (~b & d); g = i; break;
                case 1: f = (d & b) | (~d & c); g = (5 * i + 1) % 16; break;
                case 2: f = b ^ c ^ d; g = (3 * i + 5) % 16; break;
                default: f = c ^ (b | ~d); g = (7 * i) % 16; break;
            }
            // Computed before the words shift along, as it needs the old `a`; unsigned overflow
            // wraps modulo 2^32, as MD5 requires.
            const std::uint32_t sum = a + f + constants[static_cast<std::size_t>(i)] + words[g];
            a = d;
            d = c;
            c = b;
            b = b + rotate_left(sum, shifts[round][i % 4]);
        }
        a0 += a;
        b0 += b;
        c0 += c;
        d0 += d;
    }

    Md5Digest digest{};
    const std::uint32_t state[4] = {a0, b0, c0, d0};
    // Low byte first: a word 0x67452301 is written as 01 23 45 67.
    for (int w = 0; w < 4; ++w)
        for (int i = 0; i < 4; ++i) digest[static_cast<std::size_t>(w * 4 + i)] = static_cast<std::uint8_t>(state[w] >> (8 * i));
    return digest;
}

}  // namespace torvane_protocol
