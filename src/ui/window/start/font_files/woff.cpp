/*
 * Rebuilds a plain sfnt font from a WOFF one: it checks the header, inflates each table with zlib
 * where needed, and writes a new header and directory followed by the padded tables. Bad input
 * gives nullopt, never a partial font.
 */
#include "woff.hpp"

#include <zlib.h>

#include <cstdint>

namespace window_fonts {

namespace {

constexpr std::uint32_t woff_signature = 0x774F4646;  // "wOFF"
constexpr std::size_t header_size = 44;
constexpr std::size_t woff_entry_size = 20;
constexpr std::size_t sfnt_entry_size = 16;

// Does not check bounds; callers do. The unsigned cast stops bytes above 0x7F from being
// sign-extended.
std::uint32_t be32(std::string_view s, std::size_t at) {
    auto b = [&](std::size_t i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + i])); };
    return b(0) << 24 | b(1) << 16 | b(2) << 8 | b(3);
}
std::uint16_t be16(std::string_view s, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(s[at]) << 8 | static_cast<unsigned char>(s[at + 1]));
}
void put32(std::string& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((v >> shift) & 0xFF));
}
void put16(std::string& out, std::uint16_t v) {
    out.push_back(static_cast<char>(v >> 8));
    out.push_back(static_cast<char>(v & 0xFF));
}

}  // namespace

std::optional<std::string> sfnt_from_woff(std::string_view woff) {
    if (woff.size() < header_size || be32(woff, 0) != woff_signature) return std::nullopt;
    const std::uint16_t tables = be16(woff, 12);
    // Ten tables need 44 + 200 = 244 bytes; past this check every directory entry can be read.
    if (tables == 0 || woff.size() < header_size + woff_entry_size * tables) return std::nullopt;

    // The sfnt header's binary-search fields: the largest power of two not
    // above the table count.
    std::uint16_t power = 1, log2 = 0;
    // Ten tables give power 8 and log2 3, so the fields written are 128, 3 and 32.
    while (power * 2 <= tables) {
        power = static_cast<std::uint16_t>(power * 2);
        ++log2;
    }
    std::string out;
    put32(out, be32(woff, 4));
    put16(out, tables);
    put16(out, static_cast<std::uint16_t>(power * sfnt_entry_size));
    put16(out, log2);
    put16(out, static_cast<std::uint16_t>((tables - power) * sfnt_entry_size));

    std::string data;
    const std::size_t data_start = 12 + sfnt_entry_size * tables;
    for (std::size_t i = 0; i < tables; ++i) {
        const std::size_t entry = header_size + woff_entry_size * i;
        const std::uint32_t offset = be32(woff, entry + 4), stored = be32(woff, entry + 8), size = be32(woff, entry + 12);
        // The offset is tested first, so the subtraction cannot wrap.
        if (offset > woff.size() || stored > woff.size() - offset || stored > size) return std::nullopt;
        std::string table(size, '\0');
        if (stored < size) {
            // Holds the capacity going in and the length written coming out.
            uLongf inflated = size;
            if (uncompress(reinterpret_cast<Bytef*>(table.data()), &inflated,
                           reinterpret_cast<const Bytef*>(woff.data() + offset), stored) != Z_OK ||
                inflated != size)
                return std::nullopt;
        } else {
            // Equal sizes mean the table was stored uncompressed.
            table.assign(woff.substr(offset, size));
        }
        put32(out, be32(woff, entry));                                      // tag
        put32(out, be32(woff, entry + 16));                                 // checksum of the plain table
        put32(out, static_cast<std::uint32_t>(data_start + data.size()));  // offset
        put32(out, size);
        data += table;
        // Pads to four bytes, 13 to 16, while the directory keeps the true size.
        data.resize((data.size() + 3) / 4 * 4, '\0');
    }
    return out + data;
}

}  // namespace window_fonts
