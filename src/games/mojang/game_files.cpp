// Everything one version needs, fetched from Mojang into a Minecraft folder.
#include <algorithm>

#include <fmt/format.h>

#include "http_agent/http_agent.hpp"
#include "mojang/mojang.hpp"

namespace mojang {
namespace {

// A size is used only when it is a non-negative whole number.
std::optional<std::uint64_t> size_of(const json::Value* entry) {
    // A null `entry` is accepted, so a caller can pass a lookup's result without testing it first.
    // A missing size is no error: the item goes on without one, and its sha1 still has to match.
    const json::Value* size = entry ? entry->find("size") : nullptr;
    if (!size) return std::nullopt;
    if (const std::uint64_t* n = size->as_u64()) return *n;
    return std::nullopt;
}

// Only `os.name` and `action` decide here, the last deciding rule first.
bool library_downloads(const json::Value& library, std::string_view os) {
    const json::Value* rules = library.find("rules");
    const json::Array* list = rules ? rules->as_array() : nullptr;
    // A library without a rules list is meant for every system.
    if (!list) return true;
    // Walking from the end lets the first rule that applies decide. With "allow" for all followed
    // by "disallow" for "osx", an `os` of "osx" stops at the disallow and gets false, while
    // "linux" skips it, reaches the allow and gets true.
    for (auto it = list->rbegin(); it != list->rend(); ++it) {
        const json::String* name = json::string_at(it->find("os"), {"name"});
        // A rule that names no system applies to all of them, so only a different name skips it.
        if (name && *name != os) continue;
        const json::String* action = json::string_at(&*it, {"action"});
        // A deciding rule without an action, or with any word but "allow", refuses the library.
        return action && *action == "allow";
    }
    // Rules were listed but none applied, which refuses the library; an empty list ends here too.
    return false;
}

// Folds a JSON null into a null pointer, so an entry written as null is handled like an absent
// one.
const json::Value* present(const json::Value* value) { return value && !value->is_null() ? value : nullptr; }

}  // namespace

base::Result<std::vector<DownloadItem>> asset_object_items(const std::filesystem::path& index,
                                                               const std::filesystem::path& root) {
    TORVANE_TRY_ASSIGN(auto document, read_json_file(index));
    const json::Value* objects = document.find("objects");
    const json::Object* members = objects ? objects->as_object() : nullptr;
    if (!members) return base::fail("The asset index has no objects");
    auto sizes = asset_sizes_by_hash(*members);
    auto hashes = asset_object_hashes(*members);
    // Several asset names can share one hash, and each object is needed once. The sort has to come
    // first because `std::unique` only drops equal neighbours.
    std::sort(hashes.begin(), hashes.end());
    hashes.erase(std::unique(hashes.begin(), hashes.end()), hashes.end());
    std::vector<DownloadItem> items;
    items.reserve(hashes.size());
    for (auto hash : hashes) {
        // The hash becomes part of a URL and of a file path, so only 40 hex digits get through; a
        // slash or a dot cannot reach either. One bad hash fails the whole list.
        bool hex = hash.size() == 40 && std::all_of(hash.begin(), hash.end(), [](char c) {
                       return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
                   });
        if (!hex) return base::fail(fmt::format("Bad asset hash {} in the asset index", hash));
        // Objects are grouped by their first two digits, on the server and on disk alike: a hash
        // starting "ab12" is found at "ab/ab12...".
        auto relative = fmt::format("{}/{}", hash.substr(0, 2), hash);
        auto size = sizes.find(std::string(hash));
        items.push_back({size == sizes.end() ? std::nullopt : std::optional(size->second),
                         fmt::format("{}/{}", endpoints::mojang_resources, relative), std::string(hash),
                         root / "assets" / "objects" / relative});
    }
    return items;
}

// Order matters here: the pinned version file names everything else, so it is fetched and read
// first. The game, its libraries and the logging file must then all succeed, and the assets come
// last because their failure is tolerated.
base::Result<void> download_minecraft_version(const DownloadInputs& in) {
    const auto& version = in.pins.version;
    TORVANE_TRY_ASSIGN(auto folder, checked_version_path(version));
    const auto version_folder = in.root / "versions" / folder;
    const auto version_file = version_folder / (version + ".json");
    TORVANE_TRY(fetch_pinned_version_file(in.pins, version_file, in.fetch, in.progress));
    // Read back from disk, so a file that was already there and one just fetched take the same
    // path.
    TORVANE_TRY_ASSIGN(auto file, read_json_file(version_file));

    std::vector<DownloadItem> items;
    const json::Value* downloads = file.find("downloads");
    const json::Value* client = downloads ? present(downloads->find("client")) : nullptr;
    // A sha1 pinned by the caller wins over the one in the version file. Without a pin the listed
    // one is used, and that file has itself just been matched against its own pinned sha1.
    std::string client_sha1 = in.pins.client_sha1;
    if (client_sha1.empty()) TORVANE_TRY_ASSIGN(client_sha1, required_string_field(client, "sha1"));
    TORVANE_TRY_ASSIGN(auto client_url, required_string_field(client, "url"));
    items.push_back({size_of(client), client_url, client_sha1, version_folder / (version + ".jar")});

    const json::Value* libraries = file.find("libraries");
    if (!libraries || !libraries->is_array()) return base::fail("The version file has no libraries");
    for (const auto& library : *libraries->as_array()) {
        if (!library_downloads(library, in.os)) continue;
        const json::Value* library_downloads_entry = library.find("downloads");
        // A library can bring two files, the plain artifact and a native one for this system. A
        // slot left null is skipped below.
        const json::Value* candidates[2] = {library_downloads_entry ? library_downloads_entry->find("artifact") : nullptr,
                                            nullptr};
        if (auto key = natives_key(library, in.os); key && library_downloads_entry) {
            const json::Value* classifiers = library_downloads_entry->find("classifiers");
            candidates[1] = classifiers ? classifiers->find(*key) : nullptr;
        }
        for (const json::Value* candidate : candidates) {
            // Absent is fine, but an entry that is there must have its url, sha1 and path, else
            // the whole download fails before any library is fetched.
            if (!present(candidate)) continue;
            TORVANE_TRY_ASSIGN(auto url, required_string_field(candidate, "url"));
            TORVANE_TRY_ASSIGN(auto sha1, required_string_field(candidate, "sha1"));
            auto size = size_of(candidate);
            TORVANE_TRY_ASSIGN(auto path, required_string_field(candidate, "path"));
            TORVANE_TRY_ASSIGN(auto relative, checked_version_path(path));
            items.push_back({size, url, sha1, in.root / "libraries" / relative});
        }
    }
    // Leaves out the client jar and must be taken before the logging file is added: 41 items here
    // mean 40 libraries. It counts files, so a library with an artifact and a native counts twice.
    const std::size_t library_count = items.size() - 1;

    const json::Value* logging = file.find("logging");
    const json::Value* log_client = logging ? logging->find("client") : nullptr;
    // The logging file is optional at each level, from "logging" down to "file".
    if (const json::Value* log_file = log_client ? present(log_client->find("file")) : nullptr) {
        TORVANE_TRY_ASSIGN(auto url, required_string_field(log_file, "url"));
        TORVANE_TRY_ASSIGN(auto sha1, required_string_field(log_file, "sha1"));
        auto size = size_of(log_file);
        TORVANE_TRY_ASSIGN(auto id, required_string_field(log_file, "id"));
        TORVANE_TRY_ASSIGN(auto relative, checked_version_path(id));
        items.push_back({size, url, sha1, in.root / "assets" / "log_configs" / relative});
    }
    if (in.progress)
        in.progress(fmt::format("Downloading Minecraft {} from Mojang: the game and {} libraries", version, library_count));
    // The `true` stops the batch at its first error, since the game needs every one of these
    // files.
    BatchOptions batch{in.threads, true, in.progress, in.wake};
    TORVANE_TRY(download_batch(std::move(items), in.fetch, batch));

    // Wrapped in a lambda called on the spot, so that a failing TORVANE_TRY leaves only the asset
    // step and its error can be judged below.
    auto assets = [&]() -> base::Result<void> {
        const json::Value* entry = present(file.find("assetIndex"));
        TORVANE_TRY_ASSIGN(auto url, required_string_field(entry, "url"));
        TORVANE_TRY_ASSIGN(auto sha1, required_string_field(entry, "sha1"));
        auto size = size_of(entry);
        TORVANE_TRY_ASSIGN(auto id, required_string_field(entry, "id"));
        TORVANE_TRY_ASSIGN(auto name, checked_version_path(id + ".json"));
        const auto index = in.root / "assets" / "indexes" / name;
        // The index goes through a batch of one, which keeps a copy whose sha1 already matches and
        // checks a new one before it is placed.
        TORVANE_TRY(download_batch({{size, url, sha1, index}}, in.fetch, {1, true, in.progress, in.wake}));
        TORVANE_TRY_ASSIGN(auto objects, asset_object_items(index, in.root));
        if (in.progress) in.progress(fmt::format("Downloading the sounds ({} files)", objects.size()));
        // Unlike the batches above, this one carries on past a failed file, and each fetch gets up
        // to three tries, so one lost sound does not cost the rest.
        return download_batch(std::move(objects), retrying_fetch(in.fetch),
                              {in.threads, false, in.progress, in.wake});
    }();
    // Only a cancel is passed on to the caller. Any other asset failure becomes a progress line
    // and the version still counts as downloaded.
    if (!assets) {
        if (assets.error().kind() == base::ErrorKind::Cancelled) return assets;
        if (in.progress) in.progress(fmt::format("The sounds could not all be downloaded: {}", assets.error().message()));
    }
    return {};
}

}  // namespace mojang
