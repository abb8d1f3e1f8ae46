/*
 * Keeps the state of the one export panel in the shell and turns it into what is drawn. Opening
 * reads the instance's worlds, the choices change the panel in place, and a start copies them into
 * a job request. The job answers later through export_done, matched by the opening's number, since
 * the panel may have been closed or replaced by then. The view is a separate copy with translated
 * texts.
 */
#include "launcher_view/home/export_panel.hpp"

#include <utility>

#include "i18n/i18n.hpp"
#include "launcher_view/shell/shell_state.hpp"
#include "shell_messages/call_message.hpp"
#include "shell_messages/content_requests.hpp"

namespace launcher_view {

void toggle_export_panel(Shell& shell, const ShellHooks& hooks, const std::string& instance) {
    if (shell.export_panel) {
        shell.export_panel.reset();
        return;
    }
    if (instance.empty()) return;
    // Each opening takes a new number, even for the same instance, and that number is how a late
    // answer is told from a current one.
    ExportPanel panel{instance, {}, ExportFormat::Mrpack, false, std::nullopt, ++shell.export_openings};
    auto listed = hooks.call ? shell_messages::call(hooks.call, shell_messages::HomeWorlds{instance})
                             : base::Result<shell_messages::HomeWorldsReply>(base::fail("this window cannot list the worlds"));
    if (!listed) {
        // The instance still exports without worlds; the panel says why none are offered.
        panel.outcome = ExportPanel::Outcome{listed.error().message(), std::nullopt, true};
    } else {
        // The folder and name are moved out of the reply; the chosen flag keeps its default of
        // false, so no world is exported unless switched on.
        for (auto& row : listed->worlds) panel.worlds.push_back({std::move(row.folder), std::move(row.name)});
    }
    shell.export_panel = std::move(panel);
}

void open_export_panel(Shell& shell, const ShellHooks& hooks, const std::string& instance) {
    // Set before the early return, so the Overview shows even when the panel was already open.
    shell.home_tab = HomeTab::Overview;
    if (shell.export_panel && shell.export_panel->instance == instance) return;
    // One open for another instance would close as this one shows.
    shell.export_panel.reset();
    // With the panel closed above, the toggle can only open here; an empty instance leaves it
    // closed.
    toggle_export_panel(shell, hooks, instance);
}

void keep_export_panel_for(Shell& shell, std::string_view instance) {
    if (shell.export_panel && shell.export_panel->instance != instance) shell.export_panel.reset();
}

void choose_export_format(Shell& shell, ExportFormat format) {
    // Allowed while an export runs: that run's request took its own copy of the format, so this
    // affects the next one.
    if (shell.export_panel) shell.export_panel->format = format;
}

void flip_export_world(Shell& shell, std::size_t index) {
    // An index past the list, such as one from a row drawn before the panel changed, does nothing.
    if (shell.export_panel && index < shell.export_panel->worlds.size())
        shell.export_panel->worlds[index].chosen = !shell.export_panel->worlds[index].chosen;
}

void start_export(Shell& shell, const ShellHooks& hooks) {
    if (!shell.export_panel || shell.export_panel->running) return;
    auto& panel = *shell.export_panel;
    // The request holds its own copies and the opening's number, so closing the panel does not
    // disturb a run already under way.
    shell_messages::ExportInstance request{panel.instance, panel.format == ExportFormat::Zip ? "zip" : "mrpack", {},
                                           panel.opening};
    for (const auto& world : panel.worlds)
        if (world.chosen) request.worlds.push_back(world.folder);
    panel.outcome.reset();
    // The running flag is set after a successful start; a refused start shows its error and leaves
    // the panel ready for another try.
    if (auto started = start_job(hooks, request); !started) {
        panel.outcome = ExportPanel::Outcome{started.error().message(), std::nullopt, true};
        return;
    }
    panel.running = true;
}

void export_done(Shell& shell, shell_messages::InstanceExported done) {
    // If opening 1 starts a run and the panel is closed and reopened as opening 2, the answer
    // carrying 1 is dropped here and leaves the new panel's state alone.
    if (!shell.export_panel || shell.export_panel->opening != done.opening) return;
    shell.export_panel->running = false;
    shell.export_panel->outcome = ExportPanel::Outcome{std::move(done.text), std::move(done.path), done.failed};
}

ExportPanelView export_panel_view(const ExportPanel& panel) {
    ExportPanelView view;
    const auto text = [](std::string_view source) { return std::string(i18n::translate(source)); };
    view.heading = text("Export to share");
    const bool zip = panel.format == ExportFormat::Zip;
    // The chosen format's button gets kind 1 and the other kind 2, so exactly one of the pair
    // stands out.
    view.formats.push_back({"export-mrpack", ".mrpack", zip ? 2 : 1, !zip});
    view.formats.push_back({"export-zip", ".zip", zip ? 1 : 2, zip});
    view.description = zip ? text("The game folder's own layout, zipped.")
                           : text("Modrinth's modpack format: resource packs from Modrinth are listed by their "
                                  "download, the rest is carried in it.");
    view.worlds_heading = text("Worlds");
    if (panel.worlds.empty()) view.no_worlds = text("No worlds to put in.");
    // Copied in the same order, because a row's index is what flip_export_world takes back.
    view.worlds = panel.worlds;
    view.carried = text("Settings, packs and Torvane mods go in; logs, screenshots, backups and your account never do. "
                        "Worlds go without their per-player files.");
    view.run_label = text("Export");
    view.running = panel.running;
    if (panel.running) view.running_text = text("Exporting\u2026");
    view.outcome = panel.outcome;
    view.show_label = text("Show in folder");
    return view;
}

}  // namespace launcher_view
