// The window's short calls that change files: each takes the folder the page
// shows and acts only when the program lists that folder now, so a stale or
// made-up path never reaches a lock, a rewrite or the trash.
#include <algorithm>
#include <array>
#include <vector>

#include <fmt/format.h>

#include "account_service/account_service.hpp"
#include "agents/agents.hpp"
#include "build_import/build_import.hpp"
#include "content/enabled_mods.hpp"
#include "content/image_cache.hpp"
#include "content/folder_lock.hpp"
#include "desktop_seams/desktop_seams.hpp"
#include "game_builds/game_install.hpp"
#include "game_builds/installed_builds.hpp"
#include "github_mods/install.hpp"
#include "i18n/i18n.hpp"
#include "instance_service/instance_service.hpp"
#include "instances/edit.hpp"
#include "instances/list.hpp"
#include "instances/manage.hpp"
#include "list_steps/list_steps.hpp"
#include "mods/mods.hpp"
#include "mojang/mojang.hpp"
#include "native_build/instance_build.hpp"
#include "native_mods/mod_folder.hpp"
#include "native_mods/native_mods_json.hpp"
#include "native_mods/revisions.hpp"
#include "native_mods/step_runner.hpp"
#include "native_status/native_status.hpp"
#include "platform/base64.hpp"
#include "platform/entries.hpp"
#include "platform/environment.hpp"
#include "platform/files.hpp"
#include "platform/local_time.hpp"
#include "platform/process.hpp"
#include "base/text.hpp"
#include "platform/trash.hpp"
#include "private_window/private_window.hpp"
#include "run_context/launcher_facts.hpp"
#include "server_list/server_list.hpp"
#include "shell_messages/account_calls.hpp"
#include "shell_messages/content_requests.hpp"
#include "shell_messages/instance_calls.hpp"
#include "shell_messages/mod_calls.hpp"
#include "shell_messages/server_calls.hpp"
#include "shell_messages/settings_calls.hpp"
#include "shortcut/shortcut.hpp"
#include "tailscale/tailscale.hpp"
#include "themes/background.hpp"
#include "torvane-mods/bundle.hpp"
#include "torvane-mods/quoted.hpp"
#include "window_jobs/home_jobs.hpp"
#include "window_jobs/instance_jobs.hpp"
#include "window_jobs/pack_jobs.hpp"
#include "window_jobs/play_jobs.hpp"
#include "window_jobs/prepare_jobs.hpp"
#include "window_jobs/request_of.hpp"
#include "window_jobs/server_jobs.hpp"
#include "window_jobs/wardrobe_jobs.hpp"
#include "window_jobs/window_jobs.hpp"

