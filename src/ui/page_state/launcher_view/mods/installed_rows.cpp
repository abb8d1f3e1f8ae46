#include "launcher_view/mods/installed_rows.hpp"

#include <algorithm>

#include "blocks/blocks.hpp"
#include "content/content_switches.hpp"
#include "i18n/i18n.hpp"
#include "launcher_view/home/home_lists.hpp"
#include "launcher_view/mods/browser.hpp"
#include "launcher_view/mods/flat_mods.hpp"
#include "launcher_view/mods/github.hpp"
#include "launcher_view/mods/glass_mods.hpp"
#include "launcher_view/shell/shell_state.hpp"
#include "shell_messages/mod_calls.hpp"

namespace launcher_view {
namespace {

std::optional<content::SourceId> source_of(const shell_messages::ModRow& row) {
    if (!row.source || *row.source > 2) return std::nullopt;
    return static_cast<content::SourceId>(*row.source);
}

std::string joined(const std::vector<std::string>& parts) {
    // An empty part keeps its place.
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i) out += (i ? " \u00b7 " : "") + parts[i];
    return out;
}

// Every content action's result, wherever it was asked, is the mod pages'
// one notice: their status line and Home's Mods tab show it.
void tell(Shell& shell, std::string text, bool failed) {
    shell.browser.install_result = BrowserState::Outcome{failed, std::move(text)};
}

// Done or refused, every list of the instance's content reads it again.
void content_changed(Shell& shell) {
    shell.browser.installed_stale = true;
    auto& lists = shell.home_lists;
    lists.mods_stale = true;
    lists.mods_invalid = true;
    list_changed(shell, Listing::Mods);
}

}  // namespace

std::vector<InstalledRow> installed_rows(const Shell& shell, const std::vector<shell_messages::ModRow>& rows,
                                         const std::optional<std::string>& armed, const std::string& instance,
                                         const std::optional<std::string>& instance_id, const std::string& folder) {
    const bool busy = shell.browser.current_install.has_value();
    const auto& switching = shell.home_lists.mods_switching;
    std::vector<InstalledRow> out;
    out.reserve(rows.size());
    for (const auto& row : rows) {
        InstalledRow r;
        r.project = row.project;
        r.title = row.title;
        if (row.icon && !row.icon->path.empty()) r.icon = *row.icon;
        r.initial = blocks::badge_initial(r.title);
        r.switchable = row.switchable;
        r.on = row.on;
        r.switch_enabled = r.switchable && std::ranges::find(switching, r.project) == switching.end();
        r.armed = armed == r.project;
        r.github = row.github;
        r.local = row.local;
        r.remove_enabled = !(r.local || r.github) || (!busy && !shell.github.busy);
        r.switch_id = "mods-switch-" + r.project;
        r.remove_id = "mods-remove-" + r.project;
        // A native mod's row: its version over where it came from, with the
        // native controls by its id and its bundle's path.
        if (r.local || r.github) {
            r.switch_id = "native-switch-" + r.project;
            r.remove_id = "native-remove-" + row.path.value_or("");
            r.detail = row.version.value_or("");
            r.armed = native_remove_armed(shell, folder, row.path.value_or(""));
        }
        if (r.local) {
            r.lines.push_back(i18n::translate_with("Local file \u00b7 {file}", {{"file", row.path.value_or("")}}));
            out.push_back(std::move(r));
            continue;
        }
        if (r.github) {
            const auto tag = row.tag.value_or("");
            const auto commit = row.commit.value_or("");
            const auto label =
                row.owner.value_or("") + "/" + row.repo.value_or("") + " @ " + (tag.empty() ? commit.substr(0, 7) : tag);
            r.lines.push_back(i18n::translate_with("from GitHub: {source}", {{"source", label}}));
            r.github_source = row.tree_url.value_or("");
            const auto& g = shell.github;
            // An answer holds for the instance it was asked in only.
            if (const auto* newer = github_update_for(g, r.project, instance_id))
                r.github_update = i18n::translate_with("Update to {version}", {{"version", newer->label}});
            r.github_check_enabled = !g.busy && !busy;
            out.push_back(std::move(r));
            continue;
        }
        std::vector<std::string> parts;
        if (row.verdict && !row.verdict->empty()) parts.emplace_back(i18n::translate(*row.verdict));
        parts.push_back(row.number.value_or(""));
        std::vector<std::string> from;
        if (row.source_label && !row.source_label->empty())
            from.push_back(i18n::translate_with("from {source}", {{"source", *row.source_label}}));
        if (row.dependency.value_or(false)) from.emplace_back(i18n::translate("needed by another pack"));
        if (!from.empty()) {
            std::string both = from.front();
            if (from.size() > 1) both += ", " + from.back();
            parts.push_back(std::move(both));
        }
        parts.push_back(row.file.value_or(""));
        r.detail = joined(parts);
        r.open_folder = row.native;
        if (row.native && !instance.empty())
            r.lines.push_back(i18n::translate_with("Installed in {instance}", {{"instance", instance}}));
        for (const auto& item : row.skipped.value_or(std::vector<std::string>{}))
            r.lines.push_back(i18n::translate_with("Not ported: {item}", {{"item", item}}));
        // Every installed entry says what was checked, an entry without a checksum too.
        r.checksum = i18n::translate_with("checked: {checksum}", {{"checksum", short_checksum(row.checksum.value_or(""))}});
        if (const auto source = source_of(row))
            if (const auto found = shell.browser.updates.find({*source, r.project}); found != shell.browser.updates.end()) {
                r.update = i18n::translate_with("Update to {version}", {{"version", found->second}});
                r.update_enabled = !busy;
            }
        out.push_back(std::move(r));
    }
    return out;
}

