// `packs` and `screenshots`: an instance's resource and shader packs, and the
// pictures its screenshot key saved.
#include <cstdio>

#include <fmt/format.h>

#include "base/error.hpp"
#include "base/shown.hpp"
#include "cli/listing_json.hpp"
#include "cli/output.hpp"
#include "cli/world_command.hpp"
#include "instance_service/instance_service.hpp"

namespace cli {
namespace {

using P = PacksCommand;
using S = ScreenshotsCommand;

// Adds no newline, so each text passed in brings its own. print_text leaves line breaks as they
// are, which is why names from outside go through base::shown_text before they reach this call.
void out(const std::string& text) { print_text(text); }

// The option's words are the pack kinds' names, in the kinds' order.
static_assert(static_cast<int>(PackKindArg::Shader) == static_cast<int>(packs::PackKind::Shader));

// Everything but Shader comes out as Resource, so a kind added to PackKindArg needs its own case
// here.
packs::PackKind kind_of(PackKindArg kind) {
    return kind == PackKindArg::Shader ? packs::PackKind::Shader : packs::PackKind::Resource;
}

// Builds the text and the flat list of rows in one pass and prints only one of them. The text
// groups packs under a heading per kind; the JSON is a single list across the kinds.
base::Result<void> list_packs(const run_context::Folders& folders, const std::optional<std::string>& instance,
                              std::optional<PackKindArg> only, bool json) {
    std::optional<packs::PackKind> kind;
    if (only) kind = kind_of(*only);
    TORVANE_TRY_ASSIGN(auto listed, instance_service::list_packs(folders, instance, kind));
    std::vector<packs::PackRow> all;
    std::string text;
    for (auto& [of_kind, rows] : listed) {
        text += fmt::format("{}:\n", packs::kind_folder(of_kind));
        // A kind with no packs keeps its heading, so the reader sees that it was looked at.
        if (rows.empty()) text += "    none\n";
        for (const auto& row : rows) {
            // "on " is padded to the width of "off" so the titles line up.
            const char* state = row.enabled ? "on " : "off";
            // The name in brackets appears only when it adds something: title "Stone" with name
            // "stone.zip" gives "  on  Stone (stone.zip)", while equal ones print once.
            text += row.title != row.name ? fmt::format("  {} {} ({})\n", state, base::shown_text(row.title), base::shown_text(row.name))
                                          : fmt::format("  {} {}\n", state, base::shown_text(row.name));
        }
        // Moving the rows out has to come after the text loop above, which still reads their
        // titles and names.
        for (auto& row : rows) all.push_back(std::move(row));
    }
    if (json) print_json(pack_list_json(all));
    else out(text);
    return {};
}

// Says so only once the pack is switched.
base::Result<void> switch_named(const run_context::Folders& folders, const std::optional<std::string>& instance,
                                packs::PackKind kind, std::string_view name, bool on, bool json) {
    TORVANE_TRY_ASSIGN(auto pack, instance_service::switch_pack(folders, instance, kind, name, on));
    pack.enabled = on;  // the row is the pack as it was found
    if (json) print_json(pack_json(pack));
    else out(fmt::format("{} is {}.\n", base::shown_text(pack.title), on ? "on" : "off"));
    return {};
}

base::Result<void> on_packs(const P& command, const run_context::Folders& folders,
                            const std::optional<std::string>& instance, bool json) {
    if (const auto* list = std::get_if<P::List>(&command.value)) return list_packs(folders, instance, list->kind, json);
    if (const auto* add = std::get_if<P::Add>(&command.value)) {
        TORVANE_TRY_ASSIGN(auto pack, instance_service::add_pack(folders, instance, add->file));
        // The text states "off" outright and doesn't read pack.enabled, so it relies on add_pack
        // leaving a new pack switched off.
        if (json) print_json(pack_json(pack));
        else out(fmt::format("Added {} to {} (off).\n", base::shown_text(pack.name), packs::kind_folder(pack.kind)));
        return {};
    }
    if (const auto* on = std::get_if<P::On>(&command.value))
        return switch_named(folders, instance, kind_of(on->kind), on->pack, true, json);
    if (const auto* off = std::get_if<P::Off>(&command.value))
        return switch_named(folders, instance, kind_of(off->kind), off->pack, false, json);
    // List, Add, On and Off have returned by now. std::get throws on any other alternative, so a
    // new subcommand needs its own branch above this line.
    const auto& remove = std::get<P::Remove>(command.value);
    TORVANE_TRY_ASSIGN(auto pack, instance_service::remove_pack(folders, instance, kind_of(remove.kind), remove.pack));
    if (json) print_json(json::Object{{"trashed", pack_json(pack)}});
    else out(fmt::format("{} is in the trash.\n", base::shown_text(pack.name)));
    return {};
}

}  // namespace

base::Result<void> run_packs(const CliCommand::Packs& command, const Invocation& call) {
    // `packs` with no subcommand acts as a list with no kind chosen.
    const P chosen = command.command.value_or(P{P::List{}});
    // The generic lambda compiles only while every alternative has an `instance` member of the
    // same type.
    const auto instance_name = std::visit([](const auto& c) { return c.instance; }, chosen.value);
    return on_packs(chosen, call.folders, instance_name, call.json);
}

base::Result<void> run_screenshots(const CliCommand::Screenshots& command, const Invocation& call) {
    const S chosen = command.command.value_or(S{S::List{}});
    const auto instance_name = std::visit([](const auto& c) { return c.instance; }, chosen.value);
    // Only Delete is told apart; whatever else was chosen falls through to the listing.
    if (const auto* remove = std::get_if<S::Delete>(&chosen.value)) {
        TORVANE_TRY_ASSIGN(auto shot, instance_service::remove_screenshot(call.folders, instance_name, remove->screenshot));
        if (call.json) print_json(json::Object{{"trashed", screenshot_json(shot)}});
        else out(fmt::format("{} is in the trash.\n", base::shown_text(shot.file_name)));
        return {};
    }
    TORVANE_TRY_ASSIGN(auto listing, instance_service::list_screenshots(call.folders, instance_name));
    const auto& shots = listing.screenshots;
    // JSON returns before the empty check, so an instance without pictures gives an empty list
    // there and not the sentence.
    if (call.json) {
        print_json(screenshot_list_json(shots));
        return {};
    }
    if (shots.empty())
        out(fmt::format("No screenshots in {}\n", base::display(screenshots::screenshots_dir(listing.instance))));
    // One path per line; shown_text also escapes a line break inside a path, so a picture can't
    // take up two lines.
    for (const auto& shot : shots) out(base::shown_text(base::display(shot.path)) + "\n");
    return {};
}

}  // namespace cli
