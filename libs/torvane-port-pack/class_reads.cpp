/*
 * Reads class entries of an open jar by file position instead of through the zip library.
 * read_classes_at_once has read_directory turn the central directory into one Placed per entry,
 * checked against the caller's names; unpack then fetches, inflates and checksums each wanted
 * entry, and read_class parses the bytes. The helpers report trouble as an empty optional, and
 * whatever they give up on stays marked unread in the result. The directory has to be read before
 * any entry, since the entry positions come from it.
 */
#include "torvane-port-pack/class_reads.hpp"

#include <algorithm>

#include <zlib.h>

#include "platform/walk.hpp"
#include "platform/zip_names.hpp"
#include "torvane-port-pack/capped.hpp"

namespace torvane_port_pack {
namespace {

// Little-endian, as zip records are: bytes 50 4B give 0x4B50. There is no bounds check, so callers
// first make sure the bytes exist. The casts through uint8_t keep a byte of 0x80 or more from
// being sign-extended.
std::uint32_t u16(std::string_view b, std::size_t at) {
    return static_cast<std::uint8_t>(b[at]) | static_cast<std::uint32_t>(static_cast<std::uint8_t>(b[at + 1])) << 8;
}
std::uint32_t u32(std::string_view b, std::size_t at) { return u16(b, at) | u16(b, at + 2) << 16; }
std::uint64_t u64(std::string_view b, std::size_t at) {
    return u32(b, at) | static_cast<std::uint64_t>(u32(b, at + 4)) << 32;
}

// packed, size and header start as the directory's 32-bit values and are replaced by widen where
// those are placeholders. A method of 0xFFFF marks an entry whose values could not be settled, and
// unpack turns it down.
struct Placed {
    std::uint16_t flags = 0;
    std::uint16_t method = 0;
    std::uint32_t crc = 0;
    std::uint64_t packed = 0;
    std::uint64_t size = 0;
    std::uint64_t header = 0;  // where the entry's local header starts
};

// Exactly `size` bytes at `at`, else none.
std::optional<std::string> bytes_at(int fd, std::uint64_t at, std::uint64_t size) {
    static const std::filesystem::path unnamed;
    std::string out(static_cast<std::size_t>(size), '\0');
    std::uint64_t got = 0;
    while (got < size) {
        // One read may return fewer bytes than asked for, so the loop goes on from where it
        // stopped. Zero bytes means the file ended early, which counts as failure.
        auto n = platform::read_at(fd, out.data() + got, static_cast<std::size_t>(size - got), at + got, unnamed);
        if (!n || *n == 0) return std::nullopt;
        got += *n;
    }
    return out;
}

// Sizes and offsets past 32 bits, from the zip64 extra field, in its order.
bool widen(std::string_view extra, Placed& e) {
    // The extra field is a chain of blocks, each a two-byte id and a two-byte length followed by
    // that many bytes. A block that claims to run past the field makes the whole entry unsettled.
    for (std::size_t at = 0; at + 4 <= extra.size();) {
        const std::uint32_t id = u16(extra, at), length = u16(extra, at + 2);
        if (at + 4 + length > extra.size()) return false;
        if (id == 1) {
            std::size_t field = at + 4;
            for (std::uint64_t* value : {&e.size, &e.packed, &e.header}) {
                // The zip64 block holds only the values whose 32-bit slot is all ones, so a value
                // already known is passed over without moving `field`. With size and header all
                // ones but packed 100, size comes from payload bytes 0 to 7 and header from 8 to
                // 15.
                if (*value != 0xFFFFFFFFu) continue;
                if (field + 8 > at + 4 + length) return false;
                *value = u64(extra, field);
                field += 8;
            }
            return true;
        }
        at += 4 + length;
    }
    // Without a zip64 block the entry is fine as long as none of the three values is a
    // placeholder.
    return e.size != 0xFFFFFFFFu && e.packed != 0xFFFFFFFFu && e.header != 0xFFFFFFFFu;
}

// The central directory, entry by entry, when it reads cleanly and its names
// are the archive's; else none.
std::optional<std::vector<Placed>> read_directory(int fd, std::uint64_t file_size, const std::vector<std::string>& names) {
    constexpr std::uint64_t end_record = 22, locator = 20, most_comment = 65535;
    if (file_size < end_record) return std::nullopt;
    // At most 22 + 65535 + 20 = 65577 bytes from the end: the end record, its longest comment and
    // the zip64 locator that sits just before it.
    const std::uint64_t tail_from = file_size - std::min(file_size, end_record + most_comment + locator);
    auto tail = bytes_at(fd, tail_from, file_size - tail_from);
    if (!tail) return std::nullopt;
    std::optional<std::size_t> end;
    // Searches backwards. The test happens before the decrement, so a tail of exactly 22 bytes
    // starts at 1 and the body looks at offset 0.
    for (std::size_t at = tail->size() - end_record + 1; at-- > 0;) {
        // The recorded comment length must reach exactly to the end of the file, which weeds out
        // signature bytes that merely occur inside a comment.
        if (u32(*tail, at) == 0x06054b50 && at + end_record + u16(*tail, at + 20) == tail->size()) {
            end = at;
            break;
        }
    }
    if (!end) return std::nullopt;
    std::uint64_t count = u16(*tail, *end + 10), cd_size = u32(*tail, *end + 12), cd_at = u32(*tail, *end + 16);
    // Both disk numbers must be zero, so an archive split over several volumes is declined.
    if (u16(*tail, *end + 4) != 0 || u16(*tail, *end + 6) != 0) return std::nullopt;
    if (count == 0xFFFF || cd_size == 0xFFFFFFFFu || cd_at == 0xFFFFFFFFu) {
        if (*end < locator || u32(*tail, *end - locator) != 0x07064b50) return std::nullopt;
        auto record = bytes_at(fd, u64(*tail, *end - locator + 8), 56);
        if (!record || u32(*record, 0) != 0x06064b50) return std::nullopt;
        count = u64(*record, 32);
        cd_size = u64(*record, 40);
        cd_at = u64(*record, 48);
    }
    // cd_at is compared first so that the subtraction cannot wrap. The 256 MiB limit bounds the
    // allocation made for the directory.
    if (count != names.size() || cd_at > file_size || cd_size > file_size - cd_at || cd_size > (256u << 20))
        return std::nullopt;
    auto cd = bytes_at(fd, cd_at, cd_size);
    if (!cd) return std::nullopt;
    std::vector<Placed> placed;
    placed.reserve(names.size());
    std::size_t at = 0;
    for (std::uint64_t i = 0; i < count; ++i) {
        if (at + 46 > cd->size() || u32(*cd, at) != 0x02014b50) return std::nullopt;
        Placed e;
        e.flags = static_cast<std::uint16_t>(u16(*cd, at + 8));
        e.method = static_cast<std::uint16_t>(u16(*cd, at + 10));
        e.crc = u32(*cd, at + 16);
        e.packed = u32(*cd, at + 20);
        e.size = u32(*cd, at + 24);
        e.header = u32(*cd, at + 42);
        const std::size_t name_length = u16(*cd, at + 28), extra_length = u16(*cd, at + 30),
                          comment_length = u16(*cd, at + 32);
        if (at + 46 + name_length + extra_length + comment_length > cd->size()) return std::nullopt;
        const std::string_view raw = std::string_view(*cd).substr(at + 46, name_length);
        // Matching every name in order is what lets the library's entry index be used directly as
        // an index into `placed`.
        if (platform::zip::decode_entry_name(std::string(raw)) != names[i]) return std::nullopt;
        // A bad extra field costs only this entry, not the whole directory.
        if (!widen(std::string_view(*cd).substr(at + 46 + name_length, extra_length), e)) e.method = 0xFFFF;
        placed.push_back(e);
        at += 46 + name_length + extra_length + comment_length;
    }
    return placed;
}

// The entry's bytes when it is stored or deflated, whole, of its recorded
// size and checksum; else none.
std::optional<std::string> unpack(int fd, std::uint64_t file_size, const Placed& e) {
    constexpr std::uint16_t encrypted = 1;
    if ((e.flags & encrypted) || (e.method != 0 && e.method != 8) || e.size > class_entry_cap) return std::nullopt;
    if (e.method == 0 && e.packed != e.size) return std::nullopt;
    auto header = bytes_at(fd, e.header, 30);
    if (!header || u32(*header, 0) != 0x04034b50) return std::nullopt;
    // The local header has its own name and extra lengths, which may differ from those in the
    // directory, so the data position must be worked out from here.
    const std::uint64_t data_at = e.header + 30 + u16(*header, 26) + u16(*header, 28);
    if (data_at > file_size || e.packed > file_size - data_at) return std::nullopt;
    auto packed = bytes_at(fd, data_at, e.packed);
    if (!packed) return std::nullopt;
    std::string data;
    if (e.method == 0) {
        data = std::move(*packed);
    } else {
        // The spare byte exposes a stream longer than recorded: with size 10 and 11 bytes of
        // output, total_out becomes 11 and the entry is refused.
        data.resize(static_cast<std::size_t>(e.size) + 1);
        z_stream z{};
        // Negative window bits select raw deflate, since zip entries carry no zlib header.
        if (inflateInit2(&z, -MAX_WBITS) != Z_OK) return std::nullopt;
        z.next_in = reinterpret_cast<Bytef*>(packed->data());
        z.avail_in = static_cast<uInt>(packed->size());
        z.next_out = reinterpret_cast<Bytef*>(data.data());
        z.avail_out = static_cast<uInt>(data.size());
        const int status = inflate(&z, Z_FINISH);
        const std::uint64_t out = z.total_out;
        inflateEnd(&z);
        if (status != Z_STREAM_END || out != e.size) return std::nullopt;
        data.resize(static_cast<std::size_t>(out));
    }
    const auto crc = crc32(0L, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size()));
    if (crc != e.crc) return std::nullopt;
    return data;
}

// Below this many classes the library's own reading is as quick.
constexpr std::size_t at_once_from = 512;

}  // namespace

