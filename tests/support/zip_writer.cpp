/*
 * Assembles a zip archive in one string: local headers with their bodies, then the central
 * directory, then the end records. Each entry is written to the output and to a separate directory
 * string in the same pass, since the directory must follow all bodies but needs their offsets.
 * Claimed values replace computed ones only in the recorded fields. The deflate and CRC helpers
 * make bodies that can be prepared once and reused across entries.
 */
#include "support/zip_writer.hpp"

#include <zlib.h>

#include <algorithm>
#include <stdexcept>

namespace support {
namespace {

// Zip numbers are little-endian, so the low byte goes first: 0x04034b50 through u32 comes out as
// 50 4B 03 04, which starts with "PK".
void u16(std::string& out, std::uint32_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
}

void u32(std::string& out, std::uint32_t v) {
    u16(out, v & 0xFFFF);
    u16(out, v >> 16);
}

void u64(std::string& out, std::uint64_t v) {
    u32(out, static_cast<std::uint32_t>(v));
    u32(out, static_cast<std::uint32_t>(v >> 32));
}

}  // namespace

std::string deflate_raw(const std::string& data) {
    z_stream stream{};
    // Negative window bits give a bare deflate stream without the zlib header and trailer, which
    // is the form zip entries hold.
    if (deflateInit2(&stream, Z_BEST_SPEED, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("deflateInit2");
    // deflateBound is the worst-case size, so a single Z_FINISH call can reach the end of the
    // stream; the string is cut to the real length afterwards.
    std::string out(deflateBound(&stream, data.size()), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    if (deflate(&stream, Z_FINISH) != Z_STREAM_END) throw std::runtime_error("deflate");
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

std::uint32_t crc32_of(const std::string& data) {
    return static_cast<std::uint32_t>(
        ::crc32(0, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size())));
}

std::string deflate_zeros(std::uint64_t size) {
    z_stream stream{};
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("deflateInit2");
    const std::string zeros(1 << 20, '\0');
    std::string out, piece(1 << 16, '\0');
    // The exit test sits at the bottom, so size 0 still makes one Z_FINISH pass and yields a valid
    // empty stream. For 1.5 MiB the passes take 1 MiB with Z_NO_FLUSH and then 512 KiB with
    // Z_FINISH.
    for (std::uint64_t left = size;;) {
        const auto now = static_cast<uInt>(std::min<std::uint64_t>(left, zeros.size()));
        left -= now;
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zeros.data()));
        stream.avail_in = now;
        const int flush = left == 0 ? Z_FINISH : Z_NO_FLUSH;
        int status = Z_OK;
        do {
            stream.next_out = reinterpret_cast<Bytef*>(piece.data());
            stream.avail_out = static_cast<uInt>(piece.size());
            status = deflate(&stream, flush);
            out.append(piece.data(), piece.size() - stream.avail_out);
        } while (stream.avail_out == 0 || (flush == Z_FINISH && status != Z_STREAM_END));
        if (left == 0) break;
    }
    deflateEnd(&stream);
    return out;
}

std::uint32_t crc32_of_zeros(std::uint64_t size) {
    const std::string zeros(1 << 20, '\0');
    // With a null buffer crc32 returns its starting value, which is also the result for size 0.
    uLong crc = ::crc32(0, nullptr, 0);
    for (std::uint64_t left = size; left > 0;) {
        const auto now = static_cast<uInt>(std::min<std::uint64_t>(left, zeros.size()));
        crc = ::crc32(crc, reinterpret_cast<const Bytef*>(zeros.data()), now);
        left -= now;
    }
    return static_cast<std::uint32_t>(crc);
}

namespace {

std::string deflated(const std::string& data) { return deflate_raw(data); }

}  // namespace

std::string write_zip(const std::vector<ZipEntry>& entries, bool zip64_end) {
    std::string out;
    std::string directory;
    for (const auto& entry : entries) {
        // Taken before the local header is appended, so it points at that header.
        const std::uint32_t offset = static_cast<std::uint32_t>(out.size());
        // A ready-made body wins over the deflate flag. The CRC and size defaults still come from
        // the data, so such an entry needs both claimed values to describe its real contents.
        const std::string body =
            entry.deflated_body ? *entry.deflated_body : entry.deflate ? deflated(entry.data) : entry.data;
        const std::uint32_t crc = entry.claimed_crc.value_or(static_cast<std::uint32_t>(
            ::crc32(0, reinterpret_cast<const Bytef*>(entry.data.data()), static_cast<uInt>(entry.data.size()))));
        const auto size = static_cast<std::uint32_t>(entry.claimed_size.value_or(entry.data.size()));
        const std::uint32_t flags = entry.utf8_flag ? 0x0800 : 0;
        const std::uint32_t method = entry.deflate || entry.deflated_body ? 8 : 0;
        std::string directory_extra;
        if (entry.zip64_offset) {
            // The ZIP64 extra field: id 1, 8 bytes of payload, then the 64-bit offset that the
            // 32-bit field cannot give.
            u16(directory_extra, 1);
            u16(directory_extra, 8);
            u64(directory_extra, entry.claimed_offset.value_or(offset));
        }
        // These fields stand in the same order in both headers, so a claimed size or CRC reads the
        // same in each.
        auto common = [&](std::string& to, const std::string& extra) {
            u16(to, 20);  // version needed
            u16(to, flags);
            u16(to, method);
            u16(to, 0);       // time
            u16(to, 0x21);    // date: 1980-01-01
            u32(to, crc);
            // The compressed size is the body's true length even when the uncompressed one lies,
            // so a reader can still step over the body.
            u32(to, static_cast<std::uint32_t>(body.size()));
            u32(to, size);
            u16(to, static_cast<std::uint32_t>(entry.name.size()));
            u16(to, static_cast<std::uint32_t>(extra.size()));
        };
        u32(out, 0x04034b50);
        common(out, {});
        out += entry.name;
        out += body;

        u32(directory, 0x02014b50);
        u16(directory, 20 | (3 << 8));  // made by: Unix
        common(directory, directory_extra);
        u16(directory, 0);  // comment
        u16(directory, 0);  // disk
        u16(directory, 0);  // internal attributes
        // With Unix as the maker, the upper 16 bits hold the file mode: a regular file, rw-r--r--.
        u32(directory, 0100644u << 16);
        // All ones sends the reader to the extra field, which then carries the claimed or real
        // offset.
        u32(directory, entry.zip64_offset ? 0xFFFFFFFFu : entry.claimed_offset.value_or(offset));
        directory += entry.name;
        directory += directory_extra;
    }
    const auto directory_at = static_cast<std::uint32_t>(out.size());
    out += directory;
    if (zip64_end) {
        const auto record_at = out.size();
        u32(out, 0x06064b50);
        // Two 2-byte, two 4-byte and four 8-byte fields follow: 4 + 8 + 32 = 44.
        u64(out, 44);  // the record's size after this field
        u16(out, 45);
        u16(out, 45);
        u32(out, 0);
        u32(out, 0);
        u64(out, entries.size());
        u64(out, entries.size());
        u64(out, directory.size());
        u64(out, directory_at);
        u32(out, 0x07064b50);
        u32(out, 0);
        // The locator has a fixed size and sits just before the classic end record, so a reader
        // finds it first and follows this offset back to the ZIP64 record.
        u64(out, record_at);
        u32(out, 1);
    }
    u32(out, 0x06054b50);
    u16(out, 0);
    u16(out, 0);
    // The entry count appears twice, for this disk and for the whole archive, which are equal in a
    // one-disk archive.
    u16(out, zip64_end ? 0xFFFF : static_cast<std::uint32_t>(entries.size()));
    u16(out, zip64_end ? 0xFFFF : static_cast<std::uint32_t>(entries.size()));
    u32(out, zip64_end ? 0xFFFFFFFF : static_cast<std::uint32_t>(directory.size()));
    u32(out, zip64_end ? 0xFFFFFFFF : directory_at);
    u16(out, 0);
    return out;
}

}  // namespace support
