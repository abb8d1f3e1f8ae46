#include "window_jobs/home_jobs.hpp"
#include "window_jobs/mods_service.hpp"
#include "window_jobs/request_of.hpp"

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "base/unicode.hpp"
#include "base/utf8.hpp"
#include "content/content_switches.hpp"
#include "content/enabled_mods.hpp"
#include "content/folder_lock.hpp"
#include "content/image_cache.hpp"
#include "content/installs.hpp"
#include "content/registry_client.hpp"
#include "game_log/game_log.hpp"
#include "github_mods/links.hpp"
#include "i18n/i18n.hpp"
#include "instance_service/instance_service.hpp"
#include "instances/list.hpp"
#include "launch_options/options.hpp"
#include "mods/mods.hpp"
#include "native_status/native_status.hpp"
#include "platform/base64.hpp"
#include "platform/files.hpp"
#include "platform/folders.hpp"
#include "server_list/server_list.hpp"
#include "shell_messages/home_requests.hpp"
#include "shell_messages/server_calls.hpp"
#include "telemetry/telemetry.hpp"

namespace window_jobs {
namespace {

namespace sm = shell_messages;


base::Result<instances::ListedInstance> listed_instance_by_id(const Context& context, const std::string& id) {
    const instances::Roots roots{context.folders.game_home(), context.folders.launcher_home()};
    for (auto& instance : instances::reported(instances::list_instances(roots)))
        if (!id.empty() && instance.id == id) return std::move(instance);
    return base::fail(fmt::format("{} is not an instance this launcher lists", id));
}

// The game data folder or a listed instance's folder: the only folders
// whose log the window may send.
base::Result<std::filesystem::path> game_folder_named(const Context& context, const std::filesystem::path& named) {
    if (!named.empty()) {
        if (named == context.folders.game_home()) return named;
        const instances::Roots roots{context.folders.game_home(), context.folders.launcher_home()};
        for (const auto& instance : instances::reported(instances::list_instances(roots)))
            if (named == instance.folder) return named;
    }
    return base::fail(fmt::format("{} is not a folder this launcher lists", named.string()));
}

sm::SavedServerRow entry_row(const server_list::ServerListEntry& entry) {
    sm::SavedServerRow row{entry.name, entry.ip};
    if (entry.icon) row.icon = platform::encode_base64(*entry.icon);
    return row;
}

// One address's status ping; a server that does not answer is offline.
void server_ping(const Context&, const sm::ServerPing& request, const Post& post) {
    sm::ServerPinged answer{request.address};
    if (const auto players = telemetry::ping_server_players(answer.address)) {
        answer.answered = true;
        answer.online = players->online;
        answer.max = players->max;
    }
    post(answer);
}

sm::JobMessage server_ping_failed(const json::Value& request, std::string) {
    return sm::ServerPinged{request_or_empty<sm::ServerPing>(request).address};
}

// The console's lines, else the folder's logs/latest.log, scrubbed of the
// player's names and home folder first.
void share_log(const Context& context, sm::ShareLog job, const Post& post) {
    auto folder = game_folder_named(context, job.folder);
    if (!folder) {
        post(sm::LogShared{.error = folder.error().message()});
        return;
    }
    std::string text;
    if (job.text) {
        text = std::move(*job.text);
    } else {
        auto read = platform::read_text(*folder / "logs" / "latest.log");
        if (!read || !base::is_utf8(*read)) {
            post(sm::LogShared{.no_log = true});
            return;
        }
        text = std::move(*read);
    }
    auto shared = game_log::upload_game_log(game_log::outgoing_scrubber(context.folders, {*folder}).scrub(text));
    if (!shared) {
        post(sm::LogShared{.error = shared.error().message()});
        return;
    }
    post(sm::LogShared{shared->url, shared->id, shared->token});
}

sm::JobMessage share_log_failed(const json::Value&, std::string sentence) {
    return sm::LogShared{.error = std::move(sentence)};
}

void unshare_log(const Context&, sm::UnshareLog job, const Post& post) {
    const game_log::SharedLog shared{"", std::move(job.id), std::move(job.token)};
    auto deleted = game_log::delete_shared_log(shared);
    post(sm::LogUnshared{deleted ? std::nullopt : std::optional(deleted.error().message())});
}

sm::JobMessage unshare_log_failed(const json::Value&, std::string sentence) {
    return sm::LogUnshared{std::move(sentence)};
}

// Content the browser installed turned to the opposite of the state it is
// in now, as `mods enable` or `mods disable` would turn it (a registry mod's
// take-down is checked first), while no install holds the folder.
void switch_content(const Context& context, const sm::SwitchContent& job, const Post& post) {
    sm::ContentSwitched answer{job.project};
    auto service = mods_service(context);
    mods::Content content(std::move(service));
    // The folder's lock is asked before anything reads under it and held to
    // the end: opening the content turns revoked mods off under the lock,
    // and would otherwise wait out a running install instead of saying so.
    // What takes the lock again below is this thread, which never waits on itself.
    const auto listed = listed_instance_by_id(context, job.instance);
    const auto held = listed ? content::FolderLock::try_acquire(listed->folder) : std::nullopt;
    if (!listed) {
        answer.error = listed.error().message();
    } else if (!held) {
        answer.error = std::string(i18n::translate("Wait for the current operation to finish."));
    } else if (auto place = content.open(job.instance); !place) {
        answer.error = place.error().message();
    } else if (auto switched = mods::switch_over(content, *place, answer.project); !switched) {
        answer.error = switched.error().message();
    } else {
        answer.title = switched->title;
        answer.on = switched->on;
    }
    post(answer);
}

sm::JobMessage switch_content_failed(const json::Value& request, std::string sentence) {
    return sm::ContentSwitched{.project = request_or_empty<sm::SwitchContent>(request).project, .error = std::move(sentence)};
}

// The world backed up (0), copied (1) or moved to the trash (2) as the
// worlds commands do, found by its folder first.
void world_action(const Context& context, const sm::WorldAction& job, const Post& post) {
    const instance_service::WorldRequest asked{job.instance, job.world};
    const auto action = job.action;
    sm::WorldActionDone answer{asked.world};
    const auto failed = [&](const base::Error& error) {
        answer.failed = true;
        answer.message = error.message();
    };
    const auto listed = instance_service::list_worlds(context.folders, asked.instance);
    const auto name = [&] {
        if (listed)
            for (const auto& world : listed->worlds)
                if (world.folder == asked.world) return world.name;
        return asked.world;
    }();
    if (action == 0) {
        if (auto archive = instance_service::backup_world(context.folders, asked); !archive) {
            failed(archive.error());
        } else {
            answer.message = i18n::translate_with("{name} backed up.", {{"name", name}});
            answer.backup = archive->string();
        }
    } else if (action == 1) {
        if (auto copy = instance_service::copy_world(context.folders, asked); !copy)
            failed(copy.error());
        else
            answer.message = i18n::translate_with("Copied to {name}.", {{"name", copy->name}});
    } else {
        if (auto gone = instance_service::trash_world(context.folders, asked); !gone)
            failed(gone.error());
        else
            answer.message = i18n::translate_with("{name} moved to the trash.", {{"name", gone->name}});
    }
    post(answer);
}

sm::JobMessage world_action_failed(const json::Value& request, std::string sentence) {
    return sm::WorldActionDone{.world = request_or_empty<sm::WorldAction>(request).world, .failed = true, .message = std::move(sentence)};
}

// The Mods tab's rows read again as the "instance-mods" call reads them,
// off the window's thread.
void list_instance_mods(const Context& context, const sm::ReadInstanceMods& job, const Post& post) {
    sm::ModsListed answer{job.instance, job.generation};
    if (auto listed = instance_mods(context, sm::InstanceMods{answer.instance}); !listed)
        answer.error = listed.error().message();
    else
        answer.rows = std::move(listed->rows);
    post(answer);
}

sm::JobMessage list_instance_mods_failed(const json::Value& request, std::string sentence) {
    const auto job = request_or_empty<sm::ReadInstanceMods>(request);
    return sm::ModsListed{.instance = job.instance, .generation = job.generation, .error = std::move(sentence)};
}

// The program's own calls, run here as the window would ask them.
auto calls_of(const Context& context) {
    return [&context](std::string_view name, const json::Value& asked) -> base::Result<json::Value> {
        const auto* call = find_call(calls(), name);
        if (!call) return base::fail(fmt::format("the program has no call {}", name));
        return call->run(context, asked);
    };
}

// The Worlds tab's rows as the "home-worlds" call lists them, off the window's thread.
void list_worlds(const Context& context, const sm::ListWorlds& job, const Post& post) {
    sm::WorldsListed answer{job.instance, job.generation};
    const auto through = calls_of(context);
    auto reply = sm::call(through, sm::HomeWorlds{job.instance});
    if (!reply) answer.error = reply.error().message();
    else answer.worlds = std::move(reply->worlds);
    post(answer);
}

sm::JobMessage list_worlds_failed(const json::Value& request, std::string sentence) {
    const auto job = request_or_empty<sm::ListWorlds>(request);
    return sm::WorldsListed{.instance = job.instance, .generation = job.generation, .error = std::move(sentence)};
}

// The home tabs' counts as the "home-tab-counts" call reads them, off the window's thread.
void count_home_tabs(const Context& context, const sm::CountHomeTabs& job, const Post& post) {
    sm::HomeTabsCounted answer{job.instance, job.generation};
    const auto through = calls_of(context);
    auto reply = sm::call(through, sm::HomeTabCounts{job.instance, job.mods});
    if (!reply) answer.error = reply.error().message();
    else answer.counts = std::move(*reply);
    post(answer);
}

sm::JobMessage count_home_tabs_failed(const json::Value& request, std::string sentence) {
    const auto job = request_or_empty<sm::CountHomeTabs>(request);
    return sm::HomeTabsCounted{.instance = job.instance, .generation = job.generation, .error = std::move(sentence)};
}

// The folder menu's screenshot count as the "screenshot-count" call reads it, off the window's thread.
void count_screenshots(const Context& context, const sm::CountScreenshots& job, const Post& post) {
    sm::ScreenshotsCounted answer{job.instance, job.generation};
    const auto through = calls_of(context);
    auto reply = sm::call(through, sm::ScreenshotCount{job.instance});
    if (!reply) answer.error = reply.error().message();
    else answer.count = reply->count;
    post(answer);
}

sm::JobMessage count_screenshots_failed(const json::Value& request, std::string sentence) {
    const auto job = request_or_empty<sm::CountScreenshots>(request);
    return sm::ScreenshotsCounted{.instance = job.instance, .generation = job.generation, .error = std::move(sentence)};
}

// The Home grid's pictures as the "home-screenshots" call lists them, off the window's thread.
void list_home_screenshots(const Context& context, const sm::ListHomeScreenshots& job, const Post& post) {
    sm::HomeScreenshotsListed answer{job.instance, job.generation};
    const auto through = calls_of(context);
    auto reply = sm::call(through, sm::HomeScreenshots{job.instance});
    if (!reply) {
        answer.error = reply.error().message();
    } else {
        answer.screenshots = std::move(reply->screenshots);
        answer.folder = std::move(reply->folder);
    }
    post(answer);
}

sm::JobMessage list_home_screenshots_failed(const json::Value& request, std::string sentence) {
    const auto job = request_or_empty<sm::ListHomeScreenshots>(request);
    return sm::HomeScreenshotsListed{.instance = job.instance, .generation = job.generation, .error = std::move(sentence)};
}

// The viewer's pictures as the "screenshots" call lists them, off the window's thread.
void list_viewer_screenshots(const Context& context, const sm::ListViewerScreenshots& job, const Post& post) {
    sm::ViewerScreenshotsListed answer{job.instance, job.generation};
    const auto through = calls_of(context);
    auto reply = sm::call(through, sm::Screenshots{job.instance});
    if (!reply) answer.error = reply.error().message();
    else answer.pictures = std::move(reply->pictures);
    post(answer);
}

sm::JobMessage list_viewer_screenshots_failed(const json::Value& request, std::string sentence) {
    const auto job = request_or_empty<sm::ListViewerScreenshots>(request);
    return sm::ViewerScreenshotsListed{.instance = job.instance, .generation = job.generation, .error = std::move(sentence)};
}

// The viewer's picture moved to the trash as the "trash-screenshot" call moves it, off the window's thread.
void trash_viewer_screenshot(const Context& context, const sm::TrashViewerScreenshot& job, const Post& post) {
    sm::ViewerScreenshotTrashed answer;
    const auto through = calls_of(context);
    auto reply = sm::call(through, sm::TrashScreenshot{job.instance, job.path});
    if (!reply) answer.error = reply.error().message();
    else answer.name = std::move(reply->name);
    post(answer);
}

sm::JobMessage trash_viewer_screenshot_failed(const json::Value&, std::string sentence) {
    return sm::ViewerScreenshotTrashed{.error = std::move(sentence)};
}

// The Multiplayer tab's rows as the "home-servers" call reads them, off the window's thread.
void read_saved_servers(const Context& context, const sm::ReadSavedServers& job, const Post& post) {
    sm::SavedServersRead answer{job.instance, job.generation};
    if (auto read = home_servers(context, sm::HomeServers{job.instance}); !read) answer.error = read.error().message();
    else answer.servers = std::move(read->servers);
    post(answer);
}

sm::JobMessage read_saved_servers_failed(const json::Value& request, std::string sentence) {
    const auto job = request_or_empty<sm::ReadSavedServers>(request);
    return sm::SavedServersRead{.instance = job.instance, .generation = job.generation, .error = std::move(sentence)};
}

// Home's add and removal of a saved server, made as the "add-server" and
// "remove-server" calls make them but off the window's thread: servers.dat
// may wait for another launcher's change of it.
void add_home_server(const Context& context, const sm::AddSavedServer& job, const Post& post) {
    sm::SavedServerAdded answer{job.instance};
    if (auto added = add_saved_server(context, sm::AddServer{job.instance, job.name, job.address}); !added)
        answer.error = added.error().message();
    post(answer);
}

sm::JobMessage add_home_server_failed(const json::Value& request, std::string sentence) {
    return sm::SavedServerAdded{request_or_empty<sm::AddSavedServer>(request).instance, std::move(sentence)};
}

void remove_home_server(const Context& context, const sm::RemoveSavedServer& job, const Post& post) {
    sm::SavedServerRemoved answer{job.folder, job.index};
    const auto through = calls_of(context);
    if (auto removed = sm::call(through, sm::RemoveServer{job.folder, job.index, job.name, job.address}); !removed)
        answer.error = removed.error().message();
    else
        answer.removed = removed->removed;
    post(answer);
}

sm::JobMessage remove_home_server_failed(const json::Value& request, std::string sentence) {
    const auto job = request_or_empty<sm::RemoveSavedServer>(request);
    return sm::SavedServerRemoved{.folder = job.folder, .index = job.index, .error = std::move(sentence)};
}

constexpr Job table[] = {typed_job<sm::ServerPing, server_ping>(server_ping_failed),
                         typed_job<sm::ListWorlds, list_worlds>(list_worlds_failed),
                         typed_job<sm::CountHomeTabs, count_home_tabs>(count_home_tabs_failed),
                         typed_job<sm::CountScreenshots, count_screenshots>(count_screenshots_failed),
                         typed_job<sm::ListHomeScreenshots, list_home_screenshots>(list_home_screenshots_failed),
                         typed_job<sm::ListViewerScreenshots, list_viewer_screenshots>(list_viewer_screenshots_failed),
                         typed_job<sm::TrashViewerScreenshot, trash_viewer_screenshot>(trash_viewer_screenshot_failed),
                         typed_job<sm::ReadSavedServers, read_saved_servers>(read_saved_servers_failed),
                         typed_job<sm::AddSavedServer, add_home_server>(add_home_server_failed),
                         typed_job<sm::RemoveSavedServer, remove_home_server>(remove_home_server_failed),
                         typed_job<sm::ReadInstanceMods, list_instance_mods>(list_instance_mods_failed),
                         typed_job<sm::WorldAction, world_action>(world_action_failed),
                         typed_job<sm::SwitchContent, switch_content>(switch_content_failed),
                         typed_job<sm::ShareLog, share_log>(share_log_failed),
                         typed_job<sm::UnshareLog, unshare_log>(unshare_log_failed)};

}  // namespace

std::span<const Job> home_jobs() { return table; }

// The instance's saved servers as the game lists them, the official server
// put on top once first (its outcome is not the list's).
base::Result<sm::HomeServersReply> home_servers(const Context& context, const sm::HomeServers& request) {
    TORVANE_TRY_ASSIGN(const auto instance, listed_instance_by_id(context, request.instance));
    const auto links = context.links ? context.links->get() : community_links::Links::built_in();
    (void)server_list::merge_official_server(instance.folder, links.official_server, links.official_server_previous);
    sm::HomeServersReply answer{instance.folder.string(), {}};
    for (const auto& entry : server_list::list_servers(instance.folder)) answer.servers.push_back(entry_row(entry));
    return answer;
}

namespace {

// Read at 80 px: sharp in a 40 px tile on a screen at twice the scale.
constexpr std::uint32_t jar_icon_size = 80;

// One mod of the Mods tab with how its switch works.
sm::ModRow instance_mod_row(const mods::InstanceMod& mod, bool java) {
    sm::ModRow row{.project = {}, .title = mod.title};
    row.path = mod.path;
    row.version = mod.version;
    row.on = mod.enabled;
    row.native = mod.native;
    row.switch_by = java ? "file" : mod.entry ? "entry" : "line";
    if (mod.entry) {
        row.project = mod.entry->project;
        row.source = static_cast<std::uint64_t>(mod.entry->source);
        row.source_name = std::string(content::source_name(mod.entry->source));
        row.dependency = mod.entry->dependency;
    } else {
        // A bundle's line in torvane-mods.txt is its mod id.
        row.project = mod.native ? mod.title : std::string();
    }
    if (mod.origin) {
        row.github = true;
        row.owner = mod.origin->owner;
        row.repo = mod.origin->repo;
        row.commit = mod.origin->commit;
        row.tag = mod.origin->tag;
        row.github_label = github_mods::installed_github_mod_label(*mod.origin);
        row.tree_url = github_mods::installed_github_tree_url(*mod.origin);
    }
    row.switchable = true;
    return row;
}

// A Modrinth project's icon, once its address is known and its picture cached;
// "icon_wanted" asks the window to fetch it ("content-project-icons") while it
// is missing or, as the Mods page's pictures, a week old (shown meanwhile).
void add_project_icon(sm::ModRow& row, const std::filesystem::path& root, content::ProjectIcons& known,
                      const std::string& project) {
    const auto url = known.url(project);
    const auto icon = url ? content::find_cached_image(root, *url, jar_icon_size) : std::nullopt;
    if (icon) row.icon = sm::PictureFile{icon->file.string(), icon->version};
    row.icon_wanted = !icon || content::cached_image_is_stale(root, *url, jar_icon_size);
}

// Where an installed entry came from, as the Mods page's rows name it:
// Modrinth and CurseForge always; the registry lists anyone's work, so it is
// named only for the game project's own projects, by the index this run
// holds or else the copy last loaded to disk (a listing never waits on the
// network). The index is read at the first registry entry.
class SourceLabels {
public:
    explicit SourceLabels(const Context& context) : context_(context) {}
    std::optional<std::string> operator()(content::SourceId source, const std::string& project) {
        if (source != content::SourceId::Torvane) return std::string(content::source_name(source));
        if (!index_) {
            const content::Registry registry({.http = nullptr, .game_home = context_.folders.game_home(),
                                              .api_level = {}, .slots = context_.registry.get()});
            index_ = registry.cached_index();
            if (!*index_)
                if (auto stored = content::read_cached_index(context_.folders.game_home()))
                    index_ = std::make_shared<const torvane_mods::Index>(std::move(*stored));
        }
        const auto* found = *index_ ? (*index_)->find_project(project) : nullptr;
        if (found && content::is_first_party(*found)) return std::string("Torvane");
        return std::nullopt;
    }

private:
    const Context& context_;
    std::optional<content::SharedIndex> index_;
};

}  // namespace

// The content installed in the instance, in the order the browser's record
// keeps it, then the native bundles it does not name: each with its title,
// where it came from, and whether it is on and may be switched here.
base::Result<sm::HomeModsReply> home_mods(const Context& context, const sm::HomeMods& request) {
    TORVANE_TRY_ASSIGN(const auto instance, listed_instance_by_id(context, request.instance));
    const mods::Place place{instance, instance.folder};
    const auto listing = mods::list(place);
    sm::HomeModsReply answer{instance.folder.string(), {}};
    auto& rows = answer.rows;
    const auto icons = project_icon_map(context);
    SourceLabels source_label(context);
    for (const auto& item : listing.items) {
        const auto& entry = item.entry;
        const auto id = content::mod_id_from_install_path(entry.file);
        const bool mod = entry.kind == installed::Kind::Mod;
        const bool game_mod = !place.java() && mod && id;
        sm::ModRow row{.project = entry.project, .title = entry.title.empty() ? entry.project : entry.title};
        std::string detail(content::source_name(entry.source));
        if (!entry.number.empty()) detail += " \u00b7 " + entry.number;
        row.detail = std::move(detail);
        // Only mods switch here, and in a Torvane instance only the registry's;
        // one whose file names no mod id has no line to be on by: it shows off.
        row.switchable = mod && (place.java() || entry.source == content::SourceId::Torvane);
        row.on = place.java() ? !item.off
                 : game_mod   ? content::is_mod_enabled(instance.folder, *id)
                              : !row.switchable;
        // The window switches a game mod by the id its file names, and leaves
        // one whose file names none as it is.
        if (row.switchable && !place.java()) {
            row.switch_by = "entry";
            row.path = entry.file;
        }
        // A Java Edition game runs no native bundle.
        row.native = !place.java() && native_status::is_native_bundle_path(entry.file);
        // What the Mods page's installed rows show beside the tab's.
        row.kind = static_cast<std::uint64_t>(entry.kind);
        row.source = static_cast<std::uint64_t>(entry.source);
        row.source_name = std::string(content::source_name(entry.source));
        row.source_label = source_label(entry.source, entry.project);
        row.number = entry.number;
        row.file = entry.file;
        row.checksum = entry.checksum;
        row.dependency = entry.dependency;
        row.verdict = entry.verdict;
        row.skipped = entry.skipped;
        if (entry.source == content::SourceId::Modrinth)
            add_project_icon(row, context.folders.launcher_home(), *icons, entry.project);
        rows.push_back(std::move(row));
    }
    // Then each bundle no entry names, once, in the order of its path: from
    // GitHub when its origin record reads, else put in by hand, switched by
    // its line and removed by its file.
    if (!place.java())
        for (auto& bundle : native_status::unlisted_native_bundles(instance.folder)) {
            sm::ModRow row{.project = bundle.id, .title = bundle.title};
            row.path = bundle.file;
            row.version = bundle.version;
            row.on = content::is_mod_enabled(instance.folder, bundle.id);
            row.switchable = true;
            row.native = true;
            row.kind = static_cast<std::uint64_t>(installed::Kind::Mod);
            if (const auto& origin = bundle.origin) {
                row.detail = fmt::format("GitHub \u00b7 {}/{}", origin->owner, origin->repo);
                row.github = true;
                row.owner = origin->owner;
                row.repo = origin->repo;
                row.commit = origin->commit;
                row.tag = origin->tag;
                row.tree_url = github_mods::installed_github_tree_url(*origin);
            } else {
                row.switch_by = "line";
                row.local = true;
            }
            rows.push_back(std::move(row));
        }
    return answer;
}

base::Result<sm::InstanceModsReply> instance_mods(const Context& context, const sm::InstanceMods& request) {
    TORVANE_TRY_ASSIGN(const auto instance, listed_instance_by_id(context, request.instance));
    const mods::Place place{instance, instance.folder};
    const auto& root = context.folders.launcher_home();
    sm::InstanceModsReply answer{instance.folder.string(), place.java(), {}};
    const auto icons = project_icon_map(context);
    for (const auto& mod : mods::instance_mods(place)) {
        auto row = instance_mod_row(mod, place.java());
        // The project's icon first; while it is unknown or still to be
        // fetched, the jar's own picture, read once and then kept in the
        // picture cache.
        if (mod.entry && mod.entry->source == content::SourceId::Modrinth)
            add_project_icon(row, root, *icons, mod.entry->project);
        if (!row.icon && place.java())
            if (auto icon = content::cached_jar_icon(
                    root, instance.folder / (mod.enabled ? mod.path : mod.path + ".disabled"), jar_icon_size))
                row.icon = sm::PictureFile{icon->file.string(), icon->version};
        answer.rows.push_back(std::move(row));
    }
    return answer;
}

// Without waiting for another operation's lock.
base::Result<sm::Done> switch_mod_file(const Context& context, const sm::SwitchModFile& request) {
    TORVANE_TRY_ASSIGN(const auto instance, listed_instance_by_id(context, request.instance));
    if (!instance.java) return base::fail("Only a Java Edition instance's mods switch by their file name.");
    auto lock = content::FolderLock::try_acquire(instance.folder);
    if (!lock)
        return base::fail(base::ErrorKind::LockBusy,
                          std::string(i18n::translate("Wait for the current operation to finish.")));
    TORVANE_TRY(mods::switch_mod_file(instance.folder, request.path, request.enabled));
    return sm::Done{};
}

// {"instance", "name", "address"}: added as `multiplayer add` adds it, but a
// list that cannot be read is left as it is: the game's own list is never
// written over from the window.
base::Result<sm::SavedServerRow> add_saved_server(const Context& context, const sm::AddServer& request) {
    TORVANE_TRY_ASSIGN(const auto instance, listed_instance_by_id(context, request.instance));
    TORVANE_TRY_ASSIGN(const auto entry, server_list::add_server(instance.folder, request.name, request.address,
                                                                 server_list::Unreadable::Refuse));
    return entry_row(entry);
}

namespace {

sm::DatapackRow datapack_row(const datapacks::DatapackRow& pack) {
    return {pack.name, pack.path.string(), pack.description, pack.enabled};
}

}  // namespace

namespace {

// What the next Play runs around the game: the options' one-line summary.
std::string saved_launch_status(const launch_options::Options& o) {
    const auto summary = launch_options::launch_options_summary(o);
    if (!summary) return std::string(i18n::translate("Saved: nothing runs around the game."));
    return i18n::translate_with("Saved: the next Play {what}.", {{"what", *summary}});
}

}  // namespace

// {"instance", and "pre_launch", "wrapper", "env", "post_exit" to save them
// together, or "tool" (0 GameMode, 1 MangoHud, 2 the dedicated graphics card)
// to flip that switch; neither: only read}: the instance's launch hooks as
// saved, the switches, the tools this computer has, and what the next Play
// runs around the game.
base::Result<sm::LaunchHooksReply> launch_hooks(const Context& context, const sm::LaunchHooks& request) {
    instance_service::Instances service(context.folders);
    const auto saved = [&]() -> base::Result<instance_service::LaunchShown> {
        using Switch = instances::LaunchSwitch;
        // The switch flips inside the edit, from the record as it is stored then.
        if (request.tool)
            return service.toggle_launch_switch(request.instance, *request.tool == 0   ? Switch::Gamemode
                                                                  : *request.tool == 1 ? Switch::Mangohud
                                                                                       : Switch::DedicatedGpu);
        if (request.env)
            return service.set_launch_hooks(request.instance, request.pre_launch.value_or(""),
                                            request.wrapper.value_or(""), request.post_exit.value_or(""),
                                            *request.env);
        TORVANE_TRY(listed_instance_by_id(context, request.instance));
        return service.set_launch({.instance = request.instance}, {});
    };
    TORVANE_TRY_ASSIGN(const auto shown, saved());
    const auto& o = shown.instance.launch;
    return sm::LaunchHooksReply{.pre_launch = o.pre_launch,
                                .wrapper = o.wrapper,
                                .env = launch_options::format_launch_env(o.env),
                                .post_exit = o.post_exit,
                                .gamemode = o.gamemode,
                                .mangohud = o.mangohud,
                                .dedicated_gpu = o.dedicated_gpu,
                                .tools = {shown.tools.gamemode, shown.tools.mangohud, shown.tools.gpu, shown.tools.nvidia},
                                .saved = saved_launch_status(o)};
}

// {"path"}: the text of a crash report, only one in the crash-reports
// folder of the game data folder or of a listed instance.
base::Result<sm::CrashReportText> crash_report_text(const Context& context, const sm::CrashReport& request) {
    const std::filesystem::path report(request.path);
    const auto folder = report.parent_path();
    if (report.empty() || report != report.lexically_normal() || folder.filename() != "crash-reports")
        return base::fail(fmt::format("{} is not a crash report", report.string()));
    TORVANE_TRY(game_folder_named(context, folder.parent_path()));
    TORVANE_TRY_ASSIGN(auto text, platform::read_text(report));
    return sm::CrashReportText{std::move(text)};
}

// The world's data packs, the world found by its
// folder among the instance's listed worlds.
base::Result<sm::WorldDatapacksReply> world_datapacks(const Context& context, const sm::WorldDatapacks& request) {
    TORVANE_TRY_ASSIGN(const auto listed,
                       instance_service::world_datapacks(context.folders, {request.instance, request.world}));
    sm::WorldDatapacksReply answer;
    for (const auto& pack : listed.packs) answer.packs.push_back(datapack_row(pack));
    return answer;
}

// One file checked and added as a data pack.
base::Result<sm::DatapackRow> add_world_datapack(const Context& context, const sm::AddDatapack& request) {
    TORVANE_TRY_ASSIGN(const auto added, instance_service::add_datapack(context.folders, {request.instance, request.world},
                                                                        std::filesystem::path(request.file)));
    return datapack_row(added.pack);
}

// The world's pack of that name moved to the trash.
base::Result<sm::DatapackRow> trash_world_datapack(const Context& context, const sm::TrashDatapack& request) {
    TORVANE_TRY_ASSIGN(const auto gone,
                       instance_service::remove_datapack(context.folders, {request.instance, request.world}, request.name));
    return datapack_row(gone.pack);
}

}  // namespace window_jobs
