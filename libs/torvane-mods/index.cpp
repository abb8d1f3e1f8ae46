/*
 * Reads the mod index from JSON, checks it as a whole and answers lookups in it. Index::read
 * decodes the text, then validate runs check_project over the projects in list order, and the
 * first problem ends the reading with an error. The find functions search linearly and return
 * pointers into the index, or null when nothing fits, so a result must not outlive the index or a
 * change to its lists.
 */
#include "torvane-mods/index.hpp"

#include <string_view>
#include <unordered_set>

#include <fmt/format.h>

#include "base/unicode.hpp"
#include "base/utf8.hpp"
#include "json/reader.hpp"
#include "torvane-mods/minisign.hpp"
#include "torvane-mods/quoted.hpp"

namespace torvane_mods {

namespace {

using base::fail;

// `text` is the function's own view, which take_code_point shortens from the front until it is
// empty. Whole code points are tested, so white space outside ASCII counts too.
bool has_white_space(std::string_view text) {
    while (!text.empty())
        if (base::unicode::is_whitespace(base::take_code_point(text))) return true;
    return false;
}

bool blank(std::string_view text) { return base::unicode::trim(text).empty(); }

// With separators outside the allowed set and a leading dot refused, the name can't be a path, "."
// or "..".
bool plain_file_name(std::string_view name) {
    if (name.empty() || name.size() > 128 || name.front() == '.') return false;
    for (char c : name) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '+' ||
                  c == '-' || c == '.' || c == '_';
        if (!ok) return false;
    }
    return true;
}

// `earlier`: the ids of the projects before this one.
base::Result<void> check_project(const Index& index, std::size_t at, bool allow_local_files,
                                     std::unordered_set<std::string_view>& earlier) {
    const Project& p = index.projects[at];
    // This comes first because the later messages print the id unquoted.
    if (!is_valid_mod_id(p.id)) return fail(fmt::format("project id {} is not [a-z0-9_]{{1,64}}", string_literal(p.id)));
    // The set holds views into index.projects, so the projects must not move while it is in use.
    if (!earlier.insert(p.id).second) return fail(fmt::format("{}: listed twice", p.id));
    if (blank(p.name) || blank(p.license)) return fail(fmt::format("{}: needs a name and a licence", p.id));
    auto in_project = [&](const base::Result<void>& r) -> base::Result<void> {
        if (!r) return fail(fmt::format("{}: {}", p.id, r.error().message()));
        return {};
    };
    TORVANE_TRY(in_project(check_https_url(p.source)));
    if (p.icon) TORVANE_TRY(in_project(check_https_url(*p.icon)));
    if (p.screenshots.size() > max_screenshots)
        return fail(fmt::format("{}: {} screenshots, at most 8", p.id, p.screenshots.size()));
    for (const auto& shot : p.screenshots) TORVANE_TRY(in_project(check_https_url(shot)));
    // Decoding the key now reports a malformed one when the index is read, not at the first
    // download.
    if (p.key) {
        auto key = minisign::decode_public_key(base::unicode::trim(*p.key));
        if (!key) return fail(fmt::format("{}: key: {}", p.id, key.error().message()));
    }
    if (p.versions.empty()) return fail(fmt::format("{}: has no version", p.id));

    for (std::size_t vi = 0; vi < p.versions.size(); ++vi) {
        const Version& v = p.versions[vi];
        auto here = [&](std::string message) { return fail(fmt::format("{} {}: {}", p.id, v.version, message)); };
        bool repeated = false;
        // Only earlier versions are compared: with "1", "2", "1" the error names the third entry.
        for (std::size_t j = 0; j < vi; ++j) repeated = repeated || p.versions[j].version == v.version;
        if (blank(v.version) || repeated) return here("empty or repeated version");
        const File& f = v.file;
        bool name_ok = plain_file_name(f.name);
        // A kind without a known name has no extension to require. For a mod, "a.tvmod" passes and
        // "a.zip" doesn't.
        if (name_ok && p.kind.is_named()) {
            auto ext = p.kind.extension();
            name_ok = f.name.size() > ext.size() && f.name.ends_with(ext);
        }
        if (!name_ok)
            return here(fmt::format("{} is not a plain file name for a {}", string_literal(f.name), p.kind.name()));
        bool local = allow_local_files && f.url.size() >= 8 && f.url.starts_with("file:///");
        if (!local) {
            auto url = check_https_url(f.url);
            if (!url) return here(url.error().message());
        }
        if (!is_lower_hex_sha256(f.sha256)) return here(fmt::format("{} is not a lowercase hex SHA-256", string_literal(f.sha256)));
        if (f.size < 1 || f.size > max_file_size) return here(fmt::format("size {} is not 1 byte to 64 MiB", f.size));
        if (p.key && !f.signature) return here("unsigned, but the project has a key");
        // This tests only the form of the signature; verify_file_signature compares it with the
        // bytes of the file.
        if (p.key && f.signature) {
            auto sig = minisign::decode_signature(*f.signature);
            if (!sig) return here("signature: " + sig.error().message());
        }
        if (!p.key && f.signature) return here("signed, but the project has no key");
        // A requirement names an exact version and digest, not a range. The search covers the
        // whole index, so the needed project may stand later in the list.
        for (const auto& need : v.requires_) {
            const Version* found = nullptr;
            if (const Project* other = index.find_project(need.id))
                for (const auto& ov : other->versions)
                    if (ov.version == need.version) {
                        found = &ov;
                        break;
                    }
            if (!found) return here(fmt::format("needs {} {}, which is not in the index", need.id, need.version));
            if (found->file.sha256 != need.sha256)
                return here(fmt::format("{} {}: another file than the index's", need.id, need.version));
        }
    }
    return {};
}

// Changes ASCII letters only and doesn't depend on the locale.
char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool equal_ignoring_ascii_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i])) return false;
    return true;
}

}  // namespace

