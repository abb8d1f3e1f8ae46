// The packs tab as plain data: its state, the cards with their on/off switch
// and two-click removal, and adding files from the dialog or a drop. All of it
// runs on the UI thread; the file dialog is an intent for the window.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "packs/packs.hpp"
#include "worlds_page/page_kit.hpp"

namespace packs_page {

struct Notice {
    bool failed = false;
    std::string text;
    bool operator==(const Notice&) const = default;
};

struct PackCard {
    std::string title;
    bool title_on = false;  // the on colour, else the subtitle's
    std::string subtitle;
    bool has_image = false;
    std::string icon_file;  // "icons/package.svg" or "icons/zap.svg" without an image
    std::optional<std::string> caption;  // "Move it to the trash?"
    bool switch_on = false;
    std::vector<page_kit::Button> controls;  // the switch first ("pack-toggle-…"), when shown
};

struct View {
    std::optional<Notice> notice;
    std::vector<PackCard> resource;
    std::vector<PackCard> shader;
};

class PacksTab {
public:
    // Called by the tab's drawing: reads the lists again when they were cleared.
    void refresh_pack_lists(const std::filesystem::path& instance);
    // `game_running` makes the switch and Remove inert (an open confirmation still acts).
    void click(std::string_view id, bool game_running);
    void add_instance_packs(const std::vector<std::filesystem::path>& files);
    View view(bool game_running) const;
    // The window opens the file dialog when this is set, and clears it.
    bool take_dialog_request() { return std::exchange(dialog_requested_, false); }

    const std::optional<Notice>& notice() const { return notice_; }
    bool loaded() const { return loaded_; }

private:
    const packs::PackRow* row_of(std::string_view id, std::string_view word) const;
    void toggle_pack(const packs::PackRow& row);
    void trash_instance_pack(const packs::PackRow& row);

    std::optional<Notice> notice_;
    std::vector<packs::PackRow> resource_packs_;
    std::vector<packs::PackRow> shader_packs_;
    std::optional<std::filesystem::path> instance_;
    std::optional<std::pair<packs::PackKind, std::string>> armed_;
    bool loaded_ = false;
    bool dialog_requested_ = false;
};

}  // namespace packs_page
