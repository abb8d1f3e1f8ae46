// A world's data-packs panel as plain data: at most one world's panel open,
// adding (dialog or drop), two-click removal; all on the UI thread. The file
// dialog and opening the folder are intents for the window, and the listing,
// adding and trashing go through the operations it is given, so the window
// can hand them to the program.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/error.hpp"
#include "datapacks/datapacks.hpp"
#include "worlds/world_rows.hpp"
#include "worlds_page/page_kit.hpp"

namespace datapacks_page {

struct Notice {
    bool failed = false;
    std::string text;
    bool operator==(const Notice&) const = default;
};

struct PackCard {
    std::string name;
    std::string description;
    std::optional<std::string> caption;  // "Move it to the trash?" or "Off in the game"
    std::vector<page_kit::Button> buttons;
};

struct View {
    std::vector<page_kit::Button> header;  // "world-packs-add", "world-packs-folder"
    std::optional<Notice> notice;
    std::optional<std::string> empty_text;
    std::vector<PackCard> cards;
};

struct Intent {
    enum class Kind { PickFiles, OpenFolderCreating };
    Kind kind;
    std::filesystem::path path;  // the world (PickFiles) or its datapacks folder
    bool operator==(const Intent&) const = default;
};

struct Operations {
    std::function<std::vector<datapacks::DatapackRow>(const std::filesystem::path& world)> list;
    std::function<base::Result<datapacks::DatapackRow>(const std::filesystem::path& world,
                                                       const std::filesystem::path& file)>
        add;
    std::function<base::Result<void>(const std::filesystem::path& world, const datapacks::DatapackRow& pack)> trash;
};
// The world folder's own files, read and changed in this process.
Operations file_operations();

class DatapacksPanel {
public:
    DatapacksPanel() : operations_(file_operations()) {}
    explicit DatapacksPanel(Operations operations) : operations_(std::move(operations)) {}

    void toggle_world_datapacks(const worlds::WorldRow& world);
    void add_world_datapacks(const std::filesystem::path& world, const std::vector<std::filesystem::path>& files);
    void trash_world_datapack(const std::filesystem::path& world, const datapacks::DatapackRow& pack);
    void click(std::string_view id);
    // None unless the panel is open for this world.
    std::optional<View> view(const worlds::WorldRow& world) const;
    std::vector<Intent> take_intents() { return std::exchange(intents_, {}); }
    // The open world's packs read again (something else put one in); the
    // panel's notice and armed removal stay. Nothing when none is open.
    void relist();
    // Back to no panel open.
    void close();

    const std::optional<std::filesystem::path>& world() const { return world_; }
    const std::optional<std::string>& armed() const { return armed_; }

private:
    Operations operations_;
    std::optional<std::filesystem::path> world_;
    std::vector<datapacks::DatapackRow> packs_;
    std::optional<Notice> notice_;
    std::optional<std::string> armed_;
    std::vector<Intent> intents_;
};

}  // namespace datapacks_page
