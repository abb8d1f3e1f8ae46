// The instance dialog's version lists: Mojang's, a loader's, and the
// Torvane builds a Torvane instance can play.
#include "new_instance/new_instance.hpp"

#include <algorithm>
#include <memory>
#include <utility>

#include "base/unicode.hpp"
#include "blocks/blocks.hpp"
#include "build_import/build_import.hpp"
#include "game_builds/tags.hpp"
#include "time_labels/time_labels.hpp"
#include "i18n/i18n.hpp"
#include "instances/java_edits.hpp"
#include "launch_options/options.hpp"
#include "launcher_view/servers/flat_servers.hpp"
#include "launcher_view/shell/launcher.hpp"
#include "line_edit/text_fields.hpp"
#include "page_handlers/page_state.hpp"
#include "new_instance/dialog_parts.hpp"

namespace new_instance {

namespace {

// An exact, case-sensitive match. An unknown word gives nothing, and store_loader_versions then
// drops the whole answer it came with.
std::optional<Loader> loader_of(std::string_view word) {
    if (word == "fabric") return Loader::Fabric;
    if (word == "quilt") return Loader::Quilt;
    if (word == "forge") return Loader::Forge;
    if (word == "neoforge") return Loader::Neoforge;
    return std::nullopt;
}

// Any word but these three, an empty one included, counts as a release instead of being an error.
minecraft_versions::VersionKind version_kind(std::string_view word) {
    if (word == "snapshot") return minecraft_versions::VersionKind::snapshot;
    if (word == "old_beta") return minecraft_versions::VersionKind::old_beta;
    if (word == "old_alpha") return minecraft_versions::VersionKind::old_alpha;
    return minecraft_versions::VersionKind::release;
}

}  // namespace

// A release offers its tag only with an archive for this computer: one
// without it could not be installed with the instance.
std::vector<std::string> downloadable_releases(const launcher_view::Shell& shell) {
    std::vector<std::string> tags;
    // Until the releases are loaded the result is empty, just as when no release has a download,
    // so a caller that must tell the two apart has to look at shell.releases itself, as
    // game_versions_view does for its empty text.
    if (shell.releases != launcher_view::Shell::Releases::Loaded) return tags;
    for (const auto& release : shell.release_records)
        if (release.download) tags.push_back(release.tag);
    return tags;
}

// Moves the list from NotAsked to Asking, and to Failed if the job can't start. The answer itself
// is put in place by store_minecraft_versions.
void ask_minecraft_versions(Launcher& launcher) {
    auto& minecraft = state_of(launcher).minecraft;
    using State = MinecraftVersions::State;
    // Once per run: a failed list stays failed until the launcher starts again.
    if (minecraft.state != State::NotAsked) return;
    // Set before the job starts, so a further call returns at the check above instead of starting
    // a second job.
    minecraft.state = State::Asking;
    minecraft.error.clear();
    auto started = launcher_view::start_job(launcher.shell_hooks, shell_messages::ListMinecraftVersions{});
    // A job that did not start brings no answer, so the failure is recorded here. Otherwise the
    // state would stay Asking and the picker would show its waiting text for good.
    if (!started) {
        minecraft.state = State::Failed;
        minecraft.error = started.error().message();
    }
}

// Puts the answer in the shared state whether or not a dialog is open, since the list outlives the
// dialog that asked for it.
void store_minecraft_versions(Launcher& launcher, shell_messages::MinecraftVersionsListed listed) {
    auto& state = state_of(launcher);
    // A name that is only spaces counts as empty. With a name typed in, after_pick is skipped
    // below.
    const bool name_empty = trimmed_field(launcher, TextField::InstanceName).empty();
    if (listed.error) {
        state.minecraft.state = MinecraftVersions::State::Failed;
        state.minecraft.error = std::move(*listed.error);
    } else {
        state.minecraft.state = MinecraftVersions::State::Loaded;
        state.minecraft.latest_release = std::move(listed.latest_release);
        state.minecraft.latest_snapshot = std::move(listed.latest_snapshot);
        // The earlier entries are replaced, not added to. `listed` is this function's own copy, so
        // its strings can be moved out.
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
    // No pick was made here, so the state before it is put together by hand: no game version, and
    // the dialog's current Minecraft version and loader. A failed list comes through here too, and
    // the dialog may have been closed while the job ran.
    if (name_empty && state.dialog)
        after_pick(launcher, BeforePick{std::nullopt, state.dialog->minecraft, state.dialog->loader});
}

// Takes an answer only if the open dialog still waits for that very list. Anything else is dropped
// without touching the state.
void store_loader_versions(Launcher& launcher, shell_messages::LoaderVersionsListed listed) {
    auto& dialog = state_of(launcher).dialog;
    if (!dialog || dialog->loader_versions.state == LoaderVersionList::State::Idle) return;
    const auto loader = loader_of(listed.loader);
    // The picks can change while a job runs. If the dialog now wants Quilt for 1.21, a late Fabric
    // answer for 1.21 has another key and is ignored, so it can't fill the list under the wrong
    // loader.
    if (!loader || !(dialog->loader_versions.key == LoaderKey{listed.minecraft, *loader})) return;
    if (listed.error) {
        dialog->loader_versions.state = LoaderVersionList::State::Failed;
        dialog->loader_versions.error = std::move(*listed.error);
        return;
    }
    // The new list is built apart and then swapped in whole, so whoever still holds the earlier
    // shared list keeps reading it unchanged.
    auto versions = std::make_shared<std::vector<LoaderVersion>>();
    versions->reserve(listed.versions.size());
    for (auto& v : listed.versions) versions->push_back({std::move(v.version), v.stable});
    dialog->loader_versions.state = LoaderVersionList::State::Loaded;
    dialog->loader_versions.versions = std::move(versions);
}

// Builds the view in stages and returns as soon as the rest does not apply: nothing without a
// dialog or for a Torvane one, the Minecraft list alone for a kind that is not modded, then the
// loader tiles, and last the loader's versions, which need the flat look and a highlighted
// version.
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
    // A list not asked for yet reads the same as one on its way, so the picker has a text even if
    // it is drawn before ask_minecraft_versions runs.
    case State::NotAsked:
    case State::Asking: view.list_text = tr("Asking Mojang for its versions…"); break;
    case State::Failed:
        view.list_text = state.minecraft.error;
        view.list_failed = true;
        break;
    case State::Loaded: {
        list_steps::VersionRowRequest request;
        request.chosen = highlight;
        // Trimmed and lower-cased, so " 1.20-PRE" searches for "1.20-pre". The message for no
        // match quotes this form, not the text as typed.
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
        // Only the selected tile can name a picked version, as the dialog holds one loader_version
        // for its current loader. The other tiles promise the newest stable one.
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
    // Idle, still loading, and loaded without a list all end in the same waiting text. This also
    // guards the dereference below.
    if (listed.state != LoaderVersionList::State::Loaded || !listed.versions) {
        view.loader_versions_text = tr("Loading…");
        return view;
    }
    const auto& versions = *listed.versions;
    // The first stable entry wins, which counts on the list running from newest to oldest: with
    // 0.17 unstable and 0.16 stable, newest is 0.16. With no stable entry the first of all is
    // taken, and an empty list leaves the text empty.
    std::string newest;
    for (const auto& v : versions)
        if (v.stable) {
            newest = v.version;
            break;
        }
    if (newest.empty() && !versions.empty()) newest = versions.front().version;
    // This row comes first even for an empty list, and is the selected one while the dialog has no
    // picked loader version.
    view.loader_rows.push_back({"loader-version-newest", tr("newest stable version"), newest, !dialog.loader_version});
    // At most 60 versions get a row, so a list of 75 gives 61 rows with the newest one on top.
    for (std::size_t i = 0; i < versions.size() && i < 60; ++i) {
        const auto& v = versions[i];
        // An unset loader_version equals no string, so no version's row is selected together with
        // the newest row.
        view.loader_rows.push_back({"loader-version-" + v.version, v.version, v.stable ? std::string() : tr("Beta"),
                                    dialog.loader_version == v.version});
    }
    return view;
}

// ---- The game versions of a Torvane dialog ----

std::vector<std::string> distinct_version_tags(const std::vector<std::string>& released,
                                               const std::vector<std::string>& installed) {
    // Keeps the order of first appearance, released tags before installed ones: released {b, a}
    // with installed {a, c} gives b, a, c. The front of the result serves as the default and the
    // newest version, so the order matters.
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

// The version selected in the settings wins if it is still installed, then the first offered tag.
// Nothing is returned when no version is offered.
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
    // Without a pick of its own the dialog shows the default as selected, so the list has a
    // selection before the first click.
    const auto shown = state.dialog->game_version ? state.dialog->game_version : fallback;
    GameVersionsView view;
    for (const auto& tag : offered_tags(launcher)) {
        GameVersionRow row;
        row.id = "torvane-version-" + tag;
        row.tag = tag;
        // A nightly label is tried first, then an imported build's, and a tag that has neither is
        // shown as it is.
        auto label = game_builds::nightly_label(tag);
        if (!label) label = build_import::imported_build_label(tag);
        row.label = label.value_or(tag);
        if (const auto date = game_builds::nightly_date(tag)) row.date = time_labels::short_date(*date);
        // True for the first row alone, since the row is pushed only after this test.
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
    // Picking the default clears the pick instead of storing it, so the dialog goes on following
    // the default if that changes later. `before` has to be taken ahead of this change, because
    // after_pick is handed the state from before the pick.
    if (tag == default_game_version(launcher)) dialog->game_version.reset();
    else dialog->game_version = tag;
    after_pick(launcher, before);
}

}  // namespace new_instance
