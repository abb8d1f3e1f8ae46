#include "new_instance/new_instance.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <utility>
#include <variant>

#include "base/unicode.hpp"
#include "blocks/blocks.hpp"
#include "build_import/build_import.hpp"
#include "game_builds/tags.hpp"
#include "platform/base64.hpp"
#include "time_labels/time_labels.hpp"
#include "i18n/i18n.hpp"
#include "instances/java_edits.hpp"
#include "launch_options/options.hpp"
#include "instances/names.hpp"
#include "launcher_view/flat_servers.hpp"
#include "launcher_view/launcher.hpp"
#include "line_edit/text_fields.hpp"
#include "page_handlers/page_state.hpp"

namespace new_instance {
namespace {

using launcher_view::Launcher;
using line_edit::TextField;
using line_edit::id_of;

constexpr std::string_view home_id = instances::home_id;

const std::vector<instances::ListedInstance>& listed(Launcher& launcher) { return launcher.page().instances; }

const instances::ListedInstance* find_id(const std::vector<instances::ListedInstance>& list,
                                         const std::optional<std::string>& id) {
    if (!id) return nullptr;
    for (const auto& entry : list)
        if (entry.id == *id) return &entry;
    return nullptr;
}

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
    state->cursor = state->anchor = state->text.size();
}

void sync_overlay(Launcher& launcher) {
    const auto& dialog = state_of(launcher).dialog;
    launcher.shell.overlays.instance_dialog_open = dialog.has_value();
    launcher.shell.overlays.instance_dialog_busy = dialog && dialog->busy;
}

// Before a pick: the default name and the (version, loader) pair, so the
// name follows the choice only while the player has not typed their own.
struct BeforePick {
    std::optional<std::string> default_name;
    std::optional<std::string> minecraft;
    Loader loader = Loader::Fabric;
};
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
    if (dialog.minecraft != before.minecraft || dialog.loader != before.loader) dialog.loader_version.reset();
    if (dialog.editing) return;
    const auto typed = trimmed_field(launcher, TextField::InstanceName);
    if (typed.empty() || (before.default_name && typed == *before.default_name))
        set_field(launcher, TextField::InstanceName,
                  default_instance_name(dialog, state.minecraft, listed(launcher)).value_or(""));
}

std::string_view loader_word(Loader loader) {
    switch (loader) {
    case Loader::Quilt: return "quilt";
    case Loader::Forge: return "forge";
    case Loader::Neoforge: return "neoforge";
    default: return "fabric";
    }
}

// What a dialog's kind plays now; none for the game itself, or nothing known.
struct Picked {
    bool known = false;
    std::optional<instances::JavaChoice> choice;  // none: the game itself
};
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
    if (minecraft.state == MinecraftVersions::State::Loaded && !minecraft.latest_release.empty())
        return minecraft.latest_release;
    return std::nullopt;
}

std::optional<Loader> loader_of(std::string_view word) {
    if (word == "fabric") return Loader::Fabric;
    if (word == "quilt") return Loader::Quilt;
    if (word == "forge") return Loader::Forge;
    if (word == "neoforge") return Loader::Neoforge;
    return std::nullopt;
}

minecraft_versions::VersionKind version_kind(std::string_view word) {
    if (word == "snapshot") return minecraft_versions::VersionKind::snapshot;
    if (word == "old_beta") return minecraft_versions::VersionKind::old_beta;
    if (word == "old_alpha") return minecraft_versions::VersionKind::old_alpha;
    return minecraft_versions::VersionKind::release;
}

json::Value choice_json(const instances::JavaChoice& choice) {
    json::Object out;
    if (choice.minecraft) out.emplace_back("minecraft", *choice.minecraft);
    if (choice.loader) {
        out.emplace_back("loader", std::string(loader_word(choice.loader->kind)));
        if (!choice.loader->version.empty()) out.emplace_back("loader_version", choice.loader->version);
    }
    return json::Value(std::move(out));
}

std::string icon_text(const instances::InstanceIcon& icon) { return icon.text; }

std::string home_folder() {
    const char* home = std::getenv("HOME");
    return home ? home : "";
}

bool same_choice(const Picked& picked, const instances::ListedInstance& entry) {
    if (!picked.known) return true;
    if (!picked.choice) return !entry.java;
    return entry.java && picked.choice->minecraft == entry.java->minecraft && picked.choice->loader == entry.java->loader;
}

// The game version a Torvane choice plays: the dialog's, else the default
// one; empty when none.
std::string game_version_of(Launcher& launcher, const InstanceDialog& dialog) {
    if (dialog.game_version) return *dialog.game_version;
    return default_game_version(launcher).value_or(std::string());
}

