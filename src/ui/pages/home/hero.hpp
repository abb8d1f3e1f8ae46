// The hero card's plain parts: the sentence about the time played, and which
// instance an edition chip switches to.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "time_labels/time_labels.hpp"

namespace home {

struct PlayTimeFacts {
    // Whole seconds since the running game started; none while none runs.
    std::optional<std::uint64_t> playing_for;
    bool instance = false;
    std::uint64_t played_secs = 0;
    std::optional<time_labels::Moment> last_played;
};
// A running game's time, else the selected instance's total and when it was
// last played, else the invitation to play it; empty without an instance.
std::string play_time_text(const PlayTimeFacts& facts, time_labels::Moment now,
                           const time_labels::LocalZone& zone = time_labels::system_zone);

// "Rust Edition" and "Java Edition", as the chips' ids carry them.
inline constexpr std::string_view rust_edition = "Rust Edition";
inline constexpr std::string_view java_edition = "Java Edition";

struct EditionCandidate {
    bool java = false;
    // The built-in instance or an instance folder, not a pack or a port.
    bool regular = true;
    std::optional<std::uint64_t> last_played;
};
// The regular instance of that edition played last (one never played is
// older than any played one; of equals the first listed); none when there is none.
std::optional<std::size_t> edition_pick(std::span<const EditionCandidate> listed, bool java);

}  // namespace home
