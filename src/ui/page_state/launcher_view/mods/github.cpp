/*
 * Starts the GitHub look-up and install jobs and folds their answers into `shell.github`. A start
 * sets `busy`, which refuses another start until `apply_github_message` clears it and moves `step`
 * between idle, trust prompt and choice. Newer releases are kept per instance, and
 * `offer_github_update` turns a recorded one into a trust prompt without starting a job.
 * `target_instance`, set by a look-up or an offer, ties the later install and its answer to one
 * instance.
 */
#include "launcher_view/mods/github.hpp"

#include <type_traits>

#include "i18n/i18n.hpp"
#include "launcher_view/shell/shell_state.hpp"
#include "shell_messages/server_requests.hpp"

namespace launcher_view {
namespace {

namespace sm = shell_messages;

// Update answers belong to one instance: answers of another are dropped first.
void keep_updates_of(GithubState& g, const std::optional<std::string>& instance) {
    // The outer optional tells "nothing recorded yet" from the game's own folder, so a first call
    // with no instance still gets past this test and records it.
    if (g.updates_for && *g.updates_for == instance) return;
    g.updates_for = instance;
    g.available_updates.clear();
}

}  // namespace

base::Result<void> ask_github(Shell& shell, const ShellHooks& hooks, const std::string& text,
                              const std::optional<std::string>& mod_id, const std::optional<std::string>& instance) {
    auto& g = shell.github;
    if (g.busy) return busy_failure();
    // The start comes before any change of state: when it fails, the last outcome, the step and
    // the target instance stay as they were.
    TORVANE_TRY(start_job(hooks, sm::GithubAsk{text, mod_id, instance}));
    g.busy = true;
    g.asking = text;
    g.result.reset();
    g.target_instance = instance;
    return {};
}

base::Result<void> install_github(Shell& shell, const ShellHooks& hooks, const std::optional<std::string>& mod_id) {
    auto& g = shell.github;
    if (g.busy) return busy_failure();
    if (!g.repo || g.step == GithubState::Step::Idle) return base::fail("no GitHub repository is offered");
    // The named mod goes by rank: the caller's pick, else the mod being updated. With neither, a
    // choice asks for all mods, while a plain trust prompt names none and leaves `all` false.
    sm::GithubInstall request{*g.repo, g.target_instance, std::nullopt, false};
    // An update puts in the mod it updates; a choice, the one picked.
    if (const auto& named = mod_id ? mod_id : g.updating) request.mod_id = named;
    // Among several mods, none picked is every one of them.
    else if (g.step == GithubState::Step::ChooseMods) request.all = true;
    // A choice installs from what its source's download left, not a new one.
    if (g.step == GithubState::Step::ChooseMods)
        for (const auto& mod : g.choices)
            if (!mod.bundle.empty()) request.bundles.push_back(mod.bundle);
    TORVANE_TRY(start_job(hooks, request));
    g.busy = true;
    g.asking.reset();
    // The last outcome stays until this one's arrives.
    return {};
}

// The pointer leads into `available_updates`, so it must not be kept past a change to that map;
// `offer_github_update` copies the release out at once.
const sm::GithubRepo* github_update_for(const GithubState& g, const std::string& mod_id,
                                        const std::optional<std::string>& instance) {
    if (!g.updates_for || *g.updates_for != instance) return nullptr;
    const auto found = g.available_updates.find(mod_id);
    return found == g.available_updates.end() ? nullptr : &found->second;
}

bool offer_github_update(Shell& shell, const std::string& mod_id, const std::optional<std::string>& instance) {
    auto& g = shell.github;
    const auto* newer = github_update_for(g, mod_id, instance);
    // A running job still owns `repo`, `step` and `target_instance`, so nothing is offered over
    // it.
    if (g.busy || !newer) return false;
    g.step = GithubState::Step::TrustPrompt;
    g.repo = *newer;
    g.updating = mod_id;
    g.choices.clear();
    // The update goes into the instance it was found for.
    g.target_instance = instance;
    return true;
}

void settle_github_updates(Shell& shell, const std::optional<std::string>& instance) {
    auto& g = shell.github;
    if (g.updates_for && *g.updates_for == instance) return;
    keep_updates_of(g, instance);
    // A prompt for an update belongs to the instance just left. While its install runs it stays,
    // and the job's answer closes it.
    if (g.updating && !g.busy) cancel_github(shell);
}

// Leaves `busy`, `result`, `target_instance` and the recorded updates alone. The answer handler
// relies on that: it reads `target_instance` after calling this.
void cancel_github(Shell& shell) {
    auto& g = shell.github;
    g.step = GithubState::Step::Idle;
    g.repo.reset();
    g.choices.clear();
    g.updating.reset();
}

bool apply_github_message(Shell& shell, settings::Settings& settings, const ShellHooks& hooks, sm::GithubMessage message) {
    auto& g = shell.github;
    g.busy = false;
    std::visit(
        [&]<class M>(M& m) {
            if constexpr (std::is_same_v<M, sm::RepoChoices>) {
                // `updating` is not cleared here, so when an update leads to a choice, an install
                // with no pick still names the mod being updated.
                g.step = GithubState::Step::ChooseMods;
                g.repo = std::move(m.repo);
                g.choices = std::move(m.mods);
            } else if constexpr (std::is_same_v<M, sm::RepoFailed>) {
                cancel_github(shell);
                g.result = GithubState::Outcome{true, std::move(m.error)};
            } else if constexpr (std::is_same_v<M, sm::RepoAnswer>) {
                // The order of the tests matters: an error wins, then a mod id marks the answer to
                // an update check, and only an answer without one opens the trust prompt for its
                // repository.
                if (m.error) {
                    cancel_github(shell);
                    g.result = GithubState::Outcome{true, std::move(*m.error)};
                } else if (m.mod_id) {
                    g.step = GithubState::Step::Idle;
                    if (m.current || !m.repo)
                        g.result = GithubState::Outcome{
                            false, i18n::translate_with("{id} is up to date.", {{"id", *m.mod_id}})};
                    else {
                        // The answer is about the instance the check was asked in.
                        keep_updates_of(g, g.target_instance);
                        g.available_updates[*m.mod_id] = std::move(*m.repo);
                    }
                } else if (m.repo) {
                    g.step = GithubState::Step::TrustPrompt;
                    g.repo = std::move(m.repo);
                    g.updating.reset();
                    g.choices.clear();
                }
            } else if constexpr (std::is_same_v<M, sm::InstallFinished>) {
                cancel_github(shell);
                if (!m.failed) {
                    g.clear_repo_field = true;
                    g.updates_for = g.target_instance;
                    // One of these releases may be the one just installed, so all are dropped and
                    // later checks fill the map again.
                    g.available_updates.clear();
                    // The program noted the notice too; the window's copy follows
                    // so a later save keeps it.
                    settings.native_mods_noticed = true;
                    // The hook may be unset. A failed save is kept in its own field and does not
                    // turn the install's outcome into a failure.
                    if (hooks.save_settings) {
                        auto saved = hooks.save_settings(settings);
                        if (saved) shell.settings_save_error.reset();
                        else shell.settings_save_error = saved.error().message();
                    }
                }
                // From here on a failed install is treated like a finished one: the lists are read
                // again and its sentence is shown.
                g.native_list_stale = true;
                // The native mods listed on the home and Mods pages are read again at once.
                shell.home_lists.mods_stale = true;
                shell.home_lists.mods_invalid = true;
                list_changed(shell, Listing::Mods);
                g.list_instance = g.target_instance;
                g.result = GithubState::Outcome{m.failed, std::move(m.sentence)};
            }
        },
        message);
    return true;
}

}  // namespace launcher_view
