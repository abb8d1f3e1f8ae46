/*
 * Turns the state of a native build into the texts, tones, cards and button of one panel, without
 * changing the shell. The message is chosen by priority: a running build first, then an error,
 * then the state in NativeFacts. The mismatch and trust cards are added after that, and the build
 * button comes last because it depends on both cards and on the message's case.
 */
#include "launcher_view/native_panel.hpp"

#include <fmt/format.h>

#include "i18n/i18n.hpp"
#include "launcher_view/shell.hpp"

namespace launcher_view {
namespace {

std::string tr(std::string_view text) { return std::string(i18n::translate(text)); }

}  // namespace

// Minutes are not folded into hours: 59 gives "59 s", 60 gives "1 min 0 s" and 3725 gives "62 min
// 5 s".
std::string elapsed_text(std::uint64_t seconds) {
    if (seconds < 60) return fmt::format("{} s", seconds);
    return fmt::format("{} min {} s", seconds / 60, seconds % 60);
}

NativePanel native_panel(const Shell& shell, const ShellHooks& hooks, const NativeFacts& facts,
                         const std::string& instance) {
    const auto& n = shell.native;
    NativePanel panel;
    panel.title = i18n::translate_with("Native build of {instance}", {{"instance", instance}});
    using Tone = NativePanel::Tone;
    // The window builds the selected instance, which is the page's.
    const bool building = n.status.has_value();
    // A status hides an error that is still set, so a running build is not shown as failed.
    if (building) {
        panel.pill = tr("Building");
        panel.pill_tone = Tone::Accent;
        panel.message = fmt::format("{} - {}", *n.status, elapsed_text(native_elapsed(shell, hooks)));
        panel.message_tone = Tone::Accent;
    } else if (n.error) {
        // The pill is left unset here, and facts.state is not looked at.
        panel.message = *n.error;
        panel.message_tone = Tone::Danger;
    } else {
        // Each known state sets pill, tone and message together. Any other number falls to the
        // default, which sets only the message.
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
    // The last summary and the mismatch card are held back while a build runs, so neither stands
    // beside the live status.
    if (!building && n.summary) panel.last_step = *n.summary;
    if (!building && n.mismatch)
        panel.mismatch = NativePanel::Card{
            tr("These mods were made for different Torvane versions"),
            {*n.mismatch, tr("They often still work together. If the build fails, install versions made for the same "
                             "Nightly.")},
            "native-anyway",
            tr("Build anyway"),
            "native-mismatch-cancel"};
    // This depends only on trust_open, so the card can appear beside the mismatch card.
    if (n.trust_open) {
        std::string mods;
        // The comma goes before every mod but the first: "a 1.0, b 2.0". No mods leave an empty
        // list.
        for (const auto& [id, version] : facts.mods) mods += (mods.empty() ? "" : ", ") + id + " " + version;
        NativePanel::Card card{
            tr("These mods will run with full access to your computer"),
            {tr("They can read, change or delete your files, and use your accounts and network, like any program you "
                "run. Build them only if you trust their authors: the Mods page names them."),
             i18n::translate_with("Mods: {mods}", {{"mods", mods}}),
             tr("The build compiles the game: 20 to 30 minutes and a few GB of disk the first time (it downloads Rust), "
                "a few minutes after that.")},
            "native-trust",
            tr("I trust these mods: build"),
            "native-cancel"};
        // Added after the card's three standing lines, and only when the build also moves the
        // instance to another version.
        if (n.base_request)
            card.lines.push_back(i18n::translate_with(
                "This moves the instance to Torvane {version}. It compiles the game from scratch, so it takes longer "
                "than a normal rebuild: up to 30 minutes.",
                {{"version", *n.base_request}}));
        // Nothing to build: only Cancel.
        if (facts.mods.empty()) card.go_id.clear();
        panel.trust = std::move(card);
    }
    const bool dialog = panel.mismatch.has_value() || panel.trust.has_value();
    // An error offers the button in any state, so a failed build can be tried again. Without one
    // only states 1 and 2 do. An open card hides it, since the card has its own way to go on.
    panel.build_button = !building && !dialog && (n.error || facts.state == 1 || facts.state == 2);
    return panel;
}

}  // namespace launcher_view
