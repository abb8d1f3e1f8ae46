#include "torvane-prepare/digests.hpp"

#include "platform/digest.hpp"
#include "torvane-prepare/paths.hpp"

namespace torvane_prepare {

using platform::digest::Algorithm;

base::Result<std::string> digest(const std::filesystem::path& path, std::string_view algorithm) {
    TORVANE_TRY_ASSIGN(const auto bytes,
                       platform::digest::hash_file(path, algorithm == "sha1" ? Algorithm::sha1 : Algorithm::sha256));
    return platform::digest::to_hex(bytes);
}

std::string sha1_hex(std::string_view bytes) { return platform::digest::hex_of(Algorithm::sha1, bytes); }
std::string sha256_hex(std::string_view bytes) { return platform::digest::hex_of(Algorithm::sha256, bytes); }

std::string hex(std::string_view bytes) {
    return platform::digest::to_hex({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
}

base::Result<pyjson::Value> source_stamp(const std::filesystem::path& root,
                                             const std::vector<std::filesystem::path>& paths) {
    pyjson::Object stamp;
    for (const auto& path : paths) {
        TORVANE_TRY_ASSIGN(auto key, relative_display(path, root));
        TORVANE_TRY_ASSIGN(auto sha256, digest(path, "sha256"));
        stamp.insert(key, pyjson::Value(std::move(sha256)));
    }
    return pyjson::Value(std::move(stamp));
}

base::Result<pyjson::Value> output_digest(const std::filesystem::path& out, std::string_view name) {
    TORVANE_TRY_ASSIGN(auto sha256, digest(out / name, "sha256"));
    return pyjson::Value(std::move(sha256));
}

}  // namespace torvane_prepare
