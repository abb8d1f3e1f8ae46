/*
 * Checks the assets/ and data/ files of a mod package, a folder or an archive, and decodes the
 * declarations among them. Paths, sizes and counts are judged first from the listing alone, then
 * each path is held to the mod's namespaces and sorted into one of six kinds. Only declaration
 * files are read, kind by kind in a fixed order, because items are checked against blocks, and
 * crafting remainders and entity types against the items gathered so far. The first problem found
 * ends the check.
 */
#include "torvane-mods/content.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "base/text.hpp"
#include "base/utf8.hpp"
#include "platform/files.hpp"
#include "platform/walk.hpp"
#include "torvane-mods/block_checks.hpp"
#include "torvane-mods/quoted.hpp"
#include "torvane-mods/zip.hpp"

namespace torvane_mods {

namespace {

using base::fail;

// The size is what the folder entry or archive header states. It serves the limits checked before
// reading, and the reader applies its own cap to the real bytes.
struct Collected {
    std::string path;
    std::uint64_t size = 0;
};

// Returns the bare failure, which converts both to walk's Result<void> and to the
// Result<ModContent> of the content check.
auto too_many() { return fail(fmt::format("more than {} content files", max_content_files)); }

// Depth first, entries in name order; links are skipped, never followed.
base::Result<void> walk(const platform::Folder& folder, const std::string& prefix, std::vector<Collected>& out) {
    auto names = folder.names();
    if (!names) return {};
    std::sort(names->begin(), names->end());
    for (const auto& name : *names) {
        std::string path = prefix + "/" + name;
        TORVANE_TRY_ASSIGN(auto info, folder.entry(name));
        // Missing covers a name that went away between the listing and this look at it.
        if (info.kind == platform::EntryKind::Link || info.kind == platform::EntryKind::Missing) continue;
        if (info.kind == platform::EntryKind::Folder) {
            auto sub = folder.open_folder(name);
            if (sub) TORVANE_TRY(walk(*sub, path, out));
            continue;
        }
        // Only a file's path is ever named: a skipped link or an empty folder refuses nothing.
        if (!base::is_utf8(path)) return fail(fmt::format("{} is not UTF-8", base::lossy_text(path)));
        out.push_back({path, info.size});
        // Tested while walking, so a huge tree stops at the first file past the limit instead of
        // being listed in full.
        if (out.size() > max_content_files) return too_many();
    }
    return {};
}

base::Result<std::vector<Collected>> collect(const std::filesystem::path& package, bool is_folder) {
    std::vector<Collected> out;
    if (is_folder) {
        for (std::string top : {"assets", "data"}) {
            // A package may have only one of the two folders or neither, so one that does not open
            // is passed over.
            auto folder = platform::Folder::open(package / top);
            if (folder) TORVANE_TRY(walk(*folder, top, out));
        }
        return out;
    }
    auto archive = Archive::open(package);
    if (!archive) return fail(archive.error().os_code() ? base::system_text(archive.error().os_code())
                                                        : archive.error().message());
    for (std::uint64_t i = 0; i < archive->count(); ++i) {
        // Located without reading the entry: libzip never checks a local header itself.
        TORVANE_TRY(archive->locate_local_header(i));
        TORVANE_TRY_ASSIGN(auto name, archive->name(i));
        // Everything outside the two content folders is ignored, as are folder entries, which end
        // in a separator. Names are kept as the archive gives them; check_content_path judges them
        // later.
        if (!(name.starts_with("assets/") || name.starts_with("data/")) || name.ends_with('/') || name.ends_with('\\'))
            continue;
        out.push_back({std::move(name), archive->declared_size(i)});
    }
    return out;
}

// Lower case only, so a content path with a capital letter is refused on every platform, whether
// or not its file system tells the cases apart.
bool path_char(char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.'; }

// The package's files read back by content path, through the 16 MiB + 1 cap.
class Source {
public:
    // An archive is opened once and kept for all reads. For a folder `archive_` stays empty, and
    // read_package_file chooses its branch by that.
    static base::Result<Source> open(const std::filesystem::path& package, bool is_folder) {
        Source s;
        s.package_ = package;
        if (!is_folder) {
            auto archive = Archive::open(package);
            if (!archive) return fail(archive.error().os_code() ? base::system_text(archive.error().os_code())
                                                                : archive.error().message());
            s.archive_.emplace(std::move(*archive));
        }
        return s;
    }
    // The file at a content path, from the folder or the archive, through the cap.
    friend base::Result<std::string> read_package_file(const Source& source, const std::string& path) {
        // Checked again at the point of use, because the path is joined to the package folder
        // below and a `..` part would lead out of it.
        TORVANE_TRY(check_content_path(path));
        std::string bytes;
        if (source.archive_) {
            auto at = source.archive_->find(path);
            if (!at) return fail(fmt::format("{}: not found in the archive", path));
            auto got = source.archive_->read(*at, max_content_file_size + 1);
            if (!got) return fail(fmt::format("{}: {}", path, got.error().message()));
            bytes = std::move(*got);
        } else {
            auto file = open_regular_file(source.package_ / path);
            if (!file) return fail(fmt::format("{}: {}", path, base::system_text(file.error().os_code())));
            // From the file opened, one byte past the cap: a failed read is told as one.
            char buffer[65536];
            while (bytes.size() <= max_content_file_size) {
                // Each read is limited to what remains up to one byte past the cap. With 16777216
                // bytes already read, `want` is 1: end of file then means exactly 16 MiB and is
                // accepted, while one more byte ends the loop and fails the size test.
                const std::size_t want = std::min<std::uint64_t>(sizeof buffer, max_content_file_size + 1 - bytes.size());
                auto got = platform::read_some(file->get(), buffer, want, source.package_ / path);
                if (!got) return fail(fmt::format("{}: {}", path, base::system_text(got.error().os_code())));
                if (*got == 0) break;
                bytes.append(buffer, *got);
            }
        }
        if (bytes.size() > max_content_file_size) return fail(fmt::format("{} is over 16 MiB", path));
        return bytes;
    }

private:
    std::filesystem::path package_;
    std::optional<Archive> archive_;
};

template <class T>
base::Result<T> decoded(const std::string& path, const json::Decoded<T>& d) {
    // Puts the file's path before the decoder's message, since the decoder sees only the bytes.
    if (!d) return fail(json::to_error(d.error(), "{}: {}", path));
    return *d;
}

// Asks only for text on both sides of the first colon: `a:b` passes, `:b` and `a:` do not. The
// characters themselves are not judged.
bool namespaced_id(std::string_view id) {
    auto colon = id.find(':');
    return colon != std::string_view::npos && colon > 0 && colon + 1 < id.size();
}

}  // namespace

base::Result<void> check_content_path(std::string_view path) {
    auto refuse = [&] { return fail(fmt::format("{} is not a plain assets/ or data/ path", string_literal(path))); };
    std::vector<std::string_view> parts;
    for (std::size_t at = 0;;) {
        auto slash = path.find('/', at);
        // Empty parts are kept, so a doubled or trailing slash shows up as an empty part and is
        // refused below.
        parts.push_back(path.substr(at, slash == std::string_view::npos ? std::string_view::npos : slash - at));
        if (slash == std::string_view::npos) break;
        at = slash + 1;
    }
    // Three parts are the least, a top folder, a namespace and a file, so `data/x.json` is
    // refused. The content check relies on this when it looks for two slashes.
    if (parts.size() < 3 || (parts[0] != "assets" && parts[0] != "data")) return refuse();
    for (auto part : parts) {
        if (part.empty() || part == "." || part == ".." || !std::all_of(part.begin(), part.end(), path_char))
            return refuse();
    }
    return {};
}

std::string NamespaceClash::message() const {
    return fmt::format("mods {} and {} both use the namespace {}; turn one of them off", first, second, space);
}

// Gives the first shared namespace in the order of `first`; further ones are not reported. The
// clash holds its own copies of the ids and the name.
std::optional<NamespaceClash> check_namespace_clash(const ModNamespaces& first, const ModNamespaces& second) {
    for (const auto& space : first.namespaces)
        if (std::find(second.namespaces.begin(), second.namespaces.end(), space) != second.namespaces.end())
            return NamespaceClash{std::string(first.id), std::string(second.id), space};
    return std::nullopt;
}

base::Result<ModContent> check_mod_content(const std::filesystem::path& package, const Manifest& manifest) {
    auto info = platform::entry_info(package);
    // If the package can't be looked at, it is treated as an archive, and opening that archive
    // then supplies the error.
    bool is_folder = info && info->kind == platform::EntryKind::Folder;
    TORVANE_TRY_ASSIGN(auto collected, collect(package, is_folder));
    std::uint64_t total = 0;
    for (const auto& file : collected) {
        // These limits use the stated sizes, so an oversized package is refused before any content
        // file is read.
        TORVANE_TRY(check_content_path(file.path));
        if (file.size > max_content_file_size) return fail(fmt::format("{} is over 16 MiB", file.path));
    }
    if (collected.size() > max_content_files) return too_many();
    // Summed only after each size is known to be within the per-file cap, so one absurd stated
    // size can't wrap the total.
    for (const auto& file : collected) total += file.size;
    if (total > max_content_size) return fail("content is over 512 MiB");

    ModContent out;
    out.source = package;
    // The paths are moved out, so `collected` has no usable paths from here on.
    for (auto& file : collected) out.files.push_back(std::move(file.path));
    std::sort(out.files.begin(), out.files.end());
    // An archive may hold the same path twice, and each path should be declared once. unique
    // removes only neighbours, so it depends on the sort, which also fixes the order of everything
    // reported and returned.
    out.files.erase(std::unique(out.files.begin(), out.files.end()), out.files.end());
    if (!out.files.empty() && !manifest.has(Capability::Registries))
        return fail("has assets/ or data/ but not capability registries in torvane-mod.toml");
    // The mod's own id always counts as one of its namespaces, ahead of those the manifest lists.
    out.namespaces.push_back(manifest.id);
    out.namespaces.insert(out.namespaces.end(), manifest.namespaces.begin(), manifest.namespaces.end());

    // The values index both `kind_folders` and `declared`, so the order of the three must agree. A
    // new kind also needs the array size and the loop bound of 6 raised.
    enum Kind { Block, Item, MobEffect, CreativeTab, Entity, Menu };
    static constexpr std::string_view kind_folders[] = {"block/", "item/", "mob_effect/", "creative_tab/",
                                                        "entity_type/", "menu/"};
    std::vector<std::pair<std::string, std::string>> declared[6];  // (content id, path)
    for (const auto& path : out.files) {
        // Both slashes exist, because the path check demanded three parts. For
        // `data/foo/torvane/block/bar.json` they are at 4 and 8, which gives top `data`, ns `foo`
        // and rest `torvane/block/bar.json`.
        auto first = path.find('/');
        auto second = path.find('/', first + 1);
        std::string top = path.substr(0, first);
        std::string ns = path.substr(first + 1, second - first - 1);
        std::string_view rest = std::string_view(path).substr(second + 1);
        bool own = std::find(out.namespaces.begin(), out.namespaces.end(), ns) != out.namespaces.end();
        // Outside its own namespaces a mod may only add to shared tags and vanilla atlases; any
        // other path there is refused, even if nothing would read it.
        if (!own) {
            bool allowed = (top == "data" && (ns == "minecraft" || ns == "c") && rest.starts_with("tags/")) ||
                           (top == "assets" && ns == "minecraft" && rest.starts_with("atlases/"));
            if (!allowed)
                return fail(fmt::format("{}: a mod adds files in its own namespaces ({}/{}/ and those listed in "
                                        "namespaces), to vanilla and convention (c) tags, or to vanilla's atlases",
                                        path, top, manifest.id));
        }
        // Other files are only listed in `files`; their contents are not looked at.
        if (top != "data" || !rest.starts_with("torvane/")) continue;
        // Stricter than the namespace test above: an extra namespace from the manifest may hold
        // ordinary files but no declarations.
        if (ns != manifest.id)
            return fail(fmt::format("{}: blocks, items, mob effects, entity types and menu types are declared in data/{}/torvane/",
                                    path, manifest.id));
        // 8 is the length of `torvane/`, just matched above.
        rest.remove_prefix(8);
        bool placed = false;
        for (int k = 0; k < 6 && !placed; ++k) {
            auto folder = kind_folders[k];
            if (rest.starts_with(folder) && rest.size() >= folder.size() + 5 && rest.ends_with(".json")) {
                // 5 is the length of `.json`. For `block/deco/lamp.json`, 20 - 6 - 5 leaves the 9
                // characters `deco/lamp`, so subfolders stay part of the id.
                auto name = rest.substr(folder.size(), rest.size() - folder.size() - 5);
                declared[k].emplace_back(manifest.id + ":" + std::string(name), path);
                placed = true;
            }
        }
        if (!placed)
            return fail(fmt::format("{}: data/{}/torvane/ holds block/, item/, mob_effect/, creative_tab/, entity_type/ "
                                    "and menu/*.json only",
                                    path, manifest.id));
    }

    bool any_declared = false;
    for (const auto& list : declared) any_declared = any_declared || !list.empty();
    // Without declarations there is nothing to decode, so the package is not opened a second time.
    if (!any_declared) return out;
    TORVANE_TRY_ASSIGN(auto source, Source::open(package, is_folder));
    auto in_file = [](const std::string& path, const base::Result<void>& checked) -> base::Result<void> {
        if (!checked) return fail(fmt::format("{}: {}", path, checked.error().message()));
        return {};
    };
    // Filled by the block loop and then the item loop. Remainders and thrown entity types are
    // looked up in it, so those checks must come after both.
    std::set<std::string> known_items;
    for (const auto& [id, path] : declared[Block]) {
        TORVANE_TRY_ASSIGN(auto file_text, read_package_file(source, path));
        TORVANE_TRY_ASSIGN(auto block, decoded(path, content::parse_block_json(file_text)));
        if (block.connects_to) {
            if (!block.connects_to->starts_with('#'))
                return fail(fmt::format("{}: connects_to is a block tag, #namespace:path", path));
            // Removes every leading `#`, as check_block expects: `##foo:bar` becomes `foo:bar`.
            // For a string of nothing but `#` the search gives npos, and erase then leaves it
            // empty.
            block.connects_to->erase(0, block.connects_to->find_first_not_of('#'));
        }
        TORVANE_TRY(in_file(path, check_block(id, block)));
        // Must come before the block is moved into `out`. A block with `item` false leaves its id
        // free for an item file of the same name.
        if (block.item) known_items.insert(id);
        out.blocks.emplace_back(id, std::move(block));
    }
    // Waits for the whole list, since a sign may name a wall block whose file comes later in path
    // order.
    TORVANE_TRY(pair_wall_signs(out.blocks));
    // Held back until the items are all known, because an item may name a remainder declared in a
    // later file.
    std::vector<std::pair<std::string, std::string>> remainders;  // (path, remainder)
    for (const auto& [id, path] : declared[Item]) {
        TORVANE_TRY_ASSIGN(auto file_text, read_package_file(source, path));
        TORVANE_TRY_ASSIGN(auto item, decoded(path, content::parse_item_json(file_text)));
        TORVANE_TRY(in_file(path, check_item(id, item)));
        // Item ids come from distinct paths, so an id already in the set can only be that of a
        // block's item.
        if (!known_items.insert(id).second) return fail(fmt::format("{}: {} is also a block's item", path, id));
        if (item.crafting_remainder) remainders.emplace_back(path, *item.crafting_remainder);
        out.items.emplace_back(id, std::move(item));
    }
    for (const auto& [id, path] : declared[MobEffect]) {
        TORVANE_TRY_ASSIGN(auto file_text, read_package_file(source, path));
        TORVANE_TRY_ASSIGN(auto effect, decoded(path, content::parse_mob_effect_json(file_text)));
        if (effect.color > 0xFFFFFF) return fail(fmt::format("{}: color is RGB, 0 to 16777215 (0xFFFFFF)", path));
        effect.id = id;
        out.mob_effects.push_back(std::move(effect));
    }
    for (const auto& [path, remainder] : remainders) {
        // Has to precede the next test, because `minecraft:air` has the form of a vanilla id and
        // would pass it.
        if (remainder == "minecraft:air")
            return fail(fmt::format("{}: crafting_remainder {} is no remainder (leave it out)", path,
                                    string_literal(remainder)));
        // Vanilla ids are judged by form alone, while ids in the mod's own namespace must be
        // declared in this package.
        if (!is_vanilla_id(remainder) && !known_items.contains(remainder))
            return fail(fmt::format("{}: crafting_remainder {} is not a vanilla item (minecraft:...) or one of this mod's",
                                    path, string_literal(remainder)));
    }
    for (const auto& [id, path] : declared[CreativeTab]) {
        TORVANE_TRY_ASSIGN(auto file_text, read_package_file(source, path));
        TORVANE_TRY_ASSIGN(auto tab, decoded(path, content::parse_creative_tab_json(file_text)));
        // Only the form is checked, not `known_items`, so a tab can also show items from
        // elsewhere.
        bool ids = namespaced_id(tab.icon) && std::all_of(tab.items.begin(), tab.items.end(), [](const std::string& s) {
                       return namespaced_id(s);
                   });
        if (!ids) return fail(fmt::format("{}: icon and items are item ids (namespace:path)", path));
        out.creative_tabs.emplace_back(id, std::move(tab));
    }
    static constexpr std::string_view thrown_template = "minecraft:snowball";
    // The first template makes a thrown type and the others a living one. The branches below
    // compare only with `thrown_template`, so a template added here counts as living.
    static constexpr std::string_view templates[] = {thrown_template, "minecraft:villager",
                                                     "minecraft:wandering_trader", "minecraft:zombie"};
    // Keeps the link from item to thrown type one to one, so that an item never stands for two of
    // them.
    std::set<std::string> thrown_items;
    for (const auto& [id, path] : declared[Entity]) {
        TORVANE_TRY_ASSIGN(auto file_text, read_package_file(source, path));
        TORVANE_TRY_ASSIGN(auto type, decoded(path, content::parse_entity_type_json(file_text)));
        if (std::find(std::begin(templates), std::end(templates), type.template_) == std::end(templates)) {
            std::vector<std::string> quoted;
            for (auto t : templates) quoted.push_back(string_literal(t));
            return fail(fmt::format("{}: template {} is not one of [{}]", path, string_literal(type.template_),
                                    fmt::join(quoted, ", ")));
        }
        if (type.template_ != thrown_template) {
            // A damage of 0 can't be told from none given, so it is accepted for a living type.
            if (type.item || type.damage != 0)
                return fail(fmt::format("{}: a living type has no item or damage (its template is {})", path,
                                        type.template_));
            for (const auto& [attribute, value] : type.attributes) {
                auto colon = attribute.find(':');
                if (colon == std::string::npos || colon == 0 || colon + 1 == attribute.size())
                    return fail(fmt::format("{}: attribute {} is an attribute id (namespace:path)", path,
                                            string_literal(attribute)));
                if (!std::isfinite(value)) return fail(fmt::format("{}: attribute {} is a finite number", path, attribute));
            }
        } else {
            if (!type.attributes.empty())
                return fail(fmt::format("{}: only a living type has attributes (its template is {})", path,
                                        type.template_));
            if (!type.item) return fail(fmt::format("{}: a thrown type names the item that throws it", path));
            // Comes after the test that `item` is set, as it dereferences it. The set includes
            // block items, so a block's item may be thrown too.
            if (!known_items.contains(*type.item))
                return fail(fmt::format("{}: item {} is not one of this mod's items", path, string_literal(*type.item)));
            if (!thrown_items.insert(*type.item).second)
                return fail(fmt::format("{}: item {} already throws another entity type", path,
                                        string_literal(*type.item)));
            // Written as a negated `>=` so that NaN, which fails every comparison, is refused
            // along with negative and infinite values.
            if (!(type.damage >= 0 && std::isfinite(type.damage)))
                return fail(fmt::format("{}: damage is 0 or more", path));
        }
        type.id = id;
        out.entity_types.push_back(std::move(type));
    }
    for (const auto& [id, path] : declared[Menu]) {
        TORVANE_TRY_ASSIGN(auto file_text, read_package_file(source, path));
        TORVANE_TRY_ASSIGN(auto menu, decoded(path, content::parse_menu_type_json(file_text)));
        // Comes before the results, whose message subtracts 1 from `slots` and so needs at least
        // one slot.
        if (menu.slots < 1 || menu.slots > 256 || menu.data_slots > 256)
            return fail(fmt::format("{}: slots is 1 to 256, data_slots 0 to 256", path));
        std::set<std::uint16_t> seen;
        for (auto result : menu.results) {
            // Results are slot indexes counted from 0: with 9 slots, 8 is the last one allowed and
            // 9 is refused.
            if (result >= menu.slots)
                return fail(fmt::format("{}: result {} is past the last slot, {}", path, result, menu.slots - 1));
            if (!seen.insert(result).second) return fail(fmt::format("{}: result {} is listed twice", path, result));
        }
        menu.id = id;
        out.menu_types.push_back(std::move(menu));
    }
    return out;
}

}  // namespace torvane_mods
