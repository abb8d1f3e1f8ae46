// Maven library paths, the shared library download workers, and Fabric's and
// Quilt's profiles installed from their metadata services.
#include <algorithm>
#include <atomic>

#include <fmt/format.h>

#include "base/quoting.hpp"
#include "base/text.hpp"
#include "http_agent/http_agent.hpp"
#include "json/codec.hpp"
#include "json/error.hpp"
#include "json/reader.hpp"
#include "loaders/loaders.hpp"
#include "mojang/mojang.hpp"

namespace loaders {
namespace {

std::string quoted_name(std::string_view text) { return base::backslash_quoted(text); }

std::string_view loader_repository(LoaderKind kind) {
    switch (kind) {
        case LoaderKind::Fabric: return endpoints::fabric_maven;
        case LoaderKind::Quilt: return endpoints::quilt_maven;
        case LoaderKind::Forge: return endpoints::forge_maven;
        case LoaderKind::Neoforge: return endpoints::neoforge_maven;
    }
    return endpoints::maven_central;
}

bool under(std::string_view url, std::string_view base) {
    return url.starts_with(base) && url.size() > base.size() && url[base.size()] == '/';
}

std::string first_word(std::string_view body) {
    std::string text = base::lossy_text(body);
    auto start = text.find_first_not_of(" \t\r\n\f\v");
    if (start == std::string::npos) return {};
    auto end = text.find_first_of(" \t\r\n\f\v", start);
    return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

}  // namespace

base::Result<std::string> library_path(std::string_view name) {
    std::string_view coordinate = name;
    std::string_view extension = "jar";
    if (auto at = name.find('@'); at != std::string_view::npos) {
        coordinate = name.substr(0, at);
        extension = name.substr(at + 1);
    }
    std::vector<std::string_view> parts;
    for (std::size_t start = 0;;) {
        auto colon = coordinate.find(':', start);
        parts.push_back(coordinate.substr(start, colon == std::string_view::npos ? std::string_view::npos : colon - start));
        if (colon == std::string_view::npos) break;
        start = colon + 1;
    }
    if (parts.size() != 3 && parts.size() != 4)
        return base::fail(fmt::format("Bad library name {}", quoted_name(base::lossy_text(name))));
    std::string group(parts[0]);
    for (auto& c : group)
        if (c == '.') c = '/';
    std::string file = parts.size() == 3 ? fmt::format("{}-{}.{}", parts[1], parts[2], extension)
                                         : fmt::format("{}-{}-{}.{}", parts[1], parts[2], parts[3], extension);
    return fmt::format("{}/{}/{}/{}", group, parts[1], parts[2], file);
}

bool trusted_unpinned_url(LoaderKind kind, std::string_view url) {
    return under(url, loader_repository(kind)) || under(url, endpoints::maven_central);
}

base::Result<std::string> published_sha1(std::string_view url, const Fetch& fetch) {
    // A digest read in the clear proves nothing about the bytes beside it.
    if (!url.starts_with("https://"))
        return base::fail(fmt::format("{} has no sha1 and is not on an https address, so it can't be checked", url));
    TORVANE_TRY_ASSIGN(auto body, fetch(fmt::format("{}.sha1", url)));
    // Whatever word it holds, even none, the download is held to it: a body
    // whose digest is not that word is refused before it is written.
    return first_word(body);
}

void FirstError::offer(base::Error e) {
    std::lock_guard hold(lock);
    if (!error) error = std::move(e);
}

void library_download_worker(const std::vector<LibraryTask>& tasks, std::atomic<std::size_t>& next,
                             const Fetch& fetch, FirstError& first) {
    for (;;) {
        std::size_t index = next.fetch_add(1);
        if (index >= tasks.size()) return;
        const auto& task = tasks[index];
        auto body = task.sha1 ? mojang::fetch_verified(fetch, task.url, *task.sha1) : fetch(task.url);
        if (!body) {
            first.offer(base::Error(fmt::format("{} {}", task.url, body.error().message())));
            continue;
        }
        if (auto written = mojang::write_via_partial(task.path, *body); !written) first.offer(written.error());
    }
}

base::Result<void> download_libraries(const std::vector<LibraryTask>& tasks, const Fetch& fetch) {
    if (tasks.empty()) return {};
    std::atomic<std::size_t> next{0};
    FirstError first;
    // Up to eight workers share the list; a worker's fault comes back here
    // once the others have ended, never through a thread of its own.
    const std::atomic<std::uint64_t> uncounted{0};
    mojang::run_download_workers([&] { library_download_worker(tasks, next, fetch, first); }, 8, tasks.size(),
                                 uncounted, {});
    if (first.error) return base::fail(std::move(*first.error));
    return {};
}

base::Result<std::string> install_loader_profile(const instances::Loader& loader, std::string_view minecraft,
                                                     const std::filesystem::path& folder, const Fetch& fetch,
                                                     const base::Progress& progress) {
    const auto label = loader_display_name(loader.kind);
    const std::string base = loader.kind == LoaderKind::Fabric ? fmt::format("{}/v2", endpoints::fabric_meta)
                                                               : fmt::format("{}/v3", endpoints::quilt_meta);
    TORVANE_TRY_ASSIGN(auto body, fetch(fmt::format("{}/versions/loader/{}/{}/profile/json", base, minecraft,
                                                    loader.version)));
    auto parsed = json::parse_bytes(body);
    if (!parsed) return base::fail(json::to_error(parsed.error(), "{}'s profile: {}", label));
    json::Value profile = std::move(*parsed);

    const json::Value* inherits = profile.find("inheritsFrom");
    if (!inherits || !inherits->is_string() || *inherits->as_string() != minecraft)
        return base::fail(fmt::format("{}'s profile is for {}, not Minecraft {}", label,
                                          inherits ? json::to_string(*inherits) : std::string("null"), minecraft));
    const json::Value* id_value = profile.find("id");
    if (!id_value || !id_value->is_string()) return base::fail(fmt::format("{}'s profile has no id", label));
    const std::string id = *id_value->as_string();
    json::Value* libraries = profile.find("libraries");
    if (!libraries || !libraries->is_array())
        return base::fail(fmt::format("{}'s profile has no libraries", label));
    if (progress)
        progress(fmt::format("Downloading {} {} ({} libraries)", label, loader.version, libraries->as_array()->size()));

    for (auto& library : *libraries->as_array()) {
        const json::Value* name = library.find("name");
        if (!name || !name->is_string()) return base::fail("A library has no name");
        TORVANE_TRY_ASSIGN(auto path, library_path(*name->as_string()));
        const json::Value* given_url = library.find("url");
        std::string url = given_url && given_url->is_string() ? *given_url->as_string()
                                                              : fmt::format("{}/maven2/", endpoints::maven_central);
        while (url.ends_with('/')) url.pop_back();
        url += "/" + path;
        std::string sha1;
        if (const json::Value* pinned = library.find("sha1"); pinned && pinned->is_string()) {
            sha1 = *pinned->as_string();
        } else {
            // The digest then comes from the library's repository itself.
            TORVANE_TRY_ASSIGN(sha1, published_sha1(url, fetch));
        }
        TORVANE_TRY_ASSIGN(auto relative, mojang::checked_version_path(path));
        auto file = folder / "libraries" / relative;
        if (mojang::file_sha1(file) != sha1) {
            auto fetched = mojang::fetch_verified(fetch, url, sha1);
            if (!fetched) return base::fail(fmt::format("{} {}", url, fetched.error().message()));
            TORVANE_TRY(mojang::write_via_partial(file, *fetched));
        }
        json::Object artifact;
        artifact.emplace_back("path", path);
        artifact.emplace_back("url", url);
        artifact.emplace_back("sha1", sha1);
        json::Object downloads;
        downloads.emplace_back("artifact", json::Value(std::move(artifact)));
        library.set("downloads", json::Value(std::move(downloads)));
    }

    TORVANE_TRY_ASSIGN(auto id_path, mojang::checked_version_path(id));
    TORVANE_TRY(mojang::write_via_partial(folder / "versions" / id_path / (id + ".json"), json::to_string_pretty(profile)));
    return id;
}

}  // namespace loaders
