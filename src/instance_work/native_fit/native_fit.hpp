// Whether a native mod version from the registry builds on the game an
// instance plays, worded for the mod browser: what the version pins or needs
// against the played revision, its hooks API level and the instance's other
// native mods.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "torvane-mods/records.hpp"

namespace native_fit {

struct PlayedGame {
    std::string revision;
    std::optional<std::uint32_t> hooks;
    bool operator==(const PlayedGame&) const = default;
};

struct Fit {
    enum class Kind : std::uint8_t { Builds, NeedsHookPoints, PinConflict, PinDiffers, DoesntBuild };
    Kind kind = Kind::Builds;
    std::uint32_t needs = 0, has = 0;
    std::string pin;
    std::vector<std::string> mods;
    std::string code;
    bool operator==(const Fit&) const = default;

    // The translated line; `played` is the revision the instance plays.
    std::string text(std::string_view played) const;
};

// What one registry version declares.
struct FitRequest {
    std::string id;
    int kind = 2;  // 0 pins a game commit, 1 needs native hook points, other: neither
    std::uint32_t needs = 0;
    std::string pin;
    std::vector<torvane_mods::BrokenOn> broken_on;
};
// The instance's native mods: id and the commit each pins, in folder order.
using InstalledPins = std::vector<std::pair<std::string, std::string>>;

// The mods of `installed` other than `id` whose pin differs from `pin`, in order.
std::vector<std::string> other_pin_mod_ids(const InstalledPins& installed, std::string_view id, std::string_view pin);
std::optional<Fit> native_fit(const FitRequest& request, const InstalledPins& installed, const PlayedGame& played);

// The two caches of a run, each behind its own lock. An answer that lacks a
// revision or a hooks level is asked again once it is a minute old.
class Caches {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;
    explicit Caches(Clock clock = std::chrono::steady_clock::now) : clock_(std::move(clock)) {}

private:
    friend std::optional<PlayedGame> played_game(Caches&, std::string_view, const struct PlayedGameLookups&);
    struct Answer {
        std::optional<PlayedGame> game;
        std::chrono::steady_clock::time_point at;
    };
    Clock clock_;
    std::mutex played_mutex_;
    std::map<std::pair<std::string, std::optional<std::string>>, Answer> played_;
    std::mutex hooks_mutex_;
    std::map<std::string, std::uint32_t> hooks_;
};

// The questions `played_game` asks, so it runs without the web in tests.
struct PlayedGameLookups {
    // The commit a native build of that tag was made from (its native-mods.json).
    std::function<std::optional<std::string>(std::string_view tag)> recorded_revision;
    // The commit of the base a native build of that tag would start from.
    std::function<std::optional<std::string>(std::string_view tag)> base_commit;
    std::function<std::optional<std::uint32_t>(std::string_view revision)> hooks_api;
};
std::optional<PlayedGame> played_game(Caches& caches, std::string_view tag, const PlayedGameLookups& lookups);

// The pins of the instance's native mod bundles whose manifest reads.
InstalledPins installed_pins(const std::filesystem::path& instance);

}  // namespace native_fit
