/*
 * Looks up mods by SHA-1 through the Modrinth API and keeps the answers in a Cache that can be
 * saved and read back. modrinth_lookup first fetches the versions for digests not yet cached, then
 * the projects those versions name, in that order because the project ids come from the versions.
 * The cache's readers follow the same path from digest to version to project and never use the
 * network. A missing step there gives null or an empty list.
 */
#include "torvane-port-pack/modrinth.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "json/reader.hpp"
#include "json/writer.hpp"
#include "platform/files.hpp"

namespace torvane_port_pack {
namespace {

// Requests allow one byte more than this, so that read_json_answer can tell a body over the limit
// from one that just fits.
constexpr std::size_t answer_cap = 10 * 1024 * 1024;
// 1,200 new digests go out as three requests, of 500, 500 and 200.
constexpr std::size_t versions_per_request = 500;
constexpr std::size_t projects_per_request = 100;
// modrinth.json grows with every pack ported into the folder; far past any real one.
constexpr std::uint64_t cache_file_cap = 256ull * 1024 * 1024;

// Gives null for a null value, a non-object, a missing member or one that is not text, so lookups
// can be chained without checks in between.
const json::String* text_member(const json::Value* value, std::string_view name) {
    const json::Value* found = value && value->is_object() ? value->find(name) : nullptr;
    return found ? found->as_string() : nullptr;
}

// Copies the members in, replacing entries with the same key. False means the value was no object,
// and the map is then unchanged.
bool fill_map(const json::Value* value, std::map<std::string, json::Value>& map) {
    const json::Object* members = value ? value->as_object() : nullptr;
    if (!members) return false;
    for (const json::Member& member : *members) map[member.first.str()] = member.second;
    return true;
}

// The map iterates in key order, so equal caches are written in the same order.
void write_map(json::Writer& writer, const std::map<std::string, json::Value>& map) {
    writer.begin_object();
    for (const auto& [key, value] : map) {
        writer.key(key);
        writer.value(value);
    }
    writer.end_object();
}

}  // namespace

// The pointer leads into the map: later insertions leave it valid, but it must not outlive the
// cache. The digest has to match in case too.
const json::Value* Cache::version_for_sha1(std::string_view sha1) const {
    const auto found = versions.find(std::string(sha1));
    return found == versions.end() ? nullptr : &found->second;
}

const json::Value* Cache::project_for_sha1(std::string_view sha1) const {
    const json::String* id = text_member(version_for_sha1(sha1), "project_id");
    if (!id) return nullptr;
    const auto found = projects.find(id->str());
    return found == projects.end() ? nullptr : &found->second;
}

// A file that cannot be read, parsed or understood gives an empty cache, which costs only fresh
// lookups.
Cache read_modrinth_cache(const std::filesystem::path& path) {
    auto bytes = platform::read_bytes(path, cache_file_cap);
    if (!bytes) return {};
    auto value = json::parse_bytes(*bytes);
    if (!value) return {};
    const json::Value* versions = nullptr;
    const json::Value* projects = nullptr;
    // Two shapes are accepted: an array of exactly versions and projects, in that order, or an
    // object with these two members, as modrinth_cache_json writes it.
    if (const json::Array* pair = value->as_array(); pair && pair->size() == 2) {
        versions = &(*pair)[0];
        projects = &(*pair)[1];
    } else if (const json::Object* members = value->as_object()) {
        int seen_versions = 0, seen_projects = 0;
        for (const json::Member& member : *members) {
            if (member.first == "versions") versions = &member.second, ++seen_versions;
            if (member.first == "projects") projects = &member.second, ++seen_projects;
        }
        // JSON text can repeat a member name; rather than choose between two sets, the whole file
        // is refused.
        if (seen_versions > 1 || seen_projects > 1) return {};
    }
    Cache cache;
    // A part that was not found is still null here, which fill_map refuses, so a cache with only
    // one half is never returned.
    if (!fill_map(versions, cache.versions) || !fill_map(projects, cache.projects)) return {};
    return cache;
}

std::string modrinth_cache_json(const Cache& cache) {
    json::Writer writer(true);
    writer.begin_object();
    writer.key("versions");
    write_map(writer, cache.versions);
    writer.key("projects");
    write_map(writer, cache.projects);
    writer.end_object();
    return writer.take();
}

// Works on bytes, taken as unsigned so that those above 127 format as two hex digits. The text
// ["AB"] becomes %5B%22AB%22%5D.
std::string percent_encode(std::string_view text) {
    std::string out;
    for (unsigned char c : text) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
            c == '_' || c == '~')
            out.push_back(static_cast<char>(c));
        else
            out += fmt::format("%{:02X}", c);
    }
    return out;
}