void switch_installed(Shell& shell, const ShellHooks& hooks, const std::string& instance_id, const std::string& folder,
                      const shell_messages::ModRow& row, ToldOn where) {
    if (!row.switchable) return;
    const auto& project = row.project;
    const bool on = !row.on;
    auto& lists = shell.home_lists;
    const auto by = row.switch_by.value_or("");
    // A game instance's entry is switched by the mod its file names; a file
    // outside torvane-mods and torvane-native-mods names none, so there is
    // nothing to switch and the last notice stays.
    if (by == "entry" && !content::mod_id_from_install_path(row.path.value_or(""))) return;
    if (by != "file" && by != "line" && !row.github) {
        // The job turns it the other way from the state it reads, whatever the row shows.
        if (auto started = switch_content(lists, hooks.start_job, instance_id, project); !started)
            tell(shell, started.error().message(), true);
        return;
    }
    // Switched at once: a Java Edition instance's jar by its name (never onto
    // its twin); a native mod from GitHub or a bundle the browser did not
    // install by its line of torvane-mods.txt.
    std::optional<std::string> failed = "no program to ask";
    if (hooks.call && by == "file") {
        auto switched =
            shell_messages::call(hooks.call, shell_messages::SwitchModFile{instance_id, row.path.value_or(""), on});
        failed = switched ? std::nullopt : std::optional(switched.error().message());
    } else if (hooks.call) {
        auto switched =
            shell_messages::call(hooks.call, shell_messages::SwitchNativeMod{folder, project, on, row.github});
        failed = switched ? std::nullopt : std::optional(switched.error().message());
    }
    // A refusal is the notice. On the Mods page a jar's switch says its new
    // state; under the Mods tab it, and anywhere a native mod's (which the
    // game reads by its line), only clears an earlier notice.
    if (failed)
        tell(shell, std::move(*failed), true);
    else if (by == "file" && where == ToldOn::ModsPage)
        tell(shell, switched_sentence(row.title, on), false);
    else
        shell.browser.install_result.reset();
    content_changed(shell);
}

bool remove_installed(Shell& shell, const ShellHooks& hooks, const std::string& instance_id, const std::string& project,
                      ToldOn) {
    // While an install runs the program refuses a busy folder with why.
    if (!hooks.call) return false;
    auto answer = shell_messages::call(hooks.call, shell_messages::RemoveContent{instance_id, project});
    if (!answer) {
        tell(shell, answer.error().message(), true);
    } else {
        auto text = i18n::translate_with("Removed {name}.", {{"name", answer->title.empty() ? project : answer->title}});
        if (hooks.show_toast) hooks.show_toast(text);
        tell(shell, std::move(text), false);
        // Its result row offers the install again.
        forget_installed(shell, project);
    }
    // Done or refused, the Mods page's armed removal is spent.
    shell.mods.armed_remove.reset();
    content_changed(shell);
    return answer.has_value();
}

bool native_remove_armed(const Shell& shell, const std::string& folder, const std::string& key) {
    return shell.github.armed_native_remove == GithubState::ArmedNative{folder, key};
}

void click_native_remove(Shell& shell, const ShellHooks& hooks, const std::string& instance_id,
                         const std::string& folder, const shell_messages::ModRow& row, ToldOn where) {
    const auto key = row.path.value_or("");
    auto& armed = shell.github.armed_native_remove;
    if (!native_remove_armed(shell, folder, key)) {
        armed = GithubState::ArmedNative{folder, key};
        return;
    }
    armed.reset();
    if (row.local)
        remove_local_native(shell, hooks, folder, row, where);
    else
        remove_installed(shell, hooks, instance_id, row.project, where);
}

void remove_local_native(Shell& shell, const ShellHooks& hooks, const std::string& folder,
                         const shell_messages::ModRow& row, ToldOn) {
    if (shell.browser.current_install || !hooks.call || !row.local) return;
    auto answer = shell_messages::call(hooks.call, shell_messages::RemoveNativeMod{
                                                       .folder = folder,
                                                       .id = row.project,
                                                       .file = row.path.value_or(""),
                                                       .from_github = false});
    if (!answer)
        tell(shell, answer.error().message(), true);
    else
        tell(shell, i18n::translate_with("Removed {name}.", {{"name", row.title}}), false);
    content_changed(shell);
}

void update_installed(Shell& shell, const settings::Settings& settings, const ShellHooks& hooks,
                      const std::optional<std::string>& instance, const shell_messages::ModRow& row) {
    const auto source = source_of(row);
    if (shell.browser.current_install || !source) return;
    const auto kind = row.kind && *row.kind <= static_cast<std::uint64_t>(installed::Kind::DataPack)
                          ? static_cast<installed::Kind>(*row.kind)
                          : installed::Kind::Mod;
    InstallAsk ask{.project = row.project, .title = row.title, .source = *source, .kind = kind, .instance = instance};
    if (kind == installed::Kind::DataPack) ask.world = shell.mods.world;
    start_page_install(shell, settings, hooks, ask);
}

void check_github_mod(Shell& shell, const ShellHooks& hooks, const std::optional<std::string>& instance,
                      const shell_messages::ModRow& row) {
    if (!row.github || shell.browser.current_install) return;
    const auto link = "https://github.com/" + row.owner.value_or("") + "/" + row.repo.value_or("");
    if (auto asked = ask_github(shell, hooks, link, row.project, instance); !asked)
        shell.github.result = GithubState::Outcome{true, asked.error().message()};
}

}  // namespace launcher_view
