/*
 * Builds the display rows for installed content from JSON rows and carries out what a row offers:
 * switching, removing, updating and checking GitHub. installed_rows only reads the shell, while
 * the actions go out through ShellHooks, and answers from hooks.call are handled at once. Removals
 * leave their outcome in home_lists.mods_notice and mark the list stale. A running install, seen
 * as browser.current_install, disables several buttons and makes some of the actions return
 * without doing anything.
 */
#include "launcher_view/installed_rows.hpp"

#include <algorithm>

#include "blocks/blocks.hpp"
#include "i18n/i18n.hpp"
#include "launcher_view/browser.hpp"
#include "launcher_view/flat_mods.hpp"
#include "launcher_view/github.hpp"
#include "launcher_view/glass_mods.hpp"
#include "launcher_view/home_lists.hpp"
#include "launcher_view/shell.hpp"
#include "shell_messages/mod_calls.hpp"

namespace launcher_view {
namespace {

// A missing field and one that is not a boolean both read as false, so callers need no check of
// their own.
bool flag_at(const json::Value& row, std::string_view name) {
    const auto* field = row.find(name);
    return field && field->as_bool() && *field->as_bool();
}

// Only 0, 1 and 2 are cast to SourceId. A missing field, another type or a number such as 3 gives
// no source, and callers then offer no update.
std::optional<content::SourceId> source_at(const json::Value& row) {
    const auto* field = row.find("source");
    if (!field || !field->as_u64() || *field->as_u64() > 2) return std::nullopt;
    return static_cast<content::SourceId>(*field->as_u64());
}

std::string joined(const std::vector<std::string>& parts) {
    // An empty part keeps its place.
    std::string out;
    // The separator goes before each part but the first, so "a", "" and "b" give "a ·  · b".
    for (std::size_t i = 0; i < parts.size(); ++i) out += (i ? " \u00b7 " : "") + parts[i];
    return out;
}

}  // namespace

// Gives one row for each JSON row, in the same order. A row takes one of three shapes, tested in
// this order: local file, GitHub mod, then content with a source. The first two end with continue,
// so a row flagged both local and github is shown as local.
std::vector<InstalledRow> installed_rows(const Shell& shell, const json::Array& rows,
                                         const std::optional<std::string>& armed, const std::string& instance,
                                         const std::optional<std::string>& instance_id) {
    const bool busy = shell.browser.current_install.has_value();
    const auto& switching = shell.home_lists.mods_switching;
    std::vector<InstalledRow> out;
    out.reserve(rows.size());
    for (const auto& row : rows) {
        InstalledRow r;
        r.project = json::text_at(row, {"project"}).value_or("");
        r.title = json::text_at(row, {"title"}).value_or("");
        // The icon stays unset when the text is missing or empty, so a reader of the row can tell
        // that there is none.
        if (auto icon = json::text_at(row, {"icon"}).value_or(""); !icon.empty()) r.icon = std::move(icon);
        r.initial = blocks::badge_initial(r.title);
        r.switchable = flag_at(row, "switchable");
        r.on = flag_at(row, "on");
        // The switch stays disabled while the project is listed in mods_switching, which keeps a
        // second switch from being asked before the first has ended.
        r.switch_enabled = r.switchable && std::ranges::find(switching, r.project) == switching.end();
        // An empty optional equals no string, so with nothing armed this is false even for a row
        // without a project.
        r.armed = armed == r.project;
        r.github = flag_at(row, "github");
        r.local = flag_at(row, "local");
        // Only local and GitHub rows wait for a running install or GitHub request. Other rows stay
        // removable, because remove_installed leaves the refusal to the program.
        r.remove_enabled = !(r.local || r.github) || (!busy && !shell.github.busy);
        r.switch_id = "mods-switch-" + r.project;
        r.remove_id = "mods-remove-" + r.project;
        if (r.local) {
            const auto file = json::text_at(row, {"path"}).value_or("");
            // Local rows replace both ids set above. The remove id is built from the file path,
            // while the switch id still uses the project.
            r.switch_id = "native-switch-" + r.project;
            r.remove_id = "native-remove-" + file;
            const auto version = json::text_at(row, {"version"}).value_or("");
            const auto from = i18n::translate_with("Local file \u00b7 {file}", {{"file", file}});
            r.detail = version.empty() ? from : version + " \u00b7 " + from;
            if (!instance.empty())
                r.lines.push_back(i18n::translate_with("Installed in {instance}", {{"instance", instance}}));
            out.push_back(std::move(r));
            continue;
        }
        if (r.github) {
            const auto tag = json::text_at(row, {"tag"}).value_or("");
            const auto commit = json::text_at(row, {"commit"}).value_or("");
            // A tag is preferred. Without one the first seven characters of the commit stand in,
            // so commit "0123456789" gives "owner/repo @ 0123456". A shorter or empty commit is
            // taken whole.
            const auto label = json::text_at(row, {"owner"}).value_or("") + "/" +
                               json::text_at(row, {"repo"}).value_or("") + " @ " +
                               (tag.empty() ? commit.substr(0, 7) : tag);
            r.detail = json::text_at(row, {"version"}).value_or("");
            r.lines.push_back(i18n::translate_with("from GitHub: {source}", {{"source", label}}));
            r.github_source = json::text_at(row, {"tree_url"}).value_or("");
            const auto& g = shell.github;
            // An answer holds for the instance it was asked in only.
            if (const auto found = g.available_updates.find(r.project);
                found != g.available_updates.end() && g.target_instance == instance_id)
                r.github_update = i18n::translate_with("Update to {version}", {{"version", found->second.label}});
            r.github_check_enabled = !g.busy && !busy;
            out.push_back(std::move(r));
            continue;
        }
        std::vector<std::string> parts;
        if (const auto verdict = json::text_at(row, {"verdict"}).value_or(""); !verdict.empty())
            parts.emplace_back(i18n::translate(verdict));
        parts.push_back(json::text_at(row, {"number"}).value_or(""));
        std::vector<std::string> from;
        if (const auto name = json::text_at(row, {"source_label"}).value_or(""); !name.empty())
            from.push_back(i18n::translate_with("from {source}", {{"source", name}}));
        if (flag_at(row, "dependency")) from.emplace_back(i18n::translate("needed by another pack"));
        if (!from.empty()) {
            std::string both = from.front();
            // from holds at most two entries, so front and back cover both: "from X, needed by
            // another pack".
            if (from.size() > 1) both += ", " + from.back();
            parts.push_back(std::move(both));
        }
        parts.push_back(json::text_at(row, {"file"}).value_or(""));
        r.detail = joined(parts);
        r.open_folder = flag_at(row, "native");
        if (flag_at(row, "native") && !instance.empty())
            r.lines.push_back(i18n::translate_with("Installed in {instance}", {{"instance", instance}}));
        if (const auto* skipped = row.find("skipped"); skipped && skipped->as_array())
            for (const auto& item : *skipped->as_array())
                if (item.as_string())
                    r.lines.push_back(
                        i18n::translate_with("Not ported: {item}", {{"item", std::string(item.as_string()->view())}}));
        if (const auto checksum = json::text_at(row, {"checksum"}).value_or(""); !checksum.empty())
            r.checksum = i18n::translate_with("checked: {checksum}", {{"checksum", short_checksum(checksum)}});
        // Updates are keyed by source and project together, so the same project id from another
        // source does not match.
        if (const auto source = source_at(row))
            if (const auto found = shell.browser.updates.find({*source, r.project}); found != shell.browser.updates.end()) {
                r.update = i18n::translate_with("Update to {version}", {{"version", found->second}});
                // The update text still shows during an install; only its button is disabled.
                r.update_enabled = !busy;
            }
        out.push_back(std::move(r));
    }
    return out;
}

// Flips one row. Rows switched by "file" or "line" and GitHub rows are settled here through
// hooks.call; the others are handed to switch_content with the job starter.
void switch_installed(Shell& shell, const ShellHooks& hooks, const std::string& instance_id, const std::string& folder,
                      const json::Value& row) {
    if (!flag_at(row, "switchable")) return;
    const auto project = json::text_at(row, {"project"}).value_or("");
    // The wanted state is the opposite of the one the row shows, so a row drawn before a change
    // asks for the opposite of that older state.
    const bool on = !flag_at(row, "on");
    auto& lists = shell.home_lists;
    const auto by = json::text_at(row, {"switch_by"}).value_or("");
    if (by != "file" && by != "line" && !flag_at(row, "github")) {
        switch_content(lists, hooks.start_job, instance_id, project, on);
        return;
    }
    // Switched at once: a Java Edition instance's jar by its name (never onto
    // its twin); a native mod from GitHub or a bundle the browser did not
    // install by its line of torvane-mods.txt.
    const auto error_of = [](const auto& answer) {
        return answer ? std::optional<std::string>() : std::optional(answer.error().message());
    };
    // This text stands only when hooks.call is empty. Either branch below replaces it, with
    // nothing on success or with the message of the failed call.
    std::optional<std::string> error = "no program to ask";
    if (hooks.call && by == "file") {
        json::Object request;
        request.emplace_back("instance", instance_id);
        request.emplace_back("path", json::text_at(row, {"path"}).value_or(""));
        request.emplace_back("enabled", on);
        error = error_of(hooks.call("switch-mod-file", json::Value(std::move(request))));
    } else if (hooks.call) {
        error = error_of(shell_messages::call(
            hooks.call, shell_messages::SwitchNativeMod{folder, project, on, flag_at(row, "github")}));
    }
    // The direct answer is put into the ContentSwitched shape, so content_switched deals with the
    // outcome and this function sets no notice itself.
    shell_messages::ContentSwitched told{project, json::text_at(row, {"title"}).value_or(""), on};
    // A row without a title is reported under its project id, so the message still names
    // something.
    if (told.title.empty()) told.title = project;
    if (error) told.error = std::move(*error);
    content_switched(lists, std::move(told));
}

// Asks the program to remove one project and waits for the answer. Both outcomes end in a notice
// and a stale list; only a success also shows the toast and forgets the installed project.
void remove_installed(Shell& shell, const ShellHooks& hooks, const std::string& instance_id, const std::string& project) {
    // While an install runs the program refuses a busy folder with why.
    if (!hooks.call) return;
    json::Object request;
    request.emplace_back("instance", instance_id);
    request.emplace_back("project", project);
    auto answer = hooks.call("remove-content", json::Value(std::move(request)));
    auto& lists = shell.home_lists;
    if (!answer) {
        // The second half of the pair marks the notice as a failure when true and as a success
        // when false.
        lists.mods_notice = std::pair(answer.error().message(), true);
    } else {
        auto text = i18n::translate_with("Removed {name}.", {{"name", json::text_at(*answer, {"title"}).value_or("")}});
        // The toast has to come before the next line, which moves the text away.
        if (hooks.show_toast) hooks.show_toast(text);
        lists.mods_notice = std::pair(std::move(text), false);
        // Its result row offers the install again.
        forget_installed(shell, project);
    }
    // Also marked after a refusal, so what the list shows is not taken as current just because the
    // call failed.
    lists.mods_stale = true;
    ++lists.mods_changes;
}

// Unlike remove_installed, this returns silently while an install runs. The file path is sent
// along with the id, and the title in the notice comes from the row, not from the answer.
void remove_local_native(Shell& shell, const ShellHooks& hooks, const std::string& folder, const json::Value& row) {
    if (shell.browser.current_install || !hooks.call || !flag_at(row, "local")) return;
    auto answer = shell_messages::call(hooks.call, shell_messages::RemoveNativeMod{
                                                       .folder = folder,
                                                       .id = json::text_at(row, {"project"}).value_or(""),
                                                       .file = json::text_at(row, {"path"}).value_or(""),
                                                       .from_github = false});
    auto& lists = shell.home_lists;
    if (!answer)
        lists.mods_notice = std::pair(answer.error().message(), true);
    else
        lists.mods_notice = std::pair(
            i18n::translate_with("Removed {name}.", {{"name", json::text_at(row, {"title"}).value_or("")}}), false);
    lists.mods_stale = true;
    ++lists.mods_changes;
}

void update_installed(Shell& shell, const ShellHooks& hooks, const std::optional<std::string>& instance,
                      const json::Value& row) {
    auto& b = shell.browser;
    const auto source = source_at(row);
    const auto project = json::text_at(row, {"project"}).value_or("");
    // The update must still be listed: a second click after the erase below finds nothing and
    // returns.
    if (b.current_install || !source || !b.updates.contains({*source, project})) return;
    // One row goes through the same route as updating everything, as a list with a single entry.
    if (auto started = update_all_content(shell, hooks,
                                          {{project, *source, json::text_at(row, {"title"}).value_or("")}}, instance);
        !started) {
        b.install_result = BrowserState::Outcome{true, started.error().message()};
        return;
    }
    // Reached only when the update started. A failed start leaves the offer in place, so it can be
    // tried again.
    shell.mods.installing = project;
    b.updates.erase({*source, project});
}

// Asks GitHub about the row's owner and repo, passing the project and the instance. Only a request
// that could not be made is reported here, in github.result.
void check_github_mod(Shell& shell, const ShellHooks& hooks, const std::optional<std::string>& instance,
                      const json::Value& row) {
    if (!flag_at(row, "github") || shell.browser.current_install) return;
    const auto link = "https://github.com/" + json::text_at(row, {"owner"}).value_or("") + "/" +
                      json::text_at(row, {"repo"}).value_or("");
    if (auto asked = ask_github(shell, hooks, link, json::text_at(row, {"project"}).value_or(""), instance); !asked)
        shell.github.result = GithubState::Outcome{true, asked.error().message()};
}

}  // namespace launcher_view
