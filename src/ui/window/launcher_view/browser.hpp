// The content browser's state as its jobs' answers leave it, and the starts
// of those jobs: searches by page, installs, update checks and the command
// palette's registry search. The pages draw from this record.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/error.hpp"
#include "content/sources.hpp"
#include "shell_messages/browser_message.hpp"

namespace launcher_view {

struct Shell;
struct ShellHooks;

// A full page of search rows: one more page may follow.
inline constexpr std::uint64_t search_page_rows = 20;

struct BrowserState {
    bool searching = false;
    bool searched = false;
    bool has_more = false;
    std::uint64_t search_generation = 0;
    std::vector<content::ContentHit> results;
    std::optional<std::string> results_error;
    // The rows the last answer added, for the checks that follow a search.
    std::vector<content::ContentHit> new_rows;
    // The registry's trust notes by project id.
    std::map<std::string, std::vector<std::string>> trust_notes;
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
    // The command palette's registry search: its latest generation and answer.
    std::uint64_t palette_generation = 0;
    std::optional<std::vector<content::ContentHit>> palette_results;
};

// What an install is asked to put where; none of `instance` is the selected one.
struct InstallAsk {
    std::string project = {};
    std::string title = {};
    content::SourceId source = content::SourceId::Modrinth;
    installed::Kind kind = installed::Kind::Mod;
    std::optional<std::string> instance = std::nullopt;
    std::optional<std::string> world = std::nullopt;
    bool everything = false;
};
struct UpdateAsk {
    std::string project;
    content::SourceId source = content::SourceId::Modrinth;
    std::string title;
};

// A search of one page: offset 0 starts the list again, a later offset adds
// the page after the rows already shown. Only the newest search's answer counts.
void search_content(Shell& shell, const ShellHooks& hooks, const content::ModSearch& search, content::SourceId source,
                    const std::optional<std::string>& instance);
// One project installed; refused while another install of the browser runs.
base::Result<void> install_content(Shell& shell, const ShellHooks& hooks, const InstallAsk& ask);
base::Result<void> update_all_content(Shell& shell, const ShellHooks& hooks, const std::vector<UpdateAsk>& items,
                                      const std::optional<std::string>& instance);
// The instance's updates and revoked registry content, checked again.
void check_target(const ShellHooks& hooks, const std::optional<std::string>& instance);
// The palette's registry mods for `query`, under the palette's generation.
void palette_search(Shell& shell, const ShellHooks& hooks, std::uint64_t generation, const std::string& query);

// Applies one answer of the browser channel; true when the window must redraw.
bool apply_browser_message(Shell& shell, const ShellHooks& hooks, shell_messages::BrowserMessage message);

}  // namespace launcher_view
