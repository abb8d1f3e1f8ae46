/*
 * Works out which mods to leave out after a failed build and why. `find_failing_mod` reads a JSON
 * error from the build output and traces it to one mod through ids, module names and files, while
 * `leave_out_blamed_mods` matches mod ids against text labels. `leave_out_dependents` extends such
 * a list with the mods that require those already out, and `drop_left_out_bundles` removes them
 * from the mods and their dependency lists together. Extending has to come before dropping, or a
 * kept mod could still require a dropped one.
 */
#include "native_mods/isolate.hpp"

#include <algorithm>
#include <set>

#include "json/reader.hpp"
#include "json/value.hpp"
#include "native_mods/staging.hpp"
#include "platform/files.hpp"
#include "toml/value.hpp"

namespace native_mods {
namespace {

// `mod` points into the caller's mod list, which must outlive this entry.
struct ModModules {
    const NativeModInput* mod;
    std::vector<MixinFile> modules;
};

bool shares_module(const std::vector<MixinFile>& a, const std::vector<MixinFile>& b) {
    return std::any_of(a.begin(), a.end(),
                       [&](const MixinFile& m) { return std::find(b.begin(), b.end(), m) != b.end(); });
}

// The first other mod in build order with a module of the same file and name.
const NativeModInput* clash_partner(const NativeModInput& mod, std::span<const NativeModInput> mods) {
    // A mod without readable modules cannot clash, so the other folders are not read.
    const auto own = read_mod_modules(mod.folder);
    if (own.empty()) return nullptr;
    for (const auto& other : mods)
        if (other.id != mod.id && shares_module(own, read_mod_modules(other.folder))) return &other;
    return nullptr;
}

// A missing member and one that is not a string both give nothing, so callers need not tell them
// apart.
std::optional<std::string> text_member(const json::Value& object, std::string_view key) {
    const auto* value = object.find(key);
    const auto* text = value ? value->as_string() : nullptr;
    return text ? std::optional<std::string>(text->str()) : std::nullopt;
}

// Clues are tried from most to least direct: the `mod_id` member, the id taken from the staged
// file path, the module name quoted in the message, then the module's file. An id that matches no
// mod falls through to the later clues. Where several mods share a module name or file, the first
// in list order is blamed.
const NativeModInput* named_mod(const json::Value& line, const std::string& message,
                                const std::vector<ModModules>& modules, std::span<const NativeModInput> mods) {
    const auto file = text_member(line, "file");
    std::optional<std::string> direct = text_member(line, "mod_id");
    if (!direct && file) direct = staged_mod_id(*file);
    if (direct)
        for (const auto& mod : mods)
            if (mod.id == *direct) return &mod;
    constexpr std::string_view marker = "support module '";
    if (const auto at = message.find(marker); at != std::string::npos) {
        const auto start = at + marker.size();
        const auto stop = message.find('\'', start);
        // Takes the text between the quotes: "support module 'foo' failed" gives foo. If the
        // closing quote is missing, as in cut-off output, the rest of the message is taken.
        const std::string name = message.substr(start, stop == std::string::npos ? std::string::npos : stop - start);
        for (const auto& entry : modules)
            if (std::any_of(entry.modules.begin(), entry.modules.end(), [&](const MixinFile& m) { return m.name == name; }))
                return entry.mod;
    }
    if (file)
        for (const auto& entry : modules)
            if (std::any_of(entry.modules.begin(), entry.modules.end(), [&](const MixinFile& m) { return m.file == *file; }))
                return entry.mod;
    return nullptr;
}

}  // namespace

std::vector<MixinFile> read_mod_modules(const std::filesystem::path& folder) {
    std::vector<MixinFile> modules;
    auto text = platform::read_text(folder / mixin_manifest_file);
    // An unreadable manifest is parsed as empty text, so it ends as an empty list like one without
    // modules. Callers cannot tell the cases apart.
    auto document = torvane_toml::parse(text ? *text : std::string());
    if (!document) return modules;
    const auto* list = document->find("module");
    if (!list || list->kind != torvane_toml::Value::Kind::Array) return modules;
    for (const auto& item : list->items)
        if (auto module = read_mixin_file_entry(item)) modules.push_back(std::move(*module));
    return modules;
}

std::optional<LeftOut> find_failing_mod(std::string_view tail, std::span<const NativeModInput> mods) {
    // Output before the first brace is skipped; parsing runs from there to the end of `tail`.
    const auto brace = tail.find('{');
    if (brace == std::string_view::npos) return std::nullopt;
    auto line = json::parse(tail.substr(brace));
    if (!line) return std::nullopt;
    const std::string message = text_member(*line, "message").value_or("");
    const bool conflict = text_member(*line, "code") == "E_MODULE_CONFLICT";
    std::vector<ModModules> modules;
    for (const auto& mod : mods) modules.push_back({&mod, read_mod_modules(mod.folder)});
    if (const auto* culprit = named_mod(*line, message, modules, mods)) {
        // A conflict counts as a clash only if another mod sharing a module is found; otherwise
        // the culprit is reported as `OtherVersion`, without a partner.
        const auto* partner = conflict ? clash_partner(*culprit, mods) : nullptr;
        if (partner) return LeftOut{culprit->id, culprit->version, LeftOut::Kind::Clash, partner->id};
        return LeftOut{culprit->id, culprit->version, LeftOut::Kind::OtherVersion, std::nullopt};
    }
    if (!conflict) return std::nullopt;
    // Nobody named: the first mod whose clash partner comes earlier in the build.
    for (std::size_t i = 0; i < mods.size(); ++i) {
        const auto* partner = clash_partner(mods[i], mods);
        // `clash_partner` returns an address inside `mods`, so comparing pointers compares build
        // positions. If A and B share a module and A comes first, A is passed over because its
        // partner is later, and B is left out with A as partner.
        if (partner && partner < &mods[i]) return LeftOut{mods[i].id, mods[i].version, LeftOut::Kind::Clash, partner->id};
    }
    return std::nullopt;
}

std::vector<LeftOut> pairs_named_in_lines(std::span<const std::pair<std::string, std::string>> pairs,
                                          std::span<const std::string> lines) {
    std::vector<LeftOut> out;
    for (const auto& [name, text] : pairs) {
        const bool named = std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
            // Only the first word of a line counts, and it must match in full: "foo 1.2" names
            // foo, but "foobar 1.2" does not. A line without a space is compared whole.
            return std::string_view(line).substr(0, line.find(' ')) == name;
        });
        if (named) out.push_back(LeftOut{name, text, LeftOut::Kind::OtherVersion, std::nullopt});
    }
    return out;
}

