// The worlds of the instance the window shows, as plain data: the listing,
// the one world job at a time, the deletion that waits for its second click
// and the last job's outcome. The listing and the jobs run in the program:
// the page says when one is to start and takes its answer.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "time_labels/time_labels.hpp"
#include "worlds/worlds.hpp"
#include "worlds_page/page_kit.hpp"

namespace worlds_page {

struct WorldNotice {
    bool failed = false;
    std::string message;
    std::optional<std::filesystem::path> backup;  // Done of a backup
    bool operator==(const WorldNotice&) const = default;
};

enum class WorldAction : std::uint8_t { BackUp = 0, Copy = 1, Trash = 2 };

// One world's card: its picture, name and details line, then its buttons,
// or a caption ("Move it to the trash?" with Keep and Move to trash, or
// "Working…" alone). The buttons' ids end in the world's place in the list.
struct WorldCard {
    std::string folder;
    std::string name;
    std::string details;
    std::optional<std::filesystem::path> icon;
    std::optional<std::string> caption;
    std::vector<page_kit::Button> buttons;
};

struct View {
    // The last job's outcome, and "world-backups" after a back-up.
    std::optional<WorldNotice> notice;
    std::optional<page_kit::Button> backups;
    // With no world: the sentence and "worlds-folder".
    std::optional<std::string> empty_text;
    std::optional<page_kit::Button> folder;
    std::vector<WorldCard> cards;
};

// What a card shows besides the page's own state.
struct ViewFacts {
    // The instance may start now; else Play is dimmed.
    bool can_play = true;
    // Whether this world's data-packs panel is open ("Hide data packs").
    std::function<bool(const worlds::WorldRow&)> packs_open;
    time_labels::Moment now = std::chrono::system_clock::now();
    time_labels::LocalZone zone = time_labels::system_zone;
};

// The translated mode, the version when known, the day it was last played
// and the size in whole decimal megabytes, joined by " · ".
std::string world_details(const worlds::WorldRow& world, time_labels::Moment now,
                          const time_labels::LocalZone& zone = time_labels::system_zone);

// What a row button's id asks for, and of which world.
enum class Click : std::uint8_t { Play, BackUp, Copy, Delete, Packs, Folder, Keep, Trash };
struct RowClick {
    Click click;
    std::size_t index;
    bool operator==(const RowClick&) const = default;
};
// None for an id that is no row button ("world-play-0" is Play of the first world).
std::optional<RowClick> row_click(std::string_view id);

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

    View view(const ViewFacts& facts) const;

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