namespace window_jobs {
namespace {

namespace sm = shell_messages;

instances::Roots roots_of(const Context& context) {
    return {context.folders.game_home(), context.folders.launcher_home()};
}

// The game data folder or a listed instance's own or data folder.
base::Result<std::filesystem::path> listed_folder(const Context& context, const std::string& folder) {
    const std::filesystem::path named(folder);
    if (!named.empty()) {
        if (named == context.folders.game_home()) return named;
        for (const auto& instance : instances::reported(instances::list_instances(roots_of(context))))
            if (named == instance.path || named == instance.folder) return named;
    }
    return base::fail(fmt::format("{} is not a folder this launcher lists", named.string()));
}

std::string_view busy_text() { return i18n::translate("Wait for the current operation to finish."); }

// A mod switched on or off in enabled_mods, while no install or switch holds the folder.
base::Result<sm::Done> switch_native_mod(const Context& context, const sm::SwitchNativeMod& request) {
    TORVANE_TRY_ASSIGN(const auto folder, listed_folder(context, request.folder));
    auto lock = content::FolderLock::try_acquire(folder);
    if (!lock) return base::fail(base::ErrorKind::LockBusy, std::string(busy_text()));
    TORVANE_TRY(content::set_mod_enabled(folder, request.id, request.enabled));
    return sm::Done{};
}

// The row's path comes from files in the folder; one that is absolute or climbs out of it
// must never name what gets removed.
std::optional<std::filesystem::path> inside(const std::filesystem::path& folder, std::string_view file) {
    const std::filesystem::path relative(file);
    if (file.empty() || relative.is_absolute() || relative.has_root_name()) return std::nullopt;
    for (const auto& part : relative)
        if (part == "..") return std::nullopt;
    return folder / relative;
}

base::Result<sm::Done> remove_native_mod(const Context& context, const sm::RemoveNativeMod& request) {
    TORVANE_TRY_ASSIGN(const auto folder, listed_folder(context, request.folder));
    // Held for the removal, as the switch is: an install or switch in flight owns the folder.
    auto lock = content::FolderLock::try_acquire(folder);
    if (!lock) return base::fail(base::ErrorKind::LockBusy, std::string(busy_text()));
    if (request.from_github) {
        auto gone = github_mods::remove_github_native_mod(folder, request.id);
        if (!gone) return base::fail(gone.error());
        return sm::Done{};
    }
    const auto path = inside(folder, request.file);
    if (!path) return base::fail(fmt::format("{} is not inside the mod folder.", request.file));
    TORVANE_TRY(platform::move_to_trash(*path));
    return sm::Done{};
}

// The running game or the command line may rewrite the list between the two
// clicks: only the very server the player armed, still at its row, goes; a row
// that moved or another server now in its place removes nothing.
base::Result<sm::RemoveServerReply> remove_server(const Context& context, const sm::RemoveServer& request) {
    TORVANE_TRY_ASSIGN(const auto folder, listed_folder(context, request.folder));
    const auto index = static_cast<std::size_t>(request.index);
    bool removed = false;
    TORVANE_TRY(server_list::change_server_list(folder, [&](server_list::Entries& entries) -> base::Result<bool> {
        const auto shown = server_list::read_server_entries(entries);
        if (index >= shown.size() || shown[index].name != request.name || shown[index].ip != request.address)
            return false;
        TORVANE_TRY(server_list::remove_server_from_list(entries, index));
        removed = true;
        return true;
    }, server_list::Unreadable::Refuse));
    return sm::RemoveServerReply{removed};
}

base::Result<sm::OfflineName> new_offline_name(const Context& context, const sm::NewOfflineName&) {
    TORVANE_TRY_ASSIGN(auto name, instances::assign_offline_player_name(roots_of(context)));
    return sm::OfflineName{std::move(name)};
}

// A background picture for Home, checked and copied into the launcher's
// folder as `settings background` copies it; the window stores the name.
base::Result<sm::BackgroundName> import_background(const Context& context, const sm::ImportBackground& request) {
    const std::filesystem::path picture(request.path);
    if (picture.empty() || !picture.is_absolute()) return base::fail("the window sent no picture to import");
    TORVANE_TRY_ASSIGN(auto name, themes::import_background_picture(context.folders.launcher_home(), picture));
    return sm::BackgroundName{std::move(name)};
}

// The instance the row menu names, by its exact id among those listed now.
base::Result<instances::ListedInstance> listed_instance(const Context& context, const std::string& id) {
    for (auto& instance : instances::reported(instances::list_instances(roots_of(context))))
        if (!id.empty() && instance.id == id) return std::move(instance);
    return base::fail(fmt::format("{} is not an instance this launcher lists", id));
}

// Whether the instance has a desktop shortcut; with "toggle", made or moved to
// the trash first, and the sentence that says which (or why it failed).
base::Result<sm::InstanceShortcutReply> instance_shortcut(const Context& context, const sm::InstanceShortcut& request) {
    TORVANE_TRY_ASSIGN(const auto instance, listed_instance(context, request.instance));
    const auto places = shortcut::user_places();
    shortcut::ShortcutState state;
    sm::InstanceShortcutReply answer;
    if (request.toggle) {
        shortcut::toggle_instance_shortcut(state, places, instance.id, instance.name,
                                           run_context::launcher_install_path());
        if (state.shortcut_notice) {
            answer.notice = state.shortcut_notice->text;
            answer.failed = state.shortcut_notice->failed;
        }
    }
    answer.has = shortcut::has_instance_shortcut(state, places, instance.id);
    return answer;
}

// The registry projects the instance holds, each by its kind and id, for
// the command palette's Install or Remove.
base::Result<sm::InstalledProjectsReply> installed_projects(const Context& context, const sm::InstalledProjects& request) {
    TORVANE_TRY_ASSIGN(const auto instance, listed_instance(context, request.instance));
    const mods::Place place{instance, instance.folder};
    sm::InstalledProjectsReply answer;
    for (const auto& item : mods::list(place).items)
        answer.projects.push_back({item.entry.kind, item.entry.project});
    return answer;
}

// An installed project taken out of the instance as `mods remove` takes it,
// while no install or switch holds the folder.
base::Result<sm::RemovedContent> remove_content(const Context& context, const sm::RemoveContent& request) {
    TORVANE_TRY_ASSIGN(const auto instance, listed_instance(context, request.instance));
    // Held to the end: let go before the removal takes it again (which this
    // thread may, the lock being its own), an install or a game's updates
    // could take the folder in between and this thread would wait them out.
    const auto lock = content::FolderLock::try_acquire(instance.folder);
    if (!lock) return base::fail(base::ErrorKind::LockBusy, std::string(busy_text()));
    const mods::Place place{instance, instance.folder};
    TORVANE_TRY_ASSIGN(const auto removed, mods::remove(place, request.project));
    return sm::RemovedContent{removed.title};
}

// The mods that pinned the commit a native build was made on: its record's,
// else, for a build off its Nightly's own commit whose record names none,
// the instance's bundles that pin that commit.
std::vector<std::string> native_pinned_by(const native_mods::NativeModsInfo& info, const std::filesystem::path& instance) {
    if (!info.pinned_by.empty() || !native_mods::base_revision_mismatch(info.base, info.torvane, info.base_torvane))
        return info.pinned_by;
    return list_steps::native_mods_for_revision(instance, info.torvane);
}

// What the mod set of the instance stands at, compared by Home at each redraw
// so a change another program made (the game rewriting its enabled list) reads
// the Mods tab again. A Java Edition instance's jars have no stamp.
base::Result<sm::ModsStampReply> mods_stamp(const Context& context, const sm::ModsStamp& request) {
    TORVANE_TRY_ASSIGN(const auto instance, listed_instance(context, request.instance));
    if (instance.java) return sm::ModsStampReply{};
    return sm::ModsStampReply{native_status::mods_state_stamp(instance.folder, std::nullopt)};
}

// Where the instance's native mods stand against the build `tag` plays, read
// again only when the mods state stamp differs from the one the panel holds.
base::Result<sm::NativePanelReply> native_panel(const Context& context, const sm::NativePanel& request) {
    TORVANE_TRY_ASSIGN(const auto instance, listed_instance(context, request.instance));
    const auto tag = request.tag.value_or("");
    // The stamp is compared before any mod or build record is read: the build
    // record by its size and time, the offer by the versions installed.
    const auto installed = game_builds::installed_versions(context.folders);
    sm::NativePanelReply answer;
    answer.stamp = native_status::mods_state_stamp(
        instance.folder, tag.empty() ? std::nullopt : std::optional<std::string_view>(tag));
    if (!tag.empty()) {
        const auto record = platform::entry_info(context.folders.version(tag) / native_mods::native_mods_file);
        answer.stamp += record && record->kind != platform::EntryKind::Missing
                            ? fmt::format("|{} {}", record->size, record->modified_ns)
                            : std::string("|-");
    }
    for (const auto& version : installed) answer.stamp += "|" + version;
    if (request.stamp.value_or("") == answer.stamp) {
        answer.same = true;
        return answer;
    }
    const auto info = tag.empty() ? std::nullopt : native_mods::read_native_mods_json(context.folders.version(tag), tag);
    // "Rebuild on Torvane {version}" offers a newer installed release or
    // Nightly, else, for a build on a commit mods pinned, its own base (the
    // rebuild ignores the pins).
    std::optional<std::string> newer;
    bool base_installed = false;
    if (info) {
        newer = build_import::newer_installed_version(info->base, installed);
        base_installed = std::ranges::find(installed, info->base) != installed.end();
    }
    const auto on = native_status::native_mod_set(instance.folder);
    const auto built = tag.empty() ? std::nullopt : native_status::recorded_native_mod_set(context.folders, tag);
    answer.state = static_cast<std::uint64_t>(native_status::compare_native_mod_sets(on, built));
    answer.bundles = static_cast<std::uint64_t>(native_status::list_native_bundles(instance.folder).size());
    auto& mods = answer.mods.emplace();
    for (const auto& mod : on) mods.push_back({mod.id, mod.version});
    const auto pinned_by = info ? native_pinned_by(*info, instance.folder) : std::vector<std::string>();
    auto offer = newer;
    if (!offer && base_installed && !pinned_by.empty()) offer = info->base;
    if (offer) {
        answer.offer = *offer;
        answer.offer_label = native_status::game_build_label(*offer);
    }
    // What the installed native build plays, from its own record.
    if (info) {
        sm::NativeBuildRecord build{native_status::game_build_label(info->base), info->torvane.substr(0, 7), pinned_by, {}};
        for (const auto& left : info->left_out) build.left_out.push_back(left.message());
        answer.build = std::move(build);
    }
    return answer;
}

// The mods the instance's next native build compiles, read as the build
// reads them: a bundle that does not read stops it, and so does none on.
base::Result<sm::NativeBuildModsReply> native_build_mods(const Context& context, const sm::NativeBuildMods& request) {
    TORVANE_TRY_ASSIGN(const auto instance, listed_instance(context, request.instance));
    TORVANE_TRY_ASSIGN(auto mods, native_build::native_build_plan(instance.folder));
    sm::NativeBuildModsReply answer;
    for (auto& [id, version] : mods) answer.mods.push_back({std::move(id), std::move(version)});
    return answer;
}

// The native build log as the log view shows it: its path, and its text
// (invalid UTF-8 replaced), or that there is none yet.
base::Result<sm::BuildLogReply> build_log(const Context& context, const sm::BuildLog&) {
    const auto path = native_mods::build_log_path(context.folders.build_root());
    sm::BuildLogReply answer{.path = path.string()};
    std::error_code error;
    if (!std::filesystem::exists(path, error)) {
        answer.missing = true;
        return answer;
    }
    // A long build's log is read whole: the view copies all of it.
    TORVANE_TRY_ASSIGN(const auto bytes, platform::read_bytes(path, std::uint64_t{256} * 1024 * 1024));
    answer.text = base::lossy_text(bytes);
    return answer;
}

// The home page's version pick: the instance pinned to an installed build,
// or (no "version") following the launcher-wide one again.
base::Result<sm::Done> set_instance_version(const Context& context, const sm::SetInstanceVersion& request) {
    TORVANE_TRY_ASSIGN(const auto instance, listed_instance(context, request.instance));
    if (request.version) {
        const auto installed = game_builds::installed_versions(context.folders);
        // Only a build the program lists is kept as a pin, never a path.
        if (std::ranges::find(installed, *request.version) == installed.end())
            return base::fail(fmt::format("{} is not an installed version", *request.version));
    }
    TORVANE_TRY(instances::set_instance_version(roots_of(context), instance.id, request.version));
    return sm::Done{};
}

// The entries of a listed instance's screenshots folder, files and folders
// alike; 0 when it is missing or cannot be listed.
base::Result<sm::ScreenshotCountReply> screenshot_count(const Context& context, const sm::ScreenshotCount& request) {
    TORVANE_TRY_ASSIGN(const auto instance, listed_instance(context, request.instance));
    sm::ScreenshotCountReply answer;
    std::error_code error;
    for (std::filesystem::directory_iterator it(instance.folder / "screenshots", error), end; !error && it != end;
         it.increment(error))
        ++answer.count;
    return answer;
}

// What the home page's tabs count for an instance: its worlds, saved
// servers (none when servers.dat cannot be read), resource and shader packs,
// screenshots and, when asked, its installed content.
base::Result<sm::TabCountsReply> home_tab_counts(const Context& context, const sm::HomeTabCounts& request) {
    TORVANE_TRY_ASSIGN(const auto instance, listed_instance(context, request.instance));
    sm::TabCountsReply answer;
    const std::optional<std::string> id = instance.id;
    if (auto listed = instance_service::list_worlds(context.folders, id)) answer.worlds = listed->worlds.size();
    if (const auto servers = server_list::read_server_list(instance.folder))
        answer.servers = server_list::read_server_entries(*servers).size();
    if (auto listed = instance_service::list_packs(context.folders, id, std::nullopt)) {
        std::uint64_t count = 0;
        for (const auto& kind : *listed) count += kind.packs.size();
        answer.packs = count;
    }
    if (auto listed = instance_service::list_screenshots(context.folders, id))
        answer.screenshots = listed->screenshots.size();
    if (request.mods) answer.mods = mods::instance_mods({instance, instance.folder}).size();
    return answer;
}

// The instance's screenshots as the home page's grid shows them, newest first.
base::Result<sm::HomeScreenshotsReply> home_screenshots(const Context& context, const sm::HomeScreenshots& request) {
    TORVANE_TRY_ASSIGN(const auto instance, listed_instance(context, request.instance));
    TORVANE_TRY_ASSIGN(const auto listed, instance_service::list_screenshots(context.folders, instance.id));
    sm::HomeScreenshotsReply answer;
    for (const auto& shot : listed.screenshots) answer.screenshots.push_back({shot.path.string(), shot.file_name});
    answer.folder = screenshots::screenshots_dir(listed.instance).string();
    return answer;
}

// The instance's worlds as the home page's Worlds tab shows them, newest first.
base::Result<sm::HomeWorldsReply> home_worlds(const Context& context, const sm::HomeWorlds& request) {
    TORVANE_TRY_ASSIGN(const auto instance, listed_instance(context, request.instance));
    TORVANE_TRY_ASSIGN(const auto listed, instance_service::list_worlds(context.folders, instance.id));
    sm::HomeWorldsReply answer;
    for (const auto& world : listed.worlds) {
        const auto played = std::chrono::duration_cast<std::chrono::seconds>(world.last_played.time_since_epoch()).count();
        answer.worlds.push_back({.folder = world.folder,
                                 .path = world.path.string(),
                                 .name = world.name,
                                 .version = world.version,
                                 .icon = world.icon ? std::optional(world.icon->string()) : std::nullopt,
                                 .mode = world.mode,
                                 .last_played = static_cast<std::uint64_t>(std::max<std::int64_t>(played, 0)),
                                 .size = world.size});
    }
    return answer;
}

// The instance's resource packs, then its shader packs, as the Packs tab lists
// them; a pack's picture as its member read gives it (at most 4 MiB).

base::Result<sm::HomePacksReply> home_packs(const Context& context, const sm::HomePacks& request) {
    TORVANE_TRY_ASSIGN(const auto instance, listed_instance(context, request.instance));
    TORVANE_TRY_ASSIGN(const auto listed, instance_service::list_packs(context.folders, instance.id, std::nullopt));
    sm::HomePacksReply answer;
    for (const auto& kind : listed)
        for (const auto& pack : kind.packs) {
            sm::PackRow row{.kind = pack.kind == packs::PackKind::Shader ? "shader" : "resource",
                            .file = pack.name,
                            .title = pack.title,
                            .description = pack.description,
                            .on = pack.enabled,
                            .icon = std::nullopt};
            if (pack.icon) row.icon = platform::encode_base64(*pack.icon);
            answer.packs.push_back(std::move(row));
        }
    return answer;
}

// A pack of the instance switched on or off ("on" set), or moved to the trash
// ("remove" set), as the `packs` commands do; its title.
base::Result<sm::PackTitle> change_pack(const Context& context, const sm::ChangePack& request) {
    TORVANE_TRY_ASSIGN(const auto instance, listed_instance(context, request.instance));
    const auto kind = request.kind == "shader" ? packs::PackKind::Shader : packs::PackKind::Resource;
    TORVANE_TRY_ASSIGN(const auto pack, request.remove.value_or(false)
                                            ? instance_service::remove_pack(context.folders, instance.id, kind, request.file)
                                            : instance_service::switch_pack(context.folders, instance.id, kind,
                                                                            request.file, request.on.value_or(false)));
    return sm::PackTitle{pack.title};
}

// The file added to the instance's packs of its kind, switched off, as
// `packs add` does; its title.
base::Result<sm::PackTitle> add_instance_pack(const Context& context, const sm::AddPack& request) {
    TORVANE_TRY_ASSIGN(const auto instance, listed_instance(context, request.instance));
    TORVANE_TRY_ASSIGN(const auto pack,
                       instance_service::add_pack(context.folders, instance.id, std::filesystem::path(request.file)));
    return sm::PackTitle{pack.title};
}

// The flat play card's Cancel: the Mojang download under way stops.
base::Result<sm::Done> cancel_download(const Context&, const sm::CancelDownload&) {
    mojang::cancel_mojang_download();
    return sm::Done{};
}

// The settings page's AI section: whether No AI is on, and the agent
// clients with the config each takes and the command that adds it.
base::Result<sm::AgentsReply> agents_facts(const Context& context, const sm::Agents&) {
    sm::AgentsReply answer;
    answer.no_ai = agents::no_ai_enabled(context.folders);
    for (auto& client : agents::agent_clients(run_context::launcher_install_path())) {
        sm::AgentClientRow row{.id = std::move(client.id),
                               .name = std::move(client.name),
                               .file = std::move(client.file),
                               .config = std::move(client.config)};
        if (client.add) {
            row.program = std::move(client.add->program);
            row.args = std::move(client.add->args);
        }
        answer.clients.push_back(std::move(row));
    }
    return answer;
}

// The No AI switch saved as `settings no-ai` saves it.
base::Result<sm::Done> set_no_ai(const Context& context, const sm::SetNoAi& request) {
    if (!request.on) return base::fail("the window named no state for No AI");
    TORVANE_TRY(agents::save_no_ai(context.folders, *request.on));
    return sm::Done{};
}

// The sign-in card's Cancel: the sign-in of that number stops at its next poll.
base::Result<sm::Done> cancel_sign_in(const Context& context, const sm::CancelSignIn& request) {
    if (!request.generation) return base::fail("the window named no sign-in to cancel");
    if (context.sign_ins) context.sign_ins->cancel(*request.generation);
    return sm::Done{};
}

// The sign-in card's links: in a private window when asked and the default
// browser has one, else (and when that fails) in the default browser. Only
// web links leave the launcher.
base::Result<sm::Done> open_sign_in_link(const Context&, const sm::OpenSignInLink& request) {
    if (request.in_private && private_window::open_private_window(request.link)) return sm::Done{};
    TORVANE_TRY(desktop_seams::open_link(request.link));
    return sm::Done{};
}

// A page's link (a project's page, a repository) in the default browser;
// only web links leave the launcher.
base::Result<sm::Done> open_web_link(const Context&, const sm::OpenWebLink& request) {
    TORVANE_TRY(desktop_seams::open_link(request.link));
    return sm::Done{};
}

// Whether the default browser opens private windows, once the run's one
// look-up (the warm-up job's) has answered; asking never starts nor waits for it.
base::Result<sm::PrivateBrowserReply> private_browser(const Context&, const sm::PrivateBrowser&) {
    const auto known = private_window::known_private_window_browser();
    return sm::PrivateBrowserReply{known.has_value(), known && known->has_value()};
}

// The instance a viewer's request names; none is the game's own data folder.
std::optional<std::string> instance_asked(const std::optional<std::string>& id) {
    return id && !id->empty() ? id : std::nullopt;
}

// The instance's pictures for the screenshot viewer, newest first, each with
// its local date and time as the viewer shows it.
base::Result<sm::ScreenshotsReply> list_screenshots(const Context& context, const sm::Screenshots& request) {
    TORVANE_TRY_ASSIGN(const auto listing,
                       instance_service::list_screenshots(context.folders, instance_asked(request.instance)));
    sm::ScreenshotsReply answer{listing.instance.string(), {}};
    for (const auto& shot : listing.screenshots)
        answer.pictures.push_back({shot.path.string(), shot.file_name, platform::local_date_time_text(shot.modified)});
    return answer;
}

// A picture the instance lists now, by its path, moved to the trash.
base::Result<sm::TrashedScreenshot> trash_screenshot(const Context& context, const sm::TrashScreenshot& request) {
    const auto asked = instance_asked(request.instance);
    TORVANE_TRY_ASSIGN(const auto listing, instance_service::list_screenshots(context.folders, asked));
    const std::filesystem::path path(request.path);
    const auto shot = std::ranges::find(listing.screenshots, path, &screenshots::Screenshot::path);
    if (path.empty() || shot == listing.screenshots.end())
        return base::fail(fmt::format("{} is not a screenshot this launcher lists", path.string()));
    TORVANE_TRY_ASSIGN(const auto trashed, instance_service::remove_screenshot(context.folders, asked, shot->file_name));
    return sm::TrashedScreenshot{trashed.file_name};
}

// "Forget": the offline name leaves accounts.json with its skin files.
base::Result<sm::Done> forget_offline_name(const Context& context, const sm::ForgetOfflineName& request) {
    if (request.name.empty()) return base::fail("the window named no offline name to forget");
    TORVANE_TRY(account_service::forget_offline(account_service::Context{context.folders}, request.name));
    return sm::Done{};
}

// A folder the player picked to move the data into: whether it holds nothing
// at all (a hidden file counts), or why it cannot be listed.
base::Result<sm::FolderListing> data_folder_listing(const Context&, const sm::DataFolderListing& request) {
    const std::filesystem::path folder(request.folder);
    std::error_code error;
    std::filesystem::directory_iterator it(folder, error);
    if (error) return base::fail(error.message());
    return sm::FolderListing{it == std::filesystem::directory_iterator()};
}

// Where the launcher's data and the game's logs are, and whether the
// environment fixes the data folders (then the window offers no move).
base::Result<sm::DataFolderReply> data_folder(const Context& context, const sm::DataFolder&) {
    const auto named = [](const char* name) {
        auto value = platform::env::text(name);
        return value && !value->empty();
    };
    return sm::DataFolderReply{base::lossy_text(context.folders.launcher_home().string()),
                               base::lossy_text((context.folders.game_home() / "logs").string()),
                               named("TORVANE_LAUNCHER_HOME") || named("TORVANE_HOME")};
}

// The move into an empty folder: the launcher's own relocation run, started
// through setsid in a session of its own, away from any terminal, so it
// outlives this window, which quits next. The run checks the folder and
// everything running again before it moves anything.
base::Result<sm::Done> start_data_move(const Context&, const sm::StartDataMove& request) {
    const std::string& folder = request.folder;
    if (folder.empty()) return base::fail("No folder was chosen.");
    platform::Command command;
    command.argv = {"setsid", run_context::launcher_install_path().string(), "--relocate-data", folder, "--restart"};
    command.environment = platform::current_environment();
    TORVANE_TRY(platform::start_detached(std::move(command)));
    return sm::Done{};
}

base::Result<sm::SelectionFollowsUpdateReply> selection_follows(const Context&, const sm::SelectionFollowsUpdate& asked) {
    return sm::SelectionFollowsUpdateReply{game_builds::selection_follows_update(asked.selected, asked.installed)};
}

// "Open Tailscale": the desktop app started, or why it did not open.
base::Result<sm::TailscaleAppReply> tailscale_app(const Context&, const sm::TailscaleApp&) {
    return sm::TailscaleAppReply{tailscale::open_tailscale_app()};
}

// A page's picture from the picture cache as it stands, shown at once while
// an image worker fetches a copy over a week old again.
base::Result<sm::CachedPictureReply> cached_picture(const Context& context, const sm::CachedPicture& asked) {
    const auto& root = context.folders.launcher_home();
    sm::CachedPictureReply reply;
    if (const auto file = content::find_cached_image(root, asked.url, asked.size)) {
        reply.file = sm::PictureFile{file->file.string(), file->version};
        reply.stale = content::cached_image_is_stale(root, asked.url, asked.size);
    }
    return reply;
}

constexpr std::array table = {
    Call{sm::CachedPicture::call, typed_call<sm::CachedPicture, cached_picture>},
    Call{sm::SwitchNativeMod::call, typed_call<sm::SwitchNativeMod, switch_native_mod>},
    Call{sm::RemoveNativeMod::call, typed_call<sm::RemoveNativeMod, remove_native_mod>},
    Call{sm::RemoveServer::call, typed_call<sm::RemoveServer, remove_server>},
    Call{sm::NewOfflineName::call, typed_call<sm::NewOfflineName, new_offline_name>},
    Call{sm::ForgetOfflineName::call, typed_call<sm::ForgetOfflineName, forget_offline_name>},
    Call{sm::ImportBackground::call, typed_call<sm::ImportBackground, import_background>},
    Call{sm::StopGame::call, typed_call<sm::StopGame, stop_game>},
    Call{sm::InstanceShortcut::call, typed_call<sm::InstanceShortcut, instance_shortcut>},
    Call{sm::BuildLog::call, typed_call<sm::BuildLog, build_log>},
    Call{sm::InstalledProjects::call, typed_call<sm::InstalledProjects, installed_projects>},
    Call{sm::RemoveContent::call, typed_call<sm::RemoveContent, remove_content>},
    Call{sm::NativePanel::call, typed_call<sm::NativePanel, native_panel>},
    Call{sm::ModsStamp::call, typed_call<sm::ModsStamp, mods_stamp>},
    Call{sm::NativeBuildMods::call, typed_call<sm::NativeBuildMods, native_build_mods>},
    Call{sm::VersionReadiness::call, typed_call<sm::VersionReadiness, version_readiness>},
    Call{sm::SelectionFollowsUpdate::call, typed_call<sm::SelectionFollowsUpdate, selection_follows>},
    Call{sm::SetInstanceVersion::call, typed_call<sm::SetInstanceVersion, set_instance_version>},
    Call{sm::ScreenshotCount::call, typed_call<sm::ScreenshotCount, screenshot_count>},
    Call{sm::CancelDownload::call, typed_call<sm::CancelDownload, cancel_download>},
    Call{sm::CancelSignIn::call, typed_call<sm::CancelSignIn, cancel_sign_in>},
    Call{sm::Agents::call, typed_call<sm::Agents, agents_facts>},
    Call{sm::SetNoAi::call, typed_call<sm::SetNoAi, set_no_ai>},
    Call{sm::OpenSignInLink::call, typed_call<sm::OpenSignInLink, open_sign_in_link>},
    Call{sm::OpenWebLink::call, typed_call<sm::OpenWebLink, open_web_link>},
    Call{sm::PrivateBrowser::call, typed_call<sm::PrivateBrowser, private_browser>},
    Call{sm::HomeTabCounts::call, typed_call<sm::HomeTabCounts, home_tab_counts>},
    Call{sm::HomeScreenshots::call, typed_call<sm::HomeScreenshots, home_screenshots>},
    Call{sm::HomeWorlds::call, typed_call<sm::HomeWorlds, home_worlds>},
    Call{sm::HomePacks::call, typed_call<sm::HomePacks, home_packs>},
    Call{sm::ChangePack::call, typed_call<sm::ChangePack, change_pack>},
    Call{sm::AddPack::call, typed_call<sm::AddPack, add_instance_pack>},
    Call{sm::HomeServers::call, typed_call<sm::HomeServers, home_servers>},
    Call{sm::AddServer::call, typed_call<sm::AddServer, add_saved_server>},
    Call{sm::HomeMods::call, typed_call<sm::HomeMods, home_mods>},
    Call{sm::InstanceMods::call, typed_call<sm::InstanceMods, instance_mods>},
    Call{sm::SwitchModFile::call, typed_call<sm::SwitchModFile, switch_mod_file>},
    Call{sm::WorldDatapacks::call, typed_call<sm::WorldDatapacks, world_datapacks>},
    Call{sm::AddDatapack::call, typed_call<sm::AddDatapack, add_world_datapack>},
    Call{sm::TrashDatapack::call, typed_call<sm::TrashDatapack, trash_world_datapack>},
    Call{sm::CrashReport::call, typed_call<sm::CrashReport, crash_report_text>},
    Call{sm::LaunchHooks::call, typed_call<sm::LaunchHooks, launch_hooks>},
    Call{sm::Screenshots::call, typed_call<sm::Screenshots, list_screenshots>},
    Call{sm::TrashScreenshot::call, typed_call<sm::TrashScreenshot, trash_screenshot>},
    Call{sm::SetInstanceMemory::call, typed_call<sm::SetInstanceMemory, set_instance_memory_call>},
    Call{sm::DataFolder::call, typed_call<sm::DataFolder, data_folder>},
    Call{sm::DataFolderListing::call, typed_call<sm::DataFolderListing, data_folder_listing>},
    Call{sm::StartDataMove::call, typed_call<sm::StartDataMove, start_data_move>},
    Call{sm::ServerFacts::call, typed_call<sm::ServerFacts, server_facts>},
    Call{sm::TailscaleApp::call, typed_call<sm::TailscaleApp, tailscale_app>},
};

}  // namespace

std::span<const Call> calls() {
    static const auto all = [] {
        std::vector<Call> joined(table.begin(), table.end());
        for (const auto& call : wardrobe_calls()) joined.push_back(call);
        for (const auto& call : pack_calls()) joined.push_back(call);
        return joined;
    }();
    return all;
}

const Call* find_call(std::span<const Call> table, std::string_view name) {
    for (const auto& call : table)
        if (call.name == name) return &call;
    return nullptr;
}

}  // namespace window_jobs