// Counted again whenever the edit's choice changes; nothing to count while
// the choice is the instance's own.
void ask_change_warnings(Launcher& launcher) {
    auto& state = state_of(launcher);
    const auto& dialog = *state.dialog;
    const auto* entry = dialog.editing ? find_id(listed(launcher), dialog.editing) : nullptr;
    const auto picked = entry ? picked_version(dialog, state.minecraft, entry) : Picked{};
    if (!entry || entry->kind != instances::InstanceKind::Folder || same_choice(picked, *entry)) {
        state.warnings = {};
        return;
    }
    const std::string tag = game_version_of(launcher, dialog);
    const auto next = picked.choice ? choice_json(*picked.choice) : json::Value(json::Object{});
    std::string key = entry->id + '\n' + tag + '\n';
    if (picked.choice) {
        key += picked.choice->minecraft.value_or("");
        if (picked.choice->loader)
            key += '\n' + std::string(loader_word(picked.choice->loader->kind)) + '\n' + picked.choice->loader->version;
    }
    if (state.warnings.key == key) return;
    state.warnings = ChangeWarnings{key, false, {}};
    json::Object request;
    request.emplace_back("generation", dialog.generation);
    request.emplace_back("key", key);
    request.emplace_back("editing", entry->id);
    request.emplace_back("next", next);
    request.emplace_back("version", tag);
    // Without the count the box stays away: the warnings only inform.
    if (launcher.shell_hooks.start_job)
        (void)launcher.shell_hooks.start_job("change-warnings", json::Value(std::move(request)));
}

// The Java Edition instance whose memory is edited, or null: the one an edit
// dialog has open, else the selected one (the home page's card).
const instances::ListedInstance* memory_target(Launcher& launcher) {
    const auto& dialog = state_of(launcher).dialog;
    const auto* entry = dialog && dialog->editing ? find_id(listed(launcher), dialog->editing)
                                                  : selected_of(listed(launcher), launcher.settings.instance);
    return entry && entry->java ? entry : nullptr;
}

std::uint32_t total_mb(MemoryRow& memory) {
    if (!memory.total_mb) memory.total_mb = launch_options::total_memory_mb();
    return *memory.total_mb;
}

// The stored value, or what this run saved for it since.
std::uint32_t current_mb(const MemoryRow& memory, const instances::ListedInstance& entry) {
    if (memory.dragging) return *memory.dragging;
    if (memory.stored) return *memory.stored;
    return entry.java->memory_mb.value_or(4096);
}

void save_memory(Launcher& launcher, const instances::ListedInstance& entry, std::uint32_t mb) {
    auto& memory = state_of(launcher).memory;
    memory.saved.reset();
    memory.error.reset();
    json::Object request;
    request.emplace_back("instance", entry.id);
    request.emplace_back("mb", static_cast<std::uint64_t>(mb));
    auto written = launcher.shell_hooks.call
                       ? launcher.shell_hooks.call("set-instance-memory", json::Value(std::move(request)))
                       : base::Result<json::Value>(base::fail("this window cannot save settings"));
    if (written) memory.saved = memory.stored = mb;
    else memory.error = written.error().message();
    launcher.shell.lists_stale = true;
    launcher.page().lists_loaded.reset();
}

// Keeps the memory field on the edited instance's value while nobody types into it.
void sync_memory_field(Launcher& launcher) {
    auto& memory = state_of(launcher).memory;
    const auto* entry = memory_target(launcher);
    if (!entry) {
        memory.field_instance.reset();
        memory.editing = false;
        return;
    }
    if (memory.field_instance != entry->id) {
        memory.saved.reset();
        memory.stored.reset();
        memory.error.reset();
        memory.editing = false;
        memory.field_instance = entry->id;
        if (launcher.text_fields.in_error(id_of(TextField::MemoryLimit))) launcher.text_fields.clear_error();
    }
    if (memory.editing || launcher.text_fields.in_error(id_of(TextField::MemoryLimit))) return;
    const std::string text = std::to_string(current_mb(memory, *entry));
    if (field_text(launcher, TextField::MemoryLimit) != text) set_field(launcher, TextField::MemoryLimit, text);
}

// A release offers its tag only with an archive for this computer: one
// without it could not be installed with the instance.
std::vector<std::string> downloadable_releases(const launcher_view::Shell& shell) {
    std::vector<std::string> tags;
    if (shell.releases != launcher_view::Shell::Releases::Loaded) return tags;
    for (const auto& release : shell.release_records)
        if (release.download) tags.push_back(release.tag);
    return tags;
}

}  // namespace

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
    if (!source) return dialog;
    dialog.editing = source->id;
    dialog.icon = source->icon;
    dialog.game_version = source->version;
    if (source->java) {
        dialog.minecraft = source->java->minecraft;
        dialog.kind = source->java->loader ? Kind::Modded : Kind::Vanilla;
        if (source->java->loader) dialog.loader = source->java->loader->kind;
    }
    return dialog;
}

std::optional<std::string> default_instance_name(const InstanceDialog& dialog, const MinecraftVersions& minecraft,
                                                 const std::vector<instances::ListedInstance>& list) {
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
    std::vector<std::string> names;
    names.reserve(list.size());
    for (const auto& entry : list) names.push_back(entry.name);
    return instances::unique_instance_name(std::move(base), names);
}

void open_instance_dialog(Launcher& launcher, const std::optional<std::string>& source) {
    auto& state = state_of(launcher);
    const auto* entry = find_id(listed(launcher), source);
    set_field(launcher, TextField::InstanceName, entry ? entry->name : std::string());
    set_field(launcher, TextField::InstanceGroup, entry && entry->group ? *entry->group : std::string());
    set_field(launcher, TextField::InstanceVersion, "");
    launcher.text_fields.focused = id_of(TextField::InstanceName);
    launcher.text_fields.focus_request = id_of(TextField::InstanceName);
    state.dialog = dialog_for(entry, ++state.openings);
    if (!entry) after_pick(launcher, BeforePick{std::nullopt, std::nullopt, Loader::Fabric});
    sync_overlay(launcher);
}

