// Version files: reading, the path gate, inheritance and rules.
#include <unordered_set>

#include <fmt/format.h>

#include "json/reader.hpp"
#include "json/writer.hpp"
#include "mojang/mojang.hpp"
#include "platform/files.hpp"

namespace mojang {
namespace {

// Version files and indexes are a few MiB; the biggest asset indexes stay
// well under this.
constexpr std::uint64_t json_file_limit = 64ull * 1024 * 1024;

// Null both when the key is absent and when its value is not a string, so a mistyped field counts
// as a missing one.
const json::String* string_member(const json::Value& value, std::string_view key) {
    const json::Value* member = value.find(key);
    return member ? member->as_string() : nullptr;
}

// Only the first two characters count: "C:" and "c:mods" match, "1:" and "C" do not.
bool is_drive_prefix(std::string_view component) {
    return component.size() >= 2 && component[1] == ':' &&
           ((component[0] >= 'a' && component[0] <= 'z') || (component[0] >= 'A' && component[0] <= 'Z'));
}

// Resolves the parent chain first and then lays this version over the result, so the version
// nearest to the player's choice wins. The recursion shares `visited`. With a over b over a, the
// first call records a and b, and the call for b then finds its parent a in the list and fails. A
// version without a string inheritsFrom ends the recursion and comes back as a copy.
base::Result<json::Value> merge_inherited_version(const json::Value& version, const std::filesystem::path& minecraft,
                                                      std::vector<std::string>& visited) {
    const json::String* parent_id = string_member(version, "inheritsFrom");
    if (!parent_id) return version;
    const json::String* own_id = string_member(version, "id");
    std::string id = own_id ? *own_id : std::string();
    visited.push_back(id);
    for (const auto& seen : visited)
        if (seen == *parent_id) return base::fail(fmt::format("{}: inheritsFrom loops", id));
    // Recorded under the name it was asked for, since the file read below may carry another id or
    // none, and a loop must be caught all the same.
    visited.push_back(*parent_id);
    TORVANE_TRY_ASSIGN(auto folder, checked_version_path(*parent_id));
    // The id serves as folder and as file name: "1.20" reads versions/1.20/1.20.json.
    auto file = minecraft / "versions" / folder / (*parent_id + ".json");
    TORVANE_TRY_ASSIGN(auto parent_file, read_version_json(file));
    TORVANE_TRY_ASSIGN(json::Value merged, merge_inherited_version(parent_file, minecraft, visited));
    // The topmost file comes back from the recursion as it was read, whatever its root is, so the
    // type is checked here before anything is set on it.
    if (!merged.is_object()) return base::fail(fmt::format("{}: not a version file", base::display(file)));

    // The parent's id is the last resort, after this version's own jar, the merged parent's jar
    // and the merged parent's id. With a over b over c and no jar named, merging b sets jar to the
    // id of c, and a takes it from there. This has to come before the loop that writes this
    // version's id over the parent's.
    std::string jar = *parent_id;
    if (const json::String* own = string_member(version, "jar")) jar = *own;
    else if (const json::String* inherited = string_member(merged, "jar")) jar = *inherited;
    else if (const json::String* merged_id = string_member(merged, "id")) jar = *merged_id;

    // Own libraries end up ahead of the inherited ones, which come without those this version also
    // lists.
    auto inherited = inherited_libraries(version.find("libraries"), merged.find("libraries"));
    json::Array libraries(std::make_move_iterator(inherited.begin()), std::make_move_iterator(inherited.end()));
    if (const json::Array* own = version.find("libraries") ? version.find("libraries")->as_array() : nullptr)
        libraries.insert(libraries.begin(), own->begin(), own->end());

    // Argument lists add up where other fields replace: a parent's [a] and a child's [b] give [a,
    // b] for each kind. A kind that is empty on both sides is skipped, which leaves the parent's
    // value as it is.
    for (std::string_view kind : {"game", "jvm"}) {
        json::Array list;
        auto take = [&](const json::Value& from) {
            const json::Value* arguments = from.find("arguments");
            const json::Value* items = arguments ? arguments->find(kind) : nullptr;
            if (const json::Array* array = items ? items->as_array() : nullptr)
                list.insert(list.end(), array->begin(), array->end());
        };
        take(merged);
        take(version);
        if (list.empty()) continue;
        json::Value* arguments = merged.find("arguments");
        // Only this version had arguments, so the parent gets an object to hold them, looked up
        // again for a pointer to the stored one.
        if (!arguments) {
            merged.set("arguments", json::Object{});
            arguments = merged.find("arguments");
        }
        // Reached only when there is a list to store: a parent whose arguments are a plain string
        // fails here once the child adds to them.
        if (!arguments->is_object())
            return base::fail(fmt::format("{}: its arguments are not an object", base::display(file)));
        arguments->set(std::string(kind), std::move(list));
    }

    // Libraries and arguments are already merged, and a plain copy would lose the parent's share.
    // inheritsFrom stays out so that resolving the result again does not merge the same parents
    // twice.
    for (const auto& [key, value] : *version.as_object())
        if (key != "libraries" && key != "arguments" && key != "inheritsFrom") merged.set(key, value);
    merged.set("libraries", std::move(libraries));
    merged.set("jar", std::move(jar));
    return merged;
}

}  // namespace

// Fixed when the launcher is compiled: true for the two spellings of its own 64-bit architecture
// and false for other names, "x86" among them.
bool is_build_arch(std::string_view name) {
#if defined(__aarch64__) || defined(_M_ARM64)
    return name == "aarch64" || name == "arm64";
#else
    return name == "x86_64" || name == "amd64";
#endif
}

// Only size and syntax are settled here; the type of the root is left to the caller.
base::Result<json::Value> read_version_json(const std::filesystem::path& path) {
    TORVANE_TRY_ASSIGN(auto bytes, platform::read_bytes(path, json_file_limit));
    auto parsed = json::parse_bytes(bytes);
    if (!parsed) return base::fail(json::to_error(parsed.error(), "{}: {}", base::display(path)));
    return std::move(*parsed);
}

base::Result<json::Value> read_json_file(const std::filesystem::path& path) { return read_version_json(path); }

// Judges the text by its components and returns it unchanged, without normalising it. ".." is
// refused at any depth, while "." and a drive prefix are refused only in the first component:
// "./a" and "C:/a" fail, "a/./b" and "a//b" pass. Empty text passes too and gives an empty path.
base::Result<std::filesystem::path> checked_version_path(std::string_view text) {
    auto unsafe = [&] { return base::fail(fmt::format("Unsafe path {} in the version file", text)); };
    if (text.find('\\') != std::string_view::npos) return unsafe();
    if (text.starts_with('/')) return unsafe();
    bool first = true;
    std::size_t start = 0;
    // For "a/b" the start goes 0, 2, 4 and the loop ends at 4 > 3. Equality is let in for text
    // that is empty or ends in a slash, where the last component is empty and skipped.
    while (start <= text.size()) {
        auto end = text.find('/', start);
        if (end == std::string_view::npos) end = text.size();
        auto component = text.substr(start, end - start);
        if (!component.empty()) {
            if (component == "..") return unsafe();
            if (first && (component == "." || is_drive_prefix(component))) return unsafe();
            first = false;
        }
        start = end + 1;
    }
    return std::filesystem::path(std::string(text));
}

base::Result<json::Value> resolve_inherited_version(const json::Value& version,
                                                        const std::filesystem::path& minecraft) {
    std::vector<std::string> visited;
    return merge_inherited_version(version, minecraft, visited);
}

std::string library_merge_key(const json::Value& library) { return library_identity(library); }

// The third field, the version, is left out, so two versions of one library share a key and the
// child's replaces the parent's. A fourth field is kept: "org.lwjgl:lwjgl:3.3.1" gives
// "org.lwjgl:lwjgl", and with ":natives-linux" added it gives "org.lwjgl:lwjgl:natives-linux".
// Libraries without a name all share the key ":".
std::string library_identity(const json::Value& library) {
    const json::String* name = string_member(library, "name");
    std::vector<std::string_view> fields;
    std::string_view rest = name ? std::string_view(*name) : std::string_view();
    while (true) {
        auto colon = rest.find(':');
        fields.push_back(rest.substr(0, colon));
        if (colon == std::string_view::npos) break;
        rest.remove_prefix(colon + 1);
    }
    auto field = [&](std::size_t i) { return i < fields.size() ? fields[i] : std::string_view(); };
    if (fields.size() <= 3) return fmt::format("{}:{}", field(0), field(1));
    return fmt::format("{}:{}:{}", field(0), field(1), field(3));
}

// The last rule that applies decides. With an allow for everyone followed by a disallow for "osx",
// "linux" skips the second rule and stays allowed, while "osx" ends disallowed. No list at all
// allows; an empty list does not.
bool rules_allow(const json::Value* rules, std::string_view os, std::span<const std::string_view> features) {
    const json::Array* list = rules ? rules->as_array() : nullptr;
    if (!list) return true;
    bool allowed = false;
    for (const auto& rule : *list) {
        const json::Value* system = rule.find("os");
        if (system) {
            if (const json::String* name = string_member(*system, "name"); name && *name != os) continue;
            if (const json::String* arch = string_member(*system, "arch"); arch && !is_build_arch(*arch)) continue;
        }
        bool applies = true;
        if (const json::Value* wanted = rule.find("features"); wanted && wanted->as_object()) {
            // Each listed feature has to match in both directions: false asks that the feature be
            // inactive. A value that is not a boolean keeps the rule from applying.
            for (const auto& [feature, value] : *wanted->as_object()) {
                const bool* on = value.as_bool();
                bool active = false;
                for (auto f : features) active = active || f == feature;
                if (!on || *on != active) applies = false;
            }
        }
        if (!applies) continue;
        const json::String* action = string_member(rule, "action");
        // A missing action, or any word but "allow", disallows.
        allowed = action && *action == "allow";
    }
    return allowed;
}

// None when the library names no natives for this system. "natives-windows-${arch}" becomes
// "natives-windows-64".
std::optional<std::string> natives_key(const json::Value& library, std::string_view os) {
    const json::Value* natives = library.find("natives");
    const json::String* key = natives ? string_member(*natives, os) : nullptr;
    if (!key) return std::nullopt;
    std::string out;
    std::string_view rest = *key;
    for (auto at = rest.find("${arch}"); at != std::string_view::npos; at = rest.find("${arch}")) {
        out.append(rest.substr(0, at)).append("64");
        // Steps past the 7 characters of the placeholder, so the search goes on behind it and
        // ends.
        rest.remove_prefix(at + 7);
    }
    out.append(rest);
    return out;
}

// A null object is accepted and reported like a missing field. The message quotes the whole
// object, which shows the entry at fault.
base::Result<std::string> required_string_field(const json::Value* object, std::string_view key) {
    const json::String* text = object ? string_member(*object, key) : nullptr;
    if (text) return *text;
    json::Writer writer;
    writer.value(object ? *object : json::Value());
    return base::fail(fmt::format("The version file has no {} in {}", key, writer.str()));
}

// Keeps the parent's order and drops only what the child also lists; duplicates within the parent
// stay. A list that is null or not an array counts as empty.
std::vector<json::Value> inherited_libraries(const json::Value* child_libraries, const json::Value* parent_libraries) {
    std::unordered_set<std::string> keys;
    if (const json::Array* child = child_libraries ? child_libraries->as_array() : nullptr)
        for (const auto& library : *child) keys.insert(library_identity(library));
    std::vector<json::Value> out;
    if (const json::Array* parent = parent_libraries ? parent_libraries->as_array() : nullptr)
        for (const auto& library : *parent)
            if (!keys.contains(library_identity(library))) out.push_back(library);
    return out;
}

}  // namespace mojang
