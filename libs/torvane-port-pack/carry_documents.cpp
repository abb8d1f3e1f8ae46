/*
 * Repairs and tests data files before they are converted, working on the raw bytes and a
 * json::Value tree side by side. normalise_data_file checks the name, parses the bytes, strips
 * comments and parses again if the first attempt fails, then drops "replace" from a mod's own
 * tags. The bytes are replaced only when something had to change, so a file that was fine keeps
 * its own layout. uses_old_layout looks at entry names alone, and json_equal lets a caller find
 * out whether a conversion changed anything.
 */
#include "torvane-port-pack/carry_documents.hpp"

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "json/edit.hpp"
#include "json/reader.hpp"
#include "json/writer.hpp"
#include "torvane-mods/content.hpp"

namespace torvane_port_pack::carry {

namespace {

// Comments dropped outside strings: a block comment becomes one blank, a line
// comment ("//" or "#") goes up to its line feed.
std::string without_comments(std::string_view in) {
    // Strings are copied whole, so a "//" or "#" inside quotes, as in a text value, is not taken
    // for a comment.
    std::string out;
    out.reserve(in.size());
    std::size_t i = 0;
    while (i < in.size()) {
        const char c = in[i];
        if (c == '"') {
            out += c;
            ++i;
            while (i < in.size() && in[i] != '"') {
                // A backslash is copied together with the character after it. In "a\"b" the
                // escaped quote is thus passed over and the string ends at the last quote;
                // otherwise the rest of the file would be read with inside and outside swapped.
                if (in[i] == '\\' && i + 1 < in.size()) out += in[i++];
                out += in[i++];
            }
            if (i < in.size()) out += in[i++];
        } else if (c == '/' && i + 1 < in.size() && in[i + 1] == '*') {
            const auto end = in.find("*/", i + 2);
            // A block comment that is not closed swallows the rest of the input.
            i = end == std::string_view::npos ? in.size() : end + 2;
            out += ' ';
        } else if (c == '#' || (c == '/' && i + 1 < in.size() && in[i + 1] == '/')) {
            const auto end = in.find('\n', i);
            // The scan resumes at the line feed itself, which is then copied as an ordinary
            // character, so line breaks survive.
            i = end == std::string_view::npos ? in.size() : end;
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

}  // namespace

std::string pretty_json(const json::Value& value) {
    json::Writer w(true);
    w.value(value);
    return w.take();
}

std::optional<json::Value> take_member(json::Value& value, std::string_view name) {
    auto* object = value.as_object();
    if (!object) return std::nullopt;
    json::Value taken;
    // `taken` is filled only when the member existed. The swap changes the order of the remaining
    // members, so an iterator or position held across this call must not be relied on.
    if (!json::swap_remove(*object, name, &taken)) return std::nullopt;
    return taken;
}

std::optional<std::string> normalise_data_file(std::string_view name, std::string& bytes) {
    if (auto plain = torvane_mods::check_content_path(name); !plain) return plain.error().message();
    // Files of other kinds pass with their bytes untouched; nothing here tries to parse a texture
    // or a sound.
    if (!name.ends_with(".json") && !name.ends_with(".mcmeta")) return std::nullopt;
    // The byte order mark is three bytes long and goes before the first parse, whether or not the
    // file turns out to be JSON.
    if (bytes.starts_with("\xEF\xBB\xBF")) bytes.erase(0, 3);

    auto strict = json::parse_bytes(bytes);
    json::Value value;
    if (strict) {
        value = std::move(*strict);
    } else {
        auto tolerant = json::parse_bytes(without_comments(bytes));
        // The reason comes from the first, strict parse, because its position refers to the bytes
        // as they stand in the entry.
        if (!tolerant) return "does not parse as JSON: " + strict.error().text();
        value = std::move(*tolerant);
        bytes = pretty_json(value);
    }

    // Vanilla's and the shared convention tags may mean to replace; a mod's own never does.
    if (name.starts_with("data/minecraft/tags/") || name.starts_with("data/c/tags/")) return std::nullopt;
    // The name tests come first because take_member already edits `value`. "replace" goes whatever
    // its value, false included, and the text is written anew only when the member was there.
    if (name.starts_with("data/") && name.find("/tags/") != std::string_view::npos &&
        take_member(value, "replace"))
        bytes = pretty_json(value);
    return std::nullopt;
}

bool uses_old_layout(std::span<const std::string> names) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 13> kinds = {{
        {"recipes", "recipe"},
        {"functions", "function"},
        {"structures", "structure"},
        {"predicates", "predicate"},
        {"loot_tables", "loot_table"},
        {"advancements", "advancement"},
        {"item_modifiers", "item_modifier"},
        {"tags/items", "tags/item"},
        {"tags/blocks", "tags/block"},
        {"tags/fluids", "tags/fluid"},
        {"tags/functions", "tags/function"},
        {"tags/game_events", "tags/game_event"},
        {"tags/entity_types", "tags/entity_type"},
    }};
    std::size_t old_count = 0, new_count = 0;
    std::vector<std::string_view> parts;
    for (const std::string& name : names) {
        if (name.ends_with('/')) continue;
        parts.clear();
        for (std::size_t at = 0;;) {
            const auto slash = name.find('/', at);
            parts.push_back(std::string_view(name).substr(at, slash == std::string::npos ? std::string::npos : slash - at));
            if (slash == std::string::npos) break;
            at = slash + 1;
        }
        // A name needs a namespace, a kind and a file below "data": data/foo/recipes/a.json has
        // four parts and counts, data/foo/pack.json has three and does not.
        if (parts.size() < 4 || parts[0] != "data") continue;
        std::string kind(parts[2]);
        // For data/foo/tags/items/a.json the kind becomes "tags/items". With only four parts the
        // piece after "tags" is the file itself, so the kind stays "tags" and matches neither
        // column.
        if (kind == "tags" && parts.size() > 4) kind += "/" + std::string(parts[3]);
        for (const auto& [old_name, new_name] : kinds) {
            if (kind == old_name) ++old_count;
            if (kind == new_name) ++new_count;
        }
    }
    // A tie counts as the new layout: three files under recipes and three under recipe give false,
    // as does a jar with no data at all.
    return old_count > new_count;
}

bool json_equal(const json::Value& a, const json::Value& b) {
    using K = json::Value::Kind;
    // Different number kinds differ here, so an unsigned 1 is not equal to a floating 1.0. It also
    // makes the dereferences below valid, as both sides hold the kind of the case.
    if (a.kind() != b.kind()) return false;
    switch (a.kind()) {
        case K::Null: return true;
        case K::Bool: return *a.as_bool() == *b.as_bool();
        case K::U64: return *a.as_u64() == *b.as_u64();
        case K::I64: return *a.as_i64() == *b.as_i64();
        case K::F64: return *a.as_f64() == *b.as_f64();
        case K::String: return *a.as_string() == *b.as_string();
        case K::Array: {
            const auto &x = *a.as_array(), &y = *b.as_array();
            if (x.size() != y.size()) return false;
            for (std::size_t i = 0; i < x.size(); ++i)
                if (!json_equal(x[i], y[i])) return false;
            return true;
        }
        case K::Object: {
            const auto &x = *a.as_object(), &y = *b.as_object();
            // With equal sizes and distinct names, finding each member of x in y is enough; y then
            // has no room for an extra one.
            if (x.size() != y.size()) return false;
            for (const auto& [key, value] : x) {
                const auto* other = b.find(key);
                if (!other || !json_equal(value, *other)) return false;
            }
            return true;
        }
    }
    return false;
}

}  // namespace torvane_port_pack::carry
