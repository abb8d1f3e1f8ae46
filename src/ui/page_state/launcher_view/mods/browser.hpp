// The content browser's state as its jobs' answers leave it, and the starts
// of those jobs: searches by page, installs, update checks and the command
// palette's registry search. The pages draw from this record.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/error.hpp"
#include "content/sources.hpp"
#include "settings/record.hpp"
#include "shell_messages/browser_message.hpp"
#include "shell_messages/content_requests.hpp"

namespace launcher_view {

struct Shell;
struct ShellHooks;

// A full page of search rows: one more page may follow.
inline constexpr std::uint64_t search_page_rows = 20;

// What an install is asked to put where; none of `instance` is the selected
// one. Whether it takes another game version's files is the Mods page's
// choice when it starts, whoever asks.
struct InstallAsk {
    std::string project = {};
    std::string title = {};
    content::SourceId source = content::SourceId::Modrinth;
    installed::Kind kind = installed::Kind::Mod;
    std::optional<std::string> instance = std::nullopt;
    std::optional<std::string> world = std::nullopt;
};

struct BrowserState {
    bool searching = false;
    bool searched = false;
    bool has_more = false;
    std::uint64_t search_generation = 0;
    std::vector<content::ModrinthHit> results;
    std::optional<std::string> results_error;
    // The rows the last answer added, for the checks that follow a search.
    std::vector<content::ModrinthHit> new_rows;
    // The registry projects searched that are native mods, and the install
    // of one held back until the player has read the native-mod notice.
    std::set<std::string> native_mods;
    std::optional<InstallAsk> pending_native_install;
    // The registry projects searched that are the game project's own; a
    // project's standing does not change with the search, so they are kept.
    std::set<std::string> official;
    // The last search was for a Java Edition instance, which needs no port
    // checks; whether it looked beyond the game's own version; its instance.
    bool java_target = false;
    bool look_beyond = false;
    std::optional<std::string> search_instance;
    // Each Java mod's port check by source and project: pending until its
    // verdict comes (the version the game can port, or why none); `failed`
    // when the check could not be made, `error` saying why.
    struct PortCheck {
        bool pending = true;
        std::optional<std::string> version;
        std::optional<std::string> error;
        bool failed = false;
        bool partly = false;
        std::vector<std::string> ports = {};    // what carries over
        std::vector<std::string> skipped = {};  // what does not
    };
    std::map<std::pair<content::SourceId, std::string>, PortCheck> port_checks;
    // The registry's trust notes by project id.
    std::map<std::string, std::vector<std::string>> trust_notes;
    // The registry's ratings by project id: none for one it has not rated;
    // a project not in the map has no ratings line (they could not be loaded).
    std::map<std::string, std::optional<shell_messages::ProjectRating>> ratings;
    // What the searched instance holds of each project searched (version and
    // number) by its source and id; a project it no longer holds has no entry.
    std::map<std::pair<content::SourceId, std::string>, shell_messages::HeldVersion> installed_state;
    bool holds(content::SourceId source, const std::string& project) const {
        return installed_state.contains({source, project});
    }
    struct Install {
        std::string text;
        float fraction = 0;
    };
    std::optional<Install> current_install;
    struct Outcome {
        bool failed = false;
        std::string text;
    };
    std::optional<Outcome> install_result;
    // The newer version found of an installed item, by its source and project.
    std::map<std::pair<content::SourceId, std::string>, std::string> updates;
    // The target's installed items are to be read again (an install ended,
    // revoked content was turned off).
    bool installed_stale = false;
    // The content installs that ended: an open world's data packs are listed again after each.
    std::uint64_t installs_ended = 0;
    // The instances whose content the automatic updates changed, in order.
    std::vector<std::string> auto_replaced;
    // The command palette's registry search: its latest generation and answer.
    std::uint64_t palette_generation = 0;
    std::optional<std::vector<content::ModrinthHit>> palette_results;

