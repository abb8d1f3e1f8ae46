#include "launcher_view/mods/browser.hpp"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>
#include <set>
#include <type_traits>
#include <utility>

#include <fmt/format.h>

#include "content/image_cache.hpp"
#include "i18n/i18n.hpp"
#include "launcher_view/mods/flat_mods.hpp"
#include "launcher_view/shell/shell_state.hpp"
#include "list_steps/selections.hpp"
#include "run_context/folders.hpp"

namespace launcher_view {
namespace {

namespace sm = shell_messages;

// The target's installed items changed: the lists that show them read them again at once.
void installed_changed(Shell& shell) {
    shell.browser.installed_stale = true;
    shell.home_lists.mods_stale = true;
    shell.home_lists.mods_invalid = true;
    list_changed(shell, Listing::Mods);
}

}  // namespace

bool looks_beyond(bool show_everything, const std::optional<std::string>& game_version) {
    return show_everything || (game_version && *game_version != run_context::game_minecraft_version);
}

void search_content(Shell& shell, const ShellHooks& hooks, const content::ModSearch& search, content::SourceId source,
                    const std::optional<std::string>& instance) {
    auto& b = shell.browser;
    const auto generation = ++b.search_generation;
    b.searching = true;
    b.look_beyond = looks_beyond(search.show_everything, search.game_version);
    b.search_instance = instance;
    if (auto started = start_job(hooks, sm::ContentSearch{generation, search, source, instance}); !started) {
        b.searching = false;
        b.results_error = started.error().message();
    }
}

base::Result<bool> install_content(Shell& shell, const settings::Settings& settings, const ShellHooks& hooks,
                                   const InstallAsk& ask) {
    auto& b = shell.browser;
    // One install at a time: what is asked meanwhile is dropped, and the held
    // install and the last result stay as they were.
    if (b.current_install) return false;
    if (ask.source == content::SourceId::Torvane && !settings.native_mods_noticed &&
        b.native_mods.contains(ask.project)) {
        // A later held install replaces an earlier one.
        b.pending_native_install = ask;
        return false;
    }
    // Whatever starts now, the install held for the notice is not the one wanted.
    b.pending_native_install.reset();
    const bool everything = looks_beyond(shell.mods.show_everything, shell.mods.filters.game_version);
    TORVANE_TRY(start_job(hooks, sm::ContentInstall{ask.project, ask.source, ask.kind, ask.instance, ask.world,
                                                    everything}));
    // Until the job's first step: the source is asked for the project.
    const std::string_view source = ask.source == content::SourceId::Modrinth     ? "Modrinth"
                                    : ask.source == content::SourceId::CurseForge ? "CurseForge"
                                                                                  : "Torvane";
    b.current_install = BrowserState::Install{i18n::translate_with("Asking {source}…", {{"source", std::string(source)}}), 0};
    b.install_result.reset();
    // What it installs is the newest: its update is no longer waiting.
    b.updates.erase({ask.source, ask.project});
    return true;
}

base::Result<bool> confirm_native_notice(Shell& shell, settings::Settings& settings, const ShellHooks& hooks) {
    settings.native_mods_noticed = true;
    if (hooks.save_settings) {
        if (auto saved = hooks.save_settings(settings)) shell.settings_save_error.reset();
        else shell.settings_save_error = saved.error().message();
    }
    auto held = std::exchange(shell.browser.pending_native_install, std::nullopt);
    if (!held) return false;
    return install_content(shell, settings, hooks, *held);
}

void cancel_native_notice(Shell& shell) { shell.browser.pending_native_install.reset(); }

base::Result<void> update_all_content(Shell& shell, const ShellHooks& hooks, const std::vector<UpdateAsk>& items,
                                      const std::optional<std::string>& instance) {
    auto& b = shell.browser;
    if (b.current_install) return base::fail(std::string(i18n::translate("Wait for the current operation to finish.")));
    TORVANE_TRY(start_job(hooks, sm::ContentUpdateAll{items, instance}));
    // Until the job's first step.
    b.current_install = BrowserState::Install{std::string(i18n::translate("Updating…")), 0};
    b.install_result.reset();
    return {};
}

std::optional<std::string_view> source_label(const BrowserState& browser, const content::ModrinthHit& hit) {
    switch (hit.source) {
    case content::SourceId::Modrinth: return "Modrinth";
    case content::SourceId::CurseForge: return "CurseForge";
    case content::SourceId::Torvane:
        if (browser.official.contains(hit.id)) return "Torvane";
        break;
    }
    return std::nullopt;
}

std::optional<InstallLine> install_progress_line(const Shell& shell) {
    const auto& install = shell.browser.current_install;
    if (!install) return std::nullopt;
    const float fraction = std::isfinite(install->fraction) ? install->fraction : 0.0f;
    return InstallLine{std::string(i18n::translate(shell.mods.installing == "all" ? "Updating" : "Installing")),
                       fmt::format("{}  {}%", install->text,
                                   static_cast<int>(std::lround(std::clamp(fraction, 0.0f, 1.0f) * 100)))};
}

std::optional<std::string> update_all_label(const BrowserState& browser) {
    if (browser.updates.empty() || browser.current_install) return std::nullopt;
    return i18n::translate_with("Update all ({count})", {{"count", std::to_string(browser.updates.size())}});
}

void check_target(const ShellHooks& hooks, const std::optional<std::string>& instance) {
    // Nothing to show when they cannot start: the lists stay as they are.
    (void)start_job(hooks, sm::ContentUpdateCheck{instance});
    (void)start_job(hooks, sm::ContentRevocations{instance});
}

void start_auto_updates(const ShellHooks& hooks, const std::optional<std::string>& instance) {
    // Nothing to show when it cannot start: the content stays as it is.
    (void)start_job(hooks, sm::ContentAutoUpdate{instance});
}

void palette_search(Shell& shell, const ShellHooks& hooks, std::uint64_t generation, const std::string& query) {
    shell.browser.palette_generation = generation;
    (void)start_job(hooks, sm::PaletteSearch{generation, query});
}

void open_project(Shell& shell, const ShellHooks& hooks, const content::ModrinthHit& project) {
    auto& b = shell.browser;
    b.project = BrowserState::OpenProject{project.source, project.kind, project.id};
    b.project_text.reset();
    b.project_text_error.reset();
    b.project_versions.reset();
    b.project_versions_error.reset();
    b.version_ports.clear();
    b.project_verdicts.clear();
    if (auto started = start_job(hooks, sm::ContentProject{project.source, project.kind, project.id, project});
        !started) {
        b.project_text_error = started.error().message();
        b.project_versions_error = started.error().message();
    }
}

void close_project(Shell& shell) {
    auto& b = shell.browser;
    b.project.reset();
    b.project_text.reset();
    b.project_text_error.reset();
    b.project_versions.reset();
    b.project_versions_error.reset();
    b.version_ports.clear();
    b.project_verdicts.clear();
}

void load_facets(const ShellHooks& hooks, content::SourceId source, installed::Kind kind) {
    (void)start_job(hooks, sm::ContentFacets{source, kind});
}

void request_project_picture(Shell& shell, const ShellHooks& hooks, const std::string& url, std::uint32_t size) {
    auto& b = shell.browser;
    std::pair key{url, size};
    if (url.empty() || !b.pictures_asked.insert(key).second) return;
    // A copy in the picture cache shows at once; one under a week old is
    // all there is to it, an older one is fetched again meanwhile.
    if (hooks.call)
        if (auto cached = shell_messages::call(hooks.call, sm::CachedPicture{url, size}); cached && cached->file) {
            b.pictures[key] = BrowserState::Picture{std::move(cached->file)};
            if (!cached->stale) return;
        }
    // Never fetched in this run: the badge keeps its initial, a gallery card stays empty.
    if (!b.pictures.contains(key) && !content::check_image_url(url)) return;
    // Not started: nothing to show, as for a fetch that fails.
    (void)start_job(hooks, sm::ContentPicture{url, size});
}

bool open_start_project(Shell& shell, const ShellHooks& hooks) {
    auto& b = shell.browser;
    if (b.start_project_done || b.project || !b.start_project) return false;
    const auto row = std::ranges::find_if(b.results, [&](const content::ModrinthHit& hit) {
        return hit.id == *b.start_project || hit.slug == *b.start_project;
    });
    if (row == b.results.end()) return false;  // asked again after later answers
    b.start_project_done = true;
    // As a click on its row: the page shows the project it holds, on its first tab.
    open_result_project(shell, hooks, row->id);
    return true;
}

bool start_port_checks(Shell& shell, const ShellHooks& hooks) {
    auto& b = shell.browser;
    const auto rows = std::exchange(b.new_rows, {});
    if (b.java_target) return false;
    // Asked once a run: pending, answered or failed alike.
    std::set<list_steps::SearchHitKey> listed;
    for (const auto& [key, check] : b.port_checks) listed.insert(key);
    const auto hits = list_steps::new_search_hits(rows, listed);
    if (hits.empty()) return false;
    sm::ContentPortChecks request{{}, b.look_beyond, b.search_instance};
    for (const auto* hit : hits) request.projects.push_back({hit->source, hit->id});
    if (!start_job(hooks, request)) return false;
    for (const auto* hit : hits) b.port_checks[{hit->source, hit->id}] = BrowserState::PortCheck{};
    return true;
}

bool apply_project_answers(Shell& shell) {
    auto& b = shell.browser;
    bool counted = false;
    const auto is_open = [&](content::SourceId source, installed::Kind kind, const std::string& id) {
        return b.project == BrowserState::OpenProject{source, kind, id};
    };
    for (auto& answer : std::exchange(b.project_answers, {})) {
        std::visit(
            [&]<class M>(M& m) {
                if constexpr (std::is_same_v<M, sm::ProjectText>) {
                    if (!is_open(m.source, m.kind, m.project)) return;
                    b.project_text = std::move(m.details);
                    b.project_text_error = std::move(m.error);
                    counted = true;
                } else if constexpr (std::is_same_v<M, sm::ProjectVersions>) {
                    if (!is_open(m.source, m.kind, m.project)) return;
                    // New rows, never changed in place: a frame may still hold the old ones.
                    b.project_versions = m.error ? nullptr
                                                 : std::make_shared<const std::vector<content::ModrinthVersion>>(
                                                       std::move(m.versions));
                    b.project_versions_error = std::move(m.error);
                    b.project_verdicts = std::move(m.verdicts);
                    counted = true;
                } else if constexpr (std::is_same_v<M, sm::VersionPort>) {
                    if (!is_open(m.source, m.kind, m.project)) return;
                    counted = b.version_ports.insert(std::move(m.version)).second || counted;
                } else if constexpr (std::is_same_v<M, sm::ProjectPicture>) {
                    // Whichever page is open; an answer without a file never replaces one held.
                    // A fresh copy written over a stale one shown meanwhile comes with its own version.
                    if (!m.file) return;
                    b.pictures[{std::move(m.url), m.size}].file = std::move(m.file);
                    counted = true;
                } else if constexpr (std::is_same_v<M, sm::SourceFacets>) {
                    b.facets[{m.source, m.kind}] = BrowserState::Facets{std::move(m.choices), std::move(m.error)};
                    counted = true;
                }
            },
            answer);
    }
    return counted;
}

namespace {

// What the page does with each kind of `sm::BrowserMessage`, one function a
// kind, true when something shown changed; a kind added there without one
// here does not build.
bool receive(Shell& shell, const ShellHooks&, sm::SearchResults message) {
    auto& b = shell.browser;
    // An answer to a search a newer one replaced changes nothing.
    if (message.generation != b.search_generation) return false;
    b.searching = false;
    b.searched = true;
    if (message.error) {
        if (message.offset == 0) {
            b.results.clear();
            b.has_more = false;
        }
        b.results_error = std::move(message.error);
        b.new_rows.clear();
        return true;
    }
    b.has_more = message.hits.size() == search_page_rows;
    if (message.offset < b.results.size()) b.results.resize(message.offset);
    if (message.offset == 0) b.trust_notes.clear();
    if (message.offset == 0) b.ratings.clear();
    b.results.insert(b.results.end(), message.hits.begin(), message.hits.end());
    b.results_error.reset();
    b.new_rows = std::move(message.hits);
    if (message.offset == 0) b.native_mods.clear();
    b.native_mods.insert(message.native.begin(), message.native.end());
    const auto official = b.official.size();
    b.official.insert(message.official.begin(), message.official.end());
    // The installed rows name the game's own projects once the registry is read: they are read again.
    if (b.official.size() != official) list_changed(shell, Listing::Mods);
    b.java_target = message.java;
    return true;
}

bool receive(Shell& shell, const ShellHooks&, sm::TrustNotes message) {
    auto& b = shell.browser;
    for (auto& project : message.projects) b.trust_notes[project.id] = std::move(project.notes);
    return true;
}

bool receive(Shell& shell, const ShellHooks&, sm::Ratings message) {
    auto& b = shell.browser;
    for (auto& project : message.projects) {
        auto& kept = b.ratings[project.id];
        kept = project.rated ? std::optional(std::move(project)) : std::nullopt;
    }
    return true;
}

bool receive(Shell& shell, const ShellHooks&, sm::RegistryInstalled message) {
    auto& b = shell.browser;
    // Merged: the projects of earlier pages keep what they showed.
    for (auto& project : message.projects) {
        std::pair key{project.source, project.project};
        if (project.held)
            b.installed_state[std::move(key)] = std::move(*project.held);
        else
            b.installed_state.erase(key);
    }
    return true;
}

bool receive(Shell& shell, const ShellHooks&, sm::InstallProgress message) {
    auto& b = shell.browser;
    if (!b.current_install) return false;
    b.current_install = BrowserState::Install{std::move(message.text), message.fraction};
    return true;
}

bool receive(Shell& shell, const ShellHooks& hooks, sm::InstallDone message) {
    auto& b = shell.browser;
    b.current_install.reset();
    if (!message.failed && hooks.show_toast) hooks.show_toast(message.sentence);
    b.install_result = BrowserState::Outcome{message.failed, std::move(message.sentence)};
    installed_changed(shell);
    ++b.installs_ended;
    if (message.modpack) shell.lists_stale = true;
    // The project the page installed shows as held at once, without a new search.
    if (!message.failed && shell.mods.installing)
        for (const auto& hit : b.results)
            if (hit.id == *shell.mods.installing) b.installed_state.try_emplace({hit.source, hit.id});
    return true;
}

bool receive(Shell& shell, const ShellHooks&, sm::UpdatesFound message) {
    auto& b = shell.browser;
    b.updates.clear();
    for (auto& found : message.updates) b.updates[{found.source, std::move(found.project)}] = std::move(found.version);
    return true;
}

bool receive(Shell& shell, const ShellHooks&, sm::RevokedTurnedOff message) {
    auto& b = shell.browser;
    std::string text;
    for (const auto& line : message.lines) text += (text.empty() ? "" : "\n") + line;
    b.install_result = BrowserState::Outcome{false, std::move(text)};
    installed_changed(shell);
    return true;
}

bool receive(Shell& shell, const ShellHooks&, sm::AutoUpdated message) {
    auto& b = shell.browser;
    std::ranges::move(message.instances, std::back_inserter(b.auto_replaced));
    if (message.lines.empty()) return !message.instances.empty();
    std::string text;
    for (const auto& line : message.lines) text += (text.empty() ? "" : "\n") + line;
    b.install_result = BrowserState::Outcome{false, std::move(text)};
    installed_changed(shell);
    return true;
}

bool receive(Shell& shell, const ShellHooks&, sm::PortVerdict message) {
    auto& b = shell.browser;
    if (message.project.empty()) return false;  // a job's fault: its projects stay pending
    b.port_checks[{message.source, message.project}] =
        BrowserState::PortCheck{false,          std::move(message.version), std::move(message.error), message.failed,
                                message.partly, std::move(message.ports),   std::move(message.skipped)};
    return true;
}

bool receive(Shell& shell, const ShellHooks&, sm::ProjectIcons message) {
    if (message.projects.empty()) return false;
    shell.home_lists.mods_stale = true;
    list_changed(shell, Listing::Mods);
    return true;
}

bool receive(Shell& shell, const ShellHooks&, sm::PaletteResults message) {
    auto& b = shell.browser;
    // Kept only for the palette's own latest search while it is open.
    if (!shell.overlays.command_palette_open || message.generation != b.palette_generation) return false;
    b.palette_results = std::move(message.hits);
    b.native_mods.insert(message.native.begin(), message.native.end());
    return true;
}

template <class Answer>
constexpr bool project_answer = std::is_same_v<Answer, sm::ProjectText> || std::is_same_v<Answer, sm::ProjectVersions> ||
                                std::is_same_v<Answer, sm::SourceFacets> || std::is_same_v<Answer, sm::VersionPort> ||
                                std::is_same_v<Answer, sm::ProjectPicture>;

// The project page's answers wait: applied once the drain is over (apply_project_answers).
template <class Answer>
    requires project_answer<Answer>
bool receive(Shell& shell, const ShellHooks&, Answer answer) {
    shell.browser.project_answers.push_back(std::move(answer));
    return false;
}

}  // namespace

bool apply_browser_message(Shell& shell, const ShellHooks& hooks, sm::BrowserMessage message) {
    return std::visit([&](auto& kind) { return receive(shell, hooks, std::move(kind)); }, message);
}

}  // namespace launcher_view
