#include "window_jobs/home_jobs.hpp"

#include <cstdint>
#include <filesystem>
#include <string>

#include <fmt/format.h>

#include "base/utf8.hpp"
#include "game_log/game_log.hpp"
#include "instances/list.hpp"
#include "platform/base64.hpp"
#include "platform/files.hpp"
#include "platform/folders.hpp"
#include "server_list/server_list.hpp"
#include "telemetry/telemetry.hpp"

namespace window_jobs {
namespace {

namespace sm = shell_messages;

std::string text_at(const json::Value& request, std::string_view name) {
    const auto* field = request.find(name);
    return field && field->as_string() ? std::string(field->as_string()->view()) : std::string();
}

base::Result<instances::ListedInstance> instance_named(const Context& context, const json::Value& request) {
    const auto id = text_at(request, "instance");
    for (auto& instance : instances::list_instances({context.folders.game_home(), context.folders.launcher_home()}))
        if (!id.empty() && instance.id == id) return std::move(instance);
    return base::fail(fmt::format("{} is not an instance this launcher lists", id));
}

// The game data folder or a listed instance's folder: the only folders
// whose log the window may send.
base::Result<std::filesystem::path> game_folder_named(const Context& context, const json::Value& request) {
    const std::filesystem::path named(text_at(request, "folder"));
    if (!named.empty()) {
        if (named == context.folders.game_home()) return named;
        for (const auto& instance :
             instances::list_instances({context.folders.game_home(), context.folders.launcher_home()}))
            if (named == instance.folder) return named;
    }
    return base::fail(fmt::format("{} is not a folder this launcher lists", named.string()));
}

json::Value entry_json(const server_list::ServerListEntry& entry) {
    json::Object row;
    row.emplace_back("name", entry.name);
    row.emplace_back("address", entry.ip);
    if (entry.icon) row.emplace_back("icon", platform::encode_base64(*entry.icon));
    return json::Value(std::move(row));
}

// One address's status ping; a server that does not answer is offline.
void server_ping(const Context&, const json::Value& request, const Post& post) {
    sm::ServerPinged answer{text_at(request, "address")};
    if (const auto players = telemetry::ping_server_players(answer.address)) {
        answer.answered = true;
        answer.online = players->online;
        answer.max = players->max;
    }
    post(answer);
}

sm::JobMessage server_ping_failed(const json::Value& request, std::string) {
    return sm::ServerPinged{text_at(request, "address")};
}

// {"text"?, "folder"}: the console's lines, else the folder's
// logs/latest.log, scrubbed of the player's names and home folder first.
void share_log(const Context& context, const json::Value& request, const Post& post) {
    auto folder = game_folder_named(context, request);
    if (!folder) {
        post(sm::LogShared{.error = folder.error().message()});
        return;
    }
    std::string text;
    if (const auto* given = request.find("text"); given && given->as_string()) {
        text = std::string(given->as_string()->view());
    } else {
        auto read = platform::read_text(*folder / "logs" / "latest.log");
        if (!read || !base::is_utf8(*read)) {
            post(sm::LogShared{.no_log = true});
            return;
        }
        text = std::move(*read);
    }
    const auto names = game_log::log_private_names(context.folders, {*folder, context.folders.game_home()});
    auto shared = game_log::upload_game_log(game_log::scrub_game_log(text, platform::home_folder(), names));
    if (!shared) {
        post(sm::LogShared{.error = shared.error().message()});
        return;
    }
    post(sm::LogShared{shared->url, shared->id, shared->token});
}

sm::JobMessage share_log_failed(const json::Value&, std::string sentence) {
    return sm::LogShared{.error = std::move(sentence)};
}

void unshare_log(const Context&, const json::Value& request, const Post& post) {
    const game_log::SharedLog shared{"", text_at(request, "id"), text_at(request, "token")};
    auto deleted = game_log::delete_shared_log(shared);
    post(sm::LogUnshared{deleted ? std::nullopt : std::optional(deleted.error().message())});
}

sm::JobMessage unshare_log_failed(const json::Value&, std::string sentence) {
    return sm::LogUnshared{std::move(sentence)};
}

constexpr Job table[] = {{"server-ping", server_ping, server_ping_failed},
                         {"share-log", share_log, share_log_failed},
                         {"unshare-log", unshare_log, unshare_log_failed}};

}  // namespace

std::span<const Job> home_jobs() { return table; }

// The instance's saved servers as the game lists them, the official server
// put on top once first (its outcome is not the list's).
base::Result<json::Value> home_servers(const Context& context, const json::Value& request) {
    TORVANE_TRY_ASSIGN(const auto instance, instance_named(context, request));
    const auto links = context.links ? context.links->get() : community_links::Links::built_in();
    (void)server_list::merge_official_server(instance.folder, links.official_server, links.official_server_previous);
    json::Array rows;
    for (const auto& entry : server_list::list_servers(instance.folder)) rows.push_back(entry_json(entry));
    json::Object answer;
    answer.emplace_back("folder", instance.folder.string());
    answer.emplace_back("servers", std::move(rows));
    return json::Value(std::move(answer));
}

// {"instance", "name", "address"}: added as `multiplayer add` adds it; a
// list that cannot be read is refused rather than replaced.
base::Result<json::Value> add_saved_server(const Context& context, const json::Value& request) {
    TORVANE_TRY_ASSIGN(const auto instance, instance_named(context, request));
    TORVANE_TRY_ASSIGN(const auto entry,
                       server_list::add_server(instance.folder, text_at(request, "name"), text_at(request, "address")));
    return entry_json(entry);
}

}  // namespace window_jobs