ContentKind ContentKind::from_text(std::string text) {
    // The position of a name is cast straight to Named, so this order must match that enum.
    static constexpr std::string_view names[] = {"mod", "native-mod", "modpack", "resourcepack",
                                                 "shader", "shaderpack", "datapack"};
    ContentKind kind;
    for (std::size_t i = 0; i < std::size(names); ++i)
        if (text == names[i]) kind.named_ = static_cast<Named>(i);
    // The text is moved only after the comparisons. An unknown one is kept too, with named_ left
    // at its default.
    kind.text_ = std::move(text);
    return kind;
}

// Three kinds share ".zip", so the extension alone doesn't tell the kind. Other gives an empty
// view.
std::string_view ContentKind::extension() const {
    switch (named_) {
        case Named::Mod: return ".tvmod";
        case Named::NativeMod: return ".tvnmod";
        case Named::Modpack: return ".tvpack";
        case Named::Shader: return ".tvshader";
        case Named::Resourcepack:
        case Named::Shaderpack:
        case Named::Datapack: return ".zip";
        case Named::Other: break;
    }
    return {};
}

bool is_valid_mod_id(std::string_view id) {
    if (id.empty() || id.size() > 64) return false;
    for (char c : id)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return false;
    return true;
}

// Upper case is refused because check_download compares the digest with the listed text exactly.
bool is_lower_hex_sha256(std::string_view text) {
    if (text.size() != 64) return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

base::Result<void> check_https_url(std::string_view url) {
    if (url.size() <= 8 || !url.starts_with("https://") || has_white_space(url))
        return fail(fmt::format("{} is not an https:// address", string_literal(url)));
    return {};
}

base::Result<Index> Index::read(std::string_view text, bool allow_local_files) {
    // The head is decoded by itself first, so an index of a newer schema gets the advice to update
    // instead of an error about some field it changed.
    auto head = json::decode_bytes<Head>(text);
    if (!head) return fail(json::to_error(head.error(), "not a mod index: {}"));
    if (head->schema > highest_index_schema)
        return fail(fmt::format("the mod index is schema {}; this build reads 1: update Torvane", head->schema));
    auto index = json::decode_bytes<Index>(text);
    if (!index) return fail(json::to_error(index.error(), "mod index: {}"));
    TORVANE_TRY(validate(*index, allow_local_files));
    return std::move(*index);
}

base::Result<Index> Index::parse(std::string_view text) { return read(text, false); }
base::Result<Index> Index::parse_local(std::string_view text) { return read(text, true); }

base::Result<void> Index::validate(const Index& index, bool allow_local_files) {
    std::unordered_set<std::string_view> earlier;
    earlier.reserve(index.projects.size());
    for (std::size_t i = 0; i < index.projects.size(); ++i)
        TORVANE_TRY(check_project(index, i, allow_local_files, earlier));
    // A revocation without a digest is valid, and its id need not belong to a listed project.
    for (const auto& r : index.revoked)
        if (r.sha256 && !is_lower_hex_sha256(*r.sha256))
            return fail(fmt::format("revoked {}: {} is not a lowercase hex SHA-256", r.id, string_literal(*r.sha256)));
    return {};
}

const Project* Index::find_project(std::string_view id) const {
    for (const auto& p : projects)
        if (p.id == id) return &p;
    return nullptr;
}

// An entry without a digest covers every file of the project. One with a digest covers that file
// alone, whatever the case of its hex letters.
const Revoked* Index::find_revoked(std::string_view id, std::string_view sha256) const {
    for (const auto& r : revoked)
        if (r.id == id && (!r.sha256 || equal_ignoring_ascii_case(*r.sha256, sha256))) return &r;
    return nullptr;
}

// The first fit in list order wins; version texts aren't compared, so the order in the index
// decides. With api_level 3, a version that asks for 2, 3 or nothing fits and one that asks for 4
// is passed over, as is a revoked file.
const Version* Index::find_version(const Project& project, std::string_view game, std::uint32_t api_level) const {
    for (const auto& v : project.versions)
        if (v.game == game && (!v.api_level || *v.api_level <= api_level) && !find_revoked(project.id, v.file.sha256))
            return &v;
    return nullptr;
}

}  // namespace torvane_mods
