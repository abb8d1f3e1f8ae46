// Saving the instance dialog: the request the save job gets, and its answer.
#include "new_instance/new_instance.hpp"

#include <algorithm>
#include <utility>

#include "blocks/blocks.hpp"
#include "build_import/build_import.hpp"
#include "platform/base64.hpp"
#include "i18n/i18n.hpp"
#include "instances/java_edits.hpp"
#include "launch_options/options.hpp"
#include "launcher_view/servers/flat_servers.hpp"
#include "launcher_view/shell/launcher.hpp"
#include "line_edit/text_fields.hpp"
#include "page_handlers/page_state.hpp"
#include "new_instance/dialog_parts.hpp"
#include "shell_messages/call_message.hpp"

namespace new_instance {

namespace {

// The request carries an icon as its text alone; the kind is not sent along.
std::string icon_text(const instances::InstanceIcon& icon) { return icon.text; }

// Reads the dialog and the fields into one message. There is no request without a dialog, while a
// save is running, or while the Minecraft version is unknown; the last case also sets
// dialog.error, the one change made here.
std::optional<shell_messages::SaveInstance> save_instance_request(Launcher& launcher) {
    auto& state = state_of(launcher);
    const auto& list = listed(launcher);
    const auto* selected = selected_of(list, launcher.settings.instance);
    if (!state.dialog || state.dialog->busy) return std::nullopt;
    auto& dialog = *state.dialog;
    std::string name = trimmed_field(launcher, TextField::InstanceName);
    shell_messages::SaveInstance request;
    request.generation = dialog.generation;
    std::optional<instances::JavaChoice> java;
    // Only a new Vanilla or Modded instance fills java. An edit reports its change through
    // java_change below, and a Torvane instance through version and install.
    if (!dialog.editing && dialog.kind != Kind::Torvane) {
        auto picked = picked_version(dialog, state.minecraft, nullptr);
        if (!picked.known) {
            dialog.error = std::string(i18n::translate("Mojang's version list isn't here yet."));
            return std::nullopt;
        }
        java = picked.choice;
        // picked_version got no entry here, so its loader version is empty. The one picked in the
        // dialog is put in; without a pick it stays empty and choice_row leaves it out.
        if (dialog.loader_version && java->loader) java->loader->version = *dialog.loader_version;
        // Modded with Fabric on 1.20.1 gives "Fabric 1.20.1". The version can be read unchecked,
        // because a known pick of these two kinds has one. An empty name for an edit or a Torvane
        // instance is sent empty.
        if (name.empty()) name = minecraft_instance_name(dialog.kind, dialog.loader, *java->minecraft);
    }
    request.name = name;
    if (dialog.editing) {
        request.editing = *dialog.editing;
        const auto* entry = find_id(list, dialog.editing);
        if (entry && entry->kind == instances::InstanceKind::Folder) {
            // Given the entry, picked_version keeps its present loader version, so a dialog nobody
            // touched compares equal to what is stored.
            const auto picked = picked_version(dialog, state.minecraft, entry);
            std::optional<instances::JavaChoice> current;
            if (entry->java) {
                instances::JavaChoice was;
                was.minecraft = entry->java->minecraft;
                was.loader = entry->java->loader;
                current = was;
            }
            // A pick not known yet counts as no change. For an instance stored with Fabric and now
            // switched to Torvane, picked.choice is empty while current is set, so same is false
            // and an empty row goes out. An unset java_change and an empty row are therefore
            // different answers: nothing changed, and no Java choice any more.
            const bool same = !picked.known || (!picked.choice && !current) ||
                              (picked.choice && current && picked.choice->minecraft == current->minecraft &&
                               picked.choice->loader == current->loader);
            if (!same)
                request.java_change = picked.choice ? choice_row(*picked.choice) : shell_messages::JavaChoiceRow{};
        }
    }
    // The source of a copy is the instance selected now, at the save, not the one selected when
    // the dialog opened.
    if (dialog.copy_selected && selected) request.copy_from = selected->id;
    request.group = field_text(launcher, TextField::InstanceGroup);
    if (dialog.icon) request.icon = icon_text(*dialog.icon);
    // This is the dialog's own pick and may be unset while the default build is followed; the
    // install check below uses the effective tag instead.
    request.version = dialog.game_version;
    request.set_version = dialog.kind == Kind::Torvane;
    // A released build not installed yet is installed once the instance is saved.
    if (dialog.kind == Kind::Torvane) {
        const auto effective = game_version_of(launcher, dialog);
        const auto& shell = launcher.shell;
        const auto downloadable = downloadable_releases(shell);
        // A tag that is already installed, or that is not among the downloadable releases, asks
        // for no install.
        if (!effective.empty() &&
            std::ranges::find(shell.installed_versions, effective) == shell.installed_versions.end() &&
            std::ranges::find(downloadable, effective) != downloadable.end())
            request.install = effective;
    }
    if (java) request.java = choice_row(*java);
    switch (dialog.picture) {
    case PictureChange::Keep: request.picture = "keep"; break;
    case PictureChange::Remove: request.picture = "remove"; break;
    case PictureChange::Set:
        request.picture = "set";
        // Base64, because the request becomes a JSON value, whose strings cannot hold raw bytes.
        request.png = platform::encode_base64(dialog.png);
        break;
    }
    return request;
}

}  // namespace

std::optional<json::Value> save_request(Launcher& launcher) {
    // Builds the same request as submit_instance_dialog but starts no job and does not mark the
    // dialog busy. An unknown version still leaves its message in the dialog.
    auto request = save_instance_request(launcher);
    if (!request) return std::nullopt;
    return shell_messages::value_of(*request);
}

void submit_instance_dialog(Launcher& launcher) {
    auto request = save_instance_request(launcher);
    if (!request) return;
    // A request is only made for an open dialog that is not busy, so this dereference holds.
    auto& dialog = *state_of(launcher).dialog;
    if (!launcher.shell_hooks.start_job) {
        dialog.error = "this window cannot start background work";
        return;
    }
    dialog.error.reset();
    if (auto started = shell_messages::start_job(launcher.shell_hooks.start_job, *request); !started) {
        dialog.error = started.error().message();
        return;
    }
    // Set only once the job has started. A busy dialog refuses to close and to save again until
    // finish_instance_save frees it, so setting this after a failed start would lock it with no
    // answer to come.
    dialog.busy = true;
    sync_overlay(launcher);
}

void finish_instance_save(Launcher& launcher, shell_messages::InstanceSaved saved) {
    auto& state = state_of(launcher);
    auto& shell = launcher.shell;
    // The list is read again whatever happened: a failed save may have made the instance.
    shell.lists_stale = true;
    launcher.page().lists_loaded.reset();
    // The open dialog may be another one than the dialog that sent the save. Then a success still
    // updates the selection and the lists, but the open dialog is left alone.
    const bool ours = state.dialog && state.dialog->generation == saved.generation;
    if (saved.error) {
        if (!ours) return;
        state.dialog->busy = false;
        state.dialog->error = std::move(saved.error);
        // Made before a later step failed: the dialog goes on as its edit.
        if (saved.made) state.dialog->editing = std::move(saved.made);
        sync_overlay(launcher);
        return;
    }
    if (launcher.shell_hooks.show_toast)
        launcher.shell_hooks.show_toast(
            i18n::translate_with(saved.editing ? "Saved {name}" : "Created {name}", {{"name", saved.name}}));
    if (ours) {
        state.dialog.reset();
        // Before anything redraws: a raised flag would open a new dialog.
        sync_overlay(launcher);
    }
    // The home instance is stored as no id at all; selected_of turns that back into home_id. A
    // successful save selects its instance, edited or new.
    const auto chosen = saved.id == home_id ? std::nullopt : std::optional<std::string>(saved.id);
    launcher.settings.instance = chosen;
    if (launcher.shell_hooks.save_settings) {
        auto written = launcher.shell_hooks.save_settings(launcher.settings);
        // A failed write keeps the new selection for this run and shows its message, and a good
        // one clears an older message.
        shell.settings_save_error = written ? std::nullopt : std::optional(written.error().message());
    }
    // Asked for by the new instance, which pins it: the build selected for
    // the others stays while it is installed.
    if (saved.install) launcher_view::install_from_list(shell, launcher.settings, launcher.shell_hooks, *saved.install);
    // The pump redraws once it has applied the answer: a redraw here would
    // refresh every view a second time in the same run.
    if (saved.plain && ours) launcher_view::switch_page(launcher.shell, launcher_view::Page::Home);
    sync_overlay(launcher);
}

}  // namespace new_instance