// The size is checked before parsing; a body of exactly 10 MiB still passes.
base::Result<json::Value> read_json_answer(std::string_view url, const WebAnswer& answer) {
    if (answer.body.size() > answer_cap)
        return base::fail(base::ErrorKind::TooLarge, fmt::format("{}: the answer is larger than 10 MiB", url));
    auto value = json::parse_bytes(answer.body);
    if (!value) return base::fail(json::to_error(value.error(), "{}: {}", url));
    return std::move(*value);
}

// Batches go into the cache as they arrive, so after an error the earlier ones remain. A digest
// that the answer leaves out is not recorded and is asked for again on the next call.
base::Result<void> modrinth_lookup(Cache& cache, const std::vector<std::string>& digests, const Web& web) {
    std::vector<std::string> pending;
    for (const std::string& digest : digests)
        if (!cache.versions.contains(digest)) pending.push_back(digest);
    for (std::size_t at = 0; at < pending.size(); at += versions_per_request) {
        json::Writer body;
        body.begin_object();
        body.key("hashes");
        body.begin_array();
        for (std::size_t i = at; i < std::min(pending.size(), at + versions_per_request); ++i) body.string(pending[i]);
        body.end_array();
        body.key("algorithm");
        body.string("sha1");
        body.end_object();
        WebRequest request{"POST", web.modrinth_api + "/version_files", {{"Content-Type", "application/json"}},
                           body.take(), answer_cap + 1};
        TORVANE_TRY_ASSIGN(const WebAnswer answer, web_send(web, request));
        // An answer that is JSON but no object adds nothing and is not an error.
        TORVANE_TRY_ASSIGN(const json::Value versions, read_json_answer(request.url, answer));
        (void)fill_map(&versions, cache.versions);
    }
    // Goes through all cached versions, not just the new ones, so projects missed by an earlier
    // failed call are fetched now.
    std::vector<std::string> missing;
    for (const auto& [digest, version] : cache.versions)
        if (const json::String* id = text_member(&version, "project_id"); id && !cache.projects.contains(id->str()))
            missing.push_back(id->str());
    // Several versions may name one project, and unique drops only neighbouring repeats, so the
    // sort has to come first.
    std::sort(missing.begin(), missing.end());
    missing.erase(std::unique(missing.begin(), missing.end()), missing.end());
    for (std::size_t at = 0; at < missing.size(); at += projects_per_request) {
        json::Writer ids;
        ids.begin_array();
        for (std::size_t i = at; i < std::min(missing.size(), at + projects_per_request); ++i) ids.string(missing[i]);
        ids.end_array();
        // The ids travel as a JSON array inside the query, so its brackets, quotes and commas have
        // to be encoded.
        WebRequest request{"GET", web.modrinth_api + "/projects?ids=" + percent_encode(ids.take()), {}, {}, answer_cap + 1};
        TORVANE_TRY_ASSIGN(const WebAnswer answer, web_send(web, request));
        TORVANE_TRY_ASSIGN(const json::Value projects, read_json_answer(request.url, answer));
        // Projects are stored under the id each one carries, so neither their order nor a gap in
        // the answer matters.
        if (const json::Array* list = projects.as_array())
            for (const json::Value& project : *list)
                if (const json::String* id = text_member(&project, "id")) cache.projects[id->str()] = project;
    }
    return {};
}

// Reads only the cache, so modrinth_lookup has to have run for this digest. Ids keep the version's
// order, repeats included.
std::vector<std::string> required_dependency_projects(const Cache& cache, std::string_view sha1) {
    std::vector<std::string> ids;
    const json::Value* version = cache.version_for_sha1(sha1);
    const json::Value* dependencies = version && version->is_object() ? version->find("dependencies") : nullptr;
    const json::Array* list = dependencies ? dependencies->as_array() : nullptr;
    if (!list) return ids;
    for (const json::Value& dependency : *list) {
        const json::String* type = text_member(&dependency, "dependency_type");
        const json::String* id = text_member(&dependency, "project_id");
        // A required dependency that has no project_id text is left out.
        if (type && *type == "required" && id) ids.push_back(id->str());
    }
    return ids;
}

}  // namespace torvane_port_pack
