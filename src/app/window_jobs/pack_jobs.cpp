/*
 * Imports and ports modpacks as jobs, and lists and removes them as calls. A job posts progress
 * lines while it works and ends with one PackDone, carrying the port's name or the error's text; a
 * call returns its result instead of posting. The listing joins ports and home packs with the
 * version each can be played with, worked out from the instance list and the launcher's own
 * version. Folders named by a request are checked before they are used: porting tests the path's
 * shape, removal looks the path up in fresh listings.
 */
#include "window_jobs/pack_jobs.hpp"

#include <algorithm>
#include <filesystem>
#include <tuple>

#include <fmt/format.h>

#include "base/text.hpp"
#include "content/home_packs.hpp"
#include "game_builds/installed_builds.hpp"
#include "game_builds/prepared.hpp"
#include "http_agent/http_agent.hpp"
#include "instances/list.hpp"
#include "import/port_texts.hpp"
#include "ports/import_pack.hpp"
#include "settings/settings.hpp"
#include "shell_messages/content_requests.hpp"
#include "shell_messages/modpack_calls.hpp"
#include "window_jobs/request_of.hpp"

namespace window_jobs {
namespace {

namespace sm = shell_messages;
namespace fs = std::filesystem;

// The proxy is read from the settings when the session asks for it, not here. The callback keeps a
// pointer to the context's folders, so the context has to outlive the session.
http_agent::Session session_of(const Context& context) {
    return http_agent::Session([folders = &context.folders] { return settings::load_settings(*folders).proxy; });
}

// The selected build's prepared game data, when it is complete.
std::optional<fs::path> prepared_facts(const run_context::Folders& folders) {
    // With no version named, the launcher's own choice is resolved. A version that fails to
    // resolve and one not fully prepared both give nothing, and porting then goes ahead without
    // game data.
    auto tag = game_builds::resolve_game_version(folders, std::nullopt);
    if (!tag || !game_builds::version_is_prepared(folders, *tag)) return std::nullopt;
    return folders.prepared_resources(*tag);
}

// The version a pack's Play starts: the pack instance's own when it is
// installed, else the launcher's; none unless that version is prepared.
std::optional<std::string> play_version(const run_context::Folders& folders,
                                        const std::vector<instances::ListedInstance>& listed,
                                        const std::optional<std::string>& launchers, const fs::path& folder) {
    // Matched by exact path, so the folder must be spelled as the instance list spells it; a pack
    // without a matching instance goes on to the launcher's version.
    const auto instance = std::ranges::find(listed, folder, &instances::ListedInstance::path);
    std::optional<std::string> chosen;
    if (instance != listed.end() && instance->version)
        if (auto own = game_builds::resolve_game_version(folders, *instance->version)) chosen = std::move(*own);
    // The launcher's version stands in only when the pack's own is absent or does not resolve. If
    // the pack's own resolves but is not prepared, the result is none, even when the launcher's
    // version is ready: the pack is not offered with a different version from its own.
    if (!chosen) chosen = launchers;
    if (!chosen || !game_builds::version_is_prepared(folders, *chosen)) return std::nullopt;
    return chosen;
}

// A line of a window that has gone is dropped; the job goes on to its end,
// so the port folder is never left half-written.
torvane_port_pack::Say say_to(const Post& post) {
    // The callback holds post by reference, so it may be used only while the job that made it is
    // running.
    return [&post](std::string_view line) { (void)post(sm::PackProgress{std::string(line)}); };
}

// The single end message of either job: exactly one of the two fields is filled, the port's name
// or the error's text.
void posted(const Post& post, const base::Result<ports::Port>& port) {
    if (port) (void)post(sm::PackDone{port->name, std::nullopt});
    else (void)post(sm::PackDone{std::nullopt, port.error().message()});
}

void pack_import(const Context& context, const sm::PackImport& ask, const Post& post) {
    auto session = session_of(context);
    posted(post, ports::import_port_pack(context.folders.game_home(), fs::path(ask.path), ports::port_web(session),
                                         say_to(post), instances::checked_roots(context.folders.game_home(), {}).check_manifest));
}

// Only a folder directly in the ports folder is ported: the window names it,
// but the request is outside input all the same.
base::Result<fs::path> port_folder(const Context& context, const std::string& named) {
    // The parents are compared as normalised text, without reading the disk. A folder ports/a/b
    // has the parent ports/a and is refused. A path ending in ports/.. does have the right parent,
    // so the test on the last name is what keeps it from reaching the folder above.
    const fs::path folder(named);
    if (folder.parent_path().lexically_normal() != ports::ports_dir(context.folders.game_home()).lexically_normal() ||
        folder.filename() == ".." || folder.filename() == ".")
        return base::fail(fmt::format("{} is not an imported pack", base::display(folder)));
    return folder;
}

void pack_port(const Context& context, const sm::PackPort& ask, const Post& post) {
    auto folder = port_folder(context, ask.folder);
    // Refused before a session is opened or anything is ported, and still answered with a
    // PackDone, so the job has an end to show.
    if (!folder) {
        (void)post(sm::PackDone{std::nullopt, folder.error().message()});
        return;
    }
    auto session = session_of(context);
    // An absent jars path stays absent rather than becoming an empty path, so the port can tell
    // the two apart.
    const auto jars = ask.jars ? std::optional<fs::path>(*ask.jars) : std::nullopt;
    posted(post, ports::port_pack(*folder, prepared_facts(context.folders), jars, ports::port_web(session), say_to(post),
                                   instances::checked_roots(context.folders.game_home(), {}).check_manifest));
}

// Serves both jobs, since PackDone carries nothing from the request that would have to be read
// back.
sm::JobMessage pack_failed(const json::Value&, std::string sentence) {
    return sm::PackDone{std::nullopt, std::move(sentence)};
}

const Job table[] = {typed_job<sm::PackImport, pack_import>(pack_failed),
                     typed_job<sm::PackPort, pack_port>(pack_failed)};

// A row's status as the window's message names it.
shared_enums::PortStatus port_status(torvane_port_pack::PortStatus status) {
    using enum torvane_port_pack::PortStatus;
    // There is no default case, so a compiler that warns about unhandled enumerators can point
    // here when a status is added. A value outside the four falls through to NotYet, which claims
    // no finished port.
    switch (status) {
        case ported: return shared_enums::PortStatus::Ported;
        case partial: return shared_enums::PortStatus::Partial;
        case not_yet: return shared_enums::PortStatus::NotYet;
        case not_needed: return shared_enums::PortStatus::NotNeeded;
    }
    return shared_enums::PortStatus::NotYet;
}

sm::ListedPort listed_port(const ports::Port& port) {
    sm::ListedPort listed;
    // The row's fields are filled by position, so their order must follow the message's
    // declaration. The plain sentence is built only for a row that has plain text; otherwise it is
    // sent empty.
    for (const auto& row : port.coverage)
        listed.rows.push_back({row.key, row.name, row.class_, row.tier, row.license, row.reason,
                               row.plain.empty() ? std::string() : imports::coverage_row_plain_text(row),
                               port_status(row.status)});
    listed.left_off.assign(port.notes.begin(), port.notes.end());
    listed.name = port.name;
    listed.folder = base::lossy_text(port.dir.string());
    listed.title = port.pack.name;
    listed.summary = ports::port_summary_lines(port);
    listed.coverage = ports::port_coverage_lines(port);
    listed.jars = ports::port_jars_summary(port);
    listed.carried = port.dev_mods.size();
    listed.mods_to_port = port.portable;
    listed.packs_ready = port.packs_ready;
    listed.packs_listed = port.packs_in_pack;
    return listed;
}

// The instances and the launcher's version are read once, before the loops, so every pack in one
// answer is judged against the same lists.
base::Result<sm::ModpacksReply> modpacks(const Context& context, const sm::Modpacks&) {
    const auto game_home = context.folders.game_home();
    const auto listed = instances::reported(instances::list_instances({game_home, context.folders.launcher_home()}));
    std::optional<std::string> launchers;
    // A launcher version that does not resolve is no error: the packs are still listed, and one
    // whose instance has its own prepared version can still be played.
    if (auto wide = game_builds::resolve_game_version(context.folders, std::nullopt)) launchers = std::move(*wide);
    sm::ModpacksReply answer;
    // A carried mod counts only once its manifest passes the check the game's load makes.
    for (const auto& port :
         ports::read_ports_in(ports::ports_dir(game_home), instances::checked_roots(game_home, {}).check_manifest)) {
        // listed_port sees only the port itself, so the play version, which needs the instance
        // list, is added to the entry just pushed.
        answer.ports.push_back(listed_port(port));
        answer.ports.back().play_version = play_version(context.folders, listed, launchers, port.dir);
    }
    for (const auto& pack : content::list_home_packs(game_home))
        answer.home_packs.push_back({pack.record.id, pack.record.name, pack.record.version,
                                     {pack.record.mods.begin(), pack.record.mods.end()},
                                     base::lossy_text(pack.folder.string()),
                                     play_version(context.folders, listed, launchers, pack.folder)});
    return answer;
}

// A port or a home pack, into the trash; only one the program lists right
// now, so a stale or made-up path never reaches the trash.
base::Result<sm::Done> remove_modpack(const Context& context, const sm::RemoveModpack& ask) {
    const auto game_home = context.folders.game_home();
    const fs::path named(ask.folder);
    // The path must equal a listed folder exactly, with no normalising, so another spelling of the
    // same folder is refused. Both listings are read afresh for each request, which means a pack
    // already removed is refused too.
    bool listed = false;
    for (const auto& port : ports::read_port_packs_in(ports::ports_dir(game_home))) listed = listed || port.dir == named;
    for (const auto& pack : content::list_home_packs(game_home)) listed = listed || pack.folder == named;
    if (!listed) return base::fail(fmt::format("{} is not an imported pack", base::display(named)));
    TORVANE_TRY(imports::remove_modpack(game_home, named));
    return sm::Done{};
}

// These answer by returning a result, while the job table above holds the work that reports
// through post.
const Call call_table[] = {{sm::Modpacks::call, typed_call<sm::Modpacks, modpacks>},
                           {sm::RemoveModpack::call, typed_call<sm::RemoveModpack, remove_modpack>}};

}  // namespace

std::span<const Job> pack_jobs() { return table; }
std::span<const Call> pack_calls() { return call_table; }

}  // namespace window_jobs