void open_start_dialog(Launcher& launcher, std::optional<std::string_view> page) {
    constexpr std::pair<std::string_view, Kind> kinds[] = {
        {"new-instance-torvane", Kind::Torvane}, {"new-instance-vanilla", Kind::Vanilla}, {"new-instance", Kind::Modded}};
    if (page == "edit-instance") {
        open_instance_dialog(launcher, launcher.settings.instance.value_or(std::string(home_id)));
        return;
    }
    for (const auto& [name, kind] : kinds)
        if (page == name) {
            open_instance_dialog(launcher, std::nullopt);
            pick_instance_kind(launcher, kind);
        }
}

void duplicate_selected_instance(Launcher& launcher) {
    const auto* selected = selected_of(listed(launcher), launcher.settings.instance);
    if (!selected) return;
    const std::string shown = selected->name;
    open_instance_dialog(launcher, std::nullopt);
    set_field(launcher, TextField::InstanceName, shown + " copy");
    state_of(launcher).dialog->copy_selected = true;
}

void prepare_instance_dialog(Launcher& launcher) {
    auto& state = state_of(launcher);
    auto& overlays = launcher.shell.overlays;
    const bool flag = overlays.instance_dialog_open;
    if (flag && !state.dialog) {
        // The row menu names the instance to edit, or asks for a copy of the one it selected.
        auto source = std::exchange(overlays.instance_dialog_instance, std::nullopt);
        if (std::exchange(overlays.instance_dialog_copy, false)) duplicate_selected_instance(launcher);
        else open_instance_dialog(launcher, source);
    }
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
    if (dialog.loader_versions.state != LoaderVersionList::State::Idle && dialog.loader_versions.key == key) return;
    dialog.loader_versions = LoaderVersionList{LoaderVersionList::State::Loading, key, nullptr, {}};
    json::Object request;
    request.emplace_back("minecraft", key.minecraft);
    request.emplace_back("loader", std::string(loader_word(key.loader)));
    auto started = launcher.shell_hooks.start_job
                       ? launcher.shell_hooks.start_job("loader-versions", json::Value(std::move(request)))
                       : base::Result<void>(base::fail("this window cannot start background work"));
    if (!started) {
        dialog.loader_versions.state = LoaderVersionList::State::Failed;
        dialog.loader_versions.error = started.error().message();
    }
}

bool close_instance_dialog(Launcher& launcher) {
    auto& state = state_of(launcher);
    if (!state.dialog || state.dialog->busy) return false;
    state.dialog.reset();
    sync_overlay(launcher);
    return true;
}

