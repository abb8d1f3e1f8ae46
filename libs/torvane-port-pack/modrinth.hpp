// What Modrinth answered for a port's files, kept in the port folder as
// modrinth.json so that a version or project is asked for only once.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "base/error.hpp"
#include "json/value.hpp"
#include "torvane-port-pack/web.hpp"

namespace torvane_port_pack {

struct Cache {
    std::map<std::string, json::Value> versions;  // by file SHA-1
    std::map<std::string, json::Value> projects;  // by project id

    const json::Value* version_for_sha1(std::string_view sha1) const;
    const json::Value* project_for_sha1(std::string_view sha1) const;
};

// A missing, unreadable or malformed file gives an empty cache.
Cache read_modrinth_cache(const std::filesystem::path& path);
// {"versions": {...}, "projects": {...}}, pretty, keys in byte order.
std::string modrinth_cache_json(const Cache& cache);

// Adds the versions of the digests not cached yet (500 a request), then the
// projects those versions name (100 a request). The first failure ends it
// with "{url}: {error}"; what came before stays in the cache.
base::Result<void> modrinth_lookup(Cache& cache, const std::vector<std::string>& digests, const Web& web);
// The body as one JSON value: "{url}: {error}" past 10 MiB or for no JSON.
base::Result<json::Value> read_json_answer(std::string_view url, const WebAnswer& answer);

std::vector<std::string> required_dependency_projects(const Cache& cache, std::string_view sha1);
// Every byte but ASCII letters, digits and "-._~" as "%XX".
std::string percent_encode(std::string_view text);

}  // namespace torvane_port_pack
