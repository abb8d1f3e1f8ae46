// The worlds of the instance the window shows, as plain data: the listing,
// the one world job at a time, the deletion that waits for its second click
// and the last job's outcome. The listing and the jobs run in the program:
// the page says when one is to start and takes its answer.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "worlds/worlds.hpp"

namespace worlds_page {

struct WorldNotice {
    bool failed = false;
    std::string message;
    std::optional<std::filesystem::path> backup;  // Done of a backup
    bool operator==(const WorldNotice&) const = default;
};

enum class WorldAction : std::uint8_t { BackUp = 0, Copy = 1, Trash = 2 };

class WorldsPage {
public:
    // Called on every draw: true when a listing of `instance` is to start now
    // (none is done or running for it); another instance resets the page.
    bool load_worlds_async(const std::filesystem::path& instance);
    // True when the job on `world` is to start now: none runs, and an
    // instance is shown. The world then shows as busy; the deletion waiting
    // and the last outcome are cleared.
    bool run_world_action(const worlds::WorldRow& world);
    // A finished listing; one of an instance no longer shown is dropped.
    void apply_worlds_list(const std::filesystem::path& instance, std::vector<worlds::WorldRow> rows);
    // A finished world job, whatever instance is shown by then: the next
    // draw lists the worlds again.
    void finish_world_action(WorldNotice notice);
    // The first click of a deletion: ignored while a world job runs.
    void arm(const std::string& folder);
    void disarm() { armed_.reset(); }
    // The worlds may have changed outside the page (a game ended): the next draw lists them again.
    void list_again() { loaded_ = false; }

    const std::vector<worlds::WorldRow>& worlds() const { return worlds_; }
    const std::optional<std::filesystem::path>& worlds_for() const { return worlds_for_; }
    const std::optional<std::string>& busy() const { return busy_; }
    const std::optional<std::string>& armed() const { return armed_; }
    const std::optional<WorldNotice>& notice() const { return notice_; }
    bool loaded() const { return loaded_; }
    bool loading() const { return loading_; }

private:
    std::vector<worlds::WorldRow> worlds_;
    std::optional<std::filesystem::path> worlds_for_;
    std::optional<std::string> busy_;
    std::optional<std::string> armed_;
    std::optional<WorldNotice> notice_;
    bool loaded_ = false;
    bool loading_ = false;
};

}  // namespace worlds_page
