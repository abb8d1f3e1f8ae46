/*
 * Turns the shell's state and the settings record into strings, tones, button ids and switch
 * states that a window can draw directly. For the scroll position, section_tops converts places in
 * the pane to places in the content, and active_section picks an index from that list. The two
 * status functions each walk a fixed order of precedence, so one line is chosen even when several
 * conditions hold at once. The functions keep no state between calls, and reset_look is the one
 * that changes its argument.
 */
#include "settings_page/settings_page.hpp"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "game_builds/tags.hpp"
#include "i18n/i18n.hpp"

namespace settings_page {
namespace {

// Copies the translation into an owned string, because the result structs hold std::string and
// must not depend on how long the translated text lives.
std::string tr(std::string_view text) { return std::string(i18n::translate(text)); }

constexpr std::string_view separator = "  ·  ";

}  // namespace

bool wide_layout(double width) { return width >= 1180; }

// With a height of 1000 and a max_scroll of 2000, the line rests at 300 until the scroll reaches
// 1300, then slides to 1000 at the end. At a scroll of 1650 it is halfway, at 650. The slide moves
// the line by the same 0.7 of the height that the scroll covers, so it never runs backwards as the
// player scrolls down.
std::size_t active_section(const std::vector<double>& tops, double height, double scroll, double max_scroll) {
    const double h = std::max(0.0, height);
    const double s = std::max(0.0, scroll);
    // The stretch over which the line slides is shortened to the whole scroll range when that
    // range is under 0.7 of the height. With a height of 1000 and a max_scroll of 200, the slide
    // covers all 200, so the line still starts at 300 and still reaches the bottom.
    const double e = std::isfinite(max_scroll) && max_scroll < 0.7 * h ? max_scroll : 0.7 * h;
    double line = 0.3 * h;
    // Content that fits the pane has a max_scroll of 0, which makes e zero. The test avoids
    // dividing by it, and the line stays at 30 %.
    if (e > 0) line += 0.7 * h * std::clamp((s - (max_scroll - e)) / e, 0.0, 1.0);
    // Half a pixel of tolerance, so a section whose top lands on the line still counts after
    // rounding in the layout.
    line += 0.5;
    // Section 0 is the answer when the list is empty or no top has reached the line yet. Callers
    // must therefore not take 0 as proof that a section exists.
    std::size_t active = 0;
    for (std::size_t i = 0; i < tops.size(); ++i)
        if (tops[i] - s <= line) active = i;
    return active;
}

// Adding the scroll undoes the pane's shift: a section seen at -200 with the pane scrolled by 500
// lies at 300 in the content.
std::vector<double> section_tops(const std::vector<std::optional<double>>& tops_in_pane, double scroll) {
    std::vector<double> tops;
    tops.reserve(tops_in_pane.size());
    for (const auto& top : tops_in_pane) {
        // Stops instead of skipping, because the position in the result is the section's index.
        // Leaving out a gap would shift the later sections down by one.
        if (!top || !std::isfinite(*top)) break;
        tops.push_back(*top + scroll);
    }
    return tops;
}

// An offered release wins over a failed check, so an error from a later check does not hide a
// build that can be installed.
Status game_status(const launcher_view::Shell& shell) {
    Status status;
    if (shell.latest_release) {
        // A Nightly goes by its title, a release by its tag.
        std::string version = *shell.latest_release;
        if (game_builds::is_nightly_tag(version)) {
            // The nightly keeps its tag as its name when the release list has no record of it or
            // the record has an empty title.
            const auto found = std::ranges::find(shell.release_records, version, &shell_messages::ListedRelease::tag);
            if (found != shell.release_records.end() && !found->title.empty()) version = found->title;
        }
        status.text = i18n::translate_with("{version} available", {{"version", version}});
        status.tone = Status::Tone::Accent;
        // While an install runs the text still names the offer, but the button is left out so that
        // a second install can't be asked for from here.
        if (!shell.installing_tag) {
            status.button_id = "settings-install";
            status.button_label = tr("Install");
        }
    } else if (shell.release_check_error) {
        status.text = *shell.release_check_error;
        status.tone = Status::Tone::Warning;
    } else if (shell.release_check_answered) {
        status.text = tr("Up to date");
        status.tone = Status::Tone::Success;
    } else {
        // Until the check answers nothing says the builds are current.
        status.text = tr("Checking…");
        status.tone = Status::Tone::Warning;
    }
    return status;
}

// The raw tag is the fallback when the selected build is missing from the list, is not a nightly
// or has no title, so a selected build keeps a name before the list has loaded.
std::string selected_version_label(const launcher_view::Shell& shell, const settings::Settings& settings) {
    if (!settings.selected) return tr("Nightly");
    const auto found = std::ranges::find(shell.release_records, *settings.selected, &shell_messages::ListedRelease::tag);
    if (found != shell.release_records.end() && found->nightly && !found->title.empty()) return found->title;
    return *settings.selected;
}

// This limit is higher than the one in wide_layout: at a width of 1190 the navigation is a column
// while the tiles still stack.
bool tiles_side_by_side(double width) { return width >= 1200; }

Status launcher_status(const launcher_view::Shell& shell, std::string_view version) {
    using State = launcher_view::UpdateNotice::State;
    const auto& notice = shell.update_notice;
    Status status;
    const auto with = [&](std::string text) { return std::string(version) + std::string(separator) + text; };
    const auto check = [&] {
        status.button_id = "check";
        status.button_label = tr("Check now");
    };
    // The version leads the text in all states. Downloading sets no button, since a check or
    // another download would make no sense beside a running one.
    switch (notice.state) {
        case State::Idle:
            if (shell.launcher_release) {
                status.text = with(i18n::translate_with("{version} available", {{"version", *shell.launcher_release}}));
                status.tone = Status::Tone::Accent;
            } else if (!shell.release_check_answered || shell.release_check_error) {
                // No answer or a failed check proves nothing about being current, so the version
                // stands alone and the tone stays Neutral.
                status.text = std::string(version);
            } else {
                status.text = with(tr("up to date"));
                status.tone = Status::Tone::Success;
            }
            check();
            break;
        case State::Downloading:
            // The fraction is clamped before rounding, so the text stays within 0 and 100 %. A
            // fraction of 0.426 reads as 43 %.
            status.text = with(i18n::translate_with(
                "downloading {version}, {percent}%",
                {{"version", notice.version},
                 {"percent", std::to_string(std::lround(std::clamp(notice.fraction, 0.0F, 1.0F) * 100))}}));
            status.tone = Status::Tone::Accent;
            break;
        case State::Ready:
            status.text = with(i18n::translate_with("{version} available", {{"version", notice.version}}));
            status.tone = Status::Tone::Accent;
            status.button_id = "update-settings";
            status.button_label = tr("Update");
            break;
        case State::Failed:
            // Without an error: this copy cannot replace itself, and says how to update it.
            status.text = with(launcher_view::update_notice_text(shell));
            status.tone = Status::Tone::Warning;
            // A failure with an error text can be checked again. Without one the button offers a
            // new download, except for a Managed copy, which gets the text and no button.
            if (!notice.error.empty()) {
                check();
            } else if (shell.update_block != launcher_view::UpdateBlock::Managed) {
                status.button_id = "download-settings";
                status.button_label = tr("Download again");
            }
            break;
        case State::DownloadFailed:
            status.text = with(i18n::translate_with("the update failed: {error}", {{"error", notice.error}}));
            status.tone = Status::Tone::Warning;
            check();
            break;
    }
    return status;
}

// Unset install and prune options read as on. The opening is stored the other way round, as
// skip_opening, so its switch shows the negated value.
std::vector<Switch> switches(const settings::Settings& settings) {
    // Unset means 2, and a stored 0 is shown as 1, so the description never promises to keep no
    // version at all.
    const auto keep = settings.keep_versions ? std::max<std::uint64_t>(1, *settings.keep_versions) : 2;
    return {
        {"auto-install", tr("Install new versions automatically"),
         tr("Your selected version only changes if you were playing the newest one."),
         settings.install_new_versions.value_or(true)},
        {"auto-prune", tr("Delete old versions automatically"),
         i18n::translate_with("Keeps the {count} newest, the one in use and the ones your instances use. Deleted "
                              "versions install again from the Versions page.",
                              {{"count", std::to_string(keep)}}),
         settings.prune_old_versions.value_or(true)},
        {"opening", tr("Show the opening"), tr("The wordmark, while the release list loads."), !settings.skip_opening},
    };
}

// Unset reads as off here, unlike the install and prune switches.
Switch performance_switch(const settings::Settings& settings) {
    return {"performance", tr("Performance mode"),
            tr("Smoother on older computers: a lower-resolution sky, a cheaper blur, window resizes baked in the "
               "background and no frame per mouse move."),
            settings.performance.value_or(false)};
}

RowText appearance_row() {
    return {tr("Appearance"), tr("Dark by default. System follows your computer's light or dark.")};
}

RowText look_reset_row() {
    return {tr("Reset the launcher's look"),
            tr("Accent colour, glass, blur, language and the options above go back to how Torvane ships.")};
}

std::string look_reset_label() { return tr("Reset to defaults"); }

// The optional keys are cleared instead of being set to a value, so they go back to meaning "not
// chosen". Only the passed record changes; saving it is up to the caller. A new look setting has
// to be added here, or the reset will leave it as it was.
void reset_look(settings::Settings& settings) {
    settings.appearance = shared_enums::Appearance::Dark;
    settings.accent = settings::Accent{};
    settings.theme.reset();
    settings.glass.reset();
    settings.blur.reset();
    settings.background.reset();
    settings.language.reset();
    settings.while_playing = shared_enums::WhilePlaying::Stay;
    settings.skip_opening = false;
}

std::vector<Choice> appearance_choices(const settings::Settings& settings) {
    using shared_enums::Appearance;
    std::vector<Choice> choices;
    // The English word is both the translation key and the end of the id, so ids such as
    // "appearance-Light" stay the same in any language. Changing a word here also changes its id.
    for (const auto& [value, label] : {std::pair(Appearance::Dark, "Dark"), std::pair(Appearance::Light, "Light"),
                                       std::pair(Appearance::System, "System")})
        choices.push_back({fmt::format("appearance-{}", label), tr(label), settings.appearance == value});
    return choices;
}

}  // namespace settings_page
