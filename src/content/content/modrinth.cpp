// Modrinth's answers read into the content sources' records.
#include "content/modrinth.hpp"

#include <algorithm>
#include <map>
#include <mutex>

#include <fmt/format.h>

#include "content/downloads.hpp"
#include "content/fit.hpp"
#include "content/modrinth_lists.hpp"
#include "content/web.hpp"
#include "json/codec.hpp"
#include "json/reader.hpp"
#include "run_context/folders.hpp"

namespace content {
namespace {

using Kind = installed::Kind;

// `path` must start with a slash and have its variable parts percent-encoded already: nothing is
// escaped here.
std::string api(std::string_view path) { return fmt::format("{}{}", endpoints::modrinth_api, path); }

// A missing member and one that isn't a string both read as "". Where that difference decides
// whether a record is kept, `string_of` is used instead.
std::string text_of(const json::Value& v, std::string_view key) {
    const auto* member = v.find(key);
    const auto* text = member ? member->as_string() : nullptr;
    return text ? *text : std::string();
}

// Null tells a missing or mistyped member apart from an empty string, which is how the readers
// below drop records lacking an id, url or filename.
const json::String* string_of(const json::Value& v, std::string_view key) {
    const auto* member = v.find(key);
    return member ? member->as_string() : nullptr;
}

// Elements that aren't strings are skipped, so the list can be shorter than the array it came
// from.
std::vector<std::string> texts_of(const json::Value& v, std::string_view key) {
    std::vector<std::string> out;
    const auto* member = v.find(key);
    if (const auto* array = member ? member->as_array() : nullptr)
        for (const auto& element : *array)
            if (const auto* text = element.as_string()) out.push_back(*text);
    return out;
}

// A missing or unreadable number becomes 0, so a file size of 0 can also mean that no size was
// given.
std::uint64_t count_of(const json::Value& v, std::string_view key) {
    const auto* member = v.find(key);
    const auto* n = member ? member->as_u64() : nullptr;
    return n ? *n : 0;
}

bool bool_of(const json::Value& v, std::string_view key) {
    const auto* member = v.find(key);
    const auto* b = member ? member->as_bool() : nullptr;
    return b && *b;
}

// There is no default case, so a compiler can warn when a new Kind has no word. The return after
// the switch only serves a value outside the enum.
std::string_view search_type(Kind kind) {
    switch (kind) {
    case Kind::ResourcePack: return "resourcepack";
    case Kind::Modpack: return "modpack";
    case Kind::Mod: return "mod";
    case Kind::Shader: return "shader";
    case Kind::DataPack: return "datapack";
    }
    return "mod";
}

// The gate for what Modrinth may hand over: `modrinth_hit` and `project_of` drop a project whose
// type isn't named here. "datapack" isn't either; data packs get their kind from the search that
// found them.
std::optional<Kind> kind_of_type(std::string_view type) {
    if (type == "mod") return Kind::Mod;
    if (type == "modpack") return Kind::Modpack;
    if (type == "resourcepack") return Kind::ResourcePack;
    return std::nullopt;
}

std::string page_of(Kind kind, std::string_view slug) {
    return fmt::format("{}/{}/{}", endpoints::modrinth_site, kind == Kind::DataPack ? "datapack" : search_type(kind),
                       slug);
}

// With no sort chosen, an empty query sorts by downloads, as there is no text to be relevant to. A
// chosen sort indexes the name table by its enum value, so the names must stay in the enumerators'
// order.
std::string_view sort_word(const ModSearch& s) {
    if (!s.sort) return s.query.empty() ? "downloads" : "relevance";
    return json::EnumNames<SearchSort>::names[static_cast<std::size_t>(*s.sort)];
}

// Plain ASCII arithmetic, independent of the locale. It gives hex digests one spelling: "AB12"
// becomes "ab12".
std::string lower_ascii(std::string text) {
    for (auto& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// The three tag answers, once all three came in; kept for the whole run (by
// the address they were fetched from, after any override).
struct Tags {
    // Kept as whole answers rather than finished choices, so one fetch serves every kind.
    json::Value categories, loaders, versions;
};
std::mutex tags_mutex;
std::map<std::string, Tags>& tags_cache() {
    // Allocated once and never freed, so no destructor at exit can take the map from a thread
    // still using it.
    static auto* cache = new std::map<std::string, Tags>;
    return *cache;
}

}  // namespace

// Works byte by byte, so UTF-8 text comes out as one escape per byte: a space gives %20, "é" gives
// %C3%A9. The bytes must be unsigned, or those above 0x7F would be formatted as negative numbers.
std::string percent_encode(std::string_view text) {
    std::string out;
    for (unsigned char c : text) {
        // The unreserved characters of a URL. A slash isn't among them, so an id put into a path
        // stays a single segment.
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
            c == '_' || c == '~')
            out += static_cast<char>(c);
        else
            out += fmt::format("%{:02X}", c);
    }
    return out;
}

// Facets are a list of groups: a project must match every group, and within a group one name is
// enough. A resource pack search for 1.21 yields
// [["project_type:resourcepack"],["versions:1.21"]], which is then percent-encoded as a whole.
std::string modrinth_search_url(const ModSearch& s) {
    json::Array facets;
    auto group = [&](std::vector<std::string> names) {
        json::Array alternatives;
        for (auto& n : names) alternatives.emplace_back(std::move(n));
        facets.emplace_back(std::move(alternatives));
    };
    group({fmt::format("project_type:{}", search_type(s.kind))});
    // A version asked for outright wins even with `show_everything` set. Otherwise the game's own
    // Minecraft version narrows resource packs, mods and data packs, while modpacks stay
    // unfiltered.
    if (s.game_version)
        group({fmt::format("versions:{}", *s.game_version)});
    else if (!s.show_everything && (s.kind == Kind::ResourcePack || s.kind == Kind::Mod || s.kind == Kind::DataPack))
        group({fmt::format("versions:{}", run_context::game_minecraft_version)});
    constexpr std::string_view any_loader[] = {"neoforge", "fabric", "forge", "quilt"};
    constexpr std::string_view quilt_or_fabric[] = {"quilt", "fabric"};
    // Mods with no loader chosen must still fit one of the four; other kinds get no loader group
    // then. Quilt also accepts Fabric projects, since Quilt loads most Fabric mods. An unset
    // loader compares unequal to "quilt", so the middle test needs no check of its own.
    if (!s.loader && s.kind == Kind::Mod)
        group(loader_category_facets(any_loader));
    else if (s.loader == "quilt")
        group(loader_category_facets(quilt_or_fabric));
    else if (s.loader) {
        const std::string_view named[] = {*s.loader};
        group(loader_category_facets(named));
    }
    // One group per category, so a project must carry all the chosen ones; a shared group would
    // accept any of them.
    for (const auto& c : s.categories) group({fmt::format("categories:{}", c)});
    if (s.side == 0) group({"client_side!=unsupported"});
    if (s.side == 1) group({"server_side!=unsupported"});
    // The limit is held to 1 through 100: 0 asks for 1 and 500 asks for 100. The offset passes
    // unchanged.
    auto url = api(fmt::format("/search?facets={}&index={}&offset={}&limit={}",
                               percent_encode(json::to_string(json::Value(std::move(facets)))), sort_word(s), s.offset,
                               std::clamp<std::uint64_t>(s.limit, 1, 100)));
    if (!s.query.empty()) url += "&query=" + percent_encode(s.query);
    return url;
}

// Every request of this file goes through here, so its failures are worded as sentences for the
// player and callers can pass them on as they are.
Result<json::Value> modrinth_get_json(http_agent::Session& session, std::string_view url) {
    auto answer = browser_get(session, url);
    // A broken overrides file is the player's setting, not a lost connection.
    if (!answer && !http_agent::rewrite_url(url)) return base::fail(answer.error());
    if (!answer) return base::fail(fmt::format("No connection to Modrinth: {}", answer.error().message()));
    // Must come before the general test below, which would also catch 429 and report only the
    // number.
    if (answer->status() == 429) return base::fail("Modrinth asks to slow down: try again in a minute.");
    if (answer->status() >= 400) return base::fail(fmt::format("Modrinth answered {}.", answer->status()));
    auto body = answer->read_all(http_agent::body_limit::api);
    if (!body) return base::fail(fmt::format("Modrinth's answer wasn't readable: {}", body.error().message()));
    auto value = json::parse_bytes(*body);
    if (!value) return base::fail(fmt::format("Modrinth's answer wasn't readable: {}", value.error().text()));
    return std::move(*value);
}

// `searched` matters for data packs alone: a hit typed "mod" becomes a DataPack if the search was
// for data packs, and keeps its own kind otherwise. The page is built last because its address
// depends on that kind and the slug.
std::optional<ModrinthHit> modrinth_hit(const json::Value& v, Kind searched) {
    auto kind = kind_of_type(text_of(v, "project_type"));
    const auto* id = string_of(v, "project_id");
    if (!kind || !id) return std::nullopt;
    ModrinthHit hit;
    hit.id = *id;
    hit.slug = text_of(v, "slug");
    hit.title = text_of(v, "title");
    hit.description = text_of(v, "description");
    hit.author = text_of(v, "author");
    hit.license = text_of(v, "license");
    hit.downloads = count_of(v, "downloads");
    if (auto icon = text_of(v, "icon_url"); !icon.empty()) hit.icon_url = std::move(icon);
    hit.versions = texts_of(v, "versions");
    hit.categories = texts_of(v, "categories");
    hit.source = SourceId::Modrinth;
    hit.kind = searched == Kind::DataPack ? Kind::DataPack : *kind;
    hit.page = page_of(hit.kind, hit.slug);
    return hit;
}

// A version without an id or a files array is dropped whole, but a file lacking its url or name is
// only skipped. A version can therefore come back with no files at all, and callers must expect
// that.
std::optional<ModrinthVersion> modrinth_version(const json::Value& v) {
    const auto* files = v.find("files");
    const auto* id = string_of(v, "id");
    if (!files || !files->as_array() || !id) return std::nullopt;
    ModrinthVersion out;
    out.id = *id;
    out.version_number = text_of(v, "version_number");
    out.date_published = text_of(v, "date_published");
    out.game_versions = texts_of(v, "game_versions");
    out.loaders = texts_of(v, "loaders");
    for (const auto& f : *files->as_array()) {
        const auto* url = string_of(f, "url");
        const auto* name = string_of(f, "filename");
        if (!url || !name) continue;
        ModrinthFile file;
        file.url = *url;
        file.filename = *name;
        file.size = count_of(f, "size");
        // Each digest is set only if the answer has it, so either or both can stay unset.
        if (const auto* hashes = f.find("hashes")) {
            if (const auto* sha512 = string_of(*hashes, "sha512")) file.sha512 = lower_ascii(*sha512);
            if (const auto* sha1 = string_of(*hashes, "sha1")) file.sha1 = lower_ascii(*sha1);
        }
        file.primary = bool_of(f, "primary");
        out.files.push_back(std::move(file));
    }
    if (const auto* deps = v.find("dependencies"))
        for (auto& project : required_dependencies(*deps)) out.dependencies.push_back(std::move(project));
    return out;
}

// Shaders are refused before any request is made; the other kinds go to Modrinth.
Result<std::vector<ModrinthHit>> ModrinthSource::search(const ModSearch& s) const {
    if (s.kind == Kind::Shader) return base::fail("Torvane's shader packs are on Torvane's registry: pick Torvane.");
    TORVANE_TRY_ASSIGN(auto answer, modrinth_get_json(session_, modrinth_search_url(s)));
    return modrinth_search_hits(answer.find("hits"), s);
}

namespace {

// A project object of /project/{id} and of /projects; none for a type we don't load.
std::optional<ModrinthHit> project_of(const json::Value& v) {
    // The fields differ from those of a search hit: the id is under "id", the license is an object
    // with its own id, game versions are under "game_versions", and the loaders fill `categories`.
    // No author is read, so `author` keeps its default.
    auto kind = kind_of_type(text_of(v, "project_type"));
    const auto* project_id = string_of(v, "id");
    if (!kind || !project_id) return std::nullopt;
    ModrinthHit hit;
    hit.id = *project_id;
    hit.slug = text_of(v, "slug");
    hit.title = text_of(v, "title");
    hit.description = text_of(v, "description");
    if (const auto* license = v.find("license")) hit.license = text_of(*license, "id");
    hit.downloads = count_of(v, "downloads");
    if (auto icon = text_of(v, "icon_url"); !icon.empty()) hit.icon_url = std::move(icon);
    hit.versions = texts_of(v, "game_versions");
    hit.categories = texts_of(v, "loaders");
    hit.source = SourceId::Modrinth;
    hit.kind = *kind;
    hit.page = page_of(hit.kind, hit.slug);
    return hit;
}

// Modrinth's limit on ids in one /projects request.
constexpr std::size_t projects_per_request = 100;

}  // namespace

// An unloadable project type and an answer without an id both end in the same refusal.
Result<ModrinthHit> ModrinthSource::project(std::string_view id) const {
    TORVANE_TRY_ASSIGN(auto v, modrinth_get_json(session_, api("/project/" + percent_encode(id))));
    auto hit = project_of(v);
    if (!hit) return base::fail(fmt::format("Modrinth: {} is not a pack Torvane loads.", id));
    return std::move(*hit);
}

// The result has one slot per id, in the order given; an id with no loadable project leaves its
// slot empty. One failed request fails the whole call, and an empty list sends none.
Result<std::vector<std::optional<ModrinthHit>>> ModrinthSource::projects(std::span<const std::string> ids) const {
    std::vector<std::optional<ModrinthHit>> out(ids.size());
    for (std::size_t start = 0; start < ids.size(); start += projects_per_request) {
        // 250 ids make three requests, starting at 0, 100 and 200, the last holding 50. `start +
        // i` below turns a place in the chunk back into a place in the result.
        const auto chunk = ids.subspan(start, std::min(projects_per_request, ids.size() - start));
        json::Array list;
        for (const auto& id : chunk) list.emplace_back(id);
        TORVANE_TRY_ASSIGN(auto answer,
                           modrinth_get_json(session_, api("/projects?ids=" + percent_encode(json::to_string(
                                                                                json::Value(std::move(list)))))));
        const auto* array = answer.as_array();
        if (!array) continue;
        // Answers come in no set order and leave unknown ids out; slugs are asked as ids too.
        for (const auto& element : *array) {
            auto hit = project_of(element);
            if (!hit) continue;
            // Runs on after a match, because the same project may be asked for twice, or once by
            // id and once by slug. That is also why the hit is copied, not moved.
            for (std::size_t i = 0; i < chunk.size(); ++i)
                if (!out[start + i] && (chunk[i] == hit->id || chunk[i] == hit->slug)) out[start + i] = *hit;
        }
    }
    return out;
}

Result<std::vector<ModrinthVersion>> ModrinthSource::versions(const ModrinthHit& hit) const {
    TORVANE_TRY_ASSIGN(auto answer, modrinth_get_json(session_, api("/project/" + percent_encode(hit.id) + "/version")));
    auto versions = modrinth_listed_versions(&answer);
    // Newest first. The dates are compared as text, which works for ISO 8601 stamps of one format:
    // "2024-05-02" sorts ahead of "2024-04-30". Versions with equal dates keep the order of the
    // answer.
    std::ranges::stable_sort(versions, std::greater<>(), &ModrinthVersion::date_published);
    return versions;
}

// Two requests with different weight: without the project there are no details, while a failed
// member list only leaves the authors empty.
Result<ModrinthDetails> ModrinthSource::details(const ModrinthHit& hit) const {
    const auto base = api("/project/" + percent_encode(hit.id));
    TORVANE_TRY_ASSIGN(auto v, modrinth_get_json(session_, base));
    auto members = modrinth_get_json(session_, base + "/members");
    ModrinthDetails d;
    if (const auto* gallery = v.find("gallery"); gallery && gallery->as_array()) {
        for (const auto& item : *gallery->as_array()) {
            const auto* url = string_of(item, "url");
            // Images and links with any other scheme are left out.
            if (!url || !url->starts_with("https://")) continue;
            if (auto image = GalleryImage::from_value(item)) d.gallery.push_back(std::move(*image));
        }
        // Featured images lead, then the lower `ordering`: a featured image at 5 comes before a
        // plain one at 0. Ties stay as Modrinth listed them.
        std::ranges::stable_sort(d.gallery, [](const GalleryImage& a, const GalleryImage& b) {
            if (a.featured != b.featured) return a.featured;
            return a.ordering < b.ordering;
        });
    }
    // The order here is the order of the links in the result, with donation links added after
    // them.
    for (auto [label, key] : {std::pair{"Source", "source_url"}, {"Issues", "issues_url"}, {"Wiki", "wiki_url"},
                              {"Discord", "discord_url"}}) {
        const auto* url = string_of(v, key);
        if (url && url->starts_with("https://")) d.links.emplace_back(label, *url);
    }
    if (const auto* donations = v.find("donation_urls"); donations && donations->as_array())
        for (const auto& item : *donations->as_array()) {
            const auto* url = string_of(item, "url");
            if (url && url->starts_with("https://"))
                d.links.emplace_back(fmt::format("Donate ({})", text_of(item, "platform")), *url);
        }
    d.categories = texts_of(v, "categories");
    for (auto& extra : texts_of(v, "additional_categories")) d.categories.push_back(std::move(extra));
    if (members) {
        // Owners first, each group by name.
        auto people = modrinth_team_members(&*members);
        // Compares the part discarded below before the name, so `modrinth_team_members` has to
        // give owners the smaller value there.
        std::ranges::sort(people);
        for (auto& [_, name] : people) d.authors.push_back(std::move(name));
    }
    d.body = text_of(v, "body");
    d.published = text_of(v, "published");
    d.updated = text_of(v, "updated");
    d.client_side = text_of(v, "client_side");
    d.server_side = text_of(v, "server_side");
    d.followers = count_of(v, "followers");
    return d;
}

Result<FilterChoices> ModrinthSource::categories(Kind kind) const {
    Tags tags;
    {
        // Held during the fetches too, so a second caller waits and then finds the tags instead of
        // requesting them again.
        std::lock_guard lock(tags_mutex);
        // If the override can't be read, the plain address serves as the key, and the first
        // request below reports the broken setting.
        auto key = http_agent::rewrite_url(endpoints::modrinth_api).value_or(std::string(endpoints::modrinth_api));
        auto& cache = tags_cache();
        auto it = cache.find(key);
        if (it == cache.end()) {
            // Enters the cache only once all three answers are in. A failure returns before that,
            // so the next call tries again from the start.
            Tags fetched;
            TORVANE_TRY_ASSIGN(fetched.categories, modrinth_get_json(session_, api("/tag/category")));
            TORVANE_TRY_ASSIGN(fetched.loaders, modrinth_get_json(session_, api("/tag/loader")));
            TORVANE_TRY_ASSIGN(fetched.versions, modrinth_get_json(session_, api("/tag/game_version")));
            it = cache.emplace(key, std::move(fetched)).first;
        }
        // Copied so that the lock is released before the lists are built.
        tags = it->second;
    }
    // Data packs use the tags of mods, as Modrinth has no category list of their own.
    const std::string type = kind == Kind::DataPack ? "mod" : std::string(search_type(kind));
    FilterChoices choices;
    choices.loaders = loaders_for_project_type(tags.loaders, type);
    // Takes the loaders found just above, so they must be filled first and may be cleared for data
    // packs only after this.
    choices.categories = modrinth_categories_of_type(&tags.categories, type, choices.loaders);
    std::ranges::stable_sort(choices.categories, [](const ProjectCategory& a, const ProjectCategory& b) {
        return std::tie(a.header, a.name) < std::tie(b.header, b.name);
    });
    choices.game_versions = release_game_versions(tags.versions);
    if (kind == Kind::DataPack) choices.loaders.clear();
    return choices;
}

Result<std::filesystem::path> ModrinthSource::download(const ModrinthFile& file, const std::filesystem::path& folder,
                                                       const base::Progress& progress) const {
    return download_verified(session_, file, folder, progress);
}

// Same checks as `download`, but flushing the file to disk is left to the caller.
Result<std::filesystem::path> ModrinthSource::download_unflushed(const ModrinthFile& file,
                                                                 const std::filesystem::path& folder,
                                                                 const base::Progress& progress) const {
    return download_verified(session_, file, folder, progress, Flush::by_caller);
}

// `id` names a version, not a project, and the files come in the order Modrinth lists them.
Result<std::vector<ModrinthFile>> modrinth_version_files(http_agent::Session& session, std::string_view id) {
    TORVANE_TRY_ASSIGN(auto answer, modrinth_get_json(session, api("/version/" + percent_encode(id))));
    auto version = modrinth_version(answer);
    if (!version) return base::fail(fmt::format("Modrinth: no version {}.", id));
    return std::move(version->files);
}

Result<std::vector<std::pair<std::string, std::string>>> modrinth_icons(http_agent::Session& session,
                                                                        const std::vector<std::string>& ids) {
    json::Array list;
    // Only the first 100 ids are asked for, the most one request takes, so a caller with more has
    // to split them.
    for (std::size_t i = 0; i < ids.size() && i < 100; ++i) list.emplace_back(ids[i]);
    TORVANE_TRY_ASSIGN(auto answer,
                       modrinth_get_json(session, api("/projects?ids=" + percent_encode(json::to_string(
                                                                             json::Value(std::move(list)))))));
    return modrinth_icon_pairs(&answer);
}

}  // namespace content
