// Adding native mods from GitHub on the Mods page: the view's state as the
// GitHub jobs' answers leave it, and the starts of those jobs.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/error.hpp"
#include "settings/record.hpp"
#include "shell_messages/github_message.hpp"

namespace launcher_view {

struct Shell;
struct ShellHooks;

struct GithubState {
    enum class Step : std::uint8_t { Idle = 0, TrustPrompt = 2, ChooseMods = 3 };
    Step step = Step::Idle;
    // A look-up or install under way.
    bool busy = false;
    // The link of the look-up under way, none while an install runs.
    std::optional<std::string> asking;
    struct Outcome {
        bool failed = false;
        std::string text;
    };
    std::optional<Outcome> result;
    // The repository of the trust prompt or the choice, as the program resolved it.
    std::optional<shell_messages::GithubRepo> repo;
    std::vector<shell_messages::GithubModChoice> choices;
    // The installed mod the prompt's release updates, when it is an update.
    std::optional<std::string> updating;
    // Newer releases of installed mods, by mod id, and the instance they were
    // found in (inner none: the game's own folder; unset before the first).
    std::map<std::string, shell_messages::GithubRepo> available_updates;
    std::optional<std::optional<std::string>> updates_for;
    // The instance the view works in (none: the selected one), and the one
    // whose native mods the page lists again once `native_list_stale` is set.
    std::optional<std::string> target_instance;
    std::optional<std::string> list_instance;
    bool native_list_stale = false;
    // An install went in: the page empties its repository field.
    bool clear_repo_field = false;
    // The native mod row whose Remove was clicked once, by its bundle's path
    // in the instance folder it was armed in: the Mods page and Home's Mods
    // tab show and take this one, and a second click removes it only there.
    struct ArmedNative {
        std::string folder;
        std::string key;
        bool operator==(const ArmedNative&) const = default;
    };
    std::optional<ArmedNative> armed_native_remove;
};

// Looks the typed repository up for the trust prompt; with a mod id, checks
// that installed mod's source for a newer release instead.
base::Result<void> ask_github(Shell& shell, const ShellHooks& hooks, const std::string& text,
                              const std::optional<std::string>& mod_id, const std::optional<std::string>& instance);
// Installs the prompt's repository, the mod picked among its choices when given.
base::Result<void> install_github(Shell& shell, const ShellHooks& hooks, const std::optional<std::string>& mod_id);
// The newer release recorded for an installed mod of `instance`, offered in
// the trust prompt; nothing when the answers are another instance's.
bool offer_github_update(Shell& shell, const std::string& mod_id, const std::optional<std::string>& instance);
// The newer release recorded for an installed mod of `instance`, if any.
const shell_messages::GithubRepo* github_update_for(const GithubState& g, const std::string& mod_id,
                                                    const std::optional<std::string>& instance);
// The page now works in `instance`: answers found in another one are dropped,
// and so is a prompt offering one of them.
void settle_github_updates(Shell& shell, const std::optional<std::string>& instance);
void cancel_github(Shell& shell);

bool apply_github_message(Shell& shell, settings::Settings& settings, const ShellHooks& hooks,
                          shell_messages::GithubMessage message);

}  // namespace launcher_view