    // The open project page: which project, its text and its versions, each
    // with the failure in its place. The version rows are shared with the
    // frame that draws them; a change makes new ones.
    struct OpenProject {
        content::SourceId source = content::SourceId::Modrinth;
        installed::Kind kind = installed::Kind::Mod;
        std::string id;
        bool operator==(const OpenProject&) const = default;
    };
    std::optional<OpenProject> project;
    std::optional<content::ModrinthDetails> project_text;
    std::optional<std::string> project_text_error;
    std::shared_ptr<const std::vector<content::ModrinthVersion>> project_versions;
    // The stored port check's verdict of each version (0 works, 1 partly, 2 doesn't run).
    std::vector<std::optional<shared_enums::CheckVerdict>> project_verdicts;
    std::optional<std::string> project_versions_error;
    // The open project's versions (by version number) the game can port.
    std::set<std::string> version_ports;
    // Each source's filter choices for a kind, or why there are none.
    struct Facets {
        std::optional<content::FilterChoices> choices;
        std::optional<std::string> error;
    };
    std::map<std::pair<content::SourceId, installed::Kind>, Facets> facets;
    // Project pictures by address and size: the cached PNG the picture
    // cache decodes, with its version, none until one is fetched (or when
    // none can be). Asked once each (`pictures_asked`).
    struct Picture {
        std::optional<shell_messages::PictureFile> file;
    };
    std::map<std::pair<std::string, std::uint32_t>, Picture> pictures;
    std::set<std::pair<std::string, std::uint32_t>> pictures_asked;
    // A project named at start-up (its id or slug), opened once its row is
    // among the results; `start_project_done` once it was.
    std::optional<std::string> start_project;
    bool start_project_done = false;
    // The project answers of this drain, applied once it is over.
    std::vector<shell_messages::BrowserMessage> project_answers;
};

// Where a searched project comes from, as the mod pages name it: Modrinth
// and CurseForge always; the registry lists anyone's work, so it names
// itself only for the game project's own projects; none otherwise.
std::optional<std::string_view> source_label(const BrowserState& browser, const content::ModrinthHit& hit);

using UpdateAsk = shell_messages::UpdateItem;

// "Show everything", or a game-version filter naming another version than the
// game's own: searches look beyond the game's version and installs take any.
bool looks_beyond(bool show_everything, const std::optional<std::string>& game_version);

// A search of one page: offset 0 starts the list again, a later offset adds
// the page after the rows already shown. Only the newest search's answer counts.
void search_content(Shell& shell, const ShellHooks& hooks, const content::ModSearch& search, content::SourceId source,
                    const std::optional<std::string>& instance);
// One project installed. False, and nothing started: another install of the
// browser runs (the ask is dropped), or a registry native mod is held back
// for the native-mod notice, which the player has not confirmed yet. An
// install that starts drops the held one.
base::Result<bool> install_content(Shell& shell, const settings::Settings& settings, const ShellHooks& hooks,
                                   const InstallAsk& ask);
// The native-mod notice's Install: the notice is remembered as read (a failed
// save keeps it for the run and shows why), then the held install, if any,
// starts. Cancel drops the held install.
base::Result<bool> confirm_native_notice(Shell& shell, settings::Settings& settings, const ShellHooks& hooks);
void cancel_native_notice(Shell& shell);
base::Result<void> update_all_content(Shell& shell, const ShellHooks& hooks, const std::vector<UpdateAsk>& items,
                                      const std::optional<std::string>& instance);
// The mod pages' line of a running content install or update: "Installing"
// or "Updating", and its step with the share done as a percentage.
struct InstallLine {
    std::string label;
    std::string step;
};
std::optional<InstallLine> install_progress_line(const Shell& shell);
// Both mod pages' status line: the running install's line, and the last
// action's result (a problem when it failed).
template <class Page>
void fill_status_line(Page& page, const std::optional<InstallLine>& line, const BrowserState& browser) {
    if (line) {
        page.status_label = line->label;
        page.status_step = line->step;
    }
    if (browser.install_result) {
        page.notice = browser.install_result->text;
        page.notice_failed = browser.install_result->failed;
    }
}
// "Update all ({count})" beside the installed content: only while updates
// wait and no content install or update runs.
std::optional<std::string> update_all_label(const BrowserState& browser);
// The instance's updates and revoked registry content, checked again.
void check_target(const ShellHooks& hooks, const std::optional<std::string>& instance);
// The automatic update of registry content (the program skips it while the
// setting is off): every instance when the window opens, or the one about to
// be played, which must wait for its answer or its end before the game starts.
void start_auto_updates(const ShellHooks& hooks, const std::optional<std::string>& instance);
// The palette's registry mods for `query`, under the palette's generation.
void palette_search(Shell& shell, const ShellHooks& hooks, std::uint64_t generation, const std::string& query);

// A project's page: its text and versions asked for, of the project as its
// row has it; answers for a page no longer open are dropped.
void open_project(Shell& shell, const ShellHooks& hooks, const content::ModrinthHit& project);
void close_project(Shell& shell);
// A project's picture at a size, fetched into the image cache by the program
// unless it was asked for before or the picture rules refuse its address;
// its answer lands in `pictures`.
void request_project_picture(Shell& shell, const ShellHooks& hooks, const std::string& url, std::uint32_t size);
// The filter choices of a source for a kind.
void load_facets(const ShellHooks& hooks, content::SourceId source, installed::Kind kind);

// Applies one answer of the browser channel; true when the window must redraw.
bool apply_browser_message(Shell& shell, const ShellHooks& hooks, shell_messages::BrowserMessage message);
// After the browser channel is drained: the project named at start-up opened,
// once, when no page is open and a result row has it as its id or slug.
bool open_start_project(Shell& shell, const ShellHooks& hooks);
// After the browser channel is drained: one job checking the new rows whose
// jar a port check settles and that were never asked (none for a Java
// Edition target); true when one started.
bool start_port_checks(Shell& shell, const ShellHooks& hooks);
// After the browser channel is drained: the project answers it held, in the
// order they came; true when one counted.
bool apply_project_answers(Shell& shell);

}  // namespace launcher_view
