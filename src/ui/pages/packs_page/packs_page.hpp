// The packs tab as plain data: its state, the resource and shader pack cards
// (or rows) with their on/off switch and two-click removal, and adding files
// from the dialog or a drop. All of it runs on the UI thread. The file dialog and
// opening the folder are intents for the window, and the listing, switching,
// trashing and adding go through the operations it is given, so the window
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
#include "packs/packs.hpp"
#include "worlds_page/page_kit.hpp"

namespace packs_page {

struct Notice {
    bool failed = false;
    std::string text;
    bool operator==(const Notice&) const = default;
};

// How the tab is laid out, the one place the two looks differ: a card a kind
// holding a card a pack whose removal asks "Move it to the trash?" with Keep
// and Move to trash; or one list of rows under a count, named by the pack's
// file, whose bin asks "Click again to remove" in place.
enum class Layout { Cards, Rows };

struct PackCard {
    std::string key;  // the card's name: "pack-resource-0" (cards), "pack-resource-Soft.zip" (rows)
    std::string title;
    bool title_on = false;  // the on colour, else the subtitle's
    std::string subtitle;
    std::optional<std::string> image;  // the pack's own picture's bytes (resource packs only)
    std::string icon_file;  // "icons/package.svg" or "icons/zap.svg" without an image
    std::optional<std::string> caption;  // "Move it to the trash?" (cards)
    bool switch_on = false;
    bool armed = false;  // its removal asks to be confirmed
    // The switch first ("pack-toggle-…"), when shown; then Remove, or once
    // armed Keep and Move to trash (cards) or the second click (rows).
    std::vector<page_kit::Button> controls;
};

// One card of packs of a kind: its title, the cards, or the text for none.
// Rows have one section of every pack, titled with their count.
struct Section {
    std::string id;  // "packs-resource", "packs-shader"; "packs" (rows)
    std::string title;
    std::optional<std::string> empty_text;
    std::vector<PackCard> cards;
};

struct View {
    std::vector<page_kit::Button> header;  // "packs-add", "packs-folder"
    std::optional<Notice> notice;
    std::optional<std::string> running_note;  // while the game runs
    std::vector<Section> sections;  // resource packs, then shader packs
};

// A row's second line: its kind, whether it is on, and its description.
std::string pack_detail(bool shader, bool on, std::string_view description);
// "1 pack in {name}", "{count} packs in {name}".
std::string packs_header(std::size_t count, std::string_view instance);

struct Intent {
    enum class Kind { PickFiles, OpenFolderCreating };
    Kind kind;
    std::filesystem::path path;  // the instance (PickFiles) or its resourcepacks folder
    bool operator==(const Intent&) const = default;
};

struct Operations {
    // Both kinds' packs, each kind in its listing order; none when they can't be read.
    std::function<std::vector<packs::PackRow>(const std::filesystem::path& instance)> list;
    std::function<base::Result<void>(const std::filesystem::path& instance, const packs::PackRow& pack, bool on)>
        set_enabled;
    std::function<base::Result<void>(const std::filesystem::path& instance, const packs::PackRow& pack)> trash;
    // The added pack's row (its title at least).
    std::function<base::Result<packs::PackRow>(const std::filesystem::path& instance, const std::filesystem::path& file)>
        add;
};
// The instance folder's own files, read and changed in this process.
Operations file_operations();

class PacksTab {
public:
    PacksTab() : operations_(file_operations()) {}
    explicit PacksTab(Operations operations) : operations_(std::move(operations)) {}

    // Called by the tab's drawing: another instance resets the tab, and the
    // lists are read again when an action cleared them.
    void refresh_pack_lists(const std::filesystem::path& instance);
    // `game_running` makes the switch and Remove inert (an open confirmation still acts).
    void click(std::string_view id, bool game_running);
    void add_instance_packs(const std::vector<std::filesystem::path>& files);
    // `instance_name` heads the rows.
    View view(bool game_running, Layout layout = Layout::Cards, std::string_view instance_name = {}) const;
    std::vector<Intent> take_intents() { return std::exchange(intents_, {}); }

    const std::optional<Notice>& notice() const { return notice_; }
    bool loaded() const { return loaded_; }
    // The next drawing reads the lists again (packs changed outside the tab).
    void relist() { loaded_ = false; }

private:
    const packs::PackRow* row_of(std::string_view id, std::string_view word) const;
    Section rows(bool game_running, std::string_view instance_name) const;
    void toggle_pack(const packs::PackRow& row);
    void trash_instance_pack(const packs::PackRow& row);

    Operations operations_;
    std::optional<Notice> notice_;
    std::vector<packs::PackRow> resource_packs_;
    std::vector<packs::PackRow> shader_packs_;
    std::optional<std::filesystem::path> instance_;
    std::optional<std::pair<packs::PackKind, std::string>> armed_;
    bool loaded_ = false;
    std::vector<Intent> intents_;
};

}  // namespace packs_page
