// The player's data-collection consent, consent.json in the game data root's
// telemetry folder.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "base/error.hpp"
#include "torvane-telemetry/choices.hpp"

namespace telemetry {

inline constexpr std::uint32_t consent_version = 2;

struct Consent {
    std::uint32_t version = 0;
    std::uint64_t answered = 0;  // seconds since 1970; 0 is never
    Choices choices;
    std::string install_id;
    bool operator==(const Consent&) const = default;

    // Only a record of the current version with an identifier collects, and
    // then only the kinds switched on.
    bool allows(Kind kind) const {
        return version >= consent_version && !install_id.empty() && choices.on(kind);
    }
};

// Exactly 32 lower-case hex digits: the only identifier that may reach a URL
// or a batch.
bool is_install_id(std::string_view text);

std::filesystem::path consent_path(const std::filesystem::path& data_root);
// The stored record; a missing, unreadable or invalid file gives the default
// one, and an identifier that is not 32 lower-case hex digits reads as none.
Consent load_telemetry_consent(const std::filesystem::path& data_root);

// A new answer, in memory: version 2, answered at `now_secs`, the given switches.
// The first answer with a switch on makes the installation identifier (16
// random bytes in hex); an existing one is kept, also when all are off now.
base::Result<void> answer_consent(Consent& consent, const Choices& choices, std::uint64_t now_secs);
// After the data sent from here was deleted: a new identifier while a switch is
// on, none when all are off. In memory only.
base::Result<void> renew_install_id(Consent& consent);
// consent.json through "consent.tmp-{8 hex digits}" and a rename; the identifier
// is left out while empty. A failure leaves the old file as it was.
base::Result<void> save_telemetry_consent(const std::filesystem::path& data_root, const Consent& consent);
// The player's answer from the window or the command line: load, answer, save.
base::Result<Consent> save_consent_choices(const std::filesystem::path& data_root, const Choices& choices,
                                               std::uint64_t now_secs);

}  // namespace telemetry
