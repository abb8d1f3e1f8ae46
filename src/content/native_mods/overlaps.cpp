/*
 * Finds places where hooks of native mods meet and words a warning for each. Hooks are gathered as
 * PlacedInjection pairs in sorted maps, once under the exact place and once under the point alone,
 * and each group that more than one mod shares can give a line. A last pass looks at single hooks
 * that can cancel a function. The groups hold pointers into the caller's mods, so they last no
 * longer than that span.
 */
#include "native_mods/overlaps.hpp"

#include <algorithm>
#include <map>
#include <tuple>

#include <fmt/format.h>
#include <fmt/ranges.h>

namespace native_mods {

// Sorting comes first because std::unique only drops equal neighbours: RETURN, HEAD, RETURN
// becomes HEAD, RETURN.
std::vector<std::string> injection_point_kinds(std::span<const PlacedInjection> injections) {
    std::vector<std::string> kinds;
    for (const auto& injection : injections)
        if (injection.hook->kind) kinds.push_back(*injection.hook->kind);
    std::ranges::sort(kinds);
    kinds.erase(std::unique(kinds.begin(), kinds.end()), kinds.end());
    return kinds;
}

std::vector<std::string> injection_owner_labels(std::span<const PlacedInjection> injections) {
    std::vector<std::string> labels;
    for (const auto& injection : injections)
        labels.push_back(fmt::format("{} ({})", injection.mod->id, injection.hook->kind.value_or("")));
    return labels;
}

namespace {

using Placed = PlacedInjection;

std::string point_text(const NativeHook& hook) {
    return hook.named ? fmt::format("hook `{}`", hook.point) : fmt::format("`{}`", hook.point);
}

// Absent parts add nothing, so a full text reads like hook `a` HEAD selector `b` ordinal 2, and a
// bare target path is just `a`.
std::string place_text(const NativeHook& hook) {
    std::string text = point_text(hook);
    if (hook.kind) text += " " + *hook.kind;
    if (hook.selector) text += fmt::format(" selector `{}`", *hook.selector);
    if (hook.ordinal) text += fmt::format(" ordinal {}", *hook.ordinal);
    return text;
}

// Named hook points sort before target paths; an absent part before a present one.
using PointKey = std::tuple<bool, std::string>;
using PlaceKey = std::tuple<bool, std::string, std::optional<std::string>, std::optional<std::string>,
                            std::optional<std::int64_t>>;

// Only hooks equal in all five parts of the key share a group; the same point with another ordinal
// is another place.
void same_place(std::span<const NativeModInput> mods, std::vector<std::string>& warnings) {
    std::map<PlaceKey, std::vector<Placed>> groups;
    for (const auto& mod : mods)
        for (const auto& hook : mod.hooks)
            groups[{!hook.named, hook.point, hook.kind, hook.selector, hook.ordinal}].push_back({&mod, &hook});
    for (auto& [key, entries] : groups) {
        // Puts the entries in the order the warning states: with priorities 5 for mod b and 0 for
        // mod a, b leads; at equal priority a does.
        std::stable_sort(entries.begin(), entries.end(), [](const Placed& a, const Placed& b) {
            if (a.hook->priority != b.hook->priority) return a.hook->priority > b.hook->priority;
            return std::tie(a.mod->id, a.hook->id) < std::tie(b.mod->id, b.hook->id);
        });
        // Keeps each mod once at its first position after the sort, so the front id is the mod
        // that runs first. One mod with two hooks at the place gives a single id and no warning.
        std::vector<std::string> ids;
        for (const auto& entry : entries)
            if (std::find(ids.begin(), ids.end(), entry.mod->id) == ids.end()) ids.push_back(entry.mod->id);
        if (ids.size() < 2) continue;
        // Every entry of the group has the same key, so the front one's place text speaks for all.
        warnings.push_back(fmt::format("mods {} {} inject at {}; {} runs first (priority descending, mod id ascending).",
                                       fmt::join(ids, ", "), ids.size() == 2 ? "both" : "all",
                                       place_text(*entries.front().hook), ids.front()));
    }
}

// Selector and ordinal play no part in this key, and the entries stay in the order of the input
// mods.
void head_and_return(std::span<const NativeModInput> mods, std::vector<std::string>& warnings) {
    std::map<PointKey, std::vector<Placed>> groups;
    for (const auto& mod : mods)
        for (const auto& hook : mod.hooks)
            if (hook.kind == "HEAD" || hook.kind == "RETURN") groups[{!hook.named, hook.point}].push_back({&mod, &hook});
    for (const auto& [key, entries] : groups) {
        // Only HEAD and RETURN are gathered here: two kinds means both.
        const bool several = std::any_of(entries.begin(), entries.end(),
                                         [&](const Placed& e) { return e.mod->id != entries.front().mod->id; });
        // Two mods both at HEAD have one kind, and one mod with both HEAD and RETURN has no
        // partner; neither gives a warning here.
        if (injection_point_kinds(entries).size() < 2 || !several) continue;
        warnings.push_back(fmt::format("mods {} inject into {}: HEAD runs on entry, RETURN on return, whatever their priorities.",
                                       fmt::join(injection_owner_labels(entries), ", "), point_text(*entries.front().hook)));
    }
}

}  // namespace

// The last loop needs no second mod: one cancellable HEAD hook at a named point is enough for its
// line.
std::vector<std::string> hook_overlap_warnings(std::span<const NativeModInput> mods) {
    std::vector<std::string> warnings;
    same_place(mods, warnings);
    head_and_return(mods, warnings);
    for (const auto& mod : mods)
        for (const auto& hook : mod.hooks)
            if (hook.cancellable && hook.kind == "HEAD" && hook.named)
                warnings.push_back(fmt::format("{}'s `{}` can cancel at {}: a Break skips the later injections and the function's body.",
                                               mod.id, hook.id, place_text(hook)));
    return warnings;
}

}  // namespace native_mods
