// Native mods fetched from a resolved GitHub source (its release file, else
// the packed folders of its source archive), installed with their origin
// records, listed and removed.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/error.hpp"
#include "github_mods/links.hpp"
#include "github_mods/origin.hpp"
#include "http_agent/http_agent.hpp"

namespace github_mods {

struct FetchedNativeMod {
    std::string id;
    std::string version;
    std::filesystem::path bundle;  // in the source's cache folder
    std::string sha256;
    bool operator==(const FetchedNativeMod&) const = default;
};

// What fetching needs of the run.
struct GithubRun {
    http_agent::Session* http = nullptr;
    http_agent::WebSettings web;
    std::filesystem::path build_root;
};

// "{build root}/native/github/{commit}".
std::filesystem::path github_source_cache_dir(const std::filesystem::path& build_root, std::string_view commit);
// "{instance}/torvane-native-mods/{id}.origin.json".
std::filesystem::path native_origin_path(const std::filesystem::path& instance, std::string_view id);

base::Result<std::vector<FetchedNativeMod>> fetch_github_native_mods(const GithubRun& run,
                                                                         const GithubSource& source);
// Stores the bytes as "{first 16 of sha256}.tvnmod" and reads them as a bundle.
base::Result<FetchedNativeMod> store_native_bundle(std::string_view bytes, const std::filesystem::path& cache);
base::Result<std::vector<FetchedNativeMod>> choose_native_mods_in_source(std::vector<FetchedNativeMod> mods,
                                                                             const std::optional<std::string>& wanted,
                                                                             bool all);
base::Result<Origin> install_fetched_native_mod(const std::filesystem::path& instance, const GithubSource& source,
                                                    const FetchedNativeMod& mod);
// None for an id that isn't a mod id: a typed id never reaches outside the folder.
std::optional<Origin> read_native_origin(const std::filesystem::path& instance, std::string_view id);
std::vector<Origin> list_native_origins(const std::filesystem::path& instance);
// False when the mod has no origin record (it wasn't installed from GitHub).
base::Result<bool> remove_github_native_mod(const std::filesystem::path& instance, std::string_view id);
void clear_github_source_cache(const std::filesystem::path& build_root, const GithubSource& source);
// The origin as {id}.origin.json holds it: two-space indents, no final newline.
std::string origin_json(const Origin& origin);

}  // namespace github_mods
