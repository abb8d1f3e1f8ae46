/*
 * Keeps the state behind the instance dialog and the rules that hold it together, for new, copied
 * and edited instances. One DialogState hangs on the launcher, and its dialog is set exactly while
 * a dialog is open; sync_overlay copies that into the shell's flags, which prepare_instance_dialog
 * reads back as requests to open or close. Picks run between before_pick and after_pick, so the
 * default name and the loader version follow them. Version lists and change warnings come from
 * background jobs, and a warnings answer counts only if its generation and key still match.
 * dialog_view turns the result into texts.
 */
#include "new_instance/new_instance.hpp"

#include <cstdlib>
#include <memory>
#include <utility>

#include "base/unicode.hpp"
#include "blocks/blocks.hpp"
#include "build_import/build_import.hpp"
#include "game_builds/tags.hpp"
#include "i18n/i18n.hpp"
#include "instances/java_edits.hpp"
#include "launch_options/options.hpp"
#include "instances/names.hpp"
#include "launcher_view/servers/flat_servers.hpp"
#include "launcher_view/shell/launcher.hpp"
#include "line_edit/text_fields.hpp"
#include "list_steps/page_lists.hpp"
#include "page_handlers/page_state.hpp"
#include "new_instance/dialog_parts.hpp"

namespace new_instance {

// A reference into the page, so entries found through it are good only until the list is read
// again.
const std::vector<instances::ListedInstance>& listed(Launcher& launcher) { return launcher.page().instances; }

// Null for no id and for one that is not listed. selected_of is the variant that falls back to
// another entry.
const instances::ListedInstance* find_id(const std::vector<instances::ListedInstance>& list,
                                         const std::optional<std::string>& id) {
    if (!id) return nullptr;
    for (const auto& entry : list)
        if (entry.id == *id) return &entry;
    return nullptr;
}

// A field that has no state yet reads as empty text.
std::string field_text(Launcher& launcher, TextField field) {
    const auto state = launcher.text_fields.find(id_of(field));
    return state ? state->text : std::string();
}
std::string trimmed_field(Launcher& launcher, TextField field) {
    return std::string(base::unicode::trim(field_text(launcher, field)));
}

// A new state with the text, keeping the field's limits.
void set_field(Launcher& launcher, TextField field, std::string text) {
    auto state = launcher.text_fields.field(id_of(field));
    *state = line_edit::LineEdit(std::move(text), state->max_chars, state->visible);
}

// The dialog state is the truth and the flags are its copy, but prepare_instance_dialog takes a
// raised flag without a dialog as a request to open one, and a lowered flag as a request to close.
// Code that sets or resets state.dialog must therefore call this before the next prepare, or its
// change is undone.
void sync_overlay(Launcher& launcher) {
    const auto& dialog = state_of(launcher).dialog;
    launcher.shell.overlays.instance_dialog_open = dialog.has_value();
    launcher.shell.overlays.instance_dialog_busy = dialog && dialog->busy;
}

// Must be taken before the dialog is changed: after_pick compares against it, and the old default
// name can no longer be computed afterwards.
BeforePick before_pick(Launcher& launcher) {
    auto& state = state_of(launcher);
    BeforePick before;
    if (!state.dialog) return before;
    before.default_name = default_instance_name(*state.dialog, state.minecraft, listed(launcher));
    before.minecraft = state.dialog->minecraft;
    before.loader = state.dialog->loader;
    return before;
}

void after_pick(Launcher& launcher, const BeforePick& before) {
    auto& state = state_of(launcher);
    if (!state.dialog) return;
    auto& dialog = *state.dialog;
    // A loader version belongs to the (Minecraft version, loader) pair it was
    // picked for, so a change of either forgets it; a change of kind does not.
    if (dialog.minecraft != before.minecraft || dialog.loader != before.loader) dialog.loader_version.reset();
    // An edited instance keeps its name whatever is picked.
    if (dialog.editing) return;
    const auto typed = trimmed_field(launcher, TextField::InstanceName);
    // Replaces only an empty name or one that is still the old default. Going from Vanilla to
    // Modded with Fabric turns "Vanilla 1.20.1" into "Fabric 1.20.1", while a name the player
    // typed stays. If no default can be made yet, the field is emptied and a later pick can fill
    // it.
    if (typed.empty() || (before.default_name && typed == *before.default_name))
        set_field(launcher, TextField::InstanceName,
                  default_instance_name(dialog, state.minecraft, listed(launcher)).value_or(""));
}

// The fixed words for messages and keys, apart from loader_display_name, which gives the spelling
// for the screen. Anything but the three named cases reads as Fabric.
std::string_view loader_word(Loader loader) {
    switch (loader) {
    case Loader::Quilt: return "quilt";
    case Loader::Forge: return "forge";
    case Loader::Neoforge: return "neoforge";
    default: return "fabric";
    }
}

// The result has three forms. Not known means nothing is picked and the version list has not
// loaded; known without a choice means Torvane; otherwise the choice has a version and, for
// Modded, a loader. Test known first, or a list that is still loading looks like a switch to
// Torvane.
Picked picked_version(const InstanceDialog& dialog, const MinecraftVersions& minecraft,
                      const instances::ListedInstance* entry) {
    if (dialog.kind == Kind::Torvane) return {true, std::nullopt};
    std::optional<std::string> version = dialog.minecraft;
    if (!version && minecraft.state == MinecraftVersions::State::Loaded) version = minecraft.latest_release;
    if (!version) return {};
    instances::JavaChoice choice;
    choice.minecraft = version;
    if (dialog.kind == Kind::Modded) {
        std::string kept;
        // The entry's loader version is kept only while both the Minecraft version and the loader
        // are still the entry's own. An instance with Fabric on 1.20.1 keeps it until 1.20.4 or
        // Quilt is picked; then it is empty. The dialog's own loader_version is not looked at
        // here.
        if (entry && entry->java && entry->java->minecraft == *version && entry->java->loader &&
            entry->java->loader->kind == dialog.loader)
            kept = entry->java->loader->version;
        choice.loader = instances::Loader{dialog.loader, kept};
    }
    return {true, choice};
}

// The version the lists mark: the pick, else Mojang's latest release.
std::optional<std::string> highlight_version(const InstanceDialog& dialog, const MinecraftVersions& minecraft) {
    if (dialog.minecraft) return dialog.minecraft;
    // An empty latest release is refused here, so the picker never asks for the loaders of a
    // version without a name.
    if (minecraft.state == MinecraftVersions::State::Loaded && !minecraft.latest_release.empty())
        return minecraft.latest_release;
    return std::nullopt;
}

shell_messages::JavaChoiceRow choice_row(const instances::JavaChoice& choice) {
    shell_messages::JavaChoiceRow row{.minecraft = choice.minecraft};
    if (choice.loader) {
        row.loader = std::string(loader_word(choice.loader->kind));
        // An empty loader version means none was picked, and is left unset instead of being sent
        // as empty text.
        if (!choice.loader->version.empty()) row.loader_version = choice.loader->version;
    }
    return row;
}

// The game version a Torvane choice plays: the dialog's, else the default
// one; empty when none.
std::string game_version_of(Launcher& launcher, const InstanceDialog& dialog) {
    if (dialog.game_version) return *dialog.game_version;
    return default_game_version(launcher).value_or(std::string());
}

namespace {

bool same_choice(const Picked& picked, const instances::ListedInstance& entry) {
    // As long as the pick is unknown there is no change to warn about.
    if (!picked.known) return true;
    // Torvane has no Java choice, so it matches exactly the entries that have none either.
    if (!picked.choice) return !entry.java;
    return entry.java && picked.choice->minecraft == entry.java->minecraft && picked.choice->loader == entry.java->loader;
}

// Counted when the edit's choice changes, then again a second after each
// answer while it differs (the folder may change under the open dialog);
// nothing to count while the choice is the instance's own.
void ask_change_warnings(Launcher& launcher) {
    auto& state = state_of(launcher);
    // Needs an open dialog; the callers check for one first.
    const auto& dialog = *state.dialog;
    const auto* entry = dialog.editing ? find_id(listed(launcher), dialog.editing) : nullptr;
    const auto picked = entry ? picked_version(dialog, state.minecraft, entry) : Picked{};
    if (!entry || entry->kind != instances::InstanceKind::Folder || same_choice(picked, *entry)) {
        // Everything is emptied but the running number. If that began again, a late answer from
        // before could carry the same key as a new question.
        state.warnings = ChangeWarnings{{}, false, {}, {}, {}, state.warnings.asks};
        return;
    }
    const std::string tag = game_version_of(launcher, dialog);
    auto next = picked.choice ? choice_row(*picked.choice) : shell_messages::JavaChoiceRow{};
    // The key holds all that the count depends on: the dialog, the instance, the game version, the
    // Minecraft version and the loader with its version. A new input to the count must be added
    // here, or changing it would keep the old sentences.
    std::string key = std::to_string(dialog.generation) + '\n' + entry->id + '\n' + tag + '\n';
    if (picked.choice) {
        key += picked.choice->minecraft.value_or("");
        if (picked.choice->loader)
            key += '\n' + std::string(loader_word(picked.choice->loader->kind)) + '\n' + picked.choice->loader->version;
    }
    auto& warnings = state.warnings;
    const auto now = launcher.animations.now();
    // Under an unchanged key nothing is asked while an answer is awaited or before
    // change_warnings_recount has passed since the last one. A first count whose job did not start
    // is not tried again until the key changes.
    if (warnings.key == key &&
        (!warnings.asking.empty() || !warnings.counted || now - warnings.answered < change_warnings_recount))
        return;
    // The last count's sentences stay until the new one answers.
    if (warnings.key != key) warnings = ChangeWarnings{key, false, {}, {}, {}, warnings.asks};
    // The number makes two questions with the same key differ, so store_change_warnings can tell a
    // late answer from the one it waits for.
    const std::string asking = key + '\n' + std::to_string(++warnings.asks);
    // Without the count the box stays away: the warnings only inform.
    shell_messages::CountChangeWarnings request{dialog.generation, asking, entry->id, std::move(next), tag};
    if (launcher_view::start_job(launcher.shell_hooks, request)) warnings.asking = asking;
}

// "Fabric, Quilt, NeoForge or Forge": the loaders the dialog offers, in their order.
std::string offered_loaders_text() {
    const auto kinds = list_steps::offered_loaders();
    if (kinds.empty()) return {};
    std::string first;
    // Joins all but the last name with commas. Four loaders give "Fabric, Quilt, NeoForge" as the
    // first part and "Forge" as the last; a single loader leaves the first part empty and is
    // returned alone.
    for (std::size_t i = 0; i + 1 < kinds.size(); ++i) {
        if (!first.empty()) first += ", ";
        first += loader_display_name(kinds[i]);
    }
    const std::string last(loader_display_name(kinds.back()));
    if (first.empty()) return last;
    return i18n::translate_with("{first} or {last}", {{"first", first}, {"last", last}});
}

}  // namespace

// Made on first use and then held by the launcher, so callers need no null check. Code with a
// const launcher, or that should not create the state, tests launcher.instance_dialog itself.
DialogState& state_of(Launcher& launcher) {
    if (!launcher.instance_dialog) launcher.instance_dialog = std::make_shared<DialogState>();
    return *launcher.instance_dialog;
}

std::string_view loader_display_name(Loader loader) {
    switch (loader) {
    case Loader::Quilt: return "Quilt";
    case Loader::Forge: return "Forge";
    case Loader::Neoforge: return "NeoForge";
    default: return "Fabric";
    }
}

std::string minecraft_instance_name(Kind kind, Loader loader, std::string_view version) {
    if (kind == Kind::Modded) return std::string(loader_display_name(loader)) + " " + std::string(version);
    return "Vanilla " + std::string(version);
}

// No choice means the home instance. An id that is no longer listed falls back to the first entry,
// so the result is null only for an empty list.
const instances::ListedInstance* selected_of(const std::vector<instances::ListedInstance>& list,
                                             const std::optional<std::string>& chosen) {
    const std::string wanted = chosen.value_or(std::string(home_id));
    for (const auto& entry : list)
        if (entry.id == wanted) return &entry;
    return list.empty() ? nullptr : &list.front();
}

InstanceDialog dialog_for(const instances::ListedInstance* source, std::uint64_t generation) {
    InstanceDialog dialog;
    dialog.generation = generation;
    // Without a source the defaults stand, and the empty editing id is what marks the dialog as
    // one for a new instance.
    if (!source) return dialog;
    dialog.editing = source->id;
    dialog.icon = source->icon;
    dialog.game_version = source->version;
    // An entry without Java data leaves the kind, the version and the loader at their defaults.
    if (source->java) {
        dialog.minecraft = source->java->minecraft;
        dialog.kind = source->java->loader ? Kind::Modded : Kind::Vanilla;
        if (source->java->loader) dialog.loader = source->java->loader->kind;
    }
    return dialog;
}

std::optional<std::string> default_instance_name(const InstanceDialog& dialog, const MinecraftVersions& minecraft,
                                                 const std::vector<instances::ListedInstance>& list) {
    // No default for an edit, nor below while the version is unknown; after_pick then leaves the
    // field empty.
    if (dialog.editing) return std::nullopt;
    std::string base;
    if (dialog.kind == Kind::Torvane) {
        base = std::string(i18n::translate("My Torvane"));
    } else {
        std::optional<std::string> version = dialog.minecraft;
        if (!version && minecraft.state == MinecraftVersions::State::Loaded) version = minecraft.latest_release;
        if (!version) return std::nullopt;
        base = minecraft_instance_name(dialog.kind, dialog.loader, *version);
    }
    // The listed names go along so that the default can be made different from them.
    std::vector<std::string> names;
    names.reserve(list.size());
    for (const auto& entry : list) names.push_back(entry.name);
    return instances::unique_instance_name(std::move(base), names);
}

void open_instance_dialog(Launcher& launcher, const std::optional<std::string>& source) {
    auto& state = state_of(launcher);
    // An id that is not listed gives null and opens the dialog for a new instance, just like no
    // id.
    const auto* entry = find_id(listed(launcher), source);
    set_field(launcher, TextField::InstanceName, entry ? entry->name : std::string());
    set_field(launcher, TextField::InstanceGroup, entry && entry->group ? *entry->group : std::string());
    set_field(launcher, TextField::InstanceVersion, "");
    launcher.text_fields.focused = id_of(TextField::InstanceName);
    launcher.text_fields.focus_request = id_of(TextField::InstanceName);
    // The generation goes up with each opening, so an answer meant for an earlier dialog does not
    // match this one.
    state.dialog = dialog_for(entry, ++state.openings);
    // The name field was emptied above, so after_pick fills in the default. The dialog's own
    // version and loader are passed, so this does not count as a change of either.
    if (!entry) after_pick(launcher, BeforePick{std::nullopt, state.dialog->minecraft, state.dialog->loader});
    sync_overlay(launcher);
}

void open_start_dialog(Launcher& launcher, std::optional<std::string_view> page) {
    constexpr std::pair<std::string_view, Kind> kinds[] = {
        {"new-instance-torvane", Kind::Torvane}, {"new-instance-vanilla", Kind::Vanilla}, {"new-instance", Kind::Modded}};
    if (page == "edit-instance") {
        open_instance_dialog(launcher, launcher.settings.instance.value_or(std::string(home_id)));
        return;
    }
    // A page that matches none of the names, or no page at all, opens nothing.
    for (const auto& [name, kind] : kinds)
        if (page == name) {
            // The dialog has to be open before the kind is picked, since the pick needs one. The
            // pick also asks for the version list and renames the default to suit the kind.
            open_instance_dialog(launcher, std::nullopt);
            pick_instance_kind(launcher, kind);
        }
}

void duplicate_selected_instance(Launcher& launcher) {
    const auto* selected = selected_of(listed(launcher), launcher.settings.instance);
    if (!selected) return;
    const std::string shown = selected->name;
    open_instance_dialog(launcher, std::nullopt);
    // This replaces the default name the dialog opened with. It is not a default itself, so
    // after_pick treats it as typed and later picks leave it.
    set_field(launcher, TextField::InstanceName, shown + " copy");
    // open_instance_dialog has just set the dialog, so this dereference holds.
    state_of(launcher).dialog->copy_selected = true;
}

void prepare_instance_dialog(Launcher& launcher) {
    auto& state = state_of(launcher);
    auto& overlays = launcher.shell.overlays;
    // Read before anything here opens a dialog, because opening one calls sync_overlay and
    // rewrites the flag.
    const bool flag = overlays.instance_dialog_open;
    if (flag && !state.dialog) {
        // The row menu names the instance to edit, or asks for a copy of the one it selected.
        auto source = std::exchange(overlays.instance_dialog_instance, std::nullopt);
        if (std::exchange(overlays.instance_dialog_copy, false)) duplicate_selected_instance(launcher);
        else open_instance_dialog(launcher, source);
    }
    // A flag lowered elsewhere closes the dialog, but not during a save, whose answer still needs
    // it. In that case the sync below raises the flag again.
    if (!flag && state.dialog && !state.dialog->busy) state.dialog.reset();
    sync_overlay(launcher);
    if (!state.dialog) {
        // The home page's card edits the selected instance meanwhile.
        sync_memory_field(launcher);
        return;
    }
    auto& dialog = *state.dialog;
    if (dialog.kind != Kind::Torvane && state.minecraft.state == MinecraftVersions::State::NotAsked)
        ask_minecraft_versions(launcher);
    ask_change_warnings(launcher);
    sync_memory_field(launcher);
    // The flat picker lists the loader's versions for the version it highlights.
    if (launcher.palette.glass || dialog.kind != Kind::Modded || dialog.editing) return;
    const auto version = highlight_version(dialog, state.minecraft);
    if (!version) return;
    LoaderKey key{*version, dialog.loader};
    // One request for each pair of version and loader. Loading, loaded and failed all count as
    // asked, so a failure is not repeated at every redraw but only after the pair changes.
    if (dialog.loader_versions.state != LoaderVersionList::State::Idle && dialog.loader_versions.key == key) return;
    dialog.loader_versions = LoaderVersionList{LoaderVersionList::State::Loading, key, nullptr, {}};
    auto started = launcher_view::start_job(
        launcher.shell_hooks, shell_messages::ListLoaderVersions{key.minecraft, std::string(loader_word(key.loader))});
    // No answer will come for a job that did not start, so the list must leave Loading here.
    if (!started) {
        dialog.loader_versions.state = LoaderVersionList::State::Failed;
        dialog.loader_versions.error = started.error().message();
    }
}

bool close_instance_dialog(Launcher& launcher) {
    auto& state = state_of(launcher);
    // Refused while a save runs, because its answer goes to this dialog. False also means that
    // there was nothing to close.
    if (!state.dialog || state.dialog->busy) return false;
    state.dialog.reset();
    sync_overlay(launcher);
    return true;
}

void pick_instance_kind(Launcher& launcher, Kind kind) {
    auto& state = state_of(launcher);
    if (!state.dialog) return;
    // Asked for as soon as a Minecraft kind is picked, since the default name and the save both
    // need a version when none was chosen.
    if (kind != Kind::Torvane && state.minecraft.state == MinecraftVersions::State::NotAsked)
        ask_minecraft_versions(launcher);
    if (state.dialog->editing) {
        // Only an instance of instances.json may change what it plays.
        const auto* entry = find_id(listed(launcher), state.dialog->editing);
        if (!entry || entry->kind != instances::InstanceKind::Folder) return;
    }
    const auto before = before_pick(launcher);
    state.dialog->kind = kind;
    after_pick(launcher, before);
}

void set_copy_selected(Launcher& launcher, bool copy) {
    if (auto& dialog = state_of(launcher).dialog) dialog->copy_selected = copy;
}

void pick_minecraft_version(Launcher& launcher, std::string version) {
    if (!state_of(launcher).dialog) return;
    const auto before = before_pick(launcher);
    state_of(launcher).dialog->minecraft = std::move(version);
    after_pick(launcher, before);
}

void pick_loader(Launcher& launcher, Loader loader) {
    if (!state_of(launcher).dialog) return;
    const auto before = before_pick(launcher);
    state_of(launcher).dialog->loader = loader;
    after_pick(launcher, before);
}

void pick_loader_version(Launcher& launcher, std::optional<std::string> version) {
    if (!state_of(launcher).dialog) return;
    // Neither the Minecraft version nor the loader changes here, so after_pick keeps the loader
    // version just stored. An empty one drops the earlier pick.
    const auto before = before_pick(launcher);
    state_of(launcher).dialog->loader_version = std::move(version);
    after_pick(launcher, before);
}

void toggle_snapshots(Launcher& launcher) {
    if (!state_of(launcher).dialog) return;
    const auto before = before_pick(launcher);
    state_of(launcher).dialog->show_snapshots = !state_of(launcher).dialog->show_snapshots;
    after_pick(launcher, before);
}

void toggle_old(Launcher& launcher) {
    if (!state_of(launcher).dialog) return;
    const auto before = before_pick(launcher);
    state_of(launcher).dialog->show_old = !state_of(launcher).dialog->show_old;
    after_pick(launcher, before);
}

std::vector<std::string> change_warning_texts(const std::vector<shell_messages::ListedChangeWarning>& warnings) {
    std::vector<std::string> out;
    out.reserve(warnings.size());
    // What first and second mean depends on the kind: for LoaderMods first is the loader and
    // second is unused, for the others they are the old and the new version. A kind not named
    // below reads as the warning about worlds.
    for (const auto& w : warnings) {
        switch (w.kind) {
        case shell_messages::ChangeWarningKind::LoaderMods:
            out.push_back(i18n::translate_with("Its mods made for {loader} stay in its folder but won't load.",
                                               {{"loader", w.first}}));
            break;
        case shell_messages::ChangeWarningKind::VersionMods:
            out.push_back(i18n::translate_with(
                "Its mods made for Minecraft {from} stay in its folder; some may not load in {to}.",
                {{"from", w.first}, {"to", w.second}}));
            break;
        default:
            out.push_back(i18n::translate_with(
                "Its worlds were saved by Minecraft {from}: {to} upgrades them for good, and can't open them if it is "
                "older.",
                {{"from", w.first}, {"to", w.second}}));
            break;
        }
    }
    return out;
}

void store_change_warnings(Launcher& launcher, shell_messages::ChangeWarningsListed listed) {
    auto& state = state_of(launcher);
    auto& warnings = state.warnings;
    // Drops answers to another dialog, to an earlier question, and a second answer to the same
    // one, since asking is cleared after the first. With question 4 out, the answer to question 3
    // changes nothing.
    if (!state.dialog || state.dialog->generation != listed.generation || warnings.asking.empty() ||
        warnings.asking != listed.key)
        return;
    warnings.asking.clear();
    warnings.counted = true;
    // The wait until the next count runs from the answer, not from the question, so a slow count
    // is not followed at once by another.
    warnings.answered = launcher.animations.now();
    warnings.sentences = change_warning_texts(listed.warnings);
}

void recount_change_warnings(Launcher& launcher) {
    // Looks at the pointer itself so that a launcher whose dialog was never used gets no state.
    if (launcher.instance_dialog && launcher.instance_dialog->dialog) ask_change_warnings(launcher);
}

bool counting_change_warnings(const Launcher& launcher) {
    // The key is empty while the choice is the instance's own, so this is true only while there is
    // something to count again.
    return launcher.instance_dialog && launcher.instance_dialog->dialog && !launcher.instance_dialog->warnings.key.empty();
}

std::optional<DialogView> dialog_view(Launcher& launcher) {
    auto& state = state_of(launcher);
    if (!state.dialog) return std::nullopt;
    const auto& dialog = *state.dialog;
    const auto& list = listed(launcher);
    // Null for a new instance, and also when the edited one has left the list; the texts below
    // fall back in both cases.
    const auto* edited = find_id(list, dialog.editing);
    const auto tr = [](std::string_view text) { return std::string(i18n::translate(text)); };
    DialogView view;
    view.editing = dialog.editing.has_value();
    view.kind = static_cast<int>(dialog.kind);
    view.busy = dialog.busy;
    view.caption = tr(view.editing ? "Edit instance" : "New instance");
    const auto typed = trimmed_field(launcher, TextField::InstanceName);
    view.shown_name = typed.empty() ? tr("New instance") : typed;
    // The same choice as in picked_version, so the summary names the version a save would use.
    // Until one is known an ellipsis stands in its place.
    std::optional<std::string> version = dialog.minecraft;
    if (!version && state.minecraft.state == MinecraftVersions::State::Loaded) version = state.minecraft.latest_release;
    const std::string minecraft_text = i18n::translate_with("Minecraft {version}", {{"version", version.value_or("\u2026")}});
    switch (dialog.kind) {
    case Kind::Torvane: {
        const auto tag = game_version_of(launcher, dialog);
        // Tries the nightly label first, then the one for an imported build, and shows the raw tag
        // when neither fits.
        auto label = game_builds::nightly_label(tag);
        if (!label) label = build_import::imported_build_label(tag);
        view.summary = tag.empty() ? "Torvane" : "Torvane \u00b7 " + label.value_or(tag);
        break;
    }
    case Kind::Vanilla: view.summary = tr("Vanilla") + " \u00b7 " + minecraft_text; break;
    case Kind::Modded: view.summary = std::string(loader_display_name(dialog.loader)) + " \u00b7 " + minecraft_text; break;
    }
    if (const auto group = trimmed_field(launcher, TextField::InstanceGroup); !group.empty())
        view.summary += " \u00b7 " + group;
    view.carry_note = dialog.kind == Kind::Torvane
                          ? tr("Its own worlds and packs. Your options and player name come along.")
                          : tr("Play downloads the game from Mojang the first time, with the Java it needs.");
    // Indexed with the kind's number, which the loop over kinds below also compares with. The
    // order of the enum, of these titles and of those cards must stay the same.
    static constexpr std::string_view titles[] = {"A new Torvane instance", "A new vanilla instance",
                                                  "A new modded instance"};
    view.title = view.editing ? i18n::translate_with("Edit {name}", {{"name", edited ? edited->name : typed}})
                              : tr(titles[view.kind]);
    view.subtitle = view.editing ? tr("Changes apply the next time it starts. Worlds stay where they are.")
                                 : tr("Pick what it plays, then give it a name and an icon.");
    // The rule pick_instance_kind applies, shown in advance: a card it would ignore is drawn
    // disabled.
    const bool kinds_enabled = !view.editing || (edited && edited->kind == instances::InstanceKind::Folder);
    const std::pair<std::string_view, std::string_view> kinds[] = {
        {"Torvane", "Minecraft rebuilt in Rust, with Torvane mods"},
        {"Vanilla", "Minecraft as Mojang ships it"},
        {"Modded", ""}};
    for (int k = 0; k < 3; ++k) {
        KindCard card;
        // Built from the untranslated name, so the id is the same in every language, for example
        // "new-kind-vanilla".
        card.id = "new-kind-" + base::unicode::to_lower(kinds[k].first);
        card.title = tr(kinds[k].first);
        card.detail = k == 2 ? offered_loaders_text() : tr(kinds[k].second);
        card.selected = k == view.kind;
        card.enabled = kinds_enabled;
        view.kinds.push_back(std::move(card));
    }
    view.start_from = !view.editing && dialog.kind == Kind::Torvane;
    view.copy_selected = dialog.copy_selected;
    const auto* selected = selected_of(list, launcher.settings.instance);
    const std::string from = selected ? selected->name : "Torvane";
    view.start_note = dialog.copy_selected
                          ? i18n::translate_with("{from}'s worlds, options and packs are copied; {from} stays as it is.",
                                                 {{"from", from}})
                          : tr("Its own worlds and packs; your options and player name come along.");
    view.error = dialog.error;
    const std::string user_home = launcher.start.home.value_or(std::string());
    if (edited) {
        view.footer = launcher_view::display_path(edited->folder.string(), user_home);
    } else {
        // The first entry is taken as the home instance, whose folder holds the new ones. With an
        // empty list only the relative name is shown.
        const auto* home = list.empty() ? nullptr : &list.front();
        const std::string folder = home ? (home->folder / "instances").string() : std::string("instances");
        view.footer = i18n::translate_with("Makes a folder in {path}",
                                           {{"path", launcher_view::display_path(folder, user_home)}});
    }
    // The copy choice is offered for Torvane only but may still be set after a switch to another
    // kind, so the kind is tested too.
    const bool copying = dialog.busy && dialog.copy_selected && dialog.kind == Kind::Torvane;
    view.save_label = view.editing ? tr("Save changes") : copying ? tr("Copying\u2026") : tr("Create instance");
    view.flat_save_label = copying ? tr("Copying\u2026") : view.editing ? tr("Save") : tr("Create");
    view.show_import = !view.editing && !dialog.busy;
    return view;
}

std::optional<std::vector<std::string>> warnings_view(Launcher& launcher) {
    const auto& state = state_of(launcher);
    // The state of a running question is not tested, so the last sentences stay up during a
    // recount and the box does not flicker away. A new key empties them.
    if (!state.dialog || !state.dialog->editing || !state.warnings.counted || state.warnings.sentences.empty())
        return std::nullopt;
    return state.warnings.sentences;
}

}  // namespace new_instance
