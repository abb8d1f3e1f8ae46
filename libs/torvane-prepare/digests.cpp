/*
 * Turns files and byte strings into hexadecimal digests and avoids reading a file again while its
 * stamp holds. The JSON stamps and output digests go through the remembered digest, which falls
 * back to hashing the file when there is no table, no stamp or no stored value. A table is loaded
 * from a folder, passed to these calls and then saved back to that folder.
 */
#include "torvane-prepare/digests.hpp"

#include <fmt/format.h>

#include "platform/digest.hpp"
#include "torvane-prepare/paths.hpp"

namespace torvane_prepare {

using platform::digest::Algorithm;

base::Result<std::string> digest(const std::filesystem::path& path, std::string_view algorithm) {
    TORVANE_TRY_ASSIGN(const auto bytes,
                       platform::digest::hash_file(path, algorithm == "sha1" ? Algorithm::sha1 : Algorithm::sha256));
    return platform::digest::to_hex(bytes);
}

base::Result<std::string> remembered_digest(const std::filesystem::path& path, std::string_view algorithm,
                                            StampTable* known) {
    if (!known) return digest(path, algorithm);
    // The algorithm is part of the key, so a file's SHA-1 and SHA-256 are kept side by side. The
    // name is reduced the same way as in `digest`: anything but "sha1" shares the "sha256" entry.
    const std::string key = fmt::format("{} {}", algorithm == "sha1" ? "sha1" : "sha256", path.native());
    const auto stamp = file_stamp(path);
    // A file without a stamp is neither looked up nor stored; it is hashed on each call.
    if (stamp)
        if (auto value = known->value(key, *stamp)) return std::move(*value);
    TORVANE_TRY_ASSIGN(auto hex_digest, digest(path, algorithm));
    // Taken before the read and compared after it: a file written meanwhile
    // (an exporter still writing in place) is not kept.
    if (stamp && file_stamp(path) == stamp) known->put(key, *stamp, hex_digest);
    return hex_digest;
}

StampTable load_digest_stamps(const std::filesystem::path& folder) {
    return StampTable::load(folder / digest_stamps, folder.native());
}

void keep_digest_stamps(const StampTable& known, const std::filesystem::path& folder) {
    // An unchanged table is not written. The result of the save is dropped on purpose, since the
    // digests can be computed again from the files.
    if (known.changed()) (void)known.save(folder / digest_stamps);
}

std::string sha1_hex(std::string_view bytes) { return platform::digest::hex_of(Algorithm::sha1, bytes); }
std::string sha256_hex(std::string_view bytes) { return platform::digest::hex_of(Algorithm::sha256, bytes); }

std::string hex(std::string_view bytes) {
    return platform::digest::to_hex({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
}

base::Result<pyjson::Value> source_stamp(const std::filesystem::path& root,
                                             const std::vector<std::filesystem::path>& paths, StampTable* known) {
    pyjson::Object stamp;
    for (const auto& path : paths) {
        // The first path that cannot be shown relative to `root` or cannot be hashed ends the
        // whole stamp, so a partial one is never returned.
        TORVANE_TRY_ASSIGN(auto key, relative_display(path, root));
        TORVANE_TRY_ASSIGN(auto sha256, remembered_digest(path, "sha256", known));
        stamp.insert(key, pyjson::Value(std::move(sha256)));
    }
    return pyjson::Value(std::move(stamp));
}

base::Result<pyjson::Value> output_digest(const std::filesystem::path& out, std::string_view name, StampTable* known) {
    TORVANE_TRY_ASSIGN(auto sha256, remembered_digest(out / name, "sha256", known));
    return pyjson::Value(std::move(sha256));
}

}  // namespace torvane_prepare
