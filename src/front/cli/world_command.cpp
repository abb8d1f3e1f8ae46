// `worlds`: an instance's single-player worlds and their data packs.
#include <cstdio>

#include <fmt/format.h>

#include "base/error.hpp"
#include "base/shown.hpp"
#include "cli/listing_json.hpp"
#include "cli/output.hpp"
#include "cli/world_command.hpp"
#include "instance_service/instance_service.hpp"
#include "platform/signals.hpp"

namespace cli {
namespace {

using W = WorldsCommand;

// Unlike the helper of the same name in versions_command.cpp, this prints a text, not a line, so
// callers here put the line breaks in themselves.
void out(const std::string& text) { print_text(text); }

// The service resolves the optional instance name and returns the instance along with its worlds,
// which lets the empty case name the folder that was looked in.
base::Result<void> list(const run_context::Folders& folders, const std::optional<std::string>& instance, bool json) {
    TORVANE_TRY_ASSIGN(auto listing, instance_service::list_worlds(folders, instance));
    const auto& rows = listing.worlds;
    // JSON output leaves before the "No worlds" sentence, so an empty result is still printed as a
    // document.
    if (json) {
        print_json(world_list_json(rows));
        return {};
    }
    if (rows.empty()) out(fmt::format("No worlds in {}\n", base::display(worlds::saves_folder(listing.instance))));
    // Sizes are in decimal megabytes with one digit: 2,500,000 bytes show as 2.5 MB. A world
    // without a known version says so in words.
    for (const auto& row : rows)
        out(fmt::format("{} ({})\n    {}, {}, {:.1f} MB\n", base::shown_text(row.name), base::shown_text(row.folder), row.mode,
                        row.version.value_or("unknown version"), static_cast<double>(row.size) / 1'000'000.0));
    return {};
}

// Each branch handles one kind of command and returns. The last kind has no test of its own, so a
// kind added to the variant needs a branch here; otherwise it reaches the std::get at the end,
// which throws std::bad_variant_access. List must be handled by the caller for the same reason.
base::Result<void> on_world(const W& command, const run_context::Folders& folders,
                            const instance_service::WorldRequest& request, bool json) {
    if (std::holds_alternative<W::Backup>(command.value)) {
        // Ctrl-C stops the backup, which takes its half-written archive back.
        const platform::StopOnSignals stop;
        // The stop object has to outlive this call, because the progress passed in watches its
        // flag for as long as the backup runs.
        TORVANE_TRY_ASSIGN(auto archive,
                           instance_service::backup_world(
                               folders, request,
                               percent_lines()
                                   .labelled(fmt::format("Backing up {}", base::shown_text(request.world)))
                                   .cancelled_by(stop.flag())));
        if (json) print_json(json::Object{{"backup", archive.string()}});
        else out(base::display(archive) + "\n");
        return {};
    }
    if (std::holds_alternative<W::Copy>(command.value)) {
        // The name and folder printed are those of the new copy, as returned by the service, not
        // those of the world that was asked for.
        TORVANE_TRY_ASSIGN(auto copy, instance_service::copy_world(folders, request));
        if (json) print_json(world_json(copy));
        else out(fmt::format("Copied to {} ({})\n", base::shown_text(copy.name), base::shown_text(copy.folder)));
        return {};
    }
    if (std::holds_alternative<W::Delete>(command.value)) {
        // The service hands back the world it moved, so its name can still be shown after the
        // folder has left the instance.
        TORVANE_TRY_ASSIGN(auto world, instance_service::trash_world(folders, request));
        if (json) print_json(json::Object{{"trashed", world_json(world)}});
        else out(fmt::format("{} is in the trash.\n", base::shown_text(world.name)));
        return {};
    }
    if (std::holds_alternative<W::DatapackList>(command.value)) {
        TORVANE_TRY_ASSIGN(auto listed, instance_service::world_datapacks(folders, request));
        const auto& packs = listed.packs;
        if (json) {
            print_json(datapack_list_json(packs));
            return {};
        }
        if (packs.empty()) out(fmt::format("No data packs in {}\n", base::shown_text(listed.world.name)));
        // "on " has a trailing space to match the width of "off", which keeps the pack names
        // aligned.
        for (const auto& pack : packs)
            out(fmt::format("  {} {}  {}\n", pack.enabled ? "on " : "off", base::shown_text(pack.name), base::shown_text(pack.description)));
        return {};
    }
    // This branch needs a field of the alternative itself, the file to add, on top of the instance
    // and world that the request already carries.
    if (const auto* add = std::get_if<W::DatapackAdd>(&command.value)) {
        TORVANE_TRY_ASSIGN(auto added, instance_service::add_datapack(folders, request, add->file));
        if (json) {
            // JSON identifies the world by its folder, while the sentence below uses its name.
            print_json(json::Object{{"world", added.world.folder}, {"added", datapack_json(added.pack)}});
            return {};
        }
        out(fmt::format("Added {} to {}: the game turns it on when the world opens.\n", base::shown_text(added.pack.name),
                        base::shown_text(added.world.name)));
        return {};
    }
    const auto& remove = std::get<W::DatapackRemove>(command.value);
    TORVANE_TRY_ASSIGN(auto removed, instance_service::remove_datapack(folders, request, remove.pack));
    if (json) print_json(json::Object{{"world", removed.world.folder}, {"trashed", datapack_json(removed.pack)}});
    else out(fmt::format("{} is in the trash.\n", base::shown_text(removed.pack.name)));
    return {};
}

}  // namespace

base::Result<void> run_worlds(const CliCommand::Worlds& command, const Invocation& call) {
    // Plain `worlds` without a subcommand acts as a list with default fields, so no instance is
    // named.
    const W chosen = command.command.value_or(W{W::List{}});
    // The generic lambda must compile for every alternative and return one type, so each command
    // kind needs an `instance` member of the same type.
    const auto instance_name = std::visit([](const auto& c) { return c.instance; }, chosen.value);
    if (std::holds_alternative<W::List>(chosen.value)) return list(call.folders, instance_name, call.json);
    const std::string* world_name = std::visit(
        [](const auto& c) -> const std::string* {
            // Kinds without a `world` member give null. The explicit return type is needed because
            // the two branches would otherwise deduce different types, and the reference parameter
            // makes the pointer refer into `chosen`, which lives until this function ends.
            if constexpr (requires { c.world; }) return &c.world;
            else return nullptr;
        },
        chosen.value);
    // The name is copied into the request, with an empty string for a kind that has no world.
    return on_world(chosen, call.folders, {.instance = instance_name, .world = world_name ? *world_name : std::string()},
                    call.json);
}

}  // namespace cli
