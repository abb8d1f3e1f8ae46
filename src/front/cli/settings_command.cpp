/*
 * Shows or changes the launcher settings and the extra game arguments, and prints the community
 * links. Each command gets its data from a service first and then prints it, as JSON or as text. A
 * change is made before the output is built from the returned record, so the user sees the state
 * after the change; a failed change returns its error and prints nothing here.
 */
#include "cli/settings_command.hpp"

#include <fmt/format.h>

#include "base/text.hpp"
#include "cli/output.hpp"
#include "cli/records.hpp"
#include "community_links/community_links.hpp"
#include "game_builds/installed_builds.hpp"
#include "http_agent/http_agent.hpp"
#include "launch_options/hooks.hpp"
#include "run_context/launcher_facts.hpp"
#include "settings/settings.hpp"
#include "settings_service/settings_service.hpp"
#include "themes/background.hpp"

namespace cli {
namespace {

// The run's session, or one for this command alone when there is none.
std::shared_ptr<http_agent::Session> session_of(const Invocation& call) {
    return call.http ? call.http : std::make_shared<http_agent::Session>();
}

}  // namespace

base::Result<void> settings_command(const CliCommand::Settings& command, const Invocation& call) {
    // A key alone is refused before anything is read or written. No key at all means show, so it
    // passes this test and skips the change below.
    if (command.key && !command.value) return base::fail("settings KEY VALUE: the value is missing");
    settings::Settings record;
    if (command.key) {
        const settings_service::ApplyContext context{
            .folders = call.folders,
            .host_is_arm64 = run_context::host_architecture() == "aarch64",
            .import_background =
                [&call](const std::filesystem::path& picture) {
                    // Holds `call` by reference, so the callback must not be used after this
                    // command returns.
                    return themes::import_background_picture(call.folders.launcher_home(), picture);
                },
        };
        // Later downloads of this run use the saved proxy.
        TORVANE_TRY_ASSIGN(record, settings_service::change_setting(context, *command.key, *command.value, call.http.get()));
    } else {
        record = settings::load_settings(call.folders);
    }
    json::Value view =
        settings_service::settings_view(record, settings_service::view_facts(call.folders, record, call.no_ai));
    if (call.json) {
        print_json(std::move(view));
        return {};
    }
    std::string lines;
    // Relies on the view being a JSON object; each value is printed in its JSON form, not as raw
    // text.
    for (const auto& [key, value] : *view.as_object()) lines += fmt::format("{}: {}\n", key, json::to_string(value));
    print_text(lines);
    return {};
}

base::Result<void> game_args_command(const CliCommand::GameArgs& command, const Invocation& call) {
    TORVANE_TRY_ASSIGN(const auto record, settings_service::change_game_args(call.folders, command.args));
    if (call.json) {
        json::Array parsed;
        // The words are cut from the record that came back, not from what was typed, so `parsed`
        // belongs to the `game_args` printed beside it.
        for (auto& word : launch_options::split_command_line(record.game_args))
            parsed.emplace_back(base::lossy_text(word));
        json::Object out;
        out.emplace_back("game_args", base::lossy_text(record.game_args));
        out.emplace_back("parsed", std::move(parsed));
        print_json(json::Value(std::move(out)));
    } else if (record.game_args.empty()) {
        print_line("No extra game arguments.");
    } else {
        print_line(fmt::format("Game arguments: {}", record.game_args));
    }
    return {};
}

base::Result<void> links_command(const CliCommand::Links&, const Invocation& call) {
    const community_links::Links links = community_links::fetch_community_links(*session_of(call));
    if (call.json) {
        TORVANE_TRY_ASSIGN(auto value, to_json(links));
        print_json(std::move(value));
        return {};
    }
    // Pads the label to eight characters and adds one space: `Discord` has seven letters, so its
    // link starts in the tenth column, level with the others.
    auto line = [](std::string_view label, const std::string& link) {
        return fmt::format("{:<8} {}\n", label, link.empty() ? "(none)" : link);
    };
    const std::string text = line("Discord", links.discord) + line("Sponsor", links.sponsor) + line("Website", links.website);
    print_text(text);
    return {};
}

}  // namespace cli