std::vector<LeftOut> leave_out_blamed_mods(std::span<const NativeModInput> mods, std::span<const std::string> labels) {
    std::vector<std::pair<std::string, std::string>> pairs;
    pairs.reserve(mods.size());
    for (const auto& mod : mods) pairs.emplace_back(mod.id, mod.version);
    return pairs_named_in_lines(pairs, labels);
}

// Repeats until a pass adds nothing. If A requires B, B requires C and C is out, B is added first
// and then A. Optional dependencies pull nothing out. Each round that continues adds a new id to
// `out`, so the loop ends even when dependencies form a cycle.
std::vector<LeftOut> leave_out_dependents(std::vector<LeftOut> left_out, std::span<const DependencyNode> mods) {
    std::set<std::string> out;
    for (const auto& entry : left_out) out.insert(entry.id);
    bool added = true;
    while (added) {
        added = false;
        for (const auto& mod : mods) {
            if (out.contains(mod.id)) continue;
            const auto needed = std::find_if(mod.dependencies.begin(), mod.dependencies.end(),
                                             [&](const Dependency& d) { return !d.optional && out.contains(d.id); });
            if (needed == mod.dependencies.end()) continue;
            // The reason given is the first required dependency, in the mod's own order, that is
            // already out.
            left_out.push_back(LeftOut{mod.id, mod.version, LeftOut::Kind::Needs, needed->id});
            out.insert(mod.id);
            added = true;
            // The scan restarts from the front, since this addition may affect a mod that was
            // already passed.
            break;
        }
    }
    return left_out;
}

// Both lists are filtered by the same index, so position i in `kept.mods` still belongs to
// position i in `kept.dependencies`. Entries beyond the shorter list are dropped, and matching is
// by id, so mods sharing a left-out id go together.
KeptMods drop_left_out_bundles(std::span<const NativeModInput> mods,
                               std::span<const std::vector<Dependency>> dependencies,
                               std::span<const LeftOut> left_out) {
    KeptMods kept;
    const std::size_t n = std::min(mods.size(), dependencies.size());
    for (std::size_t i = 0; i < n; ++i) {
        if (std::ranges::any_of(left_out, [&](const LeftOut& entry) { return entry.id == mods[i].id; })) continue;
        kept.mods.push_back(mods[i]);
        kept.dependencies.push_back(dependencies[i]);
    }
    return kept;
}

}  // namespace native_mods
