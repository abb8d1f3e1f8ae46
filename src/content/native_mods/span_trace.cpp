/*
 * Names the one mod whose inserted code holds a given byte span of a patched source file. The
 * span's file is resolved inside the workspace, then both it and its unpatched counterpart are
 * parsed into function and module regions. Stage entries of the given mods for that file are
 * matched against those regions, leaving out what the unpatched file already has. Labels gather in
 * a set, and an answer comes back only when exactly one remains.
 */
#include "native_mods/span_trace.hpp"

#include <set>
#include <vector>

#include <fmt/format.h>

#include "native_mods/mod_folder.hpp"
#include "platform/files.hpp"
#include "rust_syntax/items.hpp"

namespace native_mods {
namespace fs = std::filesystem;

namespace {

// A named stretch of a source file in byte offsets. For modules `text` stays empty, so they can be
// compared by name alone.
struct Region {
    std::string name;
    std::size_t begin = 0;
    std::size_t end = 0;
    std::string text;  // a function's tokens, rendered
    // The whole span must lie inside: a region of 100 to 200 holds 150 to 200, but not 190 to 210.
    bool holds(std::size_t start, std::size_t stop) const { return begin <= start && end >= stop; }
};

struct Regions {
    std::vector<Region> functions;
    std::vector<Region> modules;  // module items with a body
};

// Flattens nested items into the two lists, so a function inside a module or inside another
// function gets a region of its own. Regions can therefore overlap, and one span may be held by
// several.
void collect(const std::vector<rust_syntax::Item>& items, Regions& out) {
    for (const auto& item : items) {
        if (item.kind == rust_syntax::ItemKind::function) {
            out.functions.push_back({item.name, item.begin, item.end, rust_syntax::render(rust_syntax::item_tokens(item))});
            // A helper the game or a mod declares inside a body is a function of the file too.
            collect(rust_syntax::body_items(item), out);
        }
        if (item.kind == rust_syntax::ItemKind::module && item.has_body)
            out.modules.push_back({item.name, item.begin, item.end, {}});
        collect(item.items, out);
    }
}

// None when the file cannot be read or does not parse. The trace gives up in both cases, which
// sets them apart from a file that simply has no functions or modules.
std::optional<Regions> regions_of(const fs::path& file) {
    auto text = platform::read_text(file);
    if (!text) return std::nullopt;
    auto parsed = rust_syntax::parse_file(*text);
    if (!parsed) return std::nullopt;
    Regions regions;
    collect(parsed->items, regions);
    return regions;
}

const json::String* text_of(const json::Value& object, std::string_view key) {
    const json::Value* value = object.find(key);
    return value ? value->as_string() : nullptr;
}

// Resolves links and relative parts so that paths can be compared as they are; a path that does
// not exist gives none.
std::optional<fs::path> real_path(const fs::path& path) {
    std::error_code error;
    fs::path out = fs::canonical(path, error);
    if (error) return std::nullopt;
    return out;
}

// The entries of a stage list that belong to one of the mods and name the file.
std::vector<const json::Value*> stage_entries(const json::Value& stage, std::string_view list_name,
                                              std::span<const ModLabel> mods, const fs::path& workspace,
                                              const fs::path& file) {
    // The pointers lead into `stage`, which must outlive them. Entries lacking an id, a version or
    // a file are skipped without failing the rest.
    std::vector<const json::Value*> picked;
    const json::Value* list_value = stage.find(list_name);
    const json::Array* list = list_value ? list_value->as_array() : nullptr;
    if (!list) return picked;
    for (const auto& entry : *list) {
        const auto* id = text_of(entry, "mod_id");
        const auto* version = text_of(entry, "mod_version");
        const auto* entry_file = text_of(entry, "file");
        if (!id || !version || !entry_file) continue;
        // Both id and version must agree, so an entry of the same mod at another version is not
        // picked.
        const bool ours = std::any_of(mods.begin(), mods.end(), [&](const ModLabel& mod) {
            return mod.id == id->view() && mod.version == version->view();
        });
        if (!ours) continue;
        // `file` is already a real path, so the entry's path is resolved as well before the two
        // are compared.
        const auto path = real_path(workspace / entry_file->view());
        if (path && *path == file) picked.push_back(&entry);
    }
    return picked;
}

std::string label_of(const json::Value& entry) {
    const auto* id = text_of(entry, "mod_id");
    const auto* version = text_of(entry, "mod_version");
    return fmt::format("{} {}", id ? id->view() : std::string_view(), version ? version->view() : std::string_view());
}

}  // namespace

std::optional<std::string> trace_span_to_mod(const fs::path& workspace_folder, const fs::path& unpatched,
                                             std::span<const ModLabel> mods, const json::Value& stage,
                                             const json::Value* manifest_path, const json::Value& span) {
    const auto workspace = real_path(workspace_folder);
    if (!workspace) return std::nullopt;
    const auto* file_name = text_of(span, "file_name");
    const json::Value* start_value = span.find("byte_start");
    const json::Value* stop_value = span.find("byte_end");
    const std::uint64_t* start = start_value ? start_value->as_u64() : nullptr;
    const std::uint64_t* stop = stop_value ? stop_value->as_u64() : nullptr;
    // An empty or reversed span is refused too: with start and stop both 120 there is no code to
    // look up.
    if (!file_name || !start || !stop || *start >= *stop) return std::nullopt;

    std::set<fs::path> candidates;
    // The name may be relative to the workspace or to the folder of the package's manifest, so
    // both are tried. If it is absolute, joining drops the base and both tries give the same path;
    // the set of candidates then keeps it once.
    std::vector<fs::path> tried = {*workspace / file_name->view()};
    if (const json::String* manifest = manifest_path ? manifest_path->as_string() : nullptr)
        tried.push_back(fs::path(manifest->view()).parent_path() / file_name->view());
    for (const auto& path : tried)
        // A file of another crate (the registry's, the toolchain's) is nobody's mod.
        if (auto real = real_path(path); real && path_within(*workspace, *real)) candidates.insert(*real);

    std::set<std::string> labels;
    for (const auto& file : candidates) {
        const auto patched = regions_of(file);
        // A candidate that cannot be read or parsed ends the trace, so an answer never rests on
        // the other candidate alone.
        if (!patched) return std::nullopt;
        // The counterpart sits at the same relative path below `unpatched`. A file that exists
        // only in the workspace has none, and so gives no answer.
        const auto original = regions_of(unpatched / file.lexically_relative(*workspace));
        if (!original) return std::nullopt;
        for (const json::Value* entry : stage_entries(stage, "injections", mods, *workspace, file)) {
            const auto* source = text_of(*entry, "helper_source");
            if (!source) continue;
            auto helper = rust_syntax::parse_function(source->view());
            if (!helper) continue;
            const std::string text = rust_syntax::render(rust_syntax::item_tokens(*helper));
            // Either the same name or the same rendered tokens is enough. The test serves twice:
            // to drop a helper that the unpatched file already has, and to find the helper's
            // region in the patched one.
            const auto same = [&](const Region& r) { return r.name == helper->name || r.text == text; };
            // Code the game has of its own is nobody's.
            if (std::any_of(original->functions.begin(), original->functions.end(), same)) continue;
            // The span must lie in the helper's own region. An entry whose helper is elsewhere in
            // the file adds no label.
            for (const auto& region : patched->functions)
                if (region.holds(*start, *stop) && same(region)) {
                    labels.insert(label_of(*entry));
                    break;
                }
        }
        for (const json::Value* entry : stage_entries(stage, "modules", mods, *workspace, file)) {
            const auto* name = text_of(*entry, "name");
            if (!name) continue;
            // Modules are matched by name, so one that shares its name with any module of the
            // unpatched file is not put down to a mod.
            const auto named = [&](const Region& r) { return r.name == name->view(); };
            if (std::any_of(original->modules.begin(), original->modules.end(), named)) continue;
            for (const auto& region : patched->modules)
                if (named(region) && region.holds(*start, *stop)) {
                    labels.insert(label_of(*entry));
                    break;
                }
        }
    }
    // Several entries of one mod fold into one label and still give an answer. Two mods, say "a
    // 1.0" and "b 2.0", leave the span undecided and give none, as does no match at all.
    if (labels.size() != 1) return std::nullopt;
    return *labels.begin();
}

}  // namespace native_mods
