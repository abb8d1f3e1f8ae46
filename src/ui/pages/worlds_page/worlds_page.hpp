// The worlds page as plain data: its state, the listing and world jobs run
// through the window's executors, the clicks, and the view the window lays out.
// Opening folders, playing and the data-packs panel are intents for the window.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <string>
#include <vector>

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

struct Intent {
    enum class Kind { PlayWorld, OpenPath, OpenFolderCreating, ToggleDatapacks };
    Kind kind;
    std::filesystem::path path;
    std::string folder;  // the world, for PlayWorld and ToggleDatapacks
    bool operator==(const Intent&) const = default;
};

struct WorldCard {
    std::string drop_id;  // "world-drop-{i}"
    std::optional<std::filesystem::path> icon;
    std::string name;
    std::string details;  // mode · version · day · size MB
    std::optional<std::string> caption;  // "Move it to the trash?" or "Working…"
    std::vector<page_kit::Button> buttons;
};

struct View {
    std::optional<WorldNotice> notice;
    std::optional<page_kit::Button> open_backups;
    std::optional<std::string> empty_text;
    std::optional<page_kit::Button> open_saves;
    std::vector<WorldCard> cards;
};

class WorldsPage {
public:
    using Now = std::function<std::chrono::system_clock::time_point()>;
    WorldsPage(page_kit::Executor executor, std::function<void()> redraw, Now now = std::chrono::system_clock::now);
    ~WorldsPage();

    // Called on every draw: lists the instance's worlds unless that listing
    // is done or running; another instance resets the page.
    void load_worlds_async(const std::filesystem::path& instance);
    void run_world_action(WorldAction action, const worlds::WorldRow& world);
    void apply_worlds_list(const std::filesystem::path& instance, std::vector<worlds::WorldRow> rows);
    void finish_world_action(WorldNotice notice);

    // A click on an element id of the view.
    void click(std::string_view id);
    // `can_play` dims Play; `packs_open_for` names the world whose data-packs panel is open.
    View view(bool can_play, const std::optional<std::filesystem::path>& packs_open_for = std::nullopt) const;
    std::vector<Intent> take_intents() { return std::exchange(intents_, {}); }

    const std::vector<worlds::WorldRow>& worlds() const { return worlds_; }
    const std::optional<std::string>& busy() const { return busy_; }
    const std::optional<std::string>& armed() const { return armed_; }
    bool loaded() const { return loaded_; }
    bool loading() const { return loading_; }

private:
    void start_listing();
    std::optional<worlds::WorldRow> row_of(std::string_view id, std::string_view prefix) const;

    page_kit::Executor executor_;
    std::function<void()> redraw_;
    Now now_;
    std::vector<worlds::WorldRow> worlds_;
    std::optional<std::filesystem::path> worlds_for_;
    std::optional<std::string> busy_;
    std::optional<std::string> armed_;
    std::optional<WorldNotice> notice_;
    bool loaded_ = false;
    bool loading_ = false;
    std::vector<Intent> intents_;
    std::shared_ptr<WorldsPage*> alive_;
};

}  // namespace worlds_page
