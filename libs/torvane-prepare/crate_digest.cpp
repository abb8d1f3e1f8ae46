/*
 * Hashes a crate's manifest, build script and Rust sources into one SHA-256, and gives nothing as
 * soon as one step fails. The list of names and paths is completed first and then fed to a single
 * hasher, so the order of the list is part of the digest.
 */
#include "torvane-prepare/crate_digest.hpp"

#include <algorithm>
#include <vector>

#include <fmt/format.h>

#include "platform/digest.hpp"
#include "base/text.hpp"
#include "platform/walk.hpp"
#include "torvane-prepare/files.hpp"

namespace torvane_prepare {
namespace {

struct Item {
    std::string name;
    std::filesystem::path file;
};

}  // namespace

std::optional<std::string> read_crate_sources(const std::filesystem::path& folder) {
    std::vector<Item> items = {{"Cargo.toml", folder / "Cargo.toml"}, {"build.rs", folder / "build.rs"}};
    auto listing = platform::Folder::open(folder / "src", true);
    if (!listing) return std::nullopt;
    auto names = listing->names();
    if (!names) return std::nullopt;
    std::vector<std::string> sources;
    for (auto& name : *names)
        if (base::lossy_text(name).ends_with(".rs")) sources.push_back(std::move(name));
    // Directory order differs between file systems; unsorted, the same sources could give
    // different digests.
    std::sort(sources.begin(), sources.end());
    for (const auto& name : sources) items.push_back({"src/" + base::lossy_text(name), folder / "src" / name});

    platform::digest::Hasher hasher(platform::digest::Algorithm::sha256);
    for (const auto& item : items) {
        auto bytes = read(item.file);
        if (!bytes) return std::nullopt;
        // Erased before the size is taken, so the hashed length is that of the text without CR:
        // "a\r\n" counts as 2.
        std::erase(*bytes, '\r');
        hasher.update(fmt::format("{}", item.name));
        // The explicit length keeps the NUL: a view of the bare literal would end before it and be
        // empty.
        hasher.update(std::string_view("\0", 1));
        hasher.update(fmt::format("{}", bytes->size()));
        hasher.update(std::string_view("\0", 1));
        hasher.update(*bytes);
    }
    return hasher.finish_hex();
}

}  // namespace torvane_prepare
