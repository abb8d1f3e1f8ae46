/*
 * Words the hero card's play time and picks the instance an edition chip switches to, working only
 * from the facts passed in.
 */
#include "home/hero.hpp"

#include "i18n/i18n.hpp"
#include "instances/list.hpp"

namespace home {

std::string play_time_text(const PlayTimeFacts& f, time_labels::Moment now, const time_labels::LocalZone& zone) {
    // Tested before the instance, so a running game is told even when none is selected.
    if (f.playing_for)
        return i18n::translate_with("Playing for {time} now. Have fun!",
                                    {{"time", instances::format_play_time(*f.playing_for)}});
    if (!f.instance) return {};
    if (f.last_played)
        return i18n::translate_with(
            "You've played for {time}! Last played {when}.",
            {{"time", time_labels::format_duration_label(std::chrono::seconds(f.played_secs))},
             {"when", time_labels::format_relative_time(*f.last_played, now, zone)}});
    return std::string(i18n::translate("You haven't played this one yet. Press Play to start."));
}

std::optional<std::size_t> edition_pick(std::span<const EditionCandidate> listed, bool java) {
    // Moments of none, 50, 90 and 90 move the pick from 0 to 1 to 2, where it stays. The first
    // fitting candidate is taken even if never played, so the result is empty only when nothing
    // fits.
    std::optional<std::size_t> best;
    for (std::size_t i = 0; i < listed.size(); ++i) {
        const auto& c = listed[i];
        if (!c.regular || c.java != java) continue;
        // A later moment wins; none is older than any; the first of equals stays.
        if (!best || (c.last_played && (!listed[*best].last_played || *c.last_played > *listed[*best].last_played)))
            best = i;
    }
    return best;
}

}  // namespace home