void pick_instance_kind(Launcher& launcher, Kind kind) {
    auto& state = state_of(launcher);
    if (!state.dialog) return;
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

void ask_minecraft_versions(Launcher& launcher) {
    auto& minecraft = state_of(launcher).minecraft;
    using State = MinecraftVersions::State;
    if (minecraft.state == State::Asking || minecraft.state == State::Loaded) return;
    minecraft.state = State::Asking;
    minecraft.error.clear();
    auto started = launcher.shell_hooks.start_job
                       ? launcher.shell_hooks.start_job("minecraft-versions", json::Value(json::Object{}))
                       : base::Result<void>(base::fail("this window cannot start background work"));
    if (!started) {
        minecraft.state = State::Failed;
        minecraft.error = started.error().message();
    }
}

void store_minecraft_versions(Launcher& launcher, shell_messages::MinecraftVersionsListed listed) {
    auto& state = state_of(launcher);
    const bool name_empty = trimmed_field(launcher, TextField::InstanceName).empty();
    if (listed.error) {
        state.minecraft.state = MinecraftVersions::State::Failed;
        state.minecraft.error = std::move(*listed.error);
    } else {
        state.minecraft.state = MinecraftVersions::State::Loaded;
        state.minecraft.latest_release = std::move(listed.latest_release);
        state.minecraft.versions.clear();
        state.minecraft.versions.reserve(listed.versions.size());
        for (auto& v : listed.versions) {
            minecraft_versions::ManifestVersion entry;
            entry.id = std::move(v.id);
            entry.kind = version_kind(v.kind);
            entry.released = std::move(v.released);
            state.minecraft.versions.push_back(std::move(entry));
        }
    }
    if (name_empty) after_pick(launcher, BeforePick{std::nullopt, state.dialog ? state.dialog->minecraft : std::nullopt,
                                                     state.dialog ? state.dialog->loader : Loader::Fabric});
}

void store_loader_versions(Launcher& launcher, shell_messages::LoaderVersionsListed listed) {
    auto& dialog = state_of(launcher).dialog;
    if (!dialog || dialog->loader_versions.state == LoaderVersionList::State::Idle) return;
    const auto loader = loader_of(listed.loader);
    if (!loader || !(dialog->loader_versions.key == LoaderKey{listed.minecraft, *loader})) return;
    if (listed.error) {
        dialog->loader_versions.state = LoaderVersionList::State::Failed;
        dialog->loader_versions.error = std::move(*listed.error);
        return;
    }
    auto versions = std::make_shared<std::vector<LoaderVersion>>();
    versions->reserve(listed.versions.size());
    for (auto& v : listed.versions) versions->push_back({std::move(v.version), v.stable});
    dialog->loader_versions.state = LoaderVersionList::State::Loaded;
    dialog->loader_versions.versions = std::move(versions);
}

std::vector<std::string> change_warning_texts(const std::vector<shell_messages::ListedChangeWarning>& warnings) {
    std::vector<std::string> out;
    out.reserve(warnings.size());
    for (const auto& w : warnings) {
        switch (w.kind) {
        case 0:
            out.push_back(i18n::translate_with("Its mods made for {loader} stay in its folder but won't load.",
                                               {{"loader", w.first}}));
            break;
        case 1:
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

std::uint32_t memory_at(double t, std::uint32_t total) {
    t = std::clamp(t, 0.0, 1.0);
    if (t >= 1.0) return std::max<std::uint32_t>(total, 1);
    const double steps = std::round(static_cast<double>(total) * t / 64.0);
    const double mb = std::min(steps * 64.0, 4294967295.0);
    return std::max<std::uint32_t>(static_cast<std::uint32_t>(mb), 1);
}

void store_change_warnings(Launcher& launcher, shell_messages::ChangeWarningsListed listed) {
    auto& state = state_of(launcher);
    if (!state.dialog || state.dialog->generation != listed.generation || state.warnings.key != listed.key) return;
    state.warnings.counted = true;
    state.warnings.sentences = change_warning_texts(listed.warnings);
}

void press_memory(Launcher& launcher, double t) {
    auto& memory = state_of(launcher).memory;
    if (!memory_target(launcher)) return;
    memory.saved.reset();
    memory.error.reset();
    memory.dragging = memory_at(t, total_mb(memory));
}

void move_memory(Launcher& launcher, double t) {
    auto& memory = state_of(launcher).memory;
    if (memory.dragging) memory.dragging = memory_at(t, total_mb(memory));
}

void release_memory(Launcher& launcher) {
    auto& memory = state_of(launcher).memory;
    const auto value = std::exchange(memory.dragging, std::nullopt);
    const auto* entry = memory_target(launcher);
    if (!value || !entry) return;
    save_memory(launcher, *entry, *value);
    sync_memory_field(launcher);
}

void cancel_memory_drag(Launcher& launcher) { state_of(launcher).memory.dragging.reset(); }

std::optional<bool> commit_memory_field(Launcher& launcher) {
    auto& memory = state_of(launcher).memory;
    const auto* entry = memory_target(launcher);
    if (!entry) return std::nullopt;
    const auto parsed = launch_options::parse_memory_mb(field_text(launcher, TextField::MemoryLimit));
    const auto field = id_of(TextField::MemoryLimit);
    if (std::holds_alternative<launch_options::InvalidMemory>(parsed)) {
        memory.saved.reset();
        memory.error.reset();
        launcher.text_fields.set_error(field, {});
        return false;
    }
    if (launcher.text_fields.in_error(field)) launcher.text_fields.clear_error();
    const std::uint32_t mb = std::holds_alternative<std::uint32_t>(parsed) ? std::get<std::uint32_t>(parsed) : 4096;
    if (mb != current_mb(memory, *entry)) save_memory(launcher, *entry, mb);
    return true;
}

void memory_focus(Launcher& launcher, bool focused) {
    auto& memory = state_of(launcher).memory;
    if (!memory_target(launcher)) return;
    if (focused) {
        memory.editing = true;
        return;
    }
    if (!std::exchange(memory.editing, false)) return;
    // A text that does not read stays as typed, marked, until the next edit.
    if (commit_memory_field(launcher) == true) sync_memory_field(launcher);
}

std::optional<std::string> memory_instance(Launcher& launcher) {
    const auto* entry = memory_target(launcher);
    return entry ? std::optional<std::string>(entry->id) : std::nullopt;
}

void prepare_memory_card(Launcher& launcher) {
    if (!state_of(launcher).dialog) sync_memory_field(launcher);
}

std::optional<json::Value> save_request(Launcher& launcher) {
    auto& state = state_of(launcher);
    const auto& list = listed(launcher);
    const auto* selected = selected_of(list, launcher.settings.instance);
    if (!state.dialog || state.dialog->busy) return std::nullopt;
    auto& dialog = *state.dialog;
    std::string name = trimmed_field(launcher, TextField::InstanceName);
    json::Object request;
    request.emplace_back("generation", dialog.generation);
    std::optional<instances::JavaChoice> java;
    if (!dialog.editing && dialog.kind != Kind::Torvane) {
        auto picked = picked_version(dialog, state.minecraft, nullptr);
        if (!picked.known) {
            dialog.error = std::string(i18n::translate("Mojang's version list isn't here yet."));
            return std::nullopt;
        }
        java = picked.choice;
        if (dialog.loader_version && java->loader) java->loader->version = *dialog.loader_version;
        if (name.empty()) name = minecraft_instance_name(dialog.kind, dialog.loader, *java->minecraft);
    }
    request.emplace_back("name", name);
    if (dialog.editing) {
        request.emplace_back("editing", *dialog.editing);
        const auto* entry = find_id(list, dialog.editing);
        if (entry && entry->kind == instances::InstanceKind::Folder) {
            const auto picked = picked_version(dialog, state.minecraft, entry);
            std::optional<instances::JavaChoice> current;
            if (entry->java) {
                instances::JavaChoice was;
                was.minecraft = entry->java->minecraft;
                was.loader = entry->java->loader;
                current = was;
            }
            const bool same = !picked.known || (!picked.choice && !current) ||
                              (picked.choice && current && picked.choice->minecraft == current->minecraft &&
                               picked.choice->loader == current->loader);
            if (!same) request.emplace_back("java_change", picked.choice ? choice_json(*picked.choice)
                                                                         : json::Value(json::Object{}));
        }
    }
    if (dialog.copy_selected && selected) request.emplace_back("copy_from", selected->id);
    request.emplace_back("group", field_text(launcher, TextField::InstanceGroup));
    if (dialog.icon) request.emplace_back("icon", icon_text(*dialog.icon));
    if (dialog.game_version) request.emplace_back("version", *dialog.game_version);
    request.emplace_back("set_version", dialog.kind == Kind::Torvane);
    // A released build not installed yet is installed once the instance is saved.
    if (dialog.kind == Kind::Torvane) {
        const auto effective = game_version_of(launcher, dialog);
        const auto& shell = launcher.shell;
        const auto downloadable = downloadable_releases(shell);
        if (!effective.empty() &&
            std::ranges::find(shell.installed_versions, effective) == shell.installed_versions.end() &&
            std::ranges::find(downloadable, effective) != downloadable.end())
            request.emplace_back("install", effective);
    }
    if (java) request.emplace_back("java", choice_json(*java));
    switch (dialog.picture) {
    case PictureChange::Keep: request.emplace_back("picture", "keep"); break;
    case PictureChange::Remove: request.emplace_back("picture", "remove"); break;
    case PictureChange::Set:
        request.emplace_back("picture", "set");
        request.emplace_back("png", platform::encode_base64(dialog.png));
        break;
    }
    return json::Value(std::move(request));
}

void submit_instance_dialog(Launcher& launcher) {
    auto request = save_request(launcher);
    if (!request) return;
    auto& dialog = *state_of(launcher).dialog;
    if (!launcher.shell_hooks.start_job) {
        dialog.error = "this window cannot start background work";
        return;
    }
    dialog.error.reset();
    if (auto started = launcher.shell_hooks.start_job("save-instance", *request); !started) {
        dialog.error = started.error().message();
        return;
    }
    dialog.busy = true;
    sync_overlay(launcher);
}

void finish_instance_save(Launcher& launcher, shell_messages::InstanceSaved saved) {
    auto& state = state_of(launcher);
    auto& shell = launcher.shell;
    // The list is read again whatever happened: a failed save may have made the instance.
    shell.lists_stale = true;
    launcher.page().lists_loaded.reset();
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
    const auto chosen = saved.id == home_id ? std::nullopt : std::optional<std::string>(saved.id);
    launcher.settings.instance = chosen;
    if (launcher.shell_hooks.save_settings) {
        auto written = launcher.shell_hooks.save_settings(launcher.settings);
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

std::optional<DialogView> dialog_view(Launcher& launcher) {
    auto& state = state_of(launcher);
    if (!state.dialog) return std::nullopt;
    const auto& dialog = *state.dialog;
    const auto& list = listed(launcher);
    const auto* edited = find_id(list, dialog.editing);
    const auto tr = [](std::string_view text) { return std::string(i18n::translate(text)); };
    DialogView view;
    view.editing = dialog.editing.has_value();
    view.kind = static_cast<int>(dialog.kind);
    view.busy = dialog.busy;
    view.caption = tr(view.editing ? "Edit instance" : "New instance");
    const auto typed = trimmed_field(launcher, TextField::InstanceName);
    view.shown_name = typed.empty() ? tr("New instance") : typed;
    std::optional<std::string> version = dialog.minecraft;
    if (!version && state.minecraft.state == MinecraftVersions::State::Loaded) version = state.minecraft.latest_release;
    const std::string minecraft_text = i18n::translate_with("Minecraft {version}", {{"version", version.value_or("\u2026")}});
    switch (dialog.kind) {
    case Kind::Torvane: {
        const auto tag = game_version_of(launcher, dialog);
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
    static constexpr std::string_view titles[] = {"A new Torvane instance", "A new vanilla instance",
                                                  "A new modded instance"};
    view.title = view.editing ? i18n::translate_with("Edit {name}", {{"name", edited ? edited->name : typed}})
                              : tr(titles[view.kind]);
    view.subtitle = view.editing ? tr("Changes apply the next time it starts. Worlds stay where they are.")
                                 : tr("Pick what it plays, then give it a name and an icon.");
    const bool kinds_enabled = !view.editing || (edited && edited->kind == instances::InstanceKind::Folder);
    const std::pair<std::string_view, std::string_view> kinds[] = {
        {"Torvane", "Minecraft rebuilt in Rust, with Torvane mods"},
        {"Vanilla", "Minecraft as Mojang ships it"},
        {"Modded", ""}};
    for (int k = 0; k < 3; ++k) {
        KindCard card;
        card.id = "new-kind-" + base::unicode::to_lower(kinds[k].first);
        card.title = tr(kinds[k].first);
        card.detail = k == 2 ? i18n::translate_with("{first} or {last}", {{"first", "Fabric, Quilt, NeoForge"},
                                                                           {"last", "Forge"}})
                             : tr(kinds[k].second);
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
    if (edited) {
        view.footer = launcher_view::display_path(edited->folder.string(), home_folder());
    } else {
        const auto* home = list.empty() ? nullptr : &list.front();
        const std::string folder = home ? (home->folder / "instances").string() : std::string("instances");
        view.footer = i18n::translate_with("Makes a folder in {path}",
                                           {{"path", launcher_view::display_path(folder, home_folder())}});
    }
    const bool copying = dialog.busy && dialog.copy_selected && dialog.kind == Kind::Torvane;
    view.save_label = view.editing ? tr("Save changes") : copying ? tr("Copying\u2026") : tr("Create instance");
    view.flat_save_label = copying ? tr("Copying\u2026") : view.editing ? tr("Save") : tr("Create");
    view.show_import = !view.editing && !dialog.busy;
    return view;
}

std::optional<std::vector<std::string>> warnings_view(Launcher& launcher) {
    const auto& state = state_of(launcher);
    if (!state.dialog || !state.dialog->editing || !state.warnings.counted || state.warnings.sentences.empty())
        return std::nullopt;
    return state.warnings.sentences;
}

std::optional<MemoryView> memory_view(Launcher& launcher) {
    auto& memory = state_of(launcher).memory;
    const auto* entry = memory_target(launcher);
    if (!entry) return std::nullopt;
    MemoryView view;
    view.shown_mb = current_mb(memory, *entry);
    if (launcher.text_fields.is_focused(id_of(TextField::MemoryLimit))) {
        const auto typed = launch_options::parse_memory_mb(field_text(launcher, TextField::MemoryLimit));
        if (std::holds_alternative<std::uint32_t>(typed)) view.shown_mb = std::get<std::uint32_t>(typed);
        if (std::holds_alternative<std::monostate>(typed)) view.shown_mb = 4096;
    }
    const std::uint32_t total = std::max<std::uint32_t>(total_mb(memory), 1);
    view.fraction = std::min(1.0, static_cast<double>(view.shown_mb) / total);
    if (memory.saved) {
        view.status = i18n::translate_with("Saved: the next Play uses at most {mb} MB.",
                                           {{"mb", std::to_string(*memory.saved)}});
    } else if (memory.error) {
        view.status = *memory.error;
        view.status_failed = true;
    }
    return view;
}

std::optional<PickerView> picker_view(Launcher& launcher, bool flat) {
    auto& state = state_of(launcher);
    if (!state.dialog || state.dialog->kind == Kind::Torvane) return std::nullopt;
    const auto& dialog = *state.dialog;
    const auto tr = [](std::string_view text) { return std::string(i18n::translate(text)); };
    PickerView view;
    view.snapshots = dialog.show_snapshots;
    view.old = dialog.show_old;
    const auto highlight = highlight_version(dialog, state.minecraft);
    using State = MinecraftVersions::State;
    switch (state.minecraft.state) {
    case State::NotAsked:
    case State::Asking: view.list_text = tr("Asking Mojang for its versions…"); break;
    case State::Failed:
        view.list_text = state.minecraft.error;
        view.list_failed = true;
        break;
    case State::Loaded: {
        list_steps::VersionRowRequest request;
        request.chosen = highlight;
        request.search = base::unicode::to_lower(base::unicode::trim(field_text(launcher, TextField::InstanceVersion)));
        request.snapshots = dialog.show_snapshots;
        request.old = dialog.show_old;
        view.rows = list_steps::version_rows(state.minecraft.versions, request);
        if (view.rows.empty())
            view.list_text = flat ? tr("No version matches.")
                                  : i18n::translate_with("No version matches “{search}”.",
                                                         {{"search", request.search}});
        break;
    }
    }
    if (dialog.kind != Kind::Modded) return view;
    view.modded = true;
    static constexpr std::pair<Loader, std::string_view> loaders[] = {
        {Loader::Fabric, "Light and fast to update"},
        {Loader::Quilt, "Fabric mods run here too"},
        {Loader::Forge, "For older packs"},
        {Loader::Neoforge, "The big modpacks' home"}};
    for (const auto& [loader, tagline] : loaders) {
        LoaderTile tile;
        tile.id = "loader-" + std::string(loader_word(loader));
        tile.name = std::string(loader_display_name(loader));
        tile.selected = loader == dialog.loader;
        tile.detail = tile.selected && dialog.loader_version ? *dialog.loader_version : tr("newest stable version");
        tile.tagline = tr(tagline);
        view.loaders.push_back(std::move(tile));
    }
    view.loader_note = i18n::translate_with("Installs the newest stable {loader} for Minecraft {version}.",
                                            {{"loader", loader_display_name(dialog.loader)},
                                             {"version", highlight.value_or("…")}});
    if (!flat || !highlight) return view;
    view.loader_versions_shown = true;
    const auto& listed = dialog.loader_versions;
    if (listed.state == LoaderVersionList::State::Failed) {
        view.loader_versions_text = listed.error;
        view.loader_versions_failed = true;
        return view;
    }
    if (listed.state != LoaderVersionList::State::Loaded || !listed.versions) {
        view.loader_versions_text = tr("Loading…");
        return view;
    }
    const auto& versions = *listed.versions;
    std::string newest;
    for (const auto& v : versions)
        if (v.stable) {
            newest = v.version;
            break;
        }
    if (newest.empty() && !versions.empty()) newest = versions.front().version;
    view.loader_rows.push_back({"loader-version-newest", tr("newest stable version"), newest, !dialog.loader_version});
    for (std::size_t i = 0; i < versions.size() && i < 60; ++i) {
        const auto& v = versions[i];
        view.loader_rows.push_back({"loader-version-" + v.version, v.version, v.stable ? std::string() : tr("Beta"),
                                    dialog.loader_version == v.version});
    }
    return view;
}

// ---- The game versions of a Torvane dialog ----

std::vector<std::string> distinct_version_tags(const std::vector<std::string>& released,
                                               const std::vector<std::string>& installed) {
    std::vector<std::string> tags;
    for (const auto* list : {&released, &installed})
        for (const auto& tag : *list)
            if (std::ranges::find(tags, tag) == tags.end()) tags.push_back(tag);
    return tags;
}

namespace {

std::vector<std::string> offered_tags(Launcher& launcher) {
    return distinct_version_tags(downloadable_releases(launcher.shell), launcher.shell.installed_versions);
}

}  // namespace

std::optional<std::string> default_game_version(Launcher& launcher) {
    const auto& installed = launcher.shell.installed_versions;
    const auto& selected = launcher.settings.selected;
    if (selected && std::ranges::find(installed, *selected) != installed.end()) return *selected;
    const auto tags = offered_tags(launcher);
    if (tags.empty()) return std::nullopt;
    return tags.front();
}

std::optional<GameVersionsView> game_versions_view(Launcher& launcher) {
    auto& state = state_of(launcher);
    if (!state.dialog) return std::nullopt;
    const auto fallback = default_game_version(launcher);
    const auto shown = state.dialog->game_version ? state.dialog->game_version : fallback;
    GameVersionsView view;
    for (const auto& tag : offered_tags(launcher)) {
        GameVersionRow row;
        row.id = "torvane-version-" + tag;
        row.tag = tag;
        auto label = game_builds::nightly_label(tag);
        if (!label) label = build_import::imported_build_label(tag);
        row.label = label.value_or(tag);
        if (const auto date = game_builds::nightly_date(tag)) row.date = time_labels::short_date(*date);
        row.newest = view.rows.empty();
        row.selected = shown == tag;
        view.rows.push_back(std::move(row));
    }
    if (view.rows.empty())
        view.empty_text = std::string(i18n::translate(launcher.shell.releases == launcher_view::Shell::Releases::Loading
                                                          ? "Loading releases\u2026"
                                                          : "No version installed"));
    return view;
}

void pick_game_version(Launcher& launcher, const std::string& tag) {
    auto& dialog = state_of(launcher).dialog;
    if (!dialog) return;
    const auto before = before_pick(launcher);
    if (tag == default_game_version(launcher)) dialog->game_version.reset();
    else dialog->game_version = tag;
    after_pick(launcher, before);
}

// ---- The icon section ----

namespace {

// The edited instance's own icon.png, when its folder holds one.
std::optional<std::filesystem::path> own_icon_file(Launcher& launcher, const InstanceDialog& dialog) {
    const auto* entry = find_id(listed(launcher), dialog.editing);
    if (!entry) return std::nullopt;
    auto file = entry->folder / "icon.png";
    std::error_code failed;
    if (!std::filesystem::is_regular_file(file, failed)) return std::nullopt;
    return file;
}

// A tile that stands for a stored icon alone (or the automatic mark): the
// picture goes on save, a chosen one or a mark with it.
void pick_icon_alone(InstanceDialog& dialog, std::optional<instances::InstanceIcon> icon) {
    dialog.icon = std::move(icon);
    dialog.picture = PictureChange::Remove;
    dialog.png.clear();
    dialog.mark.reset();
}

bool icon_is(const InstanceDialog& dialog, instances::InstanceIcon::Kind kind, std::string_view text) {
    return dialog.icon && dialog.icon->kind == kind && dialog.icon->text == text;
}

// Both looks show the picture for a chosen one (a mark chosen in the other
// look too) or a kept own file; then no texture or colour tile is selected.
struct ShownPicture {
    IconPicture picture;
    bool shown = false;
};
ShownPicture shown_picture(Launcher& launcher, const InstanceDialog& dialog) {
    ShownPicture shown;
    shown.picture.own_file = own_icon_file(launcher, dialog);
    shown.picture.chosen_shown = dialog.picture == PictureChange::Set;
    shown.shown = shown.picture.chosen_shown || (dialog.picture == PictureChange::Keep && shown.picture.own_file);
    return shown;
}

}  // namespace

std::optional<IconSectionView> icon_section_view(Launcher& launcher) {
    auto& state = state_of(launcher);
    if (!state.dialog) return std::nullopt;
    const auto& dialog = *state.dialog;
    IconSectionView view;
    const auto [picture, has_picture] = shown_picture(launcher, dialog);
    view.picture = picture;
    // A chosen mark has its own tile here.
    const bool chosen = dialog.picture == PictureChange::Set && !dialog.mark;
    const bool keeps_own = dialog.picture == PictureChange::Keep && picture.own_file;
    using Art = IconTile::Art;
    if (chosen || picture.own_file)
        view.tiles.push_back({"icon-picture", Art::Picture, {}, !dialog.icon && (chosen || keeps_own)});
    view.tiles.push_back({"icon-auto", Art::Auto, {}, !dialog.icon && !has_picture});
    for (const auto mark : icon_marks)
        view.tiles.push_back({"icon-logo-" + std::string(mark), Art::Mark, std::string(mark), dialog.mark == mark});
    for (const auto texture : icon_textures)
        view.tiles.push_back({"icon-" + std::string(texture), Art::Texture, std::string(texture),
                              !has_picture && icon_is(dialog, instances::InstanceIcon::Kind::Texture, texture)});
    for (const auto colour : icon_colours)
        view.colours.push_back({"icon-" + std::string(colour), Art::Colour, std::string(colour),
                                !has_picture && icon_is(dialog, instances::InstanceIcon::Kind::Colour, colour)});
    const auto source = trimmed_field(launcher, TextField::InstanceName);
    view.initial = blocks::badge_initial(source.empty() ? "N" : source);
    return view;
}

std::optional<IconPreview> icon_preview(Launcher& launcher) {
    auto& state = state_of(launcher);
    if (!state.dialog) return std::nullopt;
    const auto& dialog = *state.dialog;
    IconPreview preview;
    preview.icon = dialog.icon;
    if (dialog.picture == PictureChange::Set) preview.picture = IconPreview::From::Chosen;
    else if (dialog.picture == PictureChange::Keep && own_icon_file(launcher, dialog))
        preview.picture = IconPreview::From::OwnFile;
    preview.rounded = dialog.mark.has_value();
    return preview;
}

const std::string& chosen_picture(Launcher& launcher) {
    static const std::string none;
    const auto& dialog = state_of(launcher).dialog;
    return dialog && dialog->picture == PictureChange::Set ? dialog->png : none;
}

bool icon_picture_selected(Launcher& launcher) {
    const auto view = icon_section_view(launcher);
    if (!view) return false;
    for (const auto& tile : view->tiles)
        if (tile.art == IconTile::Art::Picture) return tile.selected;
    return false;
}

void click_icon_tile(Launcher& launcher, std::string_view id) {
    auto& dialog = state_of(launcher).dialog;
    if (!dialog) return;
    if (id == "icon-picture") {
        // Back from a chosen icon to the picture: the own file drops a chosen one.
        const bool own = own_icon_file(launcher, *dialog).has_value();
        dialog->icon.reset();
        dialog->mark.reset();
        if (own) {
            dialog->picture = PictureChange::Keep;
            dialog->png.clear();
        }
        dialog->error.reset();
        return;
    }
    if (id == "icon-auto") return pick_icon_alone(*dialog, std::nullopt);
    if (!id.starts_with("icon-")) return;
    const auto name = id.substr(5);
    for (const auto texture : icon_textures)
        if (name == texture) return pick_icon_alone(*dialog, instances::InstanceIcon::texture(std::string(texture)));
    for (const auto colour : icon_colours)
        if (name == colour) return pick_icon_alone(*dialog, instances::InstanceIcon::colour(std::string(colour)));
}

std::optional<FlatIconGrid> flat_icon_grid(Launcher& launcher) {
    auto& state = state_of(launcher);
    if (!state.dialog) return std::nullopt;
    const auto& dialog = *state.dialog;
    FlatIconGrid grid;
    const auto shown = shown_picture(launcher, dialog);
    grid.picture = shown.picture;
    const bool picture = shown.shown;
    using Art = IconTile::Art;
    if (picture) grid.tiles.push_back({"instance-icon-picture", Art::Picture, {}, true});
    grid.tiles.push_back({"instance-icon-none", Art::Auto, {}, !picture && !dialog.icon});
    for (const auto texture : icon_textures)
        grid.tiles.push_back({"instance-icon-" + std::string(texture), Art::Texture, std::string(texture),
                              !picture && icon_is(dialog, instances::InstanceIcon::Kind::Texture, texture)});
    for (const auto colour : flat_icon_colours)
        grid.tiles.push_back({"instance-icon-" + std::string(colour), Art::Colour, std::string(colour),
                              !picture && icon_is(dialog, instances::InstanceIcon::Kind::Colour, colour)});
    return grid;
}

void click_flat_icon_tile(Launcher& launcher, std::string_view id) {
    auto& dialog = state_of(launcher).dialog;
    constexpr std::string_view prefix = "instance-icon-";
    if (!dialog || !id.starts_with(prefix)) return;
    const auto name = id.substr(prefix.size());
    if (name == "none") return pick_icon_alone(*dialog, std::nullopt);
    for (const auto texture : icon_textures)
        if (name == texture) return pick_icon_alone(*dialog, instances::InstanceIcon::texture(std::string(texture)));
    for (const auto colour : flat_icon_colours)
        if (name == colour) return pick_icon_alone(*dialog, instances::InstanceIcon::colour(std::string(colour)));
}

void set_icon_mark(Launcher& launcher, std::string mark, std::string png) {
    auto& dialog = state_of(launcher).dialog;
    if (!dialog || png.empty()) return;
    dialog->picture = PictureChange::Set;
    dialog->png = std::move(png);
    dialog->icon.reset();
    dialog->mark = std::move(mark);
    dialog->error.reset();
}

void load_icon_picture(Launcher& launcher, const std::filesystem::path& path) {
    auto& dialog = state_of(launcher).dialog;
    if (!dialog || !launcher.shell_hooks.start_job) return;
    json::Object request;
    request.emplace_back("generation", dialog->generation);
    request.emplace_back("path", path.string());
    (void)launcher.shell_hooks.start_job("icon-picture", json::Value(std::move(request)));
}

void store_icon_picture(Launcher& launcher, shell_messages::IconPictureLoaded loaded) {
    // Applied to whichever dialog is open: a picture chosen for one dialog
    // is still that player's picture in the next.
    auto& dialog = state_of(launcher).dialog;
    if (!dialog) return;
    if (loaded.error) {
        dialog->error = std::move(*loaded.error);
        return;
    }
    auto png = platform::decode_base64(loaded.png);
    if (!png || png->empty()) return;
    dialog->picture = PictureChange::Set;
    dialog->png = std::move(*png);
    dialog->mark.reset();
    dialog->error.reset();
}

}  // namespace new_instance
