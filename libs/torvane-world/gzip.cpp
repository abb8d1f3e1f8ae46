/*
 * Unpacks a level.dat and parses its NBT, and packs bytes into a gzip member, all in memory
 * through zlib. Reading goes from the file's bytes through inflation, or past it for plain NBT, to
 * nbt_read. A file that cannot be read or parsed gives an empty result, while a failed compression
 * throws.
 */
#include <zlib.h>

#include <cstring>

#include "platform/files.hpp"
#include "torvane-world/gzip.hpp"

namespace world {

std::optional<std::string> gzip_inflate(std::string_view bytes, std::uint64_t cap) {
    z_stream z{};
    if (inflateInit2(&z, 16 + MAX_WBITS) != Z_OK) return std::nullopt;  // gzip only
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    std::size_t left = bytes.size();
    std::string out;
    char buffer[32 * 1024];
    int status = Z_OK;
    while (status != Z_STREAM_END && out.size() < cap) {
        if (z.avail_in == 0) {
            if (left == 0) break;  // cut off before the member ended
            // avail_in is narrower than size_t on 64-bit systems, so large input is fed in pieces
            // of at most 1 GiB.
            const auto take = static_cast<uInt>(std::min<std::size_t>(left, 1u << 30));
            z.avail_in = take;
            left -= take;
        }
        z.next_out = reinterpret_cast<Bytef*>(buffer);
        z.avail_out = sizeof buffer;
        status = inflate(&z, Z_NO_FLUSH);
        if (status != Z_OK && status != Z_STREAM_END) break;
        const std::size_t produced = sizeof buffer - z.avail_out;
        // Cut to the cap: with a cap of 40000, a second full buffer adds only 7232 bytes.
        out.append(buffer, std::min<std::uint64_t>(produced, cap - out.size()));
    }
    inflateEnd(&z);
    // Reaching the cap counts as success even if the stream's end was not seen.
    if (status == Z_STREAM_END || out.size() >= cap) return out;
    return std::nullopt;
}

std::string gzip_deflate(std::string_view bytes, int level) {
    z_stream z{};
    if (deflateInit2(&z, level, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::bad_alloc();  // only a lack of memory makes this fail
    std::string out;
    out.resize(deflateBound(&z, bytes.size()));
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    z.avail_in = static_cast<uInt>(bytes.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    // With deflateBound's room a single Z_FINISH call can complete the member; total_out then
    // gives its real length.
    const int status = deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    if (status != Z_STREAM_END) throw std::bad_alloc();
    return out;
}

std::string level_dat_nbt(std::string_view file_bytes) {
    // Data that fails to inflate is passed on as it came, which leaves nbt_read to accept or
    // reject it.
    if (auto inflated = gzip_inflate(file_bytes)) return std::move(*inflated);
    return std::string(file_bytes);
}

std::optional<nbt::Tag> read_level_dat(const std::filesystem::path& path) {
    auto bytes = platform::read_bytes(path, level_dat_cap * 16);
    if (!bytes) return std::nullopt;
    auto read = nbt::nbt_read(level_dat_nbt(*bytes));
    if (!read) return std::nullopt;
    return std::move(read->root.tag);
}

}  // namespace world