std::vector<ClassRead> read_classes_at_once(const platform::zip::Archive& archive,
                                            const std::vector<std::string>& names,
                                            const std::vector<std::uint64_t>& indices, std::uint64_t budget) {
    std::vector<ClassRead> reads(indices.size());
    if (indices.size() < at_once_from) return reads;
    const int fd = archive.descriptor();
    static const std::filesystem::path unnamed;
    auto info = platform::descriptor_info(fd, unnamed);
    if (!info) return reads;
    const auto placed = read_directory(fd, info->size, names);
    if (!placed) return reads;
    // On the caller's thread, like every step of a mod check.
    std::uint64_t taken = 0;
    for (std::size_t i = 0; i < indices.size(); ++i) {
        const Placed& e = (*placed)[indices[i]];
        // The recorded size is added even when unpack then refuses the entry, and the loop stops
        // one class cap short of the budget. Later indices stay unread.
        taken += e.size;
        if (taken + class_entry_cap >= budget) break;
        auto data = unpack(fd, info->size, e);
        if (!data) continue;
        // Kind::read is set even when read_class finds no class file, so the caller still charges
        // the size and does not unpack the entry again.
        reads[i] = {ClassRead::Kind::read, read_class(*data), e.size};
    }
    return reads;
}

}  // namespace torvane_port_pack
