/*
 * Turns the shared native build state and the facts last read about an instance into plain data
 * for the panel, and takes the clicks that choose a profile or start a build. The panel is worked
 * out afresh on each call and changes nothing, so whatever it shows must already stand in
 * `shell.native` or in the facts. The build state is one record for the whole window. The instance
 * key stored when a build starts is what lets a panel tell its own build, failure and last step
 * from another instance's.
 */
#include "launcher_view/mods/native_panel.hpp"

#include <algorithm>
#include <iterator>

#include <fmt/format.h>

#include "i18n/i18n.hpp"
#include "launcher_view/mods/native_build.hpp"
#include "launcher_view/shell/shell_state.hpp"

namespace launcher_view {
namespace {

std::string tr(std::string_view text) { return std::string(i18n::translate(text)); }

// Both texts are the untranslated keys: they are translated where they are shown, while the label
// also goes into the button id as it stands, so ids stay the same in each language.
struct ProfileText {
    std::string_view label, description;
};
// In the order of `shared_enums::Profile`.
constexpr ProfileText profile_texts[] = {
    {"Performance build", "The everyday build for playing with mods"},
    {"Dev build", "For developing a mod: about 6× faster to rebuild a mod edit, game logic up to about twice as slow"},
    {"Release build", "Release build: slower to build, slightly faster game"},
};

}  // namespace

// The index in the table doubles as the profile's value, so the table's order decides what a click
// on a choice stores.
NativeProfiles native_profiles(const settings::Settings& settings) {
    const auto current = static_cast<std::uint8_t>(settings.effective_native_profile());
    NativeProfiles row;
    for (std::uint8_t value = 0; value < std::size(profile_texts); ++value)
        row.choices.push_back({"native-profile-" + std::string(profile_texts[value].label),
                               tr(profile_texts[value].label), value, value == current});
    // The index is held to the last entry: a value of 3 or more would select no choice and show
    // the third description instead of reading past the table.
    row.description = tr(profile_texts[std::min<std::size_t>(current, std::size(profile_texts) - 1)].description);
    return row;
}

void pick_native_profile(Shell& shell, settings::Settings& settings, const ShellHooks& hooks, std::uint8_t value) {
    // Checked before the cast, so a value without a table entry, 3 or more, changes neither the
    // settings nor the summary.
    if (value >= std::size(profile_texts)) return;
    settings.native_profile = static_cast<shared_enums::Profile>(value);
    settings.native_release = false;
    shell.native.summary.reset();
    // Without a save hook the choice holds in memory only, and an earlier save error stays shown.
    if (!hooks.save_settings) return;
    if (auto saved = hooks.save_settings(settings); !saved) shell.settings_save_error = saved.error().message();
    else shell.settings_save_error.reset();
}

// The busy check is repeated here although `start_native_build` makes it too: by then the key
// would already be overwritten, and the running build would pass to the wrong instance's panel.
void start_instance_build(Shell& shell, const ShellHooks& hooks, bool allow_version_mismatch, std::string instance) {
    if (native_busy(shell)) return;
    // Stored before the start, so that a start refused at once shows its error on this instance's
    // panel. `native_done` keeps this key when it is set.
    shell.native.instance = std::move(instance);
    start_native_build(shell, hooks, allow_version_mismatch);
}

std::string elapsed_text(std::uint64_t seconds) {
    // Minutes are the largest unit: 3725 seconds read "62 min 5 s".
    if (seconds < 60) return fmt::format("{} s", seconds);
    return fmt::format("{} min {} s", seconds / 60, seconds % 60);
}

NativePanel native_panel(const Shell& shell, const ShellHooks& hooks, const NativeFacts& facts,
                         const PanelInstance& shown, const std::string& building_name) {
    const auto& n = shell.native;
    const std::string& instance = shown.name;
    NativePanel panel;
    panel.title = i18n::translate_with("Native build of {instance}", {{"instance", instance}});
    using Tone = NativePanel::Tone;
    // One build runs at a time, for one instance: the others' panels keep their own state.
    const bool any_building = n.status.has_value();
    // Before a first build the key is unset, which equals no string, so no panel counts as the
    // owner.
    const bool own = n.instance == shown.key;
    // True only once the build job runs. While the start is still being decided there is no status
    // text, and the panel keeps showing the state from the facts.
    const bool building = any_building && own;
    if (building) {
        panel.pill = tr("Building");
        panel.pill_tone = Tone::Accent;
        panel.message = fmt::format("{} - {}", *n.status, elapsed_text(native_elapsed(shell, hooks)));
        panel.message_tone = Tone::Accent;
    } else if (n.error && own) {
        // A failure takes the place of the state's message and leaves the pill empty. It stays
        // until the next start clears the error.
        panel.message = *n.error;
        panel.message_tone = Tone::Danger;
    } else {
        switch (facts.state) {
        case 1:
            panel.pill = tr("Not built");
            panel.pill_tone = Tone::Warning;
            panel.message = i18n::translate_with(
                "{instance} doesn't play its native mods yet: build the game with them.", {{"instance", instance}});
            break;
        case 2:
            panel.pill = tr("Needs rebuild");
            panel.pill_tone = Tone::Warning;
            panel.message = i18n::translate_with(
                "The native mods turned on changed since {instance} was built: build again to play them.", {{"instance", instance}});
            break;
        case 3:
            panel.pill = tr("Up to date");
            panel.pill_tone = Tone::Success;
            panel.message = i18n::translate_with("Up to date: {instance} plays these mods.", {{"instance", instance}});
            break;
        default: panel.message = tr("No native mod is turned on."); break;
        }
    }
    // Held back during a build, when the message already carries the current step.
    if (own && !building && n.summary) panel.last_step = *n.summary;
    if (facts.tag && facts.build) {
        const auto& b = *facts.build;
        std::string pinned;
        // The separator goes in front of each name but the first: "a" and "b" give "a, b". An
        // empty result means no mod pinned the commit, which picks the shorter sentence below.
        for (const auto& name : b.pinned_by) pinned += (pinned.empty() ? "" : ", ") + name;
        panel.plays = pinned.empty()
                          ? i18n::translate_with("Plays {build}, built on Torvane {version}.",
                                                 {{"build", *facts.tag}, {"version", b.base}})
                          : i18n::translate_with(
                                "Plays {build}, built on Torvane {commit}, the commit pinned by {mods}, not on {version}.",
                                {{"build", *facts.tag}, {"commit", b.commit}, {"mods", pinned}, {"version", b.base}});
        panel.left_out = b.left_out;
    }
    if (any_building && !own)
        panel.other_build =
            i18n::translate_with("{instance} is building: one build at a time.", {{"instance", building_name}});
    // Waits while a build runs. Starting a build clears the mismatch, so pressing "Build anyway"
    // also takes this card away.
    if (!any_building && n.mismatch)
        panel.mismatch = NativePanel::Card{
            tr("These mods were made for different Torvane versions"),
            {*n.mismatch, tr("They often still work together. If the build fails, install versions made for the same "
                             "Nightly.")},
            "native-anyway",
            tr("Build anyway"),
            "native-mismatch-cancel",
            std::nullopt};
    if (n.trust_open) {
        // The mods gathered when the dialog opened, or why they could not be.
        std::string mods = n.trust.error.value_or("");
        if (!n.trust.error)
            for (const auto& [id, version] : n.trust.mods) mods += (mods.empty() ? "" : ", ") + id + " " + version;
        // The card starts out with its build button. Further down, an error or an empty mod list
        // clears `go_id`, and a requested base adds the warning, with the friendly label only if
        // that base is the version on offer now and the bare version otherwise.
        NativePanel::Card card{
            tr("These mods will run with full access to your computer"),
            {tr("They can read, change or delete your files, and use your accounts and network, like any program you "
                "run. Build them only if you trust their authors: the Mods page names them."),
             i18n::translate_with("Mods: {mods}", {{"mods", mods}}),
             tr("The build compiles the game: 20 to 30 minutes and a few GB of disk the first time (it downloads Rust), "
                "a few minutes after that.")},
            "native-trust",
            tr("I trust these mods: build"),
            "native-cancel",
            std::nullopt};
        // Rebuild on another version: where the instance moves, as a warning.
        if (n.base_request)
            card.warning = i18n::translate_with(
                "This moves the instance to Torvane {version}. It compiles the game from scratch, so it takes longer "
                "than a normal rebuild: up to 30 minutes.",
                {{"version", facts.offer == n.base_request ? facts.offer_label : *n.base_request}});
        // Nothing to build: only Cancel.
        if (n.trust.error || n.trust.mods.empty()) card.go_id.clear();
        panel.trust = std::move(card);
    }
    // An open card carries its own buttons, so the panel's Build and Rebuild step aside for it.
    const bool dialog = panel.mismatch.has_value() || panel.trust.has_value();
    // While a start is being decided the buttons would do nothing.
    const bool busy = native_busy(shell);
    // A failure of this instance's own build offers Build whatever the state, so a failed build
    // can be tried again even when the facts say 3, up to date.
    panel.build_button = !busy && !dialog && ((n.error && own) || facts.state == 1 || facts.state == 2);
    // State 3 is enough here, unlike for Build: an up to date build can still move to another
    // version. It takes a build record to move from and an offered version to move to.
    if (!busy && !dialog && facts.state != 0 && facts.build && facts.offer)
        panel.rebuild_button = i18n::translate_with("Rebuild on Torvane {version}", {{"version", facts.offer_label}});
    return panel;
}

}  // namespace launcher_view
