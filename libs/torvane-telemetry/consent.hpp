// The player's data-collection consent, consent.json in the game data root's
// telemetry folder.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "torvane-telemetry/choices.hpp"

namespace telemetry {

inline constexpr std::uint32_t consent_version = 2;

struct Consent {
    std::uint32_t version = 0;
    std::uint64_t answered = 0;  // seconds since 1970; 0 is never
    Choices choices;
    std::string install_id;
    bool operator==(const Consent&) const = default;
};

std::filesystem::path consent_path(const std::filesystem::path& data_root);
// The stored record; a missing, unreadable or invalid file gives the default one.
Consent load_telemetry_consent(const std::filesystem::path& data_root);

}  // namespace telemetry
