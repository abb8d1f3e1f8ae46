/*
 * Turns a resolved GitHub source into native mod bundles and puts them in or takes them out of an
 * instance. Both ways of fetching, release file or source archive, end in `store_native_bundle`,
 * which leaves the bundles in a cache folder named after the commit. Installing copies a cached
 * bundle into the instance, writes its origin record beside it, enables the mod and drops the
 * cached copy, so another instance needs a new fetch. The origin record is what marks a mod as
 * coming from GitHub: overwriting, listing and removing all depend on it.
 */
#include "github_mods/install.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "content/enabled_mods.hpp"
#include "github_mods/sources.hpp"
#include "json/codec.hpp"
#include "native_mods/source_tarball.hpp"
#include "platform/digest.hpp"
#include "platform/files.hpp"
#include "platform/trash.hpp"
#include "torvane-mods/bundle.hpp"
#include "torvane-mods/index.hpp"

namespace github_mods {
namespace fs = std::filesystem;
namespace {

// The refusals in `fetch_github_native_mods` spell this out as 64 MiB, so the texts and the value
// must change together.
constexpr std::size_t release_file_limit = 64ull * 1024 * 1024;
constexpr std::uint64_t archive_limit = 256ull * 1024 * 1024;

std::string sha256_of(std::string_view bytes) {
    return platform::digest::hex_of(platform::digest::Algorithm::sha256, bytes);
}

std::string ids_of(const std::vector<FetchedNativeMod>& mods) {
    std::vector<std::string_view> ids;
    for (const auto& m : mods) ids.push_back(m.id);
    return fmt::format("{}", fmt::join(ids, ", "));
}

void remove_quietly(const fs::path& path) {
    // The error code overload keeps a failed removal from throwing; a leftover cache file does not
    // spoil the result of the caller.
    std::error_code ignored;
    fs::remove(path, ignored);
}

}  // namespace

// Keyed by the commit alone: a tag and a branch that resolve to the same commit share one folder,
// and clearing it for one clears it for the other.
fs::path github_source_cache_dir(const fs::path& build_root, std::string_view commit) {
    return build_root / "native" / "github" / std::string(commit);
}

fs::path native_origin_path(const fs::path& instance, std::string_view id) {
    return instance / "torvane-native-mods" / (std::string(id) + ".origin.json");
}

base::Result<FetchedNativeMod> store_native_bundle(std::string_view bytes, const fs::path& cache) {
    const auto sha256 = sha256_of(bytes);
    std::error_code error;
    fs::create_directories(cache, error);
    if (error) return base::fail(base::path_error_text(cache, error.value()));
    // The name comes from the content, so fetching the same bytes twice rewrites one file, while
    // several mods packed from one commit get a file each.
    const auto file = cache / (sha256.substr(0, 16) + ".tvnmod");
    TORVANE_TRY(platform::write_atomically(file, bytes));
    // The bundle is read from disk, so the bytes have to be written first; when they turn out not
    // to be a bundle the file is taken away again, and a path returned from here has been read
    // successfully once.
    auto bundle = torvane_mods::read_native_bundle(file);
    if (!bundle) {
        remove_quietly(file);
        return base::unexpected(bundle.error());
    }
    return FetchedNativeMod{bundle->manifest.id, bundle->manifest.version, file, sha256};
}

base::Result<std::vector<FetchedNativeMod>> fetch_github_native_mods(const GithubRun& run,
                                                                         const GithubSource& source) {
    const auto cache = github_source_cache_dir(run.build_root, source.commit);
    if (source.asset) {
        // The release host gets no token: `http_get` sends it to the API alone.
        TORVANE_TRY_ASSIGN(auto answer, http_agent::http_get(*run.http, source.asset->url, run.web));
        // One byte over the limit is asked for, so a body of exactly 64 MiB passes and a longer
        // one shows up either as TooLarge or as a size above the limit. Both end in the same
        // message.
        auto bytes = answer.read_all(release_file_limit + 1);
        if (!bytes) {
            if (bytes.error().kind() == base::ErrorKind::TooLarge)
                return base::fail("The file is bigger than 64 MiB: not a native mod bundle.");
            return base::fail(fmt::format("Download interrupted: {}", bytes.error().message()));
        }
        if (bytes->size() > release_file_limit)
            return base::fail("The file is bigger than 64 MiB: not a native mod bundle.");
        // Compared over the raw download before anything reaches the cache. A source without a
        // listed checksum skips this step.
        if (source.asset->sha256 && sha256_of(*bytes) != *source.asset->sha256)
            return base::fail(
                fmt::format("{} does not match the checksum GitHub lists for it.", source.asset->name));
        TORVANE_TRY_ASSIGN(auto mod, store_native_bundle(*bytes, cache));
        return std::vector<FetchedNativeMod>{std::move(mod)};
    }
    const auto url = fmt::format("{}/{}/{}/tar.gz/{}", endpoints::github_archive, source.owner, source.repo, source.commit);
    TORVANE_TRY_ASSIGN(auto root,
                       native_mods::download_source_tarball(*run.http, run.web, url, cache / "source", archive_limit));
    TORVANE_TRY_ASSIGN(auto found, find_native_mods_in_source(root));
    if (found.empty()) {
        // `content_mod` is set only for a release without a usable .tvnmod, and it matters only
        // here, to explain why nothing was found. A repository whose source does hold a native mod
        // installs normally despite it.
        if (source.content_mod)
            return base::fail(fmt::format(
                "{} ships {}, a content mod: installing .tvmod files from GitHub is not supported yet.",
                github_source_label(source), *source.content_mod));
        return base::fail(
            fmt::format("{} holds no native mod (a folder with torvane-mixin.toml, or an unpacked .tvnmod).",
                        github_source_label(source)));
    }
    // Packing runs in its own lambda so that an early return from TORVANE_TRY_ASSIGN or a failed
    // store leaves only the lambda, and the unpacked source below is removed on failure too.
    auto packed = [&]() -> base::Result<std::vector<FetchedNativeMod>> {
        std::vector<FetchedNativeMod> mods;
        for (const auto& mod : found) {
            TORVANE_TRY_ASSIGN(auto bytes, pack_native_mod_source(mod));
            auto stored = store_native_bundle(bytes, cache);
            if (!stored) return base::fail(fmt::format("{}: {}", mod.id, stored.error().message()));
            mods.push_back(std::move(*stored));
        }
        return mods;
    }();
    std::error_code ignored;
    // Must come after packing, which works from the mods found in this folder. The finished
    // bundles lie beside "source", not in it, and stay.
    fs::remove_all(cache / "source", ignored);
    return packed;
}

base::Result<std::vector<FetchedNativeMod>> choose_native_mods_in_source(std::vector<FetchedNativeMod> mods,
                                                                             const std::optional<std::string>& wanted,
                                                                             bool all) {
    // A wanted id wins over `all`. Without either, a single mod is taken as the obvious choice,
    // and two or more are refused with their ids listed, such as "a, b".
    if (wanted) {
        auto it = std::ranges::find(mods, *wanted, &FetchedNativeMod::id);
        if (it == mods.end()) return base::fail(fmt::format("No mod {} there. It holds: {}.", *wanted, ids_of(mods)));
        return std::vector<FetchedNativeMod>{*it};
    }
    if (mods.size() == 1 || all) return mods;
    return base::fail(fmt::format("It holds {} mods: {}. Pick one (--mod ID) or install them all (--all).",
                                      mods.size(), ids_of(mods)));
}

std::string origin_json(const Origin& origin) { return json::to_string_pretty(origin); }

base::Result<Origin> install_fetched_native_mod(const fs::path& instance, const GithubSource& source,
                                                    const FetchedNativeMod& mod) {
    const auto folder = instance / "torvane-native-mods";
    const auto dest = folder / (mod.id + ".tvnmod");
    std::error_code error;
    // `symlink_status` looks at the link itself, so even a dangling link counts as an installed
    // file. A mod that has an origin record passes, which is how an update overwrites the earlier
    // bundle.
    if (fs::exists(fs::symlink_status(dest, error)) && !read_native_origin(instance, mod.id))
        return base::fail(fmt::format("{} is already installed and not from GitHub: remove it first.", mod.id));
    fs::create_directories(folder, error);
    if (error) return base::fail(base::system_text(error.value()));
    TORVANE_TRY_ASSIGN(auto bytes, platform::read_bytes(mod.bundle, release_file_limit + 1));
    TORVANE_TRY(platform::write_atomically(dest, bytes));
    // The tag is recorded only when a release file was installed. A release whose source was
    // packed instead is recorded without one, and `github_check_target` then looks at the default
    // branch rather than the latest release.
    Origin origin{mod.id,
                  mod.version,
                  source.owner,
                  source.repo,
                  source.asset ? source.tag : std::nullopt,
                  source.commit,
                  source.asset ? std::optional(source.asset->name) : std::nullopt,
                  mod.sha256};
    TORVANE_TRY(platform::write_atomically(native_origin_path(instance, mod.id), origin_json(origin)));
    TORVANE_TRY(content::set_mod_enabled(instance, mod.id, true));
    // Only after the bundle, the record and the enabling have all succeeded, so a failed install
    // can be tried again from the cache.
    remove_quietly(mod.bundle);
    return origin;
}

std::optional<Origin> read_native_origin(const fs::path& instance, std::string_view id) {
    if (!torvane_mods::is_valid_mod_id(id)) return std::nullopt;
    return read_origin_file(native_origin_path(instance, id));
}

std::vector<Origin> list_native_origins(const fs::path& instance) {
    std::error_code error;
    fs::directory_iterator listing(instance / "torvane-native-mods", error);
    // A missing or unreadable folder gives an empty list, not an error. The sort below is needed
    // because directory order is unspecified.
    if (error) return {};
    auto origins = read_native_mod_origins(std::move(listing));
    std::ranges::sort(origins, {}, &Origin::id);
    return origins;
}

base::Result<bool> remove_github_native_mod(const fs::path& instance, std::string_view id) {
    // Reading the record also checks the id, so the paths below are built only from a valid mod
    // id.
    if (!read_native_origin(instance, id)) return false;
    const auto folder = instance / "torvane-native-mods";
    // Into the trash with its origin record, so both can be put back together.
    for (const auto& file : {folder / (std::string(id) + ".origin.json"), folder / (std::string(id) + ".tvnmod")}) {
        std::error_code error;
        // A file that is already gone is skipped, so a record whose bundle was deleted by hand can
        // still be removed.
        if (!fs::exists(fs::symlink_status(file, error))) continue;
        if (auto moved = platform::move_to_trash(file); !moved)
            return base::fail(fmt::format("{}: {}", base::display(file), moved.error().message()));
    }
    TORVANE_TRY(content::set_mod_enabled(instance, id, false));
    return true;
}

void clear_github_source_cache(const fs::path& build_root, const GithubSource& source) {
    std::error_code ignored;
    // Takes the bundles of this commit along, so call it only once `install_fetched_native_mod`
    // has read the ones that are wanted.
    fs::remove_all(github_source_cache_dir(build_root, source.commit), ignored);
}

}  // namespace github_mods
